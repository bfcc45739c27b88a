/*
 * Computes the shore lines, spawn point, surface height and chunk passes that the noise terrains
 * share, leaving the climate fields, density and sand rule to virtual calls. A chunk must go
 * through the passes in order: the first two store climate and then shape for half of the rows
 * each, the third covers the finished ground and works the underground, and the fourth hands over
 * to the finishing pass. Shape generation turns coarse density samples into cells by
 * interpolation. Two shortcuts save work without deciding the result: a per-thread memory of the
 * last shaped chunk, and a cache that can supply the first three passes whole.
 */
#include "game/generation/NoiseTerrainGenerator.h"

#include <atomic>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/common/GameRandom.h"
#include "game/common/SimplexNoise.h"
#include "game/generation/FallenLogStep.h"
#include "game/generation/FinishingPass.h"
#include "game/generation/LegacyRandom.h"
#include "game/generation/SampleGrid2D.h"
#include "game/generation/SampleGrid3D.h"
#include "game/generation/TreePlacement.h"
#include "game/generation/UndergroundFeatures.h"
#include "game/subsystems/blocks/support/AttachedBlockBehaviourSubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#include <emmintrin.h>
// Picks the four-lane branch of the cell fill. The scalar branch makes the same comparisons and
// additions, so a change to either has to be made in both, or the ground would depend on the build
// target.
#define CW_FILL_SSE2 1
#endif

namespace Game
{
    using Engine::MathHelpers;

    namespace
    {
        // Numbers the generators, so that what one worked out is never taken for another's.
        std::atomic<std::uint64_t> generatorsMade{0};

        // The mountain factors of the columns of the chunk whose shape this thread made last (rows
        // z set in the row bits as their half is made), for the chunk's surface layers. The factors
        // depend on the generator and the column alone.
        struct ShapedColumns
        {
            // Zero matches no generator, because the numbers start at 1, so a fresh thread finds
            // nothing to reuse.
            std::uint64_t Generator = 0;
            int ChunkX = 0, ChunkZ = 0;
            // Bit z is set once row z is stored: the first half sets 0x00FF, the second 0xFF00,
            // and only 0xFFFF makes the factors usable for the surface layers.
            std::uint32_t Rows = 0;
            // Indexed 16 * x + z with chunk-local columns.
            std::array<float, 256> Mountain{};
            // The density samples of the row at world z EdgeZ across the whole chunk (5 x 33, by x
            // sample then level), which the next half starts from.
            bool EdgeKnown = false;
            // With a chunk origin of z 32 the first half ends on the samples at 40, which is
            // exactly where the second half begins.
            int EdgeZ = 0;
            std::array<float, 5 * 33> Edge{};
        };
        // Being per thread, it needs no lock. If another thread makes the second half or the
        // surface, that thread finds no match and works the values out again, with the same
        // result.
        thread_local ShapedColumns shapedColumns;
    } // namespace

#if CW_FILL_SSE2
    namespace
    {
        // Lanes of a where the mask is set, of b elsewhere.
        inline __m128i Select(__m128i mask, __m128i a, __m128i b)
        {
            // Works bit by bit, so each mask lane must be all ones or all zeros, as the SSE
            // comparisons leave it.
            return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
        }
    } // namespace
#endif

    // The number is taken by pre-increment, so the first generator is 1 and 0 stays free to mean
    // none. Numbers are not reused, which a comparison by address could not promise once a
    // generator has been destroyed and another made.
    NoiseTerrainGenerator::NoiseTerrainGenerator(Game::TerrainSubsystem& terrainSubsystem,
                                                 const SpawnSearchGrid& spawnGrid)
        : TerrainSubsystem(&terrainSubsystem), spawnGrid(spawnGrid), treeCache(std::make_shared<ChunkTreeCache>()),
          firstPasses(std::make_shared<FirstPassesCache>()), instance(++generatorsMade)
    {
        Entities::EntityContainer* container = terrainSubsystem.Container();
        if (!container)
            throw Engine::InvalidOperationException("The terrain subsystem belongs to no entity container.");
        SupportBehaviour = container->FindSubsystem<AttachedBlockBehaviourSubsystem>(true);
        WorldInfoSubsystem* worldInfo = container->FindSubsystem<WorldInfoSubsystem>(true);
        WorldSettings = worldInfo->WorldSettings;
        Seed = worldInfo->StoredInt;
        // From here on the presence of IslandExtent, not the mode, tells the shore functions
        // whether there are far shores.
        if (WorldSettings->TerrainGenerationMode == TerrainGenerationMode::Island)
            IslandExtent = WorldSettings->IslandSize;
    }

