/*
 * Lays out child widgets and passes lifecycle calls down to them. Measuring hands each child the
 * room left inside its margins; arranging then fits the resulting desired size into a cell, one
 * axis at a time. Here the cell is the whole container, so children may overlap, but the static
 * placement routine accepts other cells.
 */
#include "game/ui/ContainerWidget.h"

#include <limits>

namespace Game
{
    using Engine::Vector2;

    namespace
    {
        constexpr float Infinity = std::numeric_limits<float>::infinity();

        // The size along one axis of a widget of desired size d in a cell of size c with margin m:
        // the desired size, shrunk to the room inside the margins when it is larger or fills.
        float FitInCell(float d, float c, float m)
        {
            // The margin counts on both sides: a size of 100 in a cell of 80 with margin 10
            // becomes 60.
            float available = c - 2.0f * m;
            if (d == Infinity || d > available)
                return available > 0.0f ? available : 0.0f; // NaN gives 0 too
            return d;
        }

        // Position and size on one axis.
        void PlaceOnAxis(WidgetAlignment alignment, float cellMin, float cellMax, float size, float margin,
                         float& position, float& extent)
        {
            // For size 30 in a cell from 0 to 80 with margin 10, Near gives position 10, Center 25
            // and Far 40; Stretch ignores the size and gives position 10, extent 60.
            float c = cellMax - cellMin;
            switch (alignment)
            {
            case WidgetAlignment::Near:
                position = cellMin + margin;
                extent = size;
                break;
            case WidgetAlignment::Center:
                // The margin is left out of the position, being equal on both sides; it has
                // already limited the size.
                position = cellMin + (c - size) / 2.0f;
                extent = size;
                break;
            case WidgetAlignment::Far:
                position = cellMax - size - margin;
                extent = size;
                break;
            case WidgetAlignment::Stretch:
            {
                position = cellMin + margin;
                float stretched = c - 2.0f * margin;
                extent = stretched > 0.0f ? stretched : 0.0f;
                break;
            }
            default:
                // An unknown alignment collapses the widget to nothing at 0, not at the cell's
                // start.
                position = 0.0f;
                extent = 0.0f;
                break;
            }
        }
    } // namespace

    ContainerWidget::ContainerWidget() : children(*this) {}

    // Empty on purpose of the default: a derived class overrides these only if it must react to
    // changes in its children.
    void ContainerWidget::WidgetRemoved(WidgetBase&) {}
    void ContainerWidget::WidgetAdded(WidgetBase&) {}

    void ContainerWidget::UpdateCeases()
    {
        for (std::int32_t i = 0; i < children.Count(); ++i)
            children[i]->UpdateCeases();
    }

    void ContainerWidget::Dispose()
    {
        for (std::int32_t i = 0; i < children.Count(); ++i)
            children[i]->Dispose();
    }

    void ContainerWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        for (std::int32_t i = 0; i < children.Count(); ++i)
        {
            WidgetBase& child = *children[i];
            // Clamped so that margins larger than the room give zero, never a negative size: 10
            // available with margin 8 would be -6.
            child.Measure(Vector2::Max(Vector2(0.0f, 0.0f), parentAvailableSize - 2.0f * child.Margin()));
        }
    }

    void ContainerWidget::ArrangeOverride()
    {
        // The cell starts at zero because children are placed relative to this container, not to
        // the screen.
        for (std::int32_t i = 0; i < children.Count(); ++i)
            ArrangeChildWidgetInCell(Vector2(0.0f, 0.0f), ActualSize(), *children[i]);
    }

    void ContainerWidget::ArrangeChildWidgetInCell(Vector2 cellMin, Vector2 cellMax, WidgetBase& widget)
    {
        Vector2 cell = cellMax - cellMin;
        Vector2 m = widget.Margin();
        Vector2 d = widget.ParentDesiredSize();
        float w = FitInCell(d.X, cell.X, m.X);
        float h = FitInCell(d.Y, cell.Y, m.Y);
        Vector2 position, size;
        PlaceOnAxis(widget.HorizontalAlignment(), cellMin.X, cellMax.X, w, m.X, position.X, size.X);
        PlaceOnAxis(widget.VerticalAlignment(), cellMin.Y, cellMax.Y, h, m.Y, position.Y, size.Y);
        widget.Arrange(position, size);
    }
} // namespace Game
