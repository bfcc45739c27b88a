/*
 * Drives the static GamePadInput through a fake platform and checks dead zones, one-frame button
 * marks, repeats of held buttons, profiles and the giving out of slots. Tests on GamePadInputTest
 * change the fake's controllers and let BeforeFrame carry them into the pad states, while tests on
 * ConnectedPadTest write the state of pad 1 directly and make no further poll. Slots and states
 * are static and outlive a test, so the fixture clears them before each test and empties the slots
 * again afterwards. Repeat times depend on FrameStartTime, which the tests set by hand, so no real
 * time has to pass.
 */
#include "InputTestWindow.h"

#include "engine/core/Exceptions.h"

#include <map>
#include <vector>

namespace GamePadInputTests
{
    using Engine::GamePadButton;
    using Engine::GamePadControllerId;
    using Engine::GamePadInput;
    using Engine::GamePadProfile;
    using Engine::GamePadReading;
    using Engine::GamePadStick;
    using Engine::GamePadTrigger;
    using Engine::Vector2;

    namespace
    {
        // Controllers that a test plugs in and out and whose elements it sets.
        class TestControllers : public Engine::GamePadPlatform
        {
        public:
            std::vector<GamePadControllerId> connected;
            std::map<GamePadControllerId, GamePadReading> readings;
            std::map<GamePadControllerId, int> playerIndexes;

            std::vector<GamePadControllerId> Controllers() override { return connected; }
            // Returns a copy, so a change to an entry is seen by the next Read and not by a
            // reading already handed out. The map adds a default reading for an id it does not
            // hold yet.
            GamePadReading Read(GamePadControllerId controller) override { return readings[controller]; }
            void SetPlayerIndex(GamePadControllerId controller, int playerIndex) override
            {
                // Unplug leaves this entry in place, so a key here means that the controller was
                // given a slot at some time, not that it still has one.
                playerIndexes[controller] = playerIndex;
            }

            void Plug(GamePadControllerId controller, GamePadProfile profile = GamePadProfile::Extended)
            {
                // The list and the profile are complete before the notification goes out. The
                // position in the list matters as well: when slots are short, the controller
                // plugged first is served first.
                connected.push_back(controller);
                readings[controller].Profile = profile;
                GamePadInput::NotifyControllersChanged();
            }

            void Unplug(GamePadControllerId controller)
            {
                std::erase(connected, controller);
                GamePadInput::NotifyControllersChanged();
            }
        };

        class GamePadInputTest : public Tests::InputTest
        {
        protected:
            TestControllers controllers;

            void SetUp() override
            {
                InputTest::SetUp();
                // The platform comes first because the pass below takes its controllers from it.
                // GoogleTest builds a new fixture for each test, so that list is still empty here.
                GamePadInput::SetPlatform(&controllers);
                // Empty every slot left from an earlier test.
                GamePadInput::NotifyControllersChanged();
                GamePadInput::BeforeFrame();
                // Comes after the pass, so that button, stick and time values from an earlier test
                // are gone whatever the pass left behind.
                GamePadInput::States() = {};
            }

            void TearDown() override
            {
                // The slots are emptied through the fake while it is still installed. Only then is
                // the pointer cleared: the fake is a member of this fixture and dies with it, so a
                // static pointer to it would dangle.
                controllers.connected.clear();
                GamePadInput::NotifyControllersChanged();
                GamePadInput::BeforeFrame();
                GamePadInput::SetPlatform(nullptr);
                InputTest::TearDown();
            }

            // One frame as the window runs it: poll, the game's reads, then the end of the frame.
            template <typename F> void Frame(double start, F&& reads)
            {
                // The time is set before anything in the frame can read it. The reads have to sit
                // between BeforeFrame and EndFrame, because EndFrame ends the marks that the Once
                // methods report.
                Engine::Time::FrameStartTime = start;
                GamePadInput::BeforeFrame();
                reads();
                EndFrame();
            }
        };

        // A pad whose state a test writes directly.
        class ConnectedPadTest : public GamePadInputTest
        {
        protected:
            // Bound when the fixture is constructed, before SetUp runs. The base SetUp assigns
            // over the states in place, and the tests rely on this element keeping its address.
            Engine::GamePadState& pad = GamePadInput::States()[1];

