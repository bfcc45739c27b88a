#pragma once

#include <memory>

#include <array>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    // Content 138: a battery standing on the block below it that feeds a constant level into the
    // circuit around it. Its element is on the floor face (4) of its cell with outputs on the four
    // sides and towards the block below. Data bits 0-3 hold 15 - level, so a fresh item (data 0) is
    // full; the level travels with the item when the battery is broken.
    class BatteryBlock final : public BlockType, public CircuitBlockInterface
    {
    public:
        static constexpr int Index = Contents::Battery;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        static constexpr const char* ModelName = "Models/Circuits/Battery";
        static constexpr const char* MeshName = "Battery";

        BlockMesh ItemMesh;
        BlockMesh TerrainMesh;
        std::array<Engine::BoundingBox, 1> Boxes{};

        static int GetLevel(int data) { return 15 - (data & 15); }
        static int SetLevel(int data, int level) { return (data & ~15) | (15 - (level & 15)); }

        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;

        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;
    };
} // namespace Game
