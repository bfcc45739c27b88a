#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/PaintableBlockInterface.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    // A gate: a one-cell panel across the middle of its cell, made of a post part and a rail part,
    // that swings a quarter turn about a vertical hinge line near one of its edges. It can be painted.
    // The gate handler opens and closes it; it is also a circuit block whose input on its element face
    // toggles it.
    //
    // Data bits: 0-1 rotation; 2 open; 3 mirrored (hinge at the other edge); 4 painted; 5-8 palette
    // colour index; 9-17 unused and kept. The variant is data & 15.
    class HingedPanelBlockBase : public BlockType, public PaintableBlockInterface, public CircuitBlockInterface
    {
    public:
        static constexpr int VariantCount = 16;
        static constexpr const char* PostMeshName = "Post";
        static constexpr const char* RailMeshName = "Rail";

        HingedPanelBlockBase(std::string modelName, float panelInset, bool doubleSidedRails, bool useCutoutSubset,
                             int paintedAtlasSlot, Engine::Color postColour, Engine::Color unpaintedColour);

        static int GetRotation(int data) { return data & 3; }
        static int SetRotation(int data, int rotation) { return (data & ~3) | (rotation & 3); }
        static bool GetOpen(int data) { return (data & 4) != 0; }
        static int SetOpen(int data, bool open) { return open ? data | 4 : data & ~4; }
        static bool IsUnmirrored(int data) { return (data & 8) == 0; }
        static int SetUnmirrored(int data, bool unmirrored) { return unmirrored ? data & ~8 : data | 8; }
        static int GetVariant(int data) { return data & 15; }
        static int SetVariant(int data, int variant) { return (data & ~15) | (variant & 15); }
        static std::optional<int> GetColour(int data);
        static int SetColour(int data, std::optional<int> colour);
        // The face of the cell that holds the gate's circuit element: (r + 3) mod 4, or its opposite
        // when mirrored.
        static int GetElementFace(int data);

        const std::string& ModelName() const { return modelName; }
        float PanelInset() const { return panelInset; }
        bool DoubleSidedRails() const { return doubleSidedRails; }
        bool UseCutoutSubset() const { return useCutoutSubset; }
        int PaintedAtlasSlot() const { return paintedAtlasSlot; }
        Engine::Color PostColour() const { return postColour; }
        Engine::Color UnpaintedColour() const { return unpaintedColour; }

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        bool IsInteractive(TerrainSubsystem* terrain, int value) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        std::string GetCategory(int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;
        std::optional<int> GetPaintColor(int value) const override;
        int Paint(TerrainSubsystem* terrain, int value, std::optional<int> colour) const override;

        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;

        // Built by Initialize: the items and per variant the terrain meshes (own and painted tile) and
        // one box, kept inside the cell.
        BlockMesh ItemMesh;
        BlockMesh PaintedItemMesh;
        std::array<BlockMesh, VariantCount> VariantMeshes;
        std::array<BlockMesh, VariantCount> PaintedVariantMeshes;
        std::array<std::vector<Engine::BoundingBox>, VariantCount> VariantCollisionBoxes;

    private:
        std::string modelName;
        float panelInset;
        bool doubleSidedRails;
        bool useCutoutSubset;
        int paintedAtlasSlot;
        Engine::Color postColour;
        Engine::Color unpaintedColour;
    };

    // A wooden field gate; it always opens by hand, wired or not.
    class HingedPanelABlock final : public HingedPanelBlockBase
    {
    public:
        static constexpr int Index = Contents::FieldGate;
        HingedPanelABlock()
            : HingedPanelBlockBase("Models/FieldGate", 0.0625f, false, false, 23, Engine::Color::White,
                                   Engine::Color::White)
        {
        }
    };

    // An iron gate of thin bars between grey posts.
    class HingedPanelBBlock final : public HingedPanelBlockBase
    {
    public:
        static constexpr int Index = Contents::IronGate;
        HingedPanelBBlock()
            : HingedPanelBlockBase("Models/IronGate", 0.0443f, true, true, 58, Engine::Color(192, 192, 192),
                                   Engine::Color(80, 80, 80))
        {
        }
    };
} // namespace Game
