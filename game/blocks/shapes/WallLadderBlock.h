#pragma once

#include <array>

#include "engine/math/Color.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/LadderBlock.h"

namespace Game
{
    // A ladder fixed to a wall: a frame of rails and rungs standing a little off the side of its
    // cell that touches the block carrying it. Data bits 0-1 hold that side, in the numbering of
    // the horizontal faces (the wall support handler reads it and takes the ladder down when its
    // wall goes). Bodies pass through the cell and climb; a thin slab along the wall takes the aim.
    // The tile is drawn in greys, and each ladder tints it in a colour of its own.
    class WallLadderBlock : public LadderBlock
    {
    public:
        // How far the frame stands off the wall.
        static constexpr float Standoff = 0.0625f;

        explicit WallLadderBlock(Engine::Color tint);

        Engine::Color Tint;
        std::array<std::array<Engine::BoundingBox, 1>, 4> CollisionBoxesByFacing;

        static int GetFacing(int data) { return data & 3; }
        static int SetFacing(int data, int facing) { return (data & ~3) | (facing & 3); }

        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        // Only against a side face: the ladder goes on the side of the new cell touching the clicked block.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
    };

    // The wooden ladder, the one climbing sounds know by its rungs.
    class WoodenLadderBlock final : public WallLadderBlock
    {
    public:
        static constexpr int Index = Contents::WoodenLadder;
        WoodenLadderBlock() : WallLadderBlock(Engine::Color(176, 128, 78)) {}
    };

    // Iron rungs, for walls that must last.
    class IronLadderBlock final : public WallLadderBlock
    {
    public:
        static constexpr int Index = Contents::IronLadder;
        IronLadderBlock() : WallLadderBlock(Engine::Color(150, 156, 168)) {}
    };

    // A ladder of hempen rope with rungs of sticks, light to carry and quick to hang.
    class RopeLadderBlock final : public WallLadderBlock
    {
    public:
        static constexpr int Index = Contents::RopeLadder;
        RopeLadderBlock() : WallLadderBlock(Engine::Color(204, 170, 110)) {}
    };
} // namespace Game
