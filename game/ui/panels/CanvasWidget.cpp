/*
 * Lays out children at explicit positions, or across the whole canvas when they have none.
 * Positions live in a map keyed by the child's address; MeasureOverride uses them to work out the
 * size the canvas needs, and ArrangeOverride then places the children from the sizes found there.
 */
#include "game/ui/panels/CanvasWidget.h"

#include <algorithm>
#include <limits>

namespace Game
{
    using Engine::Vector2;

    void CanvasWidget::SetPosition(WidgetBase& widget, Vector2 position)
    {
        if (auto* canvas = dynamic_cast<CanvasWidget*>(widget.ParentWidget()))
            canvas->SetWidgetPosition(widget, position);
    }

    std::optional<Vector2> CanvasWidget::GetWidgetPosition(const WidgetBase& widget) const
    {
        auto it = positions.find(&widget);
        if (it == positions.end())
            return std::nullopt;
        return it->second;
    }

    void CanvasWidget::SetWidgetPosition(const WidgetBase& widget, std::optional<Vector2> position)
    {
        if (position)
            positions[&widget] = *position;
        else
            positions.erase(&widget);
    }

    void CanvasWidget::WidgetRemoved(WidgetBase& widget)
    {
        // The keys are bare addresses: an entry left behind could give its position to a later
        // widget created at the same address.
        positions.erase(&widget);
    }

    void CanvasWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        Vector2 a = parentAvailableSize;
        // A fixed size can only narrow the space offered. Infinity leaves it as it is, and a
        // negative size is skipped.
        if (size.X >= 0.0f)
            a.X = std::min(a.X, size.X);
        if (size.Y >= 0.0f)
            a.Y = std::min(a.Y, size.Y);
        Vector2 d(0.0f, 0.0f);
        WidgetList& children = Children();
        for (std::int32_t i = 0; i < children.Count(); ++i)
        {
            WidgetBase& child = *children[i];
            if (!child.IsVisible())
                continue;
            Vector2 p = GetWidgetPosition(child).value_or(Vector2(0.0f, 0.0f));
            Vector2 margin = child.Margin();
            // The child is offered what remains right of and below its position, less both
            // margins, and never less than 0: in a width of 300, at 100 with a margin of 10, that
            // is 180.
            child.Measure(Vector2::Max(Vector2(0.0f, 0.0f), a - p - 2.0f * margin));
            Vector2 desired = child.ParentDesiredSize();
            // The canvas must reach the child's far edge: position 100, width 50 and margin 10
            // need 170.
            d.X = std::max(d.X, p.X + desired.X + 2.0f * margin.X);
            d.Y = std::max(d.Y, p.Y + desired.Y + 2.0f * margin.Y);
        }
        if (size.X >= 0.0f)
            d.X = size.X;
        if (size.Y >= 0.0f)
            d.Y = size.Y;
        DesiredSize(d);
    }

    void CanvasWidget::ArrangeOverride()
    {
        constexpr float Infinity = std::numeric_limits<float>::infinity();
        Vector2 actual = ActualSize();
        WidgetList& children = Children();
        for (std::int32_t i = 0; i < children.Count(); ++i)
        {
            WidgetBase& child = *children[i];
            if (!child.IsVisible())
                continue;
            if (std::optional<Vector2> p = GetWidgetPosition(child))
            {
                // Positioned children take their desired size; margin and alignment do not apply.
                Vector2 s = child.ParentDesiredSize();
                // An infinite desired size means fill, so it becomes the distance from the
                // position to the canvas edge, or 0 when the position lies beyond it.
                if (s.X == Infinity)
                    s.X = std::max(actual.X - p->X, 0.0f);
                if (s.Y == Infinity)
                    s.Y = std::max(actual.Y - p->Y, 0.0f);
                child.Arrange(*p, s);
            }
            else
                ArrangeChildWidgetInCell(Vector2(0.0f, 0.0f), actual, child);
        }
    }
} // namespace Game
