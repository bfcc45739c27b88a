/*
 * Pins what the ray and line types return for geometry worked out by hand. The intersection tests
 * walk through a ray, a shape and an expected optional: a value is the parameter t along the ray's
 * direction, and an empty optional is a miss. For the bounded shapes an origin inside gives 0 and
 * a shape behind the origin is a miss, while a plane can return a negative t. The other tests
 * cover transforms, equality, hashing and text, and then the line type, which holds a normal and
 * an offset D.
 */
#include "engine/math/Line2.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Ray2.h"
#include "engine/math/Ray3.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <optional>

namespace RayTests
{
    using namespace Engine;

    namespace
    {
        // An empty optional compares unequal to any float, so a miss cannot be mistaken for a hit
        // at 0.
        const std::optional<float> Miss;
    }

    TEST(Ray2, RectangleHitsAndMisses)
    {
        struct Case
        {
            Ray2 ray;
            BoundingRectangle rectangle;
            std::optional<float> expected;
        };
        // Covers X from 2 to 3 and Y from -1 to 1. The ray from (5, 0) along (-1, 0.1) enters at X
        // = 3 with t = 2, where Y is 0.2 and so inside.
        const BoundingRectangle slab(Vector2(2, -1), Vector2(3, 1));
        const Case cases[] = {
            {{Vector2(0, 0), Vector2(1, 0)}, slab, 2.0f},
            {{Vector2(2.5f, 0), Vector2(1, 0)}, slab, 0.0f},
            {{Vector2(0, 0), Vector2(-1, 0)}, slab, Miss},
            {{Vector2(0, 5), Vector2(1, 0)}, slab, Miss}, // parallel to X, outside the Y slab
            {{Vector2(0, 0), Vector2(2, 0)}, slab, 1.0f}, // the parameter is not a distance
            {{Vector2(0, 0), Vector2(0, 1)}, slab, Miss},
            {{Vector2(5, 0), Vector2(-1, 0.1f)}, slab, 2.0f},
            // The X slab's exit value is not kept: the hit point (2, 2) lies right of the rectangle.
            {{Vector2(0, 0), Vector2(1, 1)}, BoundingRectangle(Vector2(0, 2), Vector2(1, 3)), 2.0f},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.ray.Intersection(c.rectangle), c.expected)
                << c.ray.ToString() << " / " << c.rectangle.ToString();
    }

    TEST(Ray2, CircleHitsAndMisses)
    {
        struct Case
        {
            Ray2 ray;
            BoundingCircle circle;
            std::optional<float> expected;
        };
        // Direction (2, 0) pins the arithmetic for a direction that is not of unit length: the dot
        // product is 10, and 10 * 10 - (25 - 1) = 76 goes under the root. In the last row the ray
        // touches the circle at (5, 1): 5 * 5 - (26 - 1) = 0, and a touch counts as a hit.
        const Case cases[] = {
            {{Vector2(0, 0), Vector2(1, 0)}, {Vector2(5, 0), 1}, 4.0f},
            {{Vector2(0, 0), Vector2(1, 0)}, {Vector2(-5, 0), 1}, Miss},
            {{Vector2(0, 0), Vector2(1, 0)}, {Vector2(5, 2), 1}, Miss},
            {{Vector2(5, 0.5f), Vector2(1, 0)}, {Vector2(5, 0), 1}, 0.0f},
            {{Vector2(0, 0), Vector2(2, 0)}, {Vector2(5, 0), 1}, 10.0f - std::sqrt(76.0f)},
            {{Vector2(0, 1), Vector2(1, 0)}, {Vector2(5, 0), 1}, 5.0f},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.ray.Intersection(c.circle), c.expected) << c.ray.ToString() << " / " << c.circle.ToString();
    }

