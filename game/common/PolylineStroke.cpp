/*
 * Draws polylines as quads, up to two per segment, one on each side of the line. The overloads
 * that take plain points first copy their settings into per-point records; normals are then
 * computed for each point, and ForEachSegment pairs neighbouring records and normals for the solid
 * or textured drawing code. Working lists live in one static scratch object, so strokes that use
 * it must not overlap in time. Separately, the clip methods cut a polyline's start or end back to
 * the border of a rectangle or circle.
 */
#include "game/common/PolylineStroke.h"

#include "engine/graphics/SolidBatch2D.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Ray2.h"

namespace Game
{
    using Engine::Color;
    using Engine::Vector2;

    namespace
    {
        // Lists reused between strokes to save allocations. Their contents last only until the
        // next stroke that uses them, so a caller must finish with them before starting another.
        struct Scratch
        {
            PolylineStroke::Points positions;
            PolylineStroke::Points normals;
            PolylineStroke::Vertices records;
        };

        Scratch& GetScratch()
        {
            static Scratch scratch;
            return scratch;
        }

        void FillRecords(PolylineStroke::Vertices& records, const PolylineStroke::Points& points, float negativeInner,
                         float positiveInner, float negativeOuter, float positiveOuter, Color c0, Color c1, Color c2,
                         Color c3, float textureLength, float maxNormalLength)
        {
            // The list is reused, so its count is set to match the points and the loop below
            // overwrites whatever an earlier stroke left in the records.
            records.Count(points.Count());
            for (int i = 0; i < points.Count(); ++i)
            {
                ShapeVertex& v = records[i];
                v.Position = points[i];
                v.NegativeInner = negativeInner;
                v.PositiveInner = positiveInner;
                v.NegativeOuter = negativeOuter;
                v.PositiveOuter = positiveOuter;
                v.Colors = {c0, c1, c2, c3};
                v.TextureLength = textureLength;
                v.MaxNormalLength = maxNormalLength;
            }
        }

        // The segment's end normals, each replaced by the segment's own normal when longer than its
        // record accepts.
        void SegmentNormals(const ShapeVertex& a, const ShapeVertex& b, Vector2& nA, Vector2& nB)
        {
            // A mitre normal grows as the corner sharpens. A right-angle turn gives a length of
            // about 1.41; with MaxNormalLength 1.2 it is replaced by the segment's unit normal.
            // Each neighbouring segment then uses its own normal there, so their edges no longer
            // meet in a shared mitre point.
            if (nA.Length() > a.MaxNormalLength)
                nA = PolylineStroke::SegmentNormal(b.Position - a.Position);
            if (nB.Length() > b.MaxNormalLength)
                nB = PolylineStroke::SegmentNormal(b.Position - a.Position);
        }

        // Calls emit(a, b, nA, nB, x) for every segment drawn: a and b its end records, nA and nB their
        // normals after the length cap, x the record whose colours the far end takes.
        template <typename Emit>
        void ForEachSegment(const PolylineStroke::Vertices& vertices, const PolylineStroke::Points& normals,
                            const PolylineStroke::Mask* mask, bool closed, bool flat, Emit emit)
        {
            // The count comes from the normals, so the vertex list must be at least as long. Four
            // points give four segments when closed, the last running from point 3 to point 0, and
            // three when open. With no points the loop does not run.
            int n = normals.Count();
            int segments = closed ? n : n - 1;
            for (int i = 0; i < segments; ++i)
            {
                // Entry i of the mask belongs to the segment from point i to the next one, not to
                // a point. A closed line therefore needs as many entries as points, an open one
                // needs one fewer.
                if (mask != nullptr && !(*mask)[i])
                    continue;
                const ShapeVertex& a = vertices[i];
                const ShapeVertex& b = vertices[(i + 1) % n];
                Vector2 nA = normals[i], nB = normals[(i + 1) % n];
                SegmentNormals(a, b, nA, nB);
                // With flat, the far end takes the near record's colours, so the segment does not
                // blend along its length; distances and positions still come from b.
                emit(a, b, nA, nB, flat ? a : b);
            }
        }

        // The normals of the records' positions, in the scratch list.
        const PolylineStroke::Points& NormalsOf(const PolylineStroke::Vertices& vertices,
                                                const PolylineStroke::Mask* mask, bool closed)
        {
            Scratch& s = GetScratch();
            s.positions.Count(vertices.Count());
            for (int i = 0; i < vertices.Count(); ++i)
                s.positions[i] = vertices[i].Position;
            // ComputeNormals appends, so normals left by an earlier stroke must go first or the
            // indices would no longer match the points.
            s.normals.Clear();
            PolylineStroke::ComputeNormals(s.positions, mask, closed, s.normals);
            return s.normals;
        }

