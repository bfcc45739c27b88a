#include "game/terrain/ChunkLightPass.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Exceptions.h"
#include "game/blocks/BlockRegistry.h"
#include "game/terrain/Terrain.h"

namespace Game
{
    namespace
    {
        constexpr int LightMask = CellValue::LightMask;
        constexpr int LightShift = CellValue::LightShift;

        inline int LightOf(int value)
        {
            return (value >> LightShift) & 15;
        }

        inline int WithLight(int value, int light)
        {
            return (value & ~LightMask) | (light << LightShift);
        }

        // The main thread changes cells while the light steps run (TerrainSubsystem::ChangeCell, which
        // then sends the chunks around the cell back to be lit again). So in a chunk the main thread
        // sees (TerrainChunk::MainThreadSeesCells) the light steps read cells atomically and write
        // only their light bits, and only while the cell still holds the value the new light was
        // worked out from: a value stored by the main thread in between is never overwritten, and its
        // chunk gets its light anew. A chunk the main thread does not see yet is this thread's alone:
        // its light is a plain store. True when the light was written.
        inline int LoadCell(const int& cell)
        {
            return std::atomic_ref<int>(const_cast<int&>(cell)).load(std::memory_order_relaxed);
        }

        inline bool StoreLight(int& cell, int seen, int light, bool shared)
        {
            int desired = WithLight(seen, light);
            if (desired == seen)
                return true;
            if (!shared)
            {
                cell = desired;
                return true;
            }
            return std::atomic_ref<int>(cell).compare_exchange_strong(seen, desired, std::memory_order_relaxed);
        }

        inline void Queue(Engine::GrowableList<LightSource>& queue, int x, int y, int z, int light)
        {
            queue.Add(LightSource{x, y, z, light});
        }
    }

    ChunkLightPass::ChunkLightPass(Game::Terrain& terrain) : terrain(terrain) {}

    void ChunkLightPass::GenerateChunkSunLightAndHeight(TerrainChunk& chunk, int skyLightValue)
    {
        const int s = skyLightValue;
        const bool shared = chunk.MainThreadSeesCells;
        int* cells = chunk.Cells.data();
        // Columns are independent: they are taken in the order they lie in memory (x runs fastest).
        for (int z = 0; z < 16; ++z)
        {
            for (int x = 0; x < 16; ++x)
            {
                int* column = cells + TerrainChunk::CellIndex(x, 0, z);
                // The cells of a new chunk are seldom still in the cache: the next column is
                // fetched while this one is walked.
                if (x < 15 || z < 15)
                    for (int k = 0; k < 256; k += 16)
                        __builtin_prefetch(column + 256 + k, 1);

                // Open sky down to the first cell with content.
                int y = 255;
                for (int value; y >= 0 && ((value = LoadCell(column[y])) & CellValue::ContentMask) == 0; --y)
                    StoreLight(column[y], value, s, shared);
                int top = y < 0 ? 0 : y;

                // Dark base: the solid cells below the lowest transparent one.
                int limit = std::min(top + 1, 255);
                int bottom = 255;
                for (y = 0; y <= limit; ++y)
                {
                    int value = LoadCell(column[y]);
                    if (BlockRegistry::Block(value)->IsTransparent)
                    {
                        bottom = y;
                        break;
                    }
                    StoreLight(column[y], value, 0, shared);
                }

                // The sky shaft: sky light through transparent blocks, losing their attenuation.
                int l = s;
                y = top;
                if (s > 0)
                {
                    for (; y >= bottom; --y)
                    {
                        int value = LoadCell(column[y]);
                        if ((value & CellValue::ContentMask) != 0)
                        {
                            const BlockType* block = BlockRegistry::Block(value);
                            if (!block->IsTransparent || block->LightAttenuation >= l)
                                break;
                            l -= block->LightAttenuation;
                        }
                        StoreLight(column[y], value, l, shared);
                    }
                }
                int sunlight = y + 1;

                // Shadow below the shaft.
                for (; y >= bottom; --y)
                    StoreLight(column[y], LoadCell(column[y]), 0, shared);

                int& columnValue = chunk.Columns[static_cast<std::size_t>(x + 16 * z)];
                columnValue = ColumnValue::WithTopHeight(columnValue, top);
                columnValue = ColumnValue::WithBottomHeight(columnValue, bottom);
                // A shaft stopped at y = 255 gives 256, which the 8-bit field stores as 0.
                columnValue = ColumnValue::WithSunlightHeight(columnValue, sunlight & 0xFF);
            }
        }
    }

