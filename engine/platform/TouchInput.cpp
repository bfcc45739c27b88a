/*
 * Turns touch reports into a list of entries found by finger id and raises the matching events.
 * The Process methods add or change entries during a frame; AfterFrame then moves each entry on to
 * its next state and removes those already Released. Reports are dropped while the window is
 * inactive or the keyboard is visible.
 */
#include "engine/platform/TouchInput.h"

#include "engine/platform/Keyboard.h"
#include "engine/platform/Window.h"

namespace Engine
{
    Event<TouchLocation> TouchInput::TouchPressed;
    Event<TouchLocation> TouchInput::TouchReleased;
    Event<TouchLocation> TouchInput::TouchMoved;

    namespace
    {
        // The list is built on first use, and TouchLocations hands out a view of this same object.
        std::vector<TouchLocation>& Touches()
        {
            static std::vector<TouchLocation> touches;
            return touches;
        }

        bool TouchInputAllowed()
        {
            return Window::IsActive() && !Keyboard::IsKeyboardVisible();
        }

        int FindTouchIndex(std::int32_t id)
        {
            const auto& touches = Touches();
            for (std::size_t i = 0; i < touches.size(); ++i)
            {
                if (touches[i].Id == id)
                    return static_cast<int>(i);
            }
            return -1;
        }
    }

    ReadOnlyListView<TouchLocation> TouchInput::TouchLocations()
    {
        return ReadOnlyListView<TouchLocation>(Touches());
    }

    void TouchInput::Clear()
    {
        Touches().clear();
    }

    // An id not yet listed is added as Pressed by the move path, so a press needs no code of its
    // own. A press for a listed id counts as a move.
    void TouchInput::ProcessTouchPressed(std::int32_t id, Vector2 position)
    {
        ProcessTouchMoved(id, position);
    }

    void TouchInput::ProcessTouchMoved(std::int32_t id, Vector2 position)
    {
        if (!TouchInputAllowed())
            return;
        auto& touches = Touches();
        int i = FindTouchIndex(id);
        if (i >= 0)
        {
            // A touch that went down or lifted this frame keeps the position the frame will see.
            if (touches[i].State == TouchLocationState::Moved)
                touches[i] = TouchLocation{id, position, TouchLocationState::Moved, false};
            TouchMoved.Raise(touches[i]);
        }
        else
        {
            touches.push_back(TouchLocation{id, position, TouchLocationState::Pressed, false});
            TouchPressed.Raise(touches.back());
        }
    }

    void TouchInput::ProcessTouchReleased(std::int32_t id, Vector2 position)
    {
        if (!TouchInputAllowed())
            return;
        auto& touches = Touches();
        int i = FindTouchIndex(id);
        if (i < 0)
            return;
        // A touch that goes down and up within one frame stays Pressed with its release queued, so
        // the frame still sees the press. AfterFrame makes it Released for the next frame, and the
        // AfterFrame after that removes it.
        if (touches[i].State == TouchLocationState::Pressed)
            touches[i] = TouchLocation{id, position, TouchLocationState::Pressed, true};
        else
            touches[i] = TouchLocation{id, position, TouchLocationState::Released, false};
        TouchReleased.Raise(touches[i]);
    }

    void TouchInput::AfterFrame()
    {
        auto& touches = Touches();
        std::size_t i = 0;
        while (i < touches.size())
        {
            TouchLocation& touch = touches[i];
            if (touch.State == TouchLocationState::Released)
            {
                // Erasing shifts the next entry into this index, so the index must not advance.
                touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // Tested before the Pressed case, because a queued entry is still Pressed and would
            // otherwise become Moved and lose its release.
            if (touch.ReleaseQueued)
                touch = TouchLocation{touch.Id, touch.Position, TouchLocationState::Released, false};
            else if (touch.State == TouchLocationState::Pressed)
                touch = TouchLocation{touch.Id, touch.Position, TouchLocationState::Moved, false};
            ++i;
        }
    }
}
