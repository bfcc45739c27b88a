/*
 * Turns the stage and wild bits of a grain cell's data into its look, name, shadow and yield.
 * World mesh, item and debris follow one rule for colour: a wild plant takes its tint from one
 * shared climate map, and a cultivated one adds none. GetAtlasSlotOfFace picks the tile from the
 * stage alone, so wild and cultivated plants share their tiles. The bits are read afresh from the
 * cell value on each call, and the harvest is worked out from the old value, not the new one.
 */
#include "game/blocks/shapes/ThreeStageCropBlock.h"

#include <algorithm>
#include <cmath>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        constexpr const char* WildName = "Wild Wheat";
        constexpr const char* CultivatedName = "Wheat";

        bool Wild(int value)
        {
            return ThreeStageCropBlock::IsWild(CellValue::Data(value));
        }
    } // namespace

    int ThreeStageCropBlock::SetStage(int data, int stage)
    {
        // The clamp keeps the unused stage 3 from being written, and the mask keeps the wild bit
        // and any higher ones. Data 9 (wild, stage 1) set to stage 5 gives 8 | 2 = 10, a ripe wild
        // plant.
        return (data & ~3) | std::clamp(stage, 0, 2);
    }

    std::unique_ptr<ParticleSystemBase> ThreeStageCropBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                   const Engine::Vector3& position,
                                                                                   int value, float strength) const
    {
        Engine::Color color = Engine::Color::White;
        // Debris gets a position rather than a cell, so the cell is found by flooring, which also
        // holds for negative coordinates. Without a terrain the lookup is handed a null pointer.
        if (Wild(value))
            color = BlockTintMap::TintMap1.LookupAtCell(terrain ? terrain->Terrain() : nullptr,
                                                        static_cast<int>(std::floor(position.X)),
                                                        static_cast<int>(std::floor(position.Y)),
                                                        static_cast<int>(std::floor(position.Z)));
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, DebrisSize, color,
                                                           GetAtlasSlotOfFace(4, value));
    }

    void ThreeStageCropBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                           Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        const int data = CellValue::Data(oldValue);
        if (GetStage(data) != 2)
            return;
        drops.Add(BlockDropEntry{CellValue::Make(GrainContent, 0, GrainData), Random.Int(1, 2)});
        // A wild plant stops here with its grain; seeds and the bonus come from the cultivated
        // crop alone.
        if (IsWild(data))
            return;
        const int seeds = Random.Int(1, 2);
        // Each seed is an entry of its own with count 1, unlike the grain, which is one entry with
        // a count.
        for (int i = 0; i < seeds; ++i)
            drops.Add(BlockDropEntry{CellValue::Make(SeedContent, 0, 0), 1});
        if (Random.Bool(0.5f))
            drops.Add(BlockDropEntry{BonusContent, 1});
    }

    void ThreeStageCropBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                         const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // The tint multiplies the colour passed in, so any shading the caller chose is kept.
        if (Wild(value))
            color = color * BlockTintMap::TintMap1.LookupForDrawContext(context);
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr, color, false, context);
    }

    void ThreeStageCropBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                                  int y, int z) const
    {
        const Engine::Color color =
            Wild(value) ? BlockTintMap::TintMap1.Lookup(*generator.Terrain(), x, y, z) : Engine::Color::White;
        // The face number is ignored by the slot lookup, so 0 stands for all of them here and 4
        // does the same for debris.
        generator.GenerateCrossfaceVertices(value, x, y, z, color, GetAtlasSlotOfFace(0, value),
                                            *geometry.SubsetAlphaTest);
    }

    int ThreeStageCropBlock::GetAtlasSlotOfFace(int, int value) const
    {
        switch (GetStage(CellValue::Data(value)))
        {
        case 0: return 11;
        case 1: return 29;
        default: return 30;
        }
    }

    int ThreeStageCropBlock::GetShadowStrength(int value) const
    {
        // Grows with the plant: 2, 4 and 6 for stages 0, 1 and 2.
        return 2 * GetStage(CellValue::Data(value)) + 2;
    }

    std::vector<int> ThreeStageCropBlock::EnumerateCatalogValues() const
    {
        // Data 10 is the wild bit 8 plus stage 2; data 1 and 2 are cultivated, as their wild bit
        // is clear.
        return {CellValue::Make(Index, 0, 10), CellValue::Make(Index, 0, 1), CellValue::Make(Index, 0, 2)};
    }

    std::string ThreeStageCropBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        return Wild(value) ? WildName : CultivatedName;
    }
} // namespace Game
