// What the end-to-end tests of a survival world share: a world kept free of other creatures and of
// rain, the open crafting panel and furnace, the tiles of their grids, the inventory of a block
// entity, what the player holds of a block, the result a crafting grid shows, the boats set and
// the player's ride. Everything read here is the game's state; the scripts act through SDL.
#pragma once

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/shell/GameSession.h"
#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"
#include "game/subsystems/blocks/items/BoatItemBehaviourSubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/FurnaceWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "tests/app/game/CreativeDriver.h"

#include <vector>

namespace GameTests::Creative
{
    // Keeps rain and snow away. When they come follows the weather's own random numbers, so a
    // snowfall that wets and chills the player would make the game differ from run to run.
    inline void KeepTheWeatherDry()
    {
        auto& weather = *GameSession::Container()->FindSubsystem<WeatherSubsystem>(true);
        if (weather.IsPrecipitationStarted())
            weather.StopPrecipitation();
        weather.PrecipitationIntensity(0.0f);
    }

    // Keeps every creature but the players and the kept one (if any) out of the world. Where and when
    // they spawn follows the terrain threads: a hunter that finds the player, a boar that roots at a
    // hut's wall while the player sleeps, a creature that wanders into the way, would make the game
    // differ from run to run. The world's spawn rules are cleared, so that nothing spawns: taking the
    // spawned away once a frame is not enough, since a sleeper's frame holds twenty steps of the game,
    // and a hunter spawned in the dark beside the sleeper in one of the first of them has the rest to
    // bite it awake and knock it off its place. The creatures that came before the rules were cleared
    // are taken away.
    inline void SendCreaturesAway(const Entities::Entity* kept)
    {
        Entities::EntityContainer& world = *GameSession::Container();
        world.FindSubsystem<CreatureSpawnSubsystem>(true)->Rules().clear();
        std::vector<Entities::Entity*> creatures;
        for (const auto& entity : world.Entities())
            if (auto* hub = entity->FindComponent<CreatureHub>();
                hub != nullptr && !hub->IsPlayer() && entity.get() != kept)
                creatures.push_back(entity.get());
        for (Entities::Entity* creature : creatures)
            (void)world.RemoveEntity(*creature, true);
    }

    // The open crafting panel (the player's own grid or a crafting table's), once its fade-in has
    // ended.
    inline CraftingTablePanelWidget* CraftingPanel()
    {
        auto* panel = Gui() ? dynamic_cast<CraftingTablePanelWidget*>(Gui()->ModalPanelWidget()) : nullptr;
        return panel != nullptr && !Gui()->Transition().has_value() ? panel : nullptr;
    }

    inline FurnaceWidget* OpenFurnace()
    {
        auto* panel = Gui() ? dynamic_cast<FurnaceWidget*>(Gui()->ModalPanelWidget()) : nullptr;
        return panel != nullptr && !Gui()->Transition().has_value() ? panel : nullptr;
    }

    inline WidgetBase* GridTile(GridPanelWidget& grid, int index)
    {
        return grid.Children().Count() > index ? grid.Children()[index] : nullptr;
    }

    // The inventory of type T of the block entity at the cell, if any.
    template <typename T> T* BlockInventory(int x, int y, int z)
    {
        BlockEntityComponent* block =
            GameSession::Container()->FindSubsystem<BlockEntitiesSubsystem>(true)->GetBlockEntity(x, y, z);
        return block != nullptr ? block->Entity()->FindComponent<T>() : nullptr;
    }

    // How many items of the content (and data, unless negative) the player carries.
    inline int Held(int content, int data = -1)
    {
        int count = 0;
        InventorySlots& inventory = Inventory();
        for (int slot = 0; slot < inventory.SlotsCount(); ++slot)
        {
            const int value = inventory.GetSlotValue(slot);
            if (inventory.GetSlotCount(slot) > 0 && CellValue::Content(value) == content &&
                (data < 0 || CellValue::Data(value) == data))
                count += inventory.GetSlotCount(slot);
        }
        return count;
    }

    inline int ContentOf(const char* blockName)
    {
        return BlockRegistry::FindByName(blockName, true)->BlockIndex;
    }

    // The content the open crafting panel's result tile shows; 0 for none.
    inline int ResultContent()
    {
        ItemSlotWidget& result = CraftingPanel()->ResultSlot();
        return result.Inventory() != nullptr && result.Inventory()->GetSlotCount(result.SlotIndex()) > 0
                   ? CellValue::Content(result.Inventory()->GetSlotValue(result.SlotIndex()))
                   : 0;
    }
    // The mount the first player rides, if any.
    inline MountComponent* Riding()
    {
        return FirstPlayer()->Rider()->Mount();
    }

    // The first player is on a mount (or off one, as mounted says) and not getting on or off.
    inline bool Settled(bool mounted)
    {
        RiderComponent& rider = *FirstPlayer()->Rider();
        return (rider.Mount() != nullptr) == mounted && !rider.InTransition();
    }

    // The distance of two points across the ground, their heights left out.
    inline float Across(const Vector3& a, const Vector3& b)
    {
        return Engine::Vector2(a.X - b.X, a.Z - b.Z).Length();
    }

    // The bodies of the boats in the world, in the order they were set.
    inline std::vector<BodyComponent*> Boats()
    {
        std::vector<BodyComponent*> boats;
        for (const auto& entity : GameSession::Container()->Entities())
            if (const auto* object = entity->Values().Template();
                object != nullptr && object->Name() == BoatItemBehaviourSubsystem::TemplateName)
                boats.push_back(entity->FindComponent<BodyComponent>(true));
        return boats;
    }
} // namespace GameTests::Creative
