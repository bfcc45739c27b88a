/*
 * Checks stroke geometry on small polylines whose results can be worked out by hand: normals and
 * miters, quads queued into solid and textured batches, masks that skip segments, and clipping at
 * either end. Strokes are judged by the vertices and indices they leave in a batch, so nothing is
 * drawn. Offsets are measured along the normals: a segment running towards +X has normal (0, 1),
 * and its positive side lies that way.
 */
#include "game/common/PolylineStroke.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/SolidBatch2D.h"
#include "engine/graphics/TexturedBatch2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace PolylineStrokeTests
{
    using Engine::Color;
    using Engine::Vector2;
    using Game::PolylineStroke;

    namespace
    {
        PolylineStroke::Points List(std::initializer_list<Vector2> points)
        {
            return PolylineStroke::Points(points);
        }

        // Compares each component by itself, so the tolerance bounds the X and Y errors separately
        // and not the distance.
        void ExpectNear(const Vector2& a, const Vector2& b, float tolerance = 1e-5f)
        {
            EXPECT_NEAR(a.X, b.X, tolerance);
            EXPECT_NEAR(a.Y, b.Y, tolerance);
        }
    } // namespace

    TEST(PolylineStroke, NormalsOfStraightLinesAndCorners)
    {
        PolylineStroke::Points normals;
        PolylineStroke::ComputeNormals(List({{0, 0}, {10, 0}, {20, 0}}), nullptr, false, normals);
        ASSERT_EQ(normals.Count(), 3);
        ExpectNear(normals[0], Vector2(0, 1));
        ExpectNear(normals[1], Vector2(0, 1));
        ExpectNear(normals[2], Vector2(0, 1));

        // A left turn: the offset lines y = 1 and x = 9 meet at (9, 1).
        Vector2 miter = PolylineStroke::MiterNormal(Vector2(10, 0), Vector2(0, 10));
        // The miter is deliberately not of unit length: corner (10, 0) plus (-1, 1) gives (9, 1),
        // one unit away from both segments. Normalizing it would make the band thinner at corners.
        ExpectNear(miter, Vector2(-1, 1));
        EXPECT_NEAR(miter.Length(), std::sqrt(2.0f), 1e-5f);
    }

    TEST(PolylineStroke, SymmetricStrokeMakesTwoQuadsPerSegment)
    {
        Engine::SolidBatch2D batch;
        Color inner(255, 0, 0), outer(0, 0, 255, 0);
        PolylineStroke::Stroke(batch, List({{0, 0}, {10, 0}}), nullptr, false, true, 0.0f, 2.0f, inner, outer);
        // One segment, two sides, and six indices for each side's quad.
        ASSERT_EQ(batch.TriangleIndices.Count(), 12);
        float minY = 1e9f, maxY = -1e9f;
        for (int i = 0; i < batch.TriangleVertices.Count(); ++i)
        {
            minY = std::min(minY, batch.TriangleVertices[i].Position.Y);
            maxY = std::max(maxY, batch.TriangleVertices[i].Position.Y);
            Color c = batch.TriangleVertices[i].Color;
            float y = std::fabs(batch.TriangleVertices[i].Position.Y);
            EXPECT_EQ(c, y == 0.0f ? inner : outer) << y; // inner edge on the line, outer edge at 2
        }
        EXPECT_EQ(maxY - minY, 4.0f);
    }

    TEST(PolylineStroke, LongMiterNormalsAreReplacedAndMasksLeaveGaps)
    {
        // With a longest normal of 1 the corner's normal (length 1.414) gives way to each segment's own.
        Engine::SolidBatch2D batch;
        PolylineStroke::Stroke(batch, List({{0, 0}, {10, 0}, {10, 10}}), nullptr, false, true, 0.0f, 0.0f, 0.0f, 1.0f,
                               Color::White, Color::White, Color::White, Color::White, 1.0f);
        // Only the last of the four widths is nonzero, so just the positive side has any area: 2
        // segments times 4 vertices. The segments share no vertices, which lets each end at the
        // corner with its own normal.
        ASSERT_EQ(batch.TriangleVertices.Count(), 8);
        std::vector<Vector2> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(Vector2(batch.TriangleVertices[i].Position.X, batch.TriangleVertices[i].Position.Y));
        // Searches by position, so the checks below do not depend on the order in which vertices
        // are queued.
        auto has = [&](Vector2 p)
        {
            for (auto c : corners)
                if (Vector2::Distance(c, p) < 1e-4f)
                    return true;
            return false;
        };
        EXPECT_TRUE(has(Vector2(10, 1))); // first segment's end, normal (0, 1)
        EXPECT_TRUE(has(Vector2(9, 0)));  // second segment's start, normal (-1, 0)
        EXPECT_FALSE(has(Vector2(9, 1))); // the miter point is not used

        // An open path of five points has four segments, so the mask has four entries; entry i
        // belongs to the segment from point i to point i + 1.
        PolylineStroke::Mask mask{true, false, false, true};
        PolylineStroke::Points points = List({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
        PolylineStroke::Points normals;
        PolylineStroke::ComputeNormals(points, &mask, false, normals);
        EXPECT_EQ(normals[2], Vector2(0, 0)); // between two masked-out segments
        Engine::SolidBatch2D masked;
        PolylineStroke::Stroke(masked, points, &mask, false, true, 0.0f, 1.0f, Color::White, Color::White);
        // Two drawn segments, two sides each, six indices per quad.
        EXPECT_EQ(masked.TriangleIndices.Count(), 2 * 2 * 6);
        // One entry for four segments: a mask that is too short is refused with an exception.
        PolylineStroke::Mask shortMask{true};
        EXPECT_THROW(
            PolylineStroke::Stroke(masked, points, &shortMask, false, true, 0.0f, 1.0f, Color::White, Color::White),
            Engine::Exception);
    }

    TEST(PolylineStroke, TexturedStrokeRunsUAlongThePathAndVAcrossTheBand)
    {
        // Texture length 5 from u = 1: each drawn 10-unit segment advances u by 2; the masked-out middle
        // segment draws nothing and does not advance u. v is 0 at the negative outer edge, 0.5 on the
        // line and 1 at the positive outer edge; the inner edges (1 of 2) sit halfway.
        Engine::TexturedBatch2D batch;
        Color inner(255, 0, 0), outer(0, 0, 255, 0);
        PolylineStroke::Mask mask{true, false, true};
        PolylineStroke::StrokeTextured(batch, List({{0, 0}, {10, 0}, {20, 0}, {30, 0}}), &mask, false, true, 1.0f, 2.0f,
                                       inner, outer, 5.0f, 1.0f);
        struct Corner
        {
            Vector2 position, texture;
        };
        // Builds one expected quad in the order outer start, inner start, inner end, outer end.
        // The order matters because vertices are compared by index. side is -1 or 1 and gives v =
        // 0 and 0.25 on the negative side, 1 and 0.75 on the positive side.
        auto quad = [](float x0, float x1, float u0, float u1, float side) -> std::vector<Corner>
        {
            return {{{x0, 2 * side}, {u0, 0.5f + 0.5f * side}},
                    {{x0, side}, {u0, 0.5f + 0.25f * side}},
                    {{x1, side}, {u1, 0.5f + 0.25f * side}},
                    {{x1, 2 * side}, {u1, 0.5f + 0.5f * side}}};
        };
        std::vector<Corner> expected;
        // Within a segment the negative side is queued before the positive one. The second drawn
        // segment starts at u = 3, where the first one ended.
        for (auto q : {quad(0, 10, 1, 3, -1), quad(0, 10, 1, 3, 1), quad(20, 30, 3, 5, -1), quad(20, 30, 3, 5, 1)})
            expected.insert(expected.end(), q.begin(), q.end());
        ASSERT_EQ(batch.TriangleVertices.Count(), int(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const Engine::ColorTextureVertex& v = batch.TriangleVertices[int(i)];
            ExpectNear(Vector2(v.Position.X, v.Position.Y), expected[i].position, 1e-4f);
            ExpectNear(v.TextureCoordinate, expected[i].texture, 1e-5f);
            // Positions 0 and 3 of each quad are its outer corners.
            EXPECT_EQ(v.Color, i % 4 == 0 || i % 4 == 3 ? outer : inner) << i;
        }
    }

    TEST(PolylineStroke, ClipsAgainstRectanglesAndCircles)
    {
        Engine::BoundingRectangle box(-2, -2, 2, 2);
        auto points = List({{0, 0}, {1, 0}, {5, 0}, {6, 0}});
        // The path leaves the box at x = 2, between (1, 0) and (5, 0). Two points go and the
        // crossing point is added, so the list shrinks by one, which is the value returned.
        EXPECT_EQ(PolylineStroke::ClipStart(points, box), 1);
        ASSERT_EQ(points.Count(), 3);
        ExpectNear(points[0], Vector2(2, 0));
        EXPECT_EQ(points[1], Vector2(5, 0));

        auto same = List({{0, 0}, {1, 0}, {5, 0}, {6, 0}});
        // The path's end (6, 0) is already outside the box, so nothing is cut, even though its
        // start lies inside.
        EXPECT_EQ(PolylineStroke::ClipEnd(same, box), 0);
        EXPECT_EQ(same.Count(), 4);

        auto inside = List({{0, 0}, {1, 1}, {-1, 0}});
        // A path that stays inside has no crossing point to keep, so the list ends up empty.
        EXPECT_EQ(PolylineStroke::ClipStart(inside, box), 3);
        EXPECT_EQ(inside.Count(), 0);

        Engine::BoundingCircle circle(Vector2(10, 0), 3);
        auto tail = List({{0, 0}, {5, 0}, {9, 0}, {10, 0}});
        // The circle's edge crosses the path at 10 - 3 = 7; that point replaces (9, 0) and (10,
        // 0).
        EXPECT_EQ(PolylineStroke::ClipEnd(tail, circle), 1);
        ASSERT_EQ(tail.Count(), 3);
        ExpectNear(tail[2], Vector2(7, 0));
    }

    TEST(PolylineStroke, ShapeVertexSettersAndEquality)
    {
        Game::ShapeVertex v;
        v.SetInner(1);
        v.SetOuter(2);
        v.SetInnerColor(Color::Red);
        v.SetOuterColor(Color::Blue);
        // Each setter covers both sides of the line; the inner value is read back from the
        // positive side and the outer one from the negative side.
        EXPECT_EQ(v.PositiveInner, 1.0f);
        EXPECT_EQ(v.NegativeOuter, 2.0f);
        EXPECT_EQ(v.Colors[1], Color::Red);
        EXPECT_EQ(v.Colors[2], Color::Blue);
        Game::ShapeVertex w = v;
        EXPECT_TRUE(v.Equals(w));
        w.SetColors(Color::White);
        EXPECT_FALSE(v.Equals(w));
        w = v;
        w.TextureLength = std::nanf("");
        // NaN compares unequal to itself, so a vertex holding one is not even equal to itself. A
        // shortcut for identical addresses in Equals would break this.
        EXPECT_FALSE(w.Equals(w));
    }
} // namespace PolylineStrokeTests
