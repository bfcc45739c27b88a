#pragma once

namespace GameTests
{
    // An entity with a plain inventory of four slots, standing in for a chest.
    inline constexpr const char* ChestTemplate = R"(
    <EntityTemplate Name="Chest" Guid="00000000-0000-0000-0000-000000000311">
      <ComponentTemplate Name="Inventory" Guid="00000000-0000-0000-0000-000000000313">
        <Parameter Name="TypeName" Value="Game::PlainSlotInventory" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
        <Parameter Name="Order" Value="0" Type="int"/>
        <Parameter Name="SlotsCount" Value="4" Type="int"/>
        <ParameterSet Name="Slots" Guid="00000000-0000-0000-0000-000000000314"/>
      </ComponentTemplate>
    </EntityTemplate>)";
}