    NoiseTerrainGenerator::~NoiseTerrainGenerator() = default;

    // Without the sanitizer's dynamic type check: it needs the block types' type information in
    // every program that links this file.
    __attribute__((no_sanitize("vptr"))) NoiseTerrainGenerator::ContentFlags NoiseTerrainGenerator::SeeThroughContents()
    {
        // The array has one entry for each value of a cell's low ten bits, so a masked cell value
        // can index it without a bounds check.
        ContentFlags flags{};
        for (int content = 0; content < static_cast<int>(flags.size()); ++content)
            flags[static_cast<std::size_t>(content)] = BlockRegistry::Block(content)->IsTransparent;
        return flags;
    }

    void NoiseTerrainGenerator::SetShoreFromIsland()
    {
        // Without an island the largest float drives both clamps to their upper ends, 150 and 3.
        // An island whose smaller side is 40 gets an amplitude of 80 and a scale of 1.6, so the
        // shores of a small island wander less. The lower limit of 0.5 also keeps the scale fit to
        // divide by.
        float s = std::numeric_limits<float>::max();
        if (IslandExtent)
            s = IslandExtent->Y > IslandExtent->X ? IslandExtent->X : IslandExtent->Y;
        ShoreAmplitude = MathHelpers::Clamp(2.0f * s, 0.0f, 150.0f);
        ShoreScale = MathHelpers::Clamp(0.04f * s, 0.5f, 3.0f);
    }

    int NoiseTerrainGenerator::SeaLevel() const
    {
        return 64 + WorldSettings->SeaLevelOffset;
    }

    Engine::Vector3 NoiseTerrainGenerator::FindSpawnPosition() const
    {
        // Starting from the lowest float lets any finite score above it win, however negative.
        // With the default grid 200 steps, 3 offsets and 2 shore lines make 1200 candidates.
        float bestScore = std::numeric_limits<float>::lowest();
        Engine::Vector2 best;
        for (int i = 0; i < spawnGrid.IEnd; i += spawnGrid.IStep)
            for (int j = spawnGrid.JStart; j <= spawnGrid.JEnd; j += spawnGrid.JStep)
                for (int k = 0; k < 2; ++k)
                {
                    float x, z;
                    // The first shore line is followed along z and the second along x; the offset
                    // j then moves the candidate inland, across the line. As the first of equal
                    // scores wins, ties go to the smaller i, then the smaller j, then the first
                    // line.
                    if (k == 0)
                    {
                        z = Origin.Y + static_cast<float>(i);
                        x = ShoreLineX(z) + static_cast<float>(j);
                    }
                    else
                    {
                        x = Origin.X + static_cast<float>(i);
                        z = ShoreLineZ(x) + static_cast<float>(j);
                    }
                    // The score is that of the whole cell, while the position kept is the exact
                    // one.
                    float score = SpawnScore(Terrain::ToCell(x), Terrain::ToCell(z));
                    // Of equal scores the first wins; a NaN never does.
                    if (score > bestScore)
                    {
                        best = Engine::Vector2(x, z);
                        bestScore = score;
                    }
                }
        // The height comes from the height function and not from cells, so no chunk has to exist
        // yet.
        return Engine::Vector3(best.X, SurfaceHeight(best.X, best.Y), best.Y);
    }

    float NoiseTerrainGenerator::ShoreLineX(float z) const
    {
        // Dividing the frequency by ShoreScale stretches the bends. This line reads the noise
        // along its first axis and ShoreLineZ along its second, so the two shores get different
        // shapes from one noise.
        return Origin.X + ShoreAmplitude * SimplexNoise::OctavedNoise2(4, z, 0.0f, 0.005f / ShoreScale, 1.95f, 1.0f);
    }

    float NoiseTerrainGenerator::ShoreLineZ(float x) const
    {
        return Origin.Y + ShoreAmplitude * SimplexNoise::OctavedNoise2(4, 0.0f, x, 0.005f / ShoreScale, 1.95f, 1.0f);
    }

    float NoiseTerrainGenerator::ShoreDistance(float x, float z) const
    {
        // Each helper fills only the fields that depend on its own coordinate and leaves the
        // others 0, so the row's and the column's results have to be merged before use.
        ShoreLines lines = ShoreLinesOfRow(z);
        ShoreLines column = ShoreLinesOfColumn(x);
        lines.Z = column.Z;
        lines.FarZ = column.FarZ;
        return ShoreDistanceFromLines(x, z, lines);
    }

