#pragma once

#include <array>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/cubes/GlowingBlock.h"

namespace Game
{
    // Content 31: a small torch that leans against one of the four walls of its cell or stands on
    // its floor. The whole data value is the pose: 0..3 lean against the -Z, -X, +Z and +X walls, 4
    // stands upright. Its flame is emissive: the mesher draws it at full brightness in the dark, and
    // a design glows where it holds a torch.
    class FaceMountedModelBlock final : public BlockType, public GlowingBlock
    {
    public:
        static constexpr int Index = Contents::Torch;
        static constexpr int PoseCount = 5;
        static constexpr const char* ModelName = "Models/Torch";
        static constexpr const char* BodyMeshName = "Torch";
        static constexpr const char* FlameMeshName = "Flame";

        // The body alone, for item drawing.
        BlockMesh ItemMesh;
        std::array<BlockMesh, PoseCount> PoseMeshes;
        // Per pose, the bounding box of its mesh.
        std::array<std::array<Engine::BoundingBox, 1>, PoseCount> PoseBoxes{};

        // The placement of the model into the cell for a pose.
        static Engine::Matrix PoseTransform(int pose);

        // No boxes for a data value beyond the poses.
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        // The clicked face is the pose; nothing is placed under a block.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;
    };
} // namespace Game
