#include "engine/platform/MultiMouse.h"

#include "engine/core/Exceptions.h"
#include "engine/math/IntArithmetic.h"
#include "engine/math/MathHelpers.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Window.h"

namespace Engine
{
    Event<MultiMouseEvent> MultiMouse::MouseMove;
    Event<MultiMouseButtonEvent> MultiMouse::MouseDown;
    Event<MultiMouseButtonEvent> MultiMouse::MouseUp;

    namespace
    {
        std::array<MultiMouseState, MultiMouse::MouseCount>& Mice()
        {
            static std::array<MultiMouseState, MultiMouse::MouseCount> mice{};
            return mice;
        }

        MultiMouseState& MouseAt(int index)
        {
            if (index < 0 || index >= MultiMouse::MouseCount)
                throw IndexOutOfRangeException("Mouse index is outside 0 to 3.");
            return Mice()[static_cast<std::size_t>(index)];
        }

        std::size_t ButtonSlot(MouseButton button)
        {
            int index = static_cast<int>(button);
            if (index < 0 || index >= MouseButtonCount)
                throw IndexOutOfRangeException("Mouse button is outside the button enumeration.");
            return static_cast<std::size_t>(index);
        }

        bool MultiMouseInputAllowed()
        {
            return Window::IsActive() && !Keyboard::IsKeyboardVisible();
        }

        // Fast movements cover more than proportionally more pixels.
        int Accelerate(int c)
        {
            const float speed = 1.0f;
            return IntArithmetic::SaturatingToInt(
                MathHelpers::Round(speed * MathHelpers::PowSign(static_cast<float>(c), 1.25f)));
        }
    }

    bool MultiMouse::IsMouseConnected(int index)
    {
        return MouseAt(index).IsConnected;
    }

    Point2 MultiMouse::MousePosition(int index)
    {
        return MouseAt(index).Position;
    }

    Point2 MultiMouse::MouseMovement(int index)
    {
        return MouseAt(index).Movement;
    }

    int MultiMouse::MouseWheelMovement(int index)
    {
        return MouseAt(index).WheelMovement;
    }

    bool MultiMouse::IsMouseButtonDown(int index, MouseButton button)
    {
        return MouseAt(index).ButtonsDown[ButtonSlot(button)];
    }

    bool MultiMouse::IsMouseButtonDownOnce(int index, MouseButton button)
    {
        return MouseAt(index).ButtonsDownOnce[ButtonSlot(button)];
    }

    bool MultiMouse::IsMouseButtonUpOnce(int index, MouseButton button)
    {
        return MouseAt(index).ButtonsUpOnce[ButtonSlot(button)];
    }

    void MultiMouse::SetMouseConnected(int index, bool connected)
    {
        MouseAt(index).IsConnected = connected;
    }

    void MultiMouse::SetMouseMovement(int index, Point2 movement)
    {
        MouseAt(index).Movement = movement;
    }

    void MultiMouse::SetMouseWheelMovement(int index, int movement)
    {
        MouseAt(index).WheelMovement = movement;
    }

    void MultiMouse::Clear()
    {
        for (auto& mouse : Mice())
        {
            mouse.ButtonsDown.fill(false);
            mouse.ButtonsDownOnce.fill(false);
            mouse.ButtonsUpOnce.fill(false);
        }
    }

    void MultiMouse::ProcessMouseDown(int index, MouseButton button, Point2 position)
    {
        if (!MultiMouseInputAllowed())
            return;
        MultiMouseState& mouse = MouseAt(index);
        std::size_t b = ButtonSlot(button);
        mouse.ButtonsDown[b] = true;
        mouse.ButtonsDownOnce[b] = true;
        MouseDown.Raise(MultiMouseButtonEvent{index, position, button});
    }

    void MultiMouse::ProcessMouseUp(int index, MouseButton button, Point2 position)
    {
        if (!MultiMouseInputAllowed())
            return;
        MultiMouseState& mouse = MouseAt(index);
        std::size_t b = ButtonSlot(button);
        mouse.ButtonsDown[b] = false;
        mouse.ButtonsUpOnce[b] = true;
        MouseUp.Raise(MultiMouseButtonEvent{index, position, button});
    }

    void MultiMouse::ProcessMouseMove(int index, Point2 movement)
    {
        if (!MultiMouseInputAllowed())
            return;
        MultiMouseState& mouse = MouseAt(index);
        mouse.Position = mouse.Position + Point2{Accelerate(movement.X), Accelerate(movement.Y)};
        mouse.Position.X = MathHelpers::Clamp(mouse.Position.X, 0, Window::Size().X - 1);
        mouse.Position.Y = MathHelpers::Clamp(mouse.Position.Y, 0, Window::Size().Y - 1);
        MouseMove.Raise(MultiMouseEvent{index, mouse.Position});
    }

    void MultiMouse::AfterFrame()
    {
        for (auto& mouse : Mice())
        {
            mouse.ButtonsDownOnce.fill(false);
            mouse.ButtonsUpOnce.fill(false);
        }
    }
}