    TEST(Ray3, BoxHitsAndMisses)
    {
        struct Case
        {
            Ray3 ray;
            BoundingBox box;
            std::optional<float> expected;
        };
        // The faces belong to the box: the origin (2.5, 1, 0) lies on Y = 1 and gives 0. The
        // diagonal ray misses because Y is already 2 when X reaches 2.
        const BoundingBox slab(Vector3(2, -1, -1), Vector3(3, 1, 1));
        const Case cases[] = {
            {{Vector3(0, 0, 0), Vector3(1, 0, 0)}, slab, 2.0f},
            {{Vector3(2.5f, 1, 0), Vector3(1, 0, 0)}, slab, 0.0f},
            {{Vector3(0, 0, 0), Vector3(-1, 0, 0)}, slab, Miss},
            {{Vector3(0, 2, 0), Vector3(1, 0, 0)}, slab, Miss},
            {{Vector3(2.5f, 0, 5), Vector3(0, 0, -2)}, slab, 2.0f},
            {{Vector3(2.5f, -4, 0), Vector3(0, 1, 0)}, slab, 3.0f},
            {{Vector3(0, 0, 0), Vector3(1, 1, 0)}, slab, Miss},
            // t = (1, 1, -1): the tie sends the choice to Z, and -1 < 0.
            {{Vector3(-1, -1, 0), Vector3(1, 1, 0)}, BoundingBox(Vector3(0, 0, -1), Vector3(1, 1, 1)), Miss},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.ray.Intersection(c.box), c.expected) << c.ray.ToString() << " / " << c.box.ToString();
    }

    TEST(Ray3, SphereAndPlane)
    {
        Ray3 ray(Vector3(0, 0, 0), Vector3(0, 0, 1));
        EXPECT_EQ(ray.Intersection(BoundingSphere(Vector3(0, 0, 5), 1)), 4.0f);
        EXPECT_EQ(ray.Intersection(BoundingSphere(Vector3(0, 0, -5), 1)), Miss);
        EXPECT_EQ(ray.Intersection(BoundingSphere(Vector3(0, 3, 5), 1)), Miss);
        EXPECT_EQ(ray.Intersection(BoundingSphere(Vector3(0, 0.5f, 0), 1)), 0.0f);

        // A plane holds the points where the dot product with the normal plus D is 0, so D = -5
        // puts it at Z = 5.
        EXPECT_EQ(ray.Intersection(Plane(Vector3(0, 0, 1), -5)), 5.0f);
        // The plane lies behind the origin at Z = -5, and t comes back negative instead of as a
        // miss; callers that want only forward hits must check the sign.
        EXPECT_EQ(ray.Intersection(Plane(Vector3(0, 0, 1), 5)), -5.0f);
        // The ray runs parallel to the plane, so there is no single t to return.
        EXPECT_EQ(Ray3(Vector3(0, 0, 0), Vector3(1, 0, 0)).Intersection(Plane(Vector3(0, 0, 1), -5)), Miss);
        EXPECT_EQ(Ray3(Vector3(1, 1, 1), Vector3(0, 0, -2)).Intersection(Plane(Vector3(0, 0, 1), 0)), 0.5f);
    }

    TEST(Ray, PointAtTransformAndEquality)
    {
        Ray3 ray(Vector3(1, 2, 3), Vector3(0, 0, -1));
        EXPECT_EQ(ray.PointAt(2), Vector3(1, 2, 1));
        // The scale applies first and the translation second: (1, 2, 3) becomes (2, 4, 6) and then
        // (12, 4, 6).
        Matrix m = Matrix::CreateScale(2) * Matrix::CreateTranslation(10, 0, 0);
        Ray3 moved = Ray3::Transform(ray, m);
        EXPECT_EQ(moved.Position, Vector3(12, 4, 6));
        // The direction takes the scale but not the translation, and it is not normalised again,
        // so a given t still names the matching point on the moved ray.
        EXPECT_EQ(moved.Direction, Vector3(0, 0, -2));
        Ray3 inPlace = ray;
        // Input and output are the same object, so the result must not depend on fields that were
        // already overwritten.
        Ray3::Transform(inPlace, m, inPlace);
        EXPECT_EQ(inPlace, moved);

        Ray2 flat(Vector2(1, 2), Vector2(1, 0));
        EXPECT_EQ(flat.PointAt(-1), Vector2(0, 2));
        Ray2 flatMoved = Ray2::Transform(flat, m);
        EXPECT_EQ(flatMoved, Ray2(Vector2(12, 4), Vector2(2, 0)));

        // -0 and 0 compare equal, so rays that differ only in that sign must share a hash.
        EXPECT_EQ(Ray3(Vector3(0, 0, 0), Vector3(-0.0f, 1, 0)).GetHashCode(),
                  Ray3(Vector3(), Vector3(0, 1, 0)).GetHashCode());
        // The sum is formed in unsigned arithmetic because it may wrap, and signed overflow is
        // undefined.
        EXPECT_EQ(ray.GetHashCode(), static_cast<int>(static_cast<uint32_t>(ray.Position.GetHashCode()) +
                                                      static_cast<uint32_t>(ray.Direction.GetHashCode())));
        EXPECT_TRUE(ray.Equals(std::any(ray)));
        EXPECT_FALSE(ray.Equals(std::any(flat)));
        EXPECT_FALSE(flat.Equals(std::any()));
        EXPECT_EQ(flat.ToString(), "1, 2, 1, 0");
    }

