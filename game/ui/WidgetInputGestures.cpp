// The per-frame processing of WidgetInputState: keys and pad buttons become command flags, and the
// mouse, the pad cursor and the touch screen become one set of pointer gestures, so that a layout
// works the same with any of them.
#include "game/ui/WidgetInputState.h"

#include "engine/platform/Time.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/WidgetBase.h"

namespace Game
{
    using Engine::Key;
    using Engine::Vector2;

    namespace
    {
        constexpr std::int32_t PrimaryButton = 0;
        // dragMode takes these button numbers too; the pad has a single kind of drag and reports
        // it as primary.
        constexpr std::int32_t SecondaryButton = 1;
        // Wheel movement of one notch.
        constexpr float WheelNotch = 120.0f;

        // Pad buttons by the engine's numbering.
        constexpr std::int32_t PadA = 0;
        constexpr std::int32_t PadB = 1;
        constexpr std::int32_t PadX = 2;
        constexpr std::int32_t PadY = 3;
        constexpr std::int32_t PadPause = 4;
        constexpr std::int32_t PadLeft = 10;
        constexpr std::int32_t PadUp = 11;
        constexpr std::int32_t PadRight = 12;
        constexpr std::int32_t PadDown = 13;

        double Now()
        {
            return Engine::Time::FrameStartTime;
        }

        bool HoldThresholdPassed(double since)
        {
            return Now() - since > static_cast<double>(SettingsManager::HoldDuration());
        }
    } // namespace

    // Pointer positions are on screen, so the distance is scaled with the widget: at a global
    // scale of 2 the pointer must travel twice as far. Without a widget the setting is used as it
    // is.
    float WidgetInputState::DragThreshold() const
    {
        return SettingsManager::DragDistance() * (widget ? widget->GlobalScale() : 1.0f);
    }

    void WidgetInputState::ProcessKeyboard()
    {
        std::optional<Key> last = LastKey();
        if (last && *last != Key::Escape)
            any = true;
        // Escape raises both flags but is left out of any above; the back button below raises back
        // without cancel.
        if (IsKeyDownOnce(Key::Escape))
            back = cancel = true;
        if (IsKeyDownRepeat(Key::LeftArrow))
            left = true;
        if (IsKeyDownRepeat(Key::RightArrow))
            right = true;
        if (IsKeyDownRepeat(Key::UpArrow))
            up = true;
        if (IsKeyDownRepeat(Key::DownArrow))
            down = true;
        if (IsKeyDownOnce(Key::BackButton))
            back = true;
    }

    void WidgetInputState::ProcessMouse()
    {
        std::optional<Vector2> p = MousePosition();
        bool held0 = IsMouseButtonDown(PrimaryButton);
        bool held1 = IsMouseButtonDown(SecondaryButton);
        bool once0 = IsMouseButtonDownOnce(PrimaryButton);
        bool once1 = IsMouseButtonDownOnce(SecondaryButton);
        // Counts even while the cursor is hidden, but only for the primary button.
        if (once0)
            any = true;
        if (IsMouseCursorVisible() && p)
        {
            if (held0 || held1)
                press = p;
            // A new press replaces the one being followed. If secondary goes down while primary is
            // held, its release gives a special click, and the later release of primary finds no
            // start and reports nothing. When both go down in one frame, primary is taken.
            if (once0 || once1)
            {
                tap = p;
                mousePressStart = p;
                mousePressButton = once0 ? PrimaryButton : SecondaryButton;
                mousePressTime = Now();
            }
            // The start is still set in the frame of the release because it is cleared only
            // further down. A drag ends with a click as well; the segment's two ends show where it
            // began and ended.
            if (!held0 && mousePressStart && mousePressButton == PrimaryButton)
            {
                // Shift turns a primary click into the special (secondary) one.
                if (IsKeyDown(Key::Shift))
                    specialClick = PointerSegment{*mousePressStart, *p};
                else
                    click = PointerSegment{*mousePressStart, *p};
            }
            if (!held1 && mousePressStart && mousePressButton == SecondaryButton)
                specialClick = PointerSegment{*mousePressStart, *p};
            if (std::int32_t wheel = MouseWheelMovement(); wheel != 0)
                scroll = Engine::Vector3(p->X, p->Y, static_cast<float>(wheel) / WheelNotch);
            // mouseHold is set further down, so a hold is first reported in the frame after the
            // threshold passed. It stays at the point of the press while its time goes on growing.
            if (mouseHold && mousePressStart)
            {
                hold = mousePressStart;
                holdTime = static_cast<float>(Now() - mousePressTime);
            }
            if (mouseDrag)
                drag = p;
            else if ((held0 || held1) && mousePressStart)
            {
                // The first frame of a drag reports where the press began, not where the pointer
                // is now; later frames report the pointer. The threshold must be exceeded, not
                // just reached.
                if (Vector2::Distance(*mousePressStart, *p) > DragThreshold())
                {
                    mouseDrag = true;
                    dragMode = held0 ? PrimaryButton : SecondaryButton;
                    drag = mousePressStart;
                }
                else if (HoldThresholdPassed(mousePressTime))
                    mouseHold = true;
            }
        }
        // A gesture belongs to the button that began it and ends when that button is let go, whatever
        // the other button does: a click of one button while the other is held is reported once, and
        // a drag ends (and drops) when its own button comes up.
        if (!(mousePressButton == PrimaryButton ? held0 : held1))
        {
            mouseDrag = false;
            mouseHold = false;
            mousePressStart.reset();
        }
        // Moved last, so the gestures above use the position from before this frame's movement.
        if (softMouseCursor && IsMouseCursorVisible())
            MoveSoftMouseCursor();
    }