        // Cuts away the leading part of the line that lies inside the shape and returns how many
        // points the list lost. The point moved onto the border is not counted, as it stays in the
        // list.
        template <typename Shape> int Clip(PolylineStroke::Points& points, const Shape& shape)
        {
            int before = points.Count();
            int i = 0;
            while (i < points.Count() && shape.Contains(points[i]))
                ++i;
            // With every point inside, nothing of the line is left. An empty list also lands here
            // and returns 0.
            if (i == points.Count())
            {
                points.Count(0);
            }
            else if (i > 0)
            {
                // Keeps the last inside point as points[0] and the first outside one as points[1].
                // With five points of which the first three are inside, i is 3, two points go, and
                // the result is 2.
                points.RemoveRange(0, i - 1);
                Vector2 direction = Vector2::Normalize(points[0] - points[1]);
                // The ray starts outside and runs back towards the inside point, so it meets the
                // border where the line enters the shape. If no intersection is reported, the
                // distance 0 puts points[0] onto points[1].
                float distance = Engine::Ray2(points[1], direction).Intersection(shape).value_or(0.0f);
                points[0] = points[1] + direction * distance;
            }
            return before - points.Count();
        }

        // Reversing turns the end into the start, so one clipping routine serves both; the second
        // reversal restores the caller's order.
        template <typename Shape> int ClipEndOf(PolylineStroke::Points& points, const Shape& shape)
        {
            points.Reverse();
            int removed = Clip(points, shape);
            points.Reverse();
            return removed;
        }
    } // namespace

    bool ShapeVertex::Equals(const ShapeVertex& o) const
    {
        // Floats are compared exactly, without a tolerance, so a record holding a NaN is not even
        // equal to itself. Colours are compared by their packed values.
        return Position == o.Position && NegativeInner == o.NegativeInner && PositiveInner == o.PositiveInner &&
               NegativeOuter == o.NegativeOuter && PositiveOuter == o.PositiveOuter &&
               TextureLength == o.TextureLength && MaxNormalLength == o.MaxNormalLength &&
               Colors[0].PackedValue == o.Colors[0].PackedValue && Colors[1].PackedValue == o.Colors[1].PackedValue &&
               Colors[2].PackedValue == o.Colors[2].PackedValue && Colors[3].PackedValue == o.Colors[3].PackedValue;
    }

    Vector2 PolylineStroke::SegmentNormal(const Vector2& direction)
    {
        // A quarter turn of the unit direction: (3, 0) becomes (1, 0) and then (0, 1). The
        // positive side of a stroke lies along this vector, the negative side against it.
        Vector2 n = Vector2::Normalize(direction);
        return Vector2(-n.Y, n.X);
    }

    Vector2 PolylineStroke::MiterNormal(const Vector2& incoming, const Vector2& outgoing)
    {
        Vector2 n = Vector2::Normalize(incoming);
        float angle = Vector2::Angle(n, outgoing);
        // The angle between the segments sets how far the normal leans along the incoming one. On
        // a straight run the angle is 0 and t is huge, so the plain normal remains. For incoming
        // (1, 0) and an angle of pi/2, t is 1 and the result is (-1, 1): longer than a unit, so
        // that an offset by distance d stays d away from both segments.
        float t = Engine::MathHelpers::Tan((3.1415927f - angle) / 2.0f);
        return Vector2(-n.Y, n.X) - n / t;
    }

    // Appends exactly one normal per point, so the output lines up with the points only if the
    // caller passes it empty.
    void PolylineStroke::ComputeNormals(const Points& points, const Mask* mask, bool closed, Points& output)
    {
        int count = points.Count();
        auto corner = [&](int prev, int i, int next)
        {
            // The segments meeting at point i are prev and i. Only when both are masked out is the
            // normal unused and set to zero; if one is drawn, the corner keeps its mitre.
            if (mask != nullptr && !(*mask)[prev] && !(*mask)[i])
                output.Add(Vector2(0.0f, 0.0f));
            else
                output.Add(MiterNormal(points[i] - points[prev], points[next] - points[i]));
        };
        if (closed)
        {
            // Indices wrap round: with four points, corner 0 uses points 3, 0 and 1, and corner 3
            // uses 2, 3 and 0. Adding count before the remainder keeps the index from going
            // negative.
            for (int i = 0; i < count; ++i)
                corner((i + count - 1) % count, i, (i + 1) % count);
            return;
        }
        // A single point has no segment to take a direction from; a zero normal still keeps the
        // two lists the same length.
        if (count < 2)
        {
            for (int i = 0; i < count; ++i)
                output.Add(Vector2(0.0f, 0.0f));
            return;
        }
        // The ends of an open line have one segment each, so they take its plain normal instead of
        // a mitre, which squares off the stroke there.
        output.Add(mask == nullptr || (*mask)[0] ? SegmentNormal(points[1] - points[0]) : Vector2(0.0f, 0.0f));
        for (int i = 1; i < count - 1; ++i)
            corner(i - 1, i, i + 1);
        // The last segment has the index count - 2, as it is named after its starting point.
        output.Add(mask == nullptr || (*mask)[count - 2] ? SegmentNormal(points[count - 1] - points[count - 2])
                                                         : Vector2(0.0f, 0.0f));
    }

