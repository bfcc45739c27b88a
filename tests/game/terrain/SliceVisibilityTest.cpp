/*
 * Checks how the openings of a 16 x 16 x 16 block of cells link its six sides, and how a walk from
 * the eye uses those links to find the slices it can reach. The first tests carve cells into a bit
 * grid, get one word of links back and compare it with a word built by Pairs; the same cells are
 * then stored in a second layout that must give the same word. The walk tests skip the cells: Row
 * hands made-up link words to a Walk, runs it from one slice and reads back one reached bit for
 * each slice.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/terrain/SliceVisibility.h"

namespace SliceVisibilityTests
{
    using namespace Game;
    using namespace Game::SliceVisibility;

    namespace
    {
        // The values are side numbers and go straight into PairBit as ints. The two sides of an
        // axis stand next to each other, plus before minus, so the numbers run from 0 to SideCount
        // - 1 as the loops over all pairs expect.
        enum Side
        {
            PlusX = 0,
            MinusX = 1,
            PlusY = 2,
            MinusY = 3,
            PlusZ = 4,
            MinusZ = 5
        };

        // A zero bit is a solid cell, so the empty initialiser gives solid rock for the cases to
        // carve into.
        OpenCells Closed()
        {
            OpenCells cells{};
            return cells;
        }
        // Coordinates run from 0 to 15. The word is chosen by y and z and the bit by x: cell (3,
        // 7, 2) is bit 3 of word 7 * 16 + 2 = 114. The bit is or-ed in, so carving a cell twice or
        // crossing an earlier tunnel does no harm.
        void Open(OpenCells& cells, int x, int y, int z)
        {
            cells[static_cast<std::size_t>(y * 16 + z)] |= static_cast<std::uint16_t>(1u << x);
        }

        // Builds the expected word from the same PairBit the code under test uses, so the cases
        // don't depend on which bit a pair has. The order within a pair doesn't matter, and an
        // empty list gives 0.
        std::uint16_t Pairs(std::initializer_list<std::pair<int, int>> pairs)
        {
            std::uint16_t links = 0;
            for (auto [a, b] : pairs)
                links = static_cast<std::uint16_t>(links | 1u << PairBit(a, b));
            return links;
        }

        // Six sides make 5 + 4 + 3 + 2 + 1 = 15 pairs. The expectations built with Pairs rest on
        // this test: if two pairs shared a bit, a wrong link could pass for a right one.
        TEST(SliceVisibilityTest, EveryPairOfSidesHasABitOfItsOwn)
        {
            std::uint16_t seen = 0;
            for (int a = 0; a < SideCount; ++a)
                for (int b = a + 1; b < SideCount; ++b)
                {
                    EXPECT_EQ(PairBit(a, b), PairBit(b, a));
                    // The bit must still be free when its pair comes up. The shift binds tighter
                    // than the &, so this reads (seen >> bit) & 1.
                    EXPECT_EQ(seen >> PairBit(a, b) & 1u, 0u) << a << " " << b;
                    seen = static_cast<std::uint16_t>(seen | 1u << PairBit(a, b));
                }
            // Equality also shows that AllLinked has no bit beyond those of the pairs.
            EXPECT_EQ(seen, AllLinked);
        }

        TEST(SliceVisibilityTest, SidesAreLinkedOnlyThroughOpenCells)
        {
            struct Case
            {
                std::string Name;
                // Gets a grid that is solid throughout and opens the cells of the case.
                std::function<void(OpenCells&)> Carve;
                std::uint16_t Links;
            };
            const std::vector<Case> cases = {
                {"all closed", [](OpenCells&) {}, 0},
                {"all open", [](OpenCells& c) { c.fill(0xFFFF); }, AllLinked},
                {"a sealed room in the middle",
                 [](OpenCells& c)
                 {
                     // Cells 4 to 11 on each axis touch no side of the block, so the room has
                     // nothing to link, however large it is.
                     for (int x = 4; x < 12; ++x)
                         for (int y = 4; y < 12; ++y)
                             for (int z = 4; z < 12; ++z)
                                 Open(c, x, y, z);
                 },
                 0},
                {"a straight tunnel along x",
                 [](OpenCells& c)
                 {
                     for (int x = 0; x < 16; ++x)
                         Open(c, x, 7, 7);
                 },
                 Pairs({{PlusX, MinusX}})},
                {"a tunnel from -X turning to +Z",
                 [](OpenCells& c)
                 {
                     // Both runs contain cell (9, 3, 2), which joins them at the corner. At y 3
                     // the tunnel stays clear of the top and bottom.
                     for (int x = 0; x <= 9; ++x)
                         Open(c, x, 3, 2);
                     for (int z = 2; z < 16; ++z)
                         Open(c, 9, 3, z);
                 },
                 Pairs({{MinusX, PlusZ}})},
                {"a shaft beside a tunnel, not meeting",
                 [](OpenCells& c)
                 {
                     // The tunnel lies at z 7 and the shaft at z 12, so each links its own two
                     // sides and no pair mixes them.
                     for (int x = 0; x < 16; ++x)
                         Open(c, x, 7, 7);
                     for (int y = 0; y < 16; ++y)
                         Open(c, 3, y, 12);
                 },
                 Pairs({{PlusX, MinusX}, {PlusY, MinusY}})},
                {"cells meeting only at an edge do not link",
                 [](OpenCells& c)
                 {
                     // The first run ends at (8, 5, 5) and the second begins at (9, 6, 6). They
                     // share no face, so -X and +X stay unlinked.
                     for (int x = 0; x <= 8; ++x)
                         Open(c, x, 5, 5);
                     for (int x = 9; x < 16; ++x)
                         Open(c, x, 6, 6);
                 },
                 0},
                {"a winding way that goes back and forth",
                 [](OpenCells& c)
                 {
                     // In at the -Z side at x 1, along +X at z 1, back along -X at z 3, out at +Y.
                     Open(c, 1, 8, 0);
                     // The two runs along x, at z 1 and z 3, are joined only by the cell at x 14,
                     // z 2. A fill that swept x in one direction only would lose the way back.
                     // Since x stays within 1 to 14, neither X side is touched.
                     for (int x = 1; x < 15; ++x)
                         Open(c, x, 8, 1);
                     Open(c, 14, 8, 2);
                     for (int x = 2; x <= 14; ++x)
                         Open(c, x, 8, 3);
                     for (int y = 8; y < 16; ++y)
                         Open(c, 2, y, 4);
                 },
                 Pairs({{MinusZ, PlusY}})},
                {"the open layer on top of ground",
                 [](OpenCells& c)
                 {
                     // The layer reaches every side but the bottom, which leaves 15 - 5 = 10
                     // pairs.
                     for (int y = 10; y < 16; ++y)
                         for (int z = 0; z < 16; ++z)
                             c[static_cast<std::size_t>(y * 16 + z)] = 0xFFFF;
                 },
                 static_cast<std::uint16_t>(
                     AllLinked &
                     ~Pairs({{PlusX, MinusY}, {MinusX, MinusY}, {PlusY, MinusY}, {PlusZ, MinusY}, {MinusZ, MinusY}}))},
                {"a cave from below that meets a side of the open layer's, but not the layer",
                 [](OpenCells& c)
                 {
                     for (int y = 12; y < 16; ++y)
                         for (int z = 0; z < 16; ++z)
                             c[static_cast<std::size_t>(y * 16 + z)] = 0xFFFF;
                     // Layer and cave both touch +X, but y 4 to 11 is solid between them. The cave
                     // adds the pair of +X and -Y alone; if a shared side joined two openings, -Y
                     // would wrongly be linked to the other sides too.
                     for (int y = 0; y <= 3; ++y)
                         Open(c, 15, y, 8);
                 },
                 static_cast<std::uint16_t>(
                     (AllLinked &
                      ~Pairs({{PlusX, MinusY}, {MinusX, MinusY}, {PlusY, MinusY}, {PlusZ, MinusY}, {MinusZ, MinusY}})) |
                     Pairs({{PlusX, MinusY}}))},
                {"two valleys under the open layer with a ridge between them up to the top",
                 [](OpenCells& c)
                 {
                     // 0xFC1F opens x 0 to 4 and x 10 to 15 and leaves x 5 to 9 as the ridge. Both
                     // valleys touch +Y, +Z and -Z, but each has only one X side, so the pair of
                     // -X and +X is missing from the list.
                     for (int y = 10; y < 16; ++y)
                         for (int z = 0; z < 16; ++z)
                             c[static_cast<std::size_t>(y * 16 + z)] = 0xFC1F;
                 },
                 Pairs({{MinusX, PlusY},
                        {MinusX, PlusZ},
                        {MinusX, MinusZ},
                        {PlusX, PlusY},
                        {PlusX, PlusZ},
                        {PlusX, MinusZ},
                        {PlusY, PlusZ},
                        {PlusY, MinusZ},
                        {PlusZ, MinusZ}})},
                {"a shaft from the open layer down through the bottom",
                 [](OpenCells& c)
                 {
                     for (int y = 10; y < 16; ++y)
                         for (int z = 0; z < 16; ++z)
                             c[static_cast<std::size_t>(y * 16 + z)] = 0xFFFF;
                     // The shaft ends at y 9, right under the layer's cell (8, 10, 8), and so
                     // brings the bottom into the same opening.
                     for (int y = 0; y < 10; ++y)
                         Open(c, 8, y, 8);
                 },
                 AllLinked},
                {"many pockets on a side, one of them a way through",
                 [](OpenCells& c)
                 {
                     // Each pocket is a single cell with solid neighbours and touches -X alone,
                     // which makes no pair. All of them come before the tunnel at y 14, z 14 in
                     // the grid, so a search that gave up after the first opening on the side
                     // would find nothing.
                     for (int y = 2; y < 14; y += 2)
                         for (int z = 2; z < 14; z += 2)
                             Open(c, 0, y, z);
                     for (int x = 0; x < 16; ++x)
                         Open(c, x, 14, 14);
                 },
                 Pairs({{PlusX, MinusX}})},
            };
            for (const Case& c : cases)
            {
                OpenCells cells = Closed();
                c.Carve(cells);
                EXPECT_EQ(LinkSides(cells), c.Links) << c.Name;
                // The same cells column by column, as the mesher records them.
                OpenCells columns = Closed();
                // Here x and z choose the word and y the bit: cell (3, 7, 2) moves from bit 3 of
                // word 114 to bit 7 of word 3 + 16 * 2 = 35.
                for (int x = 0; x < 16; ++x)
                    for (int y = 0; y < 16; ++y)
                        for (int z = 0; z < 16; ++z)
                            if (cells[static_cast<std::size_t>(y * 16 + z)] >> x & 1u)
                                columns[static_cast<std::size_t>(x + 16 * z)] |= static_cast<std::uint16_t>(1u << y);
                EXPECT_EQ(LinkSidesOfColumns(columns), c.Links) << c.Name << ", column by column";
            }
        }

        // A row of columns along x at z 0 (cx 0 .. columns - 1), every slice in view and all linked until
        // set otherwise.
        struct Row
        {
            Walk walk;
            // One link word for each slice, by column. Row keeps them because the walk takes a
            // column's 16 words together, while the tests change one slice at a time.
            std::vector<std::array<std::uint16_t, 16>> links;
            explicit Row(int columns) : links(static_cast<std::size_t>(columns))
            {
                walk.Reset(0, 0, columns);
                for (int c = 0; c < columns; ++c)
                {
                    links[static_cast<std::size_t>(c)].fill(AllLinked);
                    walk.SetColumn(walk.ColumnIndex(c, 0), links[static_cast<std::size_t>(c)].data(), 0xFFFFu);
                }
            }
            // Replaces the slice's word instead of adding to it, so a caller must name the pairs
            // it wants to keep as well.
            void Links(int cx, int slice, std::uint16_t l)
            {
                links[static_cast<std::size_t>(cx)][static_cast<std::size_t>(slice)] = l;
                walk.SetLinks(walk.ColumnIndex(cx, 0), links[static_cast<std::size_t>(cx)].data());
            }
            void AllClosed()
            {
                for (int c = 0; c < static_cast<int>(links.size()); ++c)
                    for (int s = 0; s < 16; ++s)
                        Links(c, s, 0);
            }
            void Run(int cx, int sy)
            {
                walk.Run(cx, sy, 0, [](int, int) { return 0u; });
            }
            bool Reached(int cx, int slice) const { return (walk.Reached(walk.ColumnIndex(cx, 0)) >> slice & 1u) != 0; }
        };

        TEST(SliceVisibilityTest, TheWalkReachesACaveAroundACornerAndLeavesOutASealedOne)
        {
            // Slices of columns 0..5, the eye in column 0's slice 4. Everything around is solid rock
            // except: column 1's slice 4 is a passage from -X turning down (-Y), column 1's slice 3 one
            // from +Y to +X; column 2's slice 3, the cave, opens only to -X. Column 3's slice 3 is a room
            // sealed on every side.
            Row row(6);
            // This closes the eye's own slice too, yet the walk is expected to leave it: the links
            // of the slice it starts in don't hold it back.
            for (int c = 0; c < 6; ++c)
                for (int s = 0; s < 16; ++s)
                    row.Links(c, s, 0);
            row.Links(1, 4, Pairs({{MinusX, MinusY}}));
            row.Links(1, 3, Pairs({{PlusY, PlusX}}));
            // A slice with a single opening has no pair to link, so the cave's word is 0 just like
            // the sealed room's. What tells them apart is the neighbour: slice 3 of column 1 leads
            // out through +X into the cave, while nothing leads on to column 3.
            row.Links(2, 3, 0);
            row.Links(3, 3, 0);
            row.Run(0, 4);
            EXPECT_TRUE(row.Reached(0, 4)) << "the eye's own slice";
            EXPECT_TRUE(row.Reached(1, 4));
            EXPECT_TRUE(row.Reached(1, 3)) << "around the corner";
            EXPECT_TRUE(row.Reached(2, 3)) << "the cave, entered from the passage";
            EXPECT_FALSE(row.Reached(3, 3)) << "behind the cave, which links no side to another";
            EXPECT_FALSE(row.Reached(4, 3));
            EXPECT_FALSE(row.Reached(2, 4)) << "the passage turns away from it";
            EXPECT_FALSE(row.Reached(1, 2)) << "the passage's lower slice does not open down";
        }

        TEST(SliceVisibilityTest, TheWalkNeverTurnsBackOnAnAxis)
        {
            // The eye in column 0's slice 8; a way along +X through column 1 into column 2, down, back
            // along -X into column 1's slice 7 and down again into its slice 6. No straight ray goes +X
            // and then -X, so slice 6 of column 1 is not reached; slice 7, next to a walked slice through
            // a side linked to where the walk entered that slice, is (shapes reach a little out of their
            // cells).
            for (bool turnBack : {false, true})
            {
                // Each pass needs a fresh row, as the link words differ and the reached bits are
                // read anew.
                Row row(3);
                row.AllClosed();
                row.Links(1, 8, Pairs({{MinusX, PlusX}}));
                row.Links(2, 8, Pairs({{MinusX, MinusY}}));
                row.Links(2, 7, Pairs({{PlusY, MinusX}}));
                row.Links(1, 7, Pairs({{PlusX, MinusY}}));
                // Both changes are needed for the straight way down: slice 8 must let the walk
                // turn from -X to -Y, and slice 7 must let it pass from +Y to -Y. That way goes
                // +X, -Y, -Y and never reverses an axis.
                if (!turnBack)
                    // The same slice 6 reached straight down from column 1's slice 8.
                    row.Links(1, 8, Pairs({{MinusX, PlusX}, {MinusX, MinusY}}));
                if (!turnBack)
                    row.Links(1, 7, Pairs({{PlusX, MinusY}, {PlusY, MinusY}}));
                row.Run(0, 8);
                EXPECT_TRUE(row.Reached(2, 7));
                EXPECT_TRUE(row.Reached(1, 7));
                // With turnBack the only way to slice 6 is +X, +X, -Y, -X, -Y, whose fourth step
                // reverses the first.
                EXPECT_EQ(row.Reached(1, 6), !turnBack) << turnBack;
                EXPECT_TRUE(row.Reached(0, 7)) << "straight below the eye";
                EXPECT_FALSE(row.Reached(0, 6)) << "below a closed slice";
            }
        }

        TEST(SliceVisibilityTest, SlicesOutsideTheViewAreNotWalkedThrough)
        {
            Row row(4);
            // Column 2 lies outside the view: column 3 beyond it is not reached though all is open.
            row.walk.SetInView(row.walk.ColumnIndex(2, 0), 0u);
            // Row fills only the columns at z 0, so column 2 is the one filled way from the eye to
            // column 3.
            row.Run(0, 8);
            EXPECT_TRUE(row.Reached(1, 8));
            EXPECT_FALSE(row.Reached(2, 8));
            EXPECT_FALSE(row.Reached(3, 8));
            // Open and in view everywhere: every slice of every column.
            Row open(4);
            open.Run(0, 8);
            // The eye is in slice 8, so a full word means the walk spread both up to slice 15 and
            // down to slice 0 in each column.
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(open.walk.Reached(open.walk.ColumnIndex(c, 0)), 0xFFFFu) << c;
        }
    } // namespace
} // namespace SliceVisibilityTests