    NoiseTerrainGenerator::ShoreLines NoiseTerrainGenerator::ShoreLinesOfRow(float z) const
    {
        return ShoreLines{ShoreLineX(z), 0.0f, IslandExtent ? ShoreLineX(z + 1000.0f) : 0.0f, 0.0f};
    }

    NoiseTerrainGenerator::ShoreLines NoiseTerrainGenerator::ShoreLinesOfColumn(float x) const
    {
        return ShoreLines{0.0f, ShoreLineZ(x), 0.0f, IslandExtent ? ShoreLineZ(x + 1000.0f) : 0.0f};
    }

    float NoiseTerrainGenerator::ShoreDistanceFromLines(float x, float z, const ShoreLines& lines) const
    {
        // Positive is inland and negative at sea, and the worst side decides: 30 cells past the
        // first line but 10 short of the second gives -10.
        float a = x - lines.X;
        float b = z - lines.Z;
        if (!IslandExtent)
            return MathHelpers::Min(a, b);
        // The far shores are the same lines 1000 cells further along, moved by the island's size.
        float c = (lines.FarX + IslandExtent->X) - x;
        // The sign is turned round for the far shores, so that land lies before them: with FarX 20
        // and a size of 400, x 410 is 10 cells inside.
        float d = (lines.FarZ + IslandExtent->Y) - z;
        return MathHelpers::Min4(a, b, c, d);
    }

    void NoiseTerrainGenerator::OceanTerms(float x, float z, float d, float& depth, float& deep) const
    {
        // The shelf is subtracted from both results below, so where the sine is positive the sea
        // floor is lifted back towards the plain.
        float shelf = MathHelpers::Saturate(MathHelpers::Sin(OceanShelfScale * d));
        float slopeNoise =
            SimplexNoise::OctavedNoise2(1, x + MountainNoiseOffset.X, z + MountainNoiseOffset.Y, 0.01f, 2.0f, 0.5f);
        float u = MathHelpers::SignedPow(2.0f * slopeNoise - 1.0f, 0.5f);
        // Grows linearly with the distance out to sea, at a slope that varies with the noise from
        // place to place, and stops at 1, which CombineHeight turns into 50 cells.
        depth =
            MathHelpers::Saturate(MathHelpers::Saturate(-(OceanSlope + OceanSlopeVariation * u) * d) - 0.85f * shelf);
        // Before the shelf is taken off, this is 0 up to 10 cells out, 0.5 at 20 and 1 from 30 on.
        deep = MathHelpers::Saturate(MathHelpers::Saturate(0.05f * (-d - 10.0f)) - shelf);
    }

    float NoiseTerrainGenerator::CombineHeight(float x, float z, float d, const HeightTerms& t) const
    {
        // The plains' relief fades out as Near approaches 1.
        float plains = 1.0f - t.Near;
        // Heights are relative to 64 until the end. The mountain noise is mapped from 0..1 to
        // -0.5..1, so noise below one third digs valleys under the plain instead of raising peaks.
        float h = -50.0f * t.Depth + HeightBias + 8.0f * (plains * t.Plains1) + -6.0f * (plains * t.Plains2) +
                  MountainsHeight * t.Mountains * (1.5f * t.MountainNoise - 0.5f) + HillsHeight * t.Hills * t.HillNoise;
        // The shore term is 1 at the waterline, 0.5 at 15 cells inland and 0 from 30 on, so the
        // open bank sharpness takes over near the sea as well as in hills and mountains. The bed
        // depth below leaves that term out.
        float wide = MathHelpers::Saturate(t.Mountains + 0.5f * t.Hills + MathHelpers::Saturate(1.0f - d / 30.0f));
        float bed = MathHelpers::Saturate(t.Mountains + 0.5f * t.Hills);
        float r = SimplexNoise::OctavedNoise2(4, x + RiverNoiseOffset.X, z + RiverNoiseOffset.Y, 0.001f, 2.0f, 0.5f);
        // Rivers follow the curve where the noise is 0.5. With a sharpness of 10 the river is at
        // full strength while |2r - 1| is at most 0.05 and gone from 0.15 on.
        float river = MathHelpers::Saturate(1.5f - MathHelpers::Lerp(t.BankSharpness, t.OpenBankSharpness, wide) *
                                                       MathHelpers::Abs(2.0f * r - 1.0f));
        // Moves the height towards a bed 2 cells below 64 on flat land and 4 below in hills and
        // mountains, by the river's strength. Where the ground already lies below the bed this
        // would raise it, so the next line keeps the lower of the two.
        float cut = h + (MathHelpers::Lerp(-2.0f, -4.0f, bed) - h) * (RiversStrength * river);
        float result = 64.0f + (h > cut ? cut : h);
        if (10.0f > result)
            return 10.0f;
        if (result > 251.0f)
            return 251.0f;
        return result;
    }

