#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Point2.h"
#include "engine/math/Point3.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    // The container of all loaded chunks of one world. It finds the chunk of any cell through its
    // chunk table and answers reads and writes of cells and columns by world coordinates: cells
    // outside y 0..255 or in chunks that are not loaded read 0 and writes there are ignored. The chunk
    // of cell (x, z) is (x >> 4, z >> 4). No lock of its own: the updater decides which thread may
    // touch what.
    class Terrain
    {
    public:
        // Open addressing over 65536 slots: home slot (cx + 256 cz) & 0xFFFF, probing upwards with
        // wrap-around; a lookup ends at the first empty slot or the chunk with the coordinates.
        class ChunkTable
        {
        public:
            static constexpr int SlotCount = 65536;

            ChunkTable();

            static int HomeSlot(int cx, int cz)
            {
                return static_cast<int>((static_cast<unsigned>(cx) + (static_cast<unsigned>(cz) << 8)) & 0xFFFFu);
            }
            TerrainChunk* Get(int cx, int cz) const
            {
                for (int slot = HomeSlot(cx, cz);; slot = (slot + 1) & 0xFFFF)
                {
                    TerrainChunk* chunk = Slots[static_cast<std::size_t>(slot)];
                    if (!chunk || (chunk->Coords.X == cx && chunk->Coords.Y == cz))
                        return chunk;
                }
            }
            // Stores the chunk in the first empty slot from the home slot on; does not look for an
            // entry with the same coordinates. The table must not be full.
            void Add(int cx, int cz, TerrainChunk* chunk);
            // Clears the chunk's slot and moves the entries after it so that every chunk stays
            // reachable from its home slot.
            void Remove(int cx, int cz);

            std::vector<TerrainChunk*> Slots;
        };

        Terrain();
        ~Terrain();
        Terrain(const Terrain&) = delete;
        Terrain& operator=(const Terrain&) = delete;

        ChunkTable Table;
        // Seasonal offsets added to column temperatures and humidities (set by the updater).
        int TemperatureOffset = 0;
        int HumidityOffset = 0;

        // The cell of a coordinate (its floor), without a call to floor: bodies and behaviours ask
        // for cells many times an update. Far outside the world, where a float no longer holds a
        // cell's place, it stays at +-MaxCell (a NaN reads as 0): a float beyond the integer range has
        // no integer to convert to, and a cell there plus a few cells must not wrap around.
        static constexpr int MaxCell = 1 << 30;
        static int ToCell(float x)
        {
            if (!(x > -static_cast<float>(MaxCell) && x < static_cast<float>(MaxCell)))
                return x >= 0.0f ? MaxCell : x < 0.0f ? -MaxCell : 0;
            int i = static_cast<int>(x);
            return static_cast<float>(i) > x ? i - 1 : i;
        }
        // The cells from the cell of min to the cell of max along one axis, inclusive, and never more
        // than MaxSpan of them: the loops over the cells of a body's or a query's box stay short
        // whatever the box holds.
        static constexpr int MaxSpan = 256;
        struct CellSpan
        {
            int First = 0;
            int Last = -1;
        };
        static CellSpan ToCellSpan(float min, float max)
        {
            int first = ToCell(min);
            int last = ToCell(max);
            return CellSpan{first, last > first + (MaxSpan - 1) ? first + (MaxSpan - 1) : last};
        }
        static Engine::Point2 ToCell(float x, float y) { return Engine::Point2(ToCell(x), ToCell(y)); }
        static Engine::Point2 ToCell(const Engine::Vector2& p) { return ToCell(p.X, p.Y); }
        static Engine::Point3 ToCell(float x, float y, float z) { return Engine::Point3(ToCell(x), ToCell(y), ToCell(z)); }
        static Engine::Point3 ToCell(const Engine::Vector3& p) { return ToCell(p.X, p.Y, p.Z); }
        static Engine::Point2 ToChunk(int x, int z) { return Engine::Point2(x >> 4, z >> 4); }
        static Engine::Point2 ToChunk(const Engine::Vector2& p) { return Engine::Point2(ToCell(p.X) >> 4, ToCell(p.Y) >> 4); }
        // Orders chunk coordinates by z (Y) first, then x: -1, 0 or 1.
        static int CompareChunkCoords(const Engine::Point2& a, const Engine::Point2& b);

        // A new chunk with zeroed cells; an invalid-operation error when one is allocated there.
        TerrainChunk* AllocateChunk(int cx, int cz);
        // Takes the chunk out and disposes it; an invalid-operation error when it is not allocated.
        void FreeChunk(TerrainChunk* chunk);
        TerrainChunk* ChunkAtCoords(int cx, int cz) const { return Table.Get(cx, cz); }
        TerrainChunk* ChunkAtCell(int x, int z) const { return Table.Get(x >> 4, z >> 4); }
        // Every allocated chunk, in no promised order. The array is replaced, never changed in place,
        // so a holder of an old one keeps a consistent list.
        std::shared_ptr<const std::vector<TerrainChunk*>> AllChunks() const;
        int ChunkCount() const { return static_cast<int>(allocated.size()); }
        // Visits all chunks in z-then-x order, one per call; see the .cpp.
        TerrainChunk* GetNextChunk(int cx, int cz, bool skipExact) const;
        TerrainChunk* GetNextChunk(int cx, int cz, bool skipExact, bool& wrapped) const;
        void Dispose();

        static bool IsCellYValid(int /*x*/, int y, int /*z*/) { return y >= 0 && y < 256; }
        int ReadCell(int x, int y, int z) const
        {
            if (y < 0 || y >= 256)
                return 0;
            TerrainChunk* chunk = ChunkAtCell(x, z);
            return chunk ? chunk->Cells[static_cast<std::size_t>(TerrainChunk::CellIndex(x & 15, y, z & 15))] : 0;
        }
        // ReadCell for a thread other than the main thread and the updater's (the path worker), which
        // the main thread's changes may meet: one atomic load, and a chunk whose cells the updater's
        // thread is still making reads as empty, like one that is not there.
        int ReadCellShared(int x, int y, int z) const
        {
            if (y < 0 || y >= 256)
                return 0;
            const TerrainChunk* chunk = ChunkAtCell(x, z);
            if (chunk == nullptr || chunk->AreCellsBeingMade.load(std::memory_order_acquire))
                return 0;
            const int& cell = chunk->Cells[static_cast<std::size_t>(TerrainChunk::CellIndex(x & 15, y, z & 15))];
            return std::atomic_ref<int>(const_cast<int&>(cell)).load(std::memory_order_relaxed);
        }
        int ReadCellContent(int x, int y, int z) const { return CellValue::Content(ReadCell(x, y, z)); }
        int ReadCellLight(int x, int y, int z) const { return CellValue::Light(ReadCell(x, y, z)); }
        // y in 0..255 is the caller's contract.
        int ReadCellUnchecked(int x, int y, int z) const
        {
            TerrainChunk* chunk = ChunkAtCell(x, z);
            return chunk ? chunk->ReadCellLocal(x & 15, y, z & 15) : 0;
        }
        int ReadCellContentUnchecked(int x, int y, int z) const { return CellValue::Content(ReadCellUnchecked(x, y, z)); }
        int ReadCellLightUnchecked(int x, int y, int z) const { return CellValue::Light(ReadCellUnchecked(x, y, z)); }
        // The chunk must be allocated and y in 0..255.
        int ReadCellInLoadedChunk(int x, int y, int z) const { return ChunkAtCell(x, z)->ReadCellLocal(x & 15, y, z & 15); }
        // Stores the value as given and does nothing else (no light, state, count or notification).
        // The store is atomic: the updater's light steps may be writing the light bits of the same
        // cell on the worker thread, and they leave a value stored here alone.
        void WriteCellUnchecked(int x, int y, int z, int value)
        {
            if (TerrainChunk* chunk = ChunkAtCell(x, z))
                chunk->StoreCellLocal(x & 15, y, z & 15, value);
        }

        int ReadColumn(int x, int z) const
        {
            TerrainChunk* chunk = ChunkAtCell(x, z);
            return chunk ? chunk->Columns[static_cast<std::size_t>((x & 15) + 16 * (z & 15))] : 0;
        }
        void WriteColumn(int x, int z, int value)
        {
            if (TerrainChunk* chunk = ChunkAtCell(x, z))
                chunk->Columns[static_cast<std::size_t>((x & 15) + 16 * (z & 15))] = value;
        }
        int ScanTopHeight(int x, int z) const
        {
            TerrainChunk* chunk = ChunkAtCell(x, z);
            return chunk ? chunk->ScanTopHeight(x & 15, z & 15) : 0;
        }
        int Temperature(int x, int z) const { return ColumnValue::Temperature(ReadColumn(x, z)); }
        int Humidity(int x, int z) const { return ColumnValue::Humidity(ReadColumn(x, z)); }
        int TopHeight(int x, int z) const { return ColumnValue::TopHeight(ReadColumn(x, z)); }
        int BottomHeight(int x, int z) const { return ColumnValue::BottomHeight(ReadColumn(x, z)); }
        int SunlightHeight(int x, int z) const { return ColumnValue::SunlightHeight(ReadColumn(x, z)); }
        void SetTemperature(int x, int z, int v) { SetColumnField(x, z, v, &ColumnValue::WithTemperature); }
        void SetHumidity(int x, int z, int v) { SetColumnField(x, z, v, &ColumnValue::WithHumidity); }
        void SetTopHeight(int x, int z, int v) { SetColumnField(x, z, v, &ColumnValue::WithTopHeight); }
        void SetBottomHeight(int x, int z, int v) { SetColumnField(x, z, v, &ColumnValue::WithBottomHeight); }
        void SetSunlightHeight(int x, int z, int v) { SetColumnField(x, z, v, &ColumnValue::WithSunlightHeight); }

        // Column climate with the seasonal offsets, clamped below at 0 only.
        int SeasonalTemperature(int x, int z) const { return SeasonalTemperatureOf(ReadColumn(x, z)); }
        int SeasonalTemperatureOf(int columnValue) const
        {
            int t = ColumnValue::Temperature(columnValue) + TemperatureOffset;
            return t > 0 ? t : 0;
        }
        int SeasonalHumidity(int x, int z) const { return SeasonalHumidityOf(ReadColumn(x, z)); }
        int SeasonalHumidityOf(int columnValue) const
        {
            int h = ColumnValue::Humidity(columnValue) + HumidityOffset;
            return h > 0 ? h : 0;
        }

    private:
        void SetColumnField(int x, int z, int v, int (*with)(int, int))
        {
            if (TerrainChunk* chunk = ChunkAtCell(x, z))
            {
                auto& column = chunk->Columns[static_cast<std::size_t>((x & 15) + 16 * (z & 15))];
                column = with(column, v);
            }
        }

        // Owns every allocated chunk, in allocation order.
        std::vector<std::unique_ptr<TerrainChunk>> allocated;
        mutable std::shared_ptr<const std::vector<TerrainChunk*>> cachedAllChunks;
    };
}
