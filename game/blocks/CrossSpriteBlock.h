#pragma once

#include "game/blocks/BlockType.h"

namespace Game
{
    // Plants and other thin things: two crossed vertical quads of one atlas tile in the terrain
    // (alpha-tested), a flat sprite as an item. Subclasses change the look through the atlas slot.
    class CrossSpriteBlock : public BlockType
    {
    public:
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
    };

    // A content drawn as a plain cross sprite: its row of the property table gives it the rest.
    template <int ContentIndex> class SpriteContentBlock final : public CrossSpriteBlock
    {
    public:
        static constexpr int Index = ContentIndex;
    };
} // namespace Game
