/*
 * Keeps the chunks of a terrain in two places that must agree: a vector that owns them and a hash
 * table of plain pointers that finds them by coordinates. Allocating adds to both and freeing
 * takes from both, and each of these changes also drops the cached list of chunks, which is
 * rebuilt when next asked for. Stepping from chunk to chunk scans that list by coordinates, so it
 * does not depend on the order in which the vector holds them.
 */
#include "game/terrain/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"

namespace Game
{
    Terrain::ChunkTable::ChunkTable() : Slots(SlotCount, nullptr)
    {
    }

    void Terrain::ChunkTable::Add(int cx, int cz, TerrainChunk* chunk)
    {
        for (int slot = HomeSlot(cx, cz), n = 0; n < SlotCount; slot = (slot + 1) & 0xFFFF, ++n)
        {
            // An empty slot ends every probe, so filling the first one keeps the run from the home
            // slot unbroken.
            if (!Slots[static_cast<std::size_t>(slot)])
            {
                Slots[static_cast<std::size_t>(slot)] = chunk;
                return;
            }
        }
        throw Engine::InvalidOperationException("The chunk table is full.");
    }

    void Terrain::ChunkTable::Remove(int cx, int cz)
    {
        int slot = HomeSlot(cx, cz);
        for (;; slot = (slot + 1) & 0xFFFF)
        {
            TerrainChunk* chunk = Slots[static_cast<std::size_t>(slot)];
            // Reaching an empty slot means the chunk is not in the table, which is then left as it
            // was.
            if (!chunk)
                return;
            if (chunk->Coords.X == cx && chunk->Coords.Y == cz)
                break;
        }
        // Backward-shift deletion: move each later entry of the run into the hole when its home slot
        // does not lie (cyclically) between the hole and its own slot.
        int hole = slot;
        Slots[static_cast<std::size_t>(hole)] = nullptr;
        for (int next = (hole + 1) & 0xFFFF;; next = (next + 1) & 0xFFFF)
        {
            TerrainChunk* chunk = Slots[static_cast<std::size_t>(next)];
            if (!chunk)
                return;
            int home = HomeSlot(chunk->Coords.X, chunk->Coords.Y);
            int distanceToHome = (next - home) & 0xFFFF;
            int distanceToHole = (next - hole) & 0xFFFF;
            // With homes 5, 5 and 6 in slots 5, 6 and 7, emptying slot 5 moves both later entries
            // down one slot. An entry in slot 7 whose home is 7 has distance 0 to its home and
            // stays, since a lookup starting at 7 would miss it in slot 6. The mask keeps
            // distances right across the wrap: home 65535 and slot 0 are 1 apart.
            if (distanceToHome >= distanceToHole)
            {
                Slots[static_cast<std::size_t>(hole)] = chunk;
                Slots[static_cast<std::size_t>(next)] = nullptr;
                hole = next;
            }
        }
    }

    Terrain::Terrain() = default;

    Terrain::~Terrain()
    {
        // Chunks still allocated are disposed with the terrain.
        allocated.clear();
    }

    int Terrain::CompareChunkCoords(const Engine::Point2& a, const Engine::Point2& b)
    {
        if (a.Y != b.Y)
            return a.Y < b.Y ? -1 : 1;
        if (a.X != b.X)
            return a.X < b.X ? -1 : 1;
        return 0;
    }

    TerrainChunk* Terrain::AllocateChunk(int cx, int cz)
    {
        if (Table.Get(cx, cz))
            throw Engine::InvalidOperationException("A chunk is already allocated at these coordinates.");
        auto chunk = std::make_unique<TerrainChunk>(this, cx, cz);
        TerrainChunk* result = chunk.get();
        Table.Add(cx, cz, result);
        allocated.push_back(std::move(chunk));
        cachedAllChunks.reset();
        return result;
    }

    void Terrain::FreeChunk(TerrainChunk* chunk)
    {
        auto it = std::find_if(allocated.begin(), allocated.end(), [chunk](const auto& c) { return c.get() == chunk; });
        if (!chunk || it == allocated.end())
            throw Engine::InvalidOperationException("The chunk is not allocated in this terrain.");
        // Ownership is held here to the end of the method, because removal from the table still
        // reads the chunk's coordinates. The last entry then fills the gap, which avoids shifting
        // the vector but changes its order.
        std::unique_ptr<TerrainChunk> owned = std::move(*it);
        *it = std::move(allocated.back());
        allocated.pop_back();
        Table.Remove(chunk->Coords.X, chunk->Coords.Y);
        cachedAllChunks.reset();
        owned->Dispose();
    }

    std::shared_ptr<const std::vector<TerrainChunk*>> Terrain::AllChunks() const
    {
        if (!cachedAllChunks)
        {
            auto chunks = std::make_shared<std::vector<TerrainChunk*>>();
            chunks->reserve(allocated.size());
            for (const auto& chunk : allocated)
                chunks->push_back(chunk.get());
            // The list holds plain pointers: sharing it keeps the list alive, not the chunks in
            // it.
            cachedAllChunks = std::move(chunks);
        }
        return cachedAllChunks;
    }

    TerrainChunk* Terrain::GetNextChunk(int cx, int cz, bool skipExact) const
    {
        bool wrapped = false;
        return GetNextChunk(cx, cz, skipExact, wrapped);
    }

    // Unless skipExact, the chunk at (cx, cz) itself; else the smallest chunk after (cx, cz) in z-then-x
    // order; else the smallest of all, with wrapped set. Null when there are no chunks.
    TerrainChunk* Terrain::GetNextChunk(int cx, int cz, bool skipExact, bool& wrapped) const
    {
        wrapped = false;
        if (!skipExact)
        {
            if (TerrainChunk* chunk = Table.Get(cx, cz))
                return chunk;
        }
        Engine::Point2 from(cx, cz);
        TerrainChunk* next = nullptr;
        TerrainChunk* smallest = nullptr;
        for (TerrainChunk* chunk : *AllChunks())
        {
            // With chunks (0,0), (3,0) and (1,1), skipping from (3,0) gives (1,1), and skipping
            // from (1,1) gives (0,0) with wrapped set. A lone chunk skipped from its own place
            // comes back as the smallest, also wrapped.
            if (CompareChunkCoords(chunk->Coords, from) > 0 && (!next || CompareChunkCoords(chunk->Coords, next->Coords) < 0))
                next = chunk;
            if (!smallest || CompareChunkCoords(chunk->Coords, smallest->Coords) < 0)
                smallest = chunk;
        }
        if (next)
            return next;
        if (smallest)
            wrapped = true;
        return smallest;
    }

    void Terrain::Dispose()
    {
        for (auto& chunk : allocated)
            chunk->Dispose();
        allocated.clear();
        cachedAllChunks.reset();
        // The slots still point to the chunks just destroyed, so they are emptied before any
        // lookup can read coordinates through them.
        std::fill(Table.Slots.begin(), Table.Slots.end(), nullptr);
    }
}
