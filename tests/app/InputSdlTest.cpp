/*
 * Feeds made-up SDL events and a virtual controller to the application and checks what the
 * engine's keyboard, mouse, touch and game pad classes report. A test queues its events first and
 * then calls RunFrame, whose callback looks at the devices as game code would see them in that
 * frame. Further frames show how a state ages: a press becomes held, a release is shown once and
 * then disappears. SDL's window coordinates and finger fractions are compared after scaling to
 * drawable pixels, so the checks hold for any pixel density.
 */
#include "InputTestApp.h"

#include "app/platform/SdlInput.h"
#include "engine/platform/GamePadInput.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/TouchInput.h"

#include <string>
#include <vector>

namespace InputSdlTests
{
    using Engine::Key;
    using Engine::Keyboard;
    using Engine::TouchInput;
    using Engine::TouchLocation;
    using Engine::TouchLocationState;
    using Engine::Vector2;

    namespace
    {
        using InputSdlTest = Tests::InputAppTest;

        // Copies the view into a vector, which can be compared as a whole and kept for later
        // frames, as the finger test does with its first touches.
        std::vector<TouchLocation> Touches()
        {
            auto view = TouchInput::TouchLocations();
            return std::vector<TouchLocation>(view.begin(), view.end());
        }

        // The position is a fraction of the window, from 0 to 1, as SDL reports fingers. The
        // device matters when it is SDL_MOUSE_TOUCHID, which marks a touch that SDL made up from
        // the mouse.
        void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1)
        {
            SDL_Event event{};
            event.type = type;
            event.tfinger.touchId = device;
            event.tfinger.fingerId = finger;
            event.tfinger.x = x;
            event.tfinger.y = y;
            event.tfinger.pressure = 1.0f;
            // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative
            // number on an error. A failure ends this helper but not the calling test.
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }

        // The position is in window coordinates, so tests multiply it by PixelScale before
        // comparing. A `which` of SDL_TOUCH_MOUSEID marks a click that SDL made up from a touch.
        void PushMouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
        {
            SDL_Event event{};
            event.type = type;
            event.button.which = which;
            event.button.button = button;
            // Derived from the type so that the two fields of the event cannot contradict each
            // other.
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
    } // namespace

