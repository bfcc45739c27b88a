#include "game/terrain/SliceVisibility.h"

#include <algorithm>

namespace Game::SliceVisibility
{
    namespace
    {
        // Within each row, every open bit of a run of open bits that holds a seed: a carry runs up
        // from each seed through its run; the runs downwards come the same way on the reversed row.
        inline std::uint32_t FillUp(std::uint32_t seeds, std::uint32_t open)
        {
            return (((open + seeds) ^ open) & open) | seeds;
        }

        constexpr std::array<std::uint8_t, 256> ReversedBytes = []
        {
            std::array<std::uint8_t, 256> table{};
            for (int v = 0; v < 256; ++v)
            {
                int r = 0;
                for (int bit = 0; bit < 8; ++bit)
                    r |= (v >> bit & 1) << (7 - bit);
                table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(r);
            }
            return table;
        }();

        inline std::uint32_t Reverse16(std::uint32_t v)
        {
            return static_cast<std::uint32_t>(ReversedBytes[v & 0xFFu]) << 8 | ReversedBytes[v >> 8 & 0xFFu];
        }

        // The runs of open cells of a row that hold a seed, whole.
        inline std::uint32_t FillRow(std::uint32_t seeds, std::uint32_t open, std::uint32_t openReversed)
        {
            const std::uint32_t up = FillUp(seeds, open);
            return up | Reverse16(FillUp(Reverse16(up), openReversed));
        }

        // Grows the seed (a subset of the open cells of row first) to every open cell connected to it,
        // row by row: a row that grew passes its cells on to the four rows next to it. Widens
        // [first, last] to the rows the region holds.
        void Fill(OpenCells& reach, const OpenCells& open, const OpenCells& openReversed, int& first, int& last,
                  std::array<std::uint8_t, 256>& queue)
        {
            const auto i0 = static_cast<std::size_t>(first);
            reach[i0] = static_cast<std::uint16_t>(FillRow(reach[i0], open[i0], openReversed[i0]));
            int head = 0, tail = 0;
            // Each row is queued at most once at a time: a queued row's growth is passed on when it is
            // taken, with what it has then.
            std::array<bool, 256> queued{};
            queue[static_cast<std::size_t>(tail++ & 255)] = static_cast<std::uint8_t>(first);
            queued[i0] = true;
            int count = 1;
            while (count > 0)
            {
                const int i = queue[static_cast<std::size_t>(head++ & 255)];
                --count;
                queued[static_cast<std::size_t>(i)] = false;
                const std::uint32_t r = reach[static_cast<std::size_t>(i)];
                const int y = i >> 4, z = i & 15;
                const int next[4] = {z > 0 ? i - 1 : -1, z < 15 ? i + 1 : -1, y > 0 ? i - 16 : -1, y < 15 ? i + 16 : -1};
                for (int j : next)
                {
                    if (j < 0)
                        continue;
                    const auto k = static_cast<std::size_t>(j);
                    const std::uint32_t add = r & open[k] & ~static_cast<std::uint32_t>(reach[k]);
                    if (add == 0)
                        continue;
                    reach[k] = static_cast<std::uint16_t>(FillRow(reach[k] | add, open[k], openReversed[k]));
                    first = std::min(first, j);
                    last = std::max(last, j);
                    if (!queued[k])
                    {
                        queued[k] = true;
                        queue[static_cast<std::size_t>(tail++ & 255)] = static_cast<std::uint8_t>(j);
                        ++count;
                    }
                }
            }
        }

        // The sides that the cells of rows first .. last touch.
        int SidesTouched(const OpenCells& cells, int first, int last)
        {
            int sides = 0;
            std::uint32_t any = 0;
            for (int i = first; i <= last; ++i)
            {
                const std::uint32_t row = cells[static_cast<std::size_t>(i)];
                if (row == 0)
                    continue;
                any |= row;
                const int y = i >> 4, z = i & 15;
                if (y == 15)
                    sides |= 1 << 2;
                if (y == 0)
                    sides |= 1 << 3;
                if (z == 15)
                    sides |= 1 << 4;
                if (z == 0)
                    sides |= 1 << 5;
            }
            if (any & 0x8000u)
                sides |= 1 << 0;
            if (any & 1u)
                sides |= 1 << 1;
            return sides;
        }

    } // namespace

