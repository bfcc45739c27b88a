#pragma once

#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class InventorySlots;
    class MovingBlockSet;
    class WorldItem;

    // One stack of items held outside the terrain: its value and count, and its holder, so that it
    // can be replaced: an inventory's slot, an item lying or flying in the world (a dropped item or a
    // projectile, count 1 for a projectile), or a block of a moving set (SlotIndex is the block's
    // index among the set's blocks, count 1).
    struct ScannedItemData
    {
        int Value = 0;
        int Count = 0;
        InventorySlots* Inventory = nullptr;
        int SlotIndex = 0;
        WorldItem* Item = nullptr;
        MovingBlockSet* Set = nullptr;
    };

    // The census of the items the world holds outside its cells: in the slots of its inventories (the
    // subsystems' first, then the entities' components), lying dropped, flying as projectiles and
    // moving as blocks of moving sets. Code that frees what no item refers to (unused designs) and
    // code that changes items over time (decay) listen to its event; once a minute of real time, the
    // first a minute after the world loads, it takes the census for them (none when nobody listens).
    class ItemScannerSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        static constexpr double ScanPeriod = 60.0;

        void Load(Entities::ValueTree& values) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // The census now; the same list object every time, refilled, valid until the next census.
        const std::vector<ScannedItemData>& GatherItems();
        // Takes the census and raises ItemsScanned with it.
        void ScanAndReport();
        // Gives the listed stack a new value (0 takes it away): an inventory's slot takes as many of
        // the new value as it can hold, up to the stack's count (the rest are lost); an item in the
        // world or a set's block takes the value. False, changing nothing, when the holder no longer
        // holds that stack (it changed since the census) or is of no known kind; a set's block index
        // or a slot that no longer exists is an index-out-of-range error.
        bool ReplaceItem(const ScannedItemData& item, int newValue);
        // The real time of the next census.
        double NextCensusTime() const { return nextCensusTime; }
        void NextCensusTime(double value) { nextCensusTime = value; }

        Engine::Event<std::span<const ScannedItemData>> ItemsScanned;

    private:
        void AddSlots(InventorySlots& slots);

        std::vector<ScannedItemData> items;
        double nextCensusTime = 0.0;
    };
} // namespace Game
