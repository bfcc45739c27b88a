/*
 * Draws a block as crossed quads in the alpha-tested terrain subset and as a flat sprite when it
 * is an item.
 */
#include "game/blocks/CrossSpriteBlock.h"

#include "engine/math/Color.h"
#include "game/blocks/BlockRegistry.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    void CrossSpriteBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                      const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr, color, false, context);
    }

    void CrossSpriteBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                               int y, int z) const
    {
        // Only face 0 is asked for its slot, so a subclass that changes the look must answer for
        // that face. The value goes along, so the slot may depend on the data.
        generator.GenerateCrossfaceVertices(value, x, y, z, Engine::Color::White, GetAtlasSlotOfFace(0, value),
                                            *geometry.SubsetAlphaTest);
    }
} // namespace Game
