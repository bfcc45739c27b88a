#pragma once

#include <array>

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // A loose layer one sixteenth of a cell high, drawn in the alpha-tested pass, whose top takes a
    // colour of its own at every cell corner, so that the colours of neighbouring cells blend into
    // each other. It yields nothing but debris, in the colour of the corner it comes from.
    class SixteenthLayerBlockBase : public CubeBlock
    {
    public:
        static constexpr float Height = 0.0625f;

        // The colour of the layer's top at a cell corner: the same for the same corner.
        virtual Engine::Color CornerColor(int x, int y, int z) const = 0;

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

    protected:
        // The colour of the sides, and the tint the item is drawn in.
        SixteenthLayerBlockBase(Engine::Color sideColor, Engine::Color itemTint);

    private:
        Engine::Color sideColor;
        Engine::Color itemTint;
        std::array<Engine::BoundingBox, 1> boxes{Engine::BoundingBox(0.0f, 0.0f, 0.0f, 1.0f, Height, 1.0f)};
    };

    // Content 264, sawdust: pale or dusky at each corner.
    class SixteenthLayerBlock final : public SixteenthLayerBlockBase
    {
    public:
        static constexpr int Index = Contents::Sawdust;
        static constexpr Engine::Color SideColor = Engine::Color(180, 170, 160);

        SixteenthLayerBlock() : SixteenthLayerBlockBase(SideColor, Engine::Color::White) {}

        // Between (128, 110, 110) and (255, 255, 220).
        static Engine::Color GetCellColor(int x, int y, int z);
        Engine::Color CornerColor(int x, int y, int z) const override { return GetCellColor(x, y, z); }
    };

    // Content 261, fallen leaves: the litter that turning leaves drop on the ground below them, drawn
    // from the sparse leaves' tile in the browns, rusts and ochres of autumn, a different mix at each
    // corner. The ground cover's handler takes it away again in spring and summer.
    class FallenLeavesBlock final : public SixteenthLayerBlockBase
    {
    public:
        static constexpr int Index = Contents::FallenLeaves;
        static constexpr Engine::Color SideColor = Engine::Color(120, 82, 44);
        static constexpr Engine::Color ItemTint = Engine::Color(190, 120, 50);

        // Dry leaves catch fire and burn away quickly.
        FallenLeavesBlock() : SixteenthLayerBlockBase(SideColor, ItemTint) { Flammability = 3.0f; }

        // Between rust (170, 78, 30), ochre (214, 164, 60) and brown (128, 90, 50).
        static Engine::Color GetCellColor(int x, int y, int z);
        Engine::Color CornerColor(int x, int y, int z) const override { return GetCellColor(x, y, z); }
    };
} // namespace Game
