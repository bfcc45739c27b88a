/*
 * Feeds touch reports into TouchInput by hand and checks both the list it shows and the events it
 * raises. The fixture records the events as text in the order they arrive, while Touches() copies
 * the current list. EndFrame() moves the states on: a Pressed touch becomes Moved, or Released if
 * its end was already reported, and a Released touch leaves the list. The results therefore depend
 * on where EndFrame() stands between the reports.
 */
#include "InputTestWindow.h"

#include <vector>

namespace TouchInputTests
{
    using Engine::TouchInput;
    using Engine::TouchLocation;
    using Engine::TouchLocationState;
    using Engine::Vector2;

    namespace
    {
        class TouchInputTest : public Tests::InputTest
        {
        protected:
            std::vector<std::string> events;
            // Add returns these tokens, and TearDown needs them to take exactly these handlers off
            // again.
            Engine::Event<TouchLocation>::Token pressed = 0, moved = 0, released = 0;

            void SetUp() override
            {
                // The handlers are added after the base set-up and removed before the base
                // teardown, so anything raised by those two steps stays out of the record.
                InputTest::SetUp();
                pressed = TouchInput::TouchPressed.Add([this](TouchLocation t)
                                                       { events.push_back("pressed " + std::to_string(t.Id)); });
                moved = TouchInput::TouchMoved.Add([this](TouchLocation t)
                                                   { events.push_back("moved " + std::to_string(t.Id)); });
                released = TouchInput::TouchReleased.Add([this](TouchLocation t)
                                                         { events.push_back("released " + std::to_string(t.Id)); });
            }

            void TearDown() override
            {
                // The events are static and outlive the fixture, while the handlers hold a pointer
                // to it. Left in place, they would write into a destroyed vector at the next
                // touch.
                TouchInput::TouchPressed.Remove(pressed);
                TouchInput::TouchMoved.Remove(moved);
                TouchInput::TouchReleased.Remove(released);
                InputTest::TearDown();
            }

            static std::vector<TouchLocation> Touches()
            {
                // The view follows the live list, so the entries are copied to give a result that
                // later reports cannot change.
                auto view = TouchInput::TouchLocations();
                return std::vector<TouchLocation>(view.begin(), view.end());
            }
        };
    } // namespace

    TEST_F(TouchInputTest, TapWithinOneFrameIsSeenPressedThenReleasedThenGone)
    {
        // Taken before any touch exists: the count of 1 below shows that the view reads the list
        // itself and is no snapshot.
        auto live = TouchInput::TouchLocations();
        TouchInput::ProcessTouchPressed(7, {1, 2});
        TouchInput::ProcessTouchReleased(7, {3, 4});
        ASSERT_EQ(live.Count(), 1);
        ASSERT_EQ(Touches().size(), 1u);
        // Press and release fell into one frame, so the state stays Pressed until the frame ends
        // and the last field, true, holds the pending release. The position is already that of the
        // release.
        EXPECT_EQ(Touches()[0], (TouchLocation{7, {3, 4}, TouchLocationState::Pressed, true}));
        EndFrame();
        ASSERT_EQ(Touches().size(), 1u);
        EXPECT_EQ(Touches()[0], (TouchLocation{7, {3, 4}, TouchLocationState::Released, false}));
        EndFrame();
        EXPECT_TRUE(Touches().empty());
        EXPECT_EQ(events, (std::vector<std::string>{"pressed 7", "released 7"}));
    }

    TEST_F(TouchInputTest, HeldTouchMovesAndIsReleasedForOneFrame)
    {
        TouchInput::ProcessTouchPressed(1, {10, 10});
        EndFrame();
        // Pressed lasts for one frame; the state becomes Moved even though no move was reported.
        EXPECT_EQ(Touches()[0].State, TouchLocationState::Moved);
        TouchInput::ProcessTouchMoved(1, {12, 14});
        EXPECT_EQ(Touches()[0], (TouchLocation{1, {12, 14}, TouchLocationState::Moved, false}));
        EndFrame();
        EXPECT_EQ(Touches()[0].State, TouchLocationState::Moved);
        TouchInput::ProcessTouchReleased(1, {13, 15});
        // This touch was already past Pressed, so Released shows at once and nothing is left
        // pending.
        EXPECT_EQ(Touches()[0], (TouchLocation{1, {13, 15}, TouchLocationState::Released, false}));
        // A second end report moves the entry and is reported again; it still goes at the frame's end.
        TouchInput::ProcessTouchReleased(1, {14, 16});
        EXPECT_EQ(Touches()[0].Position, (Vector2{14, 16}));
        EndFrame();
        EXPECT_TRUE(Touches().empty());
        EXPECT_EQ(events, (std::vector<std::string>{"pressed 1", "moved 1", "released 1", "released 1"}));
    }

