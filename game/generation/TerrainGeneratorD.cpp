#include "game/generation/TerrainGeneratorD.h"

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "game/common/GameRandom.h"
#include "game/common/SimplexNoise.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    using Engine::MathHelpers;

    namespace
    {
        Engine::Vector2 DrawNoiseOffset(GameRandom& random)
        {
            float x = random.Float(-3000.0f, 3000.0f);
            float y = random.Float(-3000.0f, 3000.0f);
            return Engine::Vector2(x, y);
        }
    } // namespace

    TerrainGeneratorD::TerrainGeneratorD(Game::TerrainSubsystem& terrainSubsystem)
        : TerrainGeneratorD(terrainSubsystem, VersionConstants())
    {
    }

    TerrainGeneratorD::VersionConstants TerrainGeneratorD::ConstantsOf(ContentGeneratorKind kind)
    {
        VersionConstants constants;
        if (kind != ContentGeneratorKind::B && kind != ContentGeneratorKind::C)
            return constants;
        // The older two had wider hills and mountains, gentler river banks and a wider spawn search;
        // the oldest of them also a smaller continent scale and a shorter search.
        bool b = kind == ContentGeneratorKind::B;
        constants.Version = kind;
        constants.ContinentScale = b ? 1.5f : 1.75f;
        constants.HillsFraction = b ? 0.32f : 0.30f;
        constants.MountainsFraction = b ? 0.15f : 0.13f;
        constants.RiverBankSharpness = 60.0f;
        constants.OpenRiverBankSharpness = 30.0f;
        constants.Spawn = SpawnSearchGrid{b ? 800 : 1000, 5, 0, 4, 12};
        return constants;
    }

    TerrainGeneratorD::TerrainGeneratorD(Game::TerrainSubsystem& terrainSubsystem, const VersionConstants& constants)
        : NoiseTerrainGenerator(terrainSubsystem, constants.Spawn), version(constants.Version),
          riverBankSharpness(constants.RiverBankSharpness),
          openRiverBankSharpness(constants.OpenRiverBankSharpness)
    {
        GameRandom random(Seed);
        Origin = Engine::Vector2(-200.0f, -200.0f);
        // Eight draws, each offset x before y; nothing else is drawn.
        TemperatureNoiseOffset = DrawNoiseOffset(random);
        HumidityNoiseOffset = DrawNoiseOffset(random);
        MountainNoiseOffset = DrawNoiseOffset(random);
        RiverNoiseOffset = DrawNoiseOffset(random);
        HorizontalScale = (IslandExtent ? 1.0f : constants.ContinentScale) * WorldSettings->CreationValue;
        SetShoreFromIsland();
        OceanSlope = 0.006f;
        OceanSlopeVariation = 0.004f;
        OceanShelfScale = 0.01f;
        DensityFloorLevel = 55.0f;
        HeightBias = 1.0f;
        HillsFraction = constants.HillsFraction;
        HillsHeight = 32.0f;
        HillsOctaves = 1;
        HillsFrequency = 0.014f;
        HillsGain = 0.5f;
        MountainsHeight = 220.0f;
        MountainRangeFrequency = 0.0006f;
        MountainsFraction = constants.MountainsFraction;
        RiversStrength = 1.0f;
        Density3DAmplitude = 55.0f;
        Density3DFrequency = 0.03f;
        Density3DOctaves = 1;
        Density3DGain = 0.5f;
        Density3DMinFactor = 0.04f;
        Density3DMountainThreshold = 0.84f;
        FinishingStepsEnabled = true;
        BrushStepsEnabled = true;
    }

    namespace
    {
        // The height of a column and the spread of heights between it and four corners at the given
        // distance.
        void Relief(const NoiseTerrainGenerator& generator, float x, float z, float corner, float& height,
                    float& lowest, float& highest)
        {
            height = generator.SurfaceHeight(x, z);
            float a = generator.SurfaceHeight(x - corner, z - corner);
            float b = generator.SurfaceHeight(x - corner, z + corner);
            float c = generator.SurfaceHeight(x + corner, z - corner);
            float d = generator.SurfaceHeight(x + corner, z + corner);
            lowest = MathHelpers::Min(height, MathHelpers::Min4(a, b, c, d));
            highest = MathHelpers::Max(height, MathHelpers::Max4(a, b, c, d));
        }
    } // namespace

    float TerrainGeneratorD::SpawnScore(int x, int z) const
    {
        if (Version() != ContentGeneratorKind::D)
            return SpawnScoreBC(x, z);
        float fx = static_cast<float>(x), fz = static_cast<float>(z);
        float t = static_cast<float>(Temperature(fx, fz));
        float u = static_cast<float>(Humidity(fx, fz));
        float m = MountainFactor(fx, fz);
        float h, lo, hi;
        Relief(*this, fx, fz, 8.0f, h, lo, hi);
        float relief = hi - lo;
        float patches = 0.0f;
        for (int a = -4; a <= 4; a += 2)
            for (int b = -4; b <= 4; b += 2)
                patches += PatchDensity(fx + static_cast<float>(16 * a), fz + static_cast<float>(16 * b));
        patches /= 25.0f;
        float dist = static_cast<float>(MathHelpers::Max(MathHelpers::Abs(x), MathHelpers::Abs(z)));
        float score = 0.0f - 0.001f * IntervalDistance(dist, 0.0f, 400.0f);
        int mode = static_cast<int>(WorldSettings->CreationModeSetting);
        if (mode == 0)
        {
            score -= IntervalDistance(t, 5.0f, 15.0f);
            score -= IntervalDistance(u, 4.0f, 15.0f);
            score -= 2.0f * IntervalDistance(h, 67.0f, 72.0f);
            score -= 2.0f * IntervalDistance(relief, 0.0f, 4.0f);
            score -= 30.0f * IntervalDistance(m, 0.0f, 0.75f);
            score -= 30.0f * IntervalDistance(patches, 0.75f, 1.0f);
        }
        else if (mode == 1)
        {
            score -= IntervalDistance(t, 3.0f, 4.0f);
            score -= 2.0f * IntervalDistance(h, 67.0f, 76.0f);
            score -= 2.0f * IntervalDistance(relief, 0.0f, 6.0f);
            score -= 30.0f * IntervalDistance(m, 0.0f, 0.8f);
            score -= 30.0f * IntervalDistance(patches, 0.5f, 1.0f);
        }
        else
        {
            score -= IntervalDistance(t, 0.0f, 0.0f);
            score -= 2.0f * IntervalDistance(h, 67.0f, 80.0f);
        }
        return score;
    }

    float TerrainGeneratorD::SpawnScoreBC(int x, int z) const
    {
        float fx = static_cast<float>(x), fz = static_cast<float>(z);
        int t = Temperature(fx, fz);
        int u = Humidity(fx, fz);
        float m = MountainFactor(fx, fz);
        float h, lo, hi;
        Relief(*this, fx, fz, 5.0f, h, lo, hi);
        float relief = hi - lo;
        int dist = MathHelpers::Max(MathHelpers::Abs(x), MathHelpers::Abs(z));
        float score = 0.0f;
        if (dist > 400)
            score -= 0.25f;
        if (h < 65.0f)
            score -= 1.0f;
        if (h < 66.0f)
            score -= 0.5f;
        if (m > 0.9f)
            score -= 1.0f;
        if (m > 0.85f)
            score -= 0.5f;
        if (m > 0.8f)
            score -= 0.25f;
        int mode = static_cast<int>(WorldSettings->CreationModeSetting);
        auto penalty = [&score](bool condition, float amount)
        {
            if (condition)
                score -= amount;
        };
        if (mode == 0)
        {
            penalty(t < 9, 0.5f);
            penalty(t < 7, 1.0f);
            penalty(u > 2 && u < 10, 0.5f);
            penalty(hi > 75.0f, 1.0f);
            penalty(relief > 5.0f, 1.0f);
        }
        else if (mode == 1)
        {
            penalty(t < 3, 0.5f);
            penalty(t > 6, 1.0f);
            penalty(u > 3 && u < 8, 0.5f);
            penalty(u > 10, 0.5f);
            penalty(hi > 80.0f, 1.0f);
            penalty(relief > 10.0f, 1.0f);
        }
        else
        {
            penalty(t > 0, 0.5f);
            penalty(t > 2, 1.0f);
            penalty(u > 6, 0.5f);
            penalty(u > 8, 1.0f);
            penalty(hi > 85.0f, 1.0f);
            penalty(relief > 15.0f, 1.0f);
            penalty(relief < 5.0f, 0.5f);
        }
        return score;
    }

    float TerrainGeneratorD::InverseLerpSaturated(float v, float from, float to)
    {
        return MathHelpers::Saturate((v - from) / (to - from));
    }

    float TerrainGeneratorD::IntervalDistance(float v, float min, float max)
    {
        if (v < min)
            return min - v;
        if (v > max)
            return v - max;
        return 0.0f;
    }

    float TerrainGeneratorD::MountainFactor(float x, float z) const
    {
        return SimplexNoise::OctavedNoise2(3, x + MountainNoiseOffset.X, z + MountainNoiseOffset.Y,
                                           MountainRangeFrequency / HorizontalScale, 1.91f, 0.75f, true);
    }

    float TerrainGeneratorD::SurfaceHeight(float x, float z) const
    {
        float d = ShoreDistance(x, z);
        HeightTerms t;
        // 1 within 20 cells of the shore, 0 beyond 40.
        t.Near = MathHelpers::Saturate(2.0f - 0.05f * MathHelpers::Abs(d));
        float deep;
        OceanTerms(x, z, d, t.Depth, deep);
        float m = MountainFactor(x, z);
        t.Plains1 = SimplexNoise::OctavedNoise2(2, x, z, 0.001f / HorizontalScale, 2.0f, 0.5f);
        t.Plains2 = SimplexNoise::OctavedNoise2(2, x, z, 0.0017f / HorizontalScale, 4.0f, 0.7f);
        t.Hills = ((1.0f - deep) * (1.0f - t.Near)) *
                  InverseLerpSaturated(m, 1.0f - HillsFraction, 1.0f - MountainsFraction);
        t.Mountains = (1.0f - deep) * InverseLerpSaturated(m, 1.0f - MountainsFraction, 1.0f);
        t.HillNoise = SimplexNoise::OctavedNoise2(HillsOctaves, x, z, HillsFrequency, 1.93f, HillsGain);
        float g = MountainsNoiseGain;
        t.MountainNoise = SimplexNoise::OctavedNoise2(MountainsNoiseOctaves, x, z, MountainsNoiseFrequency, 1.98f,
                                                      MathHelpers::Lerp(0.75f * g, 1.33f * g, (1.0f - t.Near) * t.Plains1));
        t.BankSharpness = riverBankSharpness;
        t.OpenBankSharpness = openRiverBankSharpness;
        return CombineHeight(x, z, d, t);
    }

    int TerrainGeneratorD::ClimateLevel(float x, float z, const Engine::Vector2& offset, float frequency, float bias,
                                        float shift) const
    {
        float n = SimplexNoise::OctavedNoise2(5, x + offset.X, z + offset.Y, frequency / HorizontalScale, 2.0f, 0.6f);
        float t = MathHelpers::Saturate((3.0f * n - bias) + shift / 16.0f);
        int level = static_cast<int>(t * 16.0f);
        return level > 15 ? 15 : level;
    }

    int TerrainGeneratorD::Temperature(float x, float z) const
    {
        return ClimateLevel(x, z, TemperatureNoiseOffset, 0.0015f, 1.1f, WorldSettings->TemperatureOffset);
    }

    int TerrainGeneratorD::Humidity(float x, float z) const
    {
        return ClimateLevel(x, z, HumidityNoiseOffset, 0.0012f, 0.9f, WorldSettings->HumidityOffset);
    }

    float TerrainGeneratorD::PatchDensity(float x, float z) const
    {
        Engine::Point2 p = Terrain::ToChunk(Engine::Vector2(x, z));
        uint32_t h = static_cast<uint32_t>(
            MathHelpers::Hash(static_cast<int32_t>(static_cast<uint32_t>(p.X) + static_cast<uint32_t>(p.Y) * 1000u)));
        float bonus = h % 1000u < 300u ? 0.6f : 0.0f;
        float n = SimplexNoise::OctavedNoise2(2, static_cast<float>(p.X), static_cast<float>(p.Y), 0.1f, 2.0f, 0.5f);
        return MathHelpers::Saturate((n - 0.25f) / 0.2f + bonus);
    }

    bool TerrainGeneratorD::IsSandyColumn(float shoreDistance, float mountainFactor, int temperature,
                                          int humidity) const
    {
        return mountainFactor < 0.97f && ((temperature > 8 && humidity < 8) || MathHelpers::Abs(shoreDistance) < 16.0f);
    }

    float TerrainGeneratorD::ShapeDensity(float x, float y, float z, float height, float mountain) const
    {
        float weight = Density3DMinFactor +
                       (1.0f - Density3DMinFactor) * InverseLerpSaturated(mountain, Density3DMountainThreshold, 1.0f);
        // The displacement fades from one level below the surface to the surface.
        float amplitude = (Density3DAmplitude * weight) * MathHelpers::Saturate(height - y);
        float n = SimplexNoise::OctavedNoise3(Density3DOctaves, x, y, z, Density3DFrequency, 4.0f, Density3DGain);
        float floor = 4.0f * (DensityFloorLevel - y);
        return (height - (y + amplitude * (2.0f * n - 1.0f))) + (floor > 0.0f ? floor : 0.0f);
    }

    void TerrainGeneratorD::LaySurfaceLayers(TerrainChunk& chunk, const ContentFlags& seeThrough) const
    {
        GameRandom random(SurfaceLayerSeed(chunk));
        SurfaceLayerRules rules;
        rules.HeightTermStart = 100;
        rules.FrozenCovering = true;
        rules.MixFactor = SurfaceMixFactor;
        LaySurfaceLayersWith(chunk, random, seeThrough, rules);
    }
} // namespace Game
