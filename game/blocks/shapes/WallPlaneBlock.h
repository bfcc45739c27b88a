#pragma once

#include <array>

#include "game/blocks/Contents.h"
#include "game/blocks/BlockType.h"

namespace Game
{
    // Content 197: a climbing plant that covers one vertical side of its cell, against the block
    // beside it. It writes its own quad (double-sided, alpha-tested, tinted by the climate) lying on
    // that side of the cell; data bits 0-1 hold the side, in the numbering of the horizontal faces.
    class WallPlaneBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::Vine;

        WallPlaneBlock();

        // Per facing, a slab 1/16 thick along the covered side.
        std::array<std::array<Engine::BoundingBox, 1>, 4> CollisionBoxesByFacing;

        static int GetFacing(int data) { return data & 3; }
        static int SetFacing(int data, int facing) { return (data & ~3) | (facing & 3); }
        // About one cell in five, fixed per position (where a growing strand stops).
        static bool IsSelectedCell(int x, int y, int z);

        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        // Only against a side face: the plane covers the side of the new cell touching the clicked block.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
    };
} // namespace Game
