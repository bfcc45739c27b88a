#pragma once

#include "game/ui/ContainerWidget.h"

#include <cstdint>

namespace Game
{
    // Any value other than Horizontal behaves as Vertical.
    enum class LayoutDirection : std::int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };

    // Splits its length along one direction into equal shares, one per visible child, and places
    // each child in its share by margin and alignment; across the direction it is as thick as its
    // thickest child. It always fills its slot along its direction.
    class StackPanelWidget : public ContainerWidget
    {
    public:
        StackPanelWidget() = default;

        LayoutDirection Direction() const { return direction; }
        void Direction(LayoutDirection value) { direction = value; }
        // The number of visible children at the last measure.
        std::int32_t VisibleCount() const { return visibleCount; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void ArrangeOverride() override;

    private:
        bool IsHorizontal() const { return direction == LayoutDirection::Horizontal; }

        LayoutDirection direction = LayoutDirection::Horizontal;
        std::int32_t visibleCount = 0;
    };
} // namespace Game
