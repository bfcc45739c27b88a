#pragma once

#include "game/generation/NoiseTerrainGenerator.h"

namespace Game
{
    // The oldest noise terrain, of worlds created up to format 29. It has three parameter sets,
    // chosen by the world's creation format: worlds without a version (set 1), older formats (set 2)
    // and format 29 itself (set 3, with the newer climate). Its random sources are LegacyRandom and,
    // for the corner of the first two sets, PlatformRandom.
    class TerrainGeneratorA : public NoiseTerrainGenerator
    {
    public:
        explicit TerrainGeneratorA(Game::TerrainSubsystem& terrainSubsystem);

        // 1, 2 or 3.
        int ParameterSet = 3;
        // The climate formulas of set 3.
        bool NewClimate = false;
        // The 3-D displacement of the ground: how far below the surface it starts to fade in, and
        // the exponent that shapes it.
        float Density3DHeightOffset = 0.0f;
        float Density3DExponent = 1.0f;
        // Weight of the height term of the surface layers.
        float SurfaceMixFactor = 2.0f;

        float SpawnScore(int x, int z) const override;
        ContentGeneratorKind Version() const override { return ContentGeneratorKind::A; }
        float SurfaceHeight(float x, float z) const override;
        int Temperature(float x, float z) const override;
        int Humidity(float x, float z) const override;
        float MountainFactor(float x, float z) const override;

        float ShapeDensity(float x, float y, float z, float height, float mountain) const override;
        using NoiseTerrainGenerator::LaySurfaceLayers;
        void LaySurfaceLayers(TerrainChunk& chunk, const ContentFlags& seeThrough) const override;

    protected:
        // The noise of one climate field and the bias taken from four times its value.
        struct ClimateNoise
        {
            int Octaves;
            float Frequency, Lacunarity, Gain, Bias;
        };
        // The climate level of a column by the newer or the older formula.
        int ClimateLevel(float x, float z, const Engine::Vector2& offset, float shift, const ClimateNoise& newer,
                         const ClimateNoise& older) const;

        bool IsSandyColumn(float shoreDistance, float mountainFactor, int temperature, int humidity) const override;
    };
} // namespace Game
