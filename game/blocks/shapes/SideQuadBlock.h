#pragma once

#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // Content 104, fire: full-size, double-sided quads on some or all of the four side planes of its
    // cell (data bit k for side face k; no bit set means all four), written straight into the
    // alpha-tested subset. Each quad shows one of three tiles stacked in the atlas column of the
    // block's slot: the slot itself when nothing continues the quad above, one row below when one
    // cell does, two rows below when two cells do, so a tall fire burns from a broad base up to its
    // tips. No item drawing; it hurts.
    class SideQuadBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::Fire;

        static bool HasFace(int data, int face) { return data == 0 || (data & (1 << face)) != 0; }

        bool ShouldAvoid(int value) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
    };
} // namespace Game