    void NoiseTerrainGenerator::GenerateChunkPass1(TerrainChunk& chunk) const
    {
        // When the cache supplies the chunk, its climate, ground, surface and underground are all
        // in place, so running a later step of passes 1 to 3 again would work on finished cells.
        if (firstPasses->Take(chunk))
            return;
        // Climate has to come first, because the cell fill reads the stored temperature and
        // humidity to choose the ground contents.
        GenerateClimate(chunk, 0, 0, 16, 8);
        GenerateTerrainShape(chunk, 0, 0, 16, 8);
    }

    void NoiseTerrainGenerator::GenerateChunkPass2(TerrainChunk& chunk) const
    {
        if (firstPasses->Taken(chunk, false))
            return;
        GenerateClimate(chunk, 0, 8, 16, 16);
        GenerateTerrainShape(chunk, 0, 8, 16, 16);
    }

    void NoiseTerrainGenerator::GenerateChunkPass4(TerrainChunk& chunk) const
    {
        // Runs whether or not the earlier passes came from the cache, as the cache covers only the
        // first three.
        FinishingPass::Run(*this, Version(), chunk);
    }

    void NoiseTerrainGenerator::GenerateChunkPass3(TerrainChunk& chunk) const
    {
        if (firstPasses->Taken(chunk, true))
            return;
        // Needs both halves of the shape, since it searches whole columns for their top. The
        // underground steps come after it, so tunnels cut through the finished surface, and the
        // logs are placed last on what remains.
        LaySurfaceLayers(chunk);
        if (BrushStepsEnabled)
        {
            UndergroundFeatures::PaintClusters(*this, chunk);
            UndergroundFeatures::PaintPocketsAndPools(*this, chunk);
            UndergroundFeatures::CarveTunnels(*this, chunk);
        }
        if (FinishingStepsEnabled)
        {
            FallenLogStep::PlaceFallenLogs(*this, Version(), chunk);
        }
    }

    void NoiseTerrainGenerator::CheckColumnRange(int x0, int z0, int x1, int z1)
    {
        // An empty range passes. The upper limit of 16 also protects the fixed arrays of 16 and
        // 256 entries that the callers fill.
        if (x0 < 0 || z0 < 0 || x1 > 16 || z1 > 16 || x0 > x1 || z0 > z1)
            throw Engine::ArgumentOutOfRangeException("The columns lie outside the chunk.");
    }

    int32_t NoiseTerrainGenerator::SurfaceLayerSeed(const TerrainChunk& chunk) const
    {
        // Added as unsigned, so that large seeds and negative chunk coordinates wrap round instead
        // of overflowing a signed int. Seed 7 with chunk (2, 3) gives 7 + 2 + 303 = 312.
        return static_cast<int32_t>(static_cast<uint32_t>(Seed) + static_cast<uint32_t>(chunk.Coords.X) +
                                    101u * static_cast<uint32_t>(chunk.Coords.Y));
    }

    void NoiseTerrainGenerator::GenerateClimate(TerrainChunk& chunk, int x0, int z0, int x1, int z1) const
    {
        CheckColumnRange(x0, z0, x1, z1);
        for (int x = x0; x < x1; ++x)
            for (int z = z0; z < z1; ++z)
            {
                // The fields are sampled at world positions, which lets them run on across chunk
                // borders, while the results are stored by local column.
                float wx = static_cast<float>(chunk.Origin.X + x);
                float wz = static_cast<float>(chunk.Origin.Y + z);
                int temperature = Temperature(wx, wz);
                int humidity = Humidity(wx, wz);
                chunk.SetTemperatureLocal(x, z, temperature);
                chunk.SetHumidityLocal(x, z, humidity);
            }
    }

