/*
 * Implements the walks over a widget tree (update, layout, hit testing) and the state they share.
 * Layout measures first and then arranges from the root down, since a widget's global transform
 * and colour are built from its parent's. Hit tests, overlap tests and coordinate conversions read
 * the results of the last Arrange, so changed transforms have no effect on them until the next
 * layout. Parent and input-state links are raw pointers, kept consistent by ChangeParent, OwnInput
 * and the destructor.
 */
#include "game/ui/WidgetBase.h"

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/platform/Mouse.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/WidgetInputState.h"

#include <algorithm>
#include <limits>

namespace Game
{
    using Engine::BoundingRectangle;
    using Engine::Matrix;
    using Engine::Vector2;

    namespace
    {
        constexpr float Unsized = std::numeric_limits<float>::infinity();

        float Min4(float a, float b, float c, float d)
        {
            return std::min(std::min(a, b), std::min(c, d));
        }

        float Max4(float a, float b, float c, float d)
        {
            return std::max(std::max(a, b), std::max(c, d));
        }

        // The box (0, 0)-(w, h) under the 2-D linear part of m.
        BoundingRectangle LinearBounds(const Matrix& m, Vector2 size)
        {
            // The corners are the origin, a, b and a + b, so their extremes bound the box. A
            // quarter turn (M12 = 1, M21 = -1, M11 = M22 = 0) takes 100 x 20 to (-20, 0)-(0, 100).
            // Translation is left out here.
            float ax = m.M11 * size.X, bx = m.M21 * size.Y;
            float ay = m.M12 * size.X, by = m.M22 * size.Y;
            return BoundingRectangle(Min4(0.0f, ax, bx, ax + bx), Min4(0.0f, ay, by, ay + by),
                                     Max4(0.0f, ax, bx, ax + bx), Max4(0.0f, ay, by, ay + by));
        }

        void VisitForUpdate(WidgetBase& widget, bool& mouseCursorVisible)
        {
            // Skips the whole subtree, input states included, so a hidden branch cannot keep the
            // mouse cursor shown.
            if (!widget.IsVisible() || !widget.IsEnabled())
                return;
            if (const auto& input = widget.OwnInput())
            {
                // Refreshed before the children are visited, because those without a state of
                // their own read this one through Input().
                input->Update();
                if ((input->Devices() & WidgetInputDevices::Mouse) != WidgetInputDevices::None)
                    mouseCursorVisible = mouseCursorVisible || input->IsMouseCursorVisible();
            }
            if (ContainerWidget* container = widget.AsContainer())
            {
                WidgetList& children = container->Children();
                for (std::int32_t i = children.Count() - 1; i >= 0; --i)
                {
                    // A child's update may remove children: positions beyond the new count are
                    // skipped, and the child being visited stays alive until its visit ends.
                    if (i >= children.Count())
                        continue;
                    std::shared_ptr<WidgetBase> child = children.At(i);
                    VisitForUpdate(*child, mouseCursorVisible);
                    // Nothing beneath a shown dialog acts on the input the dialog had.
                    if (child->TakesAllInput() && child->IsVisible() && child->IsEnabled())
                        child->Input().Hide();
                }
            }
            // Comes after the children, so a widget sees the input as a dialog among its
            // descendants left it, already hidden.
            widget.Update();
        }
    } // namespace

    WidgetBase::WidgetBase() : desiredSize(Unsized, Unsized) {}

    WidgetBase::~WidgetBase()
    {
        // The input state is shared and may outlive the widget; its back pointer must not dangle.
        if (ownInput && ownInput->widget == this)
            ownInput->widget = nullptr;
    }

    void WidgetBase::Dispose() {}

    bool WidgetBase::HitTest(Vector2 screenPoint)
    {
        // Tested in widget space, so a rotated widget is hit on its real shape and not on its
        // global bounding box.
        Vector2 p = ScreenToWidget(screenPoint);
        return p.X >= 0.0f && p.X <= actualSize.X && p.Y >= 0.0f && p.Y <= actualSize.Y;
    }

    void WidgetBase::Overdraw(DrawContext&) {}
    void WidgetBase::Draw(DrawContext&) {}
    void WidgetBase::Update() {}
    void WidgetBase::UpdateCeases() {}
    void WidgetBase::ArrangeOverride() {}
    void WidgetBase::MeasureOverride(Vector2) {}

    void WidgetBase::ChangeParent(ContainerWidget* parent)
    {
        // Repeating the current parent does nothing. A direct move between two parents does not
        // call UpdateCeases; only detaching does, and by then ParentWidget() is already null. The
        // parent's child list is not touched here.
        if (parent == parentWidget)
            return;
        parentWidget = parent;
        if (!parent)
            UpdateCeases();
    }

    void WidgetBase::SetUpdateFlag(bool& flag, bool value)
    {
        if (value == flag)
            return;
        // Stored before the call, so an UpdateCeases override already reads the new value.
        flag = value;
        if (!value)
            UpdateCeases();
    }

    void WidgetBase::IsEnabled(bool value)
    {
        SetUpdateFlag(isEnabled, value);
    }

