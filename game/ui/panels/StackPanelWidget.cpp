/*
 * Measures and places the visible children of a panel in equal shares along its direction. The
 * measure pass counts them and offers each child one share less its margins; the arrange pass then
 * cuts the length actually granted by that stored count, so a measure has to come first. Hidden
 * children are passed over in both passes and take no share.
 */
#include "game/ui/panels/StackPanelWidget.h"

#include <algorithm>
#include <limits>

namespace Game
{
    using Engine::Vector2;

    void StackPanelWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        WidgetList& children = Children();
        visibleCount = 0;
        for (std::int32_t i = 0; i < children.Count(); ++i)
            if (children[i]->IsVisible())
                ++visibleCount;
        // With no visible child the share is never used.
        float count = static_cast<float>(std::max(visibleCount, 1));
        Vector2 share = IsHorizontal() ? Vector2(parentAvailableSize.X / count, parentAvailableSize.Y)
                                       : Vector2(parentAvailableSize.X, parentAvailableSize.Y / count);
        float thickness = 0.0f;
        for (std::int32_t i = 0; i < children.Count(); ++i)
        {
            WidgetBase& child = *children[i];
            if (!child.IsVisible())
                continue;
            Vector2 margin = child.Margin();
            // Margins wider than the share would give a negative size: a share of 20 with a margin
            // of 15 on both sides leaves -10, which becomes 0.
            child.Measure(Vector2::Max(Vector2(0.0f, 0.0f), share - 2.0f * margin));
            Vector2 desired = child.ParentDesiredSize();
            thickness = IsHorizontal() ? std::max(thickness, desired.Y + 2.0f * margin.Y)
                                       : std::max(thickness, desired.X + 2.0f * margin.X);
        }
        constexpr float Infinity = std::numeric_limits<float>::infinity();
        DesiredSize(IsHorizontal() ? Vector2(Infinity, thickness) : Vector2(thickness, Infinity));
    }

    void StackPanelWidget::ArrangeOverride()
    {
        Vector2 actual = ActualSize();
        float length = IsHorizontal() ? actual.X : actual.Y;
        // A length of 300 with three visible children gives cells starting at 0, 100 and 200. The
        // test keeps an empty panel from dividing by zero.
        float share = visibleCount > 0 ? length / static_cast<float>(visibleCount) : 0.0f;
        float offset = 0.0f;
        WidgetList& children = Children();
        for (std::int32_t i = 0; i < children.Count(); ++i)
        {
            WidgetBase& child = *children[i];
            if (!child.IsVisible())
                continue;
            if (IsHorizontal())
                ArrangeChildWidgetInCell(Vector2(offset, 0.0f), Vector2(offset + share, actual.Y), child);
            else
                ArrangeChildWidgetInCell(Vector2(0.0f, offset), Vector2(actual.X, offset + share), child);
            offset += share;
        }
    }
} // namespace Game