    void NoiseTerrainGenerator::GenerateTerrainShape(TerrainChunk& chunk, int x0, int z0, int x1, int z1) const
    {
        CheckColumnRange(x0, z0, x1, z1);
        // The range is worked in blocks of 4 by 4 columns, so both sides have to be multiples of
        // 4: a half of 16 by 8 has 5 by 3 sample columns and 4 by 2 blocks.
        int nx = x1 - x0, nz = z1 - z0;
        int bx = chunk.Origin.X + x0, bz = chunk.Origin.Y + z0;
        SampleGrid2D shore(nx, nz);
        SampleGrid2D mountain(nx, nz);
        // The first shore line depends on z alone and the second on x alone: each is found once per
        // row and once per column.
        std::array<ShoreLines, 16> columnLines;
        for (int i = 0; i < nx; ++i)
            columnLines[static_cast<std::size_t>(i)] = ShoreLinesOfColumn(static_cast<float>(bx + i));
        for (int k = 0; k < nz; ++k)
        {
            float wz = static_cast<float>(bz + k);
            ShoreLines lines = ShoreLinesOfRow(wz);
            for (int i = 0; i < nx; ++i)
            {
                float wx = static_cast<float>(bx + i);
                const ShoreLines& column = columnLines[static_cast<std::size_t>(i)];
                // Only the column's part changes along the row; X and FarX stay as the row set
                // them.
                lines.Z = column.Z;
                lines.FarZ = column.FarZ;
                shore.Set(i, k, ShoreDistanceFromLines(wx, wz, lines));
                mountain.Set(i, k, MountainFactor(wx, wz));
            }
        }

        // What this thread keeps of the chunk's shape between its halves (only for whole rows).
        ShapedColumns* shaped = x0 == 0 && x1 == 16 ? &shapedColumns : nullptr;
        // For a narrower range the pointer is null, and the thread's memory is neither read nor
        // changed.
        if (shaped)
        {
            // Another chunk or generator empties the memory, so that rows of two chunks are never
            // mixed under one set of row bits. The second half of the same chunk adds to it.
            if (shaped->Generator != instance || shaped->ChunkX != chunk.Coords.X || shaped->ChunkZ != chunk.Coords.Y)
            {
                shaped->Generator = instance;
                shaped->ChunkX = chunk.Coords.X;
                shaped->ChunkZ = chunk.Coords.Y;
                shaped->Rows = 0;
                shaped->EdgeKnown = false;
            }
            for (int k = 0; k < nz; ++k)
            {
                // The grid counts rows from z0, while the memory counts them from the chunk's
                // edge, hence z0 + k.
                for (int i = 0; i < 16; ++i)
                    shaped->Mountain[static_cast<std::size_t>(i * 16 + z0 + k)] = mountain.Get(i, k);
                shaped->Rows |= 1u << (z0 + k);
            }
        }

        // Density samples every 4 columns and 8 levels, from one level above the top of the chunk to
        // the first columns of the next half or chunk.
        SampleGrid3D density(nx / 4 + 1, 33, nz / 4 + 1);
        // The first row is the last of the half before it where this thread just made that half.
        const bool edgeKnown = shaped && shaped->EdgeKnown && shaped->EdgeZ == bz && density.SizeX() == 5;
        const int lastRow = density.SizeZ() - 1;
        for (int i = 0; i < density.SizeX(); ++i)
            for (int k = 0; k < density.SizeZ(); ++k)
            {
                // Saves the height and all 33 densities of five sample columns. The stored values
                // equal what would be computed here, because samples depend only on the generator
                // and the world position; that also makes the ground meet without a step between
                // halves and between chunks.
                if (k == 0 && edgeKnown)
                {
                    for (int j = 0; j < 33; ++j)
                        density.Set(i, j, k, shaped->Edge[static_cast<std::size_t>(i * 33 + j)]);
                    continue;
                }
                // Sample column 4 * i can lie one past the range, on the first column of the
                // neighbour, where the mountain grid holds no value.
                float sx = static_cast<float>(bx + 4 * i), sz = static_cast<float>(bz + 4 * k);
                float height = SurfaceHeight(sx, sz);
                // A sample on one of the columns takes the column's mountain factor.
                float m = 4 * i < nx && 4 * k < nz ? mountain.Get(4 * i, 4 * k) : MountainFactor(sx, sz);
                for (int j = 0; j < 33; ++j)
                    density.Set(i, j, k, ShapeDensity(sx, static_cast<float>(8 * j), sz, height, m));
            }
        // Kept only after the sampling loop, which still reads the old edge for its first row.
        if (shaped && density.SizeX() == 5)
        {
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 33; ++j)
                    shaped->Edge[static_cast<std::size_t>(i * 33 + j)] = density.Get(i, j, lastRow);
            shaped->EdgeZ = bz + 4 * lastRow;
            shaped->EdgeKnown = true;
        }

