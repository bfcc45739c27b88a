/*
 * Checks how a brush is built, sealed and painted, and what each way of painting leaves alone.
 * Cells, rays and boxes collect values by offset from an origin; Compile turns them into the
 * sorted list that Cells returns. Painting needs that list, while AddCell and GetValue throw once
 * it exists. Painting adds an origin in world cells to the offsets and drops what falls outside
 * the target. The last test works out the expected array cell by cell and compares the whole chunk
 * with it, so a stray write anywhere in the chunk fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainBrush.h"

namespace TerrainBrushTests
{
    using namespace Game;
    using Engine::Point3;

    TEST(TerrainBrushTest, KeysOrderAndLastValueWins)
    {
        // Each offset is shifted by 128 into one byte, which gives the range -128..127 per axis.
        // Here that is 128 * 65536 + 128 * 256 + 128 = 8421504.
        EXPECT_EQ(TerrainBrush::Key(0, 0, 0), 8421504);
        EXPECT_EQ(TerrainBrush::Key(-128, -128, -128), 0);
        EXPECT_EQ(TerrainBrush::Key(127, 127, 127), 16777215);

        TerrainBrush brush;
        brush.AddCell(1, 0, 0, 5);
        brush.AddCell(0, 0, 1, 6);
        brush.AddCell(0, 1, 0, 7);
        brush.AddCell(0, 1, 0, 8);
        // A handler that returns no value for an occupied offset leaves it.
        brush.AddCell(1, 0, 0,
                      TerrainBrush::Brush(std::function<std::optional<int>(std::optional<int>)>(
                          [](std::optional<int> v) { return v ? std::nullopt : std::optional<int>(1); })));
        brush.Compile();
        const auto& cells = *brush.Cells();
        // Five adds leave three cells: the second value for (0, 1, 0) replaces the first, and the
        // handler leaves the 5 at (1, 0, 0).
        ASSERT_EQ(cells.size(), 3u);
        // Y is the lowest byte of the key, X the middle one and Z the highest, so (0, 1, 0) sorts
        // before (1, 0, 0) and (0, 0, 1) comes last, whatever the order of adding.
        EXPECT_EQ(Point3(cells[0].X, cells[0].Y, cells[0].Z), Point3(0, 1, 0));
        EXPECT_EQ(cells[0].Value, 8);
        EXPECT_EQ(Point3(cells[1].X, cells[1].Y, cells[1].Z), Point3(1, 0, 0));
        EXPECT_EQ(cells[1].Value, 5);
        EXPECT_EQ(Point3(cells[2].X, cells[2].Y, cells[2].Z), Point3(0, 0, 1));
        EXPECT_LT(cells[0].CompareTo(cells[1]), 0);

        // Compiling seals the brush: a second Compile, a further edit and a lookup by offset all
        // throw.
        EXPECT_THROW(brush.Compile(), Engine::InvalidOperationException);
        EXPECT_THROW(brush.AddCell(0, 0, 0, 1), Engine::InvalidOperationException);
        EXPECT_THROW(brush.GetValue(0, 1, 0), Engine::InvalidOperationException);
    }

    TEST(TerrainBrushTest, RaysBoundsCountersAndReplace)
    {
        TerrainBrush brush;
        Point3 min, max;
        // A brush without cells reports zero for both corners.
        brush.CalculateBounds(min, max);
        EXPECT_EQ(min, Point3(0, 0, 0));
        EXPECT_EQ(max, Point3(0, 0, 0));

        // Both ends of a ray belong to it, so y 0 to 5 makes six cells.
        brush.AddRay(0, 0, 0, 0, 5, 0, 1, 1, 1, 3);
        for (int y = 0; y <= 5; ++y)
            EXPECT_EQ(brush.GetValue(0, y, 0), 3) << y;
        EXPECT_FALSE(brush.GetValue(0, 6, 0));
        // A ray whose start and end are the same adds nothing, not even its start cell.
        brush.AddRay(4, 4, 4, 4, 4, 4, 1, 1, 1, 3);
        EXPECT_FALSE(brush.GetValue(4, 4, 4));

        // The box takes a corner and a size: x covers -2 and -1 only, so the ray's 3 at the origin
        // survives.
        brush.AddBox(-2, 0, 0, 2, 1, 1, 9);
        brush.AddBox(0, 0, 0, 0, 5, 5, 10); // empty box
        brush.CalculateBounds(min, max);
        EXPECT_EQ(min, Point3(-2, 0, 0));
        // The upper corner is the last occupied cell, not one past it: the ray ends at y 5.
        EXPECT_EQ(max, Point3(0, 5, 0));

        TerrainBrush::Counter nines(9);
        EXPECT_EQ(nines.Count(brush, Point3(-1, 0, 0)), 1);
        EXPECT_EQ(nines.Count(brush, Point3(9, 9, 9)), 0);
        // The cell itself is not counted. The origin holds 3 and so does (0, 1, 0), yet counting
        // threes around the origin in the next check gives 1.
        EXPECT_EQ(brush.CountNeighbors(0, 0, 0, nines), 1);
        EXPECT_EQ(brush.CountNeighbors(0, 0, 0, TerrainBrush::Counter(3)), 1);
        // The size 3 by 6 by 1 covers x -2..0 and y 0..5, which takes in the whole ray.
        EXPECT_EQ(brush.CountBox(-2, 0, 0, 3, 6, 1, TerrainBrush::Counter(3)), 6);

        brush.Replace(9, 4);
        EXPECT_EQ(brush.GetValue(-2, 0, 0), 4);
        EXPECT_EQ(brush.GetValue(0, 0, 0), 3);
    }

    TEST(TerrainBrushTest, PaintingClipsToTheTarget)
    {
        Terrain terrain;
        TerrainChunk* chunk = terrain.AllocateChunk(1, 0);
        // This chunk holds world x 0..15 and borders the first one, which starts at x 16. The
        // water and queue checks below rely on that.
        TerrainChunk* west = terrain.AllocateChunk(0, 0);
        TerrainBrush brush;
        brush.AddBox(0, 0, 0, 3, 3, 1, 2);
        // An uncompiled brush has no cell list to paint from and is rejected.
        EXPECT_THROW(brush.PaintIntoChunk(*chunk, 0, 0, 0), Engine::InvalidOperationException);
        brush.Compile();

        // Origin at world (30, 254, 0): of x 30..32 only 30 and 31 lie in chunk 1 (x 16..31), and of
        // y 254..256 only 254 and 255 lie in the world.
        brush.PaintIntoChunk(*chunk, 30, 254, 0);
        int written = 0;
        for (int v : chunk->Cells)
            written += v != 0;
        // Two columns by two heights by one z. Local x is world x less 16, so the cells are at x
        // 14 and 15.
        EXPECT_EQ(written, 4);
        EXPECT_EQ(chunk->ReadCellLocal(14, 254, 0), 2);
        EXPECT_EQ(chunk->ReadCellLocal(15, 255, 0), 2);

        // Selective painting writes only where the old value matches.
        TerrainChunk* target = terrain.AllocateChunk(5, 5);
        // Chunk (5, 5) starts at world (80, 80), so the brush covers local x and y 0..2 at z 0. Of
        // those nine cells only this one holds the 7 that may be replaced.
        target->WriteCellLocal(1, 1, 0, 7);
        brush.PaintIntoChunkSelective(*target, 80, 0, 80, 7);
        EXPECT_EQ(target->ReadCellLocal(1, 1, 0), 2);
        EXPECT_EQ(target->ReadCellLocal(0, 0, 0), 0);

        // Avoiding water: a water cell across the chunk border keeps the brush away, and local y 255 is
        // never written.
        west->WriteCellLocal(15, 10, 0, 18);
        TerrainBrush single;
        single.AddCell(0, 0, 0, 1);
        single.Compile();
        single.PaintIntoChunkAvoidingWater(*chunk, 16, 10, 0);
        EXPECT_EQ(chunk->ReadCellLocal(0, 10, 0), 0);
        // One cell further east the nearest water is two cells away, so the write goes through.
        single.PaintIntoChunkAvoidingWater(*chunk, 17, 10, 0);
        EXPECT_EQ(chunk->ReadCellLocal(1, 10, 0), 1);
        single.PaintIntoChunkAvoidingWater(*chunk, 20, 255, 0);
        EXPECT_EQ(chunk->ReadCellLocal(4, 255, 0), 0);

        // Terrain painting honours the half-open bounds.
        brush.PaintIntoTerrain(terrain, 0, 20, 0, 0, 2, 0, 256, 0, 1);
        EXPECT_EQ(terrain.ReadCell(1, 22, 0), 2);
        EXPECT_EQ(terrain.ReadCell(2, 20, 0), 0);
        // No cell under the brush holds 5, so nothing changes even though the bounds are wide.
        brush.PaintIntoTerrainSelective(terrain, 0, 40, 0, -100, 100, 0, 256, -100, 100, 5);
        EXPECT_EQ(terrain.ReadCell(0, 40, 0), 0);
        // Water straight above the target also blocks it. The later paint at x 5 is two columns
        // away and succeeds.
        west->WriteCellLocal(3, 31, 0, 18);
        single.PaintIntoTerrainAvoidingWater(terrain, 3, 30, 0, -100, 100, 0, 255, -100, 100);
        EXPECT_EQ(terrain.ReadCell(3, 30, 0), 0);
        single.PaintIntoTerrainAvoidingWater(terrain, 5, 30, 0, -100, 100, 0, 255, -100, 100);
        EXPECT_EQ(terrain.ReadCell(5, 30, 0), 1);

        // Queued brushes paint in order, every time asked.
        auto shared = std::make_shared<TerrainBrush>();
        shared->AddCell(0, 0, 0, 11);
        shared->Compile();
        // The queue belongs to one chunk but its entries use world cells, so PaintBrushes can
        // apply it to a neighbour: world x 20 is local x 4 there.
        west->AddBrushPaint(20, 50, 3, shared);
        west->PaintBrushes(*chunk);
        EXPECT_EQ(chunk->ReadCellLocal(4, 50, 3), 11);
        // Clearing the cell shows that the first PaintBrushes call did not use up the queue.
        chunk->WriteCellLocal(4, 50, 3, 0);
        west->PaintBrushes(*chunk);
        EXPECT_EQ(chunk->ReadCellLocal(4, 50, 3), 11);
    }

    TEST(TerrainBrushTest, PaintingIntoAChunkWritesExactlyTheCellsInsideItWhereverTheBrushLies)
    {
        // An uneven shape reaching three cells every way from its origin.
        TerrainBrush brush;
        // Adding 9 keeps the sum at 0 or above, so the values are 40 to 44. None equals the 1 and
        // 7 of the pattern or the water value 18, so painted cells stand out.
        for (int x = -3; x <= 3; ++x)
            for (int y = -3; y <= 3; ++y)
                for (int z = -3; z <= 3; ++z)
                    if ((x * 7 + y * 3 + z * 5) % 4 != 0)
                        brush.AddCell(x, y, z, 40 + (x + y + z + 9) % 5);
        brush.Compile();
        const std::vector<TerrainBrush::Cell>& cells = *brush.Cells();

        Terrain terrain;
        TerrainChunk* chunk = terrain.AllocateChunk(2, -1);
        // The chunk starts at world x 32 and z -16; the Y of this two-dimensional origin is the
        // world z.
        const int ox = chunk->Origin.X, oz = chunk->Origin.Y;
        // Local origins inside, beyond each side and across each border and corner of the chunk.
        const Point3 origins[] = {{8, 100, 8},  {3, 3, 3},     {12, 252, 12}, {-4, 100, 8},  {19, 100, 8},
                                  {8, 100, -4}, {8, 100, 19},  {8, -4, 8},    {8, 259, 8},   {-2, 100, 8},
                                  {17, 100, 8}, {8, 100, -1},  {8, 100, 14},  {8, 1, 8},     {8, 254, 8},
                                  {-1, -1, -1}, {15, 255, 15}, {0, 128, 16},  {-30, 100, 40}};
        // With a reach of 3, origins 3 and 12 just fit along x (cells 0..6 and 9..15), while -4
        // and 19 just miss (-7..-1 and 16..22).
        for (const Point3& o : origins)
        {
            SCOPED_TRACE(o.ToString());
            // A pattern under the brush: every third cell holds the value that selective painting replaces.
            std::vector<int> before(TerrainChunk::CellCount);
            for (int i = 0; i < TerrainChunk::CellCount; ++i)
                before[static_cast<std::size_t>(i)] = i % 3 == 0 ? 7 : 1;

            std::vector<int> plain = before, selective = before;
            for (const TerrainBrush::Cell& cell : cells)
            {
                int x = o.X + cell.X, y = o.Y + cell.Y, z = o.Z + cell.Z;
                if (x < 0 || x > 15 || y < 0 || y > 255 || z < 0 || z > 15)
                    continue;
                // The index is taken only after the range test, because a coordinate outside the
                // chunk has no cell of its own in the array.
                std::size_t index = static_cast<std::size_t>(TerrainChunk::CellIndex(x, y, z));
                plain[index] = cell.Value;
                if (selective[index] == 7)
                    selective[index] = cell.Value;
            }

            // Both paints must start from the same pattern; without the second reset, selective
            // painting would meet 40 to 44 where it looks for 7.
            chunk->Cells = before;
            brush.PaintIntoChunk(*chunk, ox + o.X, o.Y, oz + o.Z);
            // Comparing inside EXPECT_TRUE keeps a failure short: it reports false and the traced
            // origin instead of printing array contents.
            EXPECT_TRUE(chunk->Cells == plain);
            chunk->Cells = before;
            brush.PaintIntoChunkSelective(*chunk, ox + o.X, o.Y, oz + o.Z, 7);
            EXPECT_TRUE(chunk->Cells == selective);
        }

        // Avoiding water: nothing is written at local y 255 nor next to water, whatever the overlap.
        const Point3 waterOrigins[] = {{8, 253, 8}, {8, 100, 8}, {-3, 100, 8}, {8, 258, 8}, {40, 100, 8}};
        for (const Point3& o : waterOrigins)
        {
            SCOPED_TRACE(o.ToString());
            std::fill(chunk->Cells.begin(), chunk->Cells.end(), 0);
            // The water lies one step along +X from the brush origin. An origin above the world,
            // such as y 258, gets its water at y 100.
            chunk->WriteCellLocal(9, o.Y < 256 && o.Y >= 0 ? o.Y : 100, 8, 18);
            // Copied after the water is placed, so the comparison also proves that the water cell
            // itself is kept.
            std::vector<int> expected = chunk->Cells;
            for (const TerrainBrush::Cell& cell : cells)
            {
                int x = o.X + cell.X, y = o.Y + cell.Y, z = o.Z + cell.Z;
                if (x < 0 || x > 15 || y < 0 || y > 254 || z < 0 || z > 15)
                    continue;
                // Cells outside the chunk count as dry, which holds because this terrain has no
                // other chunk. The brush never writes 18, so the order of painting cannot change
                // the answer.
                auto water = [&](int wx, int wy, int wz)
                {
                    return wx >= 0 && wx <= 15 && wz >= 0 && wz <= 15 && wy >= 0 && wy <= 255 &&
                           chunk->ReadCellContentLocal(wx, wy, wz) == 18;
                };
                // The cell itself, its four sides and the cell above are tested, but not the one
                // below: a cell resting on water may be painted.
                if (water(x, y, z) || water(x - 1, y, z) || water(x + 1, y, z) || water(x, y, z - 1) ||
                    water(x, y, z + 1) || water(x, y + 1, z))
                    continue;
                expected[static_cast<std::size_t>(TerrainChunk::CellIndex(x, y, z))] = cell.Value;
            }
            brush.PaintIntoChunkAvoidingWater(*chunk, ox + o.X, o.Y, oz + o.Z);
            EXPECT_TRUE(chunk->Cells == expected);
        }
    }
} // namespace TerrainBrushTests
