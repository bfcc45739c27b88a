/*
 * Checks the mouse's button marks, pointer position and events, including a hidden pointer and
 * refused input. The fixture records move, down and up events as strings in one list, so a test
 * can compare both their order and their number. Reports go in through the Process calls, and
 * EndFrame separates what is seen in one frame from the next.
 */
#include "InputTestWindow.h"

#include "engine/core/Exceptions.h"

#include <string>
#include <vector>

namespace MouseTests
{
    using Engine::Mouse;
    using Engine::MouseButton;
    using Engine::Point2;

    namespace
    {
        class MouseTest : public Tests::InputTest
        {
        protected:
            std::vector<std::string> events;
            Engine::Event<Engine::MouseEvent>::Token move = 0;
            Engine::Event<Engine::MouseButtonEvent>::Token down = 0, up = 0;

            void SetUp() override
            {
                // The base reset runs before the handlers are added, so the list holds what the
                // test itself causes.
                InputTest::SetUp();
                move = Mouse::MouseMove.Add([this](Engine::MouseEvent e)
                                            { events.push_back("move " + e.Position.ToString()); });
                down =
                    Mouse::MouseDown.Add([this](Engine::MouseButtonEvent e)
                                         { events.push_back("down " + std::to_string(static_cast<int>(e.Button))); });
                up = Mouse::MouseUp.Add([this](Engine::MouseButtonEvent e)
                                        { events.push_back("up " + std::to_string(static_cast<int>(e.Button))); });
            }

            void TearDown() override
            {
                // The handlers capture this fixture while the events are static, so they must be
                // removed before it is destroyed.
                Mouse::MouseMove.Remove(move);
                Mouse::MouseDown.Remove(down);
                Mouse::MouseUp.Remove(up);
                InputTest::TearDown();
            }

            // The three answers the mouse gives about one button, compared as a unit so that a
            // check also covers the marks that must be off.
            struct Marks
            {
                bool down, downOnce, upOnce;
                friend bool operator==(const Marks&, const Marks&) = default;
            };

            static Marks Of(MouseButton b)
            {
                return {Mouse::IsMouseButtonDown(b), Mouse::IsMouseButtonDownOnce(b), Mouse::IsMouseButtonUpOnce(b)};
            }
        };
    } // namespace

    TEST_F(MouseTest, ClickWithinOneFrameIsSeenDownThenUp)
    {
        Mouse::ProcessMouseDown(MouseButton::Left, {5, 6});
        Mouse::ProcessMouseUp(MouseButton::Left, {5, 6});
        // Unlike a key, a button released in the frame of its press still reads as down until the
        // frame ends; the went-up mark follows in the next frame. Polling code thus never sees
        // both marks at once.
        EXPECT_EQ(Of(MouseButton::Left), (Marks{true, true, false}));
        EndFrame();
        EXPECT_EQ(Of(MouseButton::Left), (Marks{false, false, true}));
        EndFrame();
        EXPECT_EQ(Of(MouseButton::Left), (Marks{false, false, false}));
        // The first report with no known position moves the pointer first.
        EXPECT_EQ(events.at(0), "move " + Point2(5, 6).ToString());
        EXPECT_EQ(events.size(), 3u);
        EXPECT_EQ(Mouse::MousePosition(), Point2(5, 6));
    }

    TEST_F(MouseTest, ReleaseAfterAFrameIsSeenAtOnce)
    {
        Mouse::ProcessMouseDown(MouseButton::Right, {1, 1});
        EndFrame();
        EXPECT_EQ(Of(MouseButton::Right), (Marks{true, false, false}));
        Mouse::ProcessMouseUp(MouseButton::Right, {2, 2});
        // The press was already visible for a whole frame, so the release need not wait.
        EXPECT_EQ(Of(MouseButton::Right), (Marks{false, false, true}));
        EndFrame();
        EXPECT_EQ(Of(MouseButton::Right), (Marks{false, false, false}));
        // A release of a button that is not down is still a went-up.
        Mouse::ProcessMouseUp(MouseButton::Middle, {2, 2});
        EXPECT_EQ(Of(MouseButton::Middle), (Marks{false, false, true}));
        EXPECT_EQ(events.back(), "up 2");
    }

    TEST_F(MouseTest, HiddenPointerIgnoresMovesAndRaisesNoButtonEvents)
    {
        Mouse::ProcessMouseMove({3, 3});
        Mouse::SetIsMouseVisible(false);
        Mouse::ProcessMouseMove({9, 9});
        EXPECT_EQ(Mouse::MousePosition(), Point2(3, 3));
        Mouse::ProcessMouseDown(MouseButton::Left, {9, 9});
        // Hiding the pointer silences the button events, but the button state is still recorded.
        EXPECT_TRUE(Mouse::IsMouseButtonDown(MouseButton::Left));
        EndFrame();
        // The position survives hiding until the end of the frame and is then unknown.
        EXPECT_EQ(Mouse::MousePosition(), std::nullopt);
        EXPECT_EQ(events, (std::vector<std::string>{"move " + Point2(3, 3).ToString()}));
    }

    TEST_F(MouseTest, RefusedWhileInactiveOrTextEntryShown)
    {
        Engine::Keyboard::SetIsKeyboardVisible(true);
        Mouse::ProcessMouseMove({1, 1});
        Mouse::ProcessMouseDown(MouseButton::Left, {1, 1});
        // A refused press must not set the position either, although an accepted first press
        // would.
        EXPECT_EQ(Mouse::MousePosition(), std::nullopt);
        EXPECT_FALSE(Mouse::IsMouseButtonDown(MouseButton::Left));
        Engine::Keyboard::SetIsKeyboardVisible(false);
        Mouse::ProcessMouseDown(MouseButton::Left, {1, 1});
        Deactivate();
        EXPECT_FALSE(Mouse::IsMouseButtonDown(MouseButton::Left));
        Mouse::ProcessMouseDown(MouseButton::Right, {1, 1});
        EXPECT_FALSE(Mouse::IsMouseButtonDown(MouseButton::Right));
        // The count is the first value past the last button.
        EXPECT_THROW(Mouse::IsMouseButtonDown(static_cast<MouseButton>(Engine::MouseButtonCount)),
                     Engine::IndexOutOfRangeException);
    }
} // namespace MouseTests
