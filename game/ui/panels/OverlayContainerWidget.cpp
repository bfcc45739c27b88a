/*
 * Offers each visible child the same room less its margins, and takes the largest finite size on
 * each axis, so one child may set the width and another the height.
 */
#include "game/ui/panels/OverlayContainerWidget.h"

#include <cmath>

namespace Game
{
    using Engine::Vector2;

    void OverlayContainerWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        Vector2 desired(0.0f, 0.0f);
        WidgetList& children = Children();
        for (std::int32_t i = 0; i < children.Count(); ++i)
        {
            WidgetBase& child = *children[i];
            if (!child.IsVisible())
                continue;
            Vector2 margins = 2.0f * child.Margin();
            child.Measure(Vector2::Max(Vector2(0.0f, 0.0f), parentAvailableSize - margins));
            Vector2 size = child.ParentDesiredSize();
            // Tested per axis, since a child may be infinite on one and finite on the other.
            if (std::isfinite(size.X))
                desired.X = std::max(desired.X, size.X + margins.X);
            if (std::isfinite(size.Y))
                desired.Y = std::max(desired.Y, size.Y + margins.Y);
        }
        DesiredSize(desired);
    }
} // namespace Game
