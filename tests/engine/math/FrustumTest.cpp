/*
 * Checks that a frustum built from a matrix yields the right planes and corners, and that its
 * point, sphere and box tests agree with those planes. Plane normals point outwards: a point is
 * rejected when normal dot point plus D is greater than 0, so touching counts as inside and a NaN
 * sum rejects nothing. The first tests use numbers worked by hand; later ones replace the matrix
 * on a live frustum, feed in degenerate matrices and compare frustums. The last test runs
 * generated boxes through both Intersects and ReferenceIntersects, which must give the same answer
 * even for infinite and NaN bounds.
 */
#include "engine/math/Frustum.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/RandomGenerator.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>

namespace FrustumTests
{
    using namespace Engine;

    // With the identity matrix the frustum is the clip volume itself: x and y from -1 to 1, z from
    // 0 to 1. Near (0, 0, -1, 0) rejects -z > 0 and Far (0, 0, 1, -1) rejects z - 1 > 0.
    TEST(Frustum, PlanesFromIdentity)
    {
        Frustum frustum(Matrix::Identity);
        EXPECT_EQ(frustum.Near(), Plane(0, 0, -1, 0));
        EXPECT_EQ(frustum.Far(), Plane(0, 0, 1, -1));
        EXPECT_EQ(frustum.Left(), Plane(-1, 0, 0, -1));
        EXPECT_EQ(frustum.Right(), Plane(1, 0, 0, -1));
        EXPECT_EQ(frustum.Top(), Plane(0, 1, 0, -1));
        EXPECT_EQ(frustum.Bottom(), Plane(0, -1, 0, -1));
        EXPECT_EQ(frustum.Matrix(), Matrix::Identity);

        // The order is part of the contract: top left, top right, bottom right, bottom left on the
        // near plane, then the same four on the far plane.
        const std::array<Vector3, 8> expected{
            {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}}};
        EXPECT_EQ(frustum.Corners(), expected);
    }

    TEST(Frustum, PlanesFromPerspective)
    {
        // A camera at (0, 0, 5) looking down -Z with a 90 degree view, depth 1 to 11.
        Matrix view = Matrix::CreateLookAt(Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3::UnitY);
        Matrix projection = Matrix::CreatePerspectiveFieldOfView(MathHelpers::Pi / 2, 1, 1, 11);
        Frustum frustum(view * projection);

        // The planes must come out normalised, which the length check enforces; comparing a plane
        // distance with a sphere radius is only valid with unit normals.
        auto expectPlane = [](const Plane& actual, const Plane& expected)
        {
            EXPECT_NEAR(actual.Normal.X, expected.Normal.X, 1e-5f) << actual.ToString();
            EXPECT_NEAR(actual.Normal.Y, expected.Normal.Y, 1e-5f) << actual.ToString();
            EXPECT_NEAR(actual.Normal.Z, expected.Normal.Z, 1e-5f) << actual.ToString();
            EXPECT_NEAR(actual.D, expected.D, 1e-4f) << actual.ToString();
            EXPECT_NEAR(actual.Normal.Length(), 1.0f, 1e-6f);
        };
        const float h = std::sqrt(0.5f);
        expectPlane(frustum.Near(), Plane(0, 0, 1, -4));
        expectPlane(frustum.Far(), Plane(0, 0, -1, -6));
        // Left rejects -x + z - 5 > 0. At the near plane, z = 4, that is x < -1; at the far plane,
        // z = -6, it is x < -11. These are the corner values expected below.
        expectPlane(frustum.Left(), Plane(-h, 0, h, -5 * h));
        expectPlane(frustum.Right(), Plane(h, 0, h, -5 * h));
        expectPlane(frustum.Top(), Plane(0, h, h, -5 * h));
        expectPlane(frustum.Bottom(), Plane(0, -h, h, -5 * h));

        const std::array<Vector3, 8> expected{{{-1, 1, 4},
                                               {1, 1, 4},
                                               {1, -1, 4},
                                               {-1, -1, 4},
                                               {-11, 11, -6},
                                               {11, 11, -6},
                                               {11, -11, -6},
                                               {-11, -11, -6}}};
        const std::array<Vector3, 8>& corners = frustum.Corners();
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_NEAR(corners[i].X, expected[i].X, 1e-3f) << i;
            EXPECT_NEAR(corners[i].Y, expected[i].Y, 1e-3f) << i;
            EXPECT_NEAR(corners[i].Z, expected[i].Z, 1e-3f) << i;
        }

        EXPECT_TRUE(frustum.Contains(Vector3(0, 0, 0)));
        EXPECT_TRUE(frustum.Contains(Vector3(5, 5, -5)));
        EXPECT_FALSE(frustum.Contains(Vector3(0, 0, 4.5f)));
        EXPECT_FALSE(frustum.Contains(Vector3(0, 0, -7)));
        // At z = 0 the depth is 5 and so is the half width, which puts x = 7 outside. The accepted
        // (5, 5, -5) lies at depth 10, where the half width is 10.
        EXPECT_FALSE(frustum.Contains(Vector3(7, 0, 0)));
        // The corner nearest the inside has x = 6, z = -1 and gives 6 - 1 - 5 = 0 on the right
        // plane, so the box just touches. The next box starts at z = 1 and gives 6 + 1 - 5 = 2,
        // outside.
        EXPECT_TRUE(frustum.Intersects(BoundingBox(Vector3(6, -1, -1), Vector3(8, 1, 1))));
        EXPECT_FALSE(frustum.Intersects(BoundingBox(Vector3(6, -1, 1), Vector3(8, 1, 2))));
        EXPECT_TRUE(frustum.Intersects(BoundingSphere(Vector3(0, 0, -7), 1.5f)));
    }

    TEST(Frustum, PointSphereAndBoxTests)
    {
        Frustum frustum(Matrix::Identity);
        EXPECT_TRUE(frustum.Contains(Vector3(0, 0, 0.5f)));
        EXPECT_TRUE(frustum.Contains(Vector3(1, 1, 1)));
        EXPECT_FALSE(frustum.Contains(Vector3(0, 0, -0.01f)));
        // Comparisons with NaN are false, so no plane can reject this point and it counts as
        // contained.
        EXPECT_TRUE(frustum.Contains(Vector3(std::nanf(""), 0, 0.5f)));

        struct SphereCase
        {
            BoundingSphere sphere;
            bool intersects;
        };
        // A sphere is rejected only when its centre is further beyond one plane than its radius.
        // The fourth sphere is 0.6 beyond both Right and Top, less than 0.8, so neither rejects
        // it, although the edge at (1, 1) is about 0.85 away.
        const SphereCase spheres[] = {
            {{Vector3(2, 0, 0.5f), 1}, true}, // touches the right plane
            {{Vector3(2.5f, 0, 0.5f), 1}, false},      {{Vector3(0, 0, 0.5f), 0}, true},
            {{Vector3(1.6f, 1.6f, 0.5f), 0.8f}, true}, // outside near an edge, yet reported
            {{Vector3(0, 0, -2), 1.5f}, false},
        };
        for (const SphereCase& c : spheres)
            EXPECT_EQ(frustum.Intersects(c.sphere), c.intersects) << c.sphere.ToString();

        struct BoxCase
        {
            BoundingBox box;
            bool intersects;
        };
        // One plane is enough to reject a box. For the fifth box Bottom sees its highest y, -1.5,
        // and gives 1.5 - 1 = 0.5 > 0.
        const BoxCase boxes[] = {
            {{Vector3(1, 1, 1), Vector3(2, 2, 2)}, true}, // touches at one corner
            {{Vector3(-5, -5, -5), Vector3(5, 5, 5)}, true},
            {{Vector3(1.01f, 0, 0), Vector3(2, 1, 1)}, false},
            {{Vector3(-0.5f, -0.5f, 1.5f), Vector3(0.5f, 0.5f, 2)}, false},
            {{Vector3(-0.5f, -3, 0.2f), Vector3(0.5f, -1.5f, 0.4f)}, false},
            {{Vector3(0.2f, 0.2f, 0.2f), Vector3(0.3f, 0.3f, 0.3f)}, true},
        };
        for (const BoxCase& c : boxes)
            EXPECT_EQ(frustum.Intersects(c.box), c.intersects) << c.box.ToString();
    }

    TEST(Frustum, CornerCacheFollowsTheMatrix)
    {
        Frustum frustum(Matrix::Identity);
        const std::array<Vector3, 8>* first = &frustum.Corners();
        // Taken by value, because the array behind the pointer is rewritten once the matrix
        // changes.
        Vector3 corner = (*first)[5];

        frustum.Matrix(Matrix::Identity);
        EXPECT_EQ(&frustum.Corners(), first);
        EXPECT_EQ(frustum.Corners()[5], corner);

        // Halving the scale doubles the volume: 0.5 * x <= 1 means x <= 2, so corner 5, the far
        // top right, moves from (1, 1, 1) to (2, 2, 2) within the same array.
        frustum.Matrix(Matrix::CreateScale(0.5f));
        const std::array<Vector3, 8>& again = frustum.Corners();
        EXPECT_EQ(&again, first);
        EXPECT_EQ(again[5], Vector3(2, 2, 2));
        EXPECT_EQ(frustum.Right(), Plane(1, 0, 0, -2));
    }

    TEST(Frustum, ZeroMatrixKeepsZeroPlanes)
    {
        Frustum frustum(Matrix::Zero);
        EXPECT_EQ(frustum.Near(), Plane());
        EXPECT_EQ(frustum.Bottom(), Plane());
        // An all-zero plane gives 0 for a finite point, and 0 > 0 is false, so the frustum accepts
        // everything asked here.
        EXPECT_TRUE(frustum.Contains(Vector3(1e30f, -1e30f, 5)));
        EXPECT_TRUE(frustum.Intersects(BoundingBox(Vector3(100, 100, 100), Vector3(200, 200, 200))));

        // A degenerate matrix is not guarded: the side planes get NaN normals and reject nothing.
        frustum.Matrix(Matrix::CreateScale(0, 1, 1));
        // The normal is 0 / 0 and D is -1 / 0. Their sum is NaN, which is never greater than 0.
        EXPECT_TRUE(std::isnan(frustum.Right().Normal.X));
        EXPECT_EQ(frustum.Right().D, -std::numeric_limits<float>::infinity());
        EXPECT_TRUE(frustum.Contains(Vector3(50, 0, 0.5f)));
    }

    TEST(Frustum, EqualityAndHash)
    {
        Matrix m = Matrix::CreatePerspectiveFieldOfView(1, 1.5f, 0.1f, 100);
        Frustum a(m);
        Frustum b(m);
        Frustum c(Matrix::Identity);
        EXPECT_TRUE(a == b);
        EXPECT_FALSE(a != b);
        EXPECT_TRUE(a == a);
        EXPECT_FALSE(a == c);
        EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
        EXPECT_EQ(a.GetHashCode(), m.GetHashCode());
        EXPECT_FALSE(a.Equals(static_cast<const Frustum*>(nullptr)));
        // The std::any overload looks for a pointer to a frustum; an any holding the bare matrix
        // is not equal, even though the frustum hashes and prints as its matrix.
        EXPECT_TRUE(a.Equals(std::any(&b)));
        EXPECT_FALSE(a.Equals(std::any(m)));
        EXPECT_EQ(a.ToString(), m.ToString());
    }

    namespace
    {
        // The box test one plane at a time, in order, stopping at the first plane the box lies outside.
        bool ReferenceIntersects(const Frustum& frustum, const BoundingBox& b)
        {
            const Plane planes[6] = {frustum.Near(),  frustum.Far(), frustum.Left(),
                                     frustum.Right(), frustum.Top(), frustum.Bottom()};
            for (const Plane& p : planes)
            {
                // Picks the corner lying furthest against the normal; if even that is beyond the
                // plane, the whole box is. The strict comparison matters: a zero or NaN component
                // picks Max, and 0 times an infinite Max is NaN, which keeps the plane from
                // rejecting.
                Vector3 v(p.Normal.X > 0 ? b.Min.X : b.Max.X, p.Normal.Y > 0 ? b.Min.Y : b.Max.Y,
                          p.Normal.Z > 0 ? b.Min.Z : b.Max.Z);
                if (p.Normal.X * v.X + p.Normal.Y * v.Y + p.Normal.Z * v.Z + p.D > 0)
                    return false;
            }
            return true;
        }
    } // namespace

    TEST(Frustum, BoxTestMatchesPlaneByPlaneTest)
    {
        const float inf = std::numeric_limits<float>::infinity();
        const Matrix matrices[] = {
            Matrix::Identity,
            Matrix::CreateLookAt(Vector3(0, 10, 0), Vector3(30, 5, -40), Vector3::UnitY) *
                Matrix::CreatePerspectiveFieldOfView(1.2f, 16.0f / 9.0f, 0.1f, 200.0f),
            Matrix::CreateRotationX(0.3f) * Matrix::CreateOrthographic(40, 30, -20, 20),
            Matrix::CreateScale(0, 1, 1),
        };
        RandomGenerator random(77);
        int inside = 0;
        int outside = 0;
        for (const Matrix& m : matrices)
        {
            Frustum frustum(m);
            for (int i = 0; i < 20000; ++i)
            {
                Vector3 min(random.Float(-60, 60), random.Float(-60, 60), random.Float(-60, 60));
                BoundingBox box(min, min + Vector3(random.Float(0, 20), random.Float(0, 20), random.Float(0, 20)));
                // Out of every hundred boxes one gets an infinite bound and one a NaN bound, to
                // hold Intersects to the reference for these as well.
                if (i % 100 == 0)
                    box.Max.Y = inf;
                if (i % 100 == 1)
                    box.Min.X = std::nanf("");
                bool expected = ReferenceIntersects(frustum, box);
                // ASSERT stops at the first mismatch instead of reporting up to 80000 of them.
                ASSERT_EQ(frustum.Intersects(box), expected) << box.ToString();
                (expected ? inside : outside)++;
            }
        }
        // Both outcomes must be common, or the agreement above would prove little.
        EXPECT_GT(inside, 1000);
        EXPECT_GT(outside, 1000);
    }
} // namespace FrustumTests
