/*
 * Checks MultiKeyboard and MultiMouse, which keep separate state for four devices each, by feeding
 * reports to the Process methods and reading the state back. A report takes effect at once, and
 * its one-frame marks last until EndFrame. Both classes are static, so tests remove their event
 * handlers and restore the connection flag they set. Keyboards go on recording while the on-screen
 * keyboard is visible, whereas a mouse press is then ignored.
 */
#include "InputTestWindow.h"

#include "engine/core/Exceptions.h"

namespace IndexedDevicesTests
{
    using Engine::Key;
    using Engine::MouseButton;
    using Engine::MultiKeyboard;
    using Engine::MultiMouse;
    using Engine::Point2;

    namespace
    {
        using IndexedDevicesTest = Tests::InputTest;

        TEST_F(IndexedDevicesTest, KeyboardsKeepTheirOwnState)
        {
            int downs = 0;
            // The handler holds a reference to the local counter, so it must be removed before the
            // test returns, or a later key event would write to a dead variable.
            auto token = MultiKeyboard::KeyDown.Add([&](int index, Key key) { downs += index == 2 && key == Key::D; });
            EXPECT_TRUE(MultiKeyboard::ProcessKeyDown(2, Key::D));
            EXPECT_TRUE(MultiKeyboard::ProcessKeyUp(2, Key::D));
            // The release is applied in the same frame, so the key is already up, while the press
            // mark and the repeat that goes with it remain visible until EndFrame.
            EXPECT_FALSE(MultiKeyboard::IsKeyDown(2, Key::D));
            EXPECT_TRUE(MultiKeyboard::IsKeyDownOnce(2, Key::D));
            EXPECT_TRUE(MultiKeyboard::IsKeyDownRepeat(2, Key::D));
            EXPECT_EQ(MultiKeyboard::LastKey(2), Key::D);
            for (int other : {0, 1, 3})
            {
                EXPECT_FALSE(MultiKeyboard::IsKeyDownOnce(other, Key::D));
                EXPECT_EQ(MultiKeyboard::LastKey(other), std::nullopt);
            }
            EXPECT_TRUE(MultiKeyboard::ProcessCharacterEntered(1, u'q'));
            EXPECT_EQ(MultiKeyboard::LastChar(1), u'q');
            EndFrame();
            EXPECT_FALSE(MultiKeyboard::IsKeyDownOnce(2, Key::D));
            EXPECT_EQ(MultiKeyboard::LastChar(1), std::nullopt);
            EXPECT_EQ(downs, 1);
            MultiKeyboard::KeyDown.Remove(token);
        }

        TEST_F(IndexedDevicesTest, KeyboardRepeatAndConnection)
        {
            Engine::Time::FrameStartTime = 1.0;
            MultiKeyboard::ProcessKeyDown(0, Key::S);
            // Ends the press mark, which would otherwise make the repeat query true at 1.29. The
            // first repeat is due 0.3 s after the press, at 1.3.
            EndFrame();
            Engine::Time::FrameStartTime = 1.29;
            EXPECT_FALSE(MultiKeyboard::IsKeyDownRepeat(0, Key::S));
            EndFrame();
            Engine::Time::FrameStartTime = 1.3;
            EXPECT_TRUE(MultiKeyboard::IsKeyDownRepeat(0, Key::S));
            MultiKeyboard::SetKeyboardConnected(3, true);
            // Clear drops held keys but keeps the connection flag, which is why the flag is set
            // back by hand at the end.
            MultiKeyboard::Clear();
            EXPECT_TRUE(MultiKeyboard::IsKeyboardConnected(3));
            EXPECT_FALSE(MultiKeyboard::IsKeyDown(0, Key::S));
            MultiKeyboard::SetKeyboardConnected(3, false);
        }

        TEST_F(IndexedDevicesTest, KeyboardsRecordDuringTextEntryButNotWhileInactive)
        {
            Engine::Keyboard::SetIsKeyboardVisible(true);
            EXPECT_TRUE(MultiKeyboard::ProcessKeyDown(1, Key::A));
            Engine::Keyboard::SetIsKeyboardVisible(false);
            Deactivate();
            EXPECT_FALSE(MultiKeyboard::ProcessKeyDown(1, Key::B));
            // The release is refused while the window is inactive, so A, pressed before, still
            // reads as down below.
            EXPECT_FALSE(MultiKeyboard::ProcessKeyUp(1, Key::A));
            EXPECT_FALSE(MultiKeyboard::ProcessCharacterEntered(1, u'a'));
            EXPECT_TRUE(MultiKeyboard::IsKeyDown(1, Key::A)) << "resigning active does not clear the indexed keyboards";
        }

