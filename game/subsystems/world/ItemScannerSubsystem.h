#pragma once

#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class DroppedItem;
    class GameClockSubsystem;
    class InventorySlots;

    // One item held outside the terrain: its value and count, and where it was found (an inventory's
    // slot, or an item lying in the world), so that it can be replaced.
    struct ScannedItemData
    {
        int Value = 0;
        int Count = 0;
        InventorySlots* Inventory = nullptr;
        int SlotIndex = -1;
        DroppedItem* Dropped = nullptr;
    };

    // Finds the items the world holds outside its cells: in the slots of every inventory of its
    // entities and lying dropped in the world. Code that frees what no item refers to (unused
    // designs) and code that changes items over time (decay) listen to its event; it scans by itself
    // once a minute of game time.
    class ItemScannerSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        static constexpr double ScanPeriod = 60.0;

        // Finds the game clock (not required: without one it scans only when asked).
        void Load(Entities::ValueTree& values) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        std::vector<ScannedItemData> ScanItems() const;
        // Scans and raises ItemsScanned with the result.
        void ScanAndReport();
        // Gives the scanned item a new value (0 takes it away), keeping its count; false when the
        // place no longer holds the value that was scanned there. Only valid until the items change.
        bool TryModifyItem(const ScannedItemData& item, int newValue);

        Engine::Event<std::span<const ScannedItemData>> ItemsScanned;

    private:
        GameClockSubsystem* gameClock = nullptr;
    };
} // namespace Game