    void ChunkLightPass::GenerateChunkLightSources(TerrainChunk& chunk)
    {
        int* cells = chunk.Cells.data();
        const bool shared = chunk.MainThreadSeesCells;
        const int* columns = chunk.Columns.data();
        const int cx = chunk.Coords.X;
        const int cz = chunk.Coords.Y;
        // The four side neighbours, for the border columns.
        TerrainChunk* minusX = terrain.ChunkAtCoords(cx - 1, cz);
        TerrainChunk* plusX = terrain.ChunkAtCoords(cx + 1, cz);
        TerrainChunk* minusZ = terrain.ChunkAtCoords(cx, cz - 1);
        TerrainChunk* plusZ = terrain.ChunkAtCoords(cx, cz + 1);

        for (int x = 0; x < 16; ++x)
        {
            for (int z = 0; z < 16; ++z)
            {
                const int wx = chunk.Origin.X + x;
                const int wz = chunk.Origin.Y + z;
                int columnValue = columns[x + 16 * z];
                int top = ColumnValue::TopHeight(columnValue);
                int bottom = ColumnValue::BottomHeight(columnValue);
                int* column = cells + TerrainChunk::CellIndex(x, 0, z);

                // Emitters.
                for (int y = bottom; y <= top; ++y)
                {
                    int value = LoadCell(column[y]);
                    const BlockType* block = BlockRegistry::Block(value);
                    if (block->EmittedLight > 0)
                    {
                        int e = block->GetEmittedLight(value);
                        if (e > LightOf(value) && StoreLight(column[y], value, e, shared) && e > 1)
                            Queue(LightSources, wx, y, wz, e);
                    }
                }

                // Sky light from the side: the four neighbour columns (in this chunk or across a
                // side) and their cells.
                TerrainChunk* chunks[4] = {x > 0 ? &chunk : minusX, x < 15 ? &chunk : plusX, z > 0 ? &chunk : minusZ,
                                           z < 15 ? &chunk : plusZ};
                if (!chunks[0] || !chunks[1] || !chunks[2] || !chunks[3])
                    continue;
                const int neighbourX[4] = {(x + 15) & 15, (x + 1) & 15, x, x};
                const int neighbourZ[4] = {z, z, (z + 15) & 15, (z + 1) & 15};
                const int* neighbourColumns[4];
                int m = 255;
                for (int i = 0; i < 4; ++i)
                {
                    int n = chunks[i]->Columns[static_cast<std::size_t>(neighbourX[i] + 16 * neighbourZ[i])];
                    m = std::min(m, ColumnValue::SunlightHeight(n));
                    neighbourColumns[i] =
                        chunks[i]->Cells.data() + TerrainChunk::CellIndex(neighbourX[i], 0, neighbourZ[i]);
                }
                for (int y = m; y <= top; ++y)
                {
                    int value = LoadCell(column[y]);
                    const BlockType* block = BlockRegistry::Block(value);
                    if (!block->IsTransparent)
                        continue;
                    int brightest = std::max(
                        std::max(LightOf(LoadCell(neighbourColumns[0][y])), LightOf(LoadCell(neighbourColumns[1][y]))),
                        std::max(LightOf(LoadCell(neighbourColumns[2][y])), LightOf(LoadCell(neighbourColumns[3][y]))));
                    int f = brightest - 1 - block->LightAttenuation;
                    if (f > LightOf(value) && StoreLight(column[y], value, f, shared) && f > 1)
                        Queue(LightSources, wx, y, wz, f);
                }
            }
        }
    }

