#pragma once

#include "game/generation/NoiseTerrainGenerator.h"

namespace Game
{
    // The newest noise terrain: continents or islands with shores, plains, hills, mountain ranges,
    // rivers and a sloping sea floor, shaped in three dimensions where the mountains are strongest.
    // TerrainGeneratorC and TerrainGeneratorB share its layout, calculators and shape and differ in a
    // few constants, which they pass to the protected constructor.
    class TerrainGeneratorD : public NoiseTerrainGenerator
    {
    public:
        // Finds the world's settings and seed through the terrain subsystem's container and fixes every
        // field; the noise offsets are drawn from the seed.
        explicit TerrainGeneratorD(Game::TerrainSubsystem& terrainSubsystem);

        // Frequency, octaves and centre of the gain of the mountain relief noise.
        static constexpr float MountainsNoiseFrequency = 0.003f;
        static constexpr int MountainsNoiseOctaves = 3;
        static constexpr float MountainsNoiseGain = 0.53f;
        // Weight of the height term of the surface layers.
        static constexpr float SurfaceMixFactor = 2.0f;

        // The share of the mountain factor given to hills.
        float HillsFraction = 0.0f;
        int HillsOctaves = 1;
        float HillsFrequency = 0.0f;
        float HillsGain = 0.0f;
        // The 3-D displacement noise, and its weight outside and inside the mountains.
        float Density3DFrequency = 0.0f;
        int Density3DOctaves = 1;
        float Density3DGain = 0.0f;
        float Density3DMinFactor = 0.0f;
        float Density3DMountainThreshold = 0.0f;

        // Prefers a moderate climate, low flat land near the sea level, no mountains and dense plant
        // patches (as the world's spawn placement mode weighs them), not too far from the world's
        // centre. C and B score with SpawnScoreBC.
        float SpawnScore(int x, int z) const override;
        ContentGeneratorKind Version() const override { return version; }
        // In 10..251; rivers only ever lower the ground.
        float SurfaceHeight(float x, float z) const override;
        int Temperature(float x, float z) const override;
        int Humidity(float x, float z) const override;
        float MountainFactor(float x, float z) const override;

        // Saturate((v - from) / (to - from)).
        static float InverseLerpSaturated(float v, float from, float to);
        // How far v lies outside [min, max]; 0 inside (and for a NaN).
        static float IntervalDistance(float v, float min, float max);
        // A density of plant patches, the same for every column of a chunk.
        float PatchDensity(float x, float z) const;

        float ShapeDensity(float x, float y, float z, float height, float mountain) const override;
        using NoiseTerrainGenerator::LaySurfaceLayers;
        void LaySurfaceLayers(TerrainChunk& chunk, const ContentFlags& seeThrough) const override;

        // What C and B change.
        struct VersionConstants
        {
            SpawnSearchGrid Spawn;
            // HorizontalScale of the continent (an island has 1), before the world's terrain scale.
            float ContinentScale = 1.75f;
            float HillsFraction = 0.28f;
            float MountainsFraction = 0.11f;
            // How sharply a river's banks rise: where the land is flat, and where it is wide open
            // (mountains, hills or the coast).
            float RiverBankSharpness = 80.0f;
            float OpenRiverBankSharpness = 35.0f;
            // The version whose steps the generator runs.
            ContentGeneratorKind Version = ContentGeneratorKind::D;
        };

        // The constants of D, C or B.
        static VersionConstants ConstantsOf(ContentGeneratorKind kind);

    protected:
        TerrainGeneratorD(Game::TerrainSubsystem& terrainSubsystem, const VersionConstants& constants);

        bool IsSandyColumn(float shoreDistance, float mountainFactor, int temperature, int humidity) const override;

        // The older spawn score of C and B: penalties in steps for the climate, height, relief and
        // mountains, and for lying far from the world's centre.
        float SpawnScoreBC(int x, int z) const;

    private:
        // The climate of a column: the noise at the column shifted by offset, raised and cut to 0..15.
        int ClimateLevel(float x, float z, const Engine::Vector2& offset, float frequency, float bias,
                         float shift) const;

        ContentGeneratorKind version;
        float riverBankSharpness;
        float openRiverBankSharpness;
    };
} // namespace Game
