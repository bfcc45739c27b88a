/*
 * Checks how SolidBatch2D turns ellipses, filled ellipses and rings into line and triangle lists.
 * A segment count is either passed in or worked out from radius and sweep, and the tests read the
 * resulting vertices and indices straight from the batch. The batch is cleared between shapes so
 * that counts and vertex positions start from zero.
 */
#include "engine/graphics/SolidBatch2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace CurveTests
{
    using namespace Engine;

    TEST(CurveTest, SegmentCountsFollowTheChordError)
    {
        const float pi = std::numbers::pi_v<float>;
        struct Case
        {
            Vector2 radius;
            float start;
            float end;
            int expected;
        };
        // The larger absolute radius decides, so (-50, -100) matches (100, 50), and a reversed
        // sweep counts like a forward one. A hundredfold radius needs about ten times the
        // segments, 387 against 39; at 100000 that growth would pass 1200, so 1000 is the upper
        // limit. An empty sweep or a NaN gives the minimum of 3.
        const Case cases[] = {
            {{0.2f, 0.1f}, 0.0f, 2 * pi, 3},           {{1.0f, 1.0f}, 0.0f, 2 * pi, 4},
            {{100.0f, 50.0f}, 0.0f, 2 * pi, 39},       {{-50.0f, -100.0f}, 0.0f, 2 * pi, 39},
            {{10000.0f, 10000.0f}, 0.0f, 2 * pi, 387}, {{100000.0f, 100000.0f}, 0.0f, 2 * pi, 1000},
            {{100.0f, 100.0f}, 0.0f, pi, 20},          {{100.0f, 100.0f}, pi, 0.0f, 20},
            {{100.0f, 100.0f}, 1.0f, 1.0f, 3},         {{NAN, 5.0f}, 0.0f, 2 * pi, 3},
            {{100.0f, 100.0f}, 0.0f, NAN, 3},
        };
        for (const Case& c : cases)
            EXPECT_EQ(SolidBatch2D::CalculateSegmentsCount(c.radius, c.start, c.end), c.expected)
                << c.radius.X << "," << c.radius.Y << " " << c.start << ".." << c.end;
    }

    TEST(CurveTest, EllipseGoesClockwiseFromTheTop)
    {
        SolidBatch2D batch;
        batch.QueueEllipse(Vector2(0, 0), Vector2(10, 10), 0.0f, Color::White, 4, 0.0f, 2 * std::numbers::pi_v<float>);
        ASSERT_EQ(batch.LineVertices.Count(), 8);
        ASSERT_EQ(batch.LineIndices.Count(), 8);
        // Angle 0 is the top because y grows downwards. Each segment stores both its endpoints, so
        // inner corners appear twice: 4 segments, 8 vertices.
        const Vector2 expected[] = {{0, -10}, {10, 0}, {10, 0}, {0, 10}, {0, 10}, {-10, 0}, {-10, 0}, {0, -10}};
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_NEAR(batch.LineVertices[i].Position.X, expected[i].X, 1e-4f) << i;
            EXPECT_NEAR(batch.LineVertices[i].Position.Y, expected[i].Y, 1e-4f) << i;
        }
    }

    TEST(CurveTest, FilledShapesAndDefaultsAndNegativeCounts)
    {
        SolidBatch2D batch;
        batch.QueueEllipseFilled(Vector2(5, 5), Vector2(100, 50), 0.25f, Color::White);
        EXPECT_EQ(batch.TriangleIndices.Count(), 3 * 39);
        EXPECT_EQ(batch.TriangleVertices[2].Position, Vector3(5, 5, 0.25f)) << "each fan triangle ends at the centre";
        batch.Clear();
        batch.QueueRing(Vector2(0, 0), Vector2(10, 10), Vector2(20, 20), 0.0f, Color(255, 0, 0), Color(0, 0, 255), 6,
                        0.0f, 1.0f);
        // Each of the 6 segments is a quad of two triangles.
        EXPECT_EQ(batch.TriangleIndices.Count(), 3 * 2 * 6);
        EXPECT_EQ(batch.TriangleVertices[2].Color, Color(0, 0, 255)) << "the third vertex lies on the outer radius";
        EXPECT_NEAR(batch.TriangleVertices[2].Position.Length(), 20.0f, 1e-4f);
        batch.Clear();
        batch.QueueEllipse(Vector2(0, 0), Vector2(10, 10), 0.0f, Color::White, -1);
        EXPECT_EQ(batch.LineVertices.Count(), 0);
        // A count of 0 asks for the computed value, whereas -1 queued nothing.
        batch.QueueEllipse(Vector2(0, 0), Vector2(10, 10), 0.0f, Color::White, 0, 2.0f, 2.0f);
        EXPECT_EQ(batch.LineIndices.Count(), 2 * 3) << "start equal to end clamps to three segments";
    }
} // namespace CurveTests
