#pragma once

#include "game/blocks/Contents.h"
#include <array>
#include <optional>
#include <vector>

#include "engine/math/Point3.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/PaintableBlockInterface.h"

namespace Game
{
    // A step: a half-height slab with a raised back, in 24 variants (4 quarter turns, upright or
    // mirrored top to bottom, straight, outer or inner corner), each with its prebuilt terrain meshes
    // in two slots and its own boxes. It can be painted. The corner shapes are written by the stair
    // behaviour that matches neighbouring stairs; placing and painting keep the shape.
    //
    // Data bits: 0-1 rotation (the low, open side faces that cell face); 2 upside down; 3-4 shape
    // (0 straight, 1 outer corner, 2 inner corner); 5 painted; 6-9 palette colour index. The variant
    // is data & 0x1F.
    class StairBlockBase : public BlockType, public PaintableBlockInterface
    {
    public:
        explicit StairBlockBase(int paintedAtlasSlot);

        static constexpr const char* ModelName = "Models/Stairs";
        static constexpr std::array<const char*, 3> MeshNames{"StairStraight", "StairOuter", "StairInner"};
        static constexpr int VariantCount = 24;

        static int GetRotation(int data) { return data & 3; }
        static int SetRotation(int data, int rotation) { return (data & ~3) | (rotation & 3); }
        static bool GetIsUpsideDown(int data) { return ((data >> 2) & 1) != 0; }
        static int SetIsUpsideDown(int data, bool upsideDown) { return upsideDown ? data | 4 : data & ~4; }
        static int GetShape(int data) { return (data >> 3) & 3; }
        static int SetShape(int data, int shape) { return (data & ~0x18) | ((shape & 3) << 3); }
        static std::optional<int> GetColour(int data);
        static int SetColour(int data, std::optional<int> colour);
        static int GetVariant(int data) { return data & 0x1F; }
        // The direction of the raised back: that of cell face (rotation + 2) mod 4.
        static Engine::Point3 GetBackDirection(int rotation);

        int PaintedAtlasSlot() const { return paintedAtlasSlot; }

        void Initialize() override;
        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        std::string GetCategory(int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;
        std::optional<int> GetPaintColor(int value) const override;
        int Paint(TerrainSubsystem* terrain, int value, std::optional<int> colour) const override;

        // Built by Initialize. A stored value of shape 3 (variants 24..31, never made by this class)
        // emits nothing and collides as a whole cell.
        BlockMesh ItemMesh;
        BlockMesh PaintedItemMesh;
        std::array<BlockMesh, VariantCount> StairMeshes;
        std::array<BlockMesh, VariantCount> PaintedStairMeshes;
        std::array<std::vector<Engine::BoundingBox>, VariantCount> StairBoxes;

    private:
        int paintedAtlasSlot;
    };

    // A stair that never carries paint.
    class UnpaintableStairBlock final : public StairBlockBase
    {
    public:
        static constexpr int Index = Contents::DirtStairs;
        UnpaintableStairBlock() : StairBlockBase(2) {}
        std::optional<int> GetPaintColor(int value) const override;
        int Paint(TerrainSubsystem* terrain, int value, std::optional<int> colour) const override;
        std::vector<int> EnumerateCatalogValues() const override;
    };

    // The members differ only in their painted slot.
    class StairBlock24Slot final : public StairBlockBase
    {
    public:
        static constexpr int Index = Contents::GraniteStairs;
        StairBlock24Slot() : StairBlockBase(24) {}
    };

    class StairBlock69Slot final : public StairBlockBase
    {
    public:
        static constexpr int Index = Contents::PlankStairs;
        StairBlock69Slot() : StairBlockBase(69) {}
    };

    class StairBlock50Slot final : public StairBlockBase
    {
    public:
        static constexpr int Index = Contents::CobblestoneStairs;
        StairBlock50Slot() : StairBlockBase(50) {}
    };

    class StairBlock39Slot final : public StairBlockBase
    {
    public:
        static constexpr int Index = Contents::StoneBrickStairs;
        StairBlock39Slot() : StairBlockBase(39) {}
    };

    class StairBlock64Slot final : public StairBlockBase
    {
    public:
        static constexpr int Index = Contents::SandstoneStairs;
        StairBlock64Slot() : StairBlockBase(64) {}
    };

    class StairBlock23Slot final : public StairBlockBase
    {
    public:
        static constexpr int Index = Contents::BrickStairs;
        StairBlock23Slot() : StairBlockBase(23) {}
    };

    class StairBlock51Slot final : public StairBlockBase
    {
    public:
        static constexpr int Index = Contents::MarbleStairs;
        StairBlock51Slot() : StairBlockBase(51) {}
    };

    class StairBlock40Slot final : public StairBlockBase
    {
    public:
        static constexpr int Index = Contents::BasaltStairs;
        StairBlock40Slot() : StairBlockBase(40) {}
    };
} // namespace Game
