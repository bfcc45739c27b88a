#pragma once

#include <array>
#include <string>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    // Content 237: a panel placed facing the viewer over all six directions, in three materials, open
    // or closed. Data: bit 0 open, bits 1-2 material (3 has no meshes), bits 3-5 facing, bits 6-8
    // setting A, 9-11 setting B, 12-13 setting C. Material and settings travel with the item. Every
    // connector of every face is an input; its element covers the whole cell.
    class CircuitPanelBlock final : public BlockType, public CircuitBlockInterface
    {
    public:
        static constexpr int Index = Contents::Piston;
        static constexpr const char* ModelName = "Models/Circuits/Panel";

        // Its settings are edited in the block settings dialog.
        CircuitPanelBlock() { IsEditable = true; }

        std::array<BlockMesh, 4> ItemMeshes;
        std::array<BlockMesh, 48> TerrainMeshes;
        std::array<bool, 48> HasTerrainMesh{};
        std::array<std::string, 3> MaterialNames{"Wooden Piston", "Stone Piston", "Iron Piston"};

        static bool GetOpen(int data) { return (data & 1) != 0; }
        static int SetOpen(int data, bool open) { return open ? data | 1 : data & ~1; }
        static int GetMaterial(int data) { return (data >> 1) & 3; }
        static int SetMaterial(int data, int v) { return (data & ~0x6) | ((v & 3) << 1); }
        static int GetFacing(int data) { return (data >> 3) & 7; }
        static int SetFacing(int data, int v) { return (data & ~0x38) | ((v & 7) << 3); }
        static int GetSettingA(int data) { return (data >> 6) & 7; }
        static int SetSettingA(int data, int v) { return (data & ~0x1C0) | ((v & 7) << 6); }
        static int GetSettingB(int data) { return (data >> 9) & 7; }
        static int SetSettingB(int data, int v) { return (data & ~0xE00) | ((v & 7) << 9); }
        // Read as three bits, written as two.
        static int GetSettingC(int data) { return (data >> 12) & 7; }
        static int SetSettingC(int data, int v) { return (data & ~0x3000) | ((v & 3) << 12); }

        // The placement of the panel model for a facing 0..5: its front (-Z) towards that face.
        static Engine::Matrix FacingMatrix(int facing);
        // The texture move of a material: one atlas row down for each step.
        static Engine::Matrix MaterialShift(int material);

        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;
        // One element over the six faces of the cell.
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;

        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::vector<int> EnumerateCatalogValues() const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;
    };

    // The terrain form of the panel: placed by generators, drawn from two further meshes of the
    // panel model, never an item. Data: bits 0-1 material, bit 2 open, bits 3-5 facing; the whole
    // data is the mesh index, so any higher bit hides it. Open, it casts no shadow.
    class TerrainPanelBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::WallPanel;

        std::array<BlockMesh, 48> TerrainMeshes;
        std::array<bool, 48> HasTerrainMesh{};

        static int GetMaterial(int data) { return data & 3; }
        static int SetMaterial(int data, int v) { return (data & ~3) | (v & 3); }
        static bool GetOpen(int data) { return ((data >> 2) & 1) != 0; }
        static int SetOpen(int data, bool open) { return open ? data | 4 : data & ~4; }
        static int GetFacing(int data) { return (data >> 3) & 7; }
        static int SetFacing(int data, int v) { return (data & ~0x38) | ((v & 7) << 3); }

        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;
        int GetShadowStrength(int value) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;
    };
} // namespace Game
