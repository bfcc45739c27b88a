/*
 * Checks the bounding volumes, the plane and the interval against values small enough to work out
 * by hand. The tests are independent and share a few constants. The same conventions recur from
 * type to type: borders belong to the volume, NaN is not contained, building from no points
 * throws, and shapes that merely touch intersect but have a default-valued intersection. Equality,
 * hashing and text are tested together because values that compare equal must also hash alike.
 */
#include "engine/core/Exceptions.h"
#include "engine/math/BoundingBox.h"
#include "engine/math/BoundingCircle.h"
#include "engine/math/BoundingRectangle.h"
#include "engine/math/BoundingSphere.h"
#include "engine/math/Interval.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Plane.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <vector>

namespace BoundsTests
{
    using namespace Engine;

    namespace
    {
        // Comparisons with NaN are false, which tells a test written as "inside if all hold" from
        // one written as "outside if any holds".
        const float NaN = std::numeric_limits<float>::quiet_NaN();
        const float Inf = std::numeric_limits<float>::infinity();
        const BoundingBox Unit(Vector3(0, 0, 0), Vector3(1, 1, 1));
    } // namespace

    // Minimum and maximum are taken per component, so the corners of the result need not be among
    // the points: X and Z of the lower corner come from the first point, Y = 0 from the second.
    TEST(BoundingBox, FromPoints)
    {
        std::vector<Vector3> points{{1, 5, 2}, {3, 0, 4}};
        EXPECT_EQ(BoundingBox(points), BoundingBox(Vector3(1, 0, 2), Vector3(3, 5, 4)));
        Vector3 one(-2, 7, 0.5f);
        // One point is enough and gives a box without volume; only an empty span is refused.
        EXPECT_EQ(BoundingBox(std::span<const Vector3>(&one, 1)), BoundingBox(one, one));
        EXPECT_THROW(BoundingBox(std::span<const Vector3>()), ArgumentException);
        // Only Min.X decides emptiness: points all at X = +infinity count as none.
        std::vector<Vector3> infinite{{Inf, 0, 0}, {Inf, 1, 1}};
        EXPECT_THROW(BoundingBox(std::span<const Vector3>(infinite)), ArgumentException);
    }

