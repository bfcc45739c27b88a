#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class DroppedItemSubsystem;

    // One line of the loot table: the item (a cell value), its weight among the others and the
    // largest stack it gives.
    struct LootEntry
    {
        int Value = 0;
        float Weight = 0.0f;
        int MaxCount = 0;
    };

    // The old boards buried under marker stones (content 190): rotten through, they fall apart as soon
    // as a cell beside them is emptied or flooded, and one time in four they spill a stack of items
    // drawn from the loot table by weight, followed by 3 to 6 sparks of experience, all lying loose
    // in the boards' cell.
    class LootBlockBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int BoardsContent = Contents::BuriedBoards;
        static constexpr int WaterContent = Contents::Water;
        static constexpr int SparkContent = Contents::Spark;
        static constexpr float LootProbability = 0.25f;
        static constexpr int MinSparks = 3;
        static constexpr int MaxSparks = 6;
        // The whole table, weights summing to 116; entries 22 and 25 are the same.
        static const std::array<LootEntry, 61> LootTable;

        struct Roll
        {
            int Value = 0;
            int Count = 0;
        };

        // The entries of the table whose contents this game's block table registers, in table order:
        // an entry of an unregistered content would drop an invisible item, and stays out of the roll.
        static std::vector<LootEntry> AvailableEntries();
        // r in [0, total weight); the first entry after whose weight r is used up, with a count
        // 1..MaxCount; value 0 when none is chosen.
        static Roll RollLoot(Engine::RandomGenerator& random, std::span<const LootEntry> entries);

        // The base's, then the dropped items (required).
        void Load(Entities::ValueTree& values) override;
        std::span<const int> HandledBlocks() const override;
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;

        Engine::RandomGenerator& Random() { return random; }
        std::span<const LootEntry> Entries() const { return entries; }

    private:
        void Spill(int x, int y, int z, int value);

        Engine::RandomGenerator random;
        DroppedItemSubsystem* droppedItems = nullptr;
        std::vector<LootEntry> entries;
    };
} // namespace Game
