/*
 * Checks chunk storage, the conversion from world to chunk coordinates, the hash table that finds
 * chunks, and the geometry kept in slices. World cells are rounded down to a chunk and a local
 * position, then read or written in that chunk's arrays; cells of a chunk that is not loaded read
 * as 0. The table tests choose coordinates that collide, because freeing one chunk must not hide
 * others that were placed after it. Most tests build their own Terrain, so no chunks carry over
 * between them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/core/Exceptions.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"

namespace TerrainTests
{
    using namespace Game;

    TEST(TerrainChunkTest, NewChunkGeometryAndArrays)
    {
        Terrain terrain;
        TerrainChunk* chunk = terrain.AllocateChunk(-1, 2);
        // A chunk is 16 cells wide, so the origin is the coordinates times 16: -1 gives -16 and 2
        // gives 32. The box ends one full chunk further on, at 0 and 48.
        EXPECT_EQ(chunk->Origin, Engine::Point2(-16, 32));
        EXPECT_EQ(chunk->BoundingBox.Min, Engine::Vector3(-16.0f, 0.0f, 32.0f));
        EXPECT_EQ(chunk->BoundingBox.Max, Engine::Vector3(0.0f, 256.0f, 48.0f));
        EXPECT_EQ(chunk->Center, Engine::Vector2(-8.0f, 40.0f));
        // 16 * 256 * 16 cells and 16 * 16 columns.
        ASSERT_EQ(chunk->Cells.size(), 65536u);
        ASSERT_EQ(chunk->Columns.size(), 256u);
        for (int v : chunk->Cells)
            ASSERT_EQ(v, 0);
        EXPECT_EQ(TerrainChunk::CellIndex(15, 255, 15), 65535);
        EXPECT_EQ(TerrainChunk::CellIndex(0, 0, 1), 4096);

        // A height of 0 has two meanings: the column is empty, or its top cell is at y 0. Callers
        // cannot tell them apart from this result.
        EXPECT_EQ(chunk->ScanTopHeight(3, 4), 0);
        chunk->WriteCellLocal(3, 0, 4, 1);
        EXPECT_EQ(chunk->ScanTopHeight(3, 4), 0);
        chunk->WriteCellLocal(3, 100, 4, CellValue::Make(0, 15, 3)); // light and data only: still empty
        EXPECT_EQ(chunk->ScanTopHeight(3, 4), 0);
        chunk->WriteCellLocal(3, 100, 4, 2);
        EXPECT_EQ(chunk->ScanTopHeight(3, 4), 100);

        // Temperature and sunlight height are packed into one column value, so setting the second
        // must leave the first as it was.
        chunk->SetTemperatureLocal(5, 6, 12);
        chunk->SetSunlightHeightLocal(5, 6, 201);
        EXPECT_EQ(chunk->TemperatureLocal(5, 6), 12);
        EXPECT_EQ(chunk->SunlightHeightLocal(5, 6), 201);
        EXPECT_EQ(chunk->ReadColumnLocal(5, 6),
                  ColumnValue::WithSunlightHeight(ColumnValue::WithTemperature(0, 12), 201));

        // Only the array bound is checked.
        EXPECT_THROW(chunk->ReadCellByIndex(65536), Engine::IndexOutOfRangeException);
        EXPECT_THROW(chunk->ReadColumnLocal(0, 16), Engine::IndexOutOfRangeException);
    }

    TEST(TerrainChunkTest, DisposeTwiceIsAnError)
    {
        Terrain terrain;
        // Built directly, not through AllocateChunk, so the test controls when it is disposed.
        TerrainChunk chunk(&terrain, 0, 0);
        chunk.Dispose();
        EXPECT_TRUE(chunk.Cells.empty());
        EXPECT_THROW(chunk.Dispose(), Engine::InvalidOperationException);
    }

    TEST(TerrainTest, WorldCoordinatesAndFixedAnswers)
    {
        Terrain terrain;
        TerrainChunk* c = terrain.AllocateChunk(-1, 0);
        // World cells round down, not towards zero: x -1 is local 15 of chunk -1, x -16 is its
        // local 0, and x -17 already belongs to chunk -2.
        terrain.WriteCellUnchecked(-1, 10, 0, 5);
        EXPECT_EQ(c->ReadCellLocal(15, 10, 0), 5);
        terrain.WriteCellUnchecked(-16, 10, 0, 6);
        EXPECT_EQ(c->ReadCellLocal(0, 10, 0), 6);
        EXPECT_EQ(terrain.ChunkAtCell(-17, 0), nullptr); // chunk -2
        EXPECT_EQ(Terrain::ToChunk(-17, 0), Engine::Point2(-2, 0));

        // Heights below 0 or above 255 read as 0 even though this chunk is loaded.
        EXPECT_EQ(terrain.ReadCell(-1, -1, 0), 0);
        EXPECT_EQ(terrain.ReadCell(-1, 256, 0), 0);
        EXPECT_EQ(terrain.ReadCell(-1, 10, 0), 5);
        // Unloaded chunks read 0 and ignore writes.
        terrain.WriteCellUnchecked(5, 10, 5, 9);
        terrain.WriteColumn(5, 5, 9);
        EXPECT_EQ(terrain.ReadCell(5, 10, 5), 0);
        EXPECT_EQ(terrain.ReadColumn(5, 5), 0);
        EXPECT_EQ(terrain.ScanTopHeight(5, 5), 0);
        EXPECT_EQ(terrain.ScanTopHeight(-1, 0), 10);

        // Plain truncation would give 0 here and put two cells' worth of positions into cell 0.
        EXPECT_EQ(Terrain::ToCell(-0.5f), -1);
        EXPECT_EQ(Terrain::ToCell(Engine::Vector3(1.5f, -2.0f, -2.01f)), Engine::Point3(1, -2, -3));
        EXPECT_EQ(Terrain::ToChunk(Engine::Vector2(-0.1f, 16.0f)), Engine::Point2(-1, 1));

        // The seasonal offsets are added on reading. 2 - 3 is held at 0 instead of going negative,
        // while 15 + 3 = 18 is not cut back to 15.
        terrain.SetTemperature(-1, 0, 2);
        terrain.SetHumidity(-1, 0, 15);
        terrain.TemperatureOffset = -3;
        terrain.HumidityOffset = 3;
        EXPECT_EQ(terrain.SeasonalTemperature(-1, 0), 0);
        EXPECT_EQ(terrain.SeasonalHumidity(-1, 0), 18);
    }

    // A coordinate far outside the world (a position from a damaged world file, a body that fell for
    // ever) stays at the edge of the cell range, and the cells of a box are never more than a span.
    TEST(TerrainTest, CellsOfFarCoordinatesStayInsideTheCellRangeAndSpansStayShort)
    {
        // One coordinate and the cell it must map to.
        struct Case
        {
            float X;
            int Cell;
        };
        // Converting a float beyond the range of int is undefined in C++, so values such as 3.0e9
        // must be limited before the cast. NaN compares false with every limit and needs its own
        // answer, 0. The values -2.5 and 1048575.5 show that ordinary positions still just round
        // down.
        const Case cases[] = {{-1.0e30f, -Terrain::MaxCell},
                              {-3.0e9f, -Terrain::MaxCell},
                              {1.0e30f, Terrain::MaxCell},
                              {3.0e9f, Terrain::MaxCell},
                              {-2.5f, -3},
                              {1048575.5f, 1048575},
                              {std::numeric_limits<float>::infinity(), Terrain::MaxCell},
                              {-std::numeric_limits<float>::infinity(), -Terrain::MaxCell},
                              {std::numeric_limits<float>::quiet_NaN(), 0}};
        for (const Case& c : cases)
            EXPECT_EQ(Terrain::ToCell(c.X), c.Cell) << c.X;
        // A few cells beside the edge are still cells: no sum wraps round.
        EXPECT_LT(Terrain::ToCell(-1.0e30f) - 16, Terrain::ToCell(-1.0e30f));

        // A body's box of 1.8 cells high at y -1e30: one cell, not the whole integer range.
        Terrain::CellSpan far = Terrain::ToCellSpan(-1.0e30f, -1.0e30f + 1.8f);
        // Neighbouring floats near 1e30 are far more than 1.8 apart, so adding the height changes
        // nothing, and both ends stop at the same edge.
        EXPECT_EQ(far.First, -Terrain::MaxCell);
        EXPECT_EQ(far.Last, -Terrain::MaxCell);
        // Last is included in the span: -0.5 to 1.2 touches cells -1, 0 and 1.
        Terrain::CellSpan box = Terrain::ToCellSpan(-0.5f, 1.2f);
        EXPECT_EQ(box.First, -1);
        EXPECT_EQ(box.Last, 1);
        // Limiting each end alone would still leave a span across the whole cell range. The length
        // is capped as well, so a loop over the cells stays short.
        Terrain::CellSpan huge = Terrain::ToCellSpan(-1.0e30f, 1.0e30f);
        EXPECT_EQ(huge.Last - huge.First + 1, Terrain::MaxSpan);
        // Reversed ends give Last below First, so a loop from First to Last runs zero times.
        Terrain::CellSpan empty = Terrain::ToCellSpan(2.0f, 1.0f);
        EXPECT_LT(empty.Last, empty.First);
    }

    TEST(TerrainTest, AllocationErrorsLeaveTheContainerUnchanged)
    {
        Terrain terrain;
        TerrainChunk* a = terrain.AllocateChunk(3, 4);
        // The failed call must not add a second entry for the same coordinates, hence the count of
        // 1 afterwards.
        EXPECT_THROW(terrain.AllocateChunk(3, 4), Engine::InvalidOperationException);
        EXPECT_EQ(terrain.ChunkCount(), 1);
        Terrain other;
        // The foreign chunk has the same coordinates as the local one, so a lookup by coordinates
        // alone would free the wrong chunk. FreeChunk has to tell the chunks themselves apart.
        TerrainChunk* foreign = other.AllocateChunk(3, 4);
        EXPECT_THROW(terrain.FreeChunk(foreign), Engine::InvalidOperationException);
        EXPECT_EQ(terrain.ChunkAtCoords(3, 4), a);

        // A mark left in the old chunk must not show up in the new one at the same place:
        // allocation starts from zeroed cells.
        a->WriteCellLocal(1, 1, 1, 7);
        terrain.FreeChunk(a);
        EXPECT_EQ(terrain.ChunkAtCoords(3, 4), nullptr);
        TerrainChunk* again = terrain.AllocateChunk(3, 4);
        EXPECT_EQ(again->ReadCellLocal(1, 1, 1), 0);
    }

    TEST(TerrainTest, CollidingChunksStayReachable)
    {
        // (0, 0), (256, -1) and (-256, 1) share home slot 0; (1, 0) lives in slot 1 and is pushed along.
        EXPECT_EQ(Terrain::ChunkTable::HomeSlot(256, -1), 0);
        EXPECT_EQ(Terrain::ChunkTable::HomeSlot(-256, 1), 0);
        // Each of the four chunks is freed once in a fresh terrain. Simply emptying its slot could
        // end the search early for chunks placed further along, so the remaining three are all
        // looked up again.
        for (int freed = 0; freed < 4; ++freed)
        {
            Terrain terrain;
            Engine::Point2 coords[] = {{0, 0}, {256, -1}, {-256, 1}, {1, 0}};
            TerrainChunk* chunks[4];
            for (int i = 0; i < 4; ++i)
                chunks[i] = terrain.AllocateChunk(coords[i].X, coords[i].Y);
            for (int i = 0; i < 4; ++i)
                ASSERT_EQ(terrain.ChunkAtCoords(coords[i].X, coords[i].Y), chunks[i]);
            terrain.FreeChunk(chunks[freed]);
            // The freed chunk is expected as null, so its old pointer is not compared.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(terrain.ChunkAtCoords(coords[i].X, coords[i].Y), i == freed ? nullptr : chunks[i])
                    << "freed " << freed << " looking for " << i;
        }
    }

    TEST(TerrainTest, TableWrapsAroundTheEnd)
    {
        Terrain terrain;
        // Home slot 65535 for (255, 255); a second chunk there must wrap to slot 0.
        TerrainChunk* a = terrain.AllocateChunk(255, 255);
        TerrainChunk* b = terrain.AllocateChunk(255 + 256, 254);
        // 511 + 256 * 254 = 65535, the same slot as 255 + 256 * 255.
        EXPECT_EQ(Terrain::ChunkTable::HomeSlot(511, 254), 65535);
        EXPECT_EQ(terrain.Table.Slots[0], b);
        // Its home slot 0 is already taken by the wrapped chunk, so it has to move along too.
        TerrainChunk* c = terrain.AllocateChunk(0, 0);
        // This empties the last slot of the table. Both other chunks must stay reachable although
        // their chain crosses from the end to the start.
        terrain.FreeChunk(a);
        EXPECT_EQ(terrain.ChunkAtCoords(511, 254), b);
        EXPECT_EQ(terrain.ChunkAtCoords(0, 0), c);
    }

    TEST(TerrainTest, NextChunkVisitsInZThenXOrder)
    {
        Terrain terrain;
        EXPECT_EQ(terrain.GetNextChunk(0, 0, false), nullptr);
        terrain.AllocateChunk(0, 0);
        terrain.AllocateChunk(1, 0);
        terrain.AllocateChunk(0, 1);
        // Starts as true so that the next check proves the call sets it to false.
        bool wrapped = true;
        // The third argument skips the given coordinates: with true the search from (1, 0) moves
        // on to (0, 1), with false it may return (1, 0) itself.
        EXPECT_EQ(terrain.GetNextChunk(1, 0, true, wrapped)->Coords, Engine::Point2(0, 1));
        EXPECT_FALSE(wrapped);
        // Nothing follows (0, 1), so the search starts again at the lowest chunk and reports the
        // wrap.
        EXPECT_EQ(terrain.GetNextChunk(0, 1, true, wrapped)->Coords, Engine::Point2(0, 0));
        EXPECT_TRUE(wrapped);
        EXPECT_EQ(terrain.GetNextChunk(1, 0, false, wrapped)->Coords, Engine::Point2(1, 0));

        std::set<std::pair<int, int>> seen;
        // The starting coordinates need not hold a chunk. From there three steps must meet three
        // different chunks; a repeat would leave the set smaller.
        TerrainChunk* c = terrain.GetNextChunk(-5, -5, false);
        for (int i = 0; i < 3; ++i)
        {
            seen.insert({c->Coords.X, c->Coords.Y});
            c = terrain.GetNextChunk(c->Coords.X, c->Coords.Y, true);
        }
        EXPECT_EQ(seen.size(), 3u);
        EXPECT_EQ(terrain.AllChunks()->size(), 3u);
    }

    TEST(TerrainChunkGeometryTest, SlicesAndSharedSubsets)
    {
        TerrainChunkGeometry geometry;
        for (auto& slice : geometry.Slices)
        {
            std::set<TerrainGeometrySubset*> distinct;
            for (auto& subset : slice->Subsets)
            {
                // Subsets holds the owning pointers, while the arrays by face hold plain pointers
                // that may name the same subset several times.
                distinct.insert(subset.get());
                EXPECT_EQ(subset->Vertices->Count(), 0);
            }
            EXPECT_EQ(distinct.size(), 7u);
            EXPECT_EQ(slice->OpaqueSubsetsByFace[4], slice->OpaqueSubsetsByFace[5]);
            EXPECT_EQ(slice->OpaqueSubsetsByFace[4], slice->SubsetOpaque);
            // Alpha-tested and transparent faces are not split by direction: each of the two kinds
            // uses one subset for all its entries.
            for (auto* s : slice->AlphaTestSubsetsByFace)
                EXPECT_EQ(s, slice->SubsetAlphaTest);
            for (auto* s : slice->TransparentSubsetsByFace)
                EXPECT_EQ(s, slice->SubsetTransparent);
        }
        geometry.Slices[3]->ContentsHash = 11;
        geometry.Slices[3]->GeneratedHash = 11;
        // Only the generated hash is reset. The contents hash stays, so the two no longer agree.
        geometry.InvalidateSliceContentsHashes();
        EXPECT_EQ(geometry.Slices[3]->GeneratedHash, 0);
        EXPECT_EQ(geometry.Slices[3]->ContentsHash, 11);

        TerrainGeometry& slice = *geometry.Slices[0];
        // Disposing clears the plain pointers and drops the vertex lists, but the subset objects
        // stay in place.
        slice.Dispose();
        EXPECT_EQ(slice.SubsetOpaque, nullptr);
        EXPECT_EQ(slice.OpaqueSubsetsByFace[5], nullptr);
        EXPECT_EQ(slice.Subsets[4]->Vertices, nullptr);
        EXPECT_NE(slice.Subsets[0], nullptr);
        // Unlike a chunk, a slice accepts a second Dispose without an error.
        slice.Dispose();
        EXPECT_TRUE(geometry.Buffers.empty());
        // Runs with slice 0 already disposed; the test passes if this ends without an exception.
        geometry.Dispose();
    }
} // namespace TerrainTests
