#pragma once

#include "game/ui/WidgetBase.h"
#include "game/ui/WidgetList.h"

namespace Game
{
    // The widget that has children: every panel, screen and dialog derives from it. By default it
    // fills its slot and places every child in the whole of it by margin and alignment.
    class ContainerWidget : public WidgetBase
    {
    public:
        ContainerWidget();

        WidgetList& Children() { return children; }
        const WidgetList& Children() const { return children; }

        // Called by the children list after a child left it and after one joined it.
        virtual void WidgetRemoved(WidgetBase& widget);
        virtual void WidgetAdded(WidgetBase& widget);

        ContainerWidget* AsContainer() override { return this; }
        // Passed on to every child.
        void UpdateCeases() override;
        // Disposes every child; the children stay in the list.
        void Dispose() override;
        // Measures every child with the available size less its margins; keeps DesiredSize.
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        // Places every child in the whole container.
        void ArrangeOverride() override;

        // The default placement of a child in a rectangular cell by its margin and alignments.
        static void ArrangeChildWidgetInCell(Engine::Vector2 cellMin, Engine::Vector2 cellMax, WidgetBase& widget);

    private:
        WidgetList children;
    };
} // namespace Game