    void PolylineStroke::Stroke(Engine::SolidBatch2D& batch, const Vertices& vertices, const Points& normals,
                                const Mask* mask, bool closed, bool flat)
    {
        ForEachSegment(vertices, normals, mask, closed, flat,
                       [&](const ShapeVertex& a, const ShapeVertex& b, Vector2 nA, Vector2 nB, const ShapeVertex& x)
                       {
                           Vector2 pA = a.Position, pB = b.Position;
                           // A side whose outer distance is 0 at both ends has no width and is
                           // skipped. The corners run outer and inner at a, then inner and outer
                           // at b, and the colours must follow the same order.
                           if (a.NegativeOuter != 0.0f || b.NegativeOuter != 0.0f)
                               batch.QueueQuad(pA - nA * a.NegativeOuter, pA - nA * a.NegativeInner,
                                               pB - nB * b.NegativeInner, pB - nB * b.NegativeOuter, 0.0f,
                                               a.Colors[3], a.Colors[1], x.Colors[1], x.Colors[3]);
                           if (a.PositiveOuter != 0.0f || b.PositiveOuter != 0.0f)
                               batch.QueueQuad(pA + nA * a.PositiveOuter, pA + nA * a.PositiveInner,
                                               pB + nB * b.PositiveInner, pB + nB * b.PositiveOuter, 0.0f,
                                               a.Colors[3], a.Colors[1], x.Colors[1], x.Colors[3]);
                       });
    }

    void PolylineStroke::Stroke(Engine::SolidBatch2D& batch, const Vertices& vertices, const Mask* mask, bool closed,
                                bool flat)
    {
        Stroke(batch, vertices, NormalsOf(vertices, mask, closed), mask, closed, flat);
    }

    void PolylineStroke::Stroke(Engine::SolidBatch2D& batch, const Points& points, const Mask* mask, bool closed,
                                bool flat, float negativeInner, float positiveInner, float negativeOuter,
                                float positiveOuter, Color c0, Color c1, Color c2, Color c3, float maxNormalLength)
    {
        // The solid path never reads the texture length, so the records get 0 for it.
        Scratch& s = GetScratch();
        FillRecords(s.records, points, negativeInner, positiveInner, negativeOuter, positiveOuter, c0, c1, c2, c3, 0.0f,
                    maxNormalLength);
        s.normals.Clear();
        ComputeNormals(points, mask, closed, s.normals);
        // The overload that takes ready normals leaves the scratch lists alone, so they can be
        // passed to it directly.
        Stroke(batch, s.records, s.normals, mask, closed, flat);
    }

    void PolylineStroke::Stroke(Engine::SolidBatch2D& batch, const Points& points, const Mask* mask, bool closed,
                                bool flat, float innerDistance, float outerDistance, Color innerColor, Color outerColor,
                                float maxNormalLength)
    {
        // Uses the same distances on both sides. Inner 0 makes the two quads meet on the line
        // itself; inner 2 and outer 3 draw two bands of width 1, each starting 2 away from it.
        Stroke(batch, points, mask, closed, flat, innerDistance, innerDistance, outerDistance, outerDistance,
               innerColor, innerColor, outerColor, outerColor, maxNormalLength);
    }

