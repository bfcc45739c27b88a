#pragma once

#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    // Plants and other thin things: two crossed vertical quads of one atlas tile in the terrain
    // (alpha-tested), a flat sprite as an item. Subclasses change the look through the atlas slot.
    class CrossSpriteBlock : public BlockType
    {
    public:
        // A thin plant is hard to see against what lies behind it: its aimed cell is outlined whole.
        CrossSpriteBlock() { ShowsTargetBox = true; }
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;

    protected:
        // The crossed quads in the given colour.
        void EmitSprite(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y, int z,
                        Engine::Color color) const;
    };

    // An item that never stands in the terrain: a flat sprite of its tile.
    class FlatItemBlock : public BlockType
    {
    public:
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
    };

    // A sprite coloured by the grass's climate tint. Data bit 3 marks a young plant: tile 84 instead
    // of 85, half the shadow and no drop. A grown one drops content 19 with the cell's data.
    class TintedSpriteBlock : public CrossSpriteBlock
    {
    public:
        static bool GetFlag(int data) { return (data & 8) != 0; }
        static int SetFlag(int data, bool flag) { return flag ? (data | 8) : (data & ~8); }

        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        int GetAtlasSlotOfFace(int face, int value) const override;
        int GetShadowStrength(int value) const override;
    };

    // A grain crop with eight growth stages (data bits 0-2). Data bit 3 marks the wild form, which
    // takes the grass's climate tint, shows tiles 86 and 87 and yields seeds only now and then.
    class CropSpriteBlock : public CrossSpriteBlock
    {
    public:
        static int GetStage(int data) { return data & 7; }
        static int SetStage(int data, int stage);
        static bool GetFlag(int data) { return (data & 8) != 0; }
        static int SetFlag(int data, bool flag) { return flag ? (data | 8) : (data & ~8); }

        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        int GetAtlasSlotOfFace(int face, int value) const override;
        int GetShadowStrength(int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
    };

    // A sprite whose data bit 0 marks a seedling: the fixed tile 11, half the shadow and no drop.
    // Grown, it drops itself with the cell's data.
    class FlaggedSpriteBlock : public CrossSpriteBlock
    {
    public:
        static bool GetFlag(int data) { return (data & 1) != 0; }
        static int SetFlag(int data, bool flag) { return flag ? (data | 1) : (data & ~1); }

        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        int GetAtlasSlotOfFace(int face, int value) const override;
        int GetShadowStrength(int value) const override;
    };

    // The sapling: a sprite in six variants, the whole data choosing one, each the young tree of
    // one tree kind (the sapling handler grows it into a tree of that kind).
    class VariantSpriteBlock : public CrossSpriteBlock
    {
    public:
        static constexpr int Index = Contents::Sapling;

        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        int GetAtlasSlotOfFace(int face, int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;
    };

    // A sprite that always yields one twig (content 23).
    class SingleDropSpriteBlock : public CrossSpriteBlock
    {
    public:
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
    };

    // A content drawn as a plain cross sprite: its row of the property table gives it the rest.
    template <int ContentIndex> class SpriteContentBlock final : public CrossSpriteBlock
    {
    public:
        static constexpr int Index = ContentIndex;
    };

    // Content 86: sharpened stakes at the bottom of a pit, their points up (data bit 0 set: drawn in).
    // A body that comes down on them stands among the stakes, half a cell up, and their handler hears
    // of every touch.
    class PitSpikesBlock final : public CrossSpriteBlock
    {
    public:
        static constexpr int Index = Contents::Spikes;

        PitSpikesBlock() { IsBodyFlag = true; }

        static bool IsRetracted(int value) { return (CellValue::Data(value) & 1) != 0; }

        // Out, the spikes stand half a cell high; drawn in, only their plate on the floor is left.
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem*, int value) const override
        {
            static const Engine::BoundingBox out[] = {
                Engine::BoundingBox(Engine::Vector3(0.0f, 0.0f, 0.0f), Engine::Vector3(1.0f, 0.5f, 1.0f))};
            static const Engine::BoundingBox in[] = {
                Engine::BoundingBox(Engine::Vector3(0.0f, 0.0f, 0.0f), Engine::Vector3(1.0f, 0.0625f, 1.0f))};
            if (IsRetracted(value))
                return in;
            return out;
        }
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override
        {
            if (!IsRetracted(value))
                CrossSpriteBlock::EmitTerrainGeometry(generator, geometry, value, x, y, z);
        }
        bool IsInteractive(TerrainSubsystem*, int) const override { return true; }
    };

    // The same for the classes above that contents share.
    template <int ContentIndex, typename TBase> class SpriteMemberBlock final : public TBase
    {
    public:
        static constexpr int Index = ContentIndex;
    };

    // Content 19: the tall grass of the meadows.
    using TallGrassBlock = SpriteMemberBlock<Contents::TallGrass, TintedSpriteBlock>;
    // Content 174: rye, wild or sown.
    using WildRyeBlock = SpriteMemberBlock<Contents::WildRye, CropSpriteBlock>;
    // Contents 20, 24 and 25: flowers, grown or seedlings.
    using RedFlowerBlock = SpriteMemberBlock<Contents::RedFlower, FlaggedSpriteBlock>;
    using YellowFlowerBlock = SpriteMemberBlock<Contents::YellowFlower, FlaggedSpriteBlock>;
    using BlueFlowerBlock = SpriteMemberBlock<Contents::BlueFlower, FlaggedSpriteBlock>;
    // Content 28: a dry shrub that breaks into a twig.
    using DryShrubBlock = SpriteMemberBlock<Contents::DryShrub, SingleDropSpriteBlock>;
    // Items: content 23 the twig, 79 the flint, 248 the spark (the bonus drop).
    using TwigBlock = SpriteMemberBlock<Contents::Twig, FlatItemBlock>;
    using FlintBlock = SpriteMemberBlock<Contents::Flint, FlatItemBlock>;
    // Content 108: flint and steel; striking it sets fire to the pointed block or lights a fuse.
    using FireStarterBlock = SpriteMemberBlock<Contents::FireStarter, FlatItemBlock>;
    using SparkBlock = SpriteMemberBlock<Contents::Spark, FlatItemBlock>;
} // namespace Game
