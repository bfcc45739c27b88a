#pragma once

#include "game/ui/ContainerWidget.h"

#include <any>
#include <functional>
#include <memory>

namespace Game
{
    // A widget that accepts things dragged over it: told every frame while a drag is over it, and
    // once when the drag is dropped on it.
    class DragTargetWidget
    {
    public:
        virtual ~DragTargetWidget() = default;
        virtual void DragOver(WidgetBase* dragWidget, const std::any& dragData) = 0;
        virtual void DragDrop(WidgetBase* dragWidget, const std::any& dragData) = 0;
    };

    // Carries drag and drop between the widgets of one view: a widget that starts a drag hands the
    // host a widget that stands for the dragged thing and its data; the host shows that widget under
    // the pointer, tells the target under it about the drag every frame and delivers the drop when
    // the pointer is released. It never takes hits itself.
    class DragHostWidget : public ContainerWidget
    {
    public:
        DragHostWidget();

        bool IsDragInProgress() const { return dragWidget != nullptr; }
        WidgetBase* DragWidget() const { return dragWidget.get(); }
        const std::any& DragData() const { return dragData; }
        Engine::Vector2 DragPosition() const { return dragPosition; }

        // Ignored while a drag is in progress.
        void BeginDrag(std::shared_ptr<WidgetBase> widget, std::any data, std::function<void()> dragEnded);
        // Calls the drag-ended callback once; nothing without a drag.
        void EndDrag();
        // Takes the input's drag position, kept inside the host; false when the input has none.
        bool UpdateDragPosition();

        void Update() override;
        void ArrangeOverride() override;

    private:
        std::shared_ptr<WidgetBase> dragWidget;
        std::any dragData;
        std::function<void()> dragEndedHandler;
        Engine::Vector2 dragPosition;
    };
} // namespace Game
