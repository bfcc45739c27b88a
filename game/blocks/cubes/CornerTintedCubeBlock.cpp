/*
 * Draws a ground cube whose top is coloured by climate while its other faces keep their own
 * colours. Terrain meshes look up one tint for each top corner, and items use a single tint taken
 * from the draw context. Both go through TintMap, so a held block and a placed one draw on the
 * same colours.
 */
#include "game/blocks/cubes/CornerTintedCubeBlock.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    // Bound as a reference, so no second copy of the map exists.
    const BlockTintMap& CornerTintedCubeBlock::TintMap = BlockTintMap::TintMap1;

    std::unique_ptr<ParticleSystemBase> CornerTintedCubeBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                     const Engine::Vector3& position,
                                                                                     int, float strength) const
    {
        // White is passed instead of a climate colour, and the cell value is ignored, so the
        // debris looks alike in every climate and for covered and bare ground.
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, DebrisSize,
                                                           Engine::Color::White, 2);
    }

    void CornerTintedCubeBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                           float size, const Engine::Matrix& matrix,
                                           const BlockDrawContext* context) const
    {
        // The caller's colour goes in twice, plain and multiplied by the climate tint, so that a
        // fade or shade given by the caller reaches the tinted top as well.
        BlockRegistry::DrawCubeBlock(renderer, value, Engine::Vector3(size), matrix, color,
                                     color * TintMap.LookupForDrawContext(context), context);
    }

    void CornerTintedCubeBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                    int x, int y, int z) const
    {
        // Each top corner takes the climate of the cell on its side, so the colour blends across cells.
        const std::array<Engine::Color, 4> corners = TintMap.LookupCorners(*generator.Terrain(), x, y, z);
        // All four heights are 1, which keeps the shape a full cube; this call is used because it
        // accepts a colour for each top corner.
        generator.GenerateCubeVerticesWithHeights(*this, value, x, y, z, 1.0f, 1.0f, 1.0f, 1.0f, Engine::Color::White,
                                                  corners[0], corners[1], corners[2], corners[3], -1,
                                                  geometry.OpaqueSubsetsByFace);
    }

    int CornerTintedCubeBlock::GetAtlasSlotOfFace(int face, int value) const
    {
        if (face == 4)
            return 0;
        if (face == 5)
            return 2;
        // The whole data is tested, not one bit: data 0 gives 3, while data 4 gives 68.
        return CellValue::Data(value) != 0 ? 68 : 3;
    }
} // namespace Game
