#pragma once

#include "game/blocks/Contents.h"
#include <array>
#include <optional>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/PaintableBlockInterface.h"

namespace Game
{
    // A block that fills the lower or the upper half of its cell, drawn from the slab model. It can
    // be painted, and a second half of the same content placed on the open side of a half turns the
    // cell into the full block of another content.
    //
    // Data bits: 0 upper half; 1 painted; 2-5 palette colour index. Every value it makes has the
    // other bits clear.
    class HalfBlockBase : public BlockType, public PaintableBlockInterface
    {
    public:
        HalfBlockBase(int paintedAtlasSlot, int fullBlockContent);

        static constexpr const char* ModelName = "Models/Slab";
        static constexpr const char* MeshName = "Slab";

        static bool GetIsUpper(int data) { return (data & 1) != 0; }
        static int SetIsUpper(int data, bool isUpper) { return (data & ~1) | (isUpper ? 1 : 0); }
        static std::optional<int> GetColour(int data);
        static int SetColour(int data, std::optional<int> colour);

        int PaintedAtlasSlot() const { return paintedAtlasSlot; }
        int FullBlockContent() const { return fullBlockContent; }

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

        // Built by Initialize: the item in the painted and the own slot, and per half (0 lower,
        // 1 upper) the terrain meshes in both slots and the box.
        BlockMesh PaintedItemMesh;
        BlockMesh ItemMesh;
        std::array<BlockMesh, 2> PaintedHalfMeshes;
        std::array<BlockMesh, 2> HalfMeshes;
        std::array<std::array<Engine::BoundingBox, 1>, 2> HalfBoxes;

    private:
        int paintedAtlasSlot;
        int fullBlockContent;
    };

    // A half that never carries paint; its pair makes content 2.
    class UnpaintableHalfBlock final : public HalfBlockBase
    {
    public:
        static constexpr int Index = Contents::DirtSlab;
        UnpaintableHalfBlock() : HalfBlockBase(2, 2) {}
        std::optional<int> GetPaintColor(int value) const override;
        int Paint(TerrainSubsystem* terrain, int value, std::optional<int> colour) const override;
        std::vector<int> EnumerateCatalogValues() const override;
    };

    // The members differ only in their painted slot and the content their pair makes.
    class HalfBlock24Slot3Content final : public HalfBlockBase
    {
    public:
        static constexpr int Index = Contents::GraniteSlab;
        HalfBlock24Slot3Content() : HalfBlockBase(24, 3) {}
    };

    class HalfBlock69Slot5Content final : public HalfBlockBase
    {
    public:
        static constexpr int Index = Contents::PlankSlab;
        HalfBlock69Slot5Content() : HalfBlockBase(69, 5) {}
    };

    class HalfBlock50Slot26Content final : public HalfBlockBase
    {
    public:
        static constexpr int Index = Contents::CobblestoneSlab;
        HalfBlock50Slot26Content() : HalfBlockBase(50, 26) {}
    };

    class HalfBlock39Slot73Content final : public HalfBlockBase
    {
    public:
        // Contents 39 and 41 are deposits of the terrain.
        static constexpr int Index = Contents::StoneBrickSlab;
        HalfBlock39Slot73Content() : HalfBlockBase(39, 73) {}
    };

    class HalfBlock64Slot4Content final : public HalfBlockBase
    {
    public:
        static constexpr int Index = Contents::SandstoneSlab;
        HalfBlock64Slot4Content() : HalfBlockBase(64, 4) {}
    };

    class HalfBlock23Slot21Content final : public HalfBlockBase
    {
    public:
        static constexpr int Index = Contents::BrickSlab;
        HalfBlock23Slot21Content() : HalfBlockBase(23, 21) {}
    };

    class HalfBlock51Slot68Content final : public HalfBlockBase
    {
    public:
        static constexpr int Index = Contents::MarbleSlab;
        HalfBlock51Slot68Content() : HalfBlockBase(51, 68) {}
    };

    class HalfBlock40Slot67Content final : public HalfBlockBase
    {
    public:
        static constexpr int Index = Contents::BasaltSlab;
        HalfBlock40Slot67Content() : HalfBlockBase(40, 67) {}
    };
} // namespace Game
