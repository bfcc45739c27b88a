/*
 * Draws plants as crossed sprites in the terrain and as flat sprites in the hand, and decides
 * their tint, atlas slot, shadow and drops. CrossSpriteBlock does the drawing; the tinted and crop
 * blocks only work out a color and pass it on to EmitSprite or to the base DrawAsItem. Most
 * choices come from the cell's data word, where a flag, a growth stage or a plant kind selects the
 * result, so the sprite, the name and the drops of a plant stay in agreement only while these
 * methods read the same bits in the same way.
 */
#include "game/blocks/shapes/CrossSpriteBlock.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/Color.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CornerTintedCubeBlock.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // What a ripe crop yields: its seeds (the planting item, whose data names the plant kind).
        constexpr int SeedsContent = Contents::Seeds;

        // The grass's climate tint at the cell of a position; the default climate outside a world.
        Engine::Color PlantTintAt(TerrainSubsystem* terrain, const Engine::Vector3& position)
        {
            // Flooring matters for negative coordinates: -0.5 lies in cell -1, while a plain cast
            // to int would give cell 0 and its tint.
            return CornerTintedCubeBlock::TintMap.LookupAtCell(
                terrain ? terrain->Terrain() : nullptr, static_cast<int>(std::floor(position.X)),
                static_cast<int>(std::floor(position.Y)), static_cast<int>(std::floor(position.Z)));
        }

        // The mesher already works in whole cells, so this overload needs no rounding.
        Engine::Color PlantTintAt(TerrainMesher& generator, int x, int y, int z)
        {
            return CornerTintedCubeBlock::TintMap.LookupAtCell(generator.Terrain(), x, y, z);
        }
    } // namespace

    void CrossSpriteBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                      const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr, color, false, context);
    }

    void CrossSpriteBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                               int y, int z) const
    {
        // White leaves the sprite's own colors unchanged; blocks that need a tint override this
        // method and call EmitSprite with their own color.
        EmitSprite(generator, geometry, value, x, y, z, Engine::Color::White);
    }

    void CrossSpriteBlock::EmitSprite(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                      int z, Engine::Color color) const
    {
        // Face 0 is only a placeholder for the blocks below that choose their own slot, since
        // their GetAtlasSlotOfFace ignores the face. The alpha-tested subset lets the empty parts
        // of the sprite be cut out.
        generator.GenerateCrossfaceVertices(value, x, y, z, color, GetAtlasSlotOfFace(0, value),
                                            *geometry.SubsetAlphaTest);
    }

    void FlatItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                   const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr, color, false, context);
    }

    // The empty body keeps such a block out of the terrain mesh; it is drawn only as an item.
    void FlatItemBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    std::unique_ptr<ParticleSystemBase> TintedSpriteBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                 const Engine::Vector3& position,
                                                                                 int value, float strength) const
    {
        // The debris takes the tint of the cell it comes from, so the pieces match the plant that
        // stood there.
        return std::make_unique<BlockDebrisParticleSystem>(
            terrain, position, strength, DebrisSize, PlantTintAt(terrain, position), GetAtlasSlotOfFace(4, value));
    }

    void TintedSpriteBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                         Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        int data = CellValue::Data(oldValue);
        // A flagged plant yields nothing but still shows debris. Otherwise the data word is
        // carried over into the dropped tall grass.
        if (!GetFlag(data))
            drops.Add(BlockDropEntry{CellValue::Make(Contents::TallGrass, 0, data), 1});
    }

    void TintedSpriteBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                       const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // The climate tint is multiplied into the caller's color, so any shading already in that
        // color is kept. The call names the base class because an unqualified one would come
        // straight back here.
        CrossSpriteBlock::DrawAsItem(renderer, value,
                                     color * CornerTintedCubeBlock::TintMap.LookupForDrawContext(context), size, matrix,
                                     context);
    }

    void TintedSpriteBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                                int y, int z) const
    {
        EmitSprite(generator, geometry, value, x, y, z, PlantTintAt(generator, x, y, z));
    }

    int TintedSpriteBlock::GetAtlasSlotOfFace(int, int value) const
    {
        return GetFlag(CellValue::Data(value)) ? 84 : 85;
    }

    int TintedSpriteBlock::GetShadowStrength(int value) const
    {
        // The flagged form casts half the shadow; an odd strength loses its fraction, as the
        // result is a whole number.
        return GetFlag(CellValue::Data(value)) ? ShadowStrength / 2 : ShadowStrength;
    }

    int CropSpriteBlock::SetStage(int data, int stage)
    {
        // Only the low three bits are replaced, and the stage is clamped first so that it cannot
        // spill into the bits above. With data 8 and stage 9 the result is 8 | 7 = 15.
        return (data & ~7) | std::clamp(stage, 0, 7);
    }

    std::unique_ptr<ParticleSystemBase> CropSpriteBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                               const Engine::Vector3& position,
                                                                               int value, float strength) const
    {
        // Only the flagged, wild form follows the climate tint; the sown form keeps the plain
        // colors of its sprite, here as in both drawing methods below.
        Engine::Color color = GetFlag(CellValue::Data(value)) ? PlantTintAt(terrain, position) : Engine::Color::White;
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, DebrisSize, color,
                                                           GetAtlasSlotOfFace(4, value));
    }

    void CropSpriteBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                       Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        int data = CellValue::Data(oldValue);
        int stage = GetStage(data);
        // Wild rye past stage 2 has a 0.33 chance of one seed. Sown rye gives nothing before stage
        // 5, one seed at stage 5, and a random number at stages 6 and 7.
        int n = 0;
        int dropData = 4;
        if (GetFlag(data))
            n = stage > 2 && Random.Float() < 0.33f ? 1 : 0;
        else if (stage == 5)
            n = 1;
        else if (stage == 6)
            n = Random.Int(1, 2);
        else if (stage == 7)
        {
            n = Random.Int(1, 3);
            // The data of the seed item names the plant kind, so a fully grown sown crop returns a
            // different kind (5) from the other cases (4).
            dropData = 5;
        }
        for (int i = 0; i < n; ++i)
            drops.Add(BlockDropEntry{CellValue::Make(SeedsContent, 0, dropData), 1});
        // This roll is separate from the seeds: a ripe sown crop has an even chance of one spark
        // on top of them, and wild rye has none.
        if (!GetFlag(data) && stage == 7 && Random.Float() < 0.5f)
            drops.Add(BlockDropEntry{SparkBlock::Index, 1});
    }

    void CropSpriteBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                     const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        if (GetFlag(CellValue::Data(value)))
            color = color * CornerTintedCubeBlock::TintMap.LookupForDrawContext(context);
        CrossSpriteBlock::DrawAsItem(renderer, value, color, size, matrix, context);
    }

    void CropSpriteBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                              int y, int z) const
    {
        Engine::Color color = GetFlag(CellValue::Data(value)) ? PlantTintAt(generator, x, y, z) : Engine::Color::White;
        EmitSprite(generator, geometry, value, x, y, z, color);
    }

    int CropSpriteBlock::GetAtlasSlotOfFace(int, int value) const
    {
        // Wild rye has two sprites and changes from 86 to 87 at stage 3, the same stage from which
        // it can drop a seed. Sown rye has one sprite per stage in a row, from 88 at stage 0 to 95
        // at stage 7.
        int data = CellValue::Data(value);
        if (GetFlag(data))
            return GetStage(data) > 2 ? 87 : 86;
        return 88 + GetStage(data);
    }

    int CropSpriteBlock::GetShadowStrength(int value) const
    {
        // The added 1 gives even a stage 0 seedling a little shadow; stage 7 reaches 8.
        return GetStage(CellValue::Data(value)) + 1;
    }

    std::vector<int> CropSpriteBlock::EnumerateCatalogValues() const
    {
        // The catalog starts with wild rye at stage 7, followed by four sown stages. The even
        // stages are left out of the list but remain valid in the world.
        std::vector<int> values{CellValue::Make(Contents::WildRye, 0, SetFlag(SetStage(0, 7), true))};
        for (int stage : {1, 3, 5, 7})
            values.push_back(CellValue::Make(Contents::WildRye, 0, SetStage(0, stage)));
        return values;
    }

    std::string CropSpriteBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        return GetFlag(CellValue::Data(value)) ? "Wild Rye" : "Rye";
    }

    void FlaggedSpriteBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        int data = CellValue::Data(oldValue);
        // The content is taken from the broken cell instead of being fixed, so the plant drops
        // itself with its data intact. With the flag set it drops nothing.
        if (!GetFlag(data))
            drops.Add(BlockDropEntry{CellValue::Make(CellValue::Content(oldValue), 0, data), 1});
    }

    int FlaggedSpriteBlock::GetAtlasSlotOfFace(int, int value) const
    {
        // The flag swaps the block's own sprite for slot 11, whatever AtlasSlot is.
        return GetFlag(CellValue::Data(value)) ? 11 : AtlasSlot;
    }

    int FlaggedSpriteBlock::GetShadowStrength(int value) const
    {
        return GetFlag(CellValue::Data(value)) ? ShadowStrength / 2 : ShadowStrength;
    }

    std::string VariantSpriteBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        // In the order of the tree kinds the sapling grows into.
        static constexpr std::array<const char*, 7> names{"Oak Sapling",    "Birch Sapling", "Spruce Sapling",
                                                          "Pine Sapling",   "Acacia Sapling", "Palm Sapling",
                                                          "Sapling"};
        int data = CellValue::Data(value);
        // Data 0 to 5 picks a tree by position; anything higher falls to the last entry, so data 9
        // reads "Sapling" and the index stays inside the array.
        return names[static_cast<std::size_t>(data <= 5 ? data : 6)];
    }

    int VariantSpriteBlock::GetAtlasSlotOfFace(int, int value) const
    {
        // Some kinds share a sprite: 1 and 4 (birch and acacia) use 72, 2 and 3 (spruce and pine)
        // use 73. Oak, data 0, takes the default slot together with values above 5.
        switch (CellValue::Data(value))
        {
        case 1:
        case 4:
            return 72;
        case 2:
        case 3:
            return 73;
        case 5:
            return 110;
        default:
            return 56;
        }
    }

    std::vector<int> VariantSpriteBlock::EnumerateCatalogValues() const
    {
        std::vector<int> values;
        // The range matches the six named trees; the unnamed fallback kind is not offered.
        for (int d = 0; d <= 5; ++d)
            values.push_back(CellValue::Make(Index, 0, d));
        return values;
    }

    void SingleDropSpriteBlock::CollectDrops(TerrainSubsystem*, int, int, int,
                                             Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        // The old value is ignored, so one twig drops whatever the data of the broken plant was.
        drops.Add(BlockDropEntry{TwigBlock::Index, 1});
        showDebris = true;
    }
} // namespace Game
