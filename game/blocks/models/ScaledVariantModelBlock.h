#pragma once

#include <array>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // Content 209: a campfire. The whole data word is its level: level 0 is a cold pile of logs;
    // levels 1 to 15 burn, the logs and the flames on them larger at each level and turned a further
    // quarter turn, giving light (8 rising to 15) and heat. Each level's collision box spans the cell
    // across and the fire's own height. A player always sets it down burning at level 3; the fire's
    // handler changes the level afterwards. A data word above 15 is not drawn and not solid.
    class ScaledVariantModelBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::Campfire;
        static constexpr const char* ModelName = "Models/Campfire";
        static constexpr const char* TopMeshName = "CampfireFlames";
        static constexpr const char* BaseMeshName = "CampfireLogs";
        static constexpr int LevelCount = 16;
        static constexpr int PlacedLevel = 3;

        std::array<BlockMesh, LevelCount> VariantMeshes;
        BlockMesh ItemMesh;
        std::array<std::array<Engine::BoundingBox, 1>, LevelCount> VariantBoxes{};

        // The size a level draws its model at, and its turn in radians.
        static float LevelScale(int level);
        static float LevelTurn(int level);

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        bool IsActive(int value) const override;
        int GetEmittedLight(int value) const override;
        float GetHeatLevel(int value) const override;
    };
} // namespace Game