    TEST(BoundingBox, ContainsAndIntersects)
    {
        // The upper corner itself is inside; further down, 0.0001 beyond it in Z is already
        // outside.
        EXPECT_TRUE(Unit.Contains(Vector3(1, 1, 1)));
        EXPECT_TRUE(Unit.Contains(Vector3(0, 0.5f, 0)));
        EXPECT_FALSE(Unit.Contains(Vector3(1, 1, 1.0001f)));
        EXPECT_FALSE(Unit.Contains(Vector3(NaN, 0.5f, 0.5f)));

        BoundingBox touching(Vector3(1, 0, 0), Vector3(2, 1, 1));
        EXPECT_TRUE(Unit.Intersects(touching));
        // The boxes share the face X = 1, yet the result is the default box and not a flat one.
        // Code that needs to know whether boxes touch has to ask Intersects.
        EXPECT_EQ(BoundingBox::Intersection(Unit, touching), BoundingBox());
        EXPECT_FALSE(Unit.Intersects(BoundingBox(Vector3(1.5f, 0, 0), Vector3(2, 1, 1))));
        // A NaN border fails the comparison, so the answer is no intersection.
        EXPECT_FALSE(Unit.Intersects(BoundingBox(Vector3(NaN, 0, 0), Vector3(2, 1, 1))));
        EXPECT_EQ(BoundingBox::Intersection(BoundingBox(0, 0, 0, 2, 2, 2), BoundingBox(1, 1, 1, 3, 3, 3)),
                  BoundingBox(1, 1, 1, 2, 2, 2));

        struct Case
        {
            BoundingSphere sphere;
            bool intersects;
        };
        const BoundingBox big(0, 0, 0, 10, 10, 10);
        // The sphere test compares the squared distance from the centre to the box with the
        // squared radius, and equality counts as a hit. Beyond the corner at (11, 11, 11) that is
        // 3 against 3.24, a hit; beside the face at X = -1 it is 1 against 0.9801, a miss.
        const Case cases[] = {
            {{Vector3(1, 1, 1), 1.5f}, true}, // centre inside
            {{Vector3(12, 5, 5), 2}, true},   // touches the face X = 10
            {{Vector3(12, 12, 5), 2}, false}, // squared distance 8 > 4
            {{Vector3(11, 11, 11), 1.8f}, true}, {{Vector3(-1, 5, 5), 0.99f}, false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(big.Intersects(c.sphere), c.intersects) << c.sphere.ToString();
    }

    TEST(BoundingBox, MeasuresAndUnions)
    {
        // The point lies 3 beyond the box in X, 4 in Y and within it in Z, so the distance is the
        // square root of 9 + 16. Axes on which the point is inside contribute nothing.
        EXPECT_EQ(Unit.Distance(Vector3(4, 5, 0.5f)), 5.0f);
        EXPECT_EQ(Unit.Distance(Vector3(0.5f, 0.5f, 0.5f)), 0.0f);
        EXPECT_EQ(Unit.Distance(Vector3(-2, 0.5f, 0.5f)), 2.0f);
        EXPECT_EQ(BoundingBox(0, 0, 0, 2, 3, 4).Volume(), 24.0f);
        // An inverted box is accepted and its three sizes of -1 multiply to -1. Volume neither
        // clamps nor takes the absolute value.
        EXPECT_EQ(BoundingBox(1, 1, 1, 0, 0, 0).Volume(), -1.0f);
        EXPECT_EQ(BoundingBox(0, 0, 0, 2, 3, 4).Center(), Vector3(1, 1.5f, 2));
        EXPECT_EQ(BoundingBox(0, 0, 0, 2, 3, 4).Size(), Vector3(2, 3, 4));
        // Lower corner from the smaller components, upper corner from the larger ones; the gap
        // between the separate boxes becomes part of the result.
        EXPECT_EQ(BoundingBox::Union(Unit, BoundingBox(-1, 2, 0, 0, 3, 0.5f)), BoundingBox(-1, 0, 0, 1, 3, 1));
        EXPECT_EQ(BoundingBox::Union(Unit, Vector3(5, -1, 0.5f)), BoundingBox(0, -1, 0, 5, 1, 1));
    }

    TEST(BoundingBox, CornersAreLazyCopies)
    {
        BoundingBox box(0, 0, 0, 1, 2, 3);
        auto corners = box.Corners();
        // Changes the box between asking for the corners and walking through them. Corners
        // computed from the live box would show the 9s.
        box.Max = Vector3(9, 9, 9);
        std::vector<Vector3> list(corners.begin(), corners.end());
        // X changes fastest, then Y, then Z. Read the index as bits that choose the maximum: 5 is
        // binary 101, so X and Z come from Max and Y from Min, giving (1, 0, 3).
        const std::vector<Vector3> expected{{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0},
                                            {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}};
        EXPECT_EQ(list, expected);
        // A second pass starts again from the same copy.
        EXPECT_EQ(std::vector<Vector3>(corners.begin(), corners.end()), expected);
    }

    TEST(BoundingBox, Transform)
    {
        // The left matrix acts first: corner (0, 0, 0) moves to (1, 2, 3) and is then doubled to
        // (2, 4, 6). Scaling first would end at (1, 2, 3).
        BoundingBox moved = BoundingBox::Transform(Unit, Matrix::CreateTranslation(1, 2, 3) * Matrix::CreateScale(2));
        EXPECT_EQ(moved, BoundingBox(2, 4, 6, 4, 6, 8));

        // The result is again aligned to the axes, so it must enclose the turned box: a unit
        // square turned by 45 degrees needs its diagonal, about 1.414, in X and Z. Y is not
        // involved and stays exact, while the other two need a tolerance.
        BoundingBox rotated = BoundingBox::Transform(Unit, Matrix::CreateRotationY(MathHelpers::Pi / 4));
        EXPECT_NEAR(rotated.Size().X, std::sqrt(2.0f), 1e-5f);
        EXPECT_NEAR(rotated.Size().Z, std::sqrt(2.0f), 1e-5f);
        EXPECT_EQ(rotated.Min.Y, 0.0f);
        EXPECT_EQ(rotated.Max.Y, 1.0f);

        BoundingBox result;
        // A negative scale turns the old maximum into the new minimum, so transforming the two
        // corners without sorting them again would leave an inverted box.
        BoundingBox::Transform(Unit, Matrix::CreateScale(-1), result);
        EXPECT_EQ(result, BoundingBox(-1, -1, -1, 0, 0, 0));
    }

    TEST(BoundingBox, EqualityHashAndText)
    {
        BoundingBox a(0.0f, 1, 2, 3, 4, 5);
        // Negative zero has other bits than zero but compares equal, so the hash must not be built
        // from the raw bits alone.
        BoundingBox b(-0.0f, 1, 2, 3, 4, 5);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
        // The sum is formed unsigned because it may wrap; overflow of a signed int would be
        // undefined behaviour.
        EXPECT_EQ(a.GetHashCode(), static_cast<int>(static_cast<uint32_t>(a.Min.GetHashCode()) +
                                                    static_cast<uint32_t>(a.Max.GetHashCode())));
        EXPECT_NE(BoundingBox(NaN, 0, 0, 0, 0, 0), BoundingBox(NaN, 0, 0, 0, 0, 0));
        EXPECT_TRUE(a.Equals(std::any(b)));
        // An any that holds another type gives false instead of a bad cast exception.
        EXPECT_FALSE(a.Equals(std::any(a.Min)));
        EXPECT_EQ(BoundingBox(std::tuple<Vector3, Vector3>(Vector3(1, 2, 3), Vector3(4, 5, 6))),
                  BoundingBox(1, 2, 3, 4, 5, 6));
        EXPECT_EQ(BoundingBox(0.5f, 1, 2, 3, 4, -5).ToString(), "0.5, 1, 2, 3, 4, -5");
    }

    TEST(BoundingSphere, ContainsEqualityAndHash)
    {
        BoundingSphere s(Vector3(0, 0, 0), 2);
        EXPECT_TRUE(s.Contains(Vector3(2, 0, 0)));
        // Squared distance 4.0001 against squared radius 4: just outside, while the point at
        // exactly 2 is inside.
        EXPECT_FALSE(s.Contains(Vector3(2, 0.01f, 0)));
        EXPECT_FALSE(s.Contains(Vector3(NaN, 0, 0)));
        EXPECT_EQ(BoundingSphere(1, 2, 3, 4), BoundingSphere(Vector3(1, 2, 3), 4));
        EXPECT_EQ(BoundingSphere(1, 2, 3, -0.0f).GetHashCode(), BoundingSphere(1, 2, 3, 0.0f).GetHashCode());
        // The zero centre adds nothing, so the hash of the radius is left alone. NaN contributes
        // 0x7F800000, which is the bit pattern of infinity.
        EXPECT_EQ(BoundingSphere(0, 0, 0, NaN).GetHashCode(), 0x7F800000);
        EXPECT_FALSE(s.Equals(std::any(BoundingBox())));
    }

    TEST(Plane, Constructors)
    {
        // The normal is the cross product of the edges from the first point to the second and
        // third, and D is minus the dot product of normal and first point. Here X cross Y gives +Z
        // and D = 0.
        EXPECT_EQ(Plane(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)), Plane(0, 0, 1, 0));
        // The other order of points turns the normal to -Z, and D becomes -(-1 * 5) = 5.
        EXPECT_EQ(Plane(Vector3(0, 0, 5), Vector3(0, 1, 5), Vector3(1, 0, 5)), Plane(0, 0, -1, 5));
        // Equal or collinear points have no cross product to normalize. The normal falls back to
        // the X axis and D is still taken from the first point, here -3.
        EXPECT_EQ(Plane(Vector3(3, 1, 1), Vector3(3, 1, 1), Vector3(3, 1, 1)), Plane(1, 0, 0, -3));
        EXPECT_EQ(Plane(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2)), Plane(1, 0, 0, -0.0f));
        EXPECT_EQ(Plane(Vector4(1, 2, 3, 4)), Plane(1, 2, 3, 4));
        EXPECT_EQ(Plane(Vector3(1, 2, 3), 4), Plane(1, 2, 3, 4));
    }

