/*
 * Shapes are gathered cell by cell in a hash table, frozen into a sorted array, and then written
 * into a chunk, a terrain or the terrain subsystem. AddBox and AddRay come down to AddCell, which
 * asks a Brush for the value and may show it what the offset already holds. Compile moves the data
 * from cells to compiled, and the accessors Editable and Compiled enforce the order by raising
 * when their half is absent. The chunk painters first compare the brush's bounding box with the
 * chunk through OverlapOf; the terrain painters clip cell by cell against a box given by the
 * caller.
 */
#include "game/terrain/TerrainBrush.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/math/Vector3.h"
#include "game/blocks/Contents.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        constexpr int WaterContent = Contents::Water;
    }

    // The value handler goes before the point handler, and the constant serves only when neither
    // is set. A value handler reads the brush through GetValue, so it also receives an empty
    // optional for an offset not yet added.
    std::optional<int> TerrainBrush::Brush::Paint(const TerrainBrush& brush, const Engine::Point3& point) const
    {
        if (ValueHandler)
            return ValueHandler(brush.GetValue(point));
        if (PointHandler)
            return PointHandler(point);
        return Value;
    }

    int TerrainBrush::Counter::Count(const TerrainBrush& brush, const Engine::Point3& point) const
    {
        if (ValueHandler)
            return ValueHandler(brush.GetValue(point));
        if (PointHandler)
            return PointHandler(point);
        // An offset that was never added counts as 0 even when Value is 0: only a cell that really
        // holds 0 matches Counter(0).
        std::optional<int> value = brush.GetValue(point);
        return value && *value == Value ? 1 : 0;
    }

    // Open addressing with linear probing over a power-of-two table kept at most half full; the
    // cells themselves (and their keys) in the order they were first added.
    class TerrainBrush::EditableCells
    {
    public:
        // A slot holds an index into List plus one, so that 0 can mean free. The slot count must
        // stay a power of two because every probe wraps with the mask slots.size() - 1.
        EditableCells() : slots(16, 0) {}

        std::vector<Cell> List;
        std::vector<int> Keys;

        // Probing ends at the key or at the first free slot. It cannot run forever because Set
        // grows the table before more than half of the slots are taken, and no cell is ever
        // removed.
        const Cell* Find(int key) const
        {
            for (std::size_t i = Home(key);; i = (i + 1) & (slots.size() - 1))
            {
                int slot = slots[i];
                if (slot == 0)
                    return nullptr;
                if (Keys[static_cast<std::size_t>(slot - 1)] == key)
                    return &List[static_cast<std::size_t>(slot - 1)];
            }
        }

        // Adds the cell under the key, or gives the cell already there the new value.
        void Set(int key, const Cell& cell)
        {
            std::size_t i = Home(key);
            for (;; i = (i + 1) & (slots.size() - 1))
            {
                int slot = slots[i];
                if (slot == 0)
                    break;
                if (Keys[static_cast<std::size_t>(slot - 1)] == key)
                {
                    // The cell keeps its place in List and Keys, so the slots that point at it
                    // stay valid.
                    List[static_cast<std::size_t>(slot - 1)].Value = cell.Value;
                    return;
                }
            }
            List.push_back(cell);
            Keys.push_back(key);
            // Taken after the push, the size is already the new index plus one: the first cell
            // stores 1.
            slots[i] = static_cast<int>(List.size());
            // With 16 slots the ninth cell triggers this (18 > 16) and the table goes to 32.
            if (2 * List.size() > slots.size())
                Grow();
        }

    private:
        std::size_t Home(int key) const
        {
            // Unsigned arithmetic lets the product wrap without undefined behaviour. The low 8
            // bits are dropped before masking: key 1 gives 0x9E3779 after the shift, which is slot
            // 9 of 16.
            std::uint32_t h = static_cast<std::uint32_t>(key) * 2654435761u;
            return static_cast<std::size_t>(h >> 8) & (slots.size() - 1);
        }

        // Home depends on the slot count, so each key has to be placed anew. The keys are known to
        // be distinct, so the first free slot will do without comparing.
        void Grow()
        {
            slots.assign(2 * slots.size(), 0);
            for (std::size_t n = 0; n < Keys.size(); ++n)
            {
                std::size_t i = Home(Keys[n]);
                while (slots[i] != 0)
                    i = (i + 1) & (slots.size() - 1);
                slots[i] = static_cast<int>(n + 1);
            }
        }

        std::vector<int> slots;
    };

    TerrainBrush::TerrainBrush() : cells(std::make_unique<EditableCells>())
    {
    }

    // The destructor and the moves are defaulted here, where EditableCells is a complete type, as
    // unique_ptr needs in order to delete it. A moved-from brush has no cells and raises on
    // editing.
    TerrainBrush::~TerrainBrush() = default;
    TerrainBrush::TerrainBrush(TerrainBrush&&) noexcept = default;
    TerrainBrush& TerrainBrush::operator=(TerrainBrush&&) noexcept = default;

    const TerrainBrush::EditableCells& TerrainBrush::Editable() const
    {
        if (!cells)
            throw Engine::InvalidOperationException("The brush is compiled and can no longer be edited or queried.");
        return *cells;
    }

    TerrainBrush::EditableCells& TerrainBrush::Editable()
    {
        if (!cells)
            throw Engine::InvalidOperationException("The brush is compiled and can no longer be edited or queried.");
        return *cells;
    }

    const std::vector<TerrainBrush::Cell>& TerrainBrush::Compiled() const
    {
        if (!compiled)
            throw Engine::InvalidOperationException("The brush must be compiled before it is painted.");
        return *compiled;
    }

    // The handler runs before the cell is stored, so it sees the offset's earlier value. An empty
    // result leaves the table untouched and does not add the offset.
    void TerrainBrush::AddCell(int x, int y, int z, const Brush& brush)
    {
        auto& editable = Editable();
        std::optional<int> value = brush.Paint(*this, Engine::Point3(x, y, z));
        if (!value)
            return;
        editable.Set(Key(x, y, z),
                     Cell{static_cast<std::int8_t>(x), static_cast<std::int8_t>(y), static_cast<std::int8_t>(z), *value});
        compiled.reset();
    }

    void TerrainBrush::AddBox(int x, int y, int z, int sizeX, int sizeY, int sizeZ, const Brush& brush)
    {
        // Checked here as well as in AddCell, so that a box with a zero or negative size also
        // raises on a compiled brush instead of passing silently.
        Editable();
        // Cells are added one at a time, so a handler that queries the brush sees those this same
        // box has already added.
        for (int i = x; i < x + sizeX; ++i)
            for (int j = y; j < y + sizeY; ++j)
                for (int k = z; k < z + sizeZ; ++k)
                    AddCell(i, j, k, brush);
    }

    // Each sample point places a box whose lowest corner is the cell holding the point. Samples
    // overlap: from (0,0,0) to (3,0,0) the distance is 3, n is 9, and the x cells are 0, 0, 1, 1,
    // 1, 2, 2, 2, 3. A handler can therefore run several times for one offset and meet its own
    // earlier result.
    void TerrainBrush::AddRay(int x1, int y1, int z1, int x2, int y2, int z2, int sizeX, int sizeY, int sizeZ,
                              const Brush& brush)
    {
        Editable();
        Engine::Vector3 p1(static_cast<float>(x1) + 0.5f, static_cast<float>(y1) + 0.5f, static_cast<float>(z1) + 0.5f);
        Engine::Vector3 p2(static_cast<float>(x2) + 0.5f, static_cast<float>(y2) + 0.5f, static_cast<float>(z2) + 0.5f);
        float distance = Engine::Vector3::Distance(p1, p2);
        // Equal end points have no direction to normalize, so nothing is added, not even a box at
        // the start.
        if (distance == 0.0f)
            return;
        Engine::Vector3 step = Engine::Vector3::Normalize(p2 - p1) * 0.33f;
        int n = static_cast<int>(std::nearbyint(3.0f * distance));
        Engine::Vector3 p = p1;
        for (int i = 0; i < n; ++i)
        {
            // Floor rather than a plain cast, since offsets may be negative: -0.5 belongs to cell
            // -1, while truncation would give 0.
            AddBox(static_cast<int>(std::floor(p.X)), static_cast<int>(std::floor(p.Y)), static_cast<int>(std::floor(p.Z)),
                   sizeX, sizeY, sizeZ, brush);
            p = p + step;
        }
    }

    // Only values change, never keys, so the hash slots need no update. Offsets that hold no cell
    // are not touched, whatever oldValue is.
    void TerrainBrush::Replace(int oldValue, int newValue)
    {
        for (Cell& cell : Editable().List)
        {
            if (cell.Value == oldValue)
                cell.Value = newValue;
        }
        compiled.reset();
    }

    // A one-way step: it drops the editable table, so a second call raises like any other edit.
    // Keys sort by z, then x, then y, the same order as TerrainChunk::CellIndex, so a brush lying
    // wholly in a chunk is written at rising array indices.
    void TerrainBrush::Compile()
    {
        const auto& editable = Editable();
        // In the order of the keys.
        std::vector<std::size_t> order(editable.List.size());
        for (std::size_t n = 0; n < order.size(); ++n)
            order[n] = n;
        // Indices are sorted instead of cells because the keys live in a separate vector. Keys are
        // unique, so the resulting order does not depend on the order of adding.
        std::sort(order.begin(), order.end(),
                  [&editable](std::size_t a, std::size_t b) { return editable.Keys[a] < editable.Keys[b]; });
        std::vector<Cell> sorted;
        sorted.reserve(order.size());
        for (std::size_t n : order)
            sorted.push_back(editable.List[n]);
        // An empty brush keeps the initial bounds, minimum 1 above maximum 0, which OverlapOf
        // takes as the sign that there is nothing to paint.
        if (!sorted.empty())
            BoundsOf(sorted, compiledMin, compiledMax);
        compiled = std::move(sorted);
        cells.reset();
    }

    // Both ends of the bounds are inclusive. With cells at x -2..2, an ox of 14 covers 12..16 and
    // gives Part, while an ox of 20 covers 18..22 and gives None. Part speaks of the bounding box
    // alone, so a brush with gaps may still have no cell in the chunk.
    TerrainBrush::Overlap TerrainBrush::OverlapOf(int ox, int y, int oz, int maxY) const
    {
        // Called for its check: the chunk painters dereference compiled directly afterwards and
        // rely on the error being raised here.
        Compiled();
        if (compiledMin.X > compiledMax.X)
            return Overlap::None;
        int x0 = ox + compiledMin.X, x1 = ox + compiledMax.X;
        int y0 = y + compiledMin.Y, y1 = y + compiledMax.Y;
        int z0 = oz + compiledMin.Z, z1 = oz + compiledMax.Z;
        if (x0 > 15 || x1 < 0 || z0 > 15 || z1 < 0 || y0 > maxY || y1 < 0)
            return Overlap::None;
        if (x0 >= 0 && x1 <= 15 && z0 >= 0 && z1 <= 15 && y0 >= 0 && y1 <= maxY)
            return Overlap::Whole;
        return Overlap::Part;
    }

    std::optional<int> TerrainBrush::GetValue(int x, int y, int z) const
    {
        const Cell* cell = Editable().Find(Key(x, y, z));
        if (!cell)
            return std::nullopt;
        return cell->Value;
    }

    void TerrainBrush::CalculateBounds(Engine::Point3& min, Engine::Point3& max) const
    {
        const auto& editable = Editable().List;
        if (editable.empty())
        {
            min = max = Engine::Point3(0, 0, 0);
            return;
        }
        BoundsOf(editable, min, max);
    }

    void TerrainBrush::BoundsOf(const std::vector<Cell>& cells, Engine::Point3& min, Engine::Point3& max)
    {
        // Starting from the opposite ends of the 8-bit range lets the first cell set all six
        // limits.
        min = Engine::Point3(127, 127, 127);
        max = Engine::Point3(-128, -128, -128);
        for (const Cell& cell : cells)
        {
            min.X = std::min<int>(min.X, cell.X);
            min.Y = std::min<int>(min.Y, cell.Y);
            min.Z = std::min<int>(min.Z, cell.Z);
            max.X = std::max<int>(max.X, cell.X);
            max.Y = std::max<int>(max.Y, cell.Y);
            max.Z = std::max<int>(max.Z, cell.Z);
        }
    }

    int TerrainBrush::CountNeighbors(int x, int y, int z, const Counter& counter) const
    {
        // A point handler never reads the brush, so without this check such a counter would work
        // on a compiled brush while the others raise.
        Editable();
        return counter.Count(*this, Engine::Point3(x - 1, y, z)) + counter.Count(*this, Engine::Point3(x + 1, y, z)) +
               counter.Count(*this, Engine::Point3(x, y - 1, z)) + counter.Count(*this, Engine::Point3(x, y + 1, z)) +
               counter.Count(*this, Engine::Point3(x, y, z - 1)) + counter.Count(*this, Engine::Point3(x, y, z + 1));
    }

    // Adds up what the counter returns, which for a handler may be any number, not just 0 or 1. A
    // zero or negative size gives 0.
    int TerrainBrush::CountBox(int x, int y, int z, int sizeX, int sizeY, int sizeZ, const Counter& counter) const
    {
        Editable();
        int count = 0;
        for (int i = x; i < x + sizeX; ++i)
            for (int j = y; j < y + sizeY; ++j)
                for (int k = z; k < z + sizeZ; ++k)
                    count += counter.Count(*this, Engine::Point3(i, j, k));
        return count;
    }

    template <typename Write>
    void TerrainBrush::PaintClipped(TerrainChunk& chunk, int x, int y, int z, Write write) const
    {
        int ox = x - chunk.Origin.X;
        // Origin is a two-dimensional point whose Y holds the world z.
        int oz = z - chunk.Origin.Y;
        Overlap overlap = OverlapOf(ox, y, oz, 255);
        if (overlap == Overlap::None)
            return;
        int* cells = chunk.Cells.data();
        if (overlap == Overlap::Whole)
        {
            // Every cell lands in the chunk: the origin's index plus the cell's own offset.
            int origin = TerrainChunk::CellIndex(ox, y, oz);
            for (const Cell& cell : *compiled)
                write(cells[origin + TerrainChunk::CellIndex(cell.X, cell.Y, cell.Z)], cell.Value);
            return;
        }
        for (const Cell& cell : *compiled)
        {
            int cx = ox + cell.X, cy = y + cell.Y, cz = oz + cell.Z;
            if (TerrainChunk::IsLocalCellValid(cx, cy, cz))
                write(cells[TerrainChunk::CellIndex(cx, cy, cz)], cell.Value);
        }
    }

    void TerrainBrush::PaintIntoChunk(TerrainChunk& chunk, int x, int y, int z) const
    {
        PaintClipped(chunk, x, y, z, [](int& target, int value) { target = value; });
    }

    void TerrainBrush::PaintIntoChunkSelective(TerrainChunk& chunk, int x, int y, int z, int onlyInValue) const
    {
        PaintClipped(chunk, x, y, z,
                     [onlyInValue](int& target, int value)
                     {
                         // The whole cell value is compared, light included, not just its content.
                         if (target == onlyInValue)
                             target = value;
                     });
    }

    // A cell is skipped when it, one of its four sides or the cell above holds water; the cell
    // beneath is not examined. The tests read the chunk while it is being painted, so cells this
    // brush has just written count too.
    void TerrainBrush::PaintIntoChunkAvoidingWater(TerrainChunk& chunk, int x, int y, int z) const
    {
        int ox = x - chunk.Origin.X;
        int oz = z - chunk.Origin.Y;
        const Terrain* terrain = chunk.Terrain;
        // Neighbours inside the chunk are read from it (also when it is not in a terrain); those
        // beyond its border through the terrain, an absent chunk counting as empty.
        auto sideContent = [&](int wx, int wy, int wz)
        {
            int lx = wx - chunk.Origin.X, lz = wz - chunk.Origin.Y;
            if (TerrainChunk::IsLocalColumnValid(lx, lz))
                return chunk.ReadCellContentLocal(lx, wy, lz);
            return terrain ? terrain->ReadCellContent(wx, wy, wz) : 0;
        };
        // The limit is 254 because the cell above is read as well. At y 255 that read would have
        // the index of y 0 in the next x column, or run past the array in the last column.
        if (OverlapOf(ox, y, oz, 254) == Overlap::None)
            return;
        for (const Cell& cell : *compiled)
        {
            int cx = ox + cell.X, cy = y + cell.Y, cz = oz + cell.Z;
            if (cx < 0 || cx > 15 || cz < 0 || cz > 15 || cy < 0 || cy > 254)
                continue;
            int wx = chunk.Origin.X + cx, wz = chunk.Origin.Y + cz;
            if (chunk.ReadCellContentLocal(cx, cy, cz) == WaterContent || sideContent(wx - 1, cy, wz) == WaterContent ||
                sideContent(wx + 1, cy, wz) == WaterContent || sideContent(wx, cy, wz - 1) == WaterContent ||
                sideContent(wx, cy, wz + 1) == WaterContent || chunk.ReadCellContentLocal(cx, cy + 1, cz) == WaterContent)
                continue;
            chunk.WriteCellLocal(cx, cy, cz, cell.Value);
        }
    }

    // The box is half-open, minimum included and maximum excluded. It is the only test made here
    // before the unchecked write, so the caller has to choose limits within which such access is
    // allowed.
    void TerrainBrush::PaintIntoTerrain(Terrain& terrain, int x, int y, int z, int minX, int maxX, int minY, int maxY,
                                        int minZ, int maxZ) const
    {
        for (const Cell& cell : Compiled())
        {
            int tx = x + cell.X, ty = y + cell.Y, tz = z + cell.Z;
            if (tx >= minX && tx < maxX && ty >= minY && ty < maxY && tz >= minZ && tz < maxZ)
                terrain.WriteCellUnchecked(tx, ty, tz, cell.Value);
        }
    }

    void TerrainBrush::PaintIntoTerrainSelective(Terrain& terrain, int x, int y, int z, int minX, int maxX, int minY,
                                                 int maxY, int minZ, int maxZ, int onlyInValue) const
    {
        for (const Cell& cell : Compiled())
        {
            int tx = x + cell.X, ty = y + cell.Y, tz = z + cell.Z;
            // The box test must come first: the short circuit keeps the unchecked read from
            // running for cells outside it.
            if (tx >= minX && tx < maxX && ty >= minY && ty < maxY && tz >= minZ && tz < maxZ &&
                terrain.ReadCellUnchecked(tx, ty, tz) == onlyInValue)
                terrain.WriteCellUnchecked(tx, ty, tz, cell.Value);
        }
    }

    void TerrainBrush::PaintIntoTerrainAvoidingWater(Terrain& terrain, int x, int y, int z, int minX, int maxX, int minY,
                                                     int maxY, int minZ, int maxZ) const
    {
        for (const Cell& cell : Compiled())
        {
            int tx = x + cell.X, ty = y + cell.Y, tz = z + cell.Z;
            if (!(tx >= minX && tx < maxX && ty >= minY && ty < maxY && tz >= minZ && tz < maxZ))
                continue;
            // Side neighbours can lie one cell beyond the box, and are read with ReadCellContent
            // instead of the unchecked form. The cell above is read unchecked, and for ty = maxY -
            // 1 that is row maxY, so the limits must leave room for it.
            if (terrain.ReadCellContentUnchecked(tx, ty, tz) == WaterContent ||
                terrain.ReadCellContent(tx - 1, ty, tz) == WaterContent || terrain.ReadCellContent(tx + 1, ty, tz) == WaterContent ||
                terrain.ReadCellContent(tx, ty, tz - 1) == WaterContent || terrain.ReadCellContent(tx, ty, tz + 1) == WaterContent ||
                terrain.ReadCellContentUnchecked(tx, ty + 1, tz) == WaterContent)
                continue;
            terrain.WriteCellUnchecked(tx, ty, tz, cell.Value);
        }
    }
}

namespace Game
{
    // No clipping is done here: each cell goes to ChangeCell whatever its position. In key order,
    // the cells of one column are changed from the bottom up.
    void TerrainBrush::Paint(TerrainSubsystem& terrainSubsystem, int x, int y, int z) const
    {
        for (const Cell& cell : Compiled())
            terrainSubsystem.ChangeCell(x + cell.X, y + cell.Y, z + cell.Z, cell.Value, true);
    }
}