    void PolylineStroke::StrokeTextured(Engine::TexturedBatch2D& batch, const Vertices& vertices, const Points& normals,
                                        const Mask* mask, bool closed, bool flat, float startU)
    {
        // Carried from segment to segment so that the texture runs on without a jump. Masked
        // segments never reach the lambda and so do not advance it.
        float u = startU;
        ForEachSegment(vertices, normals, mask, closed, flat,
                       [&](const ShapeVertex& a, const ShapeVertex& b, Vector2 nA, Vector2 nB, const ShapeVertex& x)
                       {
                           Vector2 pA = a.Position, pB = b.Position;
                           float length = (pB - pA).Length();
                           // The segment's direction scaled to texture units: the dot product of
                           // an offset with it tells how far that corner is shifted in u. With a
                           // texture length of 20, a mitre corner lying 10 back along the segment
                           // gets u lowered by 0.5. TextureLength must not be 0 in a record that
                           // starts a drawn segment.
                           Vector2 g = ((pB - pA) / length) * (1.0f / a.TextureLength);
                           Vector2 baseA(u, 0.5f);
                           // A segment of length 30 with texture length 20 moves u on by 1.5, and
                           // the next drawn segment starts there.
                           u = u + length / a.TextureLength;
                           Vector2 baseB(u, 0.5f);
                           auto tc = [&](const Vector2& base, const Vector2& offset, float w)
                           { return base + Vector2(Vector2::Dot(offset, g), w); };

                           if (a.NegativeOuter > 0.0f || b.NegativeOuter != 0.0f)
                           {
                               Vector2 o1 = -(nA * a.NegativeOuter), o2 = -(nA * a.NegativeInner),
                                       o3 = -(nB * b.NegativeInner), o4 = -(nB * b.NegativeOuter);
                               batch.QueueQuad(pA + o1, pA + o2, pB + o3, pB + o4, 0.0f, tc(baseA, o1, -0.5f),
                                               tc(baseA, o2, -0.5f * a.NegativeInner / a.NegativeOuter),
                                               tc(baseB, o3, -0.5f * b.NegativeInner / b.NegativeOuter),
                                               tc(baseB, o4, -0.5f),
                                               a.Colors[3], a.Colors[1], x.Colors[1], x.Colors[3]);
                           }
                           if (a.PositiveOuter != 0.0f || b.PositiveOuter != 0.0f)
                           {
                               Vector2 o1 = nA * a.PositiveOuter, o2 = nA * a.PositiveInner, o3 = nB * b.PositiveInner,
                                       o4 = nB * b.PositiveOuter;
                               // Across the line, v is 0.5 at the centre and 1 at this outer edge.
                               // The inner edge gets its share by distance: inner 2 and outer 8
                               // give 0.5 + 0.5 * 2 / 8 = 0.625.
                               batch.QueueQuad(pA + o1, pA + o2, pB + o3, pB + o4, 0.0f, tc(baseA, o1, 0.5f),
                                               tc(baseA, o2, 0.5f * a.PositiveInner / a.PositiveOuter),
                                               tc(baseB, o3, 0.5f * b.PositiveInner / b.PositiveOuter),
                                               tc(baseB, o4, 0.5f),
                                               a.Colors[3], a.Colors[1], x.Colors[1], x.Colors[3]);
                           }
                       });
    }

    void PolylineStroke::StrokeTextured(Engine::TexturedBatch2D& batch, const Vertices& vertices, const Mask* mask,
                                        bool closed, bool flat, float startU)
    {
        StrokeTextured(batch, vertices, NormalsOf(vertices, mask, closed), mask, closed, flat, startU);
    }

    void PolylineStroke::StrokeTextured(Engine::TexturedBatch2D& batch, const Points& points, const Mask* mask,
                                        bool closed, bool flat, float negativeInner, float positiveInner,
                                        float negativeOuter, float positiveOuter, Color c0, Color c1, Color c2,
                                        Color c3, float textureLength, float startU, float maxNormalLength)
    {
        Scratch& s = GetScratch();
        FillRecords(s.records, points, negativeInner, positiveInner, negativeOuter, positiveOuter, c0, c1, c2, c3,
                    textureLength, maxNormalLength);
        // The normals are computed from the caller's points after the records are filled, so
        // points must not be one of the scratch lists.
        s.normals.Clear();
        ComputeNormals(points, mask, closed, s.normals);
        StrokeTextured(batch, s.records, s.normals, mask, closed, flat, startU);
    }

    void PolylineStroke::StrokeTextured(Engine::TexturedBatch2D& batch, const Points& points, const Mask* mask,
                                        bool closed, bool flat, float innerDistance, float outerDistance,
                                        Color innerColor, Color outerColor, float textureLength, float startU,
                                        float maxNormalLength)
    {
        StrokeTextured(batch, points, mask, closed, flat, innerDistance, innerDistance, outerDistance, outerDistance,
                       innerColor, innerColor, outerColor, outerColor, textureLength, startU, maxNormalLength);
    }

    int PolylineStroke::ClipStart(Points& points, const Engine::BoundingRectangle& rectangle)
    {
        return Clip(points, rectangle);
    }
    int PolylineStroke::ClipStart(Points& points, const Engine::BoundingCircle& circle)
    {
        return Clip(points, circle);
    }
    int PolylineStroke::ClipEnd(Points& points, const Engine::BoundingRectangle& rectangle)
    {
        return ClipEndOf(points, rectangle);
    }
    int PolylineStroke::ClipEnd(Points& points, const Engine::BoundingCircle& circle)
    {
        return ClipEndOf(points, circle);
    }
} // namespace Game