    void WidgetBase::IsVisible(bool value)
    {
        SetUpdateFlag(isVisible, value);
    }

    void WidgetBase::OwnInput(std::shared_ptr<WidgetInputState> input)
    {
        // Checked before anything changes, so a refused state leaves both bindings intact. Setting
        // the state this widget already has is allowed.
        if (input && input->widget && input->widget != this)
            throw Engine::InvalidOperationException("The input state is already bound to another widget.");
        // The state this one replaces no longer belongs to any widget.
        if (ownInput && ownInput != input && ownInput->widget == this)
            ownInput->widget = nullptr;
        ownInput = std::move(input);
        if (ownInput)
            ownInput->widget = this;
    }

    WidgetInputState& WidgetBase::Input() const
    {
        for (const WidgetBase* w = this; w; w = w->parentWidget)
            if (w->ownInput)
                return *w->ownInput;
        return WidgetInputState::Default();
    }

    void WidgetBase::LayoutTransform(const Matrix& value)
    {
        layoutTransform = value;
        // Cached so that LayoutBounds and Arrange can take their shortcuts without comparing
        // matrices each time.
        isLayoutTransformIdentity = value.Equals(Matrix::Identity);
    }

    void WidgetBase::RenderTransform(const Matrix& value)
    {
        renderTransform = value;
        isRenderTransformIdentity = value.Equals(Matrix::Identity);
    }

    const Matrix& WidgetBase::InvertedGlobalTransform() const
    {
        // Arrange empties this cache, so the inverse is computed at most once per layout and only
        // for widgets that need it.
        if (!invertedGlobalTransform)
            invertedGlobalTransform = Matrix::Invert(globalTransform);
        return *invertedGlobalTransform;
    }

    float WidgetBase::GlobalScale() const
    {
        // Only the x axis is measured: a scale of 2 across and 3 down gives 2, and rotation does
        // not change the result.
        if (!globalScale)
            globalScale = Vector2(globalTransform.M11, globalTransform.M12).Length();
        return *globalScale;
    }

    bool WidgetBase::IsVisibleGlobal() const
    {
        return IsVisible() && (!parentWidget || parentWidget->IsVisibleGlobal());
    }

    bool WidgetBase::IsEnabledGlobal() const
    {
        return IsEnabled() && (!parentWidget || parentWidget->IsEnabledGlobal());
    }

    WidgetBase& WidgetBase::RootWidget()
    {
        WidgetBase* w = this;
        while (w->parentWidget)
            w = w->parentWidget;
        return *w;
    }

    bool WidgetBase::IsChildOf(const WidgetBase* w) const
    {
        for (const WidgetBase* p = parentWidget; p; p = p->parentWidget)
            if (p == w)
                return true;
        return false;
    }

    Vector2 WidgetBase::ScreenToWidget(Vector2 p) const
    {
        return Vector2::Transform(p, InvertedGlobalTransform());
    }

    Vector2 WidgetBase::WidgetToScreen(Vector2 p) const
    {
        return Vector2::Transform(p, globalTransform);
    }

    bool WidgetBase::TestOverlap(const WidgetBase& a, const WidgetBase& b)
    {
        const BoundingRectangle& A = a.globalBounds;
        const BoundingRectangle& B = b.globalBounds;
        // The tolerance keeps neighbours that merely touch apart: boxes 0..100 and 100..200 fail
        // 100 < 99.999, so drawing can put them in one layer. Rotated widgets are compared by
        // their bounding boxes, which may report an overlap where the shapes have none.
        return B.Min.X < A.Max.X - 0.001f && B.Min.Y < A.Max.Y - 0.001f && A.Min.X < B.Max.X - 0.001f &&
               A.Min.Y < B.Max.Y - 0.001f;
    }

    // Searches depth first, children before their parent and the last child first, the reverse of
    // drawing order. Disabled widgets can still be hit, as only visibility is checked; a predicate
    // can exclude them.
    WidgetBase* WidgetBase::HitTestGlobal(WidgetBase* widget, const Predicate& predicate, Vector2 screenPoint)
    {
        if (!widget || !widget->IsVisible())
            return nullptr;
        // A tree that takes no input at all (a dialog fading out) covers nothing.
        if (widget->OwnInput() && widget->OwnInput()->Devices() == WidgetInputDevices::None)
            return nullptr;
        // Without clamping the search continues even when the point misses this widget, since
        // children may lie outside it.
        if (widget->ClampToBounds() && !widget->HitTest(screenPoint))
            return nullptr;
        if (ContainerWidget* container = widget->AsContainer())
        {
            WidgetList& children = container->Children();
            for (std::int32_t i = children.Count() - 1; i >= 0; --i)
                if (WidgetBase* hit = HitTestGlobal(children[i], predicate, screenPoint))
                    return hit;
        }
        // A widget the predicate rejects does not block the point: the search goes on with what
        // lies behind it.
        if (widget->IsHitTestVisible() && widget->HitTest(screenPoint) && (!predicate || predicate(*widget)))
            return widget;
        return nullptr;
    }

