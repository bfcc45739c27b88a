#pragma once

#include "game/ui/ContainerWidget.h"

#include <optional>
#include <unordered_map>

namespace Game
{
    // The general-purpose container: a child sits at an explicit position (set by layouts through the
    // attached setter SetPosition) or, without one, fills the canvas by margin and alignment. The
    // canvas sizes itself to its visible children unless a fixed size is given.
    class CanvasWidget : public ContainerWidget
    {
    public:
        CanvasWidget() = default;

        // A component of 0 or more fixes the desired size on that axis (+infinity: fill); a negative
        // one takes that axis from the children.
        Engine::Vector2 Size() const { return size; }
        void Size(Engine::Vector2 value) { size = value; }

        // The attached setter of the canvas position: passed to the widget's parent when that is a
        // canvas, ignored otherwise (a widget must be in its canvas before its position is set).
        static void SetPosition(WidgetBase& widget, Engine::Vector2 position);

        std::optional<Engine::Vector2> GetWidgetPosition(const WidgetBase& widget) const;
        // With a value, stores it; without, removes the entry.
        void SetWidgetPosition(const WidgetBase& widget, std::optional<Engine::Vector2> position);

        // A widget that leaves the canvas forgets its position.
        void WidgetRemoved(WidgetBase& widget) override;
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void ArrangeOverride() override;

    private:
        std::unordered_map<const WidgetBase*, Engine::Vector2> positions;
        Engine::Vector2 size{-1.0f, -1.0f};
    };
} // namespace Game
