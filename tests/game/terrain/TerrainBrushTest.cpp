#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Exceptions.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainBrush.h"

using namespace Game;
using Engine::Point3;

TEST(TerrainBrushTest, KeysOrderAndLastValueWins)
{
    EXPECT_EQ(TerrainBrush::Key(0, 0, 0), 8421504);
    EXPECT_EQ(TerrainBrush::Key(-128, -128, -128), 0);
    EXPECT_EQ(TerrainBrush::Key(127, 127, 127), 16777215);

    TerrainBrush brush;
    brush.AddCell(1, 0, 0, 5);
    brush.AddCell(0, 0, 1, 6);
    brush.AddCell(0, 1, 0, 7);
    brush.AddCell(0, 1, 0, 8);
    // A handler that returns no value for an occupied offset leaves it.
    brush.AddCell(1, 0, 0, TerrainBrush::Brush(std::function<std::optional<int>(std::optional<int>)>(
                               [](std::optional<int> v) { return v ? std::nullopt : std::optional<int>(1); })));
    brush.Compile();
    const auto& cells = *brush.Cells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(Point3(cells[0].X, cells[0].Y, cells[0].Z), Point3(0, 1, 0));
    EXPECT_EQ(cells[0].Value, 8);
    EXPECT_EQ(Point3(cells[1].X, cells[1].Y, cells[1].Z), Point3(1, 0, 0));
    EXPECT_EQ(cells[1].Value, 5);
    EXPECT_EQ(Point3(cells[2].X, cells[2].Y, cells[2].Z), Point3(0, 0, 1));
    EXPECT_LT(cells[0].CompareTo(cells[1]), 0);

    EXPECT_THROW(brush.Compile(), Engine::InvalidOperationException);
    EXPECT_THROW(brush.AddCell(0, 0, 0, 1), Engine::InvalidOperationException);
    EXPECT_THROW(brush.GetValue(0, 1, 0), Engine::InvalidOperationException);
}

TEST(TerrainBrushTest, RaysBoundsCountersAndReplace)
{
    TerrainBrush brush;
    Point3 min, max;
    brush.CalculateBounds(min, max);
    EXPECT_EQ(min, Point3(0, 0, 0));
    EXPECT_EQ(max, Point3(0, 0, 0));

    brush.AddRay(0, 0, 0, 0, 5, 0, 1, 1, 1, 3);
    for (int y = 0; y <= 5; ++y)
        EXPECT_EQ(brush.GetValue(0, y, 0), 3) << y;
    EXPECT_FALSE(brush.GetValue(0, 6, 0));
    brush.AddRay(4, 4, 4, 4, 4, 4, 1, 1, 1, 3);
    EXPECT_FALSE(brush.GetValue(4, 4, 4));

    brush.AddBox(-2, 0, 0, 2, 1, 1, 9);
    brush.AddBox(0, 0, 0, 0, 5, 5, 10); // empty box
    brush.CalculateBounds(min, max);
    EXPECT_EQ(min, Point3(-2, 0, 0));
    EXPECT_EQ(max, Point3(0, 5, 0));

    TerrainBrush::Counter nines(9);
    EXPECT_EQ(nines.Count(brush, Point3(-1, 0, 0)), 1);
    EXPECT_EQ(nines.Count(brush, Point3(9, 9, 9)), 0);
    EXPECT_EQ(brush.CountNeighbors(0, 0, 0, nines), 1);
    EXPECT_EQ(brush.CountNeighbors(0, 0, 0, TerrainBrush::Counter(3)), 1);
    EXPECT_EQ(brush.CountBox(-2, 0, 0, 3, 6, 1, TerrainBrush::Counter(3)), 6);

    brush.Replace(9, 4);
    EXPECT_EQ(brush.GetValue(-2, 0, 0), 4);
    EXPECT_EQ(brush.GetValue(0, 0, 0), 3);
}

TEST(TerrainBrushTest, PaintingClipsToTheTarget)
{
    Terrain terrain;
    TerrainChunk* chunk = terrain.AllocateChunk(1, 0);
    TerrainChunk* west = terrain.AllocateChunk(0, 0);
    TerrainBrush brush;
    brush.AddBox(0, 0, 0, 3, 3, 1, 2);
    EXPECT_THROW(brush.PaintIntoChunk(*chunk, 0, 0, 0), Engine::InvalidOperationException);
    brush.Compile();

    // Origin at world (30, 254, 0): of x 30..32 only 30 and 31 lie in chunk 1 (x 16..31), and of
    // y 254..256 only 254 and 255 lie in the world.
    brush.PaintIntoChunk(*chunk, 30, 254, 0);
    int written = 0;
    for (int v : chunk->Cells)
        written += v != 0;
    EXPECT_EQ(written, 4);
    EXPECT_EQ(chunk->ReadCellLocal(14, 254, 0), 2);
    EXPECT_EQ(chunk->ReadCellLocal(15, 255, 0), 2);

    // Selective painting writes only where the old value matches.
    TerrainChunk* target = terrain.AllocateChunk(5, 5);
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
    single.PaintIntoChunkAvoidingWater(*chunk, 17, 10, 0);
    EXPECT_EQ(chunk->ReadCellLocal(1, 10, 0), 1);
    single.PaintIntoChunkAvoidingWater(*chunk, 20, 255, 0);
    EXPECT_EQ(chunk->ReadCellLocal(4, 255, 0), 0);

    // Terrain painting honours the half-open bounds.
    brush.PaintIntoTerrain(terrain, 0, 20, 0, 0, 2, 0, 256, 0, 1);
    EXPECT_EQ(terrain.ReadCell(1, 22, 0), 2);
    EXPECT_EQ(terrain.ReadCell(2, 20, 0), 0);
    brush.PaintIntoTerrainSelective(terrain, 0, 40, 0, -100, 100, 0, 256, -100, 100, 5);
    EXPECT_EQ(terrain.ReadCell(0, 40, 0), 0);
    west->WriteCellLocal(3, 31, 0, 18);
    single.PaintIntoTerrainAvoidingWater(terrain, 3, 30, 0, -100, 100, 0, 255, -100, 100);
    EXPECT_EQ(terrain.ReadCell(3, 30, 0), 0);
    single.PaintIntoTerrainAvoidingWater(terrain, 5, 30, 0, -100, 100, 0, 255, -100, 100);
    EXPECT_EQ(terrain.ReadCell(5, 30, 0), 1);

    // Queued brushes paint in order, every time asked.
    auto shared = std::make_shared<TerrainBrush>();
    shared->AddCell(0, 0, 0, 11);
    shared->Compile();
    west->AddBrushPaint(20, 50, 3, shared);
    west->PaintBrushes(*chunk);
    EXPECT_EQ(chunk->ReadCellLocal(4, 50, 3), 11);
    chunk->WriteCellLocal(4, 50, 3, 0);
    west->PaintBrushes(*chunk);
    EXPECT_EQ(chunk->ReadCellLocal(4, 50, 3), 11);
}