    WidgetBase* WidgetBase::HitTestGlobal(Vector2 screenPoint, const Predicate& predicate)
    {
        // Searches the whole tree from its root, not just this widget's subtree.
        return HitTestGlobal(&RootWidget(), predicate, screenPoint);
    }

    void WidgetBase::UpdateWidgetsHierarchy(WidgetBase& root)
    {
        // This flag is read on the root alone; when it is off, the mouse pointer also stays as it
        // was.
        if (!root.IsUpdateEnabled())
            return;
        bool mouseCursorVisible = false;
        VisitForUpdate(root, mouseCursorVisible);
        // The platform's pointer shows while some input state of the tree shows a mouse cursor;
        // hidden, the mouse reports relative movement (looking around in the game view).
        Engine::Mouse::SetIsMouseVisible(mouseCursorVisible);
    }

    void WidgetBase::LayoutWidgetsHierarchy(WidgetBase& root, Vector2 size)
    {
        root.Measure(size);
        root.Arrange(Vector2(0.0f, 0.0f), size);
    }

    BoundingRectangle WidgetBase::LayoutBounds(Vector2 size) const
    {
        // Besides being quicker, this keeps an infinite size usable: the general formula would
        // multiply it by the matrix's zeros and produce NaN. Minimum and maximum keep the box
        // ordered for negative sizes too.
        if (isLayoutTransformIdentity)
            return BoundingRectangle(std::min(0.0f, size.X), std::min(0.0f, size.Y), std::max(0.0f, size.X),
                                     std::max(0.0f, size.Y));
        return LinearBounds(layoutTransform, size);
    }

    BoundingRectangle WidgetBase::TransformedBounds(Vector2 size) const
    {
        BoundingRectangle r = LinearBounds(globalTransform, size);
        r.Min.X += globalTransform.M41;
        r.Max.X += globalTransform.M41;
        r.Min.Y += globalTransform.M42;
        r.Max.Y += globalTransform.M42;
        return r;
    }

    void WidgetBase::Measure(Vector2 parentAvailableSize)
    {
        MeasureOverride(parentAvailableSize);
        if (desiredSize.X != Unsized && desiredSize.Y != Unsized)
        {
            // A 100 x 20 widget under a quarter turn asks its parent for 20 x 100, with offset
            // (20, 0) to bring its box back to the origin.
            BoundingRectangle r = LayoutBounds(desiredSize);
            parentDesiredSize = Vector2(r.Max.X - r.Min.X, r.Max.Y - r.Min.Y);
            layoutOffset = Vector2(-r.Min.X, -r.Min.Y);
        }
        else
        {
            // Unsized is passed on unchanged, even through a rotating layout transform.
            parentDesiredSize = desiredSize;
            layoutOffset = Vector2(0.0f, 0.0f);
        }
    }

    void WidgetBase::Arrange(Vector2 position, Vector2 parentActualSize)
    {
        const Matrix& L = layoutTransform;
        if (isLayoutTransformIdentity)
        {
            // The general formula gives the same, except that 0 times an infinite slot would be NaN.
            actualSize = parentActualSize;
        }
        else
        {
            Vector2 S = parentActualSize;
            // Each side is an average of the slot's sides, weighted by the squared matrix entries.
            // Under a quarter turn M11 is 0 and M21 is -1, so a 20 x 100 slot gives a 100 x 20
            // widget, which fills the slot once turned.
            actualSize.X = (L.M11 * L.M11 * S.X + L.M21 * L.M21 * S.Y) / (L.M11 * L.M11 + L.M21 * L.M21);
            actualSize.Y = (L.M12 * L.M12 * S.X + L.M22 * L.M22 * S.Y) / (L.M12 * L.M12 + L.M22 * L.M22);
        }
        // Computed again because the granted size may differ from the desired size that Measure
        // used.
        BoundingRectangle r = LayoutBounds(actualSize);
        layoutOffset = Vector2(-r.Min.X, -r.Min.Y);

        globalColorTransform = parentWidget ? parentWidget->globalColorTransform * colorTransform : colorTransform;

        // Points are row vectors, so the left factor applies first: render transform, layout
        // transform, position, then the parent's global transform. The parent must therefore be
        // arranged before its children.
        Matrix g;
        if (isRenderTransformIdentity)
            g = layoutTransform;
        else if (isLayoutTransformIdentity)
            g = renderTransform;
        else
            g = renderTransform * layoutTransform;
        // Added to the translation the transforms already carry, so an offset in a render
        // transform is kept.
        g.M41 += position.X + layoutOffset.X;
        g.M42 += position.Y + layoutOffset.Y;
        if (parentWidget)
            g = g * parentWidget->globalTransform;
        globalTransform = g;

        // Dropped before ArrangeOverride, which may convert coordinates and must not get the
        // previous layout's inverse or scale.
        invertedGlobalTransform.reset();
        globalScale.reset();
        globalBounds = TransformedBounds(actualSize);
        // Last, because children arranged from an override read this widget's global transform and
        // colour.
        ArrangeOverride();
    }
} // namespace Game
