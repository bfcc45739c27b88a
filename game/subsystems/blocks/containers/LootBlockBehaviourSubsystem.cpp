/*
 * Makes buried boards crumble when a neighbouring cell becomes empty or holds water, and sometimes
 * leaves loot behind. Load narrows the fixed table once to the entries whose blocks are
 * registered. A neighbour change then clears the cell, rolls against that narrowed list and drops
 * the result item by item through Spill. One random generator, owned by the subsystem, decides the
 * chance, the entry, the count, the sparks and the positions in turn. Load has to come first,
 * since it sets the dropped item subsystem and fills the entries.
 */
#include "game/subsystems/blocks/containers/LootBlockBehaviourSubsystem.h"

#include <algorithm>

#include "engine/math/Vector3.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // Packs an item for the table below, with the middle argument of Make left at 0. The data
        // word tells variants of one content apart, such as the arrows 2 to 8.
        constexpr int V(int content, int data = 0)
        {
            return CellValue::Make(content, 0, data);
        }

        // Has static storage, so the span returned by HandledBlocks stays valid.
        constexpr int boardsContents[] = {LootBlockBehaviourSubsystem::BoardsContent};
    } // namespace

    // Each row is item, weight, largest count. The bow's {4, 1} is thus a likely draw of a single
    // item, while the wire's {1, 10} is a rare one of up to ten.
    const std::array<LootEntry, 61> LootBlockBehaviourSubsystem::LootTable = {{
        {V(Contents::Flint), 4, 4},          {V(Contents::Honeycomb), 1, 1},
        {V(Contents::RedPigment), 4, 4},     {V(Contents::SandstoneSlab), 2, 3},
        {V(Contents::MarbleSlab), 4, 3},     {V(Contents::WhitePigment), 4, 4},
        {V(Contents::BluePigment), 2, 4},    {V(Contents::Amber), 1, 1},
        {V(Contents::Bricks), 2, 16},        {V(Contents::DriedHerbs), 2, 4},
        {V(Contents::Salt), 2, 4},           {V(Contents::LightCell), 2, 2},
        {V(Contents::Torch), 4, 4},          {V(Contents::FireStarter), 4, 8},
        {V(Contents::Powder), 2, 4},         {V(Contents::CopperCoin), 1, 4},
        {V(Contents::SilverCoin), 1, 2},     {V(Contents::GoldCoin), 1, 1},
        {V(Contents::ClayBead), 1, 4},       {V(Contents::AmberBead), 1, 2},
        {V(Contents::JadeBead), 1, 1},       {V(Contents::OfferingBowl), 2, 2},
        {V(Contents::Seeds, 6), 2, 8},       {V(Contents::Seeds, 7), 8, 8},
        {V(Contents::Seeds, 5), 8, 8},       {V(Contents::Seeds, 6), 2, 8},
        {V(Contents::Sapling), 2, 8},        {V(Contents::Sapling, 1), 2, 8},
        {V(Contents::Sapling, 2), 2, 8},     {V(Contents::Sapling, 3), 2, 8},
        {V(Contents::Sapling, 4), 2, 8},     {V(Contents::Bow), 4, 1},
        {V(Contents::Arrow, 8), 2, 2},       {V(Contents::Arrow, 2), 2, 2},
        {V(Contents::Arrow, 3), 1, 2},       {V(Contents::Arrow, 4), 2, 2},
        {V(Contents::Crossbow), 1, 1},       {V(Contents::Arrow, 5), 2, 2},
        {V(Contents::Arrow, 6), 1, 2},       {V(Contents::Arrow, 7), 1, 2},
        {V(Contents::HandCannon), 1, 1},     {V(Contents::BoneComb), 1, 1},
        {V(Contents::BronzeBell), 1, 1},     {V(Contents::GlassMarble), 1, 1},
        {V(Contents::PewterCup), 1, 1},      {V(Contents::GraniteSlab), 1, 1},
        {V(Contents::StoneArrowhead), 1, 1}, {V(Contents::CobblestoneSlab), 1, 1},
        {V(Contents::ShellNecklace), 1, 1},  {V(Contents::PlankSlab), 1, 1},
        {V(Contents::BronzePin), 1, 1},      {V(Contents::Straw), 1, 1},
        {V(Contents::TinSpoon), 1, 1},       {V(Contents::EmptyPail), 1, 1},
        {V(Contents::Whistle), 1, 1},        {V(Contents::ConversionCharm), 2, 1},
        {V(Contents::Wire), 1, 10},          {V(Contents::Beeswax), 1, 2},
        {V(Contents::Button), 1, 2},         {V(Contents::Switch), 1, 2},
        {V(Contents::Piston), 1, 2},
    }};

    // Filtering keeps the table's order and its repeated rows. RollLoot sums the weights of the
    // entries it is given, so the weight of a row left out here is spread over the others in
    // proportion and doesn't turn into empty rolls.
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
        // With weights 4, 1 and 4 the total is 9. A draw of 4.5 leaves 0.5 after the first entry
        // and -0.5 after the second, so the second is chosen; a draw of exactly 4 still belongs to
        // the first.
        float r = random.Float(0.0f, total);
        for (const LootEntry& entry : entries)
        {
            r -= entry.Weight;
            if (r <= 0.0f)
                return Roll{entry.Value, random.Int(1, entry.MaxCount)};
        }
        // Reached for an empty list, or when rounding in the subtractions leaves r just above zero
        // after the last entry. The zero value tells the caller to drop nothing.
        return Roll{};
    }

    void LootBlockBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        droppedItems = Container()->FindSubsystem<DroppedItemSubsystem>(true);
        // Worked out once here, so the block table must be registered before Load. Until then the
        // list is empty and a roll gives nothing.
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
        // Reads what the neighbour holds now. A neighbour that was replaced by another block,
        // neither empty nor water, leaves the boards standing.
        if (neighbor != 0 && neighbor != WaterContent)
            return;
        // The boards go whether or not loot follows, and they go first, so that the items appear
        // in a cell that is already empty.
        TerrainSubsystem()->ChangeCell(x, y, z, 0, true);
        if (!random.Bool(LootProbability))
            return;
        const Roll roll = RollLoot(random, entries);
        // An empty roll also skips the sparks, so these come only together with items.
        if (roll.Value == 0 || roll.Count <= 0)
            return;
        // Each item is dropped on its own with a count of 1: a roll of 3 makes three separate
        // drops, each at its own random place.
        for (int i = 0; i < roll.Count; ++i)
            Spill(x, y, z, roll.Value);
        const int sparks = random.Int(MinSparks, MaxSparks);
        for (int i = 0; i < sparks; ++i)
            Spill(x, y, z, CellValue::Make(SparkContent, 0, 0));
    }

    void LootBlockBehaviourSubsystem::Spill(int x, int y, int z, int value)
    {
        // The cell's coordinates name its corner, and the 0.5 on each axis moves the point to the
        // centre. The random offset around it keeps the drops of one spill from lying on the same
        // spot.
        const Engine::Vector3 position =
            Engine::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) +
            random.ScaledVector3(0.1f, 0.4f) + Engine::Vector3(0.5f);
        droppedItems->AddDroppedItem(value, 1, position, Engine::Vector3::Zero, std::nullopt);
    }
} // namespace Game
