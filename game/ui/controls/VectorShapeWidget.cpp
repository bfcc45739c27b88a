/*
 * Turns a text list of points into triangles with mitred joints and an arrowhead, sizes the widget
 * to them and draws them. Setters that change the shape only mark it dirty; the next measure, draw
 * or read of the triangles or offset rebuilds it, and later ones reuse the result. The triangles
 * stay in the points' coordinates, and the offset is added only as they are queued.
 */
#include "game/ui/controls/VectorShapeWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/SolidBatch2D.h"
#include "engine/math/MathHelpers.h"
#include "engine/serialization/ValueTextConverter.h"
#include "game/ui/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace Game
{
    using Engine::Vector2;

    VectorShapeWidget::VectorShapeWidget()
    {
        Thickness(6.0f);
        ArrowWidth(0.0f);
        color = Engine::Color::White;
        IsHitTestVisible(false);
        Points(DefaultPoints);
    }

    void VectorShapeWidget::Points(const std::string& value)
    {
        points = value;
        dirty = true;
    }

    void VectorShapeWidget::Thickness(float value)
    {
        thickness = value;
        dirty = true;
    }

    void VectorShapeWidget::ArrowWidth(float value)
    {
        arrowWidth = value;
        dirty = true;
    }

    void VectorShapeWidget::UseAbsoluteCoordinates(bool value)
    {
        useAbsoluteCoordinates = value;
        dirty = true;
    }

    const std::vector<Vector2>& VectorShapeWidget::Triangles()
    {
        if (dirty)
            Rebuild();
        return triangles;
    }

    Vector2 VectorShapeWidget::Offset()
    {
        if (dirty)
            Rebuild();
        return offset;
    }

    // n points give n - 1 segments of two triangles each, plus one triangle for the arrowhead. A
    // single point makes no segment, so the list stays empty and size and offset become zero.
    void VectorShapeWidget::Rebuild()
    {
        dirty = false;
        std::vector<Vector2> p;
        std::string_view rest(points);
        // Every item parses, an empty one too (a format error), so that a trailing ';' is found.
        while (true)
        {
            size_t cut = rest.find(';');
            p.push_back(Engine::ValueTextConverter::FromText<Vector2>(rest.substr(0, cut)));
            if (cut == std::string_view::npos)
                break;
            rest.remove_prefix(cut + 1);
        }
        triangles.clear();
        float h = thickness * 0.5f;
        constexpr float pi = 3.14159274f;
        size_t n = p.size();
        for (size_t i = 1; i < n; ++i)
        {
            Vector2 a = p[i - 1];
            Vector2 b = p[i];
            Vector2 d = Vector2::Normalize(b - a);
            Vector2 dPrev = i > 1 ? Vector2::Normalize(a - p[i - 2]) : d;
            Vector2 dNext = i + 2 <= n ? Vector2::Normalize(p[i + 1] - b) : d;
            Vector2 nPrev(-dPrev.Y, dPrev.X);
            Vector2 nd(-d.Y, d.X);
            // The mitre length equals h x tan(angle / 2), about zero where the line runs straight.
            // With h = 3 and an angle of pi / 2 it is 3, so the corner at (100,0) of the default
            // points gets (97,3) and (103,-3). The next segment derives the same offset from the
            // same two directions, so the two meet without a gap.
            float mS = h / std::tan((pi - Vector2::Angle(dPrev, d)) / 2.0f);
            Vector2 oS = nPrev * h - dPrev * mS;
            float mE = h / std::tan((pi - Vector2::Angle(d, dNext)) / 2.0f);
            Vector2 oE = nd * h - d * mE;
            triangles.insert(triangles.end(), {a + oS, a - oS, b - oE, b - oE, b + oE, a + oS});
            if (i == n - 1)
            {
                // The tip reaches half the arrow's width past the last point. A width of 0
                // collapses the triangle onto that point, which leaves the bounds unchanged.
                float w = arrowWidth * 0.5f;
                triangles.insert(triangles.end(), {b - nd * w, b + nd * w, b + d * w});
            }
        }
        if (triangles.empty())
        {
            shapeSize = Vector2(0.0f, 0.0f);
            offset = Vector2(0.0f, 0.0f);
            return;
        }
        float minX = std::numeric_limits<float>::max(), minY = minX;
        float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
        for (const Vector2& v : triangles)
        {
            minX = std::min(minX, v.X);
            minY = std::min(minY, v.Y);
            maxX = std::max(maxX, v.X);
            maxY = std::max(maxY, v.Y);
        }
        // The default points at thickness 6 span x 0..103 and y -3..50: normally the size is
        // (103,53) with offset (0,3), while absolute coordinates give (103,50) and leave the part
        // above y = 0 outside the widget.
        if (useAbsoluteCoordinates)
        {
            shapeSize = Vector2(maxX, maxY);
            offset = Vector2(0.0f, 0.0f);
        }
        else
        {
            shapeSize = Vector2(maxX - minX, maxY - minY);
            offset = Vector2(-minX, -minY);
        }
    }

    void VectorShapeWidget::MeasureOverride(Vector2)
    {
        if (dirty)
            Rebuild();
        IsDrawRequired(color.A() != 0 && thickness > 0.0f);
        DesiredSize(shapeSize);
    }

    void VectorShapeWidget::Draw(DrawContext& dc)
    {
        if (dirty)
            Rebuild();
        Engine::Color c = color * GlobalColorTransform();
        Engine::SolidBatch2D* batch = dc.Renderer2D().GetSolidBatch(1);
        // The batch may already hold other triangles, so only those queued from this count on get
        // the widget's transform.
        int start = batch->TriangleVertices.Count();
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            batch->QueueTriangle(triangles[i] + offset, triangles[i + 1] + offset, triangles[i + 2] + offset, 0.0f, c);
        batch->TransformTriangles(GlobalTransform(), start);
    }
} // namespace Game