            void SetUp() override
            {
                GamePadInputTest::SetUp();
                // Has to follow the base SetUp, which resets the states and would wipe the flag.
                pad.IsConnected = true;
            }
        };

        void ExpectNear(Vector2 actual, Vector2 expected)
        {
            // Rescaled components are rounded floats, so an exact comparison could fail on the
            // last bit.
            EXPECT_NEAR(actual.X, expected.X, 1e-6f);
            EXPECT_NEAR(actual.Y, expected.Y, 1e-6f);
        }
    } // namespace

    TEST_F(GamePadInputTest, PadIndexAndDeadZoneAreChecked)
    {
        // The four slots are 0 to 3; 4 and -1 are the nearest values outside them.
        EXPECT_THROW(GamePadInput::IsGamePadConnected(4), Engine::ArgumentOutOfRangeException);
        EXPECT_THROW(GamePadInput::IsGamePadConnected(-1), Engine::ArgumentOutOfRangeException);
        EXPECT_THROW(GamePadInput::IsButtonDown(4, GamePadButton::A), Engine::ArgumentOutOfRangeException);
        // The dead zone is checked first, whether or not a pad is connected.
        EXPECT_THROW(GamePadInput::GetStickPosition(0, GamePadStick::Left, 1.0f), Engine::ArgumentOutOfRangeException);
        EXPECT_THROW(GamePadInput::GetTriggerPosition(9, GamePadTrigger::Left, -0.1f),
                     Engine::ArgumentOutOfRangeException);
        // 0.99 is accepted while 1.0 is not: rescaling divides by 1 - deadZone, which would be
        // zero at 1.0. An unconnected pad then answers with zero or false instead of throwing.
        EXPECT_EQ(GamePadInput::GetStickPosition(0, GamePadStick::Left, 0.99f), Vector2::Zero);
        EXPECT_EQ(GamePadInput::GetTriggerPosition(0, GamePadTrigger::Right, 0.5f), 0.0f);
        EXPECT_FALSE(GamePadInput::IsButtonDown(0, GamePadButton::A));
        EXPECT_FALSE(GamePadInput::IsButtonDownRepeat(0, static_cast<GamePadButton>(99)))
            << "no index check on a pad that is not connected";
    }

    TEST_F(ConnectedPadTest, SticksHaveARadialDeadZone)
    {
        struct Case
        {
            Vector2 raw;
            float deadZone;
            Vector2 expected;
        };
        // The dead zone applies to the length of the stick vector, not to each axis. For (0.3,
        // 0.4) the length is 0.5, which becomes (0.5 - 0.2) / (1 - 0.2) = 0.375 in the same
        // direction, giving (0.225, 0.3). A length of 1 stays 1, the zero vector stays zero, and
        // (-1, 1) is not cut back to length 1.
        for (Case c : {Case{{0.1f, 0.0f}, 0.2f, {0.0f, 0.0f}}, Case{{0.6f, 0.8f}, 0.2f, {0.6f, 0.8f}},
                       Case{{0.3f, 0.4f}, 0.2f, {0.225f, 0.3f}}, Case{{0.3f, 0.4f}, 0.0f, {0.3f, 0.4f}},
                       Case{{0.0f, 0.0f}, 0.5f, {0.0f, 0.0f}}, Case{{-1.0f, 1.0f}, 0.0f, {-1.0f, 1.0f}}})
        {
            pad.Sticks[1] = c.raw;
            ExpectNear(GamePadInput::GetStickPosition(1, GamePadStick::Right, c.deadZone), c.expected);
        }
        // Triggers are rescaled in the same way: (0.5 - 0.2) / 0.8 = 0.375, and 0.1 lies inside
        // the dead zone.
        pad.Triggers[0] = 0.5f;
        EXPECT_NEAR(GamePadInput::GetTriggerPosition(1, GamePadTrigger::Left, 0.2f), 0.375f, 1e-6f);
        pad.Triggers[0] = 0.1f;
        EXPECT_EQ(GamePadInput::GetTriggerPosition(1, GamePadTrigger::Left, 0.2f), 0.0f);
        // Pad 1 is connected, so the enum value is used as an index: 2 is one past the two sticks
        // and 14 one past the last button. The error type differs from that of a bad pad index.
        EXPECT_THROW(GamePadInput::GetStickPosition(1, static_cast<GamePadStick>(2), 0.0f),
                     Engine::IndexOutOfRangeException);
        EXPECT_THROW(GamePadInput::IsButtonDown(1, static_cast<GamePadButton>(14)), Engine::IndexOutOfRangeException);
    }

