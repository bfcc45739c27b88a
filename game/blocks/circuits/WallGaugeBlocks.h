#pragma once

#include <array>

#include "engine/math/Matrix.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    // What the two wall gauges share: a model of a fixed base and a moving part, hung on the side of
    // the block that was clicked. The whole data is the clicked side face 0..3, on which the gauge's
    // element lies with an output on every connector face; data 4 and above has no geometry and no
    // box. Nothing is placed on a top or bottom face.
    class WallGaugeBlockBase : public BlockType, public CircuitBlockInterface
    {
    public:
        static constexpr const char* BaseMeshName = "GaugeBase";

        WallGaugeBlockBase(const char* modelName, const char* movingMeshName, float scale)
            : ModelName(modelName), MovingMeshName(movingMeshName), Scale(scale)
        {
        }

        const char* const ModelName;
        const char* const MovingMeshName;
        const float Scale;
        BlockMesh BaseMesh;
        BlockMesh MovingMesh;
        std::array<Engine::Matrix, 4> VariantMatrices{};
        std::array<std::array<Engine::BoundingBox, 1>, 4> VariantCollisionBoxes{};

        static Engine::Matrix VariantMatrix(float scale, int variant);

        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        void Initialize() override;

    protected:
        // Called by Initialize after the meshes are built, before the base Initialize.
        virtual void InitializeMovingPart(const Engine::Matrix& movingBone) = 0;
    };

    // Content 120: a column of liquid that rises with the level of its cell.
    class ColumnGaugeBlock final : public WallGaugeBlockBase
    {
    public:
        static constexpr int Index = Contents::LevelGauge;
        ColumnGaugeBlock() : WallGaugeBlockBase("Models/Circuits/ColumnGauge", "Column", 1.5f) {}

        // The height about which the column stretches: its lowest vertex, so that its foot stays put.
        float PivotHeight = 0.0f;

        // The stretch of the column for a level (0 at 1.02, 20 and above at 3.91).
        static float Stretch(float level);

        // The gauge's reading element on the face it hangs on.
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;

    protected:
        void InitializeMovingPart(const Engine::Matrix& movingBone) override;
    };

    // Content 121: a dial whose needle turns with the humidity of its column.
    class DialGaugeBlock final : public WallGaugeBlockBase
    {
    public:
        static constexpr int Index = Contents::HumidityGauge;
        DialGaugeBlock() : WallGaugeBlockBase("Models/Circuits/DialGauge", "Needle", 5.0f) {}

        Engine::Matrix PivotTransform = Engine::Matrix::Identity;
        Engine::Matrix PivotInverse = Engine::Matrix::Identity;

        // The turn of the needle for a humidity 0..15: +1.5 rad at 0, -1.5 rad at 15.
        static float Angle(float humidity);

        // The gauge's reading element on the face it hangs on.
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;

    protected:
        void InitializeMovingPart(const Engine::Matrix& movingBone) override;
    };
} // namespace Game
