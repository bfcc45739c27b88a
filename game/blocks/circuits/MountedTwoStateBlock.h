#pragma once

#include <array>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/Contents.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"

namespace Game
{
    // A small model fixed against a face of a neighbouring block, pointing away from it, shown in one
    // of two looks. Data bit 0 is the state (0 the first look, the item's); bits 1-3 the face code m,
    // the block pointing to face (m + 4) mod 6. Its element lies on the face it points to, with an
    // input on every other connector face around it; a high input toggles the state. The whole data
    // is the variant: 0..11.
    class MountedTwoStateBlock final : public MountedCircuitBlock
    {
    public:
        static constexpr int Index = Contents::SignalFlag;
        static constexpr int VariantCount = 12;
        static constexpr const char* ModelName = "Models/Circuits/SignalFlag";

        BlockMesh ItemMesh;
        std::array<BlockMesh, VariantCount> VariantMeshes;
        std::array<std::array<Engine::BoundingBox, 1>, VariantCount> VariantCollisionBoxes{};

        static bool IsFirstState(int data) { return (data & 1) == 0; }
        static int SetFirstState(int data, bool first) { return first ? data & ~1 : data | 1; }
        static int GetMountingFaceOfData(int data) { return ((data >> 1) + 4) % 6; }
        static int SetMountingFaceOfData(int data, int face) { return (data & ~0xE) | ((((face + 2) % 6) & 7) << 1); }

        int GetMountingFace(int value) const override;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;

        // Points away from the clicked face, in the first state.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        // A data value past the variants has the unit box.
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        // Hides only the supporting block's face behind it.
        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;
        // A flag that is down stops a flood fill; one that is up lets it through.
        bool IsFloodBarrier(int value) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;
    };
} // namespace Game
