#pragma once

#include "game/blocks/Contents.h"
#include <memory>

#include <array>
#include <string>

#include "game/blocks/circuits/MountedModelCircuitBlock.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    // A lever on a face of its supporting cell: data bit 0 on, bits 1-3 the mounting face, bits 4-7
    // 15 - level. Outputs its level while on; placed off at full level.
    class SwitchBlock final : public MountedModelCircuitBlock
    {
    public:
        static constexpr int Index = Contents::Switch;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        static constexpr const char* ModelName = "Models/Circuits/Switch";

        SwitchBlock();

        static bool IsOn(int value) { return (CellValue::Data(value) & 1) != 0; }
        static int SetOn(int value, bool on)
        {
            return CellValue::WithData(value, on ? CellValue::Data(value) | 1 : CellValue::Data(value) & ~1);
        }
        static int GetLevel(int data) { return 15 - ((data >> 4) & 15); }
        static int SetLevel(int data, int level) { return (data & ~0xF0) | ((15 - (level & 15)) << 4); }

        int GetMountingFace(int value) const override;
        int VariantIndex(int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void Initialize() override;
    };

    // A push button: data bits 0-2 the mounting face, bits 3-6 15 - level; a press gives a short
    // pulse of its level.
    class ButtonBlock final : public MountedModelCircuitBlock
    {
    public:
        static constexpr int Index = Contents::Button;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        ButtonBlock();
        static int GetLevel(int data) { return 15 - ((data >> 3) & 15); }
        static int SetLevel(int data, int level) { return (data & ~0x78) | ((15 - (level & 15)) << 3); }

        int GetMountingFace(int value) const override;
        int VariantIndex(int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void Initialize() override;
    };

    // An input-only trigger that acts on its cell; data bits 0-2 the mounting face and nothing else.
    class CellValueTriggerBlock final : public MountedModelCircuitBlock
    {
    public:
        static constexpr int Index = Contents::CellTrigger;
        CellValueTriggerBlock();
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        int GetMountingFace(int value) const override;
        // The whole data: any bit above the face leaves the value without geometry or boxes.
        int VariantIndex(int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void Initialize() override;
    };

    // Content 144: a thin plate on any face of its supporting cell, of two kinds (wood and stone)
    // that differ in name, texture and debris. Data bit 0 kind, bits 1-3 the mounting face.
    class PressurePlateBlock final : public MountedModelCircuitBlock
    {
    public:
        static constexpr int Index = Contents::PressurePlate;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        static constexpr std::array<int, 2> AtlasSlots{4, 1};

        PressurePlateBlock();
        std::array<BlockMesh, 2> ItemMeshes;
        std::array<std::string, 2> KindNames{"Wooden Pressure Plate", "Stone Pressure Plate"};

        static int GetKind(int data) { return data & 1; }
        static int SetKind(int data, int kind) { return (data & ~1) | (kind & 1); }
        static int GetMountingFaceOfData(int data) { return (data >> 1) & 7; }
        static int SetMountingFaceOfData(int data, int face) { return (data & ~0xE) | ((face & 7) << 1); }

        int GetMountingFace(int value) const override;
        int VariantIndex(int value) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        // Only the supporting block's face behind the plate is hidden.
        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void Initialize() override;
    };
} // namespace Game