    TEST(Plane, NormalizeEqualityAndHash)
    {
        // The normal has length 5, and D is divided by it too: 10 / 5 = 2. Scaling the normal
        // alone would move the plane.
        EXPECT_EQ(Plane::Normalize(Plane(Vector3(0, 3, 4), 10)), Plane(0, 0.6f, 0.8f, 2));
        // Without a usable direction the whole plane is replaced, D included: the 7 is dropped. A
        // NaN normal ends the same way.
        EXPECT_EQ(Plane::Normalize(Plane(Vector3(0, 0, 0), 7)), Plane(1, 0, 0, 0));
        EXPECT_EQ(Plane::Normalize(Plane(Vector3(NaN, 1, 0), 7)), Plane(1, 0, 0, 0));
        Plane p(1, 2, 3, 4);
        // The expected value multiplies by the reciprocal of the length, because a direct division
        // can round differently and the comparison is exact.
        EXPECT_EQ(Plane::Normalize(p),
                  Plane(Vector3(1, 2, 3) * (1.0f / std::sqrt(14.0f)), 4 * (1.0f / std::sqrt(14.0f))));
        // Normalize returns a new plane and leaves its argument alone.
        EXPECT_EQ(p, Plane(1, 2, 3, 4));

        EXPECT_EQ(Plane(1, 2, 3, -0.0f), Plane(1, 2, 3, 0.0f));
        EXPECT_EQ(Plane(1, 2, 3, -0.0f).GetHashCode(), Plane(1, 2, 3, 0.0f).GetHashCode());
        EXPECT_NE(Plane(1, 2, 3, NaN), Plane(1, 2, 3, NaN));
        // 0x3F800000 and 0x40000000 are the bits of 1.0f and 2.0f; the hash is their sum, and the
        // zero components add 0.
        EXPECT_EQ(Plane(1, 0, 0, 2).GetHashCode(), static_cast<int>(0x3F800000u + 0x40000000u));
        EXPECT_TRUE(p.Equals(std::any(Plane(1, 2, 3, 4))));
        EXPECT_FALSE(p.Equals(std::any(Vector4(1, 2, 3, 4))));
        EXPECT_EQ(Plane(1, 2, 3, 4).ToString(), Vector4(1, 2, 3, 4).ToString());
    }

