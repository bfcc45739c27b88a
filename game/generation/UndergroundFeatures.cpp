/*
 * Replays deposits, pools and tunnels from the seeds of the source chunks around a target chunk
 * and paints what reaches into it. Each public step checks BrushStepsEnabled, picks the type of
 * random source by version and runs a template that does the work. A source chunk's seed comes
 * from the world seed, its own coordinates and a number for the step, so its features are drawn
 * alike whichever chunk is being filled. The order and number of draws are therefore part of the
 * result: a draw added, dropped or moved changes what follows it.
 */
#include "game/generation/UndergroundFeatures.h"

#include <vector>

#include "engine/math/MathHelpers.h"
#include "game/common/SimplexNoise.h"
#include "game/generation/GenerationRandom.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/StepRandom.h"
#include "game/generation/TerrainBrushSet.h"
#include "game/terrain/TerrainBrush.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    using Engine::MathHelpers;

    namespace
    {
        // Rounds toward negative infinity before the cast, since a cast alone truncates toward
        // zero: -0.5 belongs to cell -1, not to cell 0.
        int FloorCell(float x)
        {
            return static_cast<int>(MathHelpers::Floor(x));
        }

        // Stirs a chunk's source before its features: a few draws whose number is drawn too.
        template <typename Random> void WarmUp(Random& random)
        {
            // Both bounds can be drawn, as the uses with size - 1 as the upper bound show, so 0 to
            // 10 further draws follow.
            int count = random.Int(0, 10);
            for (int i = 0; i < count; ++i)
                random.Int(0, 1);
        }

        // One row of the cluster table. The number of tries per source chunk is Base + Factor * m
        // * n, with m the mountain factor and n a noise value; Low and High bound the height, and
        // Host is the content that may be replaced. List is a pointer to member, so one constant
        // table serves the brush set of any version.
        struct ClusterKind
        {
            TerrainBrushSet::BrushList TerrainBrushSet::*List;
            float Base, Factor;
            // Shifts the noise sample, so that kinds sharing the same noise function are not
            // plentiful in the same chunks.
            float NoiseX, NoiseZ;
            int Low, High;
            int Host;
        };

        // The oldest terrain has fewer and lower clusters of 16 and 100.
        constexpr ClusterKind ClusterKinds[2][7] = {
            {
                {&TerrainBrushSet::ClusterBrushes16, 5.0f, 3.0f, 0.0f, 0.0f, 5, 200, 3},
                {&TerrainBrushSet::ClusterBrushes41, 6.0f, 2.0f, 1211.0f, 396.0f, 20, 65, 3},
                {&TerrainBrushSet::ClusterBrushes39, 5.0f, 2.0f, 713.0f, 211.0f, 2, 40, 67},
                {&TerrainBrushSet::ClusterBrushes100, 3.0f, 3.0f, 915.0f, 272.0f, 50, 90, 4},
                {&TerrainBrushSet::ClusterBrushes101, 3.0f, 2.0f, 711.0f, 1194.0f, 2, 40, 67},
                {&TerrainBrushSet::ClusterBrushes112, 0.5f, 2.0f, 432.0f, 907.0f, 2, 15, 67},
                {&TerrainBrushSet::ClusterBrushes148, 3.0f, 2.0f, 799.0f, 131.0f, 2, 50, 67},
            },
            {
                {&TerrainBrushSet::ClusterBrushes16, 5.0f, 2.0f, 0.0f, 0.0f, 5, 80, 3},
                {&TerrainBrushSet::ClusterBrushes41, 6.0f, 2.0f, 1211.0f, 396.0f, 20, 65, 3},
                {&TerrainBrushSet::ClusterBrushes39, 5.0f, 2.0f, 713.0f, 211.0f, 2, 40, 67},
                {&TerrainBrushSet::ClusterBrushes100, 3.0f, 2.0f, 915.0f, 272.0f, 50, 70, 4},
                {&TerrainBrushSet::ClusterBrushes101, 3.0f, 2.0f, 711.0f, 1194.0f, 2, 40, 67},
                {&TerrainBrushSet::ClusterBrushes112, 0.5f, 2.0f, 432.0f, 907.0f, 2, 15, 67},
                {&TerrainBrushSet::ClusterBrushes148, 3.0f, 2.0f, 799.0f, 131.0f, 2, 50, 67},
            },
        };

        // Like ClusterKind, but with a fixed Count of tries per source chunk, independent of
        // mountains and noise.
        struct PocketKind
        {
            TerrainBrushSet::BrushList TerrainBrushSet::*List;
            int Count;
            int Low, High;
            int Host;
        };

        // The row order matters twice: it fixes the order of draws, and where two kinds with the
        // same Host overlap, the earlier one has already replaced the ground that the later one
        // looks for.
        constexpr PocketKind PocketKindsD[] = {
            {&TerrainBrushSet::PocketBrushes2, 5, 50, 150, 3},  {&TerrainBrushSet::PocketBrushes6, 20, 20, 120, 3},
            {&TerrainBrushSet::PocketBrushes66, 5, 10, 200, 3}, {&TerrainBrushSet::PocketBrushes72, 1, 50, 70, 3},
            {&TerrainBrushSet::PocketBrushes7, 20, 20, 120, 4}, {&TerrainBrushSet::PocketBrushes67, 4, 40, 60, 4},
            {&TerrainBrushSet::PocketBrushes67, 3, 20, 40, 3},  {&TerrainBrushSet::PocketBrushes3, 6, 4, 50, 67},
            {&TerrainBrushSet::PocketBrushes6, 20, 4, 120, 67},
        };
        // The older terrains: fewer and lower pockets, none in the deep ground but of content 3.
        constexpr PocketKind PocketKindsOlder[] = {
            {&TerrainBrushSet::PocketBrushes2, 3, 50, 100, 3},  {&TerrainBrushSet::PocketBrushes6, 10, 20, 80, 3},
            {&TerrainBrushSet::PocketBrushes66, 2, 20, 120, 3}, {&TerrainBrushSet::PocketBrushes72, 1, 50, 70, 3},
            {&TerrainBrushSet::PocketBrushes7, 6, 40, 80, 4},   {&TerrainBrushSet::PocketBrushes67, 4, 40, 60, 4},
            {&TerrainBrushSet::PocketBrushes67, 3, 20, 40, 3},  {&TerrainBrushSet::PocketBrushes3, 6, 4, 50, 67},
        };

        // The index is not checked, so the list must not be empty and the index must lie in
        // 0..size - 1.
        const TerrainBrush& Pick(const TerrainBrushSet::BrushList& list, int index)
        {
            return *list[static_cast<std::size_t>(index)];
        }

        template <typename Random> void PaintClustersWith(const NoiseTerrainGenerator& generator, TerrainChunk& chunk)
        {
            const TerrainBrushSet& brushes = TerrainBrushSet::Of(generator.Version());
            // Row 1 of the table holds the values for version A, row 0 those for the other
            // versions.
            const auto& kinds = ClusterKinds[generator.Version() == ContentGeneratorKind::A ? 1 : 0];
            for (int cx = chunk.Coords.X - 1; cx <= chunk.Coords.X + 1; ++cx)
                for (int cz = chunk.Coords.Y - 1; cz <= chunk.Coords.Y + 1; ++cz)
                {
                    Random random(ChunkSeed(generator.Seed, cx, cz, 119));
                    WarmUp(random);
                    // Sampled at the source chunk's corner, not in the target chunk, so that
                    // neighbouring targets get the same number of clusters from this source.
                    float m = generator.MountainFactor(static_cast<float>(16 * cx), static_cast<float>(16 * cz));
                    for (const ClusterKind& kind : kinds)
                    {
                        float n = SimplexNoise::OctavedNoise2(1, static_cast<float>(cx) + kind.NoiseX,
                                                              static_cast<float>(cz) + kind.NoiseZ, 0.33f, 1.0f, 1.0f);
                        // The fraction is cut off: Base 5, Factor 3, m 0.5 and n 0.8 give 6.2, so
                        // 6 clusters.
                        int count = static_cast<int>(kind.Base + (kind.Factor * m) * n);
                        const TerrainBrushSet::BrushList& list = brushes.*kind.List;
                        for (int i = 0; i < count; ++i)
                        {
                            // Position and brush are drawn even when the cluster misses the target
                            // chunk, because skipping them would shift later draws. They stay in
                            // separate statements since C++ leaves the order of evaluating
                            // function arguments open.
                            int x = 16 * cx + random.Int(0, 15);
                            int y = random.Int(kind.Low, kind.High);
                            int z = 16 * cz + random.Int(0, 15);
                            int b = random.Int(0, static_cast<int>(list.size()) - 1);
                            Pick(list, b).PaintIntoChunkSelective(chunk, x, y, z, kind.Host);
                        }
                    }
                }
        }

        template <typename Random>
        void PaintPocketsAndPoolsWith(const NoiseTerrainGenerator& generator, TerrainChunk& chunk)
        {
            const TerrainBrushSet& brushes = TerrainBrushSet::Of(generator.Version());
            bool newest = generator.Version() == ContentGeneratorKind::D;
            // The two tables differ in length, so the loop below works on a pointer and a count
            // taken from the same table.
            const PocketKind* kinds = newest ? PocketKindsD : PocketKindsOlder;
            std::size_t kindCount = newest ? std::size(PocketKindsD) : std::size(PocketKindsOlder);
            const int count18 = static_cast<int>(brushes.PoolBrushes18.size());
            const int count92 = static_cast<int>(brushes.PoolBrushes92.size());
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j)
                {
                    int cx = chunk.Coords.X + i, cz = chunk.Coords.Y + j;
                    Random random(ChunkSeed(generator.Seed, cx, cz, 71));
                    WarmUp(random);
                    float m = generator.MountainFactor(static_cast<float>(16 * cx), static_cast<float>(16 * cz));
                    for (std::size_t k = 0; k < kindCount; ++k)
                    {
                        const PocketKind& kind = kinds[k];
                        const TerrainBrushSet::BrushList& list = brushes.*kind.List;
                        for (int n = 0; n < kind.Count; ++n)
                        {
                            int x = 16 * cx + random.Int(0, 15);
                            int y = random.Int(kind.Low, kind.High);
                            int z = 16 * cz + random.Int(0, 15);
                            int b = random.Int(0, static_cast<int>(list.size()) - 1);
                            Pick(list, b).PaintIntoChunkSelective(chunk, x, y, z, kind.Host);
                        }
                    }
                    // Pools lie on a circle of radius 7 around the source chunk's middle.
                    if (random.Bool(0.02f + 0.01f * m))
                    {
                        // Drawn once for the group, so that its one to three pools share a height
                        // and can merge where they overlap.
                        int y = random.Int(40, 60);
                        int n = random.Int(1, 3);
                        for (int p = 0; p < n; ++p)
                        {
                            Engine::Vector2 v = random.Vector2(7.0f);
                            // Rounding an offset in -7..7 and adding 8 gives 1..15, which keeps
                            // the pool's origin inside the source chunk.
                            int dx = static_cast<int>(MathHelpers::Round(v.X)) + 8;
                            int dz = static_cast<int>(MathHelpers::Round(v.Y)) + 8;
                            int b = random.Int(0, count18 - 1);
                            Pick(brushes.PoolBrushes18, b).PaintIntoChunk(chunk, 16 * cx + dx, y, 16 * cz + dz);
                        }
                    }
                    // This test is independent of the one above, so a source chunk can have both
                    // sorts of pool. Its chance rises from 0.06 at m = 0 to 0.11 at m = 1.
                    if (random.Bool(0.06f + 0.05f * m))
                    {
                        int y0 = random.Int(15, 42);
                        int n = random.Int(1, 2);
                        for (int p = 0; p < n; ++p)
                        {
                            Engine::Vector2 v = random.Vector2(7.0f);
                            int dx = static_cast<int>(MathHelpers::Round(v.X)) + 8;
                            // Unlike the pools above, those of one group may differ in height by
                            // one cell.
                            int dy = random.Int(0, 1);
                            int dz = static_cast<int>(MathHelpers::Round(v.Y)) + 8;
                            int b = random.Int(0, count92 - 1);
                            Pick(brushes.PoolBrushes92, b).PaintIntoChunk(chunk, 16 * cx + dx, y0 + dy, 16 * cz + dz);
                        }
                    }
                }
        }

        // Limits the walkers of one source chunk, finished ones included, since they stay in the
        // list until the next source chunk. The reserve and the fork test must both use this
        // number.
        constexpr int MaxWalkers = 12;

        // The seventh power favours small classes: with 10 classes, draws below about 0.72 give
        // class 0. The upper bound 0.999 keeps the result under classCount, as 0.999 to the
        // seventh is about 0.993, which gives class 9.
        template <typename Random> int DrawSizeClass(Random& random, int classCount)
        {
            return static_cast<int>(MathHelpers::Pow(random.Float(0.0f, 0.999f), 7.0f) *
                                    static_cast<float>(classCount));
        }

        template <typename Random> void CarveTunnelsWith(const NoiseTerrainGenerator& generator, TerrainChunk& chunk)
        {
            const TerrainBrushSet& brushes = TerrainBrushSet::Of(generator.Version());
            const int classCount = static_cast<int>(brushes.TunnelBrushes.size());
            std::vector<TunnelWalker> walkers;
            walkers.reserve(MaxWalkers);
            // Two chunks each way are enough because a walker ends once it is more than 34 cells
            // from its source's centre on x or z. A chunk three away begins 40 cells from that
            // centre, which leaves 6 cells for the reach of a piece.
            for (int sx = chunk.Coords.X - 2; sx <= chunk.Coords.X + 2; ++sx)
                for (int sz = chunk.Coords.Y - 2; sz <= chunk.Coords.Y + 2; ++sz)
                {
                    // Clearing keeps the reserved capacity, on which the references taken below
                    // depend.
                    walkers.clear();
                    Random random(ChunkSeed(generator.Seed, sx, sz, 9973));
                    int x = 16 * sx + random.Int(0, 15);
                    int z = 16 * sz + random.Int(0, 15);
                    if (random.Bool(0.5f))
                    {
                        float fx = static_cast<float>(x), fz = static_cast<float>(z);
                        int h0 = static_cast<int>(generator.SurfaceHeight(fx, fz));
                        int hx = static_cast<int>(generator.SurfaceHeight(fx + 3.0f, fz));
                        int hz = static_cast<int>(generator.SurfaceHeight(fx, fz + 3.0f));
                        Engine::Vector3 a(3.0f, static_cast<float>(hx - h0), 0.0f);
                        Engine::Vector3 b(0.0f, static_cast<float>(hz - h0), 3.0f);
                        // The cross product is (3 * (hx - h0), -9, 3 * (hz - h0)), so it points
                        // down and toward rising ground. Flat ground gives y = -1. A rise of 3
                        // along x gives y = -0.71 and no tunnel; a rise of 5 gives -0.51 and
                        // starts one.
                        Engine::Vector3 n = Engine::Vector3::Normalize(Engine::Vector3::Cross(a, b));
                        // Only steep hillsides start a tunnel, which dives into the slope.
                        if (n.Y > -0.6f)
                        {
                            TunnelWalker walker;
                            // One cell below the sampled height, so the first piece is centred in
                            // the ground.
                            walker.Position = Engine::Vector3(fx, static_cast<float>(h0 - 1), fz);
                            walker.Direction = n;
                            walker.SizeClass = 0;
                            // Compared with Steps, which grows by 2, so this allows 40 to 120
                            // pieces unless the walk ends sooner.
                            walker.MaxSteps = random.Int(80, 240);
                            walker.Steps = 0;
                            walkers.push_back(walker);
                        }
                    }
                    const float centreX = static_cast<float>(16 * sx + 8);
                    const float centreZ = static_cast<float>(16 * sz + 8);
                    std::size_t k = 0;
                    // A walker is followed to its end before k moves on, and forks wait at the
                    // back of the list. All share one random source, so walking them in turns
                    // would give other tunnels.
                    while (k < walkers.size())
                    {
                        // Forks are appended while walking: index the list afresh.
                        const TerrainBrushSet::BrushList& pieces =
                            brushes.TunnelBrushes[static_cast<std::size_t>(walkers[k].SizeClass)];
                        int piece = random.Int(0, static_cast<int>(pieces.size()) - 1);
                        {
                            const TunnelWalker& w = walkers[k];
                            Pick(pieces, piece)
                                .PaintIntoChunkAvoidingWater(chunk, FloorCell(w.Position.X), FloorCell(w.Position.Y),
                                                             FloorCell(w.Position.Z));
                        }
                        TunnelWalker& w = walkers[k];
                        // The piece is painted before the move, so a position that fails the end
                        // test below never receives one.
                        w.Position = w.Position + 2.0f * w.Direction;
                        w.Steps += 2;
                        // The position does not change again in this step, so both distances still
                        // hold for the end test.
                        float dx = w.Position.X - centreX;
                        float dz = w.Position.Z - centreZ;
                        if (random.Bool(0.5f))
                        {
                            // A random pull, turned back toward the source chunk once far from it
                            // and downward while climbing.
                            Engine::Vector3 u = Engine::Vector3::Normalize(random.UnitVector3());
                            // Turning back starts at 25.5 cells, well before the cut at 34, so
                            // that many tunnels bend round instead of stopping at the limit.
                            if ((dx < -25.5f && u.X < 0.0f) || (dx > 25.5f && u.X > 0.0f))
                                u.X = -u.X;
                            if ((dz < -25.5f && u.Z < 0.0f) || (dz > 25.5f && u.Z > 0.0f))
                                u.Z = -u.Z;
                            if (w.Direction.Y > 0.1f && u.Y > 0.0f)
                                u.Y = -u.Y;
                            // The pull is half as long as a Direction of length 1, so it turns
                            // such a course by at most 30 degrees.
                            w.Direction = Engine::Vector3::Normalize(w.Direction + 0.5f * u);
                        }
                        // Steps is tested first, so a young walker makes no draw here; swapping
                        // the two conditions would change the sequence. The new direction has its
                        // y cut to about a third, which favours level courses.
                        if (w.Steps > 20 && random.Bool(0.06f))
                            w.Direction =
                                Engine::Vector3::Normalize(random.UnitVector3() * Engine::Vector3(1.0f, 0.33f, 1.0f));
                        if (w.Steps > 20 && random.Bool(0.05f))
                        {
                            // The vector is not normalized again: (0.8, 0.6, 0) becomes (0.8, 0,
                            // 0) and advances 1.6 cells per step until a later turn, while Steps
                            // still grows by 2.
                            w.Direction.Y = 0.0f;
                            w.SizeClass = MathHelpers::Min(w.SizeClass + 2, classCount - 1);
                        }
                        // Starts a vertical shaft, which lasts until one of the other turns bends
                        // it.
                        if (w.Steps > 30 && random.Bool(0.03f))
                            w.Direction = Engine::Vector3(0.0f, -1.0f, 0.0f);
                        // Comes after the downward case and can override it in the same step.
                        if (w.Steps > 30 && w.Position.Y < 30.0f && random.Bool(0.02f))
                            w.Direction = Engine::Vector3(0.0f, 1.0f, 0.0f);
                        // Redrawn in about a third of the steps, so the widening above usually
                        // lasts only a short stretch.
                        if (random.Bool(0.33f))
                            w.SizeClass = DrawSizeClass(random, classCount);
                        // Here the draw comes first, so it is made even when the list is full or
                        // the walker is young. Moving it behind the other tests would alter the
                        // rest of the tunnel.
                        if (random.Bool(0.06f) && walkers.size() < MaxWalkers && w.Steps > 20 && w.Position.Y < 58.0f)
                        {
                            TunnelWalker fork;
                            fork.Position = w.Position;
                            fork.Direction =
                                Engine::Vector3::Normalize(random.ForkVector3() * Engine::Vector3(1.0f, 0.33f, 1.0f));
                            fork.SizeClass = DrawSizeClass(random, classCount);
                            // Forks get a shorter range than the first walker's 80 to 240, and can
                            // fork again themselves.
                            fork.MaxSteps = random.Int(40, 180);
                            fork.Steps = 0;
                            // The reserve keeps w valid: the list never outgrows it.
                            walkers.push_back(fork);
                        }
                        const TunnelWalker& v = walkers[k];
                        // Besides the step limit, this bounds the horizontal reach and keeps
                        // pieces centred between heights 5 and 246.
                        bool finished = v.Steps >= v.MaxSteps || MathHelpers::Abs(dx) > 34.0f ||
                                        MathHelpers::Abs(dz) > 34.0f || v.Position.Y < 5.0f || v.Position.Y > 246.0f;
                        // Now and then: has it come out above the ground?
                        if (!finished && v.Steps % 20 == 0 &&
                            v.Position.Y > generator.SurfaceHeight(v.Position.X, v.Position.Z) + 1.0f)
                            finished = true;
                        // Moves on to the next waiting fork, or ends the loop when none is left.
                        if (finished)
                            ++k;
                    }
                }
        }
    } // namespace

    void UndergroundFeatures::PaintClusters(const NoiseTerrainGenerator& generator, TerrainChunk& chunk)
    {
        if (!generator.BrushStepsEnabled)
            return;
        // The two sources are separate types, so the choice is made once here and the whole step
        // is compiled for each.
        if (generator.Version() == ContentGeneratorKind::A)
            PaintClustersWith<LegacyGenerationRandom>(generator, chunk);
        else
            PaintClustersWith<GenerationRandom>(generator, chunk);
    }

    void UndergroundFeatures::PaintPocketsAndPools(const NoiseTerrainGenerator& generator, TerrainChunk& chunk)
    {
        if (!generator.BrushStepsEnabled)
            return;
        // Must follow the same rule in every target chunk, or pools crossing a border would not
        // match.
        if (generator.Version() == ContentGeneratorKind::A)
            PaintPocketsAndPoolsWith<LegacyGenerationRandom>(generator, chunk);
        else
            PaintPocketsAndPoolsWith<GenerationRandom>(generator, chunk);
    }

    void UndergroundFeatures::CarveTunnels(const NoiseTerrainGenerator& generator, TerrainChunk& chunk)
    {
        if (!generator.BrushStepsEnabled)
            return;
        // Chosen by version alone, never by chunk, so that all targets replay the same walks.
        if (generator.Version() == ContentGeneratorKind::A)
            CarveTunnelsWith<LegacyGenerationRandom>(generator, chunk);
        else
            CarveTunnelsWith<GenerationRandom>(generator, chunk);
    }
} // namespace Game
