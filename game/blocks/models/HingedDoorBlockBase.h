#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    class Terrain;

    // A door two cells high that swings a quarter turn about a vertical hinge at one of its edges.
    // Both cells of a door hold the same value; the lower one draws the whole door, the upper one only
    // its circuit connection. The panel stands an inset inside one side of the cell; the door handler
    // keeps the two halves together and opens and closes them. Each cell is also a circuit block: an
    // input on its element face toggles the door.
    //
    // Data bits: 0-1 rotation r (the closed panel stands just inside cell face r); 2 open;
    // 3 mirrored (hinge at the other edge); 4-17 unused, 0. The variant is the whole data.
    class HingedDoorBlockBase : public BlockType, public CircuitBlockInterface
    {
    public:
        static constexpr int VariantCount = 16;
        static constexpr const char* PanelMeshName = "Panel";

        HingedDoorBlockBase(std::string modelName, float panelInset);

        static int GetRotation(int data) { return data & 3; }
        static int SetRotation(int data, int rotation) { return (data & ~3) | (rotation & 3); }
        static bool GetOpen(int data) { return (data & 4) != 0; }
        static int SetOpen(int data, bool open) { return open ? data | 4 : data & ~4; }
        static bool IsUnmirrored(int data) { return (data & 8) == 0; }
        static int SetUnmirrored(int data, bool unmirrored) { return unmirrored ? data & ~8 : data | 8; }
        // The face of the cell that holds the door's circuit element: (r + 3) mod 4, or its opposite
        // when mirrored, so that it always lies on the hinge's side.
        static int GetElementFace(int data);
        // Whether the cell is the lower or upper half of a door: the cell above, respectively below,
        // holds any door (its data is not looked at).
        static bool IsBottomHalf(const Terrain& terrain, int x, int y, int z);
        static bool IsTopHalf(const Terrain& terrain, int x, int y, int z);

        const std::string& ModelName() const { return modelName; }
        float PanelInset() const { return panelInset; }
        // A closed door stops a flood fill; an open one lets it through.
        bool IsFloodBarrier(int value) const override;

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        int GetShadowStrength(int value) const override;
        bool IsInteractive(TerrainSubsystem* terrain, int value) const override;

        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;

        // Built by Initialize: the item, and per variant the terrain mesh and one box.
        BlockMesh ItemMesh;
        std::array<BlockMesh, VariantCount> VariantMeshes;
        std::array<std::vector<Engine::BoundingBox>, VariantCount> VariantCollisionBoxes;

    private:
        std::string modelName;
        float panelInset;
    };

    // A door of planks with a small window.
    class HingedDoorABlock final : public HingedDoorBlockBase
    {
    public:
        static constexpr int Index = Contents::PlankDoor;
        HingedDoorABlock() : HingedDoorBlockBase("Models/PlankDoor", 0.0625f) {}
    };

    // A door of riveted iron plates.
    class HingedDoorBBlock final : public HingedDoorBlockBase
    {
    public:
        static constexpr int Index = Contents::IronDoor;
        HingedDoorBBlock() : HingedDoorBlockBase("Models/IronDoor", 0.0625f) {}
    };

    // A door of iron bars that one sees through.
    class HingedDoorCBlock final : public HingedDoorBlockBase
    {
    public:
        static constexpr int Index = Contents::BarredDoor;
        HingedDoorCBlock() : HingedDoorBlockBase("Models/BarredDoor", 0.0625f) {}
    };
} // namespace Game
