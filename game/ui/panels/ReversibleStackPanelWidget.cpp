/*
 * Lays out a row in two passes that share state: measuring adds up the fixed lengths and counts
 * the filling children, and arranging divides the rest by those totals. Arranging therefore relies
 * on a measure made with the same children and direction.
 */
#include "game/ui/panels/ReversibleStackPanelWidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game
{
    using Engine::Vector2;

    namespace
    {
        // The main axis is X; a vertical panel swaps the components going in and coming out.
        Vector2 Swap(Vector2 v, bool vertical)
        {
            return vertical ? Vector2(v.Y, v.X) : v;
        }
    } // namespace

    void ReversibleStackPanelWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        bool vertical = direction != 0;
        Vector2 available = parentAvailableSize;
        fixedLength = 0.0f;
        fillCount = 0;
        float cross = 0.0f;
        WidgetList& children = Children();
        for (std::int32_t i = 0; i < children.Count(); ++i)
        {
            WidgetBase& child = *children[i];
            if (!child.IsVisible())
                continue;
            Vector2 margin = child.Margin();
            child.Measure(Vector2::Max(available - 2.0f * margin, Vector2(0.0f, 0.0f)));
            Vector2 desired = Swap(child.ParentDesiredSize(), vertical);
            Vector2 m = Swap(margin, vertical);
            if (std::isinf(desired.X))
                ++fillCount;
            else
            {
                // A fixed child uses up room, so later children are measured against what remains,
                // down to zero. A filling child takes nothing here.
                float w = desired.X + 2.0f * m.X;
                fixedLength += w;
                Vector2 a = Swap(available, vertical);
                a.X = std::max(a.X - w, 0.0f);
                available = Swap(a, vertical);
            }
            cross = std::max(cross, desired.Y + 2.0f * m.Y);
        }
        constexpr float Infinity = std::numeric_limits<float>::infinity();
        // One filling child makes the panel itself ask for infinite length, so a stack inside
        // another stack fills in turn.
        DesiredSize(Swap(Vector2(fillCount > 0 ? Infinity : fixedLength, cross), vertical));
    }

    void ReversibleStackPanelWidget::ArrangeOverride()
    {
        bool vertical = direction != 0;
        Vector2 actual = Swap(ActualSize(), vertical);
        float p = 0.0f;
        WidgetList& children = Children();
        for (std::int32_t i = 0; i < children.Count(); ++i)
        {
            WidgetBase& child = *children[i];
            if (!child.IsVisible())
                continue;
            Vector2 desired = Swap(child.ParentDesiredSize(), vertical);
            // A filling child's share is its whole cell, margins included: 300 long with 100 fixed
            // and two filling children gives each 100. If the fixed children already overflow, the
            // share is zero.
            float w =
                std::isinf(desired.X)
                    ? (fillCount > 0 ? std::max(actual.X - fixedLength, 0.0f) / static_cast<float>(fillCount) : 0.0f)
                    : desired.X + 2.0f * Swap(child.Margin(), vertical).X;
            // Inverted cells are mirrored, not reordered: in a length of 300 a first child of 50
            // lies at 250 to 300.
            Vector2 from = isInverted ? Vector2(actual.X - (p + w), 0.0f) : Vector2(p, 0.0f);
            Vector2 to = isInverted ? Vector2(actual.X - p, actual.Y) : Vector2(p + w, actual.Y);
            ArrangeChildWidgetInCell(Swap(from, vertical), Swap(to, vertical), child);
            p += w;
        }
    }
} // namespace Game