        FillTerrainCells(chunk, x0, z0, density, shore, mountain);
    }

    void NoiseTerrainGenerator::LaySurfaceLayers(TerrainChunk& chunk) const
    {
        // Reads the whole block table on each call; the overload takes flags that a caller already
        // holds.
        LaySurfaceLayers(chunk, SeeThroughContents());
    }

    void NoiseTerrainGenerator::FillTerrainCells(TerrainChunk& chunk, int x0, int z0, const SampleGrid3D& density,
                                                 const SampleGrid2D& shore, const SampleGrid2D& mountain) const
    {
        const int seaLevel = SeaLevel();
        int* cells = chunk.Cells.data();
        // The covered columns follow from the density grid, so the shore and mountain grids must
        // be at least this large.
        const int nx = 4 * (density.SizeX() - 1), nz = 4 * (density.SizeZ() - 1);
        // What decides a column's ground, once per column (index 16 x + z from the first column):
        // the depths of its sand and of its upper ground. A column without sand has a sand depth
        // below every density that is not air or water.
        alignas(16) std::array<float, 256> sandDepths;
        // Both arrays are aligned to 16 bytes for the aligned loads below, which start at
        // multiples of four floats.
        alignas(16) std::array<float, 256> groundDepths;
        for (int gx = 0; gx < nx; ++gx)
            for (int gz = 0; gz < nz; ++gz)
            {
                int x = x0 + gx, z = z0 + gz;
                float g1 = shore.Get(gx, gz);
                float g2 = mountain.Get(gx, gz);
                int temperature = chunk.TemperatureLocal(x, z);
                int humidity = chunk.HumidityLocal(x, z);
                // Higher means more mountainous and drier, and makes both layers thinner. A
                // mountain factor of 0.5 and humidity 10 give 0.4, hence a sand depth of 60 and an
                // upper ground depth of 192, measured in density and not in cells.
                float shape = g2 - 0.01f * static_cast<float>(humidity);
                std::size_t index = static_cast<std::size_t>(gx * 16 + gz);
                float sandDepth = 100.0f + (0.0f - 100.0f) * shape;
                sandDepths[index] = IsSandyColumn(g1, g2, temperature, humidity) ? sandDepth : -1.0f;
                groundDepths[index] = 300.0f + (30.0f - 300.0f) * shape;
            }
        for (int i = 0; i < density.SizeX() - 1; ++i)
            for (int k = 0; k < density.SizeZ() - 1; ++k)
                for (int j = 0; j < 32; ++j)
                {
                    float c0, c1, c2, c3, c4, c5, c6, c7;
                    // As used below, c1 lies one sample further in x than c0, c2 one sample higher
                    // and c4 one further in z. So a and c are the bottom edges at the near and far
                    // z, and b and e the top edges above them.
                    density.GetCorners(i, j, k, c0, c1, c2, c3, c4, c5, c6, c7);
                    // Walked by additions only, in this order: x across the block, z along each
                    // x, and the 8 levels up each column.
                    float dA = (c1 - c0) / 4.0f;
                    // The sums carry rounding from step to step. Computing a position by
                    // multiplication instead could push a density across a threshold and change
                    // single cells.
                    float dB = (c3 - c2) / 4.0f;
                    float dC = (c5 - c4) / 4.0f;
                    float dD = (c7 - c6) / 4.0f;
                    float a = c0, b = c2, c = c4, e = c6;
                    // Air above the sea level, water up to it, for each of the 8 levels.
                    int open[8];
                    // The sea level itself is water: at 64, cell 64 gets 18 and cell 65 gets 0.
                    for (int level = 0; level < 8; ++level)
                        open[level] = 8 * j + level <= seaLevel ? 18 : 0;
                    for (int u = 0; u < 4; ++u)
                    {
                        float eA = (c - a) / 4.0f;
                        float eB = (e - b) / 4.0f;
                        // The bottom density of the 4 columns along z, and the density at the top.
                        alignas(16) float bottoms[4], tops[4];
                        float p = a, q = b;
                        for (int w = 0; w < 4; ++w)
                        {
                            // The top value only sets the slope; the cell at that height belongs
                            // to the block above.
                            bottoms[w] = p;
                            tops[w] = q;
                            p = p + eA;
                            q = q + eB;
                        }
                        const int gx = 4 * i + u;
                        const std::size_t first = static_cast<std::size_t>(gx * 16 + 4 * k);
                        // Points at the lowest of the 8 cells. The levels of a column lie next to
                        // each other in memory, so they can be written as one run upwards.
                        int* column = cells + TerrainChunk::CellIndex(x0 + gx, 8 * j, z0 + 4 * k);
#if CW_FILL_SSE2
                        // The 4 columns side by side, one lane each, walked level by level with the
                        // same additions; the contents are turned from levels by column into columns
                        // of levels before they are stored.
                        __m128 v = _mm_load_ps(bottoms);
                        const __m128 step = _mm_div_ps(_mm_sub_ps(_mm_load_ps(tops), v), _mm_set1_ps(8.0f));
                        const __m128 sandV = _mm_load_ps(sandDepths.data() + first);
                        const __m128 groundV = _mm_load_ps(groundDepths.data() + first);
                        __m128 levels[8];
                        for (int level = 0; level < 8; ++level)
                        {
                            // The masks are applied from weakest to strongest: 67, then 3, then 4,
                            // then air or water. With depths of 60 and 192, density 250 gives 67,
                            // 100 gives 3, 30 gives 4, and anything below 0 is open.
                            __m128i inSand = _mm_castps_si128(_mm_cmplt_ps(v, sandV));
                            __m128i inGround = _mm_castps_si128(_mm_cmplt_ps(v, groundV));
                            __m128i isOpen = _mm_castps_si128(_mm_cmplt_ps(v, _mm_setzero_ps()));
                            __m128i solid = Select(inGround, _mm_set1_epi32(3), _mm_set1_epi32(67));
                            solid = Select(inSand, _mm_set1_epi32(4), solid);
                            // The casts only relabel the bits, with no conversion to float; the
                            // transpose macro works on float vectors.
                            levels[level] = _mm_castsi128_ps(Select(isOpen, _mm_set1_epi32(open[level]), solid));
                            v = _mm_add_ps(v, step);
                        }
                        // Afterwards levels[w] holds the lower four cells of column w and levels[4
                        // + w] its upper four.
                        _MM_TRANSPOSE4_PS(levels[0], levels[1], levels[2], levels[3]);
                        _MM_TRANSPOSE4_PS(levels[4], levels[5], levels[6], levels[7]);
                        for (int w = 0; w < 4; ++w)
                        {
                            float* target = reinterpret_cast<float*>(column + TerrainChunk::CellIndex(0, 0, w));
                            _mm_storeu_ps(target, levels[w]);
                            _mm_storeu_ps(target + 4, levels[4 + w]);
                        }
#else
                        for (int w = 0; w < 4; ++w)
                        {
                            float s = (tops[w] - bottoms[w]) / 8.0f;
                            float v = bottoms[w];
                            const float sandDepth = sandDepths[first + static_cast<std::size_t>(w)];
                            const float groundDepth = groundDepths[first + static_cast<std::size_t>(w)];
                            int* levels = column + TerrainChunk::CellIndex(0, 0, w);
                            for (int level = 0; level < 8; ++level)
                            {
                                // Thresholds are tested from the smallest up, so a sand depth of
                                // -1 never applies to a density of 0 or more.
                                int solid = v < sandDepth ? 4 : v < groundDepth ? 3 : 67;
                                levels[level] = v < 0.0f ? open[level] : solid;
                                v = v + s;
                            }
                        }
#endif
                        a = a + dA;
                        b = b + dB;
                        c = c + dC;
                        e = e + dD;
                    }
                }
    }

    template <typename Random>
    void NoiseTerrainGenerator::LaySurfaceLayersWith(TerrainChunk& chunk, Random& random,
                                                     const ContentFlags& seeThrough,
                                                     const SurfaceLayerRules& rules) const
    {
        int* cells = chunk.Cells.data();
        // The mountain factors this thread found while it made the chunk's shape, if it did.
        const ShapedColumns& shaped = shapedColumns;
        // Where the chunk came from the cache or was shaped on another thread, the test fails and
        // the factor is computed per column instead, with the same value.
        const bool shapedHere = shaped.Generator == instance && shaped.ChunkX == chunk.Coords.X &&
                                shaped.ChunkZ == chunk.Coords.Y && shaped.Rows == 0xFFFFu;
        // Air is passed over eight cells at a time where the search sees through it.
        const bool seeThroughAir = seeThrough[0];
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                int* column = cells + TerrainChunk::CellIndex(x, 0, z);
                // The top cell: the highest from 254 down that the search cannot see through. A
                // column without one keeps its cells and draws nothing.
                int y = seeThroughAir ? FinishingPass::TopOfColumn(column, 254) : 254;
                // The low ten bits of a cell are its content. The loop also goes on below the air,
                // past any other content marked see-through, and tests y first so that it never
                // reads below the column.
                while (y >= 0 && seeThrough[static_cast<std::size_t>(column[y] & 0x3FF)])
                    --y;
                if (y < 0)
                    continue;
                int content = column[y] & 0x3FF;
                int temperature = chunk.TemperatureLocal(x, z);
                int humidity = chunk.HumidityLocal(x, z);

                // The first matching rule wins, so sandstone keeps its own surface even where it
                // is cold or high. The divisions for 66 are whole-number ones: temperature 7 with
                // humidity 9 gives it below height 66 and at exactly 85 and 104.
                int surface;
                if (content == Contents::Sandstone)
                    surface = temperature == 5 || temperature == 6 ? 6 : 7;
                else if (rules.FrozenCovering && y > 120 && WeatherSubsystem::IsPlaceFrozen(temperature, y))
                    surface = 62;
                else if ((y < 66 || y == temperature / 4 + 84 || y == temperature / 4 + 103) && humidity == 9 &&
                         temperature % 6 == 1)
                    surface = 66;
                else
                {
                    // A top at 254 counts as having air above, so the read stays inside the
                    // column.
                    int above = y + 1 < 255 ? column[y + 1] & 0x3FF : 0;
                    bool humidWater = above == 18 && humidity > 8 && humidity % 2 == 0 && temperature % 3 == 0;
                    // Takes humidity 10 with temperature 6 under water, for example. The even
                    // humidity keeps this rule apart from the one for 66, which needs exactly 9.
                    surface = humidWater ? 72 : 2;
                }

                int thickness = 1;
                // The frozen covering stays one cell thick and draws no number. All columns share
                // one random sequence, so a changed order of columns, or an added or dropped draw,
                // alters the thickness of those after it.
                if (surface != 62)
                {
                    // Thinner high up, on ridges and, less so, in dry columns.
                    float mountain =
                        shapedHere ? shaped.Mountain[static_cast<std::size_t>(x * 16 + z)]
                                   : MountainFactor(static_cast<float>(chunk.Origin.X + x),
                                                    static_cast<float>(chunk.Origin.Y + z));
                    // Goes from 0 at HeightTermStart to 1 twenty cells higher; the ridge term goes
                    // from 0 to 1 between factors 0.9 and 1, and the humidity term between 3 and
                    // 15.
                    float height = MathHelpers::Saturate(static_cast<float>(y - rules.HeightTermStart) * 0.05f);
                    float ridge = MathHelpers::Saturate((mountain - 0.9f) / 0.1f);
                    float humid = MathHelpers::Saturate(static_cast<float>(humidity - 3) / 12.0f);
                    // Example with the default rules, no ridge and humidity 9: at height 105 the
                    // sum is -0.5 + 2 * 0.25 = 0, so the thickness is drawn from 4 and 7; at 110
                    // it is 0.5, which gives 2 and, cut down from 3.5, 3.
                    float f = MathHelpers::Saturate((ridge - humid) + rules.MixFactor * height);
                    int lo = static_cast<int>(4.0f + (0.0f - 4.0f) * f);
                    int hi = static_cast<int>(7.0f + (0.0f - 7.0f) * f);
                    thickness = random.Int(lo, hi);
                    // Keeps the lowest layer at 1 or above, so cell 0 is never replaced: a top at
                    // 3 with a draw of 7 changes cells 1 to 3.
                    if (thickness > y)
                        thickness = y;
                }
                // With a thickness of 0 the loop does not run and the ground stays bare. Air
                // inside the layer is kept, so gaps under the top stay open, while other cells are
                // overwritten whole, data bits included.
                for (int layer = y - thickness + 1; layer <= y; ++layer)
                    if ((column[layer] & 0x3FF) != Contents::Air)
                        column[layer] = surface;
            }
    }

    // The template's body is visible only here, so each random type used by a version needs its
    // own instantiation; without one the program would not link.
    template void NoiseTerrainGenerator::LaySurfaceLayersWith<GameRandom>(TerrainChunk&, GameRandom&,
                                                                          const ContentFlags&,
                                                                          const SurfaceLayerRules&) const;
    template void NoiseTerrainGenerator::LaySurfaceLayersWith<LegacyRandom>(TerrainChunk&, LegacyRandom&,
                                                                            const ContentFlags&,
                                                                            const SurfaceLayerRules&) const;
} // namespace Game
