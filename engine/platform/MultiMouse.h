#pragma once

#include "engine/core/Event.h"
#include "engine/math/Point2.h"
#include "engine/platform/MouseButton.h"

#include <array>

namespace Engine
{
    // The state of one of the indexed mice.
    struct MultiMouseState
    {
        std::array<bool, MouseButtonCount> ButtonsDown{};
        std::array<bool, MouseButtonCount> ButtonsDownOnce{};
        std::array<bool, MouseButtonCount> ButtonsUpOnce{};
        bool IsConnected = false;
        // In window pixels, always inside the window after a move.
        Point2 Position;
        Point2 Movement;
        int WheelMovement = 0;
    };

    struct MultiMouseEvent
    {
        int MouseIndex = 0;
        Point2 Position;
    };

    struct MultiMouseButtonEvent
    {
        int MouseIndex = 0;
        Point2 Position;
        MouseButton Button = MouseButton::Left;
    };

    // Up to four separate pointing devices, index 0 to 3, each with its own pointer that relative
    // movements (with an acceleration curve) move inside the window. A release is never deferred.
    class MultiMouse
    {
    public:
        static constexpr int MouseCount = 4;

        static Event<MultiMouseEvent> MouseMove;
        static Event<MultiMouseButtonEvent> MouseDown;
        static Event<MultiMouseButtonEvent> MouseUp;

        static bool IsMouseConnected(int index);
        static Point2 MousePosition(int index);
        static Point2 MouseMovement(int index);
        static int MouseWheelMovement(int index);
        static bool IsMouseButtonDown(int index, MouseButton button);
        static bool IsMouseButtonDownOnce(int index, MouseButton button);
        static bool IsMouseButtonUpOnce(int index, MouseButton button);
        static void SetMouseConnected(int index, bool connected);
        static void SetMouseMovement(int index, Point2 movement);
        static void SetMouseWheelMovement(int index, int movement);

        // Drops the button state of all four mice without events.
        static void Clear();

        static void ProcessMouseDown(int index, MouseButton button, Point2 position);
        static void ProcessMouseUp(int index, MouseButton button, Point2 position);
        static void ProcessMouseMove(int index, Point2 movement);

        static void Initialize() {}
        static void BeforeFrame() {}
        static void AfterFrame();
        static void Shutdown() {}
    };
}
