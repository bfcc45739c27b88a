/*
 * Chunks borrow their cell and column arrays from two shared pools when constructed and hand them
 * back in Dispose, which the destructor calls if nobody has. Geometry doubles as the sign that a
 * chunk is still alive. Brushes queued on one chunk carry world positions, so PaintBrushes can
 * apply them to any target chunk.
 */
#include "game/terrain/TerrainChunk.h"

#include <span>

#include "engine/core/Exceptions.h"
#include "game/blocks/Contents.h"
#include "game/common/ArrayCache.h"
#include "game/terrain/TerrainBrush.h"
#include "game/terrain/TerrainChunkGeometry.h"

namespace Game
{
    namespace
    {
        // Cell and column arrays are recycled: a chunk takes cleared ones and gives them back. The
        // pools empty themselves when less than 66 % of their arrays were in use for a minute, or
        // less than 33 % for 5 seconds.
        ArrayCache<int>& CellArrays()
        {
            static const int capacities[] = {TerrainChunk::CellCount};
            // Built on the first call and shared by all chunks. The capacities are static too, so
            // the span handed over never dangles.
            static ArrayCache<int> cache(std::span<const int>(capacities), 0.66f, 60.0f, 0.33f, 5.0f);
            return cache;
        }

        ArrayCache<int>& ColumnArrays()
        {
            static const int capacities[] = {TerrainChunk::ColumnCount};
            static ArrayCache<int> cache(std::span<const int>(capacities), 0.66f, 60.0f, 0.33f, 5.0f);
            return cache;
        }
    }

    // Chunk coordinates are scaled by 16: chunk (-1, 2) has its origin at (-16, 32), its centre at
    // (-8, 40), and a box from x -16 to 0 and z 32 to 48.
    TerrainChunk::TerrainChunk(Game::Terrain* terrain, int cx, int cz)
        : Terrain(terrain), Geometry(std::make_unique<TerrainChunkGeometry>()),
          Cells(CellArrays().Rent(CellCount, true)), Columns(ColumnArrays().Rent(ColumnCount, true)),
          Coords(cx, cz), Origin(cx * 16, cz * 16),
          BoundingBox(Engine::Vector3(static_cast<float>(cx * 16), 0.0f, static_cast<float>(cz * 16)),
                      Engine::Vector3(static_cast<float>(cx * 16 + 16), 256.0f, static_cast<float>(cz * 16 + 16))),
          Center(static_cast<float>(cx * 16 + 8), static_cast<float>(cz * 16 + 8))
    {
    }

    TerrainChunk::~TerrainChunk()
    {
        // Dispose raises on a second call, and an exception leaving a destructor would end the
        // program, so a chunk already disposed is passed over.
        if (Geometry)
            Dispose();
    }

    void TerrainChunk::Dispose()
    {
        if (!Geometry)
            throw Engine::InvalidOperationException("The chunk is already disposed.");
        Geometry->Dispose();
        Geometry.reset();
        CellArrays().Return(std::move(Cells));
        ColumnArrays().Return(std::move(Columns));
        // The moved-from vectors are set to a known empty state. No cell or column may be accessed
        // from here on.
        Cells = {};
        Columns = {};
    }

    void TerrainChunk::ThrowIndexOutOfRange()
    {
        throw Engine::IndexOutOfRangeException("The cell or column lies outside the chunk.");
    }

    // Scans down from the top; for column (3, 2) that is index 9215 to 8960. A result of 0 can
    // mean an empty column or one filled only at y 0.
    int TerrainChunk::ScanTopHeight(int x, int z) const
    {
        int base = CheckedCell(CellIndex(x, 0, z));
        // Checking both ends once covers the whole run, so the loop can index without a test per
        // cell.
        CheckedCell(base + 255);
        for (int y = 255; y >= 0; --y)
        {
            if (CellValue::Content(Cells[static_cast<std::size_t>(base + y)]) != Contents::Air)
                return y;
        }
        return 0;
    }

    // The queue shares ownership of the brush, so one brush can be queued many times. It must be
    // compiled by the time PaintBrushes runs, or painting raises.
    void TerrainChunk::AddBrushPaint(int x, int y, int z, std::shared_ptr<const TerrainBrush> brush)
    {
        BrushPaints.Add(BrushPaint{Engine::Point3(x, y, z), std::move(brush)});
    }

    // Where brushes overlap, the one queued later wins, since PaintIntoChunk overwrites whatever
    // is there.
    void TerrainChunk::PaintBrushes(TerrainChunk& target) const
    {
        for (int i = 0; i < BrushPaints.Count(); ++i)
        {
            const BrushPaint& paint = BrushPaints[i];
            paint.Brush->PaintIntoChunk(target, paint.Position.X, paint.Position.Y, paint.Position.Z);
        }
    }
}
