/*
 * Turns polygons with rounded corners into triangles for 2-D batches: fills, shaded outlines and
 * soft edges. PrepareOutline first makes the rounded point list and one normal per point; bands
 * along it then go through PolylineStroke and interiors through Triangulate and AppendFill. The
 * textured calls draw into a scratch solid batch and copy the result over with texture
 * coordinates. The drawing calls and Triangulate share one static set of scratch lists, so they
 * must not overlap, and each list's contents last only until the next call that refills it.
 */
#include "game/common/ShapeGeometry.h"

#include "engine/graphics/SolidBatch2D.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "engine/math/Line2.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace Game
{
    using Engine::Color;
    using Engine::MathHelpers;
    using Engine::Vector2;

    namespace
    {
        // rectangle is separate from corners because PrepareOutline copies the one into the other,
        // and work is separate from fillIndices because Triangulate consumes the first while
        // filling the second.
        struct ShapeScratch
        {
            ShapeGeometry::Corners corners;
            ShapeGeometry::Corners rectangle;
            ShapeGeometry::Points outline;
            ShapeGeometry::Points normals;
            ShapeGeometry::Points inner;
            PolylineStroke::Vertices records;
            ShapeGeometry::Indices fillIndices;
            ShapeGeometry::Indices work;
            Engine::SolidBatch2D texturedScratch;
        };

        ShapeScratch& GetShapeScratch()
        {
            static ShapeScratch scratch;
            return scratch;
        }

        constexpr float Infinity = std::numeric_limits<float>::infinity();

        // A quarter turn: (1, 0) becomes (0, 1).
        Vector2 Perpendicular(const Vector2& v)
        {
            return Vector2(-v.Y, v.X);
        }

        // Whether no turn of the closed outline goes against the fill's winding.
        bool IsConvex(const ShapeGeometry::Points& points)
        {
            const int n = points.Count();
            // Fewer than three points have no area; refusing them here also keeps them away from
            // ClipShortestEars, which reads three entries without checking.
            if (n < 3)
                return false;
            for (int i = 0; i < n; ++i)
            {
                // Adding n before the remainder keeps the index from going negative at i = 0.
                const Vector2 p0 = points[(i + n - 1) % n], p1 = points[i], p2 = points[(i + 1) % n];
                // Straight runs give zero and are accepted. The corner order of
                // FillRectangleCorners gives positive turns: (w, 0) followed by (0, h) has the
                // cross product w * h.
                if (Vector2::Cross(p1 - p0, p2 - p1) < 0.0f)
                    return false;
            }
            return true;
        }

        // Cuts a convex outline into triangles, each time cutting off the corner whose cut is the
        // shortest. However the outline is cut, its fill covers the same pixels once each; but a
        // software renderer shades the pixels along every edge once for each triangle beside it. A fan
        // from one corner makes slivers that all reach across the shape; the short cuts across the
        // rounded corners first, then a few across the middle, leave far fewer of those pixels. Among
        // equal cuts the last corner goes first.
        void ClipShortestEars(const ShapeGeometry::Points& points, ShapeGeometry::Indices& work,
                              ShapeGeometry::Indices& indices)
        {
            // Needs at least three entries in work. Each pass emits one triangle and drops one
            // corner, so n points end as n - 2 triangles. For a plain rectangle both diagonals are
            // equal, so corner 3 goes first: triangles 2, 3, 0 and then 0, 1, 2.
            while (work.Count() > 3)
            {
                const int count = work.Count();
                // A valid default, so that a corner is still removed and the loop ends when no
                // distance compares as shorter, as with NaN positions.
                int best = count - 1;
                float shortest = Infinity;
                for (int i = count - 1; i >= 0; --i)
                {
                    const float d =
                        Vector2::DistanceSquared(points[work[(i + count - 1) % count]], points[work[(i + 1) % count]]);
                    // The strict comparison together with the downward scan is what lets the
                    // highest index win a tie.
                    if (d < shortest)
                        shortest = d, best = i;
                }
                // The neighbours are read before RemoveAt, which shifts the entries behind the
                // removed one.
                indices.Add(work[(best + count - 1) % count]);
                indices.Add(work[best]);
                indices.Add(work[(best + 1) % count]);
                work.RemoveAt(best);
            }
            indices.Add(work[0]);
            indices.Add(work[1]);
            indices.Add(work[2]);
        }

        void AppendFill(Engine::SolidBatch2D& batch, const ShapeGeometry::Points& points,
                        const ShapeGeometry::Indices& indices, Color color)
        {
            // Taken before the vertices are added: the indices count from the shape's own first
            // point, and this offset places them in the batch.
            int base = batch.TriangleVertices.Count();
            for (int i = 0; i < points.Count(); ++i)
                batch.TriangleVertices.Add(Engine::ColorVertex(Engine::Vector3(points[i], 0.0f), color));
            // Through the batch, which starts a new 16-bit index range where the vertices need one.
            batch.AddTriangleIndices(base, std::span(indices.Array(), static_cast<size_t>(indices.Count())));
        }

        // The target is cleared first, so it must not be the source list; PrepareOutline compares
        // the addresses for that reason.
        void CopyCorners(ShapeGeometry::Corners& target, const ShapeGeometry::Corners& source)
        {
            target.Clear();
            for (int i = 0; i < source.Count(); ++i)
                target.Add(source[i]);
        }

        // The closed outline of the corners, rounded with the extra radius, without repeated points, and
        // its normals, in the scratch lists.
        void PrepareOutline(ShapeScratch& s, const ShapeGeometry::Corners& corners, float scale, float extraRadius)
        {
            if (&corners != &s.corners)
                CopyCorners(s.corners, corners);
            s.outline.Clear();
            ShapeGeometry::RoundCorners(s.corners, true, s.outline, scale, extraRadius);
            // Must come before the normals: a repeated point makes an edge of zero length, which
            // has no direction. It also keeps outline and normals matched index by index, as the
            // bands and the inner fill need.
            ShapeGeometry::RemoveConsecutiveDuplicates(s.outline);
            s.normals.Clear();
            PolylineStroke::ComputeNormals(s.outline, nullptr, true, s.normals);
        }

        // With min below max the corners run in the winding that IsConvex and Triangulate accept.
        // Each corner gets the same radius and segment count.
        void FillRectangleCorners(ShapeGeometry::Corners& corners, const Vector2& min, const Vector2& max, float radius,
                                  int32_t segments)
        {
            corners.Clear();
            corners.Add(CornerPoint{Vector2(min.X, min.Y), radius, segments});
            corners.Add(CornerPoint{Vector2(max.X, min.Y), radius, segments});
            corners.Add(CornerPoint{Vector2(max.X, max.Y), radius, segments});
            corners.Add(CornerPoint{Vector2(min.X, max.Y), radius, segments});
        }
    } // namespace

    // Replaces a corner with an arc that touches both edges. The radius is the distance from the
    // corner to the touching points a and b, not the arc's own radius: the two agree at a right
    // angle, but at a 60 degree corner a radius of 10 gives an arc of about 5.77. n is the number
    // of points between a and b, and a negative n asks for it to be worked out from the size.
    void ShapeGeometry::RoundCorner(int32_t n, Points& output, const Vector2& previous, const Vector2& corner,
                                    const Vector2& next, float radius, float scale, float extra)
    {
        Vector2 d1 = previous - corner, d2 = next - corner;
        float l1 = d1.Length(), l2 = d2.Length();
        // Never more than 49 % of the shorter edge, so two rounded corners never meet.
        float r = radius;
        // With edges of 100 and 40 a radius of 30 is cut to 19.6.
        float limit = 0.49f * MathHelpers::Min(l1, l2);
        if (limit < r)
            r = limit; // a NaN radius stays NaN and keeps the corner sharp
        // Written as a negation so that NaN also lands here. An edge of zero length makes the
        // limit 0 and returns too, before the divisions by l1 and l2.
        if (!(r > 0.0f))
        {
            output.Add(corner);
            return;
        }
        Vector2 a = corner + (d1 / l1) * r;
        Vector2 b = corner + (d2 / l2) * r;
        // Each line passes through a touching point at right angles to its edge, so the arc's
        // centre is where the two cross.
        Engine::Line2 lineA(a, a + Perpendicular(corner - a));
        Engine::Line2 lineB(b, b + Perpendicular(corner - b));
        std::optional<Vector2> centre = Engine::Line2::Intersection(lineA, lineB);
        // Edges in one straight line give parallel perpendiculars with no single crossing, so
        // there is no arc to draw and the corner stays.
        if (!centre)
        {
            output.Add(corner);
            return;
        }
        float arcRadius = Vector2::Distance(*centre, a);
        if (n < 0)
        {
            // Chords stray at most 0.25 from the arc.
            float span = (arcRadius + extra) * scale;
            // A chord covering the angle 2x strays span * (1 - cos x) from its arc, so this x is
            // the half angle at which that reaches 0.25. A full circle then takes pi / x chords
            // and a quarter takes a fourth of them, with one point fewer than chords in between.
            // For a span of 20, x is about 0.158, pi / x about 19.8, and the result is 3.96,
            // rounded up to 4.
            float x = MathHelpers::Acos(1.0f - 0.25f / span);
            // A span below 0.125 puts the argument under -1, where the arc cosine has no value; an
            // arc that small needs no points in between. The test also keeps NaN out of the
            // integer cast.
            if (std::isnan(x))
                n = 0;
            else
                n = static_cast<int32_t>(
                    MathHelpers::Clamp(MathHelpers::Ceiling((3.1415927f / x - 4.0f) / 4.0f), 0.0f, 50.0f));
        }
        output.Add(a);
        float angleA = MathHelpers::Atan2(a.Y - centre->Y, a.X - centre->X);
        float angleB = MathHelpers::Atan2(b.Y - centre->Y, b.X - centre->X);
        // The difference has to be wrapped for the arc to take the short way round: from 170 to
        // -170 degrees is a step of 20, not -340.
        float delta = MathHelpers::NormalizeAngle(angleB - angleA);
        // The n points split the arc into n + 1 equal steps: a 90 degree arc with n = 2 gets
        // points at 30 and 60 degrees. The ends are added as a and b themselves, so they stay on
        // the edges without trigonometric rounding.
        for (int32_t i = 1; i <= n; ++i)
        {
            float angle = angleA + delta * static_cast<float>(i) / static_cast<float>(n + 1);
            output.Add(*centre + Vector2(MathHelpers::Cos(angle), MathHelpers::Sin(angle)) * arcRadius);
        }
        output.Add(b);
    }

    // Appends to output without clearing it. Each step rounds the middle one of three successive
    // corners, so a closed outline starts with corner 1 and ends with corner 0. An open one leaves
    // out its first and last corners, and with fewer than three corners adds nothing.
    void ShapeGeometry::RoundCorners(const Corners& corners, bool closed, Points& output, float scale, float extra)
    {
        int count = closed ? corners.Count() : corners.Count() - 2;
        for (int i = 0; i < count; ++i)
        {
            const CornerPoint& a = corners[i];
            const CornerPoint& b = corners[(i + 1) % corners.Count()];
            const CornerPoint& c = corners[(i + 2) % corners.Count()];
            RoundCorner(b.Segments, output, a.Position, b.Position, c.Position, b.Radius, scale, extra);
        }
    }

    // Compacts the list in place: j never passes i, so no point is overwritten before it is read.
    // A, A, B, B, A becomes A, B, A.
    void ShapeGeometry::RemoveConsecutiveDuplicates(Points& points)
    {
        int j = 0;
        Vector2 last;
        for (int i = 0; i < points.Count(); ++i)
        {
            Vector2 p = points[i];
            // The j == 0 test keeps the first point even if it equals the initial value of last.
            if (j == 0 || p != last)
            {
                points[j++] = p;
                last = p;
            }
        }
        points.Count(j);
    }

    // Appends triangles to indices, counted from the first point. Convex outlines take the
    // shortest-cut route; others are cut corner by corner from the end of the list, going by the
    // direction of the turn.
    void ShapeGeometry::Triangulate(const Points& points, Indices& indices)
    {
        Indices& work = GetShapeScratch().work;
        work.Count(points.Count());
        // Indices are 16-bit, so an outline may have at most 65536 points.
        for (int i = 0; i < work.Count(); ++i)
            work[i] = static_cast<uint16_t>(i);
        if (IsConvex(points))
        {
            ClipShortestEars(points, work, indices);
            return;
        }
        int n = work.Count() - 1;
        while (n >= 3)
        {
            int count = work.Count();
            uint16_t prev = work[(n - 1 + count) % count], cur = work[n], next = work[(n + 1) % count];
            Vector2 p0 = points[prev], p1 = points[cur], p2 = points[next];
            float cross = Vector2::Cross(p1 - p0, p2 - p1);
            // A zero turn is cut as well, which removes points on a straight run as triangles
            // without area.
            if (cross >= 0.0f)
            {
                indices.Add(prev);
                indices.Add(cur);
                indices.Add(next);
                work.RemoveAt(n);
                // Starts again from the end, because removing a corner changes the turns at its
                // neighbours and one passed over before may now be cut.
                n = work.Count() - 1;
            }
            else
            {
                --n;
            }
        }
        // The last three corners form the final triangle. Outlines with fewer than three points
        // skip the loop and add nothing here.
        if (work.Count() == 3)
        {
            indices.Add(work[0]);
            indices.Add(work[1]);
            indices.Add(work[2]);
        }
    }

    // Multiplies the four colours of each point by a grey that depends on how far the edge faces
    // the light. With scale and offset 0.5 and light (-1, -2) normalised, an edge running along
    // (1, 0) has the outward side (0, -1), a dot product of 0.894 and a grey of 0.947; the
    // opposite edge gets 0.053. Only colours change, so later points still read the right
    // positions.
    void ShapeGeometry::ShadeVertices(PolylineStroke::Vertices& vertices, bool closed, bool flat, const Vector2& light,
                                      float shadeScale, float shadeOffset)
    {
        int count = vertices.Count();
        for (int i = 0; i < count; ++i)
        {
            ShapeVertex v = vertices[i];
            int next = closed ? (i + 1) % count : std::min(i + 1, count - 1);
            Vector2 d;
            if (flat)
            {
                // Flat shading uses just the edge that leaves the point; the other branch blends
                // the edges on both sides.
                d = Vector2::Normalize(vertices[next].Position - v.Position);
            }
            else
            {
                int prev = closed ? (i - 1 + count) % count : std::max(i - 1, 0);
                // Equal positions give a zero direction rather than normalising a zero vector.
                // This covers the ends of an open line, where prev or next is the point itself and
                // the other side alone decides.
                Vector2 d1 = v.Position == vertices[prev].Position
                                 ? Vector2(0.0f, 0.0f)
                                 : Vector2::Normalize(v.Position - vertices[prev].Position);
                Vector2 d2 = vertices[next].Position == v.Position
                                 ? Vector2(0.0f, 0.0f)
                                 : Vector2::Normalize(vertices[next].Position - v.Position);
                d = Vector2::Normalize(d1 + d2);
            }
            Vector2 outward(d.Y, -d.X);
            float g = shadeScale * Vector2::Dot(outward, light) + shadeOffset;
            Color grey(Engine::Vector3(g, g, g));
            for (Color& c : v.Colors)
                c = c * grey;
            vertices[i] = v;
        }
    }

    // Appends one record per point with the same values throughout, so the records line up with
    // the normals of the same outline. Callers clear the list first when they want a fresh band.
    void ShapeGeometry::MakeShapeVertices(const Points& points, Color c0, Color c1, Color c2, Color c3,
                                          PolylineStroke::Vertices& output, float negativeInner, float positiveInner,
                                          float negativeOuter, float positiveOuter, float textureLength,
                                          float maxNormalLength)
    {
        for (int i = 0; i < points.Count(); ++i)
        {
            ShapeVertex v;
            v.Position = points[i];
            v.NegativeInner = negativeInner;
            v.PositiveInner = positiveInner;
            v.NegativeOuter = negativeOuter;
            v.PositiveOuter = positiveOuter;
            v.Colors = {c0, c1, c2, c3};
            v.TextureLength = textureLength;
            v.MaxNormalLength = maxNormalLength;
            output.Add(v);
        }
    }

    // Draws the outline band, then the fill inside it, then the soft edges. The sign of
    // outlineWidth leaves the geometry alone and just turns the light round, which swaps the
    // bright and dark sides.
    void ShapeGeometry::DrawShape(Engine::SolidBatch2D& batch, const Corners& corners, float scale, float feather,
                                  float outlineWidth, bool flat, Color fill, Color outline, float shadeScale,
                                  float shadeOffset)
    {
        bool outlined = outline != Color::Transparent && outlineWidth != 0.0f;
        if (!outlined && fill == Color::Transparent)
            return;
        ShapeScratch& s = GetShapeScratch();
        float width = std::fabs(outlineWidth);
        // The width goes in as extra radius for choosing the number of arc points; it does not
        // move the outline.
        PrepareOutline(s, corners, scale, width);
        s.fillIndices.Clear();

        // Each band is built from the same outline and normals, so bands that share a distance
        // also share an edge.
        auto band = [&](float negativeInner, float positiveInner, float negativeOuter, float positiveOuter, Color c0,
                        Color c1, Color c2, Color c3, bool shade, const Vector2& light)
        {
            s.records.Clear();
            MakeShapeVertices(s.outline, c0, c1, c2, c3, s.records, negativeInner, positiveInner, negativeOuter,
                              positiveOuter, 0.0f, Infinity);
            if (shade)
                ShadeVertices(s.records, true, flat, light, shadeScale, shadeOffset);
            PolylineStroke::Stroke(batch, s.records, s.normals, nullptr, true, flat);
        };

        if (outlined)
        {
            Vector2 light = Vector2::Normalize(outlineWidth > 0.0f ? Vector2(-1.0f, -2.0f) : Vector2(1.0f, 2.0f));
            band(0.0f, 0.0f, 0.0f, width, outline, outline, outline, outline, true, light);
            s.inner.Count(s.outline.Count());
            // Moves each point inwards by the same normal and width as the band's far edge, so the
            // fill begins where the band ends. A corner at (0, 0) with the normal (1, 1) and a
            // width of 2 moves to (2, 2).
            for (int i = 0; i < s.outline.Count(); ++i)
                s.inner[i] = s.outline[i] + s.normals[i] * width;
            Triangulate(s.inner, s.fillIndices);
            AppendFill(batch, s.inner, s.fillIndices, fill);
            if (feather > 0.0f)
            {
                // Fades the band's inner edge out over the fill: with a width of 2 and a feather
                // of 1 it runs from 2 to 3. It is added after the fill so that it lies on top.
                band(0.0f, width, 0.0f, width + feather, outline, outline, Color::Transparent, Color::Transparent, true,
                     light);
                // Fades the outer edge on the other side of the line, from the outline out to the
                // feather distance.
                band(0.0f, 0.0f, feather, 0.0f, outline, outline, Color::Transparent, Color::Transparent, true, light);
            }
        }
        else
        {
            // Without a band the fill reaches the outline itself, and its soft edge takes the
            // unshaded fill colour.
            Triangulate(s.outline, s.fillIndices);
            AppendFill(batch, s.outline, s.fillIndices, fill);
            if (feather > 0.0f)
                band(0.0f, 0.0f, feather, 0.0f, fill, fill, Color::Transparent, Color::Transparent, false, Vector2());
        }
    }

    // rimWidth decides how the inside is covered: a finite value draws just a band of that width
    // along the outline and skips the triangulation, while infinity or NaN fills the whole shape.
    void ShapeGeometry::FillShape(Engine::SolidBatch2D& batch, const Corners& corners, float scale, float bandWidth,
                                  Color color, float rimWidth)
    {
        ShapeScratch& s = GetShapeScratch();
        PrepareOutline(s, corners, scale, bandWidth);
        s.records.Clear();
        MakeShapeVertices(s.outline, color, Color::Transparent, Color::Transparent, Color::Transparent, s.records, 0.0f,
                          0.0f, bandWidth, 0.0f, 0.0f, Infinity);
        PolylineStroke::Stroke(batch, s.records, s.normals, nullptr, true, true);
        if (std::isfinite(rimWidth))
        {
            // A band inside the outline, its inner edge parallel to the outline's sides (the normals are
            // mitred): the same pixels along the outline as the whole fill.
            s.records.Clear();
            MakeShapeVertices(s.outline, color, color, color, color, s.records, 0.0f, 0.0f, 0.0f, rimWidth, 0.0f,
                              Infinity);
            PolylineStroke::Stroke(batch, s.records, s.normals, nullptr, true, true);
            return;
        }
        s.fillIndices.Clear();
        Triangulate(s.outline, s.fillIndices);
        AppendFill(batch, s.outline, s.fillIndices, color);
    }

    // Texture coordinates come from the drawn positions, so the pattern is anchored to the
    // coordinate origin and not to the shape. The batch must have a texture, since its size is
    // read here, and textureScale must not be zero.
    void ShapeGeometry::DrawTexturedShape(Engine::TexturedBatch2D& batch, const Corners& corners,
                                          const Vector2& textureScale, const Vector2& textureOffset, float scale,
                                          float feather, float outlineWidth, bool flat, Color fill, Color outline,
                                          float shadeScale, float shadeOffset)
    {
        Engine::SolidBatch2D& scratch = GetShapeScratch().texturedScratch;
        // The scratch batch still holds the previous shape.
        scratch.Clear();
        DrawShape(scratch, corners, scale, feather, outlineWidth, flat, fill, outline, shadeScale, shadeOffset);
        Vector2 size(static_cast<float>(batch.Texture->Width()), static_cast<float>(batch.Texture->Height()));
        // One texture repeat covers textureScale * size units: with a width of 64 and a scale of 2
        // that is 128, so x = 32 maps to 0.25 before the offset, which is counted in repeats.
        Vector2 factor = 1.0f / (textureScale * size);
        int base = batch.TriangleVertices.Count();
        for (int i = 0; i < scratch.TriangleVertices.Count(); ++i)
        {
            const Engine::ColorVertex& v = scratch.TriangleVertices[i];
            Vector2 p(v.Position.X, v.Position.Y);
            batch.TriangleVertices.Add(Engine::ColorTextureVertex(v.Position, v.Color, p * factor + textureOffset));
        }
        // The scratch batch's indices count from the start of their own ranges: each range goes over
        // as one group, placed by the target batch in ranges of its own.
        const auto& ranges = scratch.TriangleRanges().Ranges();
        int indexCount = scratch.TriangleIndices.Count();
        for (size_t r = 0; r < ranges.size(); ++r)
        {
            int start = std::min(ranges[r].IndexStart, indexCount);
            // A range ends where the next one starts, and the last one at the end of the list:
            // starts 0 and 300 with 420 indices give 0 to 299 and 300 to 419. The clamps keep the
            // span inside the list.
            int end = r + 1 < ranges.size() ? std::min(ranges[r + 1].IndexStart, indexCount) : indexCount;
            // VertexBase turns a range's index into a scratch vertex number and base moves that
            // into the target: index 5 with VertexBase 1000 and base 200 is vertex 1205. Empty
            // ranges are skipped.
            if (end > start)
                batch.AddTriangleIndices(base + ranges[r].VertexBase, std::span(scratch.TriangleIndices.Array() + start,
                                                                                static_cast<size_t>(end - start)));
        }
    }

    // A negative segments value lets RoundCorner choose the number of arc points from the size and
    // scale.
    void ShapeGeometry::DrawRoundedRectangle(Engine::SolidBatch2D& batch, const Vector2& min, const Vector2& max,
                                             float scale, float feather, float outlineWidth, float cornerRadius,
                                             int32_t segments, bool flat, Color fill, Color outline, float shadeScale,
                                             float shadeOffset)
    {
        ShapeScratch& s = GetShapeScratch();
        FillRectangleCorners(s.rectangle, min, max, cornerRadius, segments);
        DrawShape(batch, s.rectangle, scale, feather, outlineWidth, flat, fill, outline, shadeScale, shadeOffset);
    }

    // Because the texture follows positions, neighbouring rectangles with the same texture, scale
    // and offset continue one pattern across their shared edge.
    void ShapeGeometry::DrawTexturedRoundedRectangle(Engine::TexturedBatch2D& batch, const Vector2& min,
                                                     const Vector2& max, const Vector2& textureScale,
                                                     const Vector2& textureOffset, float scale, float feather,
                                                     float outlineWidth, float cornerRadius, int32_t segments,
                                                     bool flat, Color fill, Color outline, float shadeScale,
                                                     float shadeOffset)
    {
        ShapeScratch& s = GetShapeScratch();
        FillRectangleCorners(s.rectangle, min, max, cornerRadius, segments);
        DrawTexturedShape(batch, s.rectangle, textureScale, textureOffset, scale, feather, outlineWidth, flat, fill,
                          outline, shadeScale, shadeOffset);
    }
} // namespace Game
