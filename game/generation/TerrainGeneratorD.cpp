/*
 * Turns a world's seed and settings into ground: noise gives each column a height, a 3-D density
 * bends the ground below that height, and a last step covers it with layers. The constructor fixes
 * the noise offsets and constants; the const methods then work from position and those fields, so
 * neighbouring chunks match in whatever order they are generated. SurfaceHeight combines the shore
 * distance with the mountain factor, and GenerateTerrainShape samples it on a coarse grid that it
 * hands to FillTerrainCells. LaySurfaceLayers draws from a random source of its own, seeded for
 * the chunk.
 */
#include "game/generation/TerrainGeneratorD.h"

#include "engine/core/Exceptions.h"
#include <cmath>
#include <optional>
#include "engine/math/MathHelpers.h"
#include "game/common/GameRandom.h"
#include "game/common/SimplexNoise.h"
#include "game/generation/SampleGrid2D.h"
#include "game/generation/SampleGrid3D.h"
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
            // Two statements fix x before y; as arguments of one call, C++ would leave their order
            // open and the same seed could give another world.
            float x = random.Float(-3000.0f, 3000.0f);
            float y = random.Float(-3000.0f, 3000.0f);
            return Engine::Vector2(x, y);
        }
    } // namespace

    // The default member values of VersionConstants are those of version D.
    TerrainGeneratorD::TerrainGeneratorD(Game::TerrainSubsystem& terrainSubsystem)
        : TerrainGeneratorD(terrainSubsystem, VersionConstants())
    {
    }

    TerrainGeneratorD::TerrainGeneratorD(Game::TerrainSubsystem& terrainSubsystem, const VersionConstants& constants)
        : NoiseTerrainGenerator(terrainSubsystem), version(constants.Version),
          riverBankSharpness(constants.RiverBankSharpness),
          openRiverBankSharpness(constants.OpenRiverBankSharpness)
    {
        // The order of the draws below is part of the terrain: swapping two of them would move the
        // climate, mountains or rivers of a given seed.
        GameRandom random(Seed);
        Origin = Engine::Vector2(-200.0f, -200.0f);
        // Eight draws, each offset x before y; nothing else is drawn.
        TemperatureNoiseOffset = DrawNoiseOffset(random);
        HumidityNoiseOffset = DrawNoiseOffset(random);
        MountainNoiseOffset = DrawNoiseOffset(random);
        RiverNoiseOffset = DrawNoiseOffset(random);
        // Climate, mountain range and plain noise divide their frequencies by this, so a larger
        // value stretches them. With a scale of 1.75 and a CreationValue of 1, the temperature
        // frequency 0.0015 becomes about 0.00086. The river and hill noise do not use it.
        HorizontalScale = (IslandExtent ? 1.0f : constants.ContinentScale) * WorldSettings->CreationValue;
        SetShoreFromIsland();
        OceanSlope = 0.006f;
        OceanSlopeVariation = 0.004f;
        OceanShelfScale = 0.01f;
        DensityFloorLevel = 55.0f;
        HeightBias = 1.0f;
        // Has to stay above MountainsFraction, since SurfaceHeight ramps the hills between 1 minus
        // each of the two. With 0.28 and 0.11 the hills grow over factors 0.72 to 0.89 and the
        // mountains from 0.89 to 1.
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

    Engine::Vector3 TerrainGeneratorD::FindSpawnPosition() const
    {
        // A coarse first guess that the player's spawn placement refines: the lowest dry land of a
        // grid of columns 16 cells apart around the world's centre (low land leaves room to look
        // around), or the sea surface at the centre when there is none near.
        float sea = static_cast<float>(SeaLevel());
        std::optional<Engine::Vector3> best;
        for (int dx = -4; dx <= 4; ++dx)
            for (int dz = -4; dz <= 4; ++dz)
            {
                // The offsets run from -64 to 64, and the half cell aims at the middle of a
                // column.
                float x = static_cast<float>(dx * 16) + 0.5f, z = static_cast<float>(dz * 16) + 0.5f;
                float ground = SurfaceHeight(x, z);
                // The strict comparison keeps the first of equally low columns.
                if (ground > sea + 1.0f && (!best || ground < best->Y))
                    best = Engine::Vector3(x, ground, z);
            }
        // A ground of 66.4 gives y = 67, the next whole level above it.
        return best ? Engine::Vector3(best->X, std::floor(best->Y) + 1.0f, best->Z) : Engine::Vector3(0.5f, sea + 1.0f, 0.5f);
    }

    float TerrainGeneratorD::InverseLerpSaturated(float v, float from, float to)
    {
        // The two limits must differ, or this divides by zero. A v of 0.8 between 0.72 and 0.89
        // gives about 0.47.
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
        // 1 within 20 cells of the shore, 0 beyond 40.
        float near = MathHelpers::Saturate(2.0f - 0.05f * MathHelpers::Abs(d));
        // The sine is negative for the first 314 cells offshore, so the shelf starts beyond them.
        // At d = -471 it peaks at 1, which holds the depth to at most 0.15 and raises the sea
        // floor again.
        float shelf = MathHelpers::Saturate(MathHelpers::Sin(OceanShelfScale * d));
        float slopeNoise =
            SimplexNoise::OctavedNoise2(1, x + MountainNoiseOffset.X, z + MountainNoiseOffset.Y, 0.01f, 2.0f, 0.5f);
        float u = MathHelpers::SignedPow(2.0f * slopeNoise - 1.0f, 0.5f);
        // Distance is negative at sea, hence the minus; on land the depth is 0. With u = 0.5 the
        // slope is 0.008, so 50 cells offshore the depth is 0.4 and the floor lies 20 cells lower.
        float depth =
            MathHelpers::Saturate(MathHelpers::Saturate(-(OceanSlope + OceanSlopeVariation * u) * d) - 0.85f * shelf);
        // Fades hills and mountains out between 10 and 30 cells offshore; subtracting the shelf
        // lets them return above it.
        float deep = MathHelpers::Saturate(MathHelpers::Saturate(0.05f * (-d - 10.0f)) - shelf);
        float m = MountainFactor(x, z);
        float p1 = SimplexNoise::OctavedNoise2(2, x, z, 0.001f / HorizontalScale, 2.0f, 0.5f);
        float p2 = SimplexNoise::OctavedNoise2(2, x, z, 0.0017f / HorizontalScale, 4.0f, 0.7f);
        // Hills are also kept away from the shore by near, while mountains may reach it.
        float hills =
            ((1.0f - deep) * (1.0f - near)) * InverseLerpSaturated(m, 1.0f - HillsFraction, 1.0f - MountainsFraction);
        float mountains = (1.0f - deep) * InverseLerpSaturated(m, 1.0f - MountainsFraction, 1.0f);
        float hn = SimplexNoise::OctavedNoise2(HillsOctaves, x, z, HillsFrequency, 1.93f, HillsGain);
        float g = MountainsNoiseGain;
        float mn = SimplexNoise::OctavedNoise2(MountainsNoiseOctaves, x, z, MountainsNoiseFrequency, 1.98f,
                                               MathHelpers::Lerp(0.75f * g, 1.33f * g, (1.0f - near) * p1));
        // h is relative to level 64. Mountain noise below a third makes its term negative, so a
        // range gets valleys as well as peaks.
        float h = -50.0f * depth + HeightBias + 8.0f * ((1.0f - near) * p1) + -6.0f * ((1.0f - near) * p2) +
                  MountainsHeight * mountains * (1.5f * mn - 0.5f) + HillsHeight * hills * hn;
        float wide = MathHelpers::Saturate(mountains + 0.5f * hills + MathHelpers::Saturate(1.0f - d / 30.0f));
        float bed = MathHelpers::Saturate(mountains + 0.5f * hills);
        float r = SimplexNoise::OctavedNoise2(4, x + RiverNoiseOffset.X, z + RiverNoiseOffset.Y, 0.001f, 2.0f, 0.5f);
        // The river follows the line where r is 0.5. With a sharpness of 80 the full bed reaches
        // to |2r - 1| = 0.00625 and the banks end at 0.01875; a sharpness of 35 widens these to
        // about 0.014 and 0.043.
        float river = MathHelpers::Saturate(1.5f - MathHelpers::Lerp(riverBankSharpness, openRiverBankSharpness, wide) *
                                                       MathHelpers::Abs(2.0f * r - 1.0f));
        // Pulls the ground towards level 62, or 60 in full mountains: h = 10 with river = 0.5 and
        // bed = 0 gives 4. Where the sea floor is already below the bed, the cut lies above h and
        // the next line keeps h.
        float cut = h + (MathHelpers::Lerp(-2.0f, -4.0f, bed) - h) * (RiversStrength * river);
        float result = 64.0f + (h > cut ? cut : h);
        if (10.0f > result)
            return 10.0f;
        if (result > 251.0f)
            return 251.0f;
        return result;
    }

    int TerrainGeneratorD::ClimateLevel(float x, float z, const Engine::Vector2& offset, float frequency, float bias,
                                        float shift) const
    {
        float n = SimplexNoise::OctavedNoise2(5, x + offset.X, z + offset.Y, frequency / HorizontalScale, 2.0f, 0.6f);
        // Levels are sixteenths of t, so a shift of 1 moves the result by one level. With n =
        // 0.55, a bias of 1.1 and a shift of 2, t is 0.675 and the level is 10.
        float t = MathHelpers::Saturate((3.0f * n - bias) + shift / 16.0f);
        int level = static_cast<int>(t * 16.0f);
        // A t of exactly 1 gives 16, one past the last level.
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
        // Unsigned arithmetic wraps where signed overflow would be undefined, and an unsigned h
        // cannot leave a negative remainder below.
        uint32_t h = static_cast<uint32_t>(
            MathHelpers::Hash(static_cast<int32_t>(static_cast<uint32_t>(p.X) + static_cast<uint32_t>(p.Y) * 1000u)));
        // Remainders 0 to 299 of 1000 earn the bonus. A noise of 0.3 gives a density of 0.25 alone
        // and 0.85 with it.
        float bonus = h % 1000u < 300u ? 0.6f : 0.0f;
        float n = SimplexNoise::OctavedNoise2(2, static_cast<float>(p.X), static_cast<float>(p.Y), 0.1f, 2.0f, 0.5f);
        return MathHelpers::Saturate((n - 0.25f) / 0.2f + bonus);
    }

    bool TerrainGeneratorD::IsSandyColumn(float shoreDistance, float mountainFactor, int temperature,
                                          int humidity) const
    {
        // The strongest mountains stay free of sand even at the shore. The bounds are strict: away
        // from the shore, temperature 9 with humidity 7 passes, but 8 with 7 does not.
        return mountainFactor < 0.97f && ((temperature > 8 && humidity < 8) || MathHelpers::Abs(shoreDistance) < 16.0f);
    }

    void TerrainGeneratorD::GenerateTerrainShape(TerrainChunk& chunk, int x0, int z0, int x1, int z1) const
    {
        CheckColumnRange(x0, z0, x1, z1);
        int nx = x1 - x0, nz = z1 - z0;
        int bx = chunk.Origin.X + x0, bz = chunk.Origin.Y + z0;
        SampleGrid2D shore(nx, nz);
        SampleGrid2D mountain(nx, nz);
        for (int k = 0; k < nz; ++k)
            for (int i = 0; i < nx; ++i)
            {
                float wx = static_cast<float>(bx + i), wz = static_cast<float>(bz + k);
                shore.Set(i, k, ShoreDistance(wx, wz));
                mountain.Set(i, k, MountainFactor(wx, wz));
            }

        // Density samples every 4 columns and 8 levels, from one level above the top of the chunk to
        // the first columns of the next half or chunk.
        SampleGrid3D density(nx / 4 + 1, 33, nz / 4 + 1);
        for (int i = 0; i < density.SizeX(); ++i)
            for (int k = 0; k < density.SizeZ(); ++k)
            {
                // World coordinates, so a border sample has the same value here as in the range
                // next to it.
                float sx = static_cast<float>(bx + 4 * i), sz = static_cast<float>(bz + 4 * k);
                float height = SurfaceHeight(sx, sz);
                float m = MountainFactor(sx, sz);
                // Up to a mountain factor of 0.84 the weight stays 0.04, an amplitude of 2.2
                // cells; at 0.92 it is 0.52, or 28.6 cells, and at 1 the full 55.
                float weight = Density3DMinFactor +
                               (1.0f - Density3DMinFactor) * InverseLerpSaturated(m, Density3DMountainThreshold, 1.0f);
                for (int j = 0; j < 33; ++j)
                {
                    float y = static_cast<float>(8 * j);
                    // The displacement fades from one level below the surface to the surface.
                    float amplitude = (Density3DAmplitude * weight) * MathHelpers::Saturate(height - y);
                    float n = SimplexNoise::OctavedNoise3(Density3DOctaves, sx, y, sz, Density3DFrequency, 4.0f,
                                                          Density3DGain);
                    // Adds 4 for each level below 55. From level 41 down that is at least 56, more
                    // than the largest amplitude of 55, so the displacement cannot hollow out the
                    // ground there.
                    float floor = 4.0f * (DensityFloorLevel - y);
                    // Positive below the surface and negative above it. The amplitude is 0 from
                    // the surface upwards, so the noise can open the ground but not raise it.
                    float value = (height - (y + amplitude * (2.0f * n - 1.0f))) + (floor > 0.0f ? floor : 0.0f);
                    density.Set(i, j, k, value);
                }
            }

        FillTerrainCells(chunk, x0, z0, density, shore, mountain);
    }

    void TerrainGeneratorD::LaySurfaceLayers(TerrainChunk& chunk, const ContentFlags& seeThrough) const
    {
        // Seeded from the chunk's coordinates, so its layers do not depend on which chunks came
        // before; the unsigned sum wraps without undefined overflow.
        GameRandom random(static_cast<int32_t>(static_cast<uint32_t>(Seed) + static_cast<uint32_t>(chunk.Coords.X) +
                                               101u * static_cast<uint32_t>(chunk.Coords.Y)));
        SurfaceLayerRules rules;
        rules.HeightTermStart = 100;
        rules.FrozenCovering = true;
        rules.MixFactor = SurfaceMixFactor;
        LaySurfaceLayersWith(chunk, random, seeThrough, rules);
    }
} // namespace Game
