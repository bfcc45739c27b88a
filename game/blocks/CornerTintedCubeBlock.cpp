/*
 * Draws a cube coloured with FixedTint in the terrain and as an item, and throws off white debris
 * when broken up. For terrain the block hands itself to the mesher, and the result goes into the
 * opaque subsets by face. The item path has no mesher and multiplies the tint into the caller's
 * colour instead.
 */
#include "game/blocks/CornerTintedCubeBlock.h"

#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    std::unique_ptr<ParticleSystemBase> CornerTintedCubeBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                     const Engine::Vector3& position,
                                                                                     int, float strength) const
    {
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, DebrisSize,
                                                           Engine::Color::White, 2);
    }

    void CornerTintedCubeBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                           float size, const Engine::Matrix& matrix,
                                           const BlockDrawContext* context) const
    {
        // Two colours go in, the caller's own and the same one times FixedTint, so a dimmed item
        // colour dims both alike.
        BlockRegistry::DrawCubeBlock(renderer, value, Engine::Vector3(size), matrix, color, color * FixedTint,
                                     context);
    }

    void CornerTintedCubeBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                    int x, int y, int z) const
    {
        // All four heights are 1, which keeps the cube full, and the same tint is passed four
        // times.
        generator.GenerateCubeVerticesWithHeights(*this, value, x, y, z, 1.0f, 1.0f, 1.0f, 1.0f, Engine::Color::White,
                                                  FixedTint, FixedTint, FixedTint, FixedTint, -1,
                                                  geometry.OpaqueSubsetsByFace);
    }

    int CornerTintedCubeBlock::GetAtlasSlotOfFace(int face, int value) const
    {
        // Faces 4 and 5 ignore the data. For the others data 0 gives slot 3, and data 1 or any
        // other nonzero data gives slot 68.
        if (face == 4)
            return 0;
        if (face == 5)
            return 2;
        return CellValue::Data(value) != 0 ? 68 : 3;
    }
}
