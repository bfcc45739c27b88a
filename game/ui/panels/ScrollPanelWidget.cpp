/*
 * Moves its children along one axis by a scroll position that drag, coasting and wheel all change,
 * and draws a fading bar for it. Update applies these in that order and then enforces the limits,
 * so whatever moved the position, the same step brings it back. Finger motion and scroll position
 * have opposite signs throughout. The area length worked out at the start of Update also serves
 * Draw.
 */
#include "game/ui/panels/ScrollPanelWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/platform/Time.h"
#include "game/ui/DrawContext.h"
#include "game/ui/WidgetInputState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game
{
    using Engine::Vector2;

    namespace
    {
        constexpr float Unbounded = std::numeric_limits<float>::max();
        // The share of the coasting speed kept per second, and the speed below which it stops.
        constexpr float CoastingKeptPerSecond = 0.33f;
        constexpr float CoastingStopSpeed = 40.0f;
        constexpr float WheelStep = 40.0f;
        constexpr float SpringRate = 6.0f;
        // Lets the spring reach the limit in finite time.
        constexpr float SpringBias = 5.0f;
        const Engine::Color BarColor(80, 80, 80, 255);
    } // namespace

    // Virtual calls made from here run this class's versions, even when a derived panel is being
    // built.
    ScrollPanelWidget::ScrollPanelWidget()
    {
        ClampToBounds(true);
        StartScrollHint();
    }

    // Starts slightly scrolled and drifting back to the start, which also lights the bar. If the
    // content fits the panel, the limit check in Update stops the drift and the spring closes the
    // gap.
    void ScrollPanelWidget::StartScrollHint()
    {
        ScrollPosition(12.0f);
        ScrollSpeed(-70.0f);
    }

    // The longest child counts, not the sum, because arranging starts every child at the same
    // point.
    float ScrollPanelWidget::CalculateScrollAreaLength()
    {
        float length = 0.0f;
        for (WidgetBase* child : Children())
            if (child->IsVisible())
                length = std::max(length, Along(child->ParentDesiredSize()) + 2.0f * Along(child->Margin()));
        return length;
    }

    // A hit on a descendant counts as well, so a drag can begin on a child.
    bool ScrollPanelWidget::HitTestPanel(Vector2 screenPoint)
    {
        bool hit = false;
        HitTestGlobal(screenPoint,
                      [&](WidgetBase& candidate)
                      {
                          hit = &candidate == this || candidate.IsChildOf(this);
                          return true;
                      });
        return hit;
    }

    // The cross size is cut by the margins and kept from going negative; the along length is
    // passed on as given.
    void ScrollPanelWidget::MeasureChildren(Vector2 parentAvailableSize, float alongLength)
    {
        for (WidgetBase* child : Children())
        {
            if (!child->IsVisible())
                continue;
            Vector2 margin = child->Margin();
            if (IsHorizontal())
                child->Measure(Vector2(alongLength, std::max(parentAvailableSize.Y - 2.0f * margin.Y, 0.0f)));
            else
                child->Measure(Vector2(std::max(parentAvailableSize.X - 2.0f * margin.X, 0.0f), alongLength));
        }
    }

    void ScrollPanelWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        IsDrawRequired(true);
        MeasureChildren(parentAvailableSize, Unbounded);
    }

    void ScrollPanelWidget::ArrangeOverride()
    {
        float position = ScrollPosition();
        Vector2 size = ActualSize();
        for (WidgetBase* child : Children())
        {
            Vector2 desired = child->ParentDesiredSize();
            if (IsHorizontal())
                ArrangeChildWidgetInCell(Vector2(-position, 0.0f), Vector2(-position + desired.X, size.Y), *child);
            else
                ArrangeChildWidgetInCell(Vector2(0.0f, -position), Vector2(size.X, -position + desired.Y), *child);
        }
    }

    void ScrollPanelWidget::Update()
    {
        WidgetInputState& input = Input();
        float dt = Engine::Time::FrameDuration;
        float allowance = OverscrollAllowance;
        scrollAreaLength = CalculateScrollAreaLength();
        // The timer falls by 2 per second and Draw clamps it to an opacity of at most 1: after a
        // drag sets it to 4, the bar stays full for 1.5 seconds and fades in the next half.
        barTimer = std::max(barTimer - 2.0f * dt, 0.0f);

        if (input.Tap() && HitTestPanel(*input.Tap()))
            dragPosition = ScreenToWidget(*input.Tap());
        if (dragPosition)
        {
            if (input.Press())
            {
                Vector2 p = ScreenToWidget(*input.Press());
                // Measured from the last frame's point, not from where the drag began, so the
                // first frame of a press gives zero.
                float delta = Along(p - *dragPosition);
                ScrollPosition(ScrollPosition() - delta);
                // A frame of no time moves nothing and says nothing of the speed.
                if (dt > 0.0f)
                {
                    float sample = delta / dt;
                    // The estimate follows slowing down faster than speeding up.
                    float k = std::abs(dragVelocity) > std::abs(sample) ? 20.0f : 16.0f;
                    // The weight is capped at 1 so that a long frame cannot overshoot the sample:
                    // at 0.1 seconds, 20 * 0.1 would be 2.
                    dragVelocity += std::clamp(k * dt, 0.0f, 1.0f) * (sample - dragVelocity);
                }
                barTimer = 4.0f;
                dragPosition = p;
                ScrollSpeed(0.0f);
            }
            else
            {
                // Lifting the finger hands the estimate over as coasting speed, negated because
                // content follows the finger while the position runs against it. Coasting begins
                // in this same update.
                ScrollSpeed(-dragVelocity);
                dragVelocity = 0.0f;
                dragPosition.reset();
            }
        }

        if (ScrollSpeed() != 0.0f)
        {
            // Raising the share to the frame time makes the decay independent of frame rate: 600
            // falls to 198 after one second, however many frames that takes.
            float speed = ScrollSpeed() * std::pow(CoastingKeptPerSecond, dt);
            if (std::abs(speed) < CoastingStopSpeed)
                speed = 0.0f;
            ScrollSpeed(speed);
            ScrollPosition(ScrollPosition() + speed * dt);
            barTimer = 3.0f;
        }

        if (input.Scroll() && HitTestPanel(Vector2(input.Scroll()->X, input.Scroll()->Y)))
        {
            ScrollPosition(ScrollPosition() - WheelStep * input.Scroll()->Z);
            ScrollSpeed(0.0f);
            // With no allowance, a wheel step past either end is cut off at the limit instead of
            // springing back.
            allowance = 0.0f;
            barTimer = 3.0f;
        }

        // Zero when the content is shorter than the panel, so both limits meet at the start.
        float largest = std::max(scrollAreaLength - Along(ActualSize()), 0.0f);
        if (ScrollPosition() < 0.0f)
        {
            float position = ScrollPosition();
            // The spring rests during a drag, where just the allowance holds the position.
            // Released at -10 with frames of 0.1 seconds, it goes to -10 + 0.6 * 15 = -1 and then
            // to 0, where the min stops it.
            if (!dragPosition)
                position = std::min(position + SpringRate * dt * (0.0f - position + SpringBias), 0.0f);
            ScrollPosition(std::max(position, -allowance));
            ScrollSpeed(0.0f);
        }
        if (ScrollPosition() > largest)
        {
            float position = ScrollPosition();
            if (!dragPosition)
                position = std::max(position + SpringRate * dt * (largest - position - SpringBias), largest);
            ScrollPosition(std::min(position, largest + allowance));
            ScrollSpeed(0.0f);
        }

        // Once the gesture is a drag or a hold it belongs to the panel: nothing under the finger is
        // tapped or clicked when it lifts.
        if (dragPosition && (input.Drag() || input.Hold()))
            input.Clear();
    }

    void ScrollPanelWidget::Draw(DrawContext& dc)
    {
        Engine::Color color = (BarColor * GlobalColorTransform()) * std::clamp(barTimer, 0.0f, 1.0f);
        // The length check also guards the divisions by it below.
        if (color.A() == 0 || scrollAreaLength <= 0.0f)
            return;
        Engine::SolidBatch2D* batch = dc.Renderer2D().GetSolidBatch(0);
        // Marks where this bar's vertices begin, so that the transform at the end leaves those
        // already in the shared batch alone.
        int start = batch->TriangleVertices.Count();
        float p = ScrollPosition();
        float l = scrollAreaLength;
        Vector2 size = ActualSize();
        // The bar covers the visible share of the area: a panel of 200 over 800, scrolled to 300,
        // gives a bar from 75 to 125.
        if (IsHorizontal())
            batch->QueueQuad(Vector2(p / l * size.X, size.Y - 5.0f), Vector2((p + size.X) / l * size.X, size.Y - 1.0f),
                             0.0f, color);
        else
            batch->QueueQuad(Vector2(size.X - 5.0f, p / l * size.Y), Vector2(size.X - 1.0f, (p + size.Y) / l * size.Y),
                             0.0f, color);
        batch->TransformTriangles(GlobalTransform(), start);
    }
} // namespace Game
