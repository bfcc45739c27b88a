#pragma once

#include <memory>

#include <array>

#include "game/blocks/Contents.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"

namespace Game
{
    // Content 199: a flat target board hung on a side face of its supporting cell; projectiles that
    // strike it make its element give a pulse. It writes its own square, the block's atlas tile in
    // the plane of the supporting face, seen from both sides; its box is the sixteenth of the cell
    // against that face. Data bits 0-1 hold the side face 0..3.
    class TargetBlock final : public MountedCircuitBlock
    {
    public:
        static constexpr int Index = Contents::Target;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;

        TargetBlock();
        std::array<std::array<Engine::BoundingBox, 1>, 4> VariantBoxes{};

        static int GetMountingFaceOfData(int data) { return data & 3; }
        static int SetMountingFaceOfData(int data, int face) { return (data & ~3) | (face & 3); }

        int GetMountingFace(int value) const override;
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        // Nothing is placed on a floor or a ceiling.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
    };
} // namespace Game
