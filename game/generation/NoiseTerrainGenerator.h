#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/math/Vector2.h"
#include "game/generation/ContentGenerator.h"

namespace Game
{
    class AttachedBlockBehaviourSubsystem;
    class ChunkTreeCache;
    class FirstPassesCache;
    class SampleGrid2D;
    class SampleGrid3D;
    class TerrainSubsystem;
    class WorldSettings;

    // Where the spawn search looks: i from 0 while below IEnd in steps of IStep along both shore
    // lines, and for each i the offsets j from JStart to JEnd (included) in steps of JStep inland.
    struct SpawnSearchGrid
    {
        int IEnd = 1000;
        int IStep = 5;
        int JStart = 0;
        int JStep = 5;
        int JEnd = 10;
    };

    // What the four noise terrain generators (TerrainGeneratorA, the oldest, to TerrainGeneratorD,
    // the newest) have in common: the fields every version has, the shore lines, the climate step, the
    // order of the steps in the first three passes, and the cell fill and surface layers, whose few
    // version differences are parameters. Each version sets its own constants and calculators.
    //
    // The fields are fixed by the constructor and only read afterwards, from the updater's thread and
    // the main thread at once.
    class NoiseTerrainGenerator : public ContentGenerator
    {
    public:
        // One flag per content index.
        using ContentFlags = std::array<bool, 1024>;

        ~NoiseTerrainGenerator() override;

        // The see-through flags of the block table, by content.
        static ContentFlags SeeThroughContents();

        // The world's terrain subsystem, which owns the generator.
        Game::TerrainSubsystem* TerrainSubsystem = nullptr;
        // The handler of attached blocks, whose carrying rule the growth steps ask.
        AttachedBlockBehaviourSubsystem* SupportBehaviour = nullptr;
        std::shared_ptr<const Game::WorldSettings> WorldSettings;
        int Seed = 0;
        // Present only in island mode: the island's size in x and z.
        std::optional<Engine::Vector2> IslandExtent;
        // x: base of the first shore line (ShoreLineX), y: base of the second (ShoreLineZ).
        Engine::Vector2 Origin;
        // Added to the column position before the noise of each field.
        Engine::Vector2 TemperatureNoiseOffset;
        Engine::Vector2 HumidityNoiseOffset;
        Engine::Vector2 MountainNoiseOffset;
        Engine::Vector2 RiverNoiseOffset;
        // Divides the frequency of the large-scale noises.
        float HorizontalScale = 1.0f;
        // How far the shore lines wander from the origin, and how stretched they are.
        float ShoreAmplitude = 0.0f;
        float ShoreScale = 1.0f;
        // Base slope of the sea floor, its variation, and the scale of the shelf near the shore.
        float OceanSlope = 0.0f;
        float OceanSlopeVariation = 0.0f;
        float OceanShelfScale = 0.0f;
        // Below this height the density of the ground grows quickly.
        float DensityFloorLevel = 0.0f;
        // Added to every surface height.
        float HeightBias = 0.0f;
        float HillsHeight = 0.0f;
        float MountainsHeight = 0.0f;
        float MountainRangeFrequency = 0.0f;
        // The share of the mountain factor given to mountains.
        float MountainsFraction = 0.0f;
        // Weight of the river cut.
        float RiversStrength = 0.0f;
        // Amplitude of the 3-D displacement of the ground.
        float Density3DAmplitude = 0.0f;
        // Gate the fallen logs and most of the last pass, and the deposit, pocket and tunnel steps.
        bool FinishingStepsEnabled = true;
        bool BrushStepsEnabled = true;

        // 64 moved by the world's sea-level offset; the ground does not move with it.
        int SeaLevel() const override;
        // The best scored of the columns on and just inland of the two shore lines, walking outward
        // from the origin; its height is that of the untouched ground at the unrounded position.
        Engine::Vector3 FindSpawnPosition() const override;
        // How good a start the column is: 0 at best, lower is worse.
        virtual float SpawnScore(int x, int z) const = 0;
        // The x of the first shore at z (land at larger x), and the z of the second at x.
        float ShoreLineX(float z) const;
        float ShoreLineZ(float x) const;
        float ShoreDistance(float x, float z) const override;

        // Climate and shape of the columns z 0..7, then of z 8..15; the first pass takes what the
        // first three passes make from FirstPasses when it holds the chunk, and the next two then
        // leave the chunk as it is.
        void GenerateChunkPass1(TerrainChunk& chunk) const override;
        void GenerateChunkPass2(TerrainChunk& chunk) const override;
        // The surface and the underground.
        void GenerateChunkPass3(TerrainChunk& chunk) const override;
        // Plants, trees, marks, freezing and the settling of fluids, as the version has them.
        void GenerateChunkPass4(TerrainChunk& chunk) const override;

