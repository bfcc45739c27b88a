#pragma once

#include <span>
#include <vector>

#include <cstdint>
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class ItemScannerSubsystem;
    class WorldInfoSubsystem;
    struct ScannedItemData;

    // Blocks and items that go off over game time (a picked gourd, then the spoilt one). Each such
    // value counts whole periods of its own on a small counter in its data; when the counter is full
    // it turns into its decayed value. In the world the block polling drives the count, one step on
    // every poll pass that is a multiple of the period; in inventories and on the ground the item
    // scanner's scans do, one game minute at a time. Nothing decays in the creative and checkpoint
    // modes. The scan clock (the game time of the last scan and the count of minutes scanned) is
    // saved with the world, so that items keep decaying by whole minutes across saves.
    class DecayBehaviourSubsystem : public PollableBlockBehaviourSubsystem
    {
    public:
        // The counter's value at which a value is decayed.
        static constexpr int DecayCount = 2;
        static constexpr const char* LastScanTimeKey = "LastScanTime";
        static constexpr const char* ScanMinuteKey = "ScanMinute";

        DecayBehaviourSubsystem();
        ~DecayBehaviourSubsystem() override;

        // The contents of every block that decays in some form.
        std::span<const int> HandledBlocks() const override;
        // Finds the world information (required) and the item scanner (not required), and reads the
        // scan clock; a world that has none starts it at its current game time.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;
        void Dispose() override;

        void OnPoll(int value, int x, int y, int z, int pollPass) override;
        void OnItemsScanned(std::span<const ScannedItemData> items);

        // False in the creative and checkpoint modes.
        bool IsEnabled() const;
        // The value one period later: the counter advanced, or the decayed value once it is full.
        static int AdvanceValue(int value);

        double LastScanTime() const { return lastScanTime; }
        int ScanMinute() const { return scanMinute; }

    private:
        ItemScannerSubsystem* itemScanner = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        double lastScanTime = 0.0;
        int scanMinute = 0;
        mutable std::vector<int> handled;
        mutable bool handledFound = false;
        std::uint64_t itemsScannedToken = 0;
        bool subscribed = false;
    };
} // namespace Game
