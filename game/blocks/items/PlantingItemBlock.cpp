/*
 * Turns the kind number in a seed item's data into the plant it sets down, its tint, its tile and
 * its name. The tables at the top are indexed directly by kind, so their order is part of the
 * meaning of stored items and must not be shuffled. A kind past the known ones is still handled:
 * it plants nothing, is drawn untinted and gets the last name.
 */
#include "game/blocks/items/PlantingItemBlock.h"

#include <array>

#include "game/blocks/BlockRegistry.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    namespace
    {
        // By kind: the young plant (content and data) it sets down.
        constexpr std::array<std::array<int, 2>, PlantingItemBlock::KindCount> planted{{
            {Contents::TallGrass, 8},    // young
            {Contents::RedFlower, 1},    // young
            {Contents::YellowFlower, 1}, // young
            {Contents::BlueFlower, 1},   // young
            {Contents::WildRye, 0},      // first stage
            {Contents::WildRye, 0},      // first stage
            {Contents::Wheat, 0},        // the three-stage crop, first stage
            {Contents::Gourd, 7},        // smallest
        }};

        // The seeds' tints by kind 0..6; kind 7 and above keep the tile's own colours.
        const std::array<Engine::Color, 7> tints{Engine::Color(160, 150, 125), Engine::Color(192, 160, 160),
                                                 Engine::Color(192, 160, 192), Engine::Color(192, 192, 192),
                                                 Engine::Color(60, 138, 76),   Engine::Color(255, 255, 255),
                                                 Engine::Color(240, 225, 190)};

        // The kinds the catalogue lists: every kind, for ripe rye yields kind 5 too (it grows what
        // kind 4 does).
        constexpr std::array<int, 8> catalogueKinds{0, 1, 2, 3, 4, 5, 6, 7};

        // The extra entry at index KindCount names every unknown kind, so the name of a new kind
        // goes in before it.
        const std::array<const char*, PlantingItemBlock::KindCount + 1> names{
            "Grass Seeds",      "Red Flower Seeds",  "Yellow Flower Seeds", "Blue Flower Seeds", "Rye Seeds",
            "Coarse Rye Seeds", "Fibre Plant Seeds", "Gourd Seeds",         "Unknown Seeds"};
    } // namespace

    int PlantingItemBlock::GetPlantedValue(int kind)
    {
        // The check comes before the table lookup because the kind is raw item data, which can
        // hold numbers that the table has no row for.
        if (kind < 0 || kind >= KindCount)
            return 0;
        const auto& entry = planted[static_cast<std::size_t>(kind)];
        // Kind 7 gives a gourd with data 7, and kinds 4 and 5 give the same rye value. The middle
        // argument, the light, starts at 0.
        return CellValue::Make(entry[0], 0, entry[1]);
    }

    BlockPlacement PlantingItemBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int value,
                                                   const TerrainRaycastHit& hit) const
    {
        // Face 4 is the top. For another face, or an unknown kind, the placement holds value 0 but
        // still names the face that was hit.
        const int placed = hit.CellFace.Face == 4 ? GetPlantedValue(CellValue::Data(value)) : 0;
        return BlockPlacement{placed, hit.CellFace};
    }

    void PlantingItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                       const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        const int kind = CellValue::Data(value);
        // Kinds 4 and 5 share a tile, so only the tint tells them apart: green for 4, while white
        // leaves 5 in the tile's own colours. The bound is the size of the tint table, one less
        // than KindCount, so kind 7 skips the lookup.
        if (kind < static_cast<int>(tints.size()))
            color = color * tints[static_cast<std::size_t>(kind)];
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr, color, false, context);
    }

    int PlantingItemBlock::GetAtlasSlotOfFace(int, int value) const
    {
        const int kind = CellValue::Data(value);
        return kind == 4 || kind == 5 ? GrainSeedsSlot : SeedsSlot;
    }

    std::vector<int> PlantingItemBlock::EnumerateCatalogValues() const
    {
        std::vector<int> values;
        // The catalogue shows the seeds in the order of this list.
        for (int kind : catalogueKinds)
            values.push_back(CellValue::Make(Index, 0, kind));
        return values;
    }

    std::string PlantingItemBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        const int kind = CellValue::Data(value);
        // Kind 12, for example, is brought down to index 8, the entry for unknown seeds.
        return names[static_cast<std::size_t>(kind < KindCount ? kind : KindCount)];
    }
} // namespace Game
