#include "game/subsystems/blocks/containers/LootBlockBehaviourSubsystem.h"

#include <algorithm>

#include "engine/math/Vector3.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        constexpr int V(int content, int data = 0)
        {
            return CellValue::Make(content, 0, data);
        }

        constexpr int boardsContents[] = {LootBlockBehaviourSubsystem::BoardsContent};
    } // namespace

    const std::array<LootEntry, 61> LootBlockBehaviourSubsystem::LootTable = {{
        {V(79), 4, 4},     {V(111), 1, 1},  {V(43), 4, 4},     {V(40), 2, 3},     {V(42), 4, 3},
        {V(22), 4, 4},     {V(103), 2, 4},  {V(150), 1, 1},    {V(21), 2, 16},    {V(159), 2, 4},
        {V(207), 2, 4},    {V(17), 2, 2},   {V(31), 4, 4},     {V(108), 4, 8},    {V(109), 2, 4},
        {V(105), 1, 4},    {V(106), 1, 2},  {V(107), 1, 1},    {V(234), 1, 4},    {V(235), 1, 2},
        {V(236), 1, 1},    {V(132), 2, 2},  {V(173, 6), 2, 8}, {V(173, 7), 8, 8}, {V(173, 5), 8, 8},
        {V(173, 6), 2, 8}, {V(119), 2, 8},  {V(119, 1), 2, 8}, {V(119, 2), 2, 8}, {V(119, 3), 2, 8},
        {V(119, 4), 2, 8}, {V(191), 4, 1},  {V(192, 8), 2, 2}, {V(192, 2), 2, 2}, {V(192, 3), 1, 2},
        {V(192, 4), 2, 2}, {V(200), 1, 1},  {V(192, 5), 2, 2}, {V(192, 6), 1, 2}, {V(192, 7), 1, 2},
        {V(212), 1, 1},    {V(124), 1, 1},  {V(125), 1, 1},    {V(82), 1, 1},     {V(116), 1, 1},
        {V(36), 1, 1},     {V(113), 1, 1},  {V(38), 1, 1},     {V(115), 1, 1},    {V(37), 1, 1},
        {V(114), 1, 1},    {V(171), 1, 1},  {V(172), 1, 1},    {V(90), 1, 1},     {V(160), 1, 1},
        {V(158), 2, 1},    {V(133), 1, 10}, {V(179), 1, 2},    {V(142), 1, 2},    {V(141), 1, 2},
        {V(237), 1, 2},
    }};

    std::vector<LootEntry> LootBlockBehaviourSubsystem::AvailableEntries()
    {
        std::vector<LootEntry> available;
        for (const LootEntry& entry : LootTable)
        {
            // Unused content indexes read as the empty block: an entry of one would drop an
            // invisible item. Any data word of a registered block is an item of it.
            const BlockType* block = BlockRegistry::Block(entry.Value);
            if (block != nullptr && block->BlockIndex == CellValue::Content(entry.Value))
                available.push_back(entry);
        }
        return available;
    }

    LootBlockBehaviourSubsystem::Roll LootBlockBehaviourSubsystem::RollLoot(Engine::RandomGenerator& random,
                                                                            std::span<const LootEntry> entries)
    {
        float total = 0.0f;
        for (const LootEntry& entry : entries)
            total += entry.Weight;
        float r = random.Float(0.0f, total);
        for (const LootEntry& entry : entries)
        {
            r -= entry.Weight;
            if (r <= 0.0f)
                return Roll{entry.Value, random.Int(1, entry.MaxCount)};
        }
        return Roll{};
    }

    void LootBlockBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        droppedItems = Container()->FindSubsystem<DroppedItemSubsystem>(true);
        entries = AvailableEntries();
    }

    std::span<const int> LootBlockBehaviourSubsystem::HandledBlocks() const
    {
        return boardsContents;
    }

    void LootBlockBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY,
                                                             int neighborZ)
    {
        const int neighbor = TerrainSubsystem()->Terrain()->ReadCellContent(neighborX, neighborY, neighborZ);
        if (neighbor != 0 && neighbor != WaterContent)
            return;
        TerrainSubsystem()->ChangeCell(x, y, z, 0, true);
        if (!random.Bool(LootProbability))
            return;
        const Roll roll = RollLoot(random, entries);
        if (roll.Value == 0 || roll.Count <= 0)
            return;
        for (int i = 0; i < roll.Count; ++i)
            Spill(x, y, z, roll.Value);
        const int sparks = random.Int(MinSparks, MaxSparks);
        for (int i = 0; i < sparks; ++i)
            Spill(x, y, z, CellValue::Make(SparkContent, 0, 0));
    }

    void LootBlockBehaviourSubsystem::Spill(int x, int y, int z, int value)
    {
        const Engine::Vector3 position =
            Engine::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) +
            random.ScaledVector3(0.1f, 0.4f) + Engine::Vector3(0.5f);
        droppedItems->AddDroppedItem(value, 1, position, Engine::Vector3::Zero, std::nullopt);
    }
} // namespace Game