        // Which of the four noise terrains this is, and so which version's steps it runs.
        virtual ContentGeneratorKind Version() const = 0;

        // The trees the tree step stood in chunks, for the neighbours they reach into.
        ChunkTreeCache& TreeCache() const { return *treeCache; }
        // What the first three passes made of chunks the tree step worked out for a neighbour's
        // trees, for the first pass of the chunk itself.
        FirstPassesCache& FirstPasses() const { return *firstPasses; }

        // Stores the temperature and humidity of the columns x0 <= x < x1, z0 <= z < z1.
        void GenerateClimate(TerrainChunk& chunk, int x0, int z0, int x1, int z1) const;
        // Fills every cell of those columns with air, water or one of the three ground contents;
        // relies on their climate being stored. The density is sampled every 4 columns and 8 levels
        // and interpolated to the cells.
        void GenerateTerrainShape(TerrainChunk& chunk, int x0, int z0, int x1, int z1) const;
        // The density of the ground at a sample point, given the column's surface height and mountain
        // factor: below 0 is air or water.
        virtual float ShapeDensity(float x, float y, float z, float height, float mountain) const = 0;
        // Turns the top of every column into its surface content, seeing through the contents that
        // the block table marks see-through.
        void LaySurfaceLayers(TerrainChunk& chunk) const;
        // The same with given see-through flags.
        virtual void LaySurfaceLayers(TerrainChunk& chunk, const ContentFlags& seeThrough) const = 0;

    protected:
        // Finds the handler of attached blocks and the world information in the terrain subsystem's
        // container (both required) and reads the seed, the settings and the island extent.
        NoiseTerrainGenerator(Game::TerrainSubsystem& terrainSubsystem, const SpawnSearchGrid& spawnGrid);

        // An argument-out-of-range error unless 0 <= x0 <= x1 <= 16 and 0 <= z0 <= z1 <= 16.
        static void CheckColumnRange(int x0, int z0, int x1, int z1);

        // ShoreAmplitude and ShoreScale from the smaller island extent (none: the largest float).
        void SetShoreFromIsland();

        // Whether a column starts with shore or desert ground (content 4) above its upper ground.
        virtual bool IsSandyColumn(float shoreDistance, float mountainFactor, int temperature, int humidity) const = 0;

        // The sea floor's terms of the surface height at shore distance d: how far below the plain it
        // lies (depth) and how far out the deep sea is (deep), both 0..1.
        void OceanTerms(float x, float z, float d, float& depth, float& deep) const;

        // What each version computes for the surface height before the common end.
        struct HeightTerms
        {
            float Depth, Near, Plains1, Plains2, Mountains, Hills, MountainNoise, HillNoise;
            // How sharply a river's banks rise where the land is flat, and where it is wide open.
            float BankSharpness, OpenBankSharpness;
        };
        // The relief from the terms, cut by the rivers (which only lower it), 64 up and within 10..251.
        float CombineHeight(float x, float z, float d, const HeightTerms& terms) const;

        // Interpolates the density samples (spaced 4 x 8 x 4 cells from column (x0, z0)) to every cell
        // of the columns they cover and writes the contents; shore and mountain hold the columns'
        // shore distance and mountain factor, indexed from (x0, z0).
        void FillTerrainCells(TerrainChunk& chunk, int x0, int z0, const SampleGrid3D& density,
                              const SampleGrid2D& shore, const SampleGrid2D& mountain) const;

        // The version differences of the surface layers.
        struct SurfaceLayerRules
        {
            // From this height up, the layer thins with height.
            int HeightTermStart = 100;
            // Cold high tops get a one-cell frozen covering.
            bool FrozenCovering = true;
            float MixFactor = 2.0f;
        };

        // The seed of the random that draws the surface layers of a chunk.
        int32_t SurfaceLayerSeed(const TerrainChunk& chunk) const;
        // The surface layers, drawing each thickness from random (GameRandom or LegacyRandom).
        template <typename Random>
        void LaySurfaceLayersWith(TerrainChunk& chunk, Random& random, const ContentFlags& seeThrough,
                                  const SurfaceLayerRules& rules) const;

    private:
        // The shore lines that a column's shore distance measures from: the first (and its far twin
        // on an island) at the column's z, the second (and its twin) at its x.
        struct ShoreLines
        {
            float X, Z, FarX, FarZ;
        };
        ShoreLines ShoreLinesOfRow(float z) const;
        ShoreLines ShoreLinesOfColumn(float x) const;
        float ShoreDistanceFromLines(float x, float z, const ShoreLines& lines) const;

        SpawnSearchGrid spawnGrid;
        std::shared_ptr<ChunkTreeCache> treeCache;
        std::shared_ptr<FirstPassesCache> firstPasses;
        // This generator's number among all made in the process (from 1).
        std::uint64_t instance;
    };
} // namespace Game
