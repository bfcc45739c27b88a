// The touch area of the in-game interface: taps, moves and drags of the finger it follows, the
// trailing anchor of its virtual stick; and the clickable probe behind the buttons.
#include "engine/platform/Time.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/controls/ClickableWidget.h"
#include "game/ui/controls/TouchInputWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/WidgetInputState.h"
#include "tests/engine/platform/InputTestWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace TouchInputWidgetTests
{
    using namespace Game;
    using Engine::TouchInput;
    using Engine::Vector2;

    namespace
    {
        // A touch area of 300 x 200 at the origin of a 400 x 300 root, frames at given times.
        class TouchAreaTest : public Tests::InputTest
        {
        protected:
            // The drag distance and hold time are static settings shared with other tests, so the
            // old values are kept for TearDown. The tests rely on the values set here: more than
            // 10 units away is a drag, and a touch held for over half a second is no tap.
            void SetUp() override
            {
                InputTest::SetUp();
                savedDrag = SettingsManager::DragDistance();
                savedHold = SettingsManager::HoldDuration();
                SettingsManager::DragDistance(10.0f);
                SettingsManager::HoldDuration(0.5f);
                root->OwnInput(std::make_shared<WidgetInputState>(WidgetInputDevices::All));
                area->DesiredSize(Vector2(300, 200));
                root->Children().Add(area);
                root->SetWidgetPosition(*area, Vector2(0, 0));
                // Touches are matched against the arranged bounds, so the tree has to be laid out
                // before the first frame.
                WidgetBase::LayoutWidgetsHierarchy(*root, Vector2(400, 300));
            }

            void TearDown() override
            {
                // Puts the shared settings back before the base class cleans up, so that later
                // tests do not run with this fixture's limits.
                SettingsManager::DragDistance(savedDrag);
                SettingsManager::HoldDuration(savedHold);
                InputTest::TearDown();
            }

            // Runs one input frame at the given time in seconds: the events come first, then the
            // update that lets the widgets see them, then the gesture is read, and only then does
            // the frame end. Reading it after EndFrame would test a different moment. The result
            // is empty if the area has no gesture for this frame.
            std::optional<TouchGesture> Frame(double time, const std::function<void()>& events = nullptr)
            {
                // Set before the events and the update, so both see the same frame time; durations
                // such as the tap's 0.3 come from these values.
                Engine::Time::FrameStartTime = time;
                if (events)
                    events();
                WidgetBase::UpdateWidgetsHierarchy(*root);
                std::optional<TouchGesture> gesture = area->TouchInput();
                EndFrame();
                return gesture;
            }

            std::shared_ptr<CanvasWidget> root = std::make_shared<CanvasWidget>();
            std::shared_ptr<TouchInputWidget> area = std::make_shared<TouchInputWidget>();
            float savedDrag = 0.0f, savedHold = 0.0f;
        };
    } // namespace

    TEST_F(TouchAreaTest, AShortStillTouchIsATapAndALongOneIsNothing)
    {
        // A press alone gives no gesture yet.
        EXPECT_FALSE(Frame(0.0, [] { TouchInput::ProcessTouchPressed(1, {100, 100}); }));
        auto moved = Frame(0.1, [] { TouchInput::ProcessTouchMoved(1, {104, 100}); });
        ASSERT_TRUE(moved);
        // 4 units from the start is within the drag distance of 10, so this is a move and not a
        // drag.
        EXPECT_EQ(moved->InputType, TouchInputType::Move);
        EXPECT_EQ(moved->Move, Vector2(4, 0));
        auto tap = Frame(0.3, [] { TouchInput::ProcessTouchReleased(1, {104, 100}); });
        ASSERT_TRUE(tap);
        EXPECT_EQ(tap->InputType, TouchInputType::Tap);
        EXPECT_EQ(tap->Position, Vector2(104, 100));
        // The tap is reported where the finger was lifted, yet its TotalMove is zero in spite of
        // the 4 units moved before.
        EXPECT_EQ(tap->TotalMove, Vector2(0, 0));
        EXPECT_NEAR(tap->Time, 0.3f, 1e-6f);
        // Press, move and release took three frames, of which two are counted.
        EXPECT_EQ(tap->Frames, 2);

        Frame(1.0, [] { TouchInput::ProcessTouchPressed(2, {100, 100}); });
        // Held for 0.6 seconds against a limit of 0.5; the finger never moved, so time alone rules
        // out the tap.
        EXPECT_FALSE(Frame(1.6, [] { TouchInput::ProcessTouchReleased(2, {100, 100}); })) << "held too long";
        // A frame without events of the touch has no record.
        EXPECT_FALSE(Frame(2.0));
    }

    TEST_F(TouchAreaTest, ATouchThatWentFarIsADragUntilItEndsAndItsAnchorTrailsIt)
    {
        Frame(0.0, [] { TouchInput::ProcessTouchPressed(1, {100, 100}); });
        auto far = Frame(0.05, [] { TouchInput::ProcessTouchMoved(1, {112, 100}); });
        ASSERT_TRUE(far);
        // 12 units from the start is beyond the drag distance of 10.
        EXPECT_EQ(far->InputType, TouchInputType::Drag);
        // Back at the start it is still a drag; released soon enough it is also a tap.
        auto back = Frame(0.1, [] { TouchInput::ProcessTouchMoved(1, {100, 100}); });
        EXPECT_EQ(back->InputType, TouchInputType::Drag);
        auto tap = Frame(0.2, [] { TouchInput::ProcessTouchReleased(1, {100, 100}); });
        ASSERT_TRUE(tap);
        EXPECT_EQ(tap->InputType, TouchInputType::Tap);

        // Steadily right: the offset settles at the range plus one frame's movement; back left it falls at once.
        Frame(1.0, [] { TouchInput::ProcessTouchPressed(3, {50, 100}); });
        std::optional<TouchGesture> g;
        // Eight steps of 10 take the finger from 50 to 130, far enough for the offset to stop
        // growing.
        for (int i = 1; i <= 8; ++i)
            g = Frame(1.0 + 0.01 * i, [i] { TouchInput::ProcessTouchMoved(3, {50.0f + 10.0f * i, 100}); });
        // At 120 the anchor was pulled to 30 behind the finger, to 90; the step to 130 is measured
        // from there, which gives 40.
        EXPECT_EQ(g->AnchorOffset.X, 40.0f);
        g = Frame(1.1, [] { TouchInput::ProcessTouchMoved(3, {125, 100}); });
        // After the last step the anchor had caught up to 100, so the finger at 125 is 25 away,
        // not the 35 that an anchor still at 90 would give.
        EXPECT_EQ(g->AnchorOffset.X, 25.0f);
        area->AnchorRange(0.0f);
        // A range of 0 is not accepted as it stands but raised to 1.
        EXPECT_EQ(area->AnchorRange(), 1.0f);
    }

    TEST_F(TouchAreaTest, OnlyATouchThatBeganOnTheAreaIsFollowedAndAHiddenAreaReportsNothing)
    {
        // Begun outside and slid in: never followed.
        Frame(0.0, [] { TouchInput::ProcessTouchPressed(1, {350, 250}); });
        EXPECT_FALSE(Frame(0.05, [] { TouchInput::ProcessTouchMoved(1, {100, 100}); }));
        // Ends the stray touch in a frame of its own, so that it plays no part in the two presses
        // below.
        Frame(0.1, [] { TouchInput::ProcessTouchReleased(1, {100, 100}); });
        // Two presses in one frame: the later one is followed.
        Frame(1.0,
              []
              {
                  TouchInput::ProcessTouchPressed(2, {10, 10});
                  TouchInput::ProcessTouchPressed(3, {200, 150});
              });
        auto g = Frame(1.05,
                       []
                       {
                           TouchInput::ProcessTouchMoved(2, {14, 10});
                           TouchInput::ProcessTouchMoved(3, {201, 150});
                       });
        ASSERT_TRUE(g);
        // Both fingers moved in this frame; the position is that of touch 3, and touch 2 leaves no
        // trace in it.
        EXPECT_EQ(g->Position, Vector2(201, 150));
        // The root is disabled, not the area itself, and no update runs in between: the area has
        // to report nothing as soon as it is asked.
        root->IsEnabled(false);
        EXPECT_FALSE(area->TouchInput());
    }

    TEST_F(TouchAreaTest, AClickableSeesPressesTapsAndClicksOnItselfOnly)
    {
        auto clickable = std::make_shared<ClickableWidget>();
        clickable->DesiredSize(Vector2(50, 50));
        root->Children().Add(clickable);
        // Covers 320 to 370 across and 0 to 50 down, to the right of the touch area, so the two do
        // not compete for a touch.
        root->SetWidgetPosition(*clickable, Vector2(320, 0));
        clickable->IsAutoCheckingEnabled(true);
        // The clickable was added after SetUp had laid out the tree, so it needs another layout to
        // get its bounds.
        WidgetBase::LayoutWidgetsHierarchy(*root, Vector2(400, 300));
        // Runs a frame and returns the pressed, tapped and clicked flags, in this order. They are
        // read after the frame has ended, so they must last until the next update.
        auto frame = [&](double time, std::function<void()> events)
        {
            Frame(time, std::move(events));
            return std::tuple{clickable->IsPressed(), clickable->IsTapped(), clickable->IsClicked()};
        };
        // The tap flag belongs to the frame of the press, the click to the frame of the release,
        // so the two are not set together here.
        EXPECT_EQ(frame(0.0, [] { TouchInput::ProcessTouchPressed(1, {330, 10}); }), std::tuple(true, true, false));
        EXPECT_EQ(frame(0.1, [] { TouchInput::ProcessTouchReleased(1, {331, 10}); }), std::tuple(false, false, true));
        EXPECT_TRUE(clickable->IsChecked());
        // Started on it, ended beside it: no click.
        frame(1.0, [] { TouchInput::ProcessTouchPressed(2, {330, 10}); });
        // 390 is beyond the right edge at 370. A click would have switched the check off again, so
        // the state staying true also shows that there was none.
        EXPECT_EQ(frame(1.1, [] { TouchInput::ProcessTouchReleased(2, {390, 10}); }), std::tuple(false, false, false));
        EXPECT_TRUE(clickable->IsChecked());
        // Hidden, it forgets its flags at once.
        frame(2.0, [] { TouchInput::ProcessTouchPressed(3, {330, 10}); });
        clickable->IsVisible(false);
        EXPECT_FALSE(clickable->IsPressed());
    }
} // namespace TouchInputWidgetTests