    TEST_F(InputSdlTest, KeyAndCharacterAreSeenForExactlyOneFrame)
    {
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_H);
        // SDL reports typed text apart from keys, so the key event alone would not set LastChar.
        PushText("h");
        RunFrame(
            []
            {
                EXPECT_TRUE(Keyboard::IsKeyDown(Key::H));
                EXPECT_TRUE(Keyboard::IsKeyDownOnce(Key::H));
                EXPECT_EQ(Keyboard::LastKey(), Key::H);
                EXPECT_EQ(Keyboard::LastChar(), u'h');
            });
        PushKey(SDL_KEYUP, SDL_SCANCODE_H);
        RunFrame(
            []
            {
                EXPECT_FALSE(Keyboard::IsKeyDown(Key::H));
                EXPECT_FALSE(Keyboard::IsKeyDownOnce(Key::H));
                EXPECT_EQ(Keyboard::LastChar(), std::nullopt);
            });
        // The keys the game relies on by value.
        struct Case
        {
            SDL_Scancode scancode;
            Key key;
        };
        // Besides letters and digits, the list holds mappings that are not one to one by name: the
        // right shift key is reported as the common Shift, and Android's back key as BackButton.
        for (Case c :
             {Case{SDL_SCANCODE_AC_BACK, Key::BackButton}, Case{SDL_SCANCODE_RSHIFT, Key::Shift},
              Case{SDL_SCANCODE_LEFT, Key::LeftArrow}, Case{SDL_SCANCODE_DOWN, Key::DownArrow},
              Case{SDL_SCANCODE_ESCAPE, Key::Escape}, Case{SDL_SCANCODE_SPACE, Key::Space},
              Case{SDL_SCANCODE_W, Key::W}, Case{SDL_SCANCODE_0, Key::Number0}, Case{SDL_SCANCODE_9, Key::Number9}})
        {
            // The press and the release both arrive before the frame, and the key must still be
            // seen as pressed in it: a tap shorter than a frame is not lost.
            PushKey(SDL_KEYDOWN, c.scancode);
            PushKey(SDL_KEYUP, c.scancode);
            RunFrame([&] { EXPECT_TRUE(Keyboard::IsKeyDownOnce(c.key)) << static_cast<int>(c.key); });
        }
        // A character beyond 16 bits arrives as two UTF-16 code units.
        std::u16string typed;
        // Collected through the event because LastChar holds a single code unit, while this
        // character comes as the pair D83D DE00.
        auto token = Keyboard::CharacterEntered.Add([&](char16_t c) { typed += c; });
        PushText("\xF0\x9F\x98\x80");
        RunFrame();
        EXPECT_EQ(typed, u"\U0001F600");
        // The handler refers to the local string, so it has to be removed before the test ends.
        Keyboard::CharacterEntered.Remove(token);
    }

    TEST_F(InputSdlTest, FingersAreTouchesInDrawablePixelsWithStableIds)
    {
        Vector2 size = DrawableSize();
        PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
        // This finger id does not fit in 32 bits. Large ids must still lead to touch ids that
        // differ from each other and stay the same until the release.
        PushFinger(SDL_FINGERDOWN, 0x123456789ALL, 0.1f, 0.2f);
        std::vector<TouchLocation> first;
        RunFrame([&] { first = Touches(); });
        ASSERT_EQ(first.size(), 2u);
        // Touches are listed in the order the fingers went down, so index 0 is finger 7 here and
        // in the frames below. On a drawable of 800 by 600 its position would be (400, 150).
        EXPECT_EQ(first[0].Position, (Vector2{0.5f * size.X, 0.25f * size.Y}));
        EXPECT_EQ(first[0].State, TouchLocationState::Pressed);
        EXPECT_NE(first[0].Id, first[1].Id);
        EXPECT_NE(first[0].Id, App::SdlInput::MouseTouchId);
        EXPECT_NE(first[1].Id, App::SdlInput::MouseTouchId);

        // Only finger 7 moves. The other finger sends nothing in this frame and must still be
        // listed.
        PushFinger(SDL_FINGERMOTION, 7, 0.75f, 0.5f);
        RunFrame(
            [&]
            {
                auto touches = Touches();
                // Guards the index below. Inside a lambda a failed assertion leaves the lambda
                // alone, and the test goes on after RunFrame.
                ASSERT_EQ(touches.size(), 2u);
                EXPECT_EQ(
                    touches[0],
                    (TouchLocation{first[0].Id, {0.75f * size.X, 0.5f * size.Y}, TouchLocationState::Moved, false}));
            });
        // A lifted finger stays in the list for one frame as Released, so game code can react to
        // it, and is gone in the next.
        PushFinger(SDL_FINGERUP, 7, 0.75f, 0.5f);
        PushFinger(SDL_FINGERUP, 0x123456789ALL, 0.1f, 0.2f);
        RunFrame(
            [&]
            {
                auto touches = Touches();
                ASSERT_EQ(touches.size(), 2u);
                EXPECT_EQ(touches[0].State, TouchLocationState::Released);
                EXPECT_EQ(touches[1].Id, first[1].Id);
                EXPECT_EQ(touches[1].State, TouchLocationState::Released);
            });
        RunFrame([] { EXPECT_EQ(TouchInput::TouchLocations().Count(), 0); });
    }

    TEST_F(InputSdlTest, LeftButtonIsATouchAndAMouseClick)
    {
        Vector2 scale = PixelScale();
        // Both events reach the same frame. The press is shown first and the release is kept for
        // the next frame, so a quick click is seen as down and then up.
        PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
        PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 22);
        // Mouse reports made up from touches, and touches made up from the mouse, are not taken twice.
        PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1, SDL_TOUCH_MOUSEID);
        // A finger event from the mouse's touch device. If it were taken, the list compared below
        // would hold a second touch.
        PushFinger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
        PushFinger(SDL_FINGERUP, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
        RunFrame(
            [&]
            {
                // The touch is still Pressed but already has the position of the release, (12,
                // 22), while the mouse below reports that of the press, (10, 20).
                EXPECT_EQ(Touches(), (std::vector<TouchLocation>{{App::SdlInput::MouseTouchId,
                                                                  {12 * scale.X, 22 * scale.Y},
                                                                  TouchLocationState::Pressed,
                                                                  true}}));
                EXPECT_TRUE(Engine::Mouse::IsMouseButtonDownOnce(Engine::MouseButton::Left));
                EXPECT_FALSE(Engine::Mouse::IsMouseButtonDown(Engine::MouseButton::Right));
                EXPECT_EQ(Engine::Mouse::MousePosition(), Engine::Point2(10 * scale.X, 20 * scale.Y));
            });
        RunFrame(
            []
            {
                // Uses at() so that an empty list throws and fails the test, where operator[]
                // would read out of range.
                EXPECT_EQ(Touches().at(0).State, TouchLocationState::Released);
                EXPECT_TRUE(Engine::Mouse::IsMouseButtonUpOnce(Engine::MouseButton::Left));
            });
        RunFrame(
            []
            {
                EXPECT_EQ(TouchInput::TouchLocations().Count(), 0);
                EXPECT_FALSE(Engine::Mouse::IsMouseButtonUpOnce(Engine::MouseButton::Left));
            });
    }

    // Two quick clicks that reach one frame are two clicks for the devices: the second press waits
    // until a frame has shown the button up. Per frame, the mouse: D went down, U came up, H held, - up;
    // the touch of the left button: P pressed, M held, R released, - none.
    TEST_F(InputSdlTest, APressAfterAReleaseWaitsForAFrameThatShowsTheButtonUp)
    {
        // One entry of pumps holds the events queued before one frame, D for a press and U for a
        // release; an empty entry queues nothing. The other two texts have one letter for each
        // frame, and the length of mouse sets how many frames are run.
        struct Case
        {
            std::vector<std::string> pumps;
            std::string mouse;
            std::string touch;
        };
        // Take the second case: frame 1 gets D and shows it. Frame 2 gets U, D and U but shows
        // just the first release. Frame 3 shows the waiting press, frame 4 its release, and frame
        // 5 nothing. In the fourth case three clicks in three frames take six frames to be shown.
        const Case cases[] = {
            {{"DUDU"}, "DUDU-", "PRPR-"},
            {{"D", "UDU"}, "DUDU-", "PRPR-"},
            {{"DUD", "U"}, "DUDU-", "PRPR-"},
            {{"DU", "DU", "DU"}, "DUDUDU-", "PRPRPR-"},
            // A press after a release that a frame has already shown is taken at once.
            {{"D", "", "UD", "U"}, "DHUDU-", "PMRPR-"},
        };
        // The cases share one running application, so each must end with the button up and nothing
        // waiting, as the final '-' shows; a leftover press would appear in the next case.
        for (const Case& c : cases)
        {
            std::string mouse, touch;
            for (size_t frame = 0; frame < c.mouse.size(); ++frame)
            {
                // Frames beyond the last entry queue nothing new and let the events still waiting
                // come out.
                if (frame < c.pumps.size())
                    for (char e : c.pumps[frame])
                        PushMouseButton(e == 'D' ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20);
                RunFrame(
                    [&]
                    {
                        using Engine::Mouse;
                        using Engine::MouseButton;
                        // The order of the questions matters: a button that has just gone down
                        // also counts as down, so D has to be asked before H.
                        mouse += Mouse::IsMouseButtonDownOnce(MouseButton::Left) ? 'D'
                                 : Mouse::IsMouseButtonUpOnce(MouseButton::Left) ? 'U'
                                 : Mouse::IsMouseButtonDown(MouseButton::Left)   ? 'H'
                                                                                 : '-';
                        std::vector<TouchLocation> touches = Touches();
                        EXPECT_LE(touches.size(), 1u);
                        // The state is used as an index into the text, which relies on Pressed,
                        // Moved and Released having the values 0, 1 and 2.
                        touch += touches.empty() ? '-' : "PMR"[static_cast<int>(touches[0].State)];
                    });
            }
            // Joins the entries for the failure message, for example "D|UDU|", so that the failing
            // case can be told from the others.
            std::string pumps;
            for (const std::string& pump : c.pumps)
                pumps += pump + "|";
            EXPECT_EQ(mouse, c.mouse) << pumps;
            EXPECT_EQ(touch, c.touch) << pumps;
        }
    }

    TEST_F(InputSdlTest, MovementAndWheelLastOneFrame)
    {
        Vector2 scale = PixelScale();
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = 30;
        motion.motion.y = 40;
        motion.motion.xrel = 3;
        motion.motion.yrel = -2;
        SDL_PushEvent(&motion);
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = 2;
        wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&wheel);
        RunFrame(
            [&]
            {
                EXPECT_EQ(Engine::Mouse::MouseMovement(), Engine::Point2(3 * scale.X, -2 * scale.Y));
                // A step of the wheel counts as 120, so the 2 steps pushed above give 240.
                EXPECT_EQ(Engine::Mouse::MouseWheelMovement(), 240);
                EXPECT_EQ(Engine::Mouse::MousePosition(), Engine::Point2(30 * scale.X, 40 * scale.Y));
            });
        RunFrame(
            []
            {
                // Nothing was pushed for this frame, so both values must have fallen back to zero
                // by themselves; a game adding them up each frame would otherwise go on turning.
                EXPECT_EQ(Engine::Mouse::MouseMovement(), Engine::Point2(0, 0));
                EXPECT_EQ(Engine::Mouse::MouseWheelMovement(), 0);
            });
    }

    TEST_F(InputSdlTest, VirtualControllerIsAGamePad)
    {
        using Engine::GamePadButton;
        using Engine::GamePadInput;
        int device = -1;
        SDL_Joystick* joystick = AttachVirtualPad(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();

        // A frame has to run before the controller is looked up: the application opens the pad
        // when it handles SDL's event for the new device, and SDL finds opened controllers only by
        // instance id.
        RunFrame([] { EXPECT_TRUE(GamePadInput::IsGamePadConnected(0)); });
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(joystick));
        ASSERT_NE(controller, nullptr);
        // The player index given to the controller is the same 0 under which the pad is asked for
        // in GamePadInput.
        EXPECT_EQ(SDL_GameControllerGetPlayerIndex(controller), 0);

        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
        // SDL's vertical axis grows downwards and the engine's grows upwards, so -32767 is
        // expected as +1.0.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
        // A full trigger is 32767 in SDL and 1.0 in the engine.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        RunFrame(
            []
            {
                EXPECT_TRUE(GamePadInput::IsButtonDownOnce(0, GamePadButton::A));
                EXPECT_EQ(GamePadInput::GetStickPosition(0, Engine::GamePadStick::Left, 0.0f), (Vector2{0.0f, 1.0f}));
                EXPECT_EQ(GamePadInput::GetTriggerPosition(0, Engine::GamePadTrigger::Right, 0.0f), 1.0f);
            });
        // Start is the pause button: down for the one frame after the press.
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
        RunFrame(
            []
            {
                // A was not released since the last frame, so it is still down but no longer newly
                // pressed.
                EXPECT_TRUE(GamePadInput::IsButtonDown(0, GamePadButton::A));
                EXPECT_FALSE(GamePadInput::IsButtonDownOnce(0, GamePadButton::A));
                EXPECT_TRUE(GamePadInput::IsButtonDownOnce(0, GamePadButton::Pause));
            });
        RunFrame(
            []
            {
                // The test never releases Start, yet Pause goes up by itself after one frame.
                // Other buttons, like A above, stay down while they are held.
                EXPECT_FALSE(GamePadInput::IsButtonDown(0, GamePadButton::Pause));
                EXPECT_TRUE(GamePadInput::IsButtonUpOnce(0, GamePadButton::Pause));
            });

        // The test's own handle is closed before the device behind it is taken away.
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(device);
        // The removal reaches the application as an event too, so it takes a frame before the pad
        // counts as disconnected.
        RunFrame([] { EXPECT_FALSE(GamePadInput::IsGamePadConnected(0)); });
    }
} // namespace InputSdlTests