    std::uint16_t LinkSides(const OpenCells& open)
    {
        std::uint32_t all = 0xFFFFu, any = 0;
        for (std::uint16_t row : open)
        {
            all &= row;
            any |= row;
        }
        if (all == 0xFFFFu)
            return AllLinked;
        if (any == 0)
            return 0;
        OpenCells reversed;
        for (int i = 0; i < 256; ++i)
            reversed[static_cast<std::size_t>(i)] =
                static_cast<std::uint16_t>(Reverse16(open[static_cast<std::size_t>(i)]));
        OpenCells reached{};
        OpenCells region{};
        std::array<std::uint8_t, 256> queue;
        std::uint16_t links = 0;
        // Region by region: from each open cell of a side that no earlier region holds.
        auto regionsFrom = [&](int i, std::uint32_t mask)
        {
            for (;;)
            {
                const std::uint32_t seeds = open[static_cast<std::size_t>(i)] &
                                            ~static_cast<std::uint32_t>(reached[static_cast<std::size_t>(i)]) & mask;
                if (seeds == 0)
                    return;
                region[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(seeds & (~seeds + 1u));
                int first = i, last = i;
                Fill(region, open, reversed, first, last, queue);
                const int sides = SidesTouched(region, first, last);
                for (int a = 0; a < SideCount; ++a)
                    for (int b = a + 1; b < SideCount; ++b)
                        if ((sides >> a & 1) && (sides >> b & 1))
                            links = static_cast<std::uint16_t>(links | 1u << PairBit(a, b));
                // The region's rows, taken over and emptied for the next one.
                for (int k = first; k <= last; ++k)
                {
                    reached[static_cast<std::size_t>(k)] |= region[static_cast<std::size_t>(k)];
                    region[static_cast<std::size_t>(k)] = 0;
                }
            }
        };
        for (int i = 0; i < 256; ++i)
            regionsFrom(i, 0x8001u);
        for (int k = 0; k < 16; ++k)
        {
            regionsFrom(k, 0xFFFFu);
            regionsFrom(240 + k, 0xFFFFu);
            regionsFrom(16 * k, 0xFFFFu);
            regionsFrom(16 * k + 15, 0xFFFFu);
        }
        return links;
    }

    void Walk::Reset(int x0, int z0, int gridSize)
    {
        cx0 = x0;
        cz0 = z0;
        size = gridSize;
        const auto columns = static_cast<std::size_t>(size * size);
        links.assign(columns * 16, AllLinked);
        inView.assign(columns, 0u);
        inViewKnown.assign(columns, 0);
        reached.assign(columns, 0u);
        std::array<std::uint8_t, SideCount> none;
        none.fill(0xFF);
        entered.assign(columns * 16, none);
    }

    int Walk::ColumnIndex(int cx, int cz) const
    {
        const int x = cx - cx0, z = cz - cz0;
        if (x < 0 || z < 0 || x >= size || z >= size)
            return -1;
        return x + z * size;
    }

    void Walk::SetColumn(int column, const std::uint16_t* columnLinks, std::uint32_t columnInView)
    {
        SetLinks(column, columnLinks);
        SetInView(column, columnInView);
    }

    void Walk::SetLinks(int column, const std::uint16_t* columnLinks)
    {
        std::copy(columnLinks, columnLinks + 16, links.begin() + column * 16);
    }

    void Walk::SetInView(int column, std::uint32_t columnInView)
    {
        inView[static_cast<std::size_t>(column)] = columnInView;
        inViewKnown[static_cast<std::size_t>(column)] = 1;
    }

    bool Walk::InViewKnown(int column) const
    {
        return inViewKnown[static_cast<std::size_t>(column)] != 0;
    }
} // namespace Game::SliceVisibility
