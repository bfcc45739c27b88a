/*
 * Checks arithmetic on a phase that wraps at 1, and nearest-point queries on 2D and 3D line
 * segments. Most inputs are chosen so the answer can be worked out by hand, often from a 3-4-5
 * triangle. The segment tests focus on the ends, where the nearest point is clamped, and on
 * segments without length or a single crossing.
 */
#include "game/common/Cycle.h"
#include "game/common/Segment2.h"
#include "game/common/Segment3.h"

#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace GeometryHelpersTests
{
    using Engine::Vector2;
    using Engine::Vector3;
    using Game::Cycle;

    TEST(Cycle, WrapForwardDistanceLerpPrecedes)
    {
        struct Case
        {
            float x, wrapped;
        };
        // Results lie from 0 up to but not including 1, so 1 and -3 both become 0.
        for (const Case& c :
             {Case{-0.25f, 0.75f}, Case{1.0f, 0.0f}, Case{2.5f, 0.5f}, Case{0.3f, 0.3f}, Case{-3.0f, 0.0f}})
            EXPECT_FLOAT_EQ(Cycle::Wrap(c.x), c.wrapped) << c.x;
        // From 0.9 up to 1 is 0.1, and on to 0.1 is another 0.1. The opposite trip takes 0.8,
        // while Distance gives the shorter way for either order.
        EXPECT_NEAR(Cycle::Forward(0.9f, 0.1f), 0.2f, 1e-6f);
        EXPECT_NEAR(Cycle::Forward(0.1f, 0.9f), 0.8f, 1e-6f);
        EXPECT_NEAR(Cycle::Distance(0.9f, 0.1f), 0.2f, 1e-6f);
        EXPECT_NEAR(Cycle::Distance(0.1f, 0.9f), 0.2f, 1e-6f);
        // Lerp moves forward: 0.8 to 0.2 is 0.4 ahead, half of that reaches 1.0, which wraps to 0.
        EXPECT_EQ(Cycle::Lerp(0.8f, 0.2f, 0.5f), 0.0f);
        EXPECT_NEAR(Cycle::Lerp(0.1f, 0.9f, 0.5f), 0.5f, 1e-6f); // the long way
        EXPECT_TRUE(Cycle::Precedes(0.1f, 0.9f, 0.5f));
        EXPECT_FALSE(Cycle::Precedes(0.5f, 0.9f, 0.1f));
        // Equal outer arguments give false, so the order is strict.
        EXPECT_FALSE(Cycle::Precedes(0.3f, 0.9f, 0.3f));
        EXPECT_EQ(Cycle::Identity(0.42f), 0.42f);

        Engine::Matrix m = Cycle::CreateTransform(Vector2(2, 3), Vector2(10, 20));
        Engine::Vector4 p = Engine::Vector4::Transform(Engine::Vector4(1, 1, 0, 1), m);
        // Scale comes before offset: 1 * 2 + 10 = 12 and 1 * 3 + 20 = 23. The w of 1 lets the
        // offset take effect.
        EXPECT_EQ(p, Engine::Vector4(12, 23, 0, 1));
        EXPECT_EQ(m.M33, 1.0f);
        EXPECT_EQ(m.M44, 1.0f);
        EXPECT_EQ(m.M12, 0.0f);
    }

    TEST(Segment2, DistanceNearestPointAndIntersection)
    {
        Game::Segment2 s(Vector2(0, 0), Vector2(10, 0));
        struct Case
        {
            Vector2 p;
            float distance;
            Vector2 nearest;
        };
        // Covers a foot inside the segment, points beyond either end, points level with an end,
        // and one on the line. For (13, -4) the nearest point is the end (10, 0), giving sides 3
        // and 4 and distance 5.
        for (const Case& c : {Case{Vector2(5, 3), 3, Vector2(5, 0)}, Case{Vector2(-3, 4), 5, Vector2(0, 0)},
                              Case{Vector2(13, -4), 5, Vector2(10, 0)}, Case{Vector2(0, 7), 7, Vector2(0, 0)},
                              Case{Vector2(10, -2), 2, Vector2(10, 0)}, Case{Vector2(4, 0), 0, Vector2(4, 0)}})
        {
            EXPECT_FLOAT_EQ(s.Distance(c.p), c.distance) << c.p.X << "," << c.p.Y;
            Vector2 n = s.NearestPoint(c.p);
            EXPECT_NEAR(n.X, c.nearest.X, 1e-5f);
            EXPECT_NEAR(n.Y, c.nearest.Y, 1e-5f);
        }
        // A segment of zero length acts as a single point, with no division by its length.
        Game::Segment2 point(Vector2(1, 1), Vector2(1, 1));
        EXPECT_FLOAT_EQ(point.Distance(Vector2(4, 5)), 5);
        EXPECT_EQ(point.NearestPoint(Vector2(4, 5)), Vector2(1, 1));

        Vector2 hit(9, 9);
        EXPECT_TRUE(s.Intersection(Game::Segment2(Vector2(5, -5), Vector2(5, 5)), hit));
        EXPECT_EQ(hit, Vector2(5, 0));
        EXPECT_TRUE(s.Intersection(Game::Segment2(Vector2(10, 0), Vector2(10, 5)), hit)); // touching ends
        EXPECT_EQ(hit, Vector2(10, 0));
        // The two overlap from x = 2 to 10, but there is no single crossing point, so the answer
        // is false.
        EXPECT_FALSE(s.Intersection(Game::Segment2(Vector2(2, 0), Vector2(20, 0)), hit)); // collinear
        EXPECT_EQ(hit, Vector2(0, 0));
        // Set again so that the next miss has to do its own reset to (0, 0).
        hit = Vector2(9, 9);
        // Crosses the line of s at x = 11, past its end at 10.
        EXPECT_FALSE(s.Intersection(Game::Segment2(Vector2(11, -1), Vector2(11, 1)), hit));
        EXPECT_EQ(hit, Vector2(0, 0));
        EXPECT_FALSE(s.Intersection(point, hit));
        EXPECT_EQ(s.ToString(), "0, 0, 10, 0");
    }

    TEST(Segment3, DistanceAndNearestPoint)
    {
        Game::Segment3 s(Vector3(0, 0, 0), Vector3(0, 0, 10));
        // The foot is (0, 0, 5), leaving sides 3 and 4. The next point lies 4 before Start and is
        // measured from there.
        EXPECT_FLOAT_EQ(s.Distance(Vector3(3, 4, 5)), 5);
        EXPECT_FLOAT_EQ(s.Distance(Vector3(0, 3, -4)), 5);
        EXPECT_FLOAT_EQ(s.Distance(Vector3(0, 0, 12)), 2);
        Vector3 n = s.NearestPoint(Vector3(3, 4, 5));
        EXPECT_NEAR(n.Z, 5, 1e-5f);
        EXPECT_EQ(s.NearestPoint(Vector3(1, 1, -1)), Vector3(0, 0, 0));
        // On the perpendicular through Start: never a NaN from rounding.
        Game::Segment3 slanted(Vector3(0.1f, 0.2f, 0.3f), Vector3(1.7f, -2.9f, 3.3f));
        Vector3 d = slanted.End - slanted.Start;
        // The cross product is perpendicular to d, so the projection of p falls on Start up to
        // rounding, where the clamp decides by a tiny margin.
        Vector3 p = slanted.Start + Vector3::Cross(d, Vector3(0.3f, 0.7f, 0.1f));
        EXPECT_FALSE(std::isnan(slanted.NearestPoint(p).X));
        EXPECT_EQ(Game::Segment3(Vector3(1, 2, 3), Vector3(4, 5, 6)).ToString(), "1, 2, 3, 4, 5, 6");
    }
} // namespace GeometryHelpersTests
