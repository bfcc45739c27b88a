/*
 * Builds the XML text of an entity template with a single body component by splicing the arguments
 * between fixed parameters. Name and box size go in unescaped, so they must already be valid
 * inside an XML attribute, the size as text like "0.8, 1.2, 0.8".
 */
#pragma once

// Entity templates of plain bodies for the tests and benchmarks of physics bodies.

#include <cstdio>
#include <string>

namespace GameTests
{
    // An entity template with one body; its size, crouching, smooth rise and mass as given.
    inline std::string BodyTemplate(const std::string& name, int guid, const std::string& boxSize, bool canCrouch,
                                    float maxSmoothRise, float mass = 10.0f, float density = 1.0f)
    {
        // A guid in text form takes 36 characters and a terminator, so 40 is enough.
        char entityId[40], componentId[40];
        // Each number takes two ids, the even one for the entity and the next odd one for its
        // component: 5 gives 20a and 20b. Up to 1791 (ffe and fff) the last group keeps its twelve
        // digits. Numbers 136 to 138 overlap the ids in ChestTemplate.
        std::snprintf(entityId, sizeof entityId, "00000000-0000-0000-0000-000000000%03x", 0x200 + 2 * guid);
        std::snprintf(componentId, sizeof componentId, "00000000-0000-0000-0000-000000000%03x", 0x201 + 2 * guid);
        // Starting from a std::string makes every + a string concatenation. std::to_string writes
        // six decimals, so 0.5 becomes 0.500000.
        return std::string("<EntityTemplate Name=\"") + name + "\" Guid=\"" + entityId +
               "\"><ComponentTemplate Name=\"Body\" Guid=\"" + componentId +
               R"("><Parameter Name="TypeName" Value="Game::BodyComponent" Type="string"/>
              <Parameter Name="Optional" Value="false" Type="bool"/>
              <Parameter Name="Order" Value="0" Type="int"/>
              <Parameter Name="Position" Value="0, 0, 0" Type="Vector3"/>
              <Parameter Name="Rotation" Value="0, 0, 0, 1" Type="Quaternion"/>
              <Parameter Name="BoxSize" Value=")" + boxSize + R"(" Type="Vector3"/>
              <Parameter Name="CanCrouch" Value=")" + (canCrouch ? "true" : "false") + R"(" Type="bool"/>
              <Parameter Name="Mass" Value=")" + std::to_string(mass) + R"(" Type="float"/>
              <Parameter Name="Density" Value=")" + std::to_string(density) + R"(" Type="float"/>
              <Parameter Name="AirDrag" Value="0, 0" Type="Vector2"/>
              <Parameter Name="FluidDrag" Value="2, 2" Type="Vector2"/>
              <Parameter Name="FluidSwayAngle" Value="0" Type="float"/>
              <Parameter Name="FluidTurnSpeed" Value="0" Type="float"/>
              <Parameter Name="CanFreezeInIce" Value="true" Type="bool"/>
              <Parameter Name="Velocity" Value="0, 0, 0" Type="Vector3"/>
              <Parameter Name="MaxSmoothRiseHeight" Value=")" + std::to_string(maxSmoothRise) + R"(" Type="float"/>
              <Parameter Name="ParentBody" Value="null:" Type="Game::EntityReference"/>
              <Parameter Name="ParentOffset" Value="0, 0, 0" Type="Vector3"/>
              <Parameter Name="ParentOffsetRotation" Value="0, 0, 0, 1" Type="Quaternion"/>
            </ComponentTemplate></EntityTemplate>)";
    }
} // namespace GameTests