    TEST(Line2, ThroughPointsAndDistance)
    {
        Line2 x(Vector2(0, 0), Vector2(1, 0));
        EXPECT_EQ(x.Normal, Vector2(0, 1));
        // With a at the origin D comes out as -0. It equals 0, and the hash check below shows that
        // the sign does not reach the hash either.
        EXPECT_TRUE(std::signbit(x.D));
        EXPECT_EQ(x, Line2(0, 1, 0));
        EXPECT_EQ(x.GetHashCode(), Line2(0, 1, 0).GetHashCode());
        EXPECT_EQ(x.Distance(Vector2(5, 3)), 3.0f);
        // The distance is signed: positive on the side the normal points to, negative on the
        // other.
        EXPECT_EQ(x.Distance(Vector2(5, -2)), -2.0f);
        // Equal points give no direction, so the normal falls back to (1, 0), and D = -2 still
        // makes the line pass through (2, 3).
        EXPECT_EQ(Line2(Vector2(2, 3), Vector2(2, 3)), Line2(Vector2(1, 0), -2));
        // With +Y up the normal points to the left of the direction a to b.
        EXPECT_EQ(Line2(Vector2(0, 0), Vector2(0, 2)), Line2(-1, 0, 0));
    }

    TEST(Line2, NormalizeAndIntersection)
    {
        // D is scaled together with the normal, 4 / 2 = 2, so the line itself does not move.
        EXPECT_EQ(Line2::Normalize(Line2(Vector2(0, 2), 4)), Line2(Vector2(0, 1), 2));
        // A normal without a usable length, zero or NaN, gives the X axis normal and also drops D
        // to 0.
        EXPECT_EQ(Line2::Normalize(Line2(Vector2(0, 0), 3)), Line2(Vector2(1, 0), 0));
        EXPECT_EQ(Line2::Normalize(Line2(Vector2(std::nanf(""), 0), 3)), Line2(Vector2(1, 0), 0));

        EXPECT_EQ(Line2::Intersection(Line2(Vector2(1, 0), -1), Line2(Vector2(0, 1), -2)), Vector2(1, 2));
        EXPECT_EQ(Line2::Intersection(Line2(Vector2(1, 0), -1), Line2(Vector2(1, 0), -5)), std::nullopt);
        // Both describe the same line with opposite normals; sharing every point counts as no
        // intersection.
        EXPECT_EQ(Line2::Intersection(Line2(Vector2(0, 1), 0), Line2(Vector2(0, -1), 0)), std::nullopt);
        std::optional<Vector2> diagonal =
            Line2::Intersection(Line2(Vector2(0, 0), Vector2(4, 4)), Line2(Vector2(0, 4), Vector2(4, 0)));
        // Stops the test here on an empty result, because the lines below dereference the
        // optional.
        ASSERT_TRUE(diagonal.has_value());
        EXPECT_NEAR(diagonal->X, 2.0f, 1e-6f);
        EXPECT_NEAR(diagonal->Y, 2.0f, 1e-6f);

        EXPECT_TRUE(Line2(1, 2, 3).Equals(std::any(Line2(1, 2, 3))));
        EXPECT_FALSE(Line2(1, 2, 3).Equals(std::any(Vector3(1, 2, 3))));
        EXPECT_EQ(Line2(1, 2, 3).ToString(), "1, 2, 3");
    }
} // namespace RayTests