    TEST_F(TouchInputTest, ReportsOutOfOrderAreAbsorbed)
    {
        // A move of a touch still Pressed keeps its position but is reported.
        TouchInput::ProcessTouchPressed(1, {1, 1});
        TouchInput::ProcessTouchMoved(1, {5, 5});
        EXPECT_EQ(Touches()[0], (TouchLocation{1, {1, 1}, TouchLocationState::Pressed, false}));
        // A second began report for a listed touch acts as a move.
        TouchInput::ProcessTouchPressed(1, {6, 6});
        EXPECT_EQ(Touches().size(), 1u);
        // A move for an unknown touch creates it.
        TouchInput::ProcessTouchMoved(2, {8, 8});
        ASSERT_EQ(Touches().size(), 2u);
        EXPECT_EQ(Touches()[1], (TouchLocation{2, {8, 8}, TouchLocationState::Pressed, false}));
        // An end report for an unknown touch does nothing.
        TouchInput::ProcessTouchReleased(3, {0, 0});
        EXPECT_EQ(Touches().size(), 2u);
        // One "moved 1" comes from the move and one from the repeated press; the end report for
        // touch 3 leaves no entry.
        EXPECT_EQ(events, (std::vector<std::string>{"pressed 1", "moved 1", "moved 1", "pressed 2"}));
    }

    TEST_F(TouchInputTest, RemovalKeepsOrderOfRemainingTouches)
    {
        for (int id = 1; id <= 4; ++id)
            TouchInput::ProcessTouchPressed(id, {static_cast<float>(id), 0});
        EndFrame();
        // Two neighbours go at the same frame end. A forward loop that erased index 1 and then
        // stepped to index 2 would skip touch 3 and leave it in the list.
        TouchInput::ProcessTouchReleased(2, {0, 0});
        TouchInput::ProcessTouchReleased(3, {0, 0});
        EndFrame();
        ASSERT_EQ(Touches().size(), 2u);
        EXPECT_EQ(Touches()[0].Id, 1);
        EXPECT_EQ(Touches()[1].Id, 4);
    }

    TEST_F(TouchInputTest, RefusedWhileInactiveOrTextEntryShown)
    {
        TouchInput::ProcessTouchPressed(1, {1, 1});
        EndFrame();
        Engine::Keyboard::SetIsKeyboardVisible(true);
        TouchInput::ProcessTouchPressed(2, {1, 1});
        TouchInput::ProcessTouchMoved(1, {9, 9});
        TouchInput::ProcessTouchReleased(1, {9, 9});
        // While text entry is shown, touch 2 is not added and touch 1 is neither moved nor
        // released.
        EXPECT_EQ(Touches(), (std::vector<TouchLocation>{{1, {1, 1}, TouchLocationState::Moved, false}}));
        Engine::Keyboard::SetIsKeyboardVisible(false);

        // Resigning active empties the list without events and refuses reports until reactivated.
        Deactivate();
        EXPECT_TRUE(Touches().empty());
        TouchInput::ProcessTouchPressed(3, {1, 1});
        EXPECT_TRUE(Touches().empty());
        Engine::Window::ApplicationDelegate::DidBecomeActive();
        // Deactivation dropped touch 1, so this move finds no entry and starts it anew, which
        // gives the second "pressed 1" in the record.
        TouchInput::ProcessTouchMoved(1, {2, 2});
        EXPECT_EQ(Touches(), (std::vector<TouchLocation>{{1, {2, 2}, TouchLocationState::Pressed, false}}));
        EXPECT_EQ(events, (std::vector<std::string>{"pressed 1", "pressed 1"}));
    }
} // namespace TouchInputTests
