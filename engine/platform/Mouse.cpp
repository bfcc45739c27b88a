#include "engine/platform/Mouse.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"

#include <array>

namespace Engine
{
    Event<MouseEvent> Mouse::MouseMove;
    Event<MouseButtonEvent> Mouse::MouseDown;
    Event<MouseButtonEvent> Mouse::MouseUp;

    namespace
    {
        struct MouseState
        {
            std::array<bool, MouseButtonCount> buttonsDown{};
            std::array<int, MouseButtonCount> buttonsDownFrame{};
            std::array<bool, MouseButtonCount> buttonsUpPending{};
            std::array<bool, MouseButtonCount> buttonsDownOnce{};
            std::array<bool, MouseButtonCount> buttonsUpOnce{};
            std::optional<Point2> position;
            Point2 movement;
            int wheelMovement = 0;
            bool isMouseVisible = true;
        };

        MouseState& MouseData()
        {
            static MouseState state;
            return state;
        }

        int ButtonIndex(MouseButton button)
        {
            int index = static_cast<int>(button);
            if (index < 0 || index >= MouseButtonCount)
                throw IndexOutOfRangeException("Mouse button is outside the button enumeration.");
            return index;
        }

        bool MouseInputAllowed()
        {
            return Window::IsActive() && !Keyboard::IsKeyboardVisible();
        }
    }

    bool Mouse::IsMouseButtonDown(MouseButton button)
    {
        return MouseData().buttonsDown[ButtonIndex(button)];
    }

    bool Mouse::IsMouseButtonDownOnce(MouseButton button)
    {
        return MouseData().buttonsDownOnce[ButtonIndex(button)];
    }

    bool Mouse::IsMouseButtonUpOnce(MouseButton button)
    {
        return MouseData().buttonsUpOnce[ButtonIndex(button)];
    }

    std::optional<Point2> Mouse::MousePosition()
    {
        return MouseData().position;
    }

    void Mouse::SetMousePosition(std::optional<Point2> position)
    {
        MouseData().position = position;
    }

    Point2 Mouse::MouseMovement()
    {
        return MouseData().movement;
    }

    void Mouse::SetMouseMovement(Point2 movement)
    {
        MouseData().movement = movement;
    }

    int Mouse::MouseWheelMovement()
    {
        return MouseData().wheelMovement;
    }

    void Mouse::SetMouseWheelMovement(int movement)
    {
        MouseData().wheelMovement = movement;
    }

    bool Mouse::IsMouseVisible()
    {
        return MouseData().isMouseVisible;
    }

    void Mouse::SetIsMouseVisible(bool value)
    {
        MouseData().isMouseVisible = value;
    }

    void Mouse::Clear()
    {
        MouseState& state = MouseData();
        state.buttonsDown.fill(false);
        state.buttonsDownFrame.fill(0);
        state.buttonsUpPending.fill(false);
        state.buttonsDownOnce.fill(false);
        state.buttonsUpOnce.fill(false);
    }

    void Mouse::ProcessMouseMove(Point2 position)
    {
        if (!MouseInputAllowed())
            return;
        MouseState& state = MouseData();
        if (!state.isMouseVisible)
            return;
        state.position = position;
        MouseMove.Raise(MouseEvent{position});
    }

    void Mouse::ProcessMouseDown(MouseButton button, Point2 position)
    {
        if (!MouseInputAllowed())
            return;
        MouseState& state = MouseData();
        if (!state.position)
            ProcessMouseMove(position);
        int index = ButtonIndex(button);
        state.buttonsDown[index] = true;
        state.buttonsDownFrame[index] = Time::FrameIndex;
        state.buttonsDownOnce[index] = true;
        if (state.isMouseVisible)
            MouseDown.Raise(MouseButtonEvent{position, button});
    }

    void Mouse::ProcessMouseUp(MouseButton button, Point2 position)
    {
        if (!MouseInputAllowed())
            return;
        MouseState& state = MouseData();
        if (!state.position)
            ProcessMouseMove(position);
        int index = ButtonIndex(button);
        if (state.buttonsDown[index] && state.buttonsDownFrame[index] == Time::FrameIndex)
            state.buttonsUpPending[index] = true;
        else
        {
            state.buttonsDown[index] = false;
            state.buttonsUpOnce[index] = true;
        }
        if (state.isMouseVisible)
            MouseUp.Raise(MouseButtonEvent{position, button});
    }

    void Mouse::AfterFrame()
    {
        MouseState& state = MouseData();
        for (int i = 0; i < MouseButtonCount; ++i)
        {
            state.buttonsDownOnce[i] = false;
            if (state.buttonsUpPending[i])
            {
                state.buttonsUpPending[i] = false;
                state.buttonsDown[i] = false;
                state.buttonsUpOnce[i] = true;
            }
            else
                state.buttonsUpOnce[i] = false;
        }
        if (!state.isMouseVisible)
            state.position.reset();
    }
}
