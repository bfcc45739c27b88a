#pragma once

#include <array>

#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // Content 264, sawdust: a layer one sixteenth of a cell high, drawn in the alpha-tested pass,
    // whose top takes a colour of its own at every cell corner, so that the colours of neighbouring
    // cells blend into each other. It yields nothing but debris.
    class SixteenthLayerBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = 264;
        static constexpr float Height = 0.0625f;
        static constexpr Engine::Color SideColor = Engine::Color(180, 170, 160);

        // The colour of the layer at a cell corner: the same for the same corner, between
        // (128, 110, 110) and (255, 255, 220).
        static Engine::Color GetCellColor(int x, int y, int z);

        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;

    private:
        std::array<Engine::BoundingBox, 1> boxes{Engine::BoundingBox(0.0f, 0.0f, 0.0f, 1.0f, Height, 1.0f)};
    };
} // namespace Game
