/*
 * Checks the brushes for clusters, pockets, pools and tunnels, and then the steps that paint them
 * into a chunk. The brush sets are examined cell by cell for size, content and shape, and compared
 * between generator kinds. The painting tests fill a chunk with simple layers, copy its cells, run
 * a step and judge each changed cell by what it was before. Clusters have to run before pockets
 * and pools here, because the second check uses the cells the first step left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/math/Point3.h"
#include "game/generation/TerrainBrushSet.h"
#include "game/generation/TerrainGeneratorA.h"
#include "game/generation/TerrainGeneratorB.h"
#include "game/generation/TerrainGeneratorD.h"
#include "game/generation/UndergroundFeatures.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainBrush.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/generation/GenerationWorld.h"

namespace UndergroundFeaturesTests
{
    using Game::CellValue;
    using Game::ContentGeneratorKind;
    using Game::TerrainBrush;
    using Game::TerrainBrushSet;
    using Game::TerrainChunk;
    using Game::UndergroundFeatures;
    using GenerationTests::MakeGenerationWorld;

    namespace
    {
        // The limits start inverted, so the first cell sets all six. A brush without cells would
        // keep minimum 1000 and maximum -1000.
        struct Bounds
        {
            int MinX = 1000, MinY = 1000, MinZ = 1000, MaxX = -1000, MaxY = -1000, MaxZ = -1000;
        };

        Bounds BoundsOf(const TerrainBrush& brush)
        {
            Bounds b;
            for (const TerrainBrush::Cell& cell : *brush.Cells())
            {
                // The explicit int lets both arguments convert to one type, whatever integer type
                // the cell stores its coordinates in.
                b.MinX = std::min<int>(b.MinX, cell.X);
                b.MinY = std::min<int>(b.MinY, cell.Y);
                b.MinZ = std::min<int>(b.MinZ, cell.Z);
                b.MaxX = std::max<int>(b.MaxX, cell.X);
                b.MaxY = std::max<int>(b.MaxY, cell.Y);
                b.MaxZ = std::max<int>(b.MaxZ, cell.Z);
            }
            return b;
        }

        // Searches the cells in order and returns the first match. The optional keeps "no cell
        // here" apart from a cell that holds 0, which empties the ground when painted.
        std::optional<int> ValueAt(const TerrainBrush& brush, int x, int y, int z)
        {
            for (const TerrainBrush::Cell& cell : *brush.Cells())
                if (cell.X == x && cell.Y == y && cell.Z == z)
                    return cell.Value;
            return std::nullopt;
        }

        // Turns a list of brushes into plain numbers that can be compared. The -999 after each
        // brush keeps the borders visible, so two brushes of one cell differ from one brush of two
        // cells. The order of brushes and cells counts as well.
        std::vector<int> Flatten(const TerrainBrushSet::BrushList& list)
        {
            std::vector<int> values;
            for (const auto& brush : list)
            {
                for (const TerrainBrush::Cell& cell : *brush->Cells())
                    values.insert(values.end(), {cell.X, cell.Y, cell.Z, cell.Value});
                values.push_back(-999);
            }
            return values;
        }

        // Names a list by a pointer to the member of TerrainBrushSet, so one table serves the sets
        // of all kinds through set.*List.
        struct WalkList
        {
            const TerrainBrushSet::BrushList TerrainBrushSet::*List;
            int Content;
        };
        constexpr WalkList WalkLists[] = {
            {&TerrainBrushSet::ClusterBrushes16, 16},   {&TerrainBrushSet::ClusterBrushes39, 39},
            {&TerrainBrushSet::ClusterBrushes41, 41},   {&TerrainBrushSet::ClusterBrushes100, 100},
            {&TerrainBrushSet::ClusterBrushes101, 101}, {&TerrainBrushSet::ClusterBrushes112, 112},
            {&TerrainBrushSet::ClusterBrushes148, 148}, {&TerrainBrushSet::PocketBrushes2, 2},
            {&TerrainBrushSet::PocketBrushes6, 6},      {&TerrainBrushSet::PocketBrushes66, 66},
            {&TerrainBrushSet::PocketBrushes7, 7},      {&TerrainBrushSet::PocketBrushes67, 67},
            {&TerrainBrushSet::PocketBrushes3, 3},      {&TerrainBrushSet::PocketBrushes72, 72},
        };

        // A chunk of ground: content 3 up to y 99 with a deep layer of 67 below y 40 and a band of 4 at
        // y 60..69; air above.
        void FillGround(TerrainChunk& chunk)
        {
            // The first matching condition wins: 67 below y 40, 4 from 60 to 69, 3 for the rest
            // below 100 and 0 from there up. All three host contents are therefore present in each
            // column.
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z)
                    for (int y = 0; y < 256; ++y)
                        chunk.WriteCellLocal(x, y, z, y < 40 ? 67 : y >= 60 && y < 70 ? 4 : y < 100 ? 3 : 0);
        }
    } // namespace

    TEST(TerrainBrushSet, EachLibraryHoldsItsListsOfShapes)
    {
        // C is left out because it is shown further down to use the very same set as B.
        for (ContentGeneratorKind kind : {ContentGeneratorKind::A, ContentGeneratorKind::B, ContentGeneratorKind::D})
        {
            const TerrainBrushSet& set = TerrainBrushSet::Of(kind);
            for (const WalkList& walk : WalkLists)
            {
                const TerrainBrushSet::BrushList& list = set.*walk.List;
                // ASSERT rather than EXPECT, since brushes 0 and 1 of a list are read by index
                // below.
                ASSERT_EQ(list.size(), 16u);
                for (const auto& brush : list)
                {
                    // A star of strands through the origin, of one content, at most 5.5 cells long.
                    EXPECT_TRUE(ValueAt(*brush, 0, 0, 0).has_value());
                    // The limits -6 and 5 are -5.5 and 5.5 rounded down, which is why they are not
                    // symmetrical.
                    Bounds b = BoundsOf(*brush);
                    EXPECT_GE(std::min({b.MinX, b.MinY, b.MinZ}), -6);
                    EXPECT_LE(std::max({b.MaxX, b.MaxY, b.MaxZ}), 5);
                    // The origin of the brushes with content 16 is exempt, as the first of them
                    // holds 150 there; the check after the loop covers it.
                    for (const TerrainBrush::Cell& cell : *brush->Cells())
                        if (!(cell.X == 0 && cell.Y == 0 && cell.Z == 0 && walk.Content == 16))
                        {
                            ASSERT_EQ(cell.Value, walk.Content);
                        }
                }
            }
            EXPECT_EQ(ValueAt(*set.ClusterBrushes16[0], 0, 0, 0), 150) << "the heart of the first cluster";
            EXPECT_EQ(ValueAt(*set.ClusterBrushes16[1], 0, 0, 0), 16);
            // The flat pockets spread wider than high.
            int flat = 0;
            for (const auto& brush : set.PocketBrushes72)
            {
                Bounds b = BoundsOf(*brush);
                // Compares the height with the larger of the two horizontal extents. The shapes
                // vary, so up to two of the 16 may fail to be flat.
                flat += b.MaxY - b.MinY < std::max(b.MaxX - b.MinX, b.MaxZ - b.MinZ) ? 1 : 0;
            }
            EXPECT_GE(flat, 14);

            // Pools: hollows from y 0 up over their fluid floor; every fourth brush from the second on
            // has half the columns.
            ASSERT_EQ(set.PoolBrushes18.size(), 12u);
            ASSERT_EQ(set.PoolBrushes92.size(), 16u);
            // The address of the list decides which fluid is expected below y 0, 18 or 92; from y
            // 0 up both kinds hold only empty cells.
            for (const auto* pools : {&set.PoolBrushes18, &set.PoolBrushes92})
                for (const auto& brush : *pools)
                    for (const TerrainBrush::Cell& cell : *brush->Cells())
                        ASSERT_EQ(cell.Value, cell.Y >= 0 ? 0 : pools == &set.PoolBrushes18 ? 18 : 92);
            // Floors of the first list are one or two cells thick, alternating.
            for (std::size_t i = 0; i < set.PoolBrushes18.size(); ++i)
                EXPECT_EQ(BoundsOf(*set.PoolBrushes18[i]).MinY, -static_cast<int>(i % 2) - 1) << i;

            // Tunnels: seven classes of three empty pieces that never reach far below their origin.
            ASSERT_EQ(set.TunnelBrushes.size(), 7u);
            for (std::size_t c = 0; c < set.TunnelBrushes.size(); ++c)
            {
                ASSERT_EQ(set.TunnelBrushes[c].size(), 3u);
                for (const auto& brush : set.TunnelBrushes[c])
                {
                    // A brush may reach at most two cells below its origin.
                    EXPECT_GE(BoundsOf(*brush).MinY, -2);
                    for (const TerrainBrush::Cell& cell : *brush->Cells())
                        ASSERT_EQ(cell.Value, 0);
                }
            }
        }
        // B and C share one library; the newest has its own seed, the oldest its own source.
        EXPECT_EQ(&TerrainBrushSet::Of(ContentGeneratorKind::B), &TerrainBrushSet::Of(ContentGeneratorKind::C));
        const TerrainBrushSet& a = TerrainBrushSet::Of(ContentGeneratorKind::A);
        const TerrainBrushSet& b = TerrainBrushSet::Of(ContentGeneratorKind::B);
        const TerrainBrushSet& d = TerrainBrushSet::Of(ContentGeneratorKind::D);
        // The brushes are compared by content, since different objects could still hold equal
        // shapes.
        EXPECT_NE(Flatten(b.ClusterBrushes39), Flatten(d.ClusterBrushes39));
        EXPECT_NE(Flatten(b.ClusterBrushes39), Flatten(a.ClusterBrushes39));
        EXPECT_NE(Flatten(b.TunnelBrushes[6]), Flatten(d.TunnelBrushes[6]));
    }

    TEST(UndergroundFeatures, ClustersAndPocketsReplaceOnlyTheirPlainHosts)
    {
        auto world = MakeGenerationWorld(8080);
        Game::TerrainGeneratorD d(*world.Owner);
        // Generator A gets its own world with an older format version. The lambda is called on the
        // spot to build the settings inside the argument list.
        auto oldWorld = MakeGenerationWorld(8080,
                                            []
                                            {
                                                Game::WorldSettings s;
                                                s.CreationFormatVersion = "1.29";
                                                return s;
                                            }());
        Game::TerrainGeneratorA a(*oldWorld.Owner);
        // The casts give both pointers one common type; a braced list in a range loop cannot be
        // deduced from pointers to two different classes.
        for (const Game::NoiseTerrainGenerator* generator :
             {static_cast<const Game::NoiseTerrainGenerator*>(&d), static_cast<const Game::NoiseTerrainGenerator*>(&a)})
        {
            TerrainChunk chunk(nullptr, 3, -2);
            FillGround(chunk);
            // Ground with light or data bits is no host.
            for (int y = 0; y < 100; ++y)
                chunk.WriteCellLocal(5, y, 5, CellValue::Make(chunk.ReadCellContentLocal(5, y, 5), 3, 0));
            // Copied after column (5, 5) got its extra bits, so those marked values are what later
            // comparisons expect to find there.
            std::vector<int> before(chunk.Cells.begin(), chunk.Cells.end());
            UndergroundFeatures::PaintClusters(*generator, chunk);
            std::vector<int> afterClusters(chunk.Cells.begin(), chunk.Cells.end());
            // Which content each host may turn into.
            const std::set<int> from3 = {16, 150, 41}, from67 = {39, 101, 112, 148}, from4 = {100};
            // Guards against a test that passes because nothing was painted.
            int changed = 0;
            std::set<int> contents;
            for (std::size_t i = 0; i < before.size(); ++i)
                if (afterClusters[i] != before[i])
                {
                    ++changed;
                    contents.insert(afterClusters[i]);
                    // Hosts other than 3 and 67 fall through to the set for 4; the next assertion
                    // then rejects air and marked ground, whose full value is none of the three.
                    const std::set<int>& allowed = before[i] == 3 ? from3 : before[i] == 67 ? from67 : from4;
                    ASSERT_TRUE(before[i] == 3 || before[i] == 4 || before[i] == 67) << before[i];
                    ASSERT_TRUE(allowed.count(afterClusters[i])) << before[i] << " -> " << afterClusters[i];
                }
            EXPECT_GT(changed, 100);
            // The three sets name eight contents in all, so more than half of them have to appear
            // in this single chunk.
            EXPECT_GE(contents.size(), 5u);

            UndergroundFeatures::PaintPocketsAndPools(*generator, chunk);
            for (std::size_t i = 0; i < before.size(); ++i)
            {
                // Compared with the state after the clusters, not with the first copy. A cell
                // repainted with its old value counts as unchanged.
                int now = chunk.Cells[i];
                if (now == afterClusters[i])
                    continue;
                // Pools write anything; pockets only over the plain ground.
                bool pool = now == 0 || now == 18 || now == 92;
                // A value that no pool writes must come from a pocket, and pockets must spare the
                // clusters: 3 turning into 2 passes, 16 turning into 2 fails.
                ASSERT_TRUE(pool || afterClusters[i] == 3 || afterClusters[i] == 4 || afterClusters[i] == 67)
                    << afterClusters[i] << " -> " << now;
            }
            // Over both steps together the marked column may only be changed by pools, which do
            // not look for a host.
            for (int y = 0; y < 100; ++y)
            {
                int value = chunk.ReadCellLocal(5, y, 5);
                ASSERT_TRUE(value == before[TerrainChunk::CellIndex(5, y, 5)] || value == 0 || value == 18 ||
                            value == 92);
            }
        }
    }

    TEST(UndergroundFeatures, SwitchedOffStepsLeaveTheChunk)
    {
        auto world = MakeGenerationWorld(8080);
        Game::TerrainGeneratorD d(*world.Owner);
        // Set after construction, so the steps have to look at the flag when they are called.
        d.BrushStepsEnabled = false;
        TerrainChunk chunk(nullptr, 0, 0);
        // The chunk has to hold suitable hosts, or an unchanged result would prove nothing. The
        // same ground does get painted in the test above.
        FillGround(chunk);
        std::vector<int> before(chunk.Cells.begin(), chunk.Cells.end());
        UndergroundFeatures::PaintClusters(d, chunk);
        UndergroundFeatures::PaintPocketsAndPools(d, chunk);
        UndergroundFeatures::CarveTunnels(d, chunk);
        EXPECT_EQ(std::vector<int>(chunk.Cells.begin(), chunk.Cells.end()), before);
    }

    TEST(UndergroundFeatures, TunnelsCarveTheHillsButNeverBesideWater)
    {
        auto world = MakeGenerationWorld(99);
        Game::TerrainGeneratorB b(*world.Owner);
        // Find chunks where tunnels reach, over plain ground with a pond of water in its middle.
        int carvedChunks = 0;
        // The uneven strides spread the tries over a wide area. Both loops watch the count, so the
        // search ends as soon as three carved chunks are found.
        for (int cx = -10; cx < 400 && carvedChunks < 3; cx += 7)
            for (int cz = -10; cz < 400 && carvedChunks < 3; cz += 11)
            {
                TerrainChunk chunk(nullptr, cx, cz);
                for (int x = 0; x < 16; ++x)
                    for (int z = 0; z < 16; ++z)
                        for (int y = 0; y < 256; ++y)
                        {
                            // The pond is a shaft of 4 by 4 columns filled with water from y 20 to
                            // 199, with ground on all sides and below, so tunnels can meet it at
                            // almost any depth.
                            bool pond = x >= 6 && x < 10 && z >= 6 && z < 10;
                            chunk.WriteCellLocal(x, y, z, y < 200 ? (pond && y >= 20 ? 18 : 3) : 0);
                        }
                // A single water cell buried away from the pond: even that must keep its
                // neighbours from being carved.
                chunk.WriteCellLocal(12, 100, 12, 18);
                std::vector<int> before(chunk.Cells.begin(), chunk.Cells.end());
                UndergroundFeatures::CarveTunnels(b, chunk);
                int carved = 0;
                for (int x = 0; x < 16; ++x)
                    for (int z = 0; z < 16; ++z)
                        for (int y = 0; y < 256; ++y)
                        {
                            int was = before[TerrainChunk::CellIndex(x, y, z)];
                            int now = chunk.ReadCellLocal(x, y, z);
                            if (was == now)
                                continue;
                            // Only ground can get here: air above y 199 that is carved stays 0 and
                            // was skipped as unchanged.
                            ++carved;
                            ASSERT_EQ(now, 0);
                            ASSERT_NE(was, 18);
                            ASSERT_LT(y, 255);
                            // Looks at the cells from before the carving. The validity test has to
                            // come first, as it keeps positions outside the chunk from being
                            // turned into an index; such neighbours count as dry.
                            auto water = [&](int px, int py, int pz) {
                                return TerrainChunk::IsLocalCellValid(px, py, pz) &&
                                       before[TerrainChunk::CellIndex(px, py, pz)] == 18;
                            };
                            // Checks the four sides and the cell above, but not the one below.
                            // Cell (5, 100, 7) touches the pond at x 6 and must stay, and so must
                            // (7, 19, 7) right under it.
                            ASSERT_FALSE(water(x - 1, y, z) || water(x + 1, y, z) || water(x, y, z - 1) ||
                                         water(x, y, z + 1) || water(x, y + 1, z))
                                << x << ", " << y << ", " << z;
                        }
                if (carved > 0)
                    ++carvedChunks;
                // The same chunk carved again is carved the same.
                TerrainChunk again(nullptr, cx, cz);
                // Starts again from the copy, because the first run changed its chunk. Equal cells
                // then show that the result depends only on the generator, the chunk position and
                // the ground, not on earlier calls.
                std::copy(before.begin(), before.end(), again.Cells.begin());
                UndergroundFeatures::CarveTunnels(b, again);
                ASSERT_EQ(again.Cells, chunk.Cells);
            }
        // Without this the loops could run to their end with nothing carved, and the checks on
        // carved cells would pass unused.
        EXPECT_EQ(carvedChunks, 3) << "tunnels are found within a few chunks";
    }
} // namespace UndergroundFeaturesTests
