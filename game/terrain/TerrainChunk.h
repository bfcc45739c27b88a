#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/Point2.h"
#include "engine/math/Point3.h"
#include "engine/math/Vector2.h"
#include "engine/platform/GrowableList.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    class Terrain;
    class TerrainBrush;
    class TerrainChunkGeometry;

    // A brush queued for painting into a chunk: the world cell of its origin and the brush.
    struct BrushPaint
    {
        Engine::Point3 Position;
        std::shared_ptr<const TerrainBrush> Brush;
    };

    // 16 x 16 columns of 256 cells: the unit in which the world is allocated, generated, lit, meshed,
    // drawn and stored. Made and freed only by its Terrain. Cell index y + 256 x + 4096 z, column
    // index x + 16 z, in local coordinates (the caller's contract: x, z 0..15, y 0..255).
    class TerrainChunk
    {
    public:
        static constexpr int CellCount = 65536;
        static constexpr int ColumnCount = 256;

        TerrainChunk(Game::Terrain* terrain, int cx, int cz);
        ~TerrainChunk();
        TerrainChunk(const TerrainChunk&) = delete;
        TerrainChunk& operator=(const TerrainChunk&) = delete;

        Game::Terrain* Terrain;
        // One value per game view, kept by the renderer (0 while the chunk is not drawn in that view).
        std::array<float, 4> FadeByView{};
        // Null once disposed.
        std::unique_ptr<TerrainChunkGeometry> Geometry;
        std::vector<int> Cells;
        std::vector<int> Columns;
        Engine::GrowableList<BrushPaint> BrushPaints;
        Engine::Point2 Coords;
        Engine::Point2 Origin;
        Engine::BoundingBox BoundingBox;
        Engine::Vector2 Center;
        // The state as the main thread and as the updater thread see it, and the changes waiting to
        // cross between them.
        int State = 0;
        int ThreadState = 0;
        bool WasDowngraded = false;
        std::optional<int> DowngradedState;
        bool WasUpgraded = false;
        std::optional<int> UpgradedState;
        // Counted cell changes since the chunk was last stored.
        int ModificationCounter = 0;
        bool AreBehavioursNotified = false;
        // The cells came from the chunk store rather than the content generator.
        bool IsLoaded = false;
        // Whether the main thread may be changing the cells: set by the updater's thread once it has
        // handed the main thread a state of 5 or more (the content there), and never cleared. Until
        // then the cells are the updater's thread's alone and its light steps store into them
        // plainly. Read and written by the thread that holds the updater's update lock.
        bool MainThreadSeesCells = false;
        // For the other threads that read cells (the path worker), which must leave the cells alone
        // while the updater's thread writes them plainly: set by the updater as it allocates the
        // chunk (under the chunk readers' lock), cleared (release) where MainThreadSeesCells is set,
        // read (acquire) by those threads before they read a cell of the chunk. A chunk allocated
        // otherwise (a test's) is never being made.
        std::atomic<bool> AreCellsBeingMade{false};
        // Fresh geometry waits in Geometry (set by the updater under the geometry's lock, tested by the
        // renderer first without it).
        std::atomic<bool> NewGeometryData{false};
        // Set by the main thread once the block handlers have first heard of the chunk (after its
        // light, before its first geometry): what they change as they hear of it (the leaves taking
        // the season's colours) is then in that geometry. Never cleared.
        std::atomic<bool> HandlersHaveSeenCells{false};

        // Gives the arrays back to their pools; a second call raises an invalid-operation error.
        void Dispose();

        static constexpr int CellIndex(int x, int y, int z) { return y + x * 256 + z * 4096; }
        static constexpr bool IsLocalCellValid(int x, int y, int z)
        {
            return x >= 0 && x < 16 && y >= 0 && y < 256 && z >= 0 && z < 16;
        }
        static constexpr bool IsLocalColumnValid(int x, int z) { return x >= 0 && x < 16 && z >= 0 && z < 16; }

        // Only the array bound is checked (an index-out-of-range error): an out-of-range coordinate
        // whose index still lies inside the array addresses another cell of the chunk.
        int ReadCellLocal(int x, int y, int z) const { return Cells[CheckedCell(CellIndex(x, y, z))]; }
        void WriteCellLocal(int x, int y, int z, int value) { Cells[CheckedCell(CellIndex(x, y, z))] = value; }
        // WriteCellLocal as one atomic store, for a cell whose light bits the updater's light steps
        // may be writing on the worker thread at the same time.
        void StoreCellLocal(int x, int y, int z, int value)
        {
            std::atomic_ref<int>(Cells[CheckedCell(CellIndex(x, y, z))]).store(value, std::memory_order_relaxed);
        }
        int ReadCellByIndex(int index) const { return Cells[CheckedCell(index)]; }
        void WriteCellByIndex(int index, int value) { Cells[CheckedCell(index)] = value; }
        int ReadCellContentLocal(int x, int y, int z) const { return CellValue::Content(ReadCellLocal(x, y, z)); }
        int ReadCellLightLocal(int x, int y, int z) const { return CellValue::Light(ReadCellLocal(x, y, z)); }
        // The highest y whose content is not 0; 0 for an empty column.
        int ScanTopHeight(int x, int z) const;

        int ReadColumnLocal(int x, int z) const { return Columns[CheckedColumn(x + 16 * z)]; }
        void WriteColumnLocal(int x, int z, int value) { Columns[CheckedColumn(x + 16 * z)] = value; }
        int TemperatureLocal(int x, int z) const { return ColumnValue::Temperature(ReadColumnLocal(x, z)); }
        int HumidityLocal(int x, int z) const { return ColumnValue::Humidity(ReadColumnLocal(x, z)); }
        int TopHeightLocal(int x, int z) const { return ColumnValue::TopHeight(ReadColumnLocal(x, z)); }
        int BottomHeightLocal(int x, int z) const { return ColumnValue::BottomHeight(ReadColumnLocal(x, z)); }
        int SunlightHeightLocal(int x, int z) const { return ColumnValue::SunlightHeight(ReadColumnLocal(x, z)); }
        void SetTemperatureLocal(int x, int z, int v) { WriteColumnLocal(x, z, ColumnValue::WithTemperature(ReadColumnLocal(x, z), v)); }
        void SetHumidityLocal(int x, int z, int v) { WriteColumnLocal(x, z, ColumnValue::WithHumidity(ReadColumnLocal(x, z), v)); }
        void SetTopHeightLocal(int x, int z, int v) { WriteColumnLocal(x, z, ColumnValue::WithTopHeight(ReadColumnLocal(x, z), v)); }
        void SetBottomHeightLocal(int x, int z, int v) { WriteColumnLocal(x, z, ColumnValue::WithBottomHeight(ReadColumnLocal(x, z), v)); }
        void SetSunlightHeightLocal(int x, int z, int v) { WriteColumnLocal(x, z, ColumnValue::WithSunlightHeight(ReadColumnLocal(x, z), v)); }

        void AddBrushPaint(int x, int y, int z, std::shared_ptr<const TerrainBrush> brush);
        // Paints every queued brush, in the order added, into the target chunk (only the cells that
        // fall inside it). The list is kept.
        void PaintBrushes(TerrainChunk& target) const;

    private:
        static std::size_t CheckedCell(int index)
        {
            if (static_cast<unsigned>(index) >= static_cast<unsigned>(CellCount))
                ThrowIndexOutOfRange();
            return static_cast<std::size_t>(index);
        }
        static std::size_t CheckedColumn(int index)
        {
            if (static_cast<unsigned>(index) >= static_cast<unsigned>(ColumnCount))
                ThrowIndexOutOfRange();
            return static_cast<std::size_t>(index);
        }
        [[noreturn]] static void ThrowIndexOutOfRange();
    };
}
