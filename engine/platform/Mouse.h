#pragma once

#include "engine/core/Event.h"
#include "engine/math/Point2.h"
#include "engine/platform/MouseButton.h"

#include <optional>

namespace Engine
{
    struct MouseEvent
    {
        Point2 Position;
    };

    struct MouseButtonEvent
    {
        Point2 Position;
        MouseButton Button = MouseButton::Left;
    };

    // The single pointer: its position, which buttons are down, which went down or up this frame. A
    // click whose press and release arrive before the same frame is seen down in that frame and
    // went-up in the next.
    class Mouse
    {
    public:
        static Event<MouseEvent> MouseMove;
        static Event<MouseButtonEvent> MouseDown;
        static Event<MouseButtonEvent> MouseUp;

        static bool IsMouseButtonDown(MouseButton button);
        static bool IsMouseButtonDownOnce(MouseButton button);
        static bool IsMouseButtonUpOnce(MouseButton button);

        static std::optional<Point2> MousePosition();
        static void SetMousePosition(std::optional<Point2> position);
        static Point2 MouseMovement();
        static void SetMouseMovement(Point2 movement);
        static int MouseWheelMovement();
        static void SetMouseWheelMovement(int movement);
        // While false, moves are ignored, button events are not raised and AfterFrame forgets the
        // position; the platform layer then reports relative movement instead.
        static bool IsMouseVisible();
        static void SetIsMouseVisible(bool value);

        // Drops the button state without raising events; position, movement, wheel and the flag stay.
        static void Clear();

        static void ProcessMouseDown(MouseButton button, Point2 position);
        static void ProcessMouseUp(MouseButton button, Point2 position);
        static void ProcessMouseMove(Point2 position);

        static void Initialize() {}
        static void BeforeFrame() {}
        static void AfterFrame();
        static void Shutdown() {}
    };
}
