#pragma once

#include <array>
#include <string>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    class PlayerGuiComponent;

    // Content 167: a camp banner, a pole with a cloth, that marks where players come back into the
    // world. The world's spawn point handler lists the banners' cells; once it holds 8, no more can be
    // set up, and a player who tries is told why. The whole data word is the facing: 0 shows
    // the model as it is, 1 turned a quarter turn about the vertical; any other value is neither
    // drawn nor solid. The cloth is drawn from both sides.
    class TrackedTwoFacingBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::CampBanner;
        static constexpr const char* ModelName = "Models/CampBanner";
        static constexpr const char* MeshName = "CampBanner";
        static constexpr int MaxTracked = 8;
        static constexpr const char* LimitMessage = "No more than 8 camp banners can stand in a world.";

        std::array<BlockMesh, 2> VariantMeshes;
        BlockMesh ItemMesh;
        std::array<std::array<Engine::BoundingBox, 1>, 2> VariantCollisionBoxes{};

        // Facing 0 when the placer looks more along X than along Z; a diagonal gives 1.
        static int FacingFor(const Engine::Vector3& direction);
        // The placement with this many banners already listed: nothing (and the limit message to the
        // player's screen, when a player places it) at the limit, else the held value with its data
        // replaced by the facing.
        static BlockPlacement Place(int value, const TerrainRaycastHit& hit, const Engine::Vector3& direction,
                                    int trackedCount, PlayerGuiComponent* gui);

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        // Finds the world's spawn point handler (an error when the world has none).
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
    };
} // namespace Game
