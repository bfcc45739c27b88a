#pragma once

#include <array>
#include <string>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    // A one-cell hatch: a flat panel lying on the floor of its cell (or under its ceiling when it is
    // upside down), hinged along one horizontal edge; open, it stands upright against that edge.
    // Data bits: 0-1 rotation r (the hinge lies on side face (r + 2) mod 4), bit 2 open, bit 3 upside
    // down; the whole data value (0..15) indexes the variant tables. Its circuit element sits on the
    // cell's face 4 (face 5 when upside down) and takes its input on the hinge side; a rising input
    // toggles the hatch through the trapdoor handler. The members only name their model.
    class HingedHatchBlockBase : public BlockType, public CircuitBlockInterface
    {
    public:
        static constexpr const char* HatchMeshName = "Hatch";
        static constexpr int VariantCount = 16;

        explicit HingedHatchBlockBase(std::string modelName) : ModelName(std::move(modelName)) {}

        const std::string ModelName;
        BlockMesh ItemMesh;
        std::array<BlockMesh, VariantCount> VariantMeshes;
        std::array<std::array<Engine::BoundingBox, 1>, VariantCount> VariantCollisionBoxes{};

        static int GetRotation(int data) { return data & 3; }
        static int SetRotation(int data, int rotation) { return (data & ~3) | (rotation & 3); }
        static bool GetOpen(int data) { return (data & 4) != 0; }
        static int SetOpen(int data, bool open) { return open ? data | 4 : data & ~4; }
        static bool GetUpsideDown(int data) { return (data & 8) != 0; }
        static int SetUpsideDown(int data, bool flag) { return flag ? data | 8 : data & ~8; }
        // The face of the cell that holds the circuit element: the floor side for a hatch the right
        // way up, the ceiling side for one upside down.
        static int GetElementFace(int data) { return GetUpsideDown(data) ? 5 : 4; }

        // The placement of the model into the cell for a variant: the swing about the hinge line
        // (y = 1/16, z = -7/16 in the model), the turn over for an upside-down hatch, then the facing.
        static Engine::Matrix VariantTransform(int data);

        void Initialize() override;
        // Nothing for a data value beyond the variants.
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        // Against a side face the hinge lies along the block hit, and a hit in the upper half of the
        // face hangs the hatch under the ceiling; on a top or bottom face the hinge goes to the far
        // side from the viewer, and the underside of a block gives an upside-down hatch.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        // The default box for a data value beyond the variants.
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;

        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;
    };

    // The wooden trapdoor: a framed panel of boards with gaps between them. A hand opens it even
    // when it is wired.
    class HingedHatchABlock final : public HingedHatchBlockBase
    {
    public:
        static constexpr int Index = Contents::Trapdoor;
        HingedHatchABlock() : HingedHatchBlockBase("Models/WoodenHatch") {}
    };

    // The iron hatch: a riveted plate with a handle. Wired into a circuit, only the circuit opens it.
    class HingedHatchBBlock final : public HingedHatchBlockBase
    {
    public:
        static constexpr int Index = Contents::IronHatch;
        HingedHatchBBlock() : HingedHatchBlockBase("Models/IronHatch") {}
    };
} // namespace Game
