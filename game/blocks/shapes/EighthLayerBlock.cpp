/*
 * Shapes, draws and breaks a flat layer lying on the floor of its cell. The constant Height sets
 * the collision box, the item cube and the terrain mesh alike, so the three stay in step. The face
 * test relies on the same shape, which covers the cell's bottom side in full and the others only
 * in part or not at all.
 */
#include "game/blocks/shapes/EighthLayerBlock.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    std::span<const Engine::BoundingBox> EighthLayerBlock::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        return boxes;
    }

    void EighthLayerBlock::CollectDrops(TerrainSubsystem*, int, int, int toolLevel,
                                        Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        // Set before the tool test, so a tool below the required level still raises debris and
        // merely yields no items.
        showDebris = true;
        if (toolLevel < RequiredToolLevel)
            return;
        int n = Random.Int(1, 3);
        for (int i = 0; i < n; ++i)
            drops.Add(BlockDropEntry{Contents::Snowball, 1});
    }

    void EighthLayerBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                      const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawCubeBlock(renderer, value, Engine::Vector3(size, size * Height, size), Height, matrix, color,
                                     color, context);
    }

    void EighthLayerBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                               int y, int z) const
    {
        const Engine::Color white = Engine::Color::White;
        generator.GenerateCubeVerticesWithHeights(*this, value, x, y, z, Height, Height, Height, Height, white, white,
                                                  white, white, white, -1, geometry.OpaqueSubsetsByFace);
    }

    bool EighthLayerBlock::SeeThroughFace(TerrainMesher*, int face, int) const
    {
        // Face 5 is the one below, the only side the layer closes completely.
        return face != 5;
    }
} // namespace Game
