/*
 * Drives a widget input state through scripted frames of touch, mouse, keyboard and game pad
 * events and checks the gestures and commands it reports. The fixture builds a canvas that owns
 * the state, and most tests alternate two calls: Frame sets the clock, feeds events and runs the
 * update walk, then Next ages the devices. Checks belong between the two, because taps and clicks
 * are reported for a single frame. Devices and settings are static, so the fixture fixes the
 * settings before each test and restores them afterwards. Time is scripted too, so holds don't
 * depend on how fast the tests run.
 */
#include "engine/platform/Dispatcher.h"
#include "engine/platform/TextEntry.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/WidgetInputState.h"
#include "tests/engine/platform/InputTestWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace WidgetInputStateTests
{
    using namespace Game;
    using Engine::GamePadButton;
    using Engine::Key;
    using Engine::MouseButton;
    using Engine::Vector2;

    namespace
    {
        // A root canvas of 800 x 600 bound to an input state of the given devices; frames run the
        // update walk at a given time and then age the devices as the window does.
        class WidgetInputTest : public Tests::InputTest
        {
        protected:
            void SetUp() override
            {
                // The base fixture is set up first and torn down last, so everything changed here
                // lies inside its lifetime.
                InputTest::SetUp();
                // These settings outlive the fixture, so their values are kept for TearDown;
                // otherwise the thresholds below would leak into later tests of the same process.
                savedDrag = SettingsManager::DragDistance();
                savedHold = SettingsManager::HoldDuration();
                savedDeadZone = SettingsManager::GamePadDeadZone();
                savedSpeed = SettingsManager::GamePadCursorSpeed();
                savedDuration = Engine::Time::FrameDuration;
                // The numbers in the tests rest on these thresholds: a drag needs more than 10
                // units of movement and a hold more than 0.5 seconds. Changing either one shifts
                // the boundary cases below.
                SettingsManager::DragDistance(10.0f);
                SettingsManager::HoldDuration(0.5f);
                SettingsManager::GamePadDeadZone(0.0f);
                SettingsManager::GamePadCursorSpeed(1.0f);
                // The test that moves the pad cursor with the stick sets its own frame duration.
                Engine::Time::FrameDuration = 0.0f;
                Bind(WidgetInputDevices::All);
            }

            void TearDown() override
            {
                // Tests write to the pads in place through Pad(), so each is overwritten with a
                // default state; a button or trigger left set could otherwise act as input in the
                // next test.
                for (Engine::GamePadState& pad : Engine::GamePadInput::States())
                    pad = Engine::GamePadState();
                SettingsManager::DragDistance(savedDrag);
                SettingsManager::HoldDuration(savedHold);
                SettingsManager::GamePadDeadZone(savedDeadZone);
                SettingsManager::GamePadCursorSpeed(savedSpeed);
                Engine::Time::FrameDuration = savedDuration;
                // A test can end with the pointer hidden by the update walk, so it is shown again
                // whatever happened before.
                Engine::Mouse::SetIsMouseVisible(true);
                InputTest::TearDown();
            }

            // Replaces both the canvas and its state, so whatever was set on the old state, such
            // as a cursor position, is gone. A test may call it again for other devices or another
            // size. Layout runs at once because the size is needed before the first frame: a pad
            // cursor placed right after Bind is already limited to the canvas.
            void Bind(WidgetInputDevices devices, Vector2 size = {800.0f, 600.0f})
            {
                root = std::make_shared<CanvasWidget>();
                state = std::make_shared<WidgetInputState>(devices);
                root->OwnInput(state);
                WidgetBase::LayoutWidgetsHierarchy(*root, size);
            }

            // One frame at the time: device events, the update walk, then the caller's checks.
            void Frame(double time, const std::function<void()>& events = nullptr)
            {
                // The clock is set before the events and the walk, so a press and the hold time
                // measured from it both use the scripted time.
                Engine::Time::FrameStartTime = time;
                // Without events the frame only lets time pass, which is how the hold tests wait.
                if (events)
                    events();
                WidgetBase::UpdateWidgetsHierarchy(*root);
            }

            // Call this after a frame's checks and before the next Frame, so that a press or
            // release stops counting as new.
            void Next() { EndFrame(); }

            // Connects the pad and returns a reference to the live entry, so later writes through
            // it act as input in the next walk. The index must be a valid slot.
            Engine::GamePadState& Pad(int index)
            {
                Engine::GamePadState& pad = Engine::GamePadInput::States()[static_cast<size_t>(index)];
                pad.IsConnected = true;
                return pad;
            }

            // Writes the button's level rather than an event: a pressed button needs a second call
            // with false to come up.
            static void Press(Engine::GamePadState& pad, GamePadButton button, bool down)
            {
                pad.Buttons[static_cast<size_t>(button)] = down;
            }

            std::shared_ptr<CanvasWidget> root;
            // The same object the root received through OwnInput, kept here so that tests can
            // query it directly.
            std::shared_ptr<WidgetInputState> state;
            float savedDrag = 0, savedHold = 0, savedDeadZone = 0, savedSpeed = 0, savedDuration = 0;
        };

        // Start is where the press began and End where it was released. The assertion leaves only
        // this helper, not the calling test, when there is no segment; that keeps the two lines
        // after it from reading an empty optional.
        void ExpectSegment(const std::optional<PointerSegment>& segment, Vector2 start, Vector2 end)
        {
            ASSERT_TRUE(segment.has_value());
            EXPECT_EQ(segment->Start, start);
            EXPECT_EQ(segment->End, end);
        }
    } // namespace

    // One touch moves 8 units in all, less than the drag distance of 10, so it never becomes a
    // drag.
    TEST_F(WidgetInputTest, ShortTouchIsATapThenAClick)
    {
        Frame(0.0, [] { Engine::TouchInput::ProcessTouchPressed(1, {100.0f, 100.0f}); });
        EXPECT_EQ(state->Tap(), Vector2(100.0f, 100.0f));
        EXPECT_EQ(state->Press(), Vector2(100.0f, 100.0f));
        EXPECT_TRUE(state->Any());
        Next();
        Frame(0.1, [] { Engine::TouchInput::ProcessTouchMoved(1, {108.0f, 100.0f}); });
        // The tap belongs to the frame of the press alone, while Press goes on and follows the
        // finger.
        EXPECT_FALSE(state->Tap().has_value());
        EXPECT_EQ(state->Press(), Vector2(108.0f, 100.0f));
        EXPECT_FALSE(state->Drag().has_value());
        EXPECT_FALSE(state->Hold().has_value());
        EXPECT_FALSE(state->Click().has_value());
        Next();
        Frame(0.3, [] { Engine::TouchInput::ProcessTouchReleased(1, {108.0f, 100.0f}); });
        ExpectSegment(state->Click(), {100.0f, 100.0f}, {108.0f, 100.0f});
        EXPECT_FALSE(state->SpecialClick().has_value());
        EXPECT_FALSE(state->Scroll().has_value());
    }

    // Movements of 10 and then 10.5 units stand on either side of the limit. The frame that starts
    // the drag still gives (100, 100) although the finger is at 110.5, so a reader learns where
    // the dragged thing was picked up; later frames give the current position.
    TEST_F(WidgetInputTest, TouchDragStartsStrictlyBeyondTheDistance)
    {
        Frame(0.0, [] { Engine::TouchInput::ProcessTouchPressed(1, {100.0f, 100.0f}); });
        Next();
        Frame(0.05, [] { Engine::TouchInput::ProcessTouchMoved(1, {110.0f, 100.0f}); });
        EXPECT_FALSE(state->Drag().has_value()) << "exactly the distance is no drag";
        Next();
        Frame(0.1, [] { Engine::TouchInput::ProcessTouchMoved(1, {110.5f, 100.0f}); });
        EXPECT_EQ(state->Drag(), Vector2(100.0f, 100.0f)) << "the first drag frame reports the start";
        Next();
        Frame(0.15, [] { Engine::TouchInput::ProcessTouchMoved(1, {130.0f, 90.0f}); });
        EXPECT_EQ(state->Drag(), Vector2(130.0f, 90.0f));
        EXPECT_EQ(state->DragMode(), 0);
        Next();
        Frame(0.2, [] { Engine::TouchInput::ProcessTouchReleased(1, {130.0f, 90.0f}); });
        // A press that turned into a drag still ends in a click segment, so a reader of Click who
        // wants to tell the two apart has to look at the distance between its ends.
        ExpectSegment(state->Click(), {100.0f, 100.0f}, {130.0f, 90.0f});

        // The distance grows with the widget's scale.
        Next();
        // At scale 2 the limit becomes 10 * 2 = 20 in touch coordinates: 15 units are no drag yet,
        // 20.5 are.
        root->RenderTransform(Engine::Matrix::CreateScale(2.0f));
        // Layout runs again after the transform changes, and half the size at double scale covers
        // as much as before.
        WidgetBase::LayoutWidgetsHierarchy(*root, {400.0f, 300.0f});
        Frame(1.0, [] { Engine::TouchInput::ProcessTouchPressed(2, {100.0f, 100.0f}); });
        Next();
        Frame(1.1, [] { Engine::TouchInput::ProcessTouchMoved(2, {115.0f, 100.0f}); });
        EXPECT_FALSE(state->Drag().has_value());
        Next();
        Frame(1.2, [] { Engine::TouchInput::ProcessTouchMoved(2, {120.5f, 100.0f}); });
        EXPECT_TRUE(state->Drag().has_value());
    }

    TEST_F(WidgetInputTest, TouchHeldStillBecomesAHoldAfterTheDuration)
    {
        Frame(0.0, [] { Engine::TouchInput::ProcessTouchPressed(1, {50.0f, 60.0f}); });
        // The hold needs more than 0.5 seconds, not exactly 0.5. A flag raised at 0.5 would show
        // only one frame later, so it is the second frame at 0.5 that proves it was not raised.
        for (double t : {0.2, 0.5, 0.5})
        {
            Next();
            Frame(t);
            EXPECT_FALSE(state->Hold().has_value()) << t;
        }
        Next();
        Frame(0.6);
        EXPECT_FALSE(state->Hold().has_value()) << "the flag is set now and reports from the next event";
        Next();
        Frame(0.7);
        EXPECT_EQ(state->Hold(), Vector2(50.0f, 60.0f));
        // Hold time counts from the press at 0.0, not from the moment the press became a hold.
        EXPECT_NEAR(state->HoldTime(), 0.7f, 1e-6f);
        EXPECT_EQ(state->Press(), Vector2(50.0f, 60.0f));
    }

    TEST_F(WidgetInputTest, NewerTouchTakesOverAndTouchesOutsideAreIgnored)
    {
        // The canvas is only 500 wide here, so a touch at x = 600 lands outside it.
        Bind(WidgetInputDevices::Touch, {500.0f, 500.0f});
        Frame(0.0, [] { Engine::TouchInput::ProcessTouchPressed(1, {100.0f, 100.0f}); });
        Next();
        Frame(0.1, [] { Engine::TouchInput::ProcessTouchPressed(2, {200.0f, 200.0f}); });
        EXPECT_EQ(state->Tap(), Vector2(200.0f, 200.0f));
        Next();
        // Touch 1 lost its role when touch 2 landed, so its release clicks nothing; the click
        // comes from touch 2 and starts at that touch's own press.
        Frame(0.2, [] { Engine::TouchInput::ProcessTouchReleased(1, {100.0f, 100.0f}); });
        EXPECT_FALSE(state->Click().has_value());
        Next();
        Frame(0.3, [] { Engine::TouchInput::ProcessTouchReleased(2, {201.0f, 200.0f}); });
        ExpectSegment(state->Click(), {200.0f, 200.0f}, {201.0f, 200.0f});
        Next();

        // A touch is accepted or refused by where it lands. This one starts beyond the right edge,
        // so moving it inside to x = 300 gives no press, and releasing it there gives no click.
        Frame(1.0, [] { Engine::TouchInput::ProcessTouchPressed(3, {600.0f, 100.0f}); });
        EXPECT_FALSE(state->Tap().has_value());
        EXPECT_FALSE(state->Any());
        Next();
        Frame(1.1, [] { Engine::TouchInput::ProcessTouchMoved(3, {300.0f, 100.0f}); });
        EXPECT_FALSE(state->Press().has_value());
        Next();
        Frame(1.2, [] { Engine::TouchInput::ProcessTouchReleased(3, {300.0f, 100.0f}); });
        EXPECT_FALSE(state->Click().has_value());
    }

    TEST_F(WidgetInputTest, ClearEndsTheGesturesOfTheCurrentTouch)
    {
        Frame(0.0, [] { Engine::TouchInput::ProcessTouchPressed(1, {100.0f, 100.0f}); });
        Next();
        Frame(0.1, [] { Engine::TouchInput::ProcessTouchMoved(1, {150.0f, 100.0f}); });
        EXPECT_TRUE(state->Drag().has_value());
        // Clear takes effect at once: results already worked out for this frame disappear, the
        // drag as well as the touch locations.
        state->Clear();
        EXPECT_FALSE(state->Drag().has_value());
        EXPECT_TRUE(state->IsCleared());
        EXPECT_EQ(state->TouchLocations().Count(), 0);
        Next();
        Frame(0.2, [] { Engine::TouchInput::ProcessTouchMoved(1, {160.0f, 100.0f}); });
        // The position is reported again from the next frame on, but the gestures stay ended: the
        // finger is 60 units from its start and still gives no drag, nor a click when it is
        // lifted.
        EXPECT_EQ(state->Press(), Vector2(160.0f, 100.0f));
        EXPECT_FALSE(state->Drag().has_value());
        Next();
        Frame(0.3, [] { Engine::TouchInput::ProcessTouchReleased(1, {160.0f, 100.0f}); });
        EXPECT_FALSE(state->Click().has_value());
    }

    TEST_F(WidgetInputTest, MouseClicksWheelAndDrag)
    {
        Frame(0.0, [] { Engine::Mouse::ProcessMouseDown(MouseButton::Left, {50, 50}); });
        EXPECT_EQ(state->Tap(), Vector2(50.0f, 50.0f));
        EXPECT_EQ(state->Press(), Vector2(50.0f, 50.0f));
        EXPECT_TRUE(state->Any());
        Next();
        // Released with Shift held: the special click.
        Frame(0.1,
              []
              {
                  // Shift goes down only now, after the press, so it is the key's state at the
                  // release that makes the click special.
                  Engine::Keyboard::ProcessKeyDown(Key::Shift);
                  Engine::Mouse::ProcessMouseMove({52, 50});
                  Engine::Mouse::ProcessMouseUp(MouseButton::Left, {52, 50});
              });
        ExpectSegment(state->SpecialClick(), {50.0f, 50.0f}, {52.0f, 50.0f});
        EXPECT_FALSE(state->Click().has_value());
        Next();
        // Shift comes up before the secondary button is tried, so the special click further down
        // is due to the button alone.
        Frame(0.2, [] { Engine::Keyboard::ProcessKeyUp(Key::Shift); });
        EXPECT_FALSE(state->SpecialClick().has_value());
        Next();

        // The secondary button drags in mode 1 and always clicks specially.
        Frame(1.0,
              []
              {
                  Engine::Mouse::ProcessMouseMove({70, 70});
                  Engine::Mouse::ProcessMouseDown(MouseButton::Right, {70, 70});
              });
        EXPECT_EQ(state->Tap(), Vector2(70.0f, 70.0f));
        EXPECT_FALSE(state->Any()) << "only the primary button counts as any input";
        Next();
        Frame(1.1, [] { Engine::Mouse::ProcessMouseMove({90, 70}); });
        // The pointer moved 20 units, beyond the distance of 10, and as with touch the first drag
        // frame gives the point of the press.
        EXPECT_EQ(state->Drag(), Vector2(70.0f, 70.0f));
        EXPECT_EQ(state->DragMode(), 1);
        Next();
        Frame(1.2,
              []
              {
                  Engine::Mouse::ProcessMouseMove({95, 70});
                  Engine::Mouse::ProcessMouseUp(MouseButton::Right, {95, 70});
              });
        ExpectSegment(state->SpecialClick(), {70.0f, 70.0f}, {95.0f, 70.0f});
        Next();
        Frame(1.3);
        EXPECT_FALSE(state->Drag().has_value());
        EXPECT_FALSE(state->Press().has_value());
        Next();

        // Two notches of the wheel.
        Frame(2.0, [] { Engine::Mouse::SetMouseWheelMovement(240); });
        ASSERT_TRUE(state->Scroll().has_value());
        EXPECT_EQ(*state->Scroll(), Engine::Vector3(95.0f, 70.0f, 2.0f));
        // The wheel movement was set by hand in a static device, so it is put back to zero here.
        Engine::Mouse::SetMouseWheelMovement(0);
    }

    TEST_F(WidgetInputTest, MouseHeldStillHoldsAndAPlainReleaseClicks)
    {
        Frame(0.0, [] { Engine::Mouse::ProcessMouseDown(MouseButton::Left, {10, 10}); });
        Next();
        // As with touch, the first frame past the duration only raises the flag, and the hold
        // appears in the frame at 0.8 with its time counted from the press.
        Frame(0.6);
        EXPECT_FALSE(state->Hold().has_value());
        Next();
        Frame(0.8);
        EXPECT_EQ(state->Hold(), Vector2(10.0f, 10.0f));
        EXPECT_NEAR(state->HoldTime(), 0.8f, 1e-6f);
        Next();
        // A hold does not use up the click: letting go at the same spot after 0.9 seconds still
        // gives a segment, here of zero length.
        Frame(0.9, [] { Engine::Mouse::ProcessMouseUp(MouseButton::Left, {10, 10}); });
        ExpectSegment(state->Click(), {10.0f, 10.0f}, {10.0f, 10.0f});
        Next();
        Frame(1.0);
        EXPECT_FALSE(state->Hold().has_value());
        EXPECT_FALSE(state->Click().has_value());
    }

    // A player who keeps one button down (still using an item, say) and clicks the other gets one click,
    // not one in every frame until the first button is let go.
    TEST_F(WidgetInputTest, AClickOfOneButtonWhileTheOtherIsHeldIsReportedInOneFrame)
    {
        // The two cases swap the buttons. Special picks the query that reports the click, since
        // the secondary button's clicks are special even without Shift.
        struct Case
        {
            MouseButton Held;
            MouseButton Clicked;
            bool Special;
        };
        // Both cases run on one state, so the clock continues from the first into the second; each
        // "t +=" advances it and passes the new time to Frame.
        double t = 0.0;
        for (Case c :
             {Case{MouseButton::Right, MouseButton::Left, false}, Case{MouseButton::Left, MouseButton::Right, true}})
        {
            SCOPED_TRACE(c.Special ? "secondary click, primary held" : "primary click, secondary held");
            Frame(t += 1.0,
                  [&]
                  {
                      Engine::Mouse::ProcessMouseMove({20, 20});
                      Engine::Mouse::ProcessMouseDown(c.Held, {20, 20});
                  });
            Next();
            // The second press takes over the gesture, so the tap and the later click start at
            // (40, 40) and not at (20, 20), where the held button went down.
            Frame(t += 0.1,
                  [&]
                  {
                      Engine::Mouse::ProcessMouseMove({40, 40});
                      Engine::Mouse::ProcessMouseDown(c.Clicked, {40, 40});
                  });
            EXPECT_EQ(state->Tap(), Vector2(40.0f, 40.0f));
            Next();
            Frame(t += 0.1, [&] { Engine::Mouse::ProcessMouseUp(c.Clicked, {40, 40}); });
            ExpectSegment(c.Special ? state->SpecialClick() : state->Click(), {40.0f, 40.0f}, {40.0f, 40.0f});
            Next();
            // Five frames without events follow the click while the first button stays down; a
            // click that lingered would be counted here.
            int clickFrames = 0;
            for (int i = 0; i < 5; ++i)
            {
                Frame(t += 0.1);
                // The whole "||" is the condition of "?:", so a frame counts once even if both
                // kinds of click were reported.
                clickFrames += state->Click() || state->SpecialClick() ? 1 : 0;
                EXPECT_EQ(state->Press(), Vector2(40.0f, 40.0f)) << "the other button is still down";
                Next();
            }
            EXPECT_EQ(clickFrames, 0) << "the click is reported in its own frame only";
            // The held button's press was taken over by the click: its release clicks nothing.
            Frame(t += 0.1, [&] { Engine::Mouse::ProcessMouseUp(c.Held, {40, 40}); });
            EXPECT_FALSE(state->Click().has_value());
            EXPECT_FALSE(state->SpecialClick().has_value());
            Next();
        }
    }

    // A drag with the primary button ends when that button comes up, also while the secondary one is
    // held: the drag host sees no drag position in the next frame and drops.
    TEST_F(WidgetInputTest, ADragEndsWhenItsButtonComesUpWhileTheOtherIsHeld)
    {
        // The secondary button goes down first and the primary one then takes over the gesture,
        // which is why the drag below starts at (50, 50) and has mode 0.
        Frame(0.0,
              []
              {
                  Engine::Mouse::ProcessMouseMove({20, 20});
                  Engine::Mouse::ProcessMouseDown(MouseButton::Right, {20, 20});
              });
        Next();
        Frame(0.1,
              []
              {
                  Engine::Mouse::ProcessMouseMove({50, 50});
                  Engine::Mouse::ProcessMouseDown(MouseButton::Left, {50, 50});
              });
        Next();
        Frame(0.2, [] { Engine::Mouse::ProcessMouseMove({80, 50}); });
        EXPECT_EQ(state->Drag(), Vector2(50.0f, 50.0f));
        EXPECT_EQ(state->DragMode(), 0);
        Next();
        Frame(0.3, [] { Engine::Mouse::ProcessMouseMove({90, 50}); });
        EXPECT_EQ(state->Drag(), Vector2(90.0f, 50.0f));
        Next();
        Frame(0.4, [] { Engine::Mouse::ProcessMouseUp(MouseButton::Left, {90, 50}); });
        ExpectSegment(state->Click(), {50.0f, 50.0f}, {90.0f, 50.0f});
        Next();
        for (int i = 0; i < 3; ++i)
        {
            // The pointer goes on to x = 100, 110 and 120, far beyond the drag distance from both
            // presses. If the gesture passed back to the button still held, it would show up here
            // as a drag.
            Frame(0.5 + 0.1 * i, [i] { Engine::Mouse::ProcessMouseMove({100 + 10 * i, 50}); });
            EXPECT_FALSE(state->Drag().has_value()) << "frame " << i << " after the release";
            EXPECT_FALSE(state->Hold().has_value());
            EXPECT_FALSE(state->Click().has_value());
            EXPECT_TRUE(state->Press().has_value()) << "the secondary button is still down";
            Next();
        }
    }

    TEST_F(WidgetInputTest, PadButtonsBecomeCommandsAndTheTriggerMakesSpecialClicks)
    {
        Engine::GamePadState& pad = Pad(0);
        // A press of A taps at the pad cursor, so the cursor is put at a known point first.
        state->PadCursorPosition({200.0f, 150.0f});
        // The click is special only when trigger 0 is above 0.5, so 0.6 qualifies and exactly 0.5
        // does not. In the second pass the trigger is still at 0.6 when A goes down and drops to
        // 0.5 with the release; the click is then plain, so the value at the release decides.
        for (float trigger : {0.6f, 0.5f})
        {
            Frame(0.0, [&] { Press(pad, GamePadButton::A, true); });
            EXPECT_TRUE(state->Ok());
            EXPECT_TRUE(state->Any());
            EXPECT_EQ(state->Tap(), Vector2(200.0f, 150.0f));
            Next();
            Frame(0.1,
                  [&]
                  {
                      Press(pad, GamePadButton::A, false);
                      pad.Triggers[0] = trigger;
                  });
            if (trigger > 0.5f)
            {
                EXPECT_TRUE(state->SpecialClick().has_value());
                EXPECT_FALSE(state->Click().has_value());
            }
            else
            {
                EXPECT_TRUE(state->Click().has_value());
                EXPECT_FALSE(state->SpecialClick().has_value());
            }
            Next();
        }

        // With the pad cursor hidden, A does nothing but B, Pause and the directional pad still work.
        state->IsPadCursorVisible(false);
        // All four buttons go down in one frame. B and Pause are pressed together, so the checks
        // of Cancel and Back hold for the pair and not for either button alone.
        Frame(1.0,
              [&]
              {
                  Press(pad, GamePadButton::A, true);
                  Press(pad, GamePadButton::B, true);
                  Press(pad, GamePadButton::Pause, true);
                  Press(pad, GamePadButton::DPadLeft, true);
              });
        EXPECT_FALSE(state->Ok());
        EXPECT_FALSE(state->Tap().has_value());
        EXPECT_TRUE(state->Cancel());
        EXPECT_TRUE(state->Back());
        EXPECT_TRUE(state->Left());
        EXPECT_FALSE(state->Scroll().has_value());
    }

    TEST_F(WidgetInputTest, PadsCombine)
    {
        Engine::GamePadState& first = Pad(0);
        Engine::GamePadState& second = Pad(1);
        first.Sticks[0] = {1.0f, 0.0f};
        second.Sticks[0] = {1.0f, 0.0f};
        first.Triggers[1] = 0.7f;
        second.Triggers[1] = 0.7f;
        // The pads add up and the result is limited to full deflection: 1 + 1 gives a stick at 1,
        // and 0.7 + 0.7 = 1.4 gives a trigger at 1. These queries need no frame before them.
        EXPECT_EQ(state->GetPadStickPosition(0, 0.0f), Vector2(1.0f, 0.0f));
        EXPECT_FLOAT_EQ(state->GetPadTriggerPosition(1, 0.0f), 1.0f);
        // With a single pad enabled nothing is added, so the trigger is back at 0.7.
        state->Devices(WidgetInputDevices::GamePad1);
        EXPECT_FLOAT_EQ(state->GetPadTriggerPosition(1, 0.0f), 0.7f);
        // GamePad1 is the pad in slot 1, counted from zero. Disconnecting it hides the pad cursor
        // although the pad in slot 0 is still connected, because that one is not among the state's
        // devices.
        second.IsConnected = false;
        EXPECT_FALSE(state->IsPadCursorVisible());
    }

    TEST_F(WidgetInputTest, KeyboardCommands)
    {
        Frame(0.0, [] { Engine::Keyboard::ProcessKeyDown(Key::Escape); });
        EXPECT_TRUE(state->Cancel());
        EXPECT_TRUE(state->Back());
        // Escape raises both commands but does not count as any input; the next frame, with a
        // typed letter in it, does.
        EXPECT_FALSE(state->Any());
        Next();
        Frame(0.1,
              []
              {
                  Engine::Keyboard::ProcessKeyUp(Key::Escape);
                  Engine::Keyboard::ProcessKeyDown(Key::A);
                  Engine::Keyboard::ProcessCharacterEntered(u'a');
                  Engine::Keyboard::ProcessKeyDown(Key::UpArrow);
              });
        // Typing reaches the tree through the keyboard queries.
        EXPECT_EQ(state->LastChar(), u'a');
        EXPECT_TRUE(state->Any());
        EXPECT_TRUE(state->Up());
        EXPECT_FALSE(state->Cancel());
        // Of several keys pressed in one frame the latest is kept: the arrow went down after A.
        EXPECT_EQ(state->LastKey(), Key::UpArrow);
        EXPECT_TRUE(state->IsKeyDown(Key::A));
        // Clear hides the keyboard from readers for the rest of this frame only. A was never
        // released, so the next frame reports it as down again.
        state->Clear();
        EXPECT_FALSE(state->IsKeyDown(Key::A));
        EXPECT_FALSE(state->Any());
        Next();
        Frame(0.2);
        EXPECT_TRUE(state->IsKeyDown(Key::A));
    }

    TEST_F(WidgetInputTest, NothingIsProcessedWhileTheWindowIsInactive)
    {
        // The window is inactive before the events arrive, so neither the key nor the touch shows
        // up as a command or a tap.
        Deactivate();
        Frame(0.0,
              []
              {
                  Engine::Keyboard::ProcessKeyDown(Key::Escape);
                  Engine::TouchInput::ProcessTouchPressed(1, {10.0f, 10.0f});
              });
        EXPECT_FALSE(state->Cancel());
        EXPECT_FALSE(state->Tap().has_value());
    }

    TEST_F(WidgetInputTest, OnlyTheFirstEnabledIndexedMouseAnswers)
    {
        // The digit in the flag is the index passed to MultiMouse. Enabled mice are not added
        // together: with 120 on mouse 1 and 240 on mouse 3 the answer is 120, not 360. Unlike
        // Scroll, this query gives raw wheel units and not notches.
        Bind(WidgetInputDevices::IndexedMouse1 | WidgetInputDevices::IndexedMouse3);
        Engine::MultiMouse::SetMouseWheelMovement(1, 120);
        Engine::MultiMouse::SetMouseWheelMovement(3, 240);
        EXPECT_EQ(state->MouseWheelMovement(), 120);
        Engine::MultiMouse::SetMouseWheelMovement(1, 0);
        Engine::MultiMouse::SetMouseWheelMovement(3, 0);
    }

    TEST_F(WidgetInputTest, CursorPositionsStayInsideTheWidget)
    {
        // Positions are limited to 0 up to the size minus one, so x = 5000 becomes 800 - 1 = 799
        // and y = -3 becomes 0.
        state->PadCursorPosition({5000.0f, -3.0f});
        EXPECT_EQ(state->PadCursorPosition(), Vector2(799.0f, 0.0f));

        // The soft mouse cursor moves by a damped, accelerated copy of the mouse movement.
        state->IsSoftMouseCursor(true);
        state->MousePosition({400.0f, 300.0f});
        // The factor depends on the speed: a movement of 16 counts 1.5 times, so 400 - 24 = 376,
        // while the movement of 1 in the next frame counts 0.75 times and gives 376.75.
        Frame(0.0, [] { Engine::Mouse::SetMouseMovement({-16, 0}); });
        EXPECT_EQ(state->MousePosition(), Vector2(376.0f, 300.0f));
        Next();
        Frame(0.1, [] { Engine::Mouse::SetMouseMovement({1, 1}); });
        EXPECT_EQ(state->MousePosition(), Vector2(376.75f, 300.75f));
        Next();
        // From the last column a movement of 16 would lead to 799 + 24 = 823; the cursor stays at
        // 799.
        state->MousePosition({799.0f, 300.0f});
        Frame(0.2, [] { Engine::Mouse::SetMouseMovement({16, 0}); });
        EXPECT_EQ(state->MousePosition()->X, 799.0f);
        Engine::Mouse::SetMouseMovement({0, 0});
    }

    TEST_F(WidgetInputTest, PadCursorMovesWithTheStickInWidgetUnits)
    {
        Engine::GamePadState& pad = Pad(0);
        // Drawn at half size: 20 widget units up are 10 pixels.
        root->RenderTransform(Engine::Matrix::CreateScale(0.5f));
        // The new scale has to go through layout before the cursor is placed and moved.
        WidgetBase::LayoutWidgetsHierarchy(*root, {800.0f, 600.0f});
        state->PadCursorPosition({100.0f, 100.0f});
        // At speed 1 a full stick covers 1200 widget units a second, which makes 20 in a frame of
        // 1/60 second. Up is positive on the stick but lowers y on the canvas, so y goes from 100
        // to 90.
        Engine::Time::FrameDuration = 1.0f / 60.0f;
        Frame(0.0, [&] { pad.Sticks[0] = {0.0f, 1.0f}; });
        EXPECT_NEAR(state->PadCursorPosition().X, 100.0f, 1e-4f);
        EXPECT_NEAR(state->PadCursorPosition().Y, 90.0f, 1e-4f);
    }

    TEST_F(WidgetInputTest, ThePointerShowsWhileSomeStateShowsAMouseCursor)
    {
        Frame(0.0);
        EXPECT_TRUE(Engine::Mouse::IsMouseVisible());
        // The update walk applies the visibility to the system pointer, so a frame runs after each
        // change before it is checked.
        state->IsMouseCursorVisible(false);
        Frame(0.1);
        EXPECT_FALSE(Engine::Mouse::IsMouseVisible());
        // This drops the state that hid its cursor. The new one has no mouse among its devices, so
        // it shows no cursor either and the pointer stays hidden.
        Bind(WidgetInputDevices::Touch);
        Frame(0.2);
        EXPECT_FALSE(Engine::Mouse::IsMouseVisible());
        EXPECT_FALSE(state->IsMouseCursorVisible());
    }

    TEST_F(WidgetInputTest, EnteredTextIsCutToTheMaximumLength)
    {
        std::vector<std::shared_ptr<Engine::TextEntry>> shown;
        // The presenter only collects the entries, and the test plays the user by finishing or
        // cancelling them.
        Engine::Keyboard::SetTextEntryPresenter([&](const std::shared_ptr<Engine::TextEntry>& entry)
                                                { shown.push_back(entry); });
        std::vector<std::optional<std::string>> results;
        auto handler = [&](const std::optional<std::string>& text) { results.push_back(text); };
        WidgetInputState::EnterText("Name", "start", 4, handler);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->Title(), "Name");
        EXPECT_EQ(shown[0]->Description(), "");
        // The initial text is passed on whole, five characters against a maximum of four; the
        // limit applies to the text that comes back.
        EXPECT_EQ(shown[0]->Text(), "start");
        EXPECT_FALSE(shown[0]->PasswordMode());
        shown[0]->Finish("abcdef");
        WidgetInputState::EnterText("Name", "", 4, handler);
        shown[1]->Cancel();
        // Four UTF-16 units: a pair that would be split is dropped whole.
        WidgetInputState::EnterText("Name", "", 4, handler);
        // The letters a, b and c use three units and the next character needs two, which would
        // make five. It is left out, and so is the z after it, although one unit is still free.
        shown[2]->Finish("abc\xF0\x9F\x98\x80z");
        // The dispatcher runs before the results are counted, so handlers waiting in it get their
        // turn.
        Engine::Dispatcher::BeforeFrame();
        ASSERT_EQ(results.size(), 3u);
        EXPECT_EQ(results[0], std::optional<std::string>("abcd"));
        // Cancelling still calls the handler, but with no value, so a caller can tell it from an
        // empty text that was confirmed.
        EXPECT_EQ(results[1], std::nullopt);
        EXPECT_EQ(results[2], std::optional<std::string>("abc"));
    }
} // namespace WidgetInputStateTests
