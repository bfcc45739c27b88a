/*
 * Carries one dragged widget at a time as its own child. Each update follows the pointer and tells
 * the drag target beneath about it; once the input reports no drag, the target gets the drop and
 * the drag ends.
 */
#include "game/ui/DragHostWidget.h"

#include "game/ui/WidgetInputState.h"

#include <algorithm>

namespace Game
{
    using Engine::Vector2;

    DragHostWidget::DragHostWidget()
    {
        IsHitTestVisible(false);
    }

    void DragHostWidget::BeginDrag(std::shared_ptr<WidgetBase> widget, std::any data, std::function<void()> dragEnded)
    {
        // A refused call drops its arguments, and its end handler is never run.
        if (IsDragInProgress() || !widget)
            return;
        dragWidget = std::move(widget);
        dragData = std::move(data);
        dragEndedHandler = std::move(dragEnded);
        Children().Add(dragWidget);
        // Sets the position at once, so that the first arrangement does not use the previous
        // drag's.
        UpdateDragPosition();
    }

    void DragHostWidget::EndDrag()
    {
        if (!IsDragInProgress())
            return;
        Children().Remove(*dragWidget);
        dragWidget.reset();
        dragData.reset();
        if (dragEndedHandler)
        {
            // The handler runs last, from a local, with the members already cleared, so it may
            // begin a new drag without its state being wiped.
            std::function<void()> handler = std::move(dragEndedHandler);
            dragEndedHandler = nullptr;
            handler();
        }
    }

    bool DragHostWidget::UpdateDragPosition()
    {
        const std::optional<Vector2>& drag = Input().Drag();
        // The last position stays in place after release; the drop is hit-tested there.
        if (!drag)
            return false;
        const Engine::BoundingRectangle& bounds = GlobalBounds();
        // The inner maximum keeps the upper limit from falling below the lower one, which
        // std::clamp requires, when the bounds are under one unit wide.
        dragPosition = Vector2(std::clamp(drag->X, bounds.Min.X, std::max(bounds.Min.X, bounds.Max.X - 1.0f)),
                               std::clamp(drag->Y, bounds.Min.Y, std::max(bounds.Min.Y, bounds.Max.Y - 1.0f)));
        return true;
    }

    void DragHostWidget::Update()
    {
        if (!IsDragInProgress())
            return;
        bool dragging = UpdateDragPosition();
        WidgetBase* hit = HitTestGlobal(
            &RootWidget(), [](WidgetBase& w) { return dynamic_cast<DragTargetWidget*>(&w) != nullptr; }, dragPosition);
        auto* target = dynamic_cast<DragTargetWidget*>(hit);
        if (dragging)
        {
            if (target != nullptr)
                target->DragOver(dragWidget.get(), dragData);
            return;
        }
        // The pointer was released: the drop, and in every case the end of the drag.
        struct EndGuard
        {
            // Ends the drag on leaving the function, even if the drop throws.
            DragHostWidget* host;
            ~EndGuard() { host->EndDrag(); }
        } guard{this};
        if (target != nullptr)
        {
            // Local copies keep widget and data alive should the target end the drag during the
            // call.
            std::shared_ptr<WidgetBase> keep = dragWidget;
            std::any data = dragData;
            target->DragDrop(keep.get(), data);
        }
    }

    void DragHostWidget::ArrangeOverride()
    {
        Vector2 actual = ActualSize();
        WidgetList& children = Children();
        for (std::int32_t i = 0; i < children.Count(); ++i)
        {
            WidgetBase& child = *children[i];
            Vector2 size = Vector2::Min(child.ParentDesiredSize(), actual);
            // Centres the widget on the pointer: size 40 by 20 at local (100, 50) lands at (80,
            // 40).
            Vector2 position = ScreenToWidget(dragPosition) - 0.5f * size;
            child.Arrange(position, size);
        }
    }
} // namespace Game
