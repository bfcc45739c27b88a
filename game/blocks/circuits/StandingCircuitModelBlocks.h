#pragma once

#include <array>
#include <string>

#include "engine/math/Vector3.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    // Circuit inputs drawn from a model that stands on the top of the block below: one mesh, one box,
    // no data bits, an input on the bottom face's element. Besides its visible mesh the model holds a
    // marker whose bone position, in cell units, the block publishes as MarkerPoint. The shifted
    // members show their model's texture four atlas tiles to the left.
    class StandingCircuitModelBlockBase : public BlockType, public CircuitBlockInterface
    {
    public:
        static constexpr const char* VisibleMeshName = "Visible";
        static constexpr const char* MarkerMeshName = "Marker";

        StandingCircuitModelBlockBase(std::string modelName, bool shiftTexture)
            : ModelName(std::move(modelName)), ShiftTexture(shiftTexture)
        {
        }

        BlockMesh ItemMesh;
        BlockMesh TerrainMesh;
        std::array<Engine::BoundingBox, 1> VariantCollisionBoxes{};
        const std::string ModelName;
        const bool ShiftTexture;

        Engine::Vector3 MarkerPoint() const { return markerPoint; }
        void MarkerPoint(const Engine::Vector3& value) { markerPoint = value; }

        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;
        // An input-only element on the bottom face that asks the fuse handler to light its cell.
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;

        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;

    private:
        Engine::Vector3 markerPoint{0.0f};
    };

    class StandingCircuitModelABlock final : public StandingCircuitModelBlockBase
    {
    public:
        static constexpr int Index = Contents::SignalPost;
        StandingCircuitModelABlock() : StandingCircuitModelBlockBase("Models/Circuits/StandingPost", false) {}
    };

    class StandingCircuitModelBBlock final : public StandingCircuitModelBlockBase
    {
    public:
        static constexpr int Index = Contents::SignalLantern;
        StandingCircuitModelBBlock() : StandingCircuitModelBlockBase("Models/Circuits/StandingLantern", false) {}
    };

    class StandingCircuitModelCBlock final : public StandingCircuitModelBlockBase
    {
    public:
        static constexpr int Index = Contents::SignalObelisk;
        StandingCircuitModelCBlock() : StandingCircuitModelBlockBase("Models/Circuits/StandingObelisk", false) {}
    };

    class StandingCircuitModelAShiftedBlock final : public StandingCircuitModelBlockBase
    {
    public:
        static constexpr int Index = Contents::DarkSignalPost;
        StandingCircuitModelAShiftedBlock() : StandingCircuitModelBlockBase("Models/Circuits/StandingPost", true) {}
    };

    class StandingCircuitModelBShiftedBlock final : public StandingCircuitModelBlockBase
    {
    public:
        static constexpr int Index = Contents::BlueSignalLantern;
        StandingCircuitModelBShiftedBlock() : StandingCircuitModelBlockBase("Models/Circuits/StandingLantern", true) {}
    };

    class StandingCircuitModelCShiftedBlock final : public StandingCircuitModelBlockBase
    {
    public:
        static constexpr int Index = Contents::DarkSignalObelisk;
        StandingCircuitModelCShiftedBlock() : StandingCircuitModelBlockBase("Models/Circuits/StandingObelisk", true) {}
    };
} // namespace Game
