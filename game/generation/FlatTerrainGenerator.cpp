/*
 * Generates flat land with one ground level and one climate, bounded by shores that wander with
 * noise. The constructor finds the world's settings and derives the corner, the optional island
 * size and the noise of the four shores; the const methods only read these. ShoreDistance is the
 * centre: pass 1 lays ground where it is not negative and ocean elsewhere, and the spawn search
 * uses it to find a place just inside the shore. Pass 2 must follow pass 1, since it marks the
 * tops of the fluids laid there.
 */
#include "game/generation/FlatTerrainGenerator.h"

#include <limits>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "engine/math/IntArithmetic.h"
#include "engine/math/MathHelpers.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/common/GameRandom.h"
#include "game/common/SimplexNoise.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldFormatVersions.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    using Engine::MathHelpers;

    namespace
    {
        // Octaves of the shore noise for a frequency: about one per halving down to a wavelength of
        // a few cells, 1 to 7.
        float ShoreOctaveCount(float frequency)
        {
            // A frequency of 0.01 gives log2(100) = 6.6, less 1 is 5.6, so 5 octaves. The cut to a
            // whole number comes after the clamp and so cannot leave the range.
            float octaves =
                MathHelpers::Clamp(MathHelpers::Log(1.0f / frequency) / MathHelpers::Log(2.0f) - 1.0f, 1.0f, 7.0f);
            return static_cast<float>(static_cast<int>(octaves));
        }

        // A shift of 0 gives level 12, a shift of 5 is held at 15 and one of -20 at 0. The sum is
        // made in 64 bits because a saturated shift plus 12 would overflow an int.
        int ClimateLevel(float shift)
        {
            // Huge shifts saturate rather than wrap round to the other end.
            int64_t level = static_cast<int64_t>(Engine::IntArithmetic::SaturatingToInt(shift)) + 12;
            return static_cast<int>(MathHelpers::Clamp(level, int64_t{0}, int64_t{15}));
        }
    } // namespace

    FlatTerrainGenerator::FlatTerrainGenerator(Game::TerrainSubsystem& terrainSubsystem)
        : TerrainSubsystem(&terrainSubsystem)
    {
        Entities::EntityContainer* container = terrainSubsystem.Container();
        // The settings are looked up through the container, so without one construction stops here
        // instead of leaving a generator that fails at its first chunk.
        if (!container)
            throw Engine::InvalidOperationException("The terrain subsystem belongs to no entity container.");
        WorldInfoSubsystem* worldInfo = container->FindSubsystem<WorldInfoSubsystem>(true);
        WorldSettings = worldInfo->WorldSettings;
        // Flat worlds made before format 29 have their corner far from the world's origin.
        std::string_view version = WorldSettings->CreationFormatVersion;
        Origin = version.compare(WorldFormatVersions::Text(29)) < 0 ? Engine::Vector2(2001.0f, 2001.0f)
                                                                    : Engine::Vector2(-199.0f, -199.0f);
        // Stays empty in other modes, which ShoreDistance takes as land without an end towards +X
        // and +Z.
        if (WorldSettings->TerrainGenerationMode == TerrainGenerationMode::FlatIsland)
            IslandExtent = WorldSettings->IslandSize;
        float variation = WorldSettings->FlatShapeFactor;
        Engine::Vector2 extent(400.0f, 400.0f);
        // The shores of small islands wander less: a width of 50 allows at most 200 cells instead
        // of 400, before the shape factor is applied.
        if (IslandExtent)
            extent = Engine::Vector2(MathHelpers::Min(4.0f * IslandExtent->X, 400.0f),
                                     MathHelpers::Min(4.0f * IslandExtent->Y, 400.0f));
        // With an extent of 400, a factor of 0.5 gives an amplitude of 0.25 * 400 = 100 and a
        // frequency of 0.75 / 100 = 0.0075. At factor 0 the amplitude is 0 and the frequency
        // infinite, which is why ShoreDistance skips the noise without amplitude.
        float square = MathHelpers::Pow(variation, 2.0f);
        ShoreAmplitude = Engine::Vector2(square * extent.X, square * extent.Y);
        float wavelength = 0.5f + (1.0f - 0.5f) * variation;
        ShoreFrequency = Engine::Vector2(wavelength / ShoreAmplitude.X, wavelength / ShoreAmplitude.Y);
        ShoreOctaves = Engine::Vector2(ShoreOctaveCount(ShoreFrequency.X), ShoreOctaveCount(ShoreFrequency.Y));
        // The offsets follow from the stored number alone, so the same number gives the same
        // shores whenever the generator is built. Their order matters, as ShoreDistance ties each
        // index to one shore.
        GameRandom random(worldInfo->StoredInt);
        for (float& offset : ShoreNoiseOffsets)
            offset = random.Float(-2000.0f, 2000.0f);
    }

    int FlatTerrainGenerator::SeaLevel() const
    {
        // Wraps round on overflow, where a plain int sum would be undefined.
        return Engine::IntArithmetic::WrapAdd(WorldSettings->TerrainLevel, WorldSettings->SeaLevelOffset);
    }

    float FlatTerrainGenerator::ShoreDistance(float x, float z) const
    {
        // How far a shore wanders at u: along z for the west and east shores (offsets 0 and 1), along
        // x for the south and north ones (offsets 2 and 3). Without amplitude there is no noise.
        auto wander = [this](float u, int offset, float amplitude, float octaves, float frequency)
        {
            // The negated test also turns a NaN amplitude into no wander.
            if (!(amplitude > 0.0f))
                return 0.0f;
            return amplitude * SimplexNoise::OctavedNoise1(static_cast<int>(octaves), u + ShoreNoiseOffsets[offset],
                                                           frequency, 2.0f, 0.6f);
        };
        float a0 = wander(z, 0, ShoreAmplitude.X, ShoreOctaves.X, ShoreFrequency.X);
        float a1 = wander(z, 1, ShoreAmplitude.X, ShoreOctaves.X, ShoreFrequency.X);
        float b0 = wander(x, 2, ShoreAmplitude.Y, ShoreOctaves.Y, ShoreFrequency.Y);
        float b1 = wander(x, 3, ShoreAmplitude.Y, ShoreOctaves.Y, ShoreFrequency.Y);
        Engine::Vector2 p0(Origin.X + a0, Origin.Y + b0);
        // Next to the largest float the corner and the wander vanish, so without an island size
        // the two far shores never give the smallest distance.
        constexpr float Far = std::numeric_limits<float>::max();
        Engine::Vector2 size = IslandExtent ? *IslandExtent : Engine::Vector2(Far, Far);
        Engine::Vector2 p1((Origin.X + size.X) + a1, (Origin.Y + size.Y) + b1);
        // The nearest shore decides, and the result is positive only inside all four. With
        // straight shores at x = 0 and x = 100 and the other two far off, x = 10 gives 10, x = 95
        // gives 5 and x = -10 gives -10.
        return MathHelpers::Min4(x - p0.X, p1.X - x, z - p0.Y, p1.Y - z);
    }

    Engine::Vector3 FlatTerrainGenerator::FindSpawnPosition() const
    {
        float level = static_cast<float>(WorldSettings->TerrainLevel);
        // Tries 81 by 81 points, 10 cells apart, around the corner and takes the first that lies 1
        // to 20 cells inside a shore. With straight shores and no island size that is the corner
        // plus 10 on both axes. If no point fits, the corner itself is returned, whatever lies
        // there.
        for (int a = -400; a <= 400; a += 10)
            for (int b = -400; b <= 400; b += 10)
            {
                Engine::Vector2 p(Origin.X + static_cast<float>(a), Origin.Y + static_cast<float>(b));
                float d = ShoreDistance(p.X, p.Y);
                if (d >= 1.0f && d <= 20.0f)
                    return Engine::Vector3(p.X, level, p.Y);
            }
        return Engine::Vector3(Origin.X, level, Origin.Y);
    }

    void FlatTerrainGenerator::GenerateChunkPass1(TerrainChunk& chunk) const
    {
        const int groundLevel = WorldSettings->TerrainLevel;
        const int ground = CellValue::Content(WorldSettings->TerrainBlockIndex);
        const int ocean = CellValue::Content(WorldSettings->TerrainOceanBlockIndex);
        const int seaLevel = SeaLevel();
        // Top ground of content 8 stands on ordinary ground.
        const int below = ground == 8 ? 2 : ground;
        int* cells = chunk.Cells.data();
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                float wx = static_cast<float>(chunk.Origin.X + x);
                float wz = static_cast<float>(chunk.Origin.Y + z);
                int temperature = Temperature(wx, wz);
                int humidity = Humidity(wx, wz);
                chunk.SetTemperatureLocal(x, z, temperature);
                chunk.SetHumidityLocal(x, z, humidity);
                // A distance of exactly 0 counts as land.
                bool land = !(ShoreDistance(wx, wz) < 0.0f);
                int* column = cells + TerrainChunk::CellIndex(x, 0, z);
                // With ground level 64 and sea level 66, a land column has content 1 at y = 0 and
                // 1, then below up to 63, ground at 64, ocean at 65 and 66, and 0 above. Off the
                // land, ocean starts at y = 2.
                for (int y = 0; y < 256; ++y)
                {
                    int content;
                    if (y < 2)
                        content = 1;
                    else if (land && y < groundLevel)
                        content = below;
                    else if (land && y == groundLevel)
                        content = ground;
                    else
                        content = y <= seaLevel ? ocean : 0;
                    // The bare content becomes the whole cell value, so the other bits start at 0
                    // and nothing the cell held before survives.
                    column[y] = content;
                }
            }
    }

    void FlatTerrainGenerator::GenerateChunkPass2(TerrainChunk& chunk) const
    {
        MarkFluidTops(chunk, FluidLikeContents());
    }

    // Flat land is complete after pass 2, so the last two passes leave the chunk as it is.
    void FlatTerrainGenerator::GenerateChunkPass3(TerrainChunk& /*chunk*/) const {}

    void FlatTerrainGenerator::GenerateChunkPass4(TerrainChunk& /*chunk*/) const {}

    float FlatTerrainGenerator::SurfaceHeight(float /*x*/, float /*z*/) const
    {
        return static_cast<float>(WorldSettings->TerrainLevel);
    }

    int FlatTerrainGenerator::Temperature(float /*x*/, float /*z*/) const
    {
        return ClimateLevel(WorldSettings->TemperatureOffset);
    }

    int FlatTerrainGenerator::Humidity(float /*x*/, float /*z*/) const
    {
        return ClimateLevel(WorldSettings->HumidityOffset);
    }

    float FlatTerrainGenerator::MountainFactor(float /*x*/, float /*z*/) const
    {
        return 0.0f;
    }

    void FlatTerrainGenerator::MarkFluidTops(TerrainChunk& chunk, const ContentFlags& fluids)
    {
        int* cells = chunk.Cells.data();
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                int* column = cells + TerrainChunk::CellIndex(x, 0, z);
                int previous = 0;
                // Going down, a fluid cell is marked when the cell above holds another content: in
                // one fluid from 60 to 64 only 64 gets the bit. A fluid beneath a different fluid
                // or beneath solid ground is marked too. Since previous starts at 0, a fluid at y
                // = 255 also counts as a top.
                for (int y = 255; y >= 0; --y)
                {
                    int value = column[y];
                    int content = CellValue::Content(value);
                    // The bit is added with OR, so the cell's other data bits are kept and marking
                    // a column again changes nothing.
                    if (content != Contents::Air && content != previous && fluids[static_cast<std::size_t>(content)])
                        column[y] = CellValue::Make(content, 0, CellValue::Data(value) | 16);
                    previous = content;
                }
            }
    }

    // Without the sanitizer's dynamic type check: it needs the block types' type information in
    // every program that links this file.
    __attribute__((no_sanitize("vptr"))) FlatTerrainGenerator::ContentFlags FlatTerrainGenerator::FluidLikeContents()
    {
        ContentFlags flags{};
        // The class of the registered block decides, so a new block derived from FluidLikeBlock is
        // marked without a change here. A null block would give a null cast and count as no fluid.
        for (int content = 0; content < static_cast<int>(flags.size()); ++content)
            flags[static_cast<std::size_t>(content)] =
                dynamic_cast<const FluidLikeBlock*>(BlockRegistry::Block(content)) != nullptr;
        return flags;
    }
} // namespace Game
