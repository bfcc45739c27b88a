#pragma once

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    // A glowing plant in a pot that a circuit switches: data bit 0 set, it gives off its configured
    // light and casts no shadow, and its bloom is drawn emissive. Its leaves take the climate's tint.
    // Its element lies on the floor face (4) of the cell, with an input on every other face.
    class SwitchedLightModelBlock final : public BlockType, public CircuitBlockInterface
    {
    public:
        static constexpr int Index = Contents::GlowBloom;
        static constexpr const char* ModelName = "Models/Circuits/GlowPlant";

        BlockMesh ItemMesh;
        BlockMesh TintedPartMesh;
        BlockMesh BasePartMesh;
        BlockMesh LightPartMesh;
        BlockMesh LightPartLitMesh;

        static bool GetLit(int data) { return (data & 1) != 0; }
        static int SetLit(int data, bool lit) { return lit ? data | 1 : data & ~1; }

        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;
        // Starts with the lit state of the value.
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;

        int GetEmittedLight(int value) const override;
        int GetShadowStrength(int value) const override;
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;
    };
} // namespace Game
