#pragma once

#include "game/ui/WidgetBase.h"

#include <cstdint>
#include <optional>

namespace Game
{
    enum class TouchInputType : std::int32_t
    {
        Tap = 0,
        // Moving, still within the drag distance of the press.
        Move = 1,
        Drag = 2,
    };

    // What a touch area reports in one frame.
    struct TouchGesture
    {
        TouchInputType InputType = TouchInputType::Tap;
        // Screen position of the touch.
        Engine::Vector2 Position;
        // Since the previous report of the touch.
        Engine::Vector2 Move;
        // Since the press.
        Engine::Vector2 TotalMove;
        // From the trailing anchor, as it was before this frame moved it: the deflection of a virtual
        // stick of AnchorRange.
        Engine::Vector2 AnchorOffset;
        // Seconds and frames since the press.
        float Time = 0.0f;
        std::int32_t Frames = 0;
    };

    // An invisible area of the in-game interface that follows one finger at a time and turns its
    // touch events into one gesture record per frame: a short touch that did not move is a tap, a
    // moving touch a move or, once it went further than the drag distance, a drag. It draws nothing
    // and consumes no input; the player input reads the record once per frame.
    class TouchInputWidget : public WidgetBase
    {
    public:
        TouchInputWidget() = default;

        // This frame's record; none while the widget or an ancestor is hidden or disabled.
        std::optional<TouchGesture> TouchInput() const;
        float AnchorRange() const { return anchorRange; }
        // At least 1.
        void AnchorRange(float value);

        void Update() override;

    private:
        std::optional<std::int32_t> touchId;
        Engine::Vector2 previousPosition;
        Engine::Vector2 pressPosition;
        Engine::Vector2 anchor;
        bool isDrag = false;
        double pressTime = 0.0;
        std::int32_t pressFrame = 0;
        std::optional<TouchGesture> output;
        float anchorRange = 30.0f;
    };
} // namespace Game
