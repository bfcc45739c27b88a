#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/blocks/Contents.h"
#include "game/blocks/shapes/FluidBlock.h"

namespace Game
{
    class TerrainGeometrySubset;

    // A fluid that fills its cell to a level kept in the cell data: data bits 0..3 the level (0 the
    // highest), bit 4 set when the top of the cell is free (its surface lies at the level's height).
    // Cells of the same fluid kind hide the faces between them.
    class FluidLikeBlock : public FluidBlock
    {
    public:
        explicit FluidLikeBlock(int maxLevel);

        int MaxLevel;
        // Entry i: the surface height of level i, 0.875 x saturate(1 - i / MaxLevel).
        std::array<float, 16> LevelHeights{};
        // Entry i: one box from the floor to the height of level i.
        std::array<std::array<Engine::BoundingBox, 1>, 16> LevelCollisionBoxes{};
        // By content: whether that content counts as this same fluid (filled by Initialize).
        std::vector<std::uint8_t> SameFluidByContent;

        static int GetLevel(int data) { return data & 15; }
        static int SetLevel(int data, int level) { return (data & ~15) | (level & 15); }
        static int GetIsTop(int data) { return (data >> 4) & 1; }
        static int SetIsTop(int data, bool isTop) { return isTop ? (data | 16) : (data & ~16); }

        bool IsSameFluid(int content) const;
        float GetLevelHeight(int level) const { return LevelHeights[static_cast<std::size_t>(level & 15)]; }
        // 1 for a covered cell of this fluid, the level height for a surface cell of it; for other
        // contents 0.01 when empty, else 0.
        float GetNeighbourHeight(int value) const;
        // The four top-corner heights of a surface cell from the heights of the four cells that
        // touch the corner (its own among them): 1 when any is covered fluid, 0 when any is empty,
        // else the highest.
        static float CornerHeight(float a, float b, float c, float d);
        // The cell's cube: full when its top is covered, else its top through the corner heights
        // that the eight cells around it give, with the surface tile moved along the slope.
        void EmitFluid(TerrainMesher& generator, int value, int x, int y, int z, Engine::Color sideColor,
                       Engine::Color topColor, const std::array<TerrainGeometrySubset*, 6>& subsetsByFace) const;

        // A fluid in a chain of explosions always sets fire.
        bool GetExplosionIncendiary(int value) const override;

        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        // A placed fluid starts full, at level 0 with its top covered.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        // The sides use the slot below the block's own (the row after it in the atlas).
        int GetAtlasSlotOfFace(int face, int value) const override;
        bool FaceShows(TerrainMesher* context, int face, int value, int neighbourValue, int x, int y,
                       int z) const override;
        // Fails for a class that is not below one fluid kind (a direct subclass of this one).
        void Initialize() override;
    };

    // The transparent fluid kind, up to level 7, coloured by the climate through the fluid tint map.
    class TintedFluidBlock : public FluidLikeBlock
    {
    public:
        static constexpr int MaxLevelOfKind = 7;

        TintedFluidBlock();

        // As an item, a cube in the colour of the draw context's climate.
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        // Into the transparent subsets, in the colour of the cell's climate.
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
    };

    // The opaque, dangerous fluid kind, up to level 4.
    class OpaqueFluidBlock : public FluidLikeBlock
    {
    public:
        static constexpr int MaxLevelOfKind = 4;

        OpaqueFluidBlock();

        bool ShouldAvoid(int value) const override;
        // Lets the faces around a surface cell show, except below it.
        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;
        // Into the opaque subsets, untinted.
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
    };

    // Content 18: the water.
    class Fluid18Block final : public TintedFluidBlock
    {
    public:
        static constexpr int Index = Contents::Water;
    };

    // Content 92: the magma.
    class Fluid92Block final : public OpaqueFluidBlock
    {
    public:
        static constexpr int Index = Contents::Magma;
    };
} // namespace Game
