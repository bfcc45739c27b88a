/*
 * Turns 2D shapes into coloured vertices and indices held in the buffers inherited from
 * SolidBatch. Outlines go to the line side and filled shapes to the triangle side, while ellipses
 * and rings are first cut into straight segments by the shared curve helpers. The simpler
 * overloads forward to the one that takes a colour per vertex. Queueing only gathers geometry;
 * Flush passes it on together with the viewport matrix read at that moment.
 */
#include "engine/graphics/SolidBatch2D.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/RenderState.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
    namespace
    {
        Vector3 At(Vector2 p, float depth)
        {
            return Vector3(p.X, p.Y, depth);
        }

        // Angle 0 is the top because the cosine is negated and y grows downwards. With center
        // (100, 100) and radius (10, 20), angle 0 gives (100, 80) and a quarter turn gives (110,
        // 100).
        Vector2 CurvePoint(Vector2 center, Vector2 radius, float angle)
        {
            return Vector2(center.X + radius.X * std::sin(angle), center.Y + radius.Y * -std::cos(angle));
        }

        // Spreads the angles evenly, with i = 0 at startAngle and i = segments at endAngle. The
        // division needs a nonzero count, so callers replace 0 before they get here.
        float CurveAngle(int i, int segments, float startAngle, float endAngle)
        {
            float t = static_cast<float>(i) / static_cast<float>(segments);
            return startAngle + (endAngle - startAngle) * t;
        }
        // The outline of an elliptic arc, or the fan of triangles from its center that fills it.
        void QueueCurve(SolidBatch2D& batch, bool filled, Vector2 center, Vector2 radius, float depth, Color color,
                        int segments, float startAngle, float endAngle)
        {
            // Zero must be resolved before the sign test and the first CurveAngle call; the
            // computed count is at least 3.
            if (segments == 0)
                segments = SolidBatch2D::CalculateSegmentsCount(radius, startAngle, endAngle);
            if (segments < 0)
                return;
            // q carries the end of one segment to the start of the next, so neighbours share the
            // exact same point and leave no gap.
            Vector2 q = CurvePoint(center, radius, CurveAngle(0, segments, startAngle, endAngle));
            for (int i = 1; i <= segments; ++i)
            {
                Vector2 p = CurvePoint(center, radius, CurveAngle(i, segments, startAngle, endAngle));
                if (filled)
                    batch.QueueTriangle(q, p, center, depth, color);
                else
                    batch.QueueLine(q, p, depth, color);
                q = p;
            }
        }
    }

    // Premultiplied blending expects colours whose RGB is already multiplied by alpha. With
    // culling off, shapes may be wound either way, as happens when the corners of a quad are
    // swapped.
    SolidBatch2D::SolidBatch2D()
    {
        DepthStencilState = DepthStencilState::None();
        RasterizerState = RasterizerState::CullNoneScissor();
        BlendState = BlendState::PremultipliedAlpha();
    }

    void SolidBatch2D::QueueLine(Vector2 p1, Vector2 p2, float depth, Color color)
    {
        QueueLine(p1, p2, depth, color, color);
    }

    void SolidBatch2D::QueueLine(Vector2 p1, Vector2 p2, float depth, Color color1, Color color2)
    {
        uint16_t* indices;
        ColorVertex* v = AddLine(indices);
        v[0] = ColorVertex(At(p1, depth), color1);
        v[1] = ColorVertex(At(p2, depth), color2);
    }

    void SolidBatch2D::QueueLineStrip(std::span<const Vector2> points, float depth, Color color)
    {
        // Taken before the vertices are added, because indices count from the start of the whole
        // buffer. With 10 vertices already queued, three points give the pairs (10, 11) and (11,
        // 12).
        int start = LineVertices.Count();
        for (const Vector2& p : points)
            LineVertices.Add(ColorVertex(At(p, depth), color));
        // Casting the size to int and adding 1 to j keeps an empty span from wrapping around, so
        // no points or one point yield no line.
        for (int j = 0; j + 1 < static_cast<int>(points.size()); ++j)
            AddLineIndices(start + j, start + j + 1);
    }

    void SolidBatch2D::QueueRectangle(Vector2 corner1, Vector2 corner2, float depth, Color color)
    {
        // The four corners are stored once and shared by the edges; the last pair leads back to
        // start and closes the outline.
        int start = LineVertices.Count();
        LineVertices.Add(ColorVertex(Vector3(corner1.X, corner1.Y, depth), color));
        LineVertices.Add(ColorVertex(Vector3(corner1.X, corner2.Y, depth), color));
        LineVertices.Add(ColorVertex(Vector3(corner2.X, corner2.Y, depth), color));
        LineVertices.Add(ColorVertex(Vector3(corner2.X, corner1.Y, depth), color));
        AddLineIndices(start, start + 1);
        AddLineIndices(start + 1, start + 2);
        AddLineIndices(start + 2, start + 3);
        AddLineIndices(start + 3, start);
    }

    void SolidBatch2D::QueueTriangle(Vector2 p1, Vector2 p2, Vector2 p3, float depth, Color color)
    {
        QueueTriangle(p1, p2, p3, depth, color, color, color);
    }

    void SolidBatch2D::QueueTriangle(Vector2 p1, Vector2 p2, Vector2 p3, float depth, Color color1, Color color2,
                                     Color color3)
    {
        uint16_t* indices;
        ColorVertex* v = AddTriangle(indices);
        v[0] = ColorVertex(At(p1, depth), color1);
        v[1] = ColorVertex(At(p2, depth), color2);
        v[2] = ColorVertex(At(p3, depth), color3);
    }

    // The corners are opposite ends of a diagonal. The other two are placed between them to walk
    // the perimeter: (0, 0) and (10, 5) become (0, 0), (0, 5), (10, 5), (10, 0).
    void SolidBatch2D::QueueQuad(Vector2 corner1, Vector2 corner2, float depth, Color color)
    {
        QueueQuad(corner1, Vector2(corner1.X, corner2.Y), corner2, Vector2(corner2.X, corner1.Y), depth, color);
    }

    void SolidBatch2D::QueueQuad(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, float depth, Color color)
    {
        QueueQuad(p1, p2, p3, p4, depth, color, color, color, color);
    }

    // Points are expected in order around the perimeter, and each colour belongs to the point with
    // the same number.
    void SolidBatch2D::QueueQuad(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, float depth, Color color1,
                                 Color color2, Color color3, Color color4)
    {
        uint16_t* indices;
        ColorVertex* v = AddQuad(indices);
        v[0] = ColorVertex(At(p1, depth), color1);
        v[1] = ColorVertex(At(p2, depth), color2);
        v[2] = ColorVertex(At(p3, depth), color3);
        v[3] = ColorVertex(At(p4, depth), color4);
    }

    void SolidBatch2D::QueueEllipse(Vector2 center, Vector2 radius, float depth, Color color, int segments,
                                    float startAngle, float endAngle)
    {
        QueueCurve(*this, false, center, radius, depth, color, segments, startAngle, endAngle);
    }

    void SolidBatch2D::QueueEllipseFilled(Vector2 center, Vector2 radius, float depth, Color color, int segments,
                                          float startAngle, float endAngle)
    {
        QueueCurve(*this, true, center, radius, depth, color, segments, startAngle, endAngle);
    }

    // Fills the band between two curves around one center, blending from color1 on the radius1
    // curve to color2 on the radius2 curve.
    void SolidBatch2D::QueueRing(Vector2 center, Vector2 radius1, Vector2 radius2, float depth, Color color1,
                                 Color color2, int segments, float startAngle, float endAngle)
    {
        // The count is derived from radius1 alone; both curves use it so that their points pair up
        // at equal angles.
        if (segments == 0)
            segments = CalculateSegmentsCount(radius1, startAngle, endAngle);
        if (segments < 0)
            return;
        float a0 = CurveAngle(0, segments, startAngle, endAngle);
        Vector2 q1 = CurvePoint(center, radius1, a0);
        Vector2 q2 = CurvePoint(center, radius2, a0);
        for (int i = 1; i <= segments; ++i)
        {
            float a = CurveAngle(i, segments, startAngle, endAngle);
            Vector2 p1 = CurvePoint(center, radius1, a);
            Vector2 p2 = CurvePoint(center, radius2, a);
            // Each step covers the four-sided piece q1, p1, p2, q2, split into two triangles along
            // the edge from p1 to q2.
            QueueTriangle(q1, p1, q2, depth, color1, color1, color2);
            QueueTriangle(p1, p2, q2, depth, color1, color2, color2);
            q1 = p1;
            q2 = p2;
        }
    }

    void SolidBatch2D::QueueBatch(const SolidBatch2D& other, std::optional<Matrix> matrix, std::optional<Color> color)
    {
        QueueBatchTriangles(other, matrix, color);
        QueueBatchLines(other, matrix, color);
    }

    void SolidBatch2D::QueueBatchTriangles(const SolidBatch2D& other, std::optional<Matrix> matrix,
                                           std::optional<Color> color)
    {
        // An absent optional is passed as a null pointer; otherwise the pointer refers to this
        // call's own parameter and is valid only until it returns.
        AppendTriangles(other, matrix ? &*matrix : nullptr, color ? &*color : nullptr);
    }

    void SolidBatch2D::QueueBatchLines(const SolidBatch2D& other, std::optional<Matrix> matrix,
                                       std::optional<Color> color)
    {
        AppendLines(other, matrix ? &*matrix : nullptr, color ? &*color : nullptr);
    }

    void SolidBatch2D::Flush(bool clearAfterFlush)
    {
        Flush(clearAfterFlush, Vector4::One);
    }

    void SolidBatch2D::Flush(bool clearAfterFlush, const Vector4& color)
    {
        // The matrix is fetched here and not while queueing, so the viewport current at the flush
        // decides where the pixels land.
        SolidBatch::Flush(BatchRenderer2D::ViewportMatrix(), color, clearAfterFlush);
    }

    // A chord spanning the angle step departs from a circle of radius r by r * (1 - cos(step /
    // 2)); setting that to 0.33 and solving gives step. For r = 100 the step is about 0.1625, so a
    // full turn needs 38.7, rounded up to 39.
    int SolidBatch2D::CalculateSegmentsCount(Vector2 radius, float startAngle, float endAngle)
    {
        float r = std::max(std::fabs(radius.X), std::fabs(radius.Y));
        // Written as a negation so that a NaN r also returns 3. Past this point 0.33 / r is below
        // 1, which keeps the acos argument within its domain.
        if (!(r > 0.33f))
            return 3;
        float step = 2.0f * std::acos(1.0f - 0.33f / r);
        float n = std::ceil(std::fabs(endAngle - startAngle) / step);
        if (!(n >= 3.0f))
            return 3;
        // The cap is applied before the conversion: for a huge radius step rounds to 0 and n
        // becomes infinite, which an int cannot hold.
        return static_cast<int>(std::min(n, 1000.0f));
    }
}
