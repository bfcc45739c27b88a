#include "game/common/ShapeGeometry.h"

#include "engine/graphics/SolidBatch2D.h"
#include "tests/engine/graphics/BatchTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace ShapeGeometryTests
{
    using Engine::Color;
    using Engine::Vector2;
    using Game::ShapeGeometry;

    namespace
    {
        int CornerPointCount(int segments, float radius, float edge = 100.0f)
        {
            ShapeGeometry::Points out;
            ShapeGeometry::RoundCorner(segments, out, Vector2(-edge, 0), Vector2(0, 0), Vector2(0, edge), radius, 1.0f,
                                       0.0f);
            return out.Count();
        }
    } // namespace

    TEST(ShapeGeometry, CornerSegmentCounts)
    {
        struct Case
        {
            int segments;
            float radius;
            float edge;
            int points;
        };
        for (const Case& c : std::vector<Case>{{-1, 10.0f, 100.0f, 5},  // acos(0.975): 3 intermediate points
                                               {-1, 0.1f, 100.0f, 2},   // tolerance above the radius: none
                                               {-1, 1e6f, 1e8f, 52},    // capped at 50
                                               {80, 10.0f, 100.0f, 82}, // the caller's count has no cap
                                               {3, 0.0f, 100.0f, 1},    // sharp
                                               {3, std::nanf(""), 100.0f, 1}})
            EXPECT_EQ(CornerPointCount(c.segments, c.radius, c.edge), c.points) << c.segments << " " << c.radius;

        // Collinear neighbours give the bare corner.
        ShapeGeometry::Points out;
        ShapeGeometry::RoundCorner(4, out, Vector2(-1, 0), Vector2(0, 0), Vector2(1, 0), 0.3f, 1, 0);
        ASSERT_EQ(out.Count(), 1);

        // The arc runs from one tangent point to the other, on the circle of the corner's radius.
        out.Clear();
        ShapeGeometry::RoundCorner(3, out, Vector2(-100, 0), Vector2(0, 0), Vector2(0, 100), 10, 1, 0);
        ASSERT_EQ(out.Count(), 5);
        EXPECT_NEAR(out[0].X, -10, 1e-4f);
        EXPECT_NEAR(out[4].Y, 10, 1e-4f);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(Vector2::Distance(out[i], Vector2(-10, 10)), 10, 1e-3f);
    }

    TEST(ShapeGeometry, RoundingNeverTakesMoreThan49PercentOfAnEdge)
    {
        ShapeGeometry::Corners corners{
            {Vector2(0, 0), 50, 0}, {Vector2(100, 0), 50, 0}, {Vector2(100, 20), 50, 0}, {Vector2(0, 20), 50, 0}};
        ShapeGeometry::Points out;
        ShapeGeometry::RoundCorners(corners, true, out, 1, 0);
        ASSERT_EQ(out.Count(), 8); // starts with the second corner
        EXPECT_NEAR(out[0].X, 100 - 9.8f, 1e-4f);
        EXPECT_NEAR(out[1].Y, 9.8f, 1e-4f);
    }

    TEST(ShapeGeometry, TriangulateAndRemoveDuplicates)
    {
        ShapeGeometry::Indices indices;
        ShapeGeometry::Triangulate(ShapeGeometry::Points{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, indices);
        ASSERT_EQ(indices.Count(), 6);
        std::vector<int> got;
        for (int i = 0; i < 6; ++i)
            got.push_back(indices[i]);
        EXPECT_EQ(got, (std::vector<int>{2, 3, 0, 0, 1, 2}));

        indices.Clear();
        ShapeGeometry::Triangulate(ShapeGeometry::Points{{0, 0}, {0, 1}, {1, 0}}, indices); // other winding
        EXPECT_EQ(indices.Count(), 3);
        EXPECT_EQ(indices[2], 2);
        indices.Clear();
        ShapeGeometry::Triangulate(ShapeGeometry::Points{{0, 0}, {0, 1}}, indices);
        EXPECT_EQ(indices.Count(), 0);

        ShapeGeometry::Points points{{1, 1}, {1, 1}, {2, 2}, {1, 1}};
        ShapeGeometry::RemoveConsecutiveDuplicates(points);
        ASSERT_EQ(points.Count(), 3);
        EXPECT_EQ(points[1], Vector2(2, 2));
        EXPECT_EQ(points[2], Vector2(1, 1));
    }

    TEST(ShapeGeometry, AConvexFillIsCutAcrossItsCornersNotInAFan)
    {
        // A button's outline: 128 x 63 with corners of radius 6 in four segments.
        ShapeGeometry::Corners corners{
            {Vector2(0, 0), 6, 4}, {Vector2(128, 0), 6, 4}, {Vector2(128, 63), 6, 4}, {Vector2(0, 63), 6, 4}};
        ShapeGeometry::Points outline;
        ShapeGeometry::RoundCorners(corners, true, outline, 1, 0);
        ShapeGeometry::RemoveConsecutiveDuplicates(outline);
        const int n = outline.Count();
        ASSERT_GT(n, 16);
        ShapeGeometry::Indices indices;
        ShapeGeometry::Triangulate(outline, indices);
        ASSERT_EQ(indices.Count(), 3 * (n - 2));

        // Every triangle turns the outline's way, and together they cover its area once: no gap, no
        // pixel blended twice.
        double outlineArea = 0.0, covered = 0.0, cuts = 0.0;
        for (int i = 0; i < n; ++i)
            outlineArea += 0.5 * Vector2::Cross(outline[i], outline[(i + 1) % n]);
        for (int t = 0; t < indices.Count(); t += 3)
        {
            const Vector2 a = outline[indices[t]], b = outline[indices[t + 1]], c = outline[indices[t + 2]];
            const double area = 0.5 * Vector2::Cross(b - a, c - a);
            EXPECT_GE(area, 0.0);
            covered += area;
            // Each edge that joins two corners not next to each other is a cut, inside two triangles.
            for (auto [p, q] : {std::pair{indices[t], indices[t + 1]}, std::pair{indices[t + 1], indices[t + 2]},
                                std::pair{indices[t + 2], indices[t]}})
                if ((p + 1) % n != q && (q + 1) % n != p)
                    cuts += 0.5 * Vector2::Distance(outline[p], outline[q]);
        }
        EXPECT_NEAR(covered, outlineArea, 1e-3 * outlineArea);
        // A fan from one corner cuts about 1,800, nearly five times the perimeter; the short cuts stay
        // under one and a half times it.
        EXPECT_LT(cuts, 1.5 * 2.0 * (128 + 63));
    }

    TEST(ShapeGeometry, DrawShapeParts)
    {
        Engine::SolidBatch2D batch;
        ShapeGeometry::DrawRoundedRectangle(batch, Vector2(0, 0), Vector2(100, 40), 1, 2, 3, 8, -1, false,
                                            Color::Transparent, Color::Transparent, 0.2f, 0.8f);
        EXPECT_EQ(batch.TriangleIndices.Count(), 0);

        // Fill only: a sharp rectangle is two triangles of the fill colour.
        ShapeGeometry::DrawRoundedRectangle(batch, Vector2(0, 0), Vector2(100, 40), 1, 0, 0, 0, -1, false, Color::Red,
                                            Color::Blue, 0.2f, 0.8f);
        EXPECT_EQ(batch.TriangleVertices.Count(), 4);
        EXPECT_EQ(batch.TriangleIndices.Count(), 6);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(batch.TriangleVertices[i].Color, Color::Red);
        // With a feather a soft outward edge follows: one quad per side.
        batch.Clear();
        ShapeGeometry::DrawRoundedRectangle(batch, Vector2(0, 0), Vector2(100, 40), 1, 2, 0, 0, -1, false, Color::Red,
                                            Color::Blue, 0.2f, 0.8f);
        EXPECT_EQ(batch.TriangleIndices.Count(), 6 + 4 * 6);

        // Outlined: the band (shaded), then the inner fill.
        batch.Clear();
        ShapeGeometry::DrawRoundedRectangle(batch, Vector2(0, 0), Vector2(100, 40), 1, 0, 3, 0, -1, true, Color::Red,
                                            Color::White, 0.5f, 0.5f);
        EXPECT_EQ(batch.TriangleIndices.Count(), 4 * 6 + 6);
        int fillBase = batch.TriangleVertices.Count() - 4;
        float minX = 1e9f;
        for (int i = fillBase; i < batch.TriangleVertices.Count(); ++i)
        {
            EXPECT_EQ(batch.TriangleVertices[i].Color, Color::Red);
            minX = std::min(minX, batch.TriangleVertices[i].Position.X);
        }
        EXPECT_NEAR(minX, 3.0f, 1e-4f); // the fill lies inside the band
        // The top edge faces the light (-1, -2) and is brighter than the bottom edge.
        uint8_t top = 0, bottom = 255;
        for (int i = 0; i < fillBase; ++i)
        {
            const auto& v = batch.TriangleVertices[i];
            if (v.Position.Y == 0.0f)
                top = std::max(top, v.Color.R());
            if (v.Position.Y == 40.0f)
                bottom = std::min(bottom, v.Color.R());
        }
        EXPECT_GT(top, bottom);
    }

    TEST(ShapeGeometry, FillShapeFillsTheRoundedOutlineBehindAnInvisibleStrip)
    {
        ShapeGeometry::Corners corners;
        for (Vector2 p : {Vector2(0, 0), Vector2(100, 0), Vector2(100, 40), Vector2(0, 40)})
            corners.Add(Game::CornerPoint{p, 0.0f, 2});
        Color c(10, 20, 30);
        for (float band : {0.0f, 4.0f})
        {
            // The strip along the outline takes the records' second and fourth colours, both
            // transparent, so only the fill that follows it shows.
            Engine::SolidBatch2D batch;
            ShapeGeometry::FillShape(batch, corners, 1.0f, band, c);
            int total = batch.TriangleVertices.Count();
            int n = band == 0.0f ? 4 : total / 5; // the strip has one quad per outline segment
            ASSERT_EQ(total, band == 0.0f ? 4 : 5 * n) << band;
            EXPECT_GE(n, 4) << band;
            EXPECT_EQ(batch.TriangleIndices.Count(), (band == 0.0f ? 0 : 6 * n) + 3 * (n - 2)) << band;
            for (int i = 0; i < total; ++i)
            {
                const auto& v = batch.TriangleVertices[i];
                EXPECT_EQ(v.Color, i < total - n ? Color::Transparent : c) << band << " " << i;
                if (i >= total - n)
                {
                    EXPECT_GE(v.Position.X, 0.0f);
                    EXPECT_LE(v.Position.X, 100.0f);
                    EXPECT_GE(v.Position.Y, 0.0f);
                    EXPECT_LE(v.Position.Y, 40.0f);
                }
            }
        }
    }

    namespace
    {
        // The triangle corners from index `from` on, resolved through the batch's 16-bit ranges as
        // drawing resolves them.
        std::vector<Engine::Vector3> ResolvedCorners(const Engine::SolidBatch2D& batch, int from)
        {
            auto vertices =
                BatchTestHelpers::Resolve(batch.TriangleVertices, batch.TriangleIndices, batch.TriangleRanges());
            std::vector<Engine::Vector3> corners;
            for (size_t i = static_cast<size_t>(from); i < vertices.size(); ++i)
                corners.push_back(vertices[i].Position);
            return corners;
        }
    } // namespace

    TEST(ShapeGeometry, ShapesPastTheFirst65536VerticesUseTheirOwnVertices)
    {
        ShapeGeometry::Corners corners{
            {Vector2(10, 10), 8, 6}, {Vector2(90, 10), 8, 6}, {Vector2(90, 60), 8, 6}, {Vector2(10, 60), 8, 6}};
        using Draw = std::function<void(Engine::SolidBatch2D&)>;
        for (const Draw& draw :
             std::vector<Draw>{
                 [&](Engine::SolidBatch2D& b)
                 { ShapeGeometry::DrawShape(b, corners, 1, 1, 2, false, Color::White, Color::Black, 0.2f, 0.8f); },
                 [&](Engine::SolidBatch2D& b)
                 { ShapeGeometry::DrawShape(b, corners, 1, 1, 0, true, Color::White, Color::Transparent, 0, 1); },
                 [&](Engine::SolidBatch2D& b) { ShapeGeometry::FillShape(b, corners, 1, 2, Color::White); }})
        {
            Engine::SolidBatch2D alone;
            draw(alone);
            std::vector<Engine::Vector3> expected = ResolvedCorners(alone, 0);
            ASSERT_GT(expected.size(), 0u);

            // Far-away triangles first, so that the shape's vertices straddle vertex 65,536.
            Engine::SolidBatch2D batch;
            for (int i = 0; i < 21840; ++i)
                batch.QueueTriangle(Vector2(-1000, -1000), Vector2(-999, -1000), Vector2(-1000, -999), 0, Color::Red);
            int before = batch.TriangleIndices.Count();
            draw(batch);
            ASSERT_GT(batch.TriangleVertices.Count(), 65536);
            EXPECT_EQ(ResolvedCorners(batch, before), expected);
        }
    }
} // namespace ShapeGeometryTests
