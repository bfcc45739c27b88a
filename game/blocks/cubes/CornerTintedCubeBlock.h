#pragma once

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    class BlockTintMap;

    // Content 8, the top ground: a cube whose top takes the colour of the climate at each of its
    // four corners, so that the colour blends from cell to cell. Its top texture is drawn in greys.
    class CornerTintedCubeBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::Grass;
        // Soft ground: marker stones standing on it lean.
        CornerTintedCubeBlock() { GroundType = 1; }
        // The climate colours of the grass; the tinted plants share them.
        static const BlockTintMap& TintMap;

        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        // Top 0, bottom 2; the sides 3, or 68 (covered side) when the cell has any data bit set.
        int GetAtlasSlotOfFace(int face, int value) const override;
    };
} // namespace Game