    TEST(Interval, BuildTestAndCombine)
    {
        std::vector<float> values{3, -1, 2};
        EXPECT_EQ(Interval(values), Interval(-1, 3));
        EXPECT_THROW(Interval(std::span<const float>()), ArgumentException);
        std::vector<float> infinite{Inf, Inf};
        EXPECT_THROW(Interval(std::span<const float>(infinite)), ArgumentException);

        EXPECT_TRUE(Interval(1, 2).Intersects(Interval(2, 5)));
        // Touching at 2 yields (0, 0) and not (2, 2), so the result alone cannot tell a shared end
        // from no overlap.
        EXPECT_EQ(Interval::Intersection(Interval(1, 2), Interval(2, 5)), Interval(0, 0));
        EXPECT_EQ(Interval::Intersection(Interval(0, 4), Interval(2, 6)), Interval(2, 4));
        EXPECT_EQ(Interval::Union(Interval(0, 4), Interval(2, 6)), Interval(0, 6));
        // (0, 0) is a real interval at zero and not a marker for empty, which is why the union
        // starts at 0 and not at 5.
        EXPECT_EQ(Interval::Union(Interval(0, 0), 5), Interval(0, 5));
        EXPECT_EQ(Interval::Distance(Interval(1, 3), 0), 1.0f);
        EXPECT_EQ(Interval::Distance(Interval(1, 3), 2), 0.0f);
        EXPECT_EQ(Interval::Distance(Interval(1, 3), 5), 2.0f);
        EXPECT_FALSE(Interval(0, 1).Contains(NaN));
        EXPECT_TRUE(Interval(0, 1).Contains(1));
        // Reversed ends are kept as given, and such an interval contains nothing: 1.5 is not at or
        // above 2.
        EXPECT_FALSE(Interval(2, 1).Contains(1.5f));
        EXPECT_EQ(Interval(1, 4).Center(), 2.5f);
        EXPECT_EQ(Interval(1, 4).Length(), 3.0f);

        EXPECT_EQ(Interval(0, 1), Interval(-0.0f, 1));
        EXPECT_EQ(Interval(0, 1).GetHashCode(), Interval(-0.0f, 1).GetHashCode());
        EXPECT_EQ(Interval(0, 1).GetHashCode(), 0x3F800000);
        // The sum 0xBF000000 is too large for a positive int, so it is built unsigned and then
        // cast.
        EXPECT_EQ(Interval(NaN, 1).GetHashCode(), static_cast<int>(0x7F800000u + 0x3F800000u));
        EXPECT_TRUE(Interval(0, 1).Equals(std::any(Interval(std::tuple<float, float>(0, 1)))));
        EXPECT_FALSE(Interval(0, 1).Equals(std::any(Vector2(0, 1))));
        EXPECT_EQ(Interval(0.5f, -2).ToString(), Vector2(0.5f, -2).ToString());
    }

