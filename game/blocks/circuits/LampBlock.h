#pragma once

#include <memory>

#include <array>
#include <optional>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/Contents.h"
#include "game/blocks/PaintableBlockInterface.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"

namespace Game
{
    // Content 139: a bulb in a socket on any face of its supporting cell. Its element writes the
    // light level it lights at (0..15) into data bits 3-6; the block gives off that much light and
    // shows a lit or an unlit bulb. Data bits 0-2 hold the mounting face; the socket may be painted
    // (bit 7 set, colour index in bits 8-11). Only the colour travels with a broken bulb.
    class LampBlock final : public MountedCircuitBlock, public PaintableBlockInterface
    {
    public:
        static constexpr int Index = Contents::LightBulb;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        static constexpr const char* ModelName = "Models/Circuits/Lamp";
        static constexpr Engine::Color DefaultSocketColor{118, 56, 32};

        BlockMesh ItemBulbMesh;
        BlockMesh ItemSocketMesh;
        std::array<BlockMesh, 6> UnlitBulbMeshes;
        std::array<BlockMesh, 6> LitBulbMeshes;
        std::array<BlockMesh, 6> SocketMeshes;
        std::array<std::array<Engine::BoundingBox, 1>, 6> FaceBoxes{};

        static int GetMountingFaceOfData(int data) { return data & 7; }
        static int SetMountingFaceOfData(int data, int face) { return (data & ~7) | (face & 7); }
        static int GetLightLevel(int data) { return (data >> 3) & 15; }
        static int SetLightLevel(int data, int level) { return (data & ~0x78) | ((level & 15) << 3); }
        static std::optional<int> GetColor(int data);
        static int SetColor(int data, std::optional<int> color);
        // The colour of the lit bulb at a level above 0: warm at level 1, white at 15.
        static Engine::Color LitColor(int level);

        int GetMountingFace(int value) const override;
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        std::optional<int> GetPaintColor(int value) const override;
        int Paint(TerrainSubsystem* terrain, int value, std::optional<int> color) const override;

        int GetEmittedLight(int value) const override;
        int GetShadowStrength(int value) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        std::string GetCategory(int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;
    };
} // namespace Game
