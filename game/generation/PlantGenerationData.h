#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace Game
{
    class GameRandom;
    class TerrainBrush;

    // The plants and trees of the noise terrain, shared by every generator version: six tree kinds
    // (0..5) with their trunk and leaf values and sixteen ready-made shapes each, built once from a
    // fixed seed on first use, and the climate rules that choose a small plant or a tree kind for a
    // place. The shapes are read-only after construction and may be read by any thread.
    class PlantGenerationData
    {
    public:
        static constexpr int TreeKindCount = 6;
        static constexpr int ShapesPerKind = 16;

        // The chance of leaves at a level in a growth layer, and the length of a branch from a level.
        using LeafChanceFunction = std::function<float(int y, int layer)>;
        using BranchLengthFunction = std::function<float(int y)>;

        // The first call of any of these three builds the shapes.
        static int TrunkValue(int kind);
        static int LeafValue(int kind);
        static std::span<const std::shared_ptr<const TerrainBrush>> TreeShapes(int kind);

        // A trunk from (0, -1, 0) to (0, height, 0), branchCount straight branches and leafLayers
        // layers of leaves grown around the wood; compiled.
        static TerrainBrush BuildBranchedTree(GameRandom& random, int trunkValue, int leafValue, int height,
                                              int branchCount, int leafLayers, const LeafChanceFunction& leafChance,
                                              const BranchLengthFunction& branchLength);
        // A short trunk with three rising limbs 120 degrees apart, each ending in a flattened ball of
        // leaves; the wood and leaves of kind 4; compiled.
        static TerrainBrush BuildUmbrellaTree(GameRandom& random, float size);

        // 0 below x1, rising to 1 at x2, 1 up to x3, falling to 0 at x4 (the tests in this order).
        static float Trapezoid(float x, float x1, float x2, float x3, float x4);
        // How well a kind fits a climate and height, 0..1.
        static float TreeSuitability(int kind, int temperature, int humidity, int y);
        // The chance that a suitable place gets a tree of the kind.
        static float TreeFrequency(int kind, int temperature, int humidity, int y);
        // The chance of a tree of the kind at such a place: how well it fits, times its frequency.
        static float TreeProbability(int kind, int temperature, int humidity, int y);
        // The best-fitting kind of a random weighing, thinned by its frequency; none when nothing fits.
        static std::optional<int> ChooseTreeKind(GameRandom& random, int temperature, int humidity, int y,
                                                 float densityFactor);
        // The cell value of a small plant to stand above a ground cell, or 0.
        static int ChoosePlantValue(GameRandom& random, int groundValue, int temperature, int humidity, int y);

        // The trunk heights of the shapes of the branched kinds (16, 16, 16, 18 and 17 entries; the
        // first 16 are used).
        static const int TreeHeights0[16];
        static const int TreeHeights1[16];
        static const int TreeHeights2[16];
        static const int TreeHeights3[18];
        static const int TreeHeights5[17];
    };
} // namespace Game
