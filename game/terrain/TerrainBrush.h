#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Point3.h"

namespace Game
{
    class Terrain;
    class TerrainChunk;
    class TerrainSubsystem;

    // A small shape of cell values placed relative to an origin (a tree, an ore pocket, a boulder).
    // It is built in an editable form (cells hashed by packed offset key), then compiled into an array
    // sorted by key that the painting operations walk. Building and queries work only before Compile,
    // painting only after; misuse raises an invalid-operation error. Offsets must lie in -128..127.
    class TerrainBrush
    {
    public:
        struct Cell
        {
            std::int8_t X = 0;
            std::int8_t Y = 0;
            std::int8_t Z = 0;
            int Value = 0;

            int CompareTo(const Cell& other) const { return Key(X, Y, Z) - Key(other.X, other.Y, other.Z); }
        };

        // A value source: a constant, or a function of the value already at the offset, or of the
        // offset itself. No value means "leave the offset as it is".
        class Brush
        {
        public:
            Brush(int value) : Value(value) {}
            Brush(std::function<std::optional<int>(std::optional<int>)> valueHandler) : ValueHandler(std::move(valueHandler)) {}
            Brush(std::function<std::optional<int>(Engine::Point3)> pointHandler) : PointHandler(std::move(pointHandler)) {}

            std::function<std::optional<int>(std::optional<int>)> ValueHandler;
            std::function<std::optional<int>(Engine::Point3)> PointHandler;
            int Value = 0;

            std::optional<int> Paint(const TerrainBrush& brush, const Engine::Point3& point) const;
        };

        // A counting rule for shapes: a function of the value at the offset or of the offset, or 1
        // where the offset holds exactly a value.
        class Counter
        {
        public:
            Counter(int value) : Value(value) {}
            Counter(std::function<int(std::optional<int>)> valueHandler) : ValueHandler(std::move(valueHandler)) {}
            Counter(std::function<int(Engine::Point3)> pointHandler) : PointHandler(std::move(pointHandler)) {}

            std::function<int(std::optional<int>)> ValueHandler;
            std::function<int(Engine::Point3)> PointHandler;
            int Value = 0;

            int Count(const TerrainBrush& brush, const Engine::Point3& point) const;
        };

        // (y + 128) + (x + 128) 256 + (z + 128) 65536: unique for offsets in -128..127, ordering by z,
        // then x, then y.
        static constexpr int Key(int x, int y, int z) { return (y + 128) + (x + 128) * 256 + (z + 128) * 65536; }

        TerrainBrush();
        ~TerrainBrush();
        TerrainBrush(TerrainBrush&&) noexcept;
        TerrainBrush& operator=(TerrainBrush&&) noexcept;

        void AddCell(int x, int y, int z, const Brush& brush);
        void AddBox(int x, int y, int z, int sizeX, int sizeY, int sizeZ, const Brush& brush);
        // Boxes along the segment between the centres of two cells, in steps of 0.33.
        void AddRay(int x1, int y1, int z1, int x2, int y2, int z2, int sizeX, int sizeY, int sizeZ, const Brush& brush);
        void Replace(int oldValue, int newValue);
        void Compile();

        std::optional<int> GetValue(int x, int y, int z) const;
        std::optional<int> GetValue(const Engine::Point3& p) const { return GetValue(p.X, p.Y, p.Z); }
        void CalculateBounds(Engine::Point3& min, Engine::Point3& max) const;
        int CountNeighbors(int x, int y, int z, const Counter& counter) const;
        int CountBox(int x, int y, int z, int sizeX, int sizeY, int sizeZ, const Counter& counter) const;

        // The compiled cells sorted by key; null before Compile.
        const std::vector<Cell>* Cells() const { return compiled ? &*compiled : nullptr; }

        // The origin (x, y, z) is in world coordinates; cells landing outside the target are skipped.
        // All but Paint store the values as they are and do nothing else.
        void PaintIntoChunk(TerrainChunk& chunk, int x, int y, int z) const;
        void PaintIntoChunkSelective(TerrainChunk& chunk, int x, int y, int z, int onlyInValue) const;
        void PaintIntoChunkAvoidingWater(TerrainChunk& chunk, int x, int y, int z) const;
        void PaintIntoTerrain(Terrain& terrain, int x, int y, int z, int minX, int maxX, int minY, int maxY, int minZ,
                              int maxZ) const;
        void PaintIntoTerrainSelective(Terrain& terrain, int x, int y, int z, int minX, int maxX, int minY, int maxY,
                                       int minZ, int maxZ, int onlyInValue) const;
        void PaintIntoTerrainAvoidingWater(Terrain& terrain, int x, int y, int z, int minX, int maxX, int minY, int maxY,
                                           int minZ, int maxZ) const;
        // Writes through the terrain subsystem's full cell change (notifications, modification count).
        void Paint(TerrainSubsystem& terrainSubsystem, int x, int y, int z) const;

    private:
        // The editable cells: a table hashed by key.
        class EditableCells;
        const EditableCells& Editable() const;
        EditableCells& Editable();
        const std::vector<Cell>& Compiled() const;

        // Where the compiled cells land in a chunk painted at local origin (ox, y, oz): none of them
        // (the brush is skipped whole), all of them (painted without a test per cell), or some.
        enum class Overlap
        {
            None,
            Whole,
            Part
        };
        Overlap OverlapOf(int ox, int y, int oz, int maxY) const;
        // Hands write(cell, value) each of the chunk's cells that the brush at world (x, y, z) covers.
        template <typename Write> void PaintClipped(TerrainChunk& chunk, int x, int y, int z, Write write) const;
        // The smallest box holding the cells (at least one).
        static void BoundsOf(const std::vector<Cell>& cells, Engine::Point3& min, Engine::Point3& max);

        std::unique_ptr<EditableCells> cells;
        std::optional<std::vector<Cell>> compiled;
        // The box of the compiled cells; min above max while there are none.
        Engine::Point3 compiledMin{1, 1, 1};
        Engine::Point3 compiledMax{0, 0, 0};
    };
}
