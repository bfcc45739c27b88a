/*
 * Follows one touch from press to release and leaves at most one gesture per frame in output. A
 * press on the widget itself stores the touch's id and starting values; later events count only if
 * they carry that id, giving a Move or Drag while it moves and possibly a Tap when it is released.
 * Update clears output first, so a record has to be read before the next Update.
 */
#include "game/ui/controls/TouchInputWidget.h"

#include "engine/math/MathHelpers.h"
#include "engine/platform/Time.h"
#include "engine/platform/TouchInput.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/WidgetInputState.h"

#include <algorithm>
#include <cmath>

namespace Game
{
    using Engine::TouchLocationState;
    using Engine::Vector2;

    std::optional<TouchGesture> TouchInputWidget::TouchInput() const
    {
        // Tested when the record is read, so hiding the widget after Update also withholds a
        // record already made.
        if (IsEnabledGlobal() && IsVisibleGlobal())
            return output;
        return std::nullopt;
    }

    void TouchInputWidget::AnchorRange(float value)
    {
        anchorRange = std::max(value, 1.0f);
    }

    void TouchInputWidget::Update()
    {
        output.reset();
        double now = Engine::Time::FrameStartTime;
        std::int32_t frame = Engine::Time::FrameIndex;
        // Scaled with the interface, as it is compared with distances between screen positions.
        float dragDistance = SettingsManager::DragDistance() * GlobalScale();
        auto touches = Input().TouchLocations();
        for (int i = 0; i < touches.Count(); ++i)
        {
            const Engine::TouchLocation& touch = touches[i];
            Vector2 position = touch.Position;
            if (touch.State == TouchLocationState::Pressed)
            {
                // Only a touch on the area itself: one on a button or a tile drawn over it is theirs.
                if (HitTestGlobal(position) == this)
                {
                    // A new press on the area takes over from a touch still being followed; the
                    // earlier finger's events no longer match and are ignored.
                    touchId = touch.Id;
                    previousPosition = pressPosition = anchor = position;
                    pressTime = now;
                    pressFrame = frame;
                    isDrag = false;
                }
            }
            else if (touchId && touch.Id == *touchId && touch.State == TouchLocationState::Moved)
            {
                // Once true it stays true until the next press, so a drag that returns to its
                // starting point remains a drag.
                isDrag = isDrag || Vector2::Distance(position, pressPosition) > dragDistance;
                TouchGesture gesture;
                gesture.InputType = isDrag ? TouchInputType::Drag : TouchInputType::Move;
                gesture.Position = position;
                gesture.Move = position - previousPosition;
                gesture.TotalMove = position - pressPosition;
                // With a range of 30, the anchor at 100 and the finger at 150, this reports 50 and
                // the anchor then moves to 120; a further report at 150 gives 30.
                gesture.AnchorOffset = position - anchor;
                gesture.Time = static_cast<float>(now - pressTime);
                gesture.Frames = frame - pressFrame;
                // The anchor trails the finger by at most AnchorRange on each axis.
                if (std::abs(gesture.AnchorOffset.X) > anchorRange)
                    anchor.X = position.X - Engine::MathHelpers::Sign(gesture.AnchorOffset.X) * anchorRange;
                if (std::abs(gesture.AnchorOffset.Y) > anchorRange)
                    anchor.Y = position.Y - Engine::MathHelpers::Sign(gesture.AnchorOffset.Y) * anchorRange;
                output = gesture;
                previousPosition = position;
            }
            else if (touchId && touch.Id == *touchId && touch.State == TouchLocationState::Released)
            {
                // Held for longer, or released too far from the press, the touch ends without a
                // record.
                if (now - pressTime <= SettingsManager::HoldDuration() &&
                    Vector2::Distance(position, pressPosition) < dragDistance)
                {
                    TouchGesture tap;
                    tap.InputType = TouchInputType::Tap;
                    tap.Position = position;
                    tap.Time = static_cast<float>(now - pressTime);
                    tap.Frames = frame - pressFrame;
                    output = tap;
                }
                // Forgotten whether or not it was a tap, so that a later touch with the same id is
                // not followed without a press here.
                touchId.reset();
            }
        }
    }
} // namespace Game
