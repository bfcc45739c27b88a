/*
 * Pins down the leaf chances and branch lengths of three tree profiles at chosen levels. A profile
 * is filled in by setting its height, and for kind 3 also its crown start, and is then asked level
 * by level; the second argument of LeafChance is the pass. The expected values are written as the
 * formulas they come from, with levels picked on both sides of each limit.
 */
#include <gtest/gtest.h>

#include "game/generation/TreeShapeProfile.h"

namespace TreeShapeProfileTests
{
    using Game::TreeKind2Profile;
    using Game::TreeKind3Profile;
    using Game::TreeKind5Profile;

    TEST(TreeShapeProfile, Kind2KeepsItsLowestLevelsBareAndThinsEvenLevels)
    {
        TreeKind2Profile p;
        p.Height = 10;
        for (int level = 0; level < 3; ++level)
        {
            EXPECT_EQ(p.LeafChance(level, 0), 0.0f) << level;
            EXPECT_EQ(p.BranchLength(level), 0.0f) << level;
        }
        // Level 3: 1.4 - 1.1 * 0.3; level 4 is even: 30% of its formula and no branch.
        EXPECT_FLOAT_EQ(p.LeafChance(3, 1), 1.4f - 1.1f * 0.3f);
        // The formula falls with level / Height, so level 4 of 10 gives 0.3 * 0.96 = 0.288.
        EXPECT_FLOAT_EQ(p.LeafChance(4, 0), 0.3f * (1.4f - 1.1f * 0.4f));
        EXPECT_EQ(p.BranchLength(4), 0.0f);
        EXPECT_FLOAT_EQ(p.BranchLength(5), 0.3f * 10.0f * 0.5f);
        // An odd level at or below 0.8 of the height branches, one above it does not.
        TreeKind2Profile q;
        // 0.8 * 15 = 12 lies between the odd levels 11 and 13, so only the height limit can tell
        // them apart.
        q.Height = 15;
        EXPECT_GT(q.BranchLength(11), 0.0f);
        EXPECT_EQ(q.BranchLength(13), 0.0f) << "above 0.8 of the height";
        // Above the height the chance keeps falling below 0.3.
        EXPECT_LT(p.LeafChance(13, 0), 0.3f);
        // Level 3 is certain from height 9 up; height 8 gives 0.9875.
        TreeKind2Profile low;
        low.Height = 8;
        EXPECT_FLOAT_EQ(low.LeafChance(3, 0), 0.9875f);
        TreeKind2Profile nine;
        // 1.4 - 1.1 * 3 / 9 is about 1.03; a chance may exceed 1 and then simply means certain.
        nine.Height = 9;
        EXPECT_GE(nine.LeafChance(3, 0), 1.0f);
    }

    TEST(TreeShapeProfile, Kind3HasACrownFromItsStartAndBranchesOnEveryThirdLevel)
    {
        TreeKind3Profile p;
        p.Height = 20;
        p.CrownStart = 0.35f * 20.0f; // 7
        EXPECT_EQ(p.LeafChance(6, 0), 0.0f) << "below the crown";
        // Level 9 is 0.45 of the height, before the falloff that starts at 0.6.
        EXPECT_FLOAT_EQ(p.LeafChance(9, 0), 1.5f) << "a multiple of 3 up to 60% of the height";
        EXPECT_FLOAT_EQ(p.LeafChance(10, 0), 0.3f) << "other levels below the top four get a fifth";
        // From Height - 4 upwards the full formula applies at every level.
        EXPECT_FLOAT_EQ(p.LeafChance(17, 2), 1.5f * (1.0f - (0.85f - 0.6f) / 0.4f));
        // A small tolerance, because 1 - (1.0 - 0.6) / 0.4 need not come out as exactly zero in
        // floats.
        EXPECT_NEAR(p.LeafChance(20, 0), 0.0f, 1e-6f) << "none at the top";

        EXPECT_EQ(p.BranchLength(8), 0.0f) << "not a multiple of 3";
        EXPECT_FLOAT_EQ(p.BranchLength(3), 0.1f * 20.0f) << "within four levels below the crown";
        // Level 0 is a multiple of 3 too, but lies 7 below the crown start, while level 3 lies
        // exactly 4 below it.
        EXPECT_EQ(p.BranchLength(0), 0.0f) << "further below";
        EXPECT_FLOAT_EQ(p.BranchLength(9), 0.18f * 20.0f);
        // At 0.9 of the height a quarter of the full 3.6 is left, which is 0.9.
        EXPECT_NEAR(p.BranchLength(18), 0.18f * 20.0f * (1.0f - (0.9f - 0.6f) / 0.4f), 1e-5f);
    }

    TEST(TreeShapeProfile, Kind5FillsItsFirstPassAndThinsTheLaterOnes)
    {
        TreeKind5Profile p;
        p.Height = 13; // lowest leaf level 1
        EXPECT_EQ(p.LeafChance(0, 0), 0.0f);
        EXPECT_EQ(p.LeafChance(1, 0), 1.0f);
        EXPECT_EQ(p.LeafChance(12, 0), 1.0f);
        EXPECT_EQ(p.LeafChance(1, 1), 0.0f);
        // Later passes rise from 0 at the lowest leaf level over 0.5 to 1 two levels up, then fall
        // in a straight line: level 7 gives (12 - 7) / (12 - 3) = 5 / 9.
        EXPECT_EQ(p.LeafChance(2, 1), 0.5f);
        EXPECT_FLOAT_EQ(p.LeafChance(3, 1), 1.0f);
        EXPECT_FLOAT_EQ(p.LeafChance(7, 1), 0.5555556f) << "falls to 0 at Height - 1";
        EXPECT_EQ(p.LeafChance(12, 1), 0.0f);
        EXPECT_EQ(p.LeafChance(20, 1), 0.0f);
        TreeKind5Profile high;
        // One more in height moves the lowest leaf level up by one, and the rise of the later
        // passes moves with it.
        high.Height = 14; // lowest leaf level 2
        EXPECT_EQ(high.LeafChance(1, 0), 0.0f);
        EXPECT_EQ(high.LeafChance(2, 0), 1.0f);
        EXPECT_EQ(high.LeafChance(3, 1), 0.5f);
        // The range runs past both ends of the tree, so levels outside it are covered as well.
        for (int level = -2; level < 30; ++level)
            EXPECT_EQ(TreeKind5Profile::BranchLength(level), 0.0f);
        EXPECT_EQ(p.LeafChance(7, 1), p.LeafChance(7, 1));
    }
} // namespace TreeShapeProfileTests