    TEST_F(ConnectedPadTest, ButtonMarksLastOneFrameAndHeldButtonsRepeat)
    {
        // Must be a reference, so that the write below reaches the pad's state.
        auto& a = pad.Buttons[static_cast<int>(GamePadButton::A)];
        struct Expect
        {
            double start;
            bool down, downOnce, upOnce, repeat;
        };
        a = true;
        // Held from a frame starting at 10.0: first repeat due at 10.2, then every 0.04 s.
        for (Expect e : {Expect{10.0, true, true, false, true}, Expect{10.1, true, false, false, false},
                         Expect{10.199, true, false, false, false}, Expect{10.2, true, false, false, true},
                         Expect{10.22, true, false, false, false}, Expect{10.24, true, false, false, true}})
        {
            // The press itself counts as the first repeat. 10.199 is just short of the 0.2 s
            // delay, and 10.22 is short of 10.24, the time counted from the repeat at 10.2.
            // Without a poll in the loop, the button stays as the test wrote it.
            Engine::Time::FrameStartTime = e.start;
            EXPECT_EQ(GamePadInput::IsButtonDown(1, GamePadButton::A), e.down) << e.start;
            EXPECT_EQ(GamePadInput::IsButtonDownOnce(1, GamePadButton::A), e.downOnce) << e.start;
            EXPECT_EQ(GamePadInput::IsButtonUpOnce(1, GamePadButton::A), e.upOnce) << e.start;
            EXPECT_EQ(GamePadInput::IsButtonDownRepeat(1, GamePadButton::A), e.repeat) << e.start;
            EndFrame();
        }
        // Clear drops the button: the release is seen for one frame.
        GamePadInput::Clear();
        EXPECT_TRUE(GamePadInput::IsButtonUpOnce(1, GamePadButton::A));
        EXPECT_FALSE(GamePadInput::IsButtonDownRepeat(1, GamePadButton::A));
        EndFrame();
        EXPECT_FALSE(GamePadInput::IsButtonUpOnce(1, GamePadButton::A));
    }

    TEST_F(GamePadInputTest, ControllersAreReadByProfile)
    {
        controllers.Plug(100, GamePadProfile::Extended);
        controllers.Plug(200, GamePadProfile::Standard);
        controllers.Plug(300, GamePadProfile::Micro);
        controllers.Plug(400, GamePadProfile::None);
        // Each controller gets the same elements, so any difference between the pads below comes
        // from the profile.
        for (GamePadControllerId id : {100, 200, 300, 400})
        {
            GamePadReading& r = controllers.readings[id];
            r.LeftStick = {0.5f, -0.5f};
            r.RightTrigger = 0.75f;
            r.A = r.B = r.X = r.Y = r.LeftShoulder = r.DPadUp = true;
        }
        GamePadInput::BeforeFrame();
        // Slots follow the order of plugging. The controller with profile None takes slot 3 too,
        // although it does not count as connected further down.
        EXPECT_EQ(controllers.playerIndexes,
                  (std::map<GamePadControllerId, int>{{100, 0}, {200, 1}, {300, 2}, {400, 3}}));

        EXPECT_EQ(GamePadInput::GetStickPosition(0, GamePadStick::Left, 0.0f), (Vector2{0.5f, -0.5f}));
        EXPECT_EQ(GamePadInput::GetTriggerPosition(0, GamePadTrigger::Right, 0.0f), 0.75f);
        EXPECT_TRUE(GamePadInput::IsButtonDown(0, GamePadButton::B));
        EXPECT_TRUE(GamePadInput::IsButtonDown(0, GamePadButton::DPadUp));

        // The standard profile has neither sticks nor triggers, so the values set above must come
        // out as zero while its buttons still work.
        EXPECT_EQ(GamePadInput::GetStickPosition(1, GamePadStick::Left, 0.0f), Vector2::Zero);
        EXPECT_EQ(GamePadInput::GetTriggerPosition(1, GamePadTrigger::Right, 0.0f), 0.0f);
        EXPECT_TRUE(GamePadInput::IsButtonDown(1, GamePadButton::LeftShoulder));

        // The micro profile reports A and X only.
        EXPECT_TRUE(GamePadInput::IsButtonDown(2, GamePadButton::A));
        EXPECT_TRUE(GamePadInput::IsButtonDown(2, GamePadButton::X));
        for (GamePadButton b : {GamePadButton::B, GamePadButton::Y, GamePadButton::LeftShoulder, GamePadButton::DPadUp})
            EXPECT_FALSE(GamePadInput::IsButtonDown(2, b));

        EXPECT_FALSE(GamePadInput::IsGamePadConnected(3));
        for (int pad = 0; pad < 3; ++pad)
        {
            EXPECT_TRUE(GamePadInput::IsGamePadConnected(pad));
            // These buttons stay up under each of the three profiles, whatever else is held; Pause
            // arrives through OnControllerPaused instead.
            for (GamePadButton b :
                 {GamePadButton::Button5, GamePadButton::Button6, GamePadButton::Button7, GamePadButton::Pause})
                EXPECT_FALSE(GamePadInput::IsButtonDown(pad, b));
        }
    }

