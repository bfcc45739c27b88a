#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/platform/ReadOnlyListView.h"

#include <cstdint>
#include <vector>

namespace Engine
{
    enum class TouchLocationState : std::int32_t
    {
        // The finger went down since the last AfterFrame.
        Pressed = 0,
        // The finger is held (also when it has not moved).
        Moved = 1,
        // The finger lifted or the touch was cancelled; the entry goes at the next AfterFrame.
        Released = 2,
    };

    struct TouchLocation
    {
        // Stays the same from the touch's first report until its entry is removed.
        std::int32_t Id = 0;
        // In pixels of the engine view's drawable.
        Vector2 Position;
        TouchLocationState State = TouchLocationState::Pressed;
        // The touch ended while still Pressed; the next AfterFrame turns the entry into Released.
        bool ReleaseQueued = false;

        friend bool operator==(const TouchLocation&, const TouchLocation&) = default;
    };

    // The touch device: the fingers currently on the screen, in the order they were first reported.
    // Every touch is seen as Pressed in exactly one frame and as Released in exactly one frame.
    class TouchInput
    {
    public:
        static Event<TouchLocation> TouchPressed;
        static Event<TouchLocation> TouchReleased;
        static Event<TouchLocation> TouchMoved;

        // The live touch list: the view shows every later change.
        static ReadOnlyListView<TouchLocation> TouchLocations();

        // Empties the list without raising events.
        static void Clear();

        static void ProcessTouchPressed(std::int32_t id, Vector2 position);
        static void ProcessTouchMoved(std::int32_t id, Vector2 position);
        static void ProcessTouchReleased(std::int32_t id, Vector2 position);

        static void Initialize() {}
        static void BeforeFrame() {}
        static void AfterFrame();
        static void Shutdown() {}
    };
}
