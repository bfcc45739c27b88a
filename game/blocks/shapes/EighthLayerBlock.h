#pragma once

#include <array>

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // Content 61, the snow cover: a layer one eighth of a cell high that lets the faces of its
    // neighbours show on every side but below, and breaks into one to three items of content 85.
    class EighthLayerBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::Snow;
        static constexpr float Height = 0.125f;

        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;

    private:
        std::array<Engine::BoundingBox, 1> boxes{Engine::BoundingBox(0.0f, 0.0f, 0.0f, 1.0f, Height, 1.0f)};
    };
} // namespace Game
