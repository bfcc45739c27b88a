#pragma once

#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // A solid unit cube: the mesher draws its faces with the block's atlas slots into the opaque
    // subsets; as an item it is a textured cube.
    class CubeBlock : public BlockType
    {
    public:
        // A cube's top takes drop shadows fully.
        CubeBlock() { AreaEffectStrength = 1.0f; }
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
    };

    // A cube drawn in the alpha-tested pass (its texture has cut-out holes).
    class CutoutCubeBlock : public CubeBlock
    {
    public:
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
    };

    // A cut-out cube whose bottom face shows atlas slot 4.
    class BottomSlotCutoutCubeBlock : public CutoutCubeBlock
    {
    public:
        int GetAtlasSlotOfFace(int face, int value) const override;
    };

    // Content 44: an iron cage, bars on every side around a plank floor. Bodies bump into it, the
    // light and the motion detector's eye pass through its bars.
    class IronCageBlock final : public BottomSlotCutoutCubeBlock
    {
    public:
        static constexpr int Index = Contents::IronCage;
    };

    // A cube that drops its own items only one time in three; otherwise one to three flints.
    class AlternateDropCubeBlock : public CubeBlock
    {
    public:
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
    };

    // Draws nothing, neither in the terrain nor as an item; also the base of item-only blocks.
    class InvisibleBlock : public BlockType
    {
    public:
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
    };

    // An item without terrain geometry that looks like a flat sprite of its atlas slot.
    class FlatSpriteItemBlock : public InvisibleBlock
    {
    public:
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
    };

    // An item without terrain geometry that looks like a flat sprite of its atlas slot, drawn in the
    // palette colour that the whole data of its value names.
    class PaletteSpriteItemBlock : public InvisibleBlock
    {
    public:
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
    };

    // An invisible cell whose whole data is an offset stored with a bias of 128.
    class OffsetMarkerBlock : public BlockType
    {
    public:
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;

        static int GetOffset(int value);
        // The offset clamped to -128..128, biased: 0..256.
        static int MakeData(int offset);
    };

    // The block classes of the contents made of plain cubes. They add nothing to their bases: each
    // exists so that the property table can give its content a row of its own.

    // Content 0: the empty cell.
    class AirBlock final : public InvisibleBlock
    {
    public:
        static constexpr int Index = Contents::Air;
    };

    // Content 1: the floor of every column.
    class BedrockBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::Bedrock;
    };

    // Content 2: ordinary ground under the surface.
    class DirtBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::Dirt;
        // Soft ground: marker stones standing on it lean.
        DirtBlock() { GroundType = 1; }
    };

    // Content 6: the covering of shore ground in cool columns.
    class GravelBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::Gravel;
        // Soft ground: marker stones standing on it lean.
        GravelBlock() { GroundType = 1; }
    };

    // Content 7: the covering of shore and desert ground.
    class SandBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::Sand;
        // Soft ground: marker stones standing on it lean.
        SandBlock() { GroundType = 1; }
    };

    // Content 62: frozen water and frozen tops.
    class IceBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::Ice;
    };

    // Content 72: the covering of tops under water in humid columns.
    class MudBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::Mud;
    };

    // Deposits in the ground, stamped by the terrain generators into the stone that hosts them.
    // Content 16: coal in granite.
    class CoalOreBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::CoalOre;
    };

    // Content 39: iron in the deep ground.
    class IronOreBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::IronOre;
    };

    // Content 41: copper in granite.
    class CopperOreBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::CopperOre;
    };

    // Content 100: salt in the sandstone of shores and deserts.
    class RockSaltBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::RockSalt;
    };

    // Content 101: tin in the deep ground.
    class TinOreBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::TinOre;
    };

    // Content 112: crystals, rare and deepest.
    class CrystalOreBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::CrystalOre;
    };

    // Content 148: silver in the deep ground.
    class SilverOreBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::SilverOre;
    };

    // Content 150: a lump of amber at the heart of one kind of coal seam.
    class AmberBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::Amber;
    };
} // namespace Game
