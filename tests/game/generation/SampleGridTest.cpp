/*
 * Checks the storage order and interpolation of the sample grids. The grids are filled with
 * formulas whose values can be worked out by hand, then read back by element, by cell corner and
 * at fractional positions.
 */
#include <gtest/gtest.h>

#include "game/generation/SampleGrid2D.h"
#include "game/generation/SampleGrid3D.h"

namespace SampleGridTests
{
    using Game::SampleGrid2D;
    using Game::SampleGrid3D;

    TEST(SampleGrid3D, CornersOfACellAreItsEightElementsInOrder)
    {
        SampleGrid3D grid(5, 33, 3);
        ASSERT_EQ(grid.Data.size(), 495u);
        for (std::size_t i = 0; i < grid.Data.size(); ++i)
            EXPECT_EQ(grid.Data[i], 0.0f);
        for (std::size_t i = 0; i < grid.Data.size(); ++i)
            grid.Data[i] = static_cast<float>(i);
        // x runs fastest, then y, then z: 3 + 5 * (31 + 33 * 1) = 323.
        EXPECT_EQ(grid.Get(3, 31, 1), 323.0f);

        float c[8];
        grid.GetCorners(3, 31, 1, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        // A step in x adds 1, in y 5 and in z 5 * 33 = 165. This is the last cell, so its far
        // corner is the last element.
        const float expected[8] = {323, 324, 328, 329, 488, 489, 493, 494};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(c[i], expected[i]) << i;

        grid.Set(4, 32, 2, -7.5f);
        EXPECT_EQ(grid.Data.back(), -7.5f);
    }

    TEST(SampleGrid3D, SampleInterpolatesAlongXThenYThenZ)
    {
        SampleGrid3D grid(2, 2, 2);
        // f(x, y, z) = 1 + 2x + 4y + 8z + 16xyz, trilinear in each cell.
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                for (int z = 0; z < 2; ++z)
                    grid.Set(x, y, z, static_cast<float>(1 + 2 * x + 4 * y + 8 * z + 16 * x * y * z));
        // Both 1.0 coordinates lie on the last element, where no further neighbour exists.
        EXPECT_EQ(grid.Sample(1.0f, 0.0f, 1.0f), 11.0f);
        // The product term gives 16 * 0.125 = 2. These fractions are exact in binary, so exact
        // comparison works.
        EXPECT_EQ(grid.Sample(0.5f, 0.5f, 0.5f), 1.0f + 1.0f + 2.0f + 4.0f + 2.0f);
        EXPECT_EQ(grid.Sample(0.25f, 1.0f, 0.5f), 1.0f + 0.5f + 4.0f + 4.0f + 2.0f);
    }

    TEST(SampleGrid2D, SampleIsExactAtElementsAndBilinearBetween)
    {
        SampleGrid2D grid(4, 5);
        ASSERT_EQ(grid.Data.size(), 20u);
        EXPECT_EQ(grid.SizeX(), 4);
        EXPECT_EQ(grid.SizeY(), 5);
        // The square makes the values curved in x, so linear interpolation differs from the
        // formula: at (2.5, 3) it gives 36.5, not 36.25.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 4; ++x)
                grid.Set(x, y, static_cast<float>(x * x + 10 * y));
        EXPECT_EQ(grid.Data[2 + 3 * 4], 34.0f);
        EXPECT_EQ(grid.Sample(2.0f, 3.0f), 34.0f);
        EXPECT_EQ(grid.Sample(2.5f, 3.0f), (34.0f + 39.0f) / 2.0f);
        // x = 3 is the last column, so only y is interpolated.
        EXPECT_EQ(grid.Sample(3.0f, 3.25f), 9.0f + 32.5f);
        EXPECT_EQ(grid.Sample(0.5f, 0.5f), (0.0f + 1.0f + 10.0f + 11.0f) / 4.0f);
    }
} // namespace SampleGridTests