    TEST(BoundingRectangle, BuildTestAndCombine)
    {
        std::vector<Vector2> points{{1, 5}, {3, -2}, {2, 0}};
        EXPECT_EQ(BoundingRectangle(points), BoundingRectangle(1, -2, 3, 5));
        EXPECT_THROW(BoundingRectangle(std::span<const Vector2>()), ArgumentException);

        BoundingRectangle r(Vector2(0, 0), Vector2(4, 2));
        auto corners = r.Corners();
        // The corners were requested earlier and must keep the old minimum of (0, 0).
        r.Min = Vector2(-5, -5);
        EXPECT_EQ(std::vector<Vector2>(corners.begin(), corners.end()),
                  (std::vector<Vector2>{{0, 0}, {4, 0}, {0, 2}, {4, 2}}));

        BoundingRectangle unit(0, 0, 1, 1);
        EXPECT_EQ(BoundingRectangle::Distance(unit, Vector2(4, 5)), 5.0f);
        EXPECT_EQ(BoundingRectangle::Distance(unit, Vector2(1, 0.5f)), 0.0f);
        EXPECT_TRUE(unit.Intersects(BoundingCircle(Vector2(2, 0.5f), 1)));
        // The centre is exactly 1 away from the edge X = 1. Radius 1 reaches it, 0.99 does not,
        // and a radius of 0 still hits when the centre is inside.
        EXPECT_FALSE(unit.Intersects(BoundingCircle(Vector2(2, 0.5f), 0.99f)));
        EXPECT_TRUE(unit.Intersects(BoundingCircle(Vector2(0.5f, 0.5f), 0)));
        EXPECT_TRUE(unit.Contains(Vector2(1, 1)));
        EXPECT_FALSE(unit.Contains(Vector2(1, 1.01f)));
        EXPECT_TRUE(unit.Intersects(BoundingRectangle(1, 1, 2, 2)));
        EXPECT_EQ(BoundingRectangle::Intersection(unit, BoundingRectangle(1, 1, 2, 2)), BoundingRectangle());
        // Larger of the minimums, smaller of the maximums: X from 0.5 to 1 and Y from 0 to 0.5.
        EXPECT_EQ(BoundingRectangle::Intersection(unit, BoundingRectangle(0.5f, -1, 2, 0.5f)),
                  BoundingRectangle(0.5f, 0, 1, 0.5f));
        // A default rectangle is a point at the origin, so it takes part in the union and pulls
        // the minimum to (0, 0). Starting an accumulation from one would add the origin.
        EXPECT_EQ(BoundingRectangle::Union(BoundingRectangle(2, 2, 3, 3), BoundingRectangle()),
                  BoundingRectangle(0, 0, 3, 3));
        EXPECT_EQ(BoundingRectangle::Union(unit, Vector2(-1, 3)), BoundingRectangle(-1, 0, 1, 3));
        EXPECT_EQ(BoundingRectangle(0, 0, 4, 2).Center(), Vector2(2, 1));
        EXPECT_EQ(BoundingRectangle(0, 0, 4, 2).Area(), 8.0f);
        // Two components are 1 and two are 0, which leaves twice the bits of 1.0f.
        EXPECT_EQ(unit.GetHashCode(), static_cast<int>(2 * 0x3F800000u));
        EXPECT_FALSE(unit.Equals(std::any(BoundingCircle())));
    }

    TEST(BoundingCircle, ContainsAndEquality)
    {
        EXPECT_TRUE(BoundingCircle(Vector2(0, 0), 2).Contains(Vector2(2, 0)));
        // As with the sphere, the border at distance 2 is inside and 4.0001 against 4 is outside.
        EXPECT_FALSE(BoundingCircle(Vector2(0, 0), 2).Contains(Vector2(2, 0.01f)));
        EXPECT_EQ(BoundingCircle(1, 2, 3), BoundingCircle(Vector2(1, 2), 3));
        EXPECT_EQ(BoundingCircle(1, 2, -0.0f).GetHashCode(), BoundingCircle(1, 2, 0.0f).GetHashCode());
        EXPECT_TRUE(BoundingCircle(1, 2, 3).Equals(std::any(BoundingCircle(1, 2, 3))));
        EXPECT_EQ(BoundingCircle(1, 2, 3.25f).ToString(), "1, 2, 3.25");
    }
} // namespace BoundsTests