    TEST_F(GamePadInputTest, FifthControllerWaitsForTheNextNotification)
    {
        for (GamePadControllerId id : {1, 2, 3, 4, 5})
            controllers.Plug(id);
        GamePadInput::BeforeFrame();
        // Uses count because operator[] would insert an entry for 5 and spoil the same check
        // further down.
        EXPECT_EQ(controllers.playerIndexes.count(5), 0u);
        controllers.Unplug(2);
        GamePadInput::BeforeFrame();
        EXPECT_FALSE(GamePadInput::IsGamePadConnected(1)) << "the freed slot stays empty in the pass that frees it";
        EXPECT_EQ(controllers.playerIndexes.count(5), 0u);
        // A plain poll without a notification does not hand the free slot to the waiting
        // controller.
        GamePadInput::BeforeFrame();
        EXPECT_FALSE(GamePadInput::IsGamePadConnected(1));
        controllers.Plug(6);
        GamePadInput::BeforeFrame();
        // The list is now 1, 3, 4, 5, 6. Controller 5 stands before 6 and takes the one free slot,
        // index 1, and 6 has to wait.
        EXPECT_EQ(controllers.playerIndexes[5], 1);
        EXPECT_EQ(controllers.playerIndexes.count(6), 0u);
        EXPECT_TRUE(GamePadInput::IsGamePadConnected(1));
    }

    TEST_F(GamePadInputTest, PauseIsDownForTheFrameAfterThePress)
    {
        controllers.Plug(42);
        GamePadInput::OnControllerPaused(43); // not placed: ignored
        Frame(1.0, [] { EXPECT_FALSE(GamePadInput::IsButtonDown(0, GamePadButton::Pause)); });
        // A pause press comes as a single event with no release, so the next BeforeFrame puts the
        // button down and the one after that lifts it, which gives the Once marks at 1.1 and 1.2.
        GamePadInput::OnControllerPaused(42);
        Frame(1.1, [] { EXPECT_TRUE(GamePadInput::IsButtonDownOnce(0, GamePadButton::Pause)); });
        Frame(1.2,
              []
              {
                  EXPECT_FALSE(GamePadInput::IsButtonDown(0, GamePadButton::Pause));
                  EXPECT_TRUE(GamePadInput::IsButtonUpOnce(0, GamePadButton::Pause));
              });
        // With the back-button flag set, a pause press closes the window (here: checks for the view).
        Engine::Keyboard::SetBackButtonClosesWindow(true);
        GamePadInput::OnControllerPaused(42);
        Frame(1.3, [] {});
    }
} // namespace GamePadInputTests
