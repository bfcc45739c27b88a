#pragma once

#include <array>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // Content 400: a wild hive, a woven skep with its comb showing at the entrance. Its model is
    // authored lying down and stood up by a quarter-turn tilt about X, centred in the cell; it
    // collides with the box of the skep alone. Broken, it gives flints, experience (more the fuller
    // its data word says it is), a honeycomb once it is fuller than 2, and twigs. The data word is set by
    // other subsystems, never by placement.
    class TiltedTwoPartModelBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::WildHive;
        static constexpr const char* ModelName = "Models/WildHive";
        static constexpr const char* FirstMeshName = "HiveSkep";
        static constexpr const char* SecondMeshName = "HiveComb";

        BlockMesh TerrainMesh;
        BlockMesh ItemMesh;
        std::array<Engine::BoundingBox, 1> Boxes{};

        // The model's tilt: a quarter turn about X that stands its +Z side up.
        static Engine::Matrix Tilt();

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
    };
} // namespace Game
