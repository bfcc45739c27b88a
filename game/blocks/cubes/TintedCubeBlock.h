#pragma once

#include <array>

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    class BlockTintMap;
    class Terrain;

    // An alpha-tested cube whose colour comes from two queries, one for the terrain and one for items
    // (leaves): its tiles are drawn in greys for the colour to tint. Snow may lie on it although it is
    // see-through.
    class TintedCubeBlock : public CutoutCubeBlock
    {
    public:
        virtual Engine::Color GetItemColor(int value, const BlockDrawContext* context) const = 0;
        // The terrain may be null (debris made outside a world): the default draw context's climate.
        virtual Engine::Color GetTerrainColor(int value, const Terrain* terrain, int x, int y, int z) const = 0;

        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        // Where the mesher joins the kinds of leaves (TerrainMesher::JoinsLeafKinds), a face towards
        // leaves of another kind shows only between a bare cell and a leafy one, as between two cells
        // of one kind.
        bool FaceShows(TerrainMesher* context, int face, int value, int neighbourValue, int x, int y,
                       int z) const override;
        // Whether the cell has lost its leaves for the season (only seasonal leaves do).
        virtual bool IsBare(int) const { return false; }
    };

    // A tinted cube whose look cycles through four states with the season: 0 the tint of the
    // climate, 1 turning (from the tint towards a colour of its own, brightening halfway), 2 bare,
    // 3 budding (from a fresh colour back to the tint).
    //
    // Data bits: 0-2 progress 0..7 through the state; 3-4 the state; 5 shaken (the cell was shaken
    // bare while turning).
    class SeasonalTintedCubeBlock : public TintedCubeBlock
    {
    public:
        // p0..p3: where states 0..3 begin in the season cycle [0, 1), which wraps.
        SeasonalTintedCubeBlock(const BlockTintMap& tintMap, Engine::Color colorA, Engine::Color colorB, float p0,
                                float p1, float p2, float p3, float state1Brightness);

        const BlockTintMap& SeasonTintMap;
        std::array<float, 4> StateStarts;
        std::array<float, 4> StateDurations;
        std::array<float, 4> InverseStateDurations;
        Engine::Color State1ColorA;
        Engine::Color State1ColorB;
        float State1Brightness;
        float State1Speed = 1.33f;
        Engine::Color State3Color{160, 255, 90};

        static int GetState(int data) { return (data >> 3) & 3; }
        static int SetState(int data, int state) { return (data & ~0x18) | ((state & 3) << 3); }
        static float GetProgress(int data) { return static_cast<float>(data & 7) / 7.0f; }
        static int SetProgress(int data, float f);
        static bool IsShaken(int data) { return ((data >> 5) & 1) != 0; }
        static int SetShaken(int data, bool shaken) { return shaken ? (data | 32) : (data & ~32); }
        // (b - a) wrapped into [0, 1).
        static float CircularDistance(float a, float b);

        Engine::Color GetItemColor(int value, const BlockDrawContext* context) const override;
        Engine::Color GetTerrainColor(int value, const Terrain* terrain, int x, int y, int z) const override;
        // Between two cells of this content only the face between a bare and a leafy cell shows.
        bool FaceShows(TerrainMesher* context, int face, int value, int neighbourValue, int x, int y,
                       int z) const override;
        bool IsBare(int value) const override;
        // A cell turned far enough is shaken bare instead of removed.
        BlockPlacement GetRemovalResult(TerrainSubsystem* terrain, MinerComponent* miner, int value, int toolValue,
                                        const TerrainRaycastHit& hit) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;
        int GetShadowStrength(int value) const override;

        // The data of a cell at season time t in [0, 1): its state and progress there; see the .cpp.
        virtual int GetSeasonalData(int data, float t) const;
        // The chance that the visiting handler starts a particle effect at the cell.
        virtual float GetParticleProbability(int value) const;

    protected:
        // State 2 shows state2Slot, state 3 state3Slot (negative: the own slot); the others the own slot.
        int SeasonSlot(int value, int state2Slot, int state3Slot) const;

    private:
        Engine::Color State1Color(float h) const;
        Engine::Color ColorOf(int data, Engine::Color tint, float h) const;
    };

    // A tinted cube coloured straight by a tint map of its own.
    class TintMapCubeBlock : public TintedCubeBlock
    {
    public:
        explicit TintMapCubeBlock(const BlockTintMap& tintMap) : TintMap(tintMap) {}

        const BlockTintMap& TintMap;

        Engine::Color GetItemColor(int value, const BlockDrawContext* context) const override;
        Engine::Color GetTerrainColor(int value, const Terrain* terrain, int x, int y, int z) const override;
        // One time in four a twig instead of the ordinary drops.
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::vector<int> EnumerateCatalogValues() const override;
    };

    // The leaves of the trees.

    // Content 12: broad leaves that turn red in autumn and bud light green in spring.
    class OakLeavesBlock final : public SeasonalTintedCubeBlock
    {
    public:
        static constexpr int Index = Contents::OakLeaves;
        OakLeavesBlock();
        int GetAtlasSlotOfFace(int face, int value) const override;
    };

    // Content 13: small leaves that turn yellow early in autumn.
    class BirchLeavesBlock final : public SeasonalTintedCubeBlock
    {
    public:
        static constexpr int Index = Contents::BirchLeaves;
        BirchLeavesBlock();
        int GetAtlasSlotOfFace(int face, int value) const override;
    };

    // Content 256: feathery leaves that turn orange.
    class AcaciaLeavesBlock final : public SeasonalTintedCubeBlock
    {
    public:
        static constexpr int Index = Contents::AcaciaLeaves;
        AcaciaLeavesBlock();
        int GetAtlasSlotOfFace(int face, int value) const override;
    };

    // Content 263: fronds that dry brown in the cold season.
    class PalmLeavesBlock final : public SeasonalTintedCubeBlock
    {
    public:
        static constexpr int Index = Contents::PalmLeaves;
        PalmLeavesBlock();
        int GetAtlasSlotOfFace(int face, int value) const override;
    };

    // Content 14: needles that stay all year.
    class SpruceLeavesBlock final : public TintMapCubeBlock
    {
    public:
        static constexpr int Index = Contents::SpruceLeaves;
        SpruceLeavesBlock();
    };

    // Content 225: long needles that stay all year.
    class PineLeavesBlock final : public TintMapCubeBlock
    {
    public:
        static constexpr int Index = Contents::PineLeaves;
        PineLeavesBlock();
    };
} // namespace Game
