/*
 * Checks how trees and plants are chosen from climate, height and ground, and how the tree shapes
 * are built as brushes. Tests of the choices compare results with known values and with the shares
 * expected over thousands of draws. Where the number of draws is part of the contract, a second
 * random source with the same seed is advanced by hand and the two states must match. The shape
 * tests look up single cells in the compiled brushes, relative to the base of the tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/math/Point3.h"
#include "game/common/GameRandom.h"
#include "game/generation/PlantGenerationData.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainBrush.h"

namespace PlantGenerationDataTests
{
    using Game::CellValue;
    using Game::GameRandom;
    using Game::PlantGenerationData;
    using Game::TerrainBrush;

    namespace
    {
        // Decides by the first cell found at the position. A false result means either that no
        // cell is there or that it holds another value. The brush must be compiled, since its cell
        // list is dereferenced without a check.
        bool HasCell(const TerrainBrush& brush, int x, int y, int z, int value)
        {
            for (const TerrainBrush::Cell& c : *brush.Cells())
                if (c.X == x && c.Y == y && c.Z == z)
                    return c.Value == value;
            return false;
        }
    } // namespace

    // The value climbs from 0 at X1 to 1 at X2, stays at 1 up to X3 and falls back to 0 at X4:
    // with edges 4 and 10, x = 7 gives 3 / 6 = 0.5. Edges may coincide, and then the plateau wins:
    // x = 15 with X2 = X3 = X4 = 15 gives 1, as does x = 0 with X1 = X2 = 0.
    TEST(PlantGenerationData, TrapezoidTestsItsEdgesInOrder)
    {
        struct Case
        {
            float X, X1, X2, X3, X4, Expected;
        };
        const Case cases[] = {
            {15, 4, 15, 15, 15, 1.0f},  {4, 4, 15, 15, 15, 0.0f},    {87, 0, 0, 82, 87, 0.0f},
            {82, 0, 0, 82, 87, 1.0f},   {0, 0, 0, 82, 87, 1.0f},     {-1, 0, 0, 82, 87, 0.0f},
            {7, 4, 10, 15, 15, 0.5f},   {84.5f, 0, 0, 82, 87, 0.5f}, {12, 3, 10, 11, 12, 0.0f},
            {100, 0, 0, 95, 100, 0.0f},
        };
        for (const Case& c : cases)
            EXPECT_FLOAT_EQ(PlantGenerationData::Trapezoid(c.X, c.X1, c.X2, c.X3, c.X4), c.Expected) << c.X;
        // Comparisons with NaN are false, so it must fall through every range to the final 0
        // instead of spreading into the weights.
        EXPECT_EQ(PlantGenerationData::Trapezoid(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 2), 0.0f);
    }

    TEST(PlantGenerationData, SuitabilityAndFrequencyFollowTheClimate)
    {
        // These four kinds need a height of at least 0. Kinds 2 and 4 are left out of the list,
        // and kind 4 is shown below to ignore the height.
        for (int kind : {0, 1, 3, 5})
            EXPECT_EQ(PlantGenerationData::TreeSuitability(kind, 10, 12, -1), 0.0f) << kind;
        EXPECT_EQ(PlantGenerationData::TreeSuitability(0, 12, 0, 64), 0.0f);
        EXPECT_EQ(PlantGenerationData::TreeSuitability(1, 10, 0, 64), 0.0f);
        EXPECT_EQ(PlantGenerationData::TreeSuitability(0, 12, 10, 64), 1.0f);
        EXPECT_FLOAT_EQ(PlantGenerationData::TreeSuitability(3, 3, 12, 64), 0.25f) << "kind 3 is never above a quarter";
        EXPECT_EQ(PlantGenerationData::TreeSuitability(4, 8, 2, 300), 1.0f) << "kind 4 ignores the height";
        // Valid kinds run from 0 to 5; 6 is the first one past the end and must yield 0.
        EXPECT_EQ(PlantGenerationData::TreeSuitability(6, 8, 8, 64), 0.0f);
        EXPECT_FLOAT_EQ(PlantGenerationData::TreeFrequency(4, 8, 2, 64), 0.04f);
        EXPECT_FLOAT_EQ(PlantGenerationData::TreeFrequency(0, 0, 15, 0), 1.0f);
        EXPECT_FLOAT_EQ(PlantGenerationData::TreeFrequency(5, 0, 4, 0), 0.0f);
        // The kind -1 means that none was found. It has a frequency of 0, so looking it up is
        // allowed and never keeps a tree.
        EXPECT_EQ(PlantGenerationData::TreeFrequency(-1, 0, 15, 0), 0.0f);
    }

    TEST(PlantGenerationData, TreeKindChoiceDrawsOncePerKindAndThenThins)
    {
        // Nothing fits (kinds 0, 1, 3 and 5 need y >= 0, 2 and 4 need warmth or dryness that T 15,
        // H 15 lacks): six draws and none.
        GameRandom random(5), reference(5);
        EXPECT_FALSE(PlantGenerationData::ChooseTreeKind(random, 15, 15, -5, 1.0f));
        // One draw is spent on each kind even if its suitability is 0, and the thinning draw is
        // left out when no kind wins. Skipping unsuitable kinds would shift every later value
        // taken from the same source.
        for (int i = 0; i < 6; ++i)
            reference.Int();
        EXPECT_EQ(random.State(), reference.State());

        // Only kind 4 fits (hot and dry): it wins whenever its thinning draw passes, in a share near
        // 0.04 x density.
        int chosen = 0;
        GameRandom many(77);
        for (int i = 0; i < 20000; ++i)
        {
            std::optional<int> kind = PlantGenerationData::ChooseTreeKind(many, 14, 0, 64, 2.0f);
            if (kind)
            {
                EXPECT_EQ(*kind, 4);
                ++chosen;
            }
        }
        // The frequency 0.04 times the density 2 makes about 1600 trees in 20000 tries. The
        // tolerance of 0.01 allows 200 either way, more than five standard deviations.
        EXPECT_NEAR(chosen / 20000.0, 0.08, 0.01);

        // The same draws by hand: six weights, the largest (the last on a tie) and the thinning draw.
        GameRandom a(991), b(991);
        std::optional<int> kind = PlantGenerationData::ChooseTreeKind(a, 9, 12, 70, 1.0f);
        float best = 0.0f;
        int bestKind = -1;
        for (int k = 0; k < 6; ++k)
        {
            // The draw comes first and is made for unsuitable kinds too, which keeps this source
            // in step with the one under test.
            float w = b.Float() * PlantGenerationData::TreeSuitability(k, 9, 12, 70);
            // With >= a later kind replaces an earlier one of equal weight. The second condition
            // is needed because best starts at 0: a kind with weight 0 would otherwise tie with it
            // and be chosen.
            if (w >= best && w > 0.0f)
            {
                best = w;
                bestKind = k;
            }
        }
        // The seventh draw. At density 1 the frequency serves as the chance unchanged.
        bool keep = b.Bool(PlantGenerationData::TreeFrequency(bestKind, 9, 12, 70));
        EXPECT_EQ(kind, keep ? std::optional<int>(bestKind) : std::nullopt);
        EXPECT_EQ(a.State(), b.State());
    }

    TEST(PlantGenerationData, PlantChoiceByGroundHumidityAndFrost)
    {
        // Ground 7 with humidity 8 or more, and any other ground: nothing, without a draw.
        for (int ground : {7, CellValue::Make(7, 0, 3)})
        {
            GameRandom random(3), untouched(3);
            EXPECT_EQ(PlantGenerationData::ChoosePlantValue(random, ground, 10, 8, 70), 0);
            EXPECT_EQ(random.State(), untouched.State());
        }
        GameRandom other(3), untouched(3);
        EXPECT_EQ(PlantGenerationData::ChoosePlantValue(other, 3, 10, 15, 70), 0);
        EXPECT_EQ(other.State(), untouched.State());

        // Humid ground at a freezing place: 19 or nothing after a single draw, 19 a quarter of the time.
        int grass = 0;
        for (int seed = 0; seed < 4000; ++seed)
        {
            // Each seed gets a fresh source, so the share measured below is that of the very first
            // draw over 4000 seeds, not of one long sequence.
            GameRandom random(seed), reference(seed);
            int value = PlantGenerationData::ChoosePlantValue(random, 2, 0, 15, 120);
            reference.Int();
            EXPECT_EQ(random.State(), reference.State());
            EXPECT_TRUE(value == 0 || value == 19);
            grass += value == 19;
        }
        // About 1000 of the 4000 seeds should give 19; the tolerance allows 120 either way.
        EXPECT_NEAR(grass / 4000.0, 0.25, 0.03);

        // Warm humid ground yields only the listed plants, content 2 and 8 alike.
        const std::set<int> allowed{0, 19, 20, 24, 25, CellValue::Make(174, 0, 15), CellValue::Make(204, 0, 10)};
        std::set<int> seen;
        GameRandom random(12);
        // Odd rounds use bare content 2, even rounds content 8 with data 1, so the data bits of
        // the ground must not affect the choice.
        for (int i = 0; i < 20000; ++i)
            seen.insert(
                PlantGenerationData::ChoosePlantValue(random, i % 2 ? 2 : CellValue::Make(8, 0, 1), 10, 15, 70));
        // Equality works both ways: no unlisted plant may appear, and each listed one must turn up
        // at least once in 20000 tries. Making a plant much rarer can therefore fail the test
        // without any wrong value.
        EXPECT_EQ(seen, allowed);
        // Dry ground: the two dry plants, rarely.
        std::set<int> dry;
        // Carries on with the source left by the loop above, so a change in the number of draws
        // there also changes the sequence used here.
        for (int i = 0; i < 20000; ++i)
            dry.insert(PlantGenerationData::ChoosePlantValue(random, 8, 10, 2, 70));
        EXPECT_EQ(dry, (std::set<int>{0, 28, 99}));
    }

    TEST(PlantGenerationData, TreeShapesAreBuiltOnceWithTheirTrunksAndLeaves)
    {
        EXPECT_EQ(PlantGenerationData::LeafValue(2), 14);
        EXPECT_EQ(PlantGenerationData::LeafValue(3), 225);
        EXPECT_EQ(CellValue::Content(PlantGenerationData::LeafValue(0)), 12);
        EXPECT_EQ(CellValue::Data(PlantGenerationData::LeafValue(0)), 24);
        for (int kind = 0; kind < 6; ++kind)
        {
            auto shapes = PlantGenerationData::TreeShapes(kind);
            ASSERT_EQ(shapes.size(), 16u) << kind;
            // The second call must hand out the same storage, not an equal copy.
            EXPECT_EQ(PlantGenerationData::TreeShapes(kind).data(), shapes.data()) << "built once";
            int trunk = PlantGenerationData::TrunkValue(kind), leaf = PlantGenerationData::LeafValue(kind);
            EXPECT_EQ(CellValue::Data(trunk), 0) << "trunks are plain contents";
            for (std::size_t i = 0; i < shapes.size(); ++i)
            {
                const TerrainBrush& brush = *shapes[i];
                ASSERT_NE(brush.Cells(), nullptr) << "compiled";
                EXPECT_TRUE(HasCell(brush, 0, -1, 0, trunk)) << kind << "/" << i << ": the trunk starts below the base";
                int leaves = 0;
                for (const TerrainBrush::Cell& c : *brush.Cells())
                {
                    // Leaves are compared by their whole value, wood by content alone, because
                    // branch cells carry an axis in their data while the trunk value has none.
                    leaves += c.Value == leaf;
                    EXPECT_TRUE(c.Value == leaf || CellValue::Content(c.Value) == trunk) << "no marks are left";
                }
                EXPECT_GT(leaves, 4) << kind << "/" << i;
            }
        }
        // Shape 0 of kind 1 has no branches: its wood stands on the trunk's column alone.
        for (const TerrainBrush::Cell& c : *PlantGenerationData::TreeShapes(1)[0]->Cells())
            if (CellValue::Content(c.Value) == PlantGenerationData::TrunkValue(1))
            {
                EXPECT_TRUE(c.X == 0 && c.Z == 0);
            }
    }

    TEST(PlantGenerationData, BranchedTreeDrawsInItsOrderAndTopsItsTrunkWithLeaves)
    {
        // Three branches of length 0 (three direction draws each after the height), no leaf layers.
        GameRandom random(40), reference(40);
        TerrainBrush brush = PlantGenerationData::BuildBranchedTree(
            random, 9, 12, 5, 3, 0, [](int, int) { return 1.0f; }, [](int) { return 0.0f; });
        // Each of the three branches takes 1 + 3 = 4 draws, 12 together. They are spent even
        // though a length of 0 places no branch cells.
        for (int i = 0; i < 12; ++i)
            reference.Int();
        EXPECT_EQ(random.State(), reference.State());
        // The trunk fills y = -1 to 4, which is six cells, and the leaf on top makes seven. That
        // leaf does not depend on the leaf layers, of which there are none here.
        ASSERT_EQ(brush.Cells()->size(), 7u) << "trunk from -1 to 4 and the leaf at 5";
        EXPECT_TRUE(HasCell(brush, 0, 5, 0, 12));
        EXPECT_TRUE(HasCell(brush, 0, 4, 0, 9));

        // Long branches run out from the trunk in the branch wood (the trunk's content with an axis).
        int branchCells = 0;
        for (int seed = 1; seed <= 10; ++seed)
        {
            GameRandom r(seed);
            // With no leaf layers and a leaf chance of 0, any cell off the trunk's column has to
            // be branch wood.
            TerrainBrush branched = PlantGenerationData::BuildBranchedTree(
                r, 10, 13, 6, 1, 0, [](int, int) { return 0.0f; }, [](int) { return 4.0f; });
            for (const TerrainBrush::Cell& c : *branched.Cells())
                if (c.X != 0 || c.Z != 0)
                {
                    ++branchCells;
                    EXPECT_EQ(CellValue::Content(c.Value), 10);
                }
        }
        // The total over ten trees is checked rather than each tree, since the direction of a
        // branch depends on its draws.
        EXPECT_GE(branchCells, 10);

        // Leaves grow only beside wood or earlier leaves: one layer with certain chance wraps the trunk.
        GameRandom l(1);
        TerrainBrush leafy = PlantGenerationData::BuildBranchedTree(
            l, 9, 12, 4, 0, 1, [](int, int) { return 1.0f; }, [](int) { return 0.0f; });
        for (int y = 1; y <= 3; ++y)
            EXPECT_TRUE(HasCell(leafy, 1, y, 0, 12) && HasCell(leafy, 0, y, -1, 12)) << y;
        // Its neighbour at (1, 1, 0) is a leaf, but one placed by this same layer. A layer must
        // therefore grow from the cells that stood before it began; counting its own new leaves
        // would fill this corner at once.
        EXPECT_FALSE(HasCell(leafy, 1, 1, 1, 12)) << "diagonal cells have no face neighbour yet";
    }

    TEST(PlantGenerationData, UmbrellaTreeHasAShortTrunkAndThreeCrowns)
    {
        GameRandom random(21);
        TerrainBrush brush = PlantGenerationData::BuildUmbrellaTree(random, 6.2f);
        int trunk = PlantGenerationData::TrunkValue(4), leaf = PlantGenerationData::LeafValue(4);
        EXPECT_TRUE(HasCell(brush, 0, -1, 0, trunk));
        EXPECT_TRUE(HasCell(brush, 0, 0, 0, trunk));
        int leaves = 0, top = 0;
        for (const TerrainBrush::Cell& c : *brush.Cells())
        {
            // Only cells with the exact leaf value count as leaves, while the top is taken over
            // wood and leaves together.
            leaves += c.Value == leaf;
            top = std::max(top, static_cast<int>(c.Y));
        }
        EXPECT_GT(leaves, 20);
        EXPECT_GE(top, 4) << "the limbs rise";
    }
} // namespace PlantGenerationDataTests