        TEST_F(IndexedDevicesTest, IndexesOutsideZeroToThreeAreIndexErrors)
        {
            for (int index : {-1, 4})
            {
                EXPECT_THROW(MultiKeyboard::IsKeyboardConnected(index), Engine::IndexOutOfRangeException);
                EXPECT_THROW(MultiKeyboard::IsKeyDown(index, Key::A), Engine::IndexOutOfRangeException);
                EXPECT_THROW(MultiKeyboard::ProcessKeyDown(index, Key::A), Engine::IndexOutOfRangeException);
                EXPECT_THROW(MultiKeyboard::LastChar(index), Engine::IndexOutOfRangeException);
                EXPECT_THROW(MultiMouse::IsMouseConnected(index), Engine::IndexOutOfRangeException);
                EXPECT_THROW(MultiMouse::MousePosition(index), Engine::IndexOutOfRangeException);
                EXPECT_THROW(MultiMouse::IsMouseButtonUpOnce(index, MouseButton::Left),
                             Engine::IndexOutOfRangeException);
                EXPECT_THROW(MultiMouse::ProcessMouseMove(index, {1, 1}), Engine::IndexOutOfRangeException);
            }
            // KeyCount is one past the last key, so a valid keyboard index does not help.
            EXPECT_THROW(MultiKeyboard::IsKeyDown(0, static_cast<Key>(Engine::KeyCount)),
                         Engine::IndexOutOfRangeException);
        }

        TEST_F(IndexedDevicesTest, MouseMovementIsAcceleratedAndKeptInsideTheWindow)
        {
            struct Case
            {
                int c;
                int d;
            };
            // Small movements of 1 and 2 pass unchanged, larger ones are stretched: 4 moves the
            // pointer by 6 and -10 by -18.
            for (Case k : {Case{1, 1}, Case{2, 2}, Case{4, 6}, Case{-10, -18}})
            {
                // From the window edge the movement points away from.
                MultiMouse::ProcessMouseMove(1, {k.c > 0 ? -10000 : 10000, 0});
                // Taken after the jump to the edge, so the difference below measures one movement
                // with room to travel.
                Point2 before = MultiMouse::MousePosition(1);
                MultiMouse::ProcessMouseMove(1, {k.c, 0});
                EXPECT_EQ(MultiMouse::MousePosition(1).X - before.X, k.d) << k.c;
            }
            // To (1000, 10) in the 1024 x 768 window, then a movement of (40, -40) stops at the edges.
            MultiMouse::ProcessMouseMove(2, {-10000, -10000});
            EXPECT_EQ(MultiMouse::MousePosition(2), Point2(0, 0));
            MultiMouse::ProcessMouseMove(2, {251, 6});
            MultiMouse::ProcessMouseMove(2, {1, 1});
            EXPECT_EQ(MultiMouse::MousePosition(2), Point2(1000, 10));
            int moves = 0;
            // Counts reports for mouse 2 alone. The handler refers to a local and is removed at
            // the end.
            auto token = MultiMouse::MouseMove.Add([&](Engine::MultiMouseEvent e) { moves += e.MouseIndex == 2; });
            // From (1000, 10) this passes the right and top edges. The last column is 1023, one
            // less than the width.
            MultiMouse::ProcessMouseMove(2, {40, -40});
            EXPECT_EQ(MultiMouse::MousePosition(2), Point2(1023, 0));
            // A movement of zero leaves the pointer alone but still raises MouseMove, hence two
            // events.
            MultiMouse::ProcessMouseMove(2, {0, 0});
            EXPECT_EQ(MultiMouse::MousePosition(2), Point2(1023, 0));
            EXPECT_EQ(moves, 2);
            MultiMouse::MouseMove.Remove(token);
        }

        TEST_F(IndexedDevicesTest, MouseClickWithinOneFrameIsNotDeferred)
        {
            MultiMouse::ProcessMouseDown(0, MouseButton::Left, {3, 3});
            MultiMouse::ProcessMouseUp(0, MouseButton::Left, {3, 3});
            // Press and release both take effect within the frame: the button reads as up while
            // both marks are set. A state held over until the next frame would still read as down
            // here.
            EXPECT_FALSE(MultiMouse::IsMouseButtonDown(0, MouseButton::Left));
            EXPECT_TRUE(MultiMouse::IsMouseButtonDownOnce(0, MouseButton::Left));
            EXPECT_TRUE(MultiMouse::IsMouseButtonUpOnce(0, MouseButton::Left));
            EXPECT_EQ(MultiMouse::MousePosition(0), Point2(0, 0)) << "button reports do not move the pointer";
            EndFrame();
            EXPECT_FALSE(MultiMouse::IsMouseButtonDownOnce(0, MouseButton::Left));
            EXPECT_FALSE(MultiMouse::IsMouseButtonUpOnce(0, MouseButton::Left));
            // Set before the press, because visibility is what makes the mouse ignore it.
            Engine::Keyboard::SetIsKeyboardVisible(true);
            MultiMouse::ProcessMouseDown(0, MouseButton::Right, {3, 3});
            EXPECT_FALSE(MultiMouse::IsMouseButtonDown(0, MouseButton::Right));
        }
    } // namespace
} // namespace IndexedDevicesTests
