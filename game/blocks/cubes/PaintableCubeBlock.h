#pragma once

#include <optional>

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/PaintableBlockInterface.h"

namespace Game
{
    // A cube that can carry one of the 16 palette colours. Data bit 0 marks the cell painted and bits
    // 1-4 hold the colour; the other data bits are left as they are. A painted cell shows a neutral
    // tile of its material on every face, tinted with the colour, and keeps its paint when dug out.
    class PaintableCubeBlock : public CubeBlock, public PaintableBlockInterface
    {
    public:
        explicit PaintableCubeBlock(int paintedAtlasSlot) : PaintedAtlasSlot(paintedAtlasSlot) {}

        // The slot of every face of a painted cell.
        int PaintedAtlasSlot;

        // Helpers on the data (not the whole value).
        static bool IsPainted(int data) { return (data & 1) != 0; }
        // (The interface's GetPaintColor takes the whole value, hence the name.)
        static std::optional<int> GetDataPaintColor(int data);
        // The colour is not masked: callers pass 0..15.
        static int SetPaintColor(int data, std::optional<int> color);

        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        // A painted cell drops one item that keeps the whole data; an unpainted one the ordinary drops.
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        int GetAtlasSlotOfFace(int face, int value) const override;
        // Unpainted first, then the 16 colours in palette order.
        std::vector<int> EnumerateCatalogValues() const override;
        std::string GetCategory(int value) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;

        std::optional<int> GetPaintColor(int value) const override;
        int Paint(TerrainSubsystem* terrain, int value, std::optional<int> color) const override;
    };

    // The paintable materials. Each differs from the others only in its painted tile.

    // Content 3: the upper ground.
    class GraniteBlock final : public PaintableCubeBlock
    {
    public:
        static constexpr int Index = Contents::Granite;
        GraniteBlock() : PaintableCubeBlock(24) {}
    };

    // Content 4: the ground of shores and deserts.
    class SandstoneBlock final : public PaintableCubeBlock
    {
    public:
        static constexpr int Index = Contents::Sandstone;
        SandstoneBlock() : PaintableCubeBlock(64) {}
    };

    // Content 5: sawn wooden planks.
    class PlanksBlock final : public PaintableCubeBlock
    {
    public:
        static constexpr int Index = Contents::Planks;
        // Planks catch fire and burn away in about 15 seconds; as fuel one burns 15 seconds.
        PlanksBlock() : PaintableCubeBlock(69)
        {
            Flammability = 15.0f;
            FuelHeatLevel = 1.0f;
            FuelFireDuration = 15.0f;
        }
    };

    // Content 21: fired clay bricks.
    class BrickBlock final : public PaintableCubeBlock
    {
    public:
        static constexpr int Index = Contents::Bricks;
        BrickBlock() : PaintableCubeBlock(23) {}
    };

    // Content 26: rough stones set together.
    class CobblestoneBlock final : public PaintableCubeBlock
    {
    public:
        static constexpr int Index = Contents::Cobblestone;
        CobblestoneBlock() : PaintableCubeBlock(50) {}
    };

    // Content 66: bands of clay at fixed heights and at low heights.
    class ClayBlock final : public PaintableCubeBlock
    {
    public:
        static constexpr int Index = Contents::Clay;
        ClayBlock() : PaintableCubeBlock(15) {}
    };

    // Content 67: the deep ground.
    class BasaltBlock final : public PaintableCubeBlock
    {
    public:
        static constexpr int Index = Contents::Basalt;
        BasaltBlock() : PaintableCubeBlock(40) {}
    };

    // Content 68: polished white stone.
    class MarbleBlock final : public PaintableCubeBlock
    {
    public:
        static constexpr int Index = Contents::Marble;
        MarbleBlock() : PaintableCubeBlock(51) {}
    };

    // Content 73: cut stone laid in courses.
    class StoneBrickBlock final : public PaintableCubeBlock
    {
    public:
        static constexpr int Index = Contents::StoneBricks;
        StoneBrickBlock() : PaintableCubeBlock(39) {}
    };
} // namespace Game
