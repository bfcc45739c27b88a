#include "game/terrain/SliceVisibility.h"

#include <algorithm>

namespace Game::SliceVisibility
{
    namespace
    {
        // The runs of open cells of a row that hold a seed, whole: a carry runs up from each seed
        // through its run, and the bits below spread down in steps of 1, 2, 4 and 8 cells over the
        // open cells that many cells long.
        inline std::uint32_t FillRow(std::uint32_t seeds, std::uint32_t open)
        {
            std::uint32_t r = (((open + seeds) ^ open) & open) | seeds;
            std::uint32_t m = open;
            r |= (r >> 1) & m;
            m &= m >> 1;
            r |= (r >> 2) & m;
            m &= m >> 2;
            r |= (r >> 4) & m;
            m &= m >> 4;
            r |= (r >> 8) & m;
            return r;
        }

        // Grows the seed (a subset of the open cells of row start) to every open cell connected to it,
        // row by row: a row that grew passes its cells on to the four rows next to it. Lists the rows
        // the region holds and returns the sides it touches.
        int Fill(OpenCells& reach, const OpenCells& open, int start, std::array<std::uint8_t, 256>& rows, int& rowCount,
                 std::array<std::uint8_t, 256>& queue)
        {
            const auto s0 = static_cast<std::size_t>(start);
            reach[s0] = static_cast<std::uint16_t>(FillRow(reach[s0], open[s0]));
            // Each row is queued at most once at a time: a queued row's growth is passed on when it is
            // taken, with what it has then.
            std::uint64_t queued[4] = {}, held[4] = {};
            int head = 0, tail = 0, count = 1;
            queue[static_cast<std::size_t>(tail++ & 255)] = static_cast<std::uint8_t>(start);
            queued[start >> 6] |= 1ull << (start & 63);
            held[start >> 6] |= 1ull << (start & 63);
            rows[0] = static_cast<std::uint8_t>(start);
            rowCount = 1;
            while (count > 0)
            {
                const int i = queue[static_cast<std::size_t>(head++ & 255)];
                --count;
                queued[i >> 6] &= ~(1ull << (i & 63));
                const std::uint32_t r = reach[static_cast<std::size_t>(i)];
                const int y = i >> 4, z = i & 15;
                const int next[4] = {z > 0 ? i - 1 : -1, z < 15 ? i + 1 : -1, y > 0 ? i - 16 : -1,
                                     y < 15 ? i + 16 : -1};
                for (int j : next)
                {
                    if (j < 0)
                        continue;
                    const auto k = static_cast<std::size_t>(j);
                    const std::uint32_t add = r & open[k] & ~static_cast<std::uint32_t>(reach[k]);
                    if (add == 0)
                        continue;
                    reach[k] = static_cast<std::uint16_t>(FillRow(reach[k] | add, open[k]));
                    const std::uint64_t bit = 1ull << (j & 63);
                    if (!(held[j >> 6] & bit))
                    {
                        held[j >> 6] |= bit;
                        rows[static_cast<std::size_t>(rowCount++)] = static_cast<std::uint8_t>(j);
                    }
                    if (!(queued[j >> 6] & bit))
                    {
                        queued[j >> 6] |= bit;
                        queue[static_cast<std::size_t>(tail++ & 255)] = static_cast<std::uint8_t>(j);
                        ++count;
                    }
                }
            }
            int sides = 0;
            std::uint32_t any = 0;
            for (int n = 0; n < rowCount; ++n)
            {
                const int i = rows[static_cast<std::size_t>(n)];
                any |= reach[static_cast<std::size_t>(i)];
                const int y = i >> 4, z = i & 15;
                sides |=
                    (y == 15 ? 1 << 2 : 0) | (y == 0 ? 1 << 3 : 0) | (z == 15 ? 1 << 4 : 0) | (z == 0 ? 1 << 5 : 0);
            }
            return sides | (any & 0x8000u ? 1 << 0 : 0) | (any & 1u ? 1 << 1 : 0);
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
        OpenCells reached{};
        OpenCells region{};
        std::array<std::uint8_t, 256> queue, rows;
        std::uint16_t links = 0;
        // Region by region: from each open cell of a side that no earlier region holds.
        auto regionsFrom = [&](int i, std::uint32_t mask)
        {
            for (;;)
            {
                const std::uint32_t seeds = open[static_cast<std::size_t>(i)] &
                                            ~static_cast<std::uint32_t>(reached[static_cast<std::size_t>(i)]) & mask;
                // Once every pair is linked, no region can add one.
                if (seeds == 0 || links == AllLinked)
                    return;
                region[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(seeds & (~seeds + 1u));
                int rowCount = 0;
                const int sides = Fill(region, open, i, rows, rowCount, queue);
                for (int a = 0; a < SideCount; ++a)
                    for (int b = a + 1; b < SideCount; ++b)
                        if ((sides >> a & 1) && (sides >> b & 1))
                            links = static_cast<std::uint16_t>(links | 1u << PairBit(a, b));
                // The region's rows, taken over and emptied for the next one.
                for (int n = 0; n < rowCount; ++n)
                {
                    const auto k = static_cast<std::size_t>(rows[static_cast<std::size_t>(n)]);
                    reached[k] |= region[k];
                    region[k] = 0;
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

    std::uint16_t LinkSidesOfColumns(const OpenCells& columns)
    {
        // Most slices at the ground hold open columns that each reach up to the slice's top in one run.
        // Those meet in the top layer: a region per group of such columns next to one another, which a
        // fill over the 16 rows of the top layer finds.
        std::array<std::uint32_t, 16> tops{}, bottoms{};
        bool fromTheTop = true;
        for (int z = 0; z < 16; ++z)
        {
            std::uint32_t top = 0, bottom = 0;
            for (int x = 0; x < 16; ++x)
            {
                const std::uint32_t v = columns[static_cast<std::size_t>(x + 16 * z)];
                // Empty, or bits k .. 15 for some k.
                const std::uint32_t closed = ~v & 0xFFFFu;
                fromTheTop &= v == 0 || (closed & (closed + 1u)) == 0;
                top |= (v >> 15) << x;
                bottom |= (v & 1u) << x;
            }
            tops[static_cast<std::size_t>(z)] = top;
            bottoms[static_cast<std::size_t>(z)] = bottom;
        }
        if (fromTheTop)
        {
            std::uint16_t links = 0;
            std::array<std::uint32_t, 16> left = tops;
            for (int first = 0; first < 16; ++first)
            {
                while (left[static_cast<std::size_t>(first)] != 0)
                {
                    // One group: grown row by row until it stops changing.
                    std::array<std::uint32_t, 16> group{};
                    const std::uint32_t seed = left[static_cast<std::size_t>(first)];
                    group[static_cast<std::size_t>(first)] =
                        FillRow(seed & (~seed + 1u), tops[static_cast<std::size_t>(first)]);
                    for (bool changed = true; changed;)
                    {
                        changed = false;
                        for (int z = 0; z < 16; ++z)
                        {
                            const auto k = static_cast<std::size_t>(z);
                            const std::uint32_t near = (z > 0 ? group[k - 1] : 0u) | (z < 15 ? group[k + 1] : 0u);
                            const std::uint32_t add = near & tops[k] & ~group[k];
                            if (add == 0)
                                continue;
                            group[k] = FillRow(group[k] | add, tops[k]);
                            changed = true;
                        }
                    }
                    int sides = 1 << 2;
                    std::uint32_t any = 0;
                    for (int z = 0; z < 16; ++z)
                    {
                        const auto k = static_cast<std::size_t>(z);
                        any |= group[k];
                        if (group[k] & bottoms[k])
                            sides |= 1 << 3;
                        left[k] &= ~group[k];
                    }
                    sides |= (any >> 15 & 1u) << 0 | (any & 1u) << 1 | (group[15] != 0 ? 1 << 4 : 0) |
                             (group[0] != 0 ? 1 << 5 : 0);
                    for (int a = 0; a < SideCount; ++a)
                        for (int b = a + 1; b < SideCount; ++b)
                            if ((sides >> a & 1) && (sides >> b & 1))
                                links = static_cast<std::uint16_t>(links | 1u << PairBit(a, b));
                }
            }
            return links;
        }
        // Read as rows, the columns are the slice turned: its rows' bits run along y, its entries' high
        // half along z and their low half along x. So are the sides of the links.
        const std::uint16_t turned = LinkSides(columns);
        if (turned == 0 || turned == AllLinked)
            return turned;
        constexpr int side[SideCount] = {2, 3, 4, 5, 0, 1};
        std::uint16_t links = 0;
        for (int a = 0; a < SideCount; ++a)
            for (int b = a + 1; b < SideCount; ++b)
                if (Linked(turned, a, b))
                    links = static_cast<std::uint16_t>(links | 1u << PairBit(side[a], side[b]));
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
