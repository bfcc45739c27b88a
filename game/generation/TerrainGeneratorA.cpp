/*
 * Sets up the parameters of one noise terrain and supplies its height, climate, density and spawn
 * formulas. The constructor picks one of three parameter sets from the format version the world
 * was created with, and the other methods only read what it stored. ShoreDistance and
 * MountainFactor are the common inputs: SurfaceHeight blends plains, hills and mountains from
 * them, and SpawnScore rates a place by them together with climate and height. Changing a constant
 * or the order of the constructor's draws changes the terrain that a given seed produces.
 */
#include "game/generation/TerrainGeneratorA.h"

#include <string_view>

#include "engine/math/IntArithmetic.h"
#include "engine/math/MathHelpers.h"
#include "game/common/SimplexNoise.h"
#include "game/generation/LegacyRandom.h"
#include "game/generation/PlatformRandom.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/WorldFormatVersions.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    using Engine::MathHelpers;

    // The base constructor runs first; the body relies on it for Seed and WorldSettings.
    TerrainGeneratorA::TerrainGeneratorA(Game::TerrainSubsystem& terrainSubsystem)
        : NoiseTerrainGenerator(terrainSubsystem, SpawnSearchGrid{800, 2, 4, 2, 8})
    {
        // Both sources are made; only one is drawn from.
        PlatformRandom platformRandom(static_cast<int32_t>(static_cast<uint32_t>(Seed) + 100u));
        LegacyRandom random(Seed);
        std::string_view version = WorldSettings->CreationFormatVersion;
        // Tested first because an empty text sorts before every other and would otherwise fall
        // into set 2. The comparison below goes by characters, not by numeric value.
        if (version.empty())
            ParameterSet = 1;
        else if (version.compare(WorldFormatVersions::Text(29)) < 0)
            ParameterSet = 2;
        else
            ParameterSet = 3;
        // Sets 1 and 2 use the platform source, and only for the corner; their noise offsets are
        // fixed, so the corner does not shift the noise maps here.
        if (ParameterSet < 3)
        {
            float x = platformRandom.Float(2000.0f, 4000.0f);
            float y = platformRandom.Float(2000.0f, 4000.0f);
            Origin = Engine::Vector2(x, y);
            TemperatureNoiseOffset = Engine::Vector2(1000.0f, 1000.0f);
            HumidityNoiseOffset = MountainNoiseOffset = RiverNoiseOffset = Engine::Vector2(0.0f, 0.0f);
            NewClimate = false;
            HorizontalScale = 1.0f;
            ShoreAmplitude = 100.0f;
            ShoreScale = 1.0f;
        }
        else
        {
            // The two draws of the corner advance the source although their range is empty.
            float x = random.Float(-100.0f, -100.0f);
            float y = random.Float(-100.0f, -100.0f);
            Origin = Engine::Vector2(x, y);
            Engine::Vector2* offsets[] = {&TemperatureNoiseOffset, &HumidityNoiseOffset, &MountainNoiseOffset,
                                          &RiverNoiseOffset};
            // The array order is the draw order: temperature, humidity, mountains, rivers, each x
            // before y.
            for (Engine::Vector2* offset : offsets)
            {
                float ox = random.Float(-2000.0f, 2000.0f);
                float oy = random.Float(-2000.0f, 2000.0f);
                *offset = Engine::Vector2(ox, oy);
            }
            NewClimate = true;
            // Noise frequencies are divided by this, so a larger value stretches the land: a
            // CreationValue of 2 gives 3, and the mountain frequency 0.0015 becomes 0.0005.
            HorizontalScale = 1.5f * WorldSettings->CreationValue;
            SetShoreFromIsland();
        }
        // The rows below are filled by position and all fields are floats, so a changed field
        // order would compile and silently mix up the values.
        struct Set
        {
            float OceanSlope, OceanSlopeVariation, OceanShelfScale, DensityFloorLevel, HillsHeight, MountainsHeight,
                MountainRangeFrequency, RiversStrength, Density3DAmplitude, Density3DHeightOffset, Density3DExponent,
                SurfaceMixFactor;
        };
        static constexpr Set sets[3] = {
            {0.015f, 0.0f, 0.017f, 57.0f, 13.0f, 56.0f, 0.0014f, 0.0f, 13.0f, 3.0f, 0.5f, 1.0f},
            {0.015f, 0.0f, 0.017f, 57.0f, 10.0f, 50.0f, 0.0014f, 0.0f, 24.0f, 0.0f, 0.3f, 1.0f},
            {0.006f, 0.004f, 0.01f, 55.0f, 8.0f, 85.0f, 0.0015f, 1.0f, 35.0f, 0.0f, 0.3f, 2.0f},
        };
        // ParameterSet is 1 to 3 by now, one more than the row index.
        const Set& set = sets[ParameterSet - 1];
        OceanSlope = set.OceanSlope;
        OceanSlopeVariation = set.OceanSlopeVariation;
        OceanShelfScale = set.OceanShelfScale;
        DensityFloorLevel = set.DensityFloorLevel;
        HeightBias = 1.0f;
        HillsHeight = set.HillsHeight;
        MountainsHeight = set.MountainsHeight;
        MountainRangeFrequency = set.MountainRangeFrequency;
        MountainsFraction = 0.15f;
        RiversStrength = set.RiversStrength;
        Density3DAmplitude = set.Density3DAmplitude;
        Density3DHeightOffset = set.Density3DHeightOffset;
        Density3DExponent = set.Density3DExponent;
        SurfaceMixFactor = set.SurfaceMixFactor;
        FinishingStepsEnabled = true;
        BrushStepsEnabled = true;
    }

    // Turns noise into ridges: the result peaks at 1 where the noise is 0.5 and falls off to both
    // sides, so 0.45 and 0.55 both give 0.9.
    float TerrainGeneratorA::MountainFactor(float x, float z) const
    {
        float n = SimplexNoise::OctavedNoise2(3, x + MountainNoiseOffset.X, z + MountainNoiseOffset.Y,
                                              MountainRangeFrequency / HorizontalScale, 1.91f, 0.75f);
        return 1.0f - MathHelpers::Abs(2.0f * n - 1.0f);
    }

    float TerrainGeneratorA::SurfaceHeight(float x, float z) const
    {
        float d = ShoreDistance(x, z);
        HeightTerms t;
        // 1 on the shoreline, 0.75 at a distance of 5 and 0 from 20 on, on land and sea alike.
        t.Near = MathHelpers::Saturate(1.0f - 0.05f * MathHelpers::Abs(d));
        float deep;
        // Fills both t.Depth and deep; deep then fades out hills and mountains.
        OceanTerms(x, z, d, t.Depth, deep);
        float m = MountainFactor(x, z);
        t.Plains1 = SimplexNoise::OctavedNoise2(2, x, z, 0.001f / HorizontalScale, 1.97f, 0.8f);
        t.Plains2 = SimplexNoise::OctavedNoise2(2, x, z, 0.0017f / HorizontalScale, 1.93f, 0.7f);
        // Hills begin at a mountain factor of 0.6 and reach full weight at 1, but vanish at the
        // shoreline. Mountains, with a fraction of 0.15, begin at 0.85 and are not held back by
        // the shore.
        t.Hills = ((1.0f - deep) * (1.0f - t.Near)) * MathHelpers::Saturate((m - 0.6f) / 0.4f);
        t.Mountains = (1.0f - deep) * MathHelpers::Saturate((m - (1.0f - MountainsFraction)) / MountainsFraction);
        // Recentred around 0 so that hills can also dip, unlike the mountain noise. Neither
        // frequency is divided by HorizontalScale, so this detail keeps its size in stretched
        // worlds.
        t.HillNoise = 2.0f * SimplexNoise::OctavedNoise2(3, x, z, 0.02f, 1.93f, 0.8f) - 1.0f;
        t.MountainNoise = SimplexNoise::OctavedNoise2(4, x, z, 0.004f, 1.98f, 0.9f);
        t.BankSharpness = 60.0f;
        t.OpenBankSharpness = 30.0f;
        return CombineHeight(x, z, d, t);
    }

    // Maps noise to a level from 0 to 15, where a shift of 1 is worth one level. Noise 0.5 with
    // bias 1.6 gives 0.4, then 6.4, so level 6. If the unclamped term is -1 and the shift 4, the
    // newer formula gives 0 but the older one 4.
    int TerrainGeneratorA::ClimateLevel(float x, float z, const Engine::Vector2& offset, float shift,
                                        const ClimateNoise& newer, const ClimateNoise& older) const
    {
        const ClimateNoise& noise = NewClimate ? newer : older;
        float n = SimplexNoise::OctavedNoise2(noise.Octaves, x + offset.X, z + offset.Y,
                                              noise.Frequency / HorizontalScale, noise.Lacunarity, noise.Gain);
        // The old formulas shift after the clamp, so the shift moves the ends of the range too.
        float t = NewClimate ? MathHelpers::Saturate((4.0f * n - noise.Bias) + shift / 16.0f)
                             : MathHelpers::Saturate(4.0f * n - noise.Bias) + shift / 16.0f;
        // The clamp is needed in both cases: a term of 1 gives 16, and the older formula can leave
        // 0..1 altogether.
        return MathHelpers::Clamp(Engine::IntArithmetic::SaturatingToInt(t * 16.0f), 0, 15);
    }

    int TerrainGeneratorA::Temperature(float x, float z) const
    {
        return ClimateLevel(x, z, TemperatureNoiseOffset, WorldSettings->TemperatureOffset,
                            ClimateNoise{5, 0.0015f, 2.0f, 0.7f, 1.6f}, ClimateNoise{4, 0.0006f, 1.93f, 1.0f, 1.6f});
    }

    int TerrainGeneratorA::Humidity(float x, float z) const
    {
        return ClimateLevel(x, z, HumidityNoiseOffset, WorldSettings->HumidityOffset,
                            ClimateNoise{5, 0.0012f, 2.0f, 0.7f, 1.2f}, ClimateNoise{5, 0.0008f, 1.97f, 1.0f, 1.5f});
    }

    // Only subtracts, so 0 is the best score: 0 to 10 from the shore on land, low mountain factor,
    // temperature from 10, humidity from 2 and gentle ground.
    float TerrainGeneratorA::SpawnScore(int x, int z) const
    {
        float fx = static_cast<float>(x), fz = static_cast<float>(z);
        float score = 0.0f;
        float d = ShoreDistance(fx, fz);
        float m = MountainFactor(fx, fz);
        int t = Temperature(fx, fz);
        int u = Humidity(fx, fz);
        if (d < 0.0f)
            score -= 1.0f;
        if (d > 10.0f)
            score -= 1.0f;
        if (m > 0.66f)
            score -= 0.5f;
        if (t < 10)
            score -= 1.0f;
        if (u < 2)
            score -= 0.5f;
        float h = SurfaceHeight(fx, fz);
        // Lowest and highest of the centre and the four corners of a 10 by 10 square; one value
        // outside 64..75 costs the point.
        float lo = MathHelpers::Min(
            h, MathHelpers::Min4(SurfaceHeight(fx - 5.0f, fz - 5.0f), SurfaceHeight(fx - 5.0f, fz + 5.0f),
                                 SurfaceHeight(fx + 5.0f, fz - 5.0f), SurfaceHeight(fx + 5.0f, fz + 5.0f)));
        float hi = MathHelpers::Max(
            h, MathHelpers::Max4(SurfaceHeight(fx - 5.0f, fz - 5.0f), SurfaceHeight(fx - 5.0f, fz + 5.0f),
                                 SurfaceHeight(fx + 5.0f, fz - 5.0f), SurfaceHeight(fx + 5.0f, fz + 5.0f)));
        if (lo < 64.0f || hi > 75.0f)
            score -= 1.0f;
        return score;
    }

    // Falls with y and, without displacement and floor term, crosses 0 exactly at the surface
    // height.
    float TerrainGeneratorA::ShapeDensity(float x, float y, float z, float height, float mountain) const
    {
        // The 3D noise acts in mountains only: the weight is 0.1 at a factor of 0.8, 0.55 at 0.9,
        // 1 at 1 and 0 below about 0.78.
        float weight = MathHelpers::Saturate(0.9f * (mountain - 0.8f) / 0.2f + 0.1f);
        // Fades the noise out towards the surface: 0 at the offset height and above, full from 5
        // units below it.
        float fade = MathHelpers::Saturate(((height - Density3DHeightOffset) - y) * 0.2f);
        float amplitude = (Density3DAmplitude * weight) * fade;
        float n = SimplexNoise::OctavedNoise3(3, x, y + 1000.0f, z, 0.008f, 2.0f, 0.75f);
        // The base can be negative and the exponent is a fraction, for which an ordinary power has
        // no real result; the sign is therefore carried separately.
        float displacement = amplitude * MathHelpers::SignedPow(2.0f * n - 1.0f, Density3DExponent);
        // Adds 4 for every unit below the floor level, which outweighs the noise further down:
        // with level 55, y = 50 gains 20.
        float floor = 4.0f * (DensityFloorLevel - y);
        return (height - (y + displacement)) + (floor > 0.0f ? floor : 0.0f);
    }

    bool TerrainGeneratorA::IsSandyColumn(float shoreDistance, float mountainFactor, int temperature,
                                          int humidity) const
    {
        // Either hot and dry, or within 12 of the shoreline whatever the climate; the shore rule
        // gives way to mountains earlier, at 0.9 instead of 0.95.
        return (temperature > 8 && humidity < 8 && mountainFactor < 0.95f) ||
               (MathHelpers::Abs(shoreDistance) < 12.0f && mountainFactor < 0.9f);
    }

    // Seeds a source for this chunk and passes this terrain's rules to the shared layering
    // routine; the mix factor is 1 for sets 1 and 2 and 2 for set 3.
    void TerrainGeneratorA::LaySurfaceLayers(TerrainChunk& chunk, const ContentFlags& seeThrough) const
    {
        // Without the frozen covering every top cell draws once, so drawing after the content is
        // chosen keeps the sequence of the draws.
        LegacyRandom random(SurfaceLayerSeed(chunk));
        SurfaceLayerRules rules;
        rules.HeightTermStart = 85;
        rules.FrozenCovering = false;
        rules.MixFactor = SurfaceMixFactor;
        LaySurfaceLayersWith(chunk, random, seeThrough, rules);
    }
} // namespace Game
