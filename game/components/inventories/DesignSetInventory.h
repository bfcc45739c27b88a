#pragma once

#include "entity/Component.h"
#include "game/components/inventories/InventorySlots.h"

#include <string>
#include <vector>

namespace Game
{
    class DesignSet;
    class VoxelDesign;
    class VoxelDesignSubsystem;

    // The player's source of the world's designs: one slot per chain of linked designs, listed under
    // the chain's first member, each an unlimited supply of that design's block. Taking items never
    // empties a slot and nothing can be put in. It also keeps, for the inventory window, the design
    // set the player chose (saved by name) and the page shown (not saved). The list is filled on
    // demand and is a view of the design subsystem, not a store: it keeps no design alive.
    class DesignSetInventory : public Entities::Component, public InventorySlots
    {
    public:
        static constexpr const char* DesignSetNameKey = "DesignSetName";
        static constexpr int UnlimitedCount = 9999;
        static constexpr int UnlimitedCapacity = 99980001;

        Entities::EntityContainer* Container() const override { return Component::Container(); }
        int SlotsCount() const override { return static_cast<int>(slots.size()); }
        int VisibleSlotsCount() const override { return SlotsCount(); }
        void VisibleSlotsCount(int) override {}
        int ActiveSlotIndex() const override { return -1; }
        void ActiveSlotIndex(int) override {}
        int GetSlotValue(int slotIndex) const override;
        int GetSlotCount(int slotIndex) const override;
        int GetSlotCapacity(int, int) const override { return UnlimitedCapacity; }
        int GetSlotProcessCapacity(int slotIndex, int value) override;
        void AddSlotItems(int, int, int) override {}
        // A handler's processing; with none the items are used up.
        void ProcessSlotItems(int slotIndex, int value, int count, int processCount, int& processedValue,
                              int& processedCount) override;
        // Nothing changes; always 1.
        int RemoveSlotItems(int, int) override { return 1; }
        void DropAllItems(const Engine::Vector3&) override {}

        // Frees the designs nothing keeps, then lists one item per chain in design index order.
        void FillSlots();
        void ClearSlots() { slots.clear(); }

        // The chosen set; null when none is chosen or the chosen set has since been removed.
        Game::DesignSet* DesignSet() const;
        void DesignSet(Game::DesignSet* value) { designSet = value; }
        int PageIndex() const { return pageIndex; }
        void PageIndex(int value) { pageIndex = value; }
        VoxelDesignSubsystem* DesignSubsystem() const { return designs; }

        // The design block item of a registered design.
        static int DesignItemValue(const VoxelDesign& design);

        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

    private:
        VoxelDesignSubsystem* designs = nullptr;
        std::vector<int> slots;
        Game::DesignSet* designSet = nullptr;
        int pageIndex = 0;
    };
} // namespace Game
