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

        inline std::uint32_t Reverse16(std::uint32_t v)
        {
            v = ((v >> 1) & 0x5555u) | ((v & 0x5555u) << 1);
            v = ((v >> 2) & 0x3333u) | ((v & 0x3333u) << 2);
            v = ((v >> 4) & 0x0F0Fu) | ((v & 0x0F0Fu) << 4);
            return ((v >> 8) & 0x00FFu) | ((v & 0x00FFu) << 8);
        }

        // Grows the seeds (a subset of the open cells, all in rows first .. last) to every open cell
        // connected to them. The sweeps cover only the rows around those that grew in the last one.
        // Widens [first, last] to the rows the region holds.
        void Fill(OpenCells& reach, const OpenCells& open, const OpenCells& openReversed, int& first, int& last)
        {
            auto grow = [&](int i)
            {
                const int y = i >> 4, z = i & 15;
                std::uint32_t n = reach[static_cast<std::size_t>(i)];
                if (z > 0)
                    n |= reach[static_cast<std::size_t>(i - 1)];
                if (z < 15)
                    n |= reach[static_cast<std::size_t>(i + 1)];
                if (y > 0)
                    n |= reach[static_cast<std::size_t>(i - 16)];
                if (y < 15)
                    n |= reach[static_cast<std::size_t>(i + 16)];
                const std::uint32_t o = open[static_cast<std::size_t>(i)];
                n &= o;
                if (n == 0)
                    return false;
                n = FillUp(n, o);
                n |= Reverse16(FillUp(Reverse16(n), openReversed[static_cast<std::size_t>(i)]));
                if (n == reach[static_cast<std::size_t>(i)])
                    return false;
                reach[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(n);
                return true;
            };
            // The seeds' rows grow within themselves first.
            for (int i = first; i <= last; ++i)
                grow(i);
            int lo = std::max(first - 16, 0), hi = std::min(last + 16, 255);
            while (lo <= hi)
            {
                int grewLo = 256, grewHi = -1;
                for (int i = lo; i <= hi; ++i)
                    if (grow(i))
                    {
                        grewLo = std::min(grewLo, i);
                        grewHi = i;
                    }
                for (int i = hi; i >= lo; --i)
                    if (grow(i))
                    {
                        grewLo = std::min(grewLo, i);
                        grewHi = std::max(grewHi, i);
                    }
                if (grewHi < 0)
                    break;
                first = std::min(first, grewLo);
                last = std::max(last, grewHi);
                lo = std::max(grewLo - 16, 0);
                hi = std::min(grewHi + 16, 255);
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

        // Whether entry i (row y, z) holds cells of the side, and which.
        inline std::uint32_t SideMask(int side, int i)
        {
            const int y = i >> 4, z = i & 15;
            switch (side)
            {
            case 0: return 0x8000u;
            case 1: return 1u;
            case 2: return y == 15 ? 0xFFFFu : 0u;
            case 3: return y == 0 ? 0xFFFFu : 0u;
            case 4: return z == 15 ? 0xFFFFu : 0u;
            default: return z == 0 ? 0xFFFFu : 0u;
            }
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
        std::uint16_t links = 0;
        // Region by region: from each open cell of a side that no earlier region holds.
        for (int side = 0; side < SideCount; ++side)
        {
            for (int i = 0; i < 256; ++i)
            {
                for (;;)
                {
                    const std::uint32_t seeds = open[static_cast<std::size_t>(i)] &
                                                ~static_cast<std::uint32_t>(reached[static_cast<std::size_t>(i)]) &
                                                SideMask(side, i);
                    if (seeds == 0)
                        break;
                    region[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(seeds & (~seeds + 1u));
                    int first = i, last = i;
                    Fill(region, open, reversed, first, last);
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
            }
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
