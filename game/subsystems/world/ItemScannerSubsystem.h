#pragma once

#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "entity/Subsystem.h"

namespace Game
{
    // One item held outside the terrain: its value and count.
    struct ScannedItemData
    {
        int Value = 0;
        int Count = 0;
    };

    // Finds the items the world holds outside its cells: in the slots of every inventory of its
    // entities and lying dropped in the world. Code that frees what no item refers to (unused
    // designs) asks it, and listens to its event for the scans others start.
    class ItemScannerSubsystem : public Entities::Subsystem
    {
    public:
        std::vector<ScannedItemData> ScanItems() const;
        // Scans and raises ItemsScanned with the result.
        void ScanAndReport();

        Engine::Event<std::span<const ScannedItemData>> ItemsScanned;
    };
} // namespace Game