    void WidgetInputState::ProcessGamePads()
    {
        if (IsPadButtonDownRepeat(PadLeft))
            left = true;
        if (IsPadButtonDownRepeat(PadRight))
            right = true;
        if (IsPadButtonDownRepeat(PadUp))
            up = true;
        if (IsPadButtonDownRepeat(PadDown))
            down = true;
        // Copied before MovePadCursor runs at the end, so this frame's gestures all share one
        // position.
        Vector2 c = padCursorPosition;
        bool held = IsPadButtonDown(PadA);
        bool cursorVisible = IsPadCursorVisible();
        if (cursorVisible)
        {
            // Up and down have raised their direction flags already; with the cursor visible they
            // also scroll by one at its position.
            if (IsPadButtonDownRepeat(PadUp))
                scroll = Engine::Vector3(c.X, c.Y, 1.0f);
            if (IsPadButtonDownRepeat(PadDown))
                scroll = Engine::Vector3(c.X, c.Y, -1.0f);
            if (held)
                press = c;
            if (IsPadButtonDownOnce(PadA))
            {
                ok = true;
                tap = c;
                padPressStart = c;
                padPressTime = Now();
            }
            // Must run before the reset below, which clears the start. The trigger pulled more
            // than halfway makes the click special, as Shift does for the mouse.
            if (!held && padPressStart)
            {
                if (GetPadTriggerPosition(0, 0.0f) > 0.5f)
                    specialClick = PointerSegment{*padPressStart, c};
                else
                    click = PointerSegment{*padPressStart, c};
            }
        }
        if (IsPadButtonDownOnce(PadA) || IsPadButtonDownOnce(PadB) || IsPadButtonDownOnce(PadX) ||
            IsPadButtonDownOnce(PadY))
            any = true;
        // Runs whether or not the cursor is visible, so a press that ends while it is hidden
        // leaves nothing behind. As it precedes the drag code, the frame of the release reports no
        // drag.
        if (!held)
        {
            padDrag = false;
            padPressStart.reset();
        }
        if (IsPadButtonDownOnce(PadB))
            cancel = true;
        if (IsPadButtonDownOnce(PadPause))
            back = true;
        if (padDrag)
            drag = c;
        else if (held && padPressStart)
        {
            if (Vector2::Distance(*padPressStart, c) > DragThreshold())
            {
                padDrag = true;
                drag = padPressStart;
                dragMode = PrimaryButton;
            }
            else if (HoldThresholdPassed(padPressTime))
            {
                // The pad keeps no hold flag: the hold is reported in the frame it is seen.
                hold = padPressStart;
                holdTime = static_cast<float>(Now() - padPressTime);
            }
        }
        if (cursorVisible)
            MovePadCursor();
    }

    void WidgetInputState::ProcessTouch()
    {
        Engine::ReadOnlyListView<Engine::TouchLocation> touches = TouchLocations();
        for (int i = 0; i < touches.Count(); ++i)
        {
            const Engine::TouchLocation& touch = touches[i];
            switch (touch.State)
            {
            case Engine::TouchLocationState::Pressed:
                // Only touches that start on the widget are followed; a newer one takes over.
                if (widget && widget->HitTest(touch.Position))
                {
                    any = true;
                    tap = touch.Position;
                    press = touch.Position;
                    // Replacing the id is enough to drop an older touch: its later moves and its
                    // release no longer match.
                    touchId = touch.Id;
                    touchStart = touch.Position;
                    touchStartTime = Now();
                    touchIgnored = touchDrag = touchHold = false;
                }
                break;
            case Engine::TouchLocationState::Moved:
                // An empty touchId equals no id, so touches that began off the widget are passed
                // over here and in the release case.
                if (touchId != touch.Id)
                    break;
                // An ignored touch still reports press, but neither drag, hold nor click. The mark
                // lasts until its release or a new press on the widget.
                press = touch.Position;
                if (touchIgnored)
                    break;
                if (touchDrag)
                    drag = touch.Position;
                else if (Vector2::Distance(touchStart, touch.Position) > DragThreshold())
                {
                    touchDrag = true;
                    drag = touchStart;
                }
                // Once a touch drags, it no longer reports a hold. As with the mouse, touchHold
                // only takes effect the next time round, when the touch reports another move.
                if (!touchDrag)
                {
                    if (touchHold)
                    {
                        hold = touchStart;
                        holdTime = static_cast<float>(Now() - touchStartTime);
                    }
                    else if (HoldThresholdPassed(touchStartTime))
                        touchHold = true;
                }
                break;
            case Engine::TouchLocationState::Released:
                if (touchId != touch.Id)
                    break;
                // The click is reported after a drag or a hold too, with the start and the end of
                // the touch.
                if (!touchIgnored)
                    click = PointerSegment{touchStart, touch.Position};
                touchId.reset();
                touchIgnored = touchDrag = touchHold = false;
                break;
            }
        }
    }
} // namespace Game