    void ChunkLightPass::GenerateChunkEdgeLightSources(TerrainChunk& chunk, int face)
    {
        static const int directions[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        if (face < 0 || face > 3)
            throw Engine::IndexOutOfRangeException("");
        TerrainChunk* neighbour =
            terrain.ChunkAtCoords(chunk.Coords.X + directions[face][0], chunk.Coords.Y + directions[face][1]);
        if (!neighbour || neighbour->ThreadState < 6)
            return;
        int* cells = chunk.Cells.data();
        const bool shared = chunk.MainThreadSeesCells;
        const int* neighbourCells = neighbour->Cells.data();
        for (int i = 0; i < 16; ++i)
        {
            int x, z, nx, nz;
            switch (face)
            {
            case 0:
                x = i, z = 15, nx = i, nz = 0;
                break;
            case 1:
                x = 15, z = i, nx = 0, nz = i;
                break;
            case 2:
                x = i, z = 0, nx = i, nz = 15;
                break;
            default:
                x = 0, z = i, nx = 15, nz = i;
                break;
            }
            int* column = cells + TerrainChunk::CellIndex(x, 0, z);
            const int* neighbourColumn = neighbourCells + TerrainChunk::CellIndex(nx, 0, nz);
            int bottom = chunk.BottomHeightLocal(x, z);
            for (int y = bottom; y < 256; ++y)
            {
                int value = LoadCell(column[y]);
                if (!BlockRegistry::Block(value)->IsTransparent)
                    continue;
                int f = LightOf(LoadCell(neighbourColumn[y])) - 1;
                if (f > LightOf(value) && StoreLight(column[y], value, f, shared) && f > 1)
                    Queue(LightSources, chunk.Origin.X + x, y, chunk.Origin.Y + z, f);
            }
        }
    }

    void ChunkLightPass::PropagateLightSources()
    {
        // The queue grows while it is walked. The chunk of the previous entry is kept: consecutive
        // entries mostly lie in the same chunk.
        int lastCx = 0;
        int lastCz = 0;
        TerrainChunk* c = nullptr;
        bool haveChunk = false;
        int i = 0;
        for (; i < LightSources.Count() && i < MaxPropagatedLightSources; ++i)
        {
            const LightSource source = LightSources.Array()[i];
            const int x = source.X;
            const int y = source.Y;
            const int z = source.Z;
            const int light = source.Light;
            const int cx = x >> 4;
            const int cz = z >> 4;
            if (!haveChunk || cx != lastCx || cz != lastCz)
            {
                c = terrain.ChunkAtCoords(cx, cz);
                lastCx = cx;
                lastCz = cz;
                haveChunk = true;
            }
            const int lx = x & 15;
            const int lz = z & 15;
            PropagateLightSource(lx > 0 ? c : terrain.ChunkAtCoords((x - 1) >> 4, cz), x - 1, y, z, light);
            PropagateLightSource(lx < 15 ? c : terrain.ChunkAtCoords((x + 1) >> 4, cz), x + 1, y, z, light);
            PropagateLightSource(lz > 0 ? c : terrain.ChunkAtCoords(cx, (z - 1) >> 4), x, y, z - 1, light);
            PropagateLightSource(lz < 15 ? c : terrain.ChunkAtCoords(cx, (z + 1) >> 4), x, y, z + 1, light);
            if (y > 0)
                PropagateLightSource(c, x, y - 1, z, light);
            if (y < 255)
                PropagateLightSource(c, x, y + 1, z, light);
        }
        LightSourcesPropagated += i;
    }

    void ChunkLightPass::PropagateLightSource(TerrainChunk* chunk, int x, int y, int z, int light)
    {
        if (!chunk || y < 0 || y > 255)
            return;
        int& cell = chunk->Cells[static_cast<std::size_t>(TerrainChunk::CellIndex(x & 15, y, z & 15))];
        int value = LoadCell(cell);
        const BlockType* block = BlockRegistry::Block(value);
        if (!block->IsTransparent)
            return;
        int f = light - block->LightAttenuation - 1;
        if (f <= LightOf(value))
            return;
        if (StoreLight(cell, value, f, chunk->MainThreadSeesCells) && f > 1)
            Queue(LightSources, x, y, z, f);
    }
}
