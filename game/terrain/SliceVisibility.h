#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Game
{
    // Which sides of a chunk slice (16 x 16 x 16 cells) the eye can pass between through cells that do
    // not block sight, and the walk over slices that leaves out those no ray from the camera reaches.
    //
    // Sides: 0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z; side ^ 1 is the opposite one. The links of a slice
    // are 15 bits, one per pair of sides.
    namespace SliceVisibility
    {
        constexpr int SideCount = 6;
        constexpr std::uint16_t AllLinked = 0x7FFF;

        // The bit of the pair (a, b), a != b.
        constexpr int PairBit(int a, int b)
        {
            if (a > b)
            {
                const int t = a;
                a = b;
                b = t;
            }
            // Pairs (0,1..5) are bits 0..4, (1,2..5) 5..8, (2,3..5) 9..11, (3,4..5) 12..13, (4,5) 14.
            constexpr int rowStart[5] = {0, 5, 9, 12, 14};
            return rowStart[a] + (b - a - 1);
        }
        constexpr bool Linked(std::uint16_t links, int a, int b)
        {
            return (links >> PairBit(a, b) & 1u) != 0;
        }

        // Cells that do not block sight: bit x of entry y * 16 + z is set for an open cell (x, y, z).
        using OpenCells = std::array<std::uint16_t, 256>;
        // The links of a slice: two sides are linked when one connected region of open cells (through
        // the cells' faces) touches both.
        std::uint16_t LinkSides(const OpenCells& open);
        // The same from the cells column by column: bit y of entry x + 16 z for an open cell (x, y, z).
        std::uint16_t LinkSidesOfColumns(const OpenCells& columns);

        // The walk over the slices around the camera, breadth first from the camera's slice: a slice is
        // entered through one side and left only through a side linked to it, and never in the direction
        // opposite to one already taken on the way there. A straight ray from the eye through open
        // cells enters and leaves every slice it crosses through linked sides and never turns back on
        // an axis, so every slice it reaches is reached by the walk too.
        class Walk
        {
        public:
            // The grid: columns cx0 .. cx0 + size - 1 by cz0 .. cz0 + size - 1 of 16 slices each; a slice
            // whose links are not set counts as all linked, a column whose view is not set asks the
            // walk's function when the walk comes to it.
            void Reset(int cx0, int cz0, int size);
            int Size() const { return size; }
            // Column (cx, cz) in the grid's coordinates; -1 outside.
            int ColumnIndex(int cx, int cz) const;
            // The links of a column's slices and which of them meet the view (bit s for slice s).
            void SetColumn(int column, const std::uint16_t* links, std::uint32_t inView);
            void SetLinks(int column, const std::uint16_t* links);
            void SetInView(int column, std::uint32_t inView);
            bool InViewKnown(int column) const;

            // Walks from slice (cx, sy, cz); then Reached(column) has bit s set for every slice reached.
            // Besides the slices walked into, a slice is reached when a walked slice holds a side
            // towards it open that links to where the walk entered it, for shapes that reach a little
            // out of their own cell into the next slice.
            template <typename InViewFunction> void Run(int cx, int sy, int cz, InViewFunction&& inViewOf);
            std::uint32_t Reached(int column) const { return reached[static_cast<std::size_t>(column)]; }

        private:
            struct Step
            {
                int Node;
                int Side;
            };

            int cx0 = 0, cz0 = 0, size = 0;
            std::vector<std::uint16_t> links;
            std::vector<std::uint32_t> inView;
            std::vector<std::uint8_t> inViewKnown;
            std::vector<std::uint32_t> reached;
            // Per slice and side of entry, the directions taken on the way there (their intersection
            // over the ways found); 0xFF: not entered that way.
            std::vector<std::array<std::uint8_t, SideCount>> entered;
            std::vector<Step> queue;
        };

        template <typename InViewFunction> void Walk::Run(int cx, int sy, int cz, InViewFunction&& inViewOf)
        {
            const int start = ColumnIndex(cx, cz);
            if (start < 0 || sy < 0 || sy > 15)
                return;
            constexpr int dx[SideCount] = {1, -1, 0, 0, 0, 0};
            constexpr int dy[SideCount] = {0, 0, 1, -1, 0, 0};
            constexpr int dz[SideCount] = {0, 0, 0, 0, 1, -1};
            auto inViewSlice = [&](int column, int slice)
            {
                if (!inViewKnown[static_cast<std::size_t>(column)])
                {
                    SetInView(column, inViewOf(cx0 + column % size, cz0 + column / size));
                }
                return (inView[static_cast<std::size_t>(column)] >> slice & 1u) != 0;
            };
            queue.clear();
            const int startNode = start * 16 + sy;
            reached[static_cast<std::size_t>(start)] |= 1u << sy;
            // The camera's slice: every side open, no direction taken yet.
            auto leave = [&](int node, int side, std::uint8_t directions, bool camera)
            {
                const int column = node >> 4, slice = node & 15;
                const std::uint16_t l = links[static_cast<std::size_t>(node)];
                for (int d = 0; d < SideCount; ++d)
                {
                    if (!camera && (d == side || !Linked(l, side, d)))
                        continue;
                    const int ny = slice + dy[d];
                    if (ny < 0 || ny > 15)
                        continue;
                    const int ncx = column % size + dx[d], ncz = column / size + dz[d];
                    if (ncx < 0 || ncz < 0 || ncx >= size || ncz >= size)
                        continue;
                    const int neighbourColumn = ncx + ncz * size;
                    if (!inViewSlice(neighbourColumn, ny))
                        continue;
                    reached[static_cast<std::size_t>(neighbourColumn)] |= 1u << ny;
                    if (directions >> (d ^ 1) & 1u)
                        continue;
                    const std::uint8_t taken = static_cast<std::uint8_t>(directions | 1u << d);
                    const int neighbour = neighbourColumn * 16 + ny;
                    std::uint8_t& e = entered[static_cast<std::size_t>(neighbour)][static_cast<std::size_t>(d ^ 1)];
                    const std::uint8_t merged = e == 0xFF ? taken : static_cast<std::uint8_t>(e & taken);
                    if (merged == e)
                        continue;
                    e = merged;
                    queue.push_back({neighbour, d ^ 1});
                }
            };
            leave(startNode, 0, 0, true);
            for (std::size_t q = 0; q < queue.size(); ++q)
            {
                const Step step = queue[q];
                leave(step.Node, step.Side,
                      entered[static_cast<std::size_t>(step.Node)][static_cast<std::size_t>(step.Side)], false);
            }
        }
    } // namespace SliceVisibility
} // namespace Game
