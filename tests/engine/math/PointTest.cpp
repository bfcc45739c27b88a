/*
 * Pins down the integer geometry types at their edges: float-to-int conversion, wraparound,
 * division errors, half-open containment and hashing. The tests are independent of one another;
 * those with many inputs run a local table through one loop and stream the operands, so a failure
 * names its row. Points are checked first, then rectangles and boxes, whose intersection and union
 * cases use the same start-plus-size layout in two and three dimensions. Expected values are exact
 * integers, so there are no tolerances.
 */
#include "engine/core/Exceptions.h"
#include "engine/math/Box.h"
#include "engine/math/Point2.h"
#include "engine/math/Point3.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>

namespace PointTests
{
    using namespace Engine;

    namespace
    {
        constexpr int IntMin = std::numeric_limits<int>::min();
        constexpr int IntMax = std::numeric_limits<int>::max();
    } // namespace

    // Conversion drops the fraction, clamps values outside the int range and maps NaN to 0. The
    // float 2147483648 is one past IntMax and so clamps to it, while -2147483648 is exactly IntMin
    // and fits.
    TEST(Point, FloatConstructorsTruncateAndSaturate)
    {
        struct Case
        {
            float x;
            float y;
            Point2 expected;
        };
        const Case cases[] = {
            {0.999f, -0.999f, {0, 0}},
            {2.9f, -2.9f, {2, -2}},
            {1e10f, std::nanf(""), {IntMax, 0}},
            {3e9f, -3e9f, {IntMax, IntMin}},
            {2147483648.0f, -2147483648.0f, {IntMax, IntMin}},
            {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), {IntMin, IntMax}},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Point2(c.x, c.y), c.expected) << c.x << ", " << c.y;
        EXPECT_EQ(Point3(-0.5f, 7.99f, std::nanf("")), Point3(0, 7, 0));
    }

    // Overflow must wrap modulo 2^32 rather than throw or saturate; only division reports errors.
    // For example, 65536 * 65536 is 2^32, which leaves 0.
    TEST(Point, ArithmeticWraps)
    {
        EXPECT_EQ(Point2(IntMax, 0) + Point2::UnitX, Point2(IntMin, 0));
        // IntMin has no positive counterpart in 32 bits, so negating it gives IntMin again.
        EXPECT_EQ(-Point2(IntMin, 5), Point2(IntMin, -5));
        EXPECT_EQ(Point2(IntMin, 0) - Point2::UnitX, Point2(IntMax, 0));
        EXPECT_EQ(Point2(65536, 3) * 65536, Point2(0, 196608));
        EXPECT_EQ(Point3(IntMax, 2, 3) * Point3(2, 2, 2), Point3(-2, 4, 6));
        // IntMax * 2 wraps to -2, and adding 1 * 1 gives -1.
        EXPECT_EQ(Point2::Dot(Point2(IntMax, 1), Point2(2, 1)), -1);
        // The hash is the wrapping sum of the components: IntMax + IntMax + 2 is 2^32, hence 0.
        EXPECT_EQ(Point3(IntMax, IntMax, 2).GetHashCode(), 0);
    }

    TEST(Point, DivisionAndRemainderTruncateTowardZero)
    {
        EXPECT_EQ(Point3(7, -7, 8) / 2, Point3(3, -3, 4));
        EXPECT_EQ(Point3(7, -7, 8) % 2, Point3(1, -1, 0));
        EXPECT_EQ(Point2(-7, 7) / Point2(2, -2), Point2(-3, -3));
        // The remainder takes the sign of the dividend, not the divisor: -7 % 2 is -1 and 7 % -2
        // is 1.
        EXPECT_EQ(Point2(-7, 7) % Point2(2, -2), Point2(-1, 1));
        // IntMin as dividend is an error only with a divisor of -1.
        EXPECT_EQ(Point2(IntMin, 5) / 1, Point2(IntMin, 5));
    }

    TEST(Point, DivisionErrors)
    {
        EXPECT_THROW(Point2(1, 1) / 0, DivideByZeroException);
        EXPECT_THROW(Point2(1, 1) % Point2(1, 0), DivideByZeroException);
        EXPECT_THROW(Point3(1, 1, 1) % 0, DivideByZeroException);
        EXPECT_THROW(Point2(IntMin, 0) / -1, OverflowException);
        // The remainder would be 0 mathematically, yet it throws like the quotient, since IntMin /
        // -1 does not fit in an int.
        EXPECT_THROW(Point2(IntMin, 0) % -1, OverflowException);
        EXPECT_THROW(Point2(4, IntMin) / Point2(2, -1), OverflowException);
        EXPECT_THROW(Point3(1, 2, IntMin) / Point3(1, 1, -1), OverflowException);
        // The first failing component decides the error: X fails on zero before Y's overflow.
        EXPECT_THROW(Point2(1, IntMin) / Point2(0, -1), DivideByZeroException);
    }

    TEST(Point, ProductsAndElements)
    {
        EXPECT_EQ(Point2::Cross(Point2::UnitX, Point2::UnitY), 1);
        EXPECT_EQ(Point3::Cross(Point3::UnitX, Point3::UnitY), Point3::UnitZ);
        // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
        EXPECT_EQ(Point3::Cross(Point3(1, 2, 3), Point3(4, 5, 6)), Point3(-3, 6, -3));
        EXPECT_EQ(Point2::Perpendicular(Point2(1, 0)), Point2(0, 1));
        EXPECT_EQ(Point3::Dot(Point3(1, 2, 3), Point3(4, 5, 6)), 32);
        // The scalar is compared with both components: min(3, 0) is 0 and min(-1, 0) is -1.
        EXPECT_EQ(Point2::Min(Point2(3, -1), 0), Point2(0, -1));
        EXPECT_EQ(Point3::Max(Point3(3, -1, 5), Point3(1, 1, 1)), Point3(3, 1, 5));
        EXPECT_EQ(Point3::MinElement(Point3(3, -1, 5)), -1);
        EXPECT_EQ(Point3::MaxElement(Point3(3, -1, 5)), 5);
        EXPECT_EQ(Point2::MaxElement(Point2(-3, -4)), -3);
    }

    TEST(Point, EqualityHashAndText)
    {
        EXPECT_EQ(Point2(2, 3).GetHashCode(), 5);
        // A sum ignores order, so swapped components collide; equality has to tell them apart.
        EXPECT_EQ(Point2(3, 2).GetHashCode(), 5);
        EXPECT_EQ(Point3(1, 2, 3).GetHashCode(), 6);
        EXPECT_TRUE(Point2(2, 3).Equals(std::any(Point2(2, 3))));
        // Equals needs the same held type, so a Point3 with matching X and Y is unequal, as is an
        // empty any.
        EXPECT_FALSE(Point2(2, 3).Equals(std::any(Point3(2, 3, 0))));
        EXPECT_FALSE(Point2(2, 3).Equals(std::any()));
        EXPECT_EQ(Point2(std::tuple<int, int>(4, -5)), Point2(4, -5));
        EXPECT_EQ(Point2(-12, 7).ToString(), "-12, 7");
        EXPECT_EQ(Point3(1, -2, 3).ToString(), "1, -2, 3");
        // Floats hold 24 significant bits, so IntMax rounds up to 2^31 and -16777217 rounds to
        // -16777216.
        EXPECT_EQ(Point2(IntMax, -16777217).ToVector2(), Vector2(2147483648.0f, -16777216.0f));
    }

    TEST(Rectangle, ContainsAndIntersectsAreHalfOpen)
    {
        Rectangle r(0, 0, 10, 10);
        EXPECT_TRUE(r.Contains(Point2(0, 0)));
        EXPECT_TRUE(r.Contains(Point2(9, 9)));
        EXPECT_FALSE(r.Contains(Point2(10, 5)));
        EXPECT_FALSE(r.Contains(Point2(5, 10)));
        // Right is X + Width and lies outside the rectangle, so two that merely share the edge x =
        // 10 do not intersect.
        EXPECT_FALSE(r.Intersects(Rectangle(10, 0, 5, 5)));
        EXPECT_TRUE(r.Intersects(Rectangle(9, 0, 5, 5)));
        EXPECT_EQ(r.Right(), 10);
        EXPECT_EQ(r.Bottom(), 10);

        Rectangle negative = r;
        // A negative width is stored unchanged. Right then becomes -1, and no x can be at least 0
        // and below -1, so nothing is contained.
        negative.Size(Point2(-1, 5));
        EXPECT_EQ(negative.Size(), Point2(-1, 5));
        EXPECT_FALSE(negative.Contains(Point2(-1, 0)));
        EXPECT_FALSE(negative.Contains(Point2(0, 0)));
        negative.Location(Point2(3, 4));
        EXPECT_EQ(negative, Rectangle(3, 4, -1, 5));
    }

    TEST(Rectangle, IntersectionAndUnion)
    {
        struct Case
        {
            Rectangle a;
            Rectangle b;
            Rectangle intersection;
            Rectangle unionOf;
        };
        // Touching at a corner gives Empty, not a zero-size rectangle at (10, 10). Union does not
        // skip Empty but counts it as a point at the origin, so {2, 3, 4, 5} grows to {0, 0, 6,
        // 8}. In the last row x spans -5..-2 and -4..6, so the overlap is 2 wide and the union 11.
        const Case cases[] = {
            {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
            {{0, 0, 10, 10}, {10, 10, 3, 3}, Rectangle::Empty, {0, 0, 13, 13}},
            {{2, 3, 4, 5}, Rectangle::Empty, Rectangle::Empty, {0, 0, 6, 8}},
            {{-5, -5, 3, 20}, {-4, 0, 10, 2}, {-4, 0, 2, 2}, {-5, -5, 11, 20}},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(Rectangle::Intersection(c.a, c.b), c.intersection) << c.a.ToString() << " / " << c.b.ToString();
            EXPECT_EQ(Rectangle::Union(c.a, c.b), c.unionOf) << c.a.ToString() << " / " << c.b.ToString();
        }
    }

    TEST(Rectangle, HashEqualityAndText)
    {
        EXPECT_EQ(Rectangle(1, 2, 3, 4).GetHashCode(), 10);
        EXPECT_EQ(Rectangle(4, 3, 2, 1).GetHashCode(), 10);
        // The sum of position and size wraps too: IntMax + 1 is IntMin.
        EXPECT_EQ(Rectangle(IntMax, 1, 0, 0).GetHashCode(), IntMin);
        EXPECT_NE(Rectangle(1, 2, 3, 4), Rectangle(4, 3, 2, 1));
        EXPECT_TRUE(Rectangle(1, 2, 3, 4).Equals(std::any(Rectangle(std::tuple<int, int, int, int>(1, 2, 3, 4)))));
        EXPECT_FALSE(Rectangle(1, 2, 3, 4).Equals(std::any(Box(1, 2, 3, 4, 0, 0))));
        EXPECT_EQ(Rectangle(1, -2, 3, 4).ToString(), "1, -2, 3, 4");
    }

    TEST(Box, IntersectionUnionAndContains)
    {
        struct Case
        {
            Box a;
            Box b;
            Box intersection;
            Box unionOf;
        };
        // Overlap is needed on all three axes: the third row shares only the plane y = 10 and
        // gives Empty. As with rectangles, a union with Empty reaches back to the origin.
        const Case cases[] = {
            {{0, 0, 0, 10, 10, 10}, {5, 5, 5, 10, 10, 10}, {5, 5, 5, 5, 5, 5}, {0, 0, 0, 15, 15, 15}},
            {{0, 0, 0, 10, 10, 10}, {0, 0, 5, 10, 10, 10}, {0, 0, 5, 10, 10, 5}, {0, 0, 0, 10, 10, 15}},
            {{0, 0, 0, 10, 10, 10}, {0, 10, 0, 10, 10, 10}, Box::Empty, {0, 0, 0, 10, 20, 10}},
            {{1, 1, 1, 1, 1, 1}, Box::Empty, Box::Empty, {0, 0, 0, 2, 2, 2}},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(Box::Intersection(c.a, c.b), c.intersection) << c.a.ToString() << " / " << c.b.ToString();
            EXPECT_EQ(Box::Union(c.a, c.b), c.unionOf) << c.a.ToString() << " / " << c.b.ToString();
        }

        Box box(0, 0, 0, 2, 3, 4);
        EXPECT_TRUE(box.Contains(Point3(0, 0, 0)));
        EXPECT_TRUE(box.Contains(Point3(1, 2, 3)));
        EXPECT_FALSE(box.Contains(Point3(1, 2, 4)));
        EXPECT_FALSE(box.Contains(Point3(-1, 0, 0)));
        EXPECT_EQ(box.EndZ(), 4);
        box.Location(Point3(1, 1, 1));
        box.Size(Point3(0, 5, 5));
        // With width 0 the range 1 <= x < 1 is empty, so even the box's own corner is outside.
        EXPECT_FALSE(box.Contains(Point3(1, 1, 1)));
        // Depends on both setters above: 1 + 1 + 1 + 0 + 5 + 5 = 13.
        EXPECT_EQ(box.GetHashCode(), 13);
        EXPECT_EQ(Box(1, 2, 3, 4, 5, -6).ToString(), "1, 2, 3, 4, 5, -6");
    }
} // namespace PointTests
