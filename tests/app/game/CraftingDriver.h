// What the end-to-end tests of a survival world share: the open crafting panel and furnace, the tiles
// of their grids, the inventory of a block entity, what the player holds of a block, and the result
// a crafting grid shows. Everything read here is the game's state; the scripts act through SDL.
#pragma once

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/shell/GameSession.h"
#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/FurnaceWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "tests/app/game/CreativeDriver.h"

namespace GameTests::Creative
{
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
} // namespace GameTests::Creative
