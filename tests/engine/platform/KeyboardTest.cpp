/*
 * Checks the keyboard's per-frame key state, its repeat timing, the cases where input is refused,
 * and the on-screen text entry. Tests feed input through the Process calls, read it back through
 * the queries and events, and call EndFrame to age the one-frame marks. Keyboard state, event
 * handlers and the presenter are static, so the base fixture resets state around the tests, and
 * tests that add event handlers remove them again. The text entry tests install a presenter that
 * stores the entries it is handed, then play the user by calling Finish or Cancel on them.
 */
#include "InputTestWindow.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/TextEntry.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace KeyboardTests
{
    using Engine::Key;
    using Engine::Keyboard;

    namespace
    {
        using KeyboardTest = Tests::InputTest;

        // The held state ends with the release, but the once mark, the repeat mark and the last
        // key stay until the frame ends. A tap shorter than a frame is therefore still visible to
        // code that polls once per frame.
        TEST_F(KeyboardTest, KeyPressedAndReleasedWithinOneFrameIsSeenOnce)
        {
            std::vector<std::string> events;
            auto down =
                Keyboard::KeyDown.Add([&](Key k) { events.push_back("down " + std::to_string(static_cast<int>(k))); });
            auto up =
                Keyboard::KeyUp.Add([&](Key k) { events.push_back("up " + std::to_string(static_cast<int>(k))); });
            EXPECT_TRUE(Keyboard::ProcessKeyDown(Key::Space));
            EXPECT_TRUE(Keyboard::ProcessKeyUp(Key::Space));
            EXPECT_FALSE(Keyboard::IsKeyDown(Key::Space));
            EXPECT_TRUE(Keyboard::IsKeyDownOnce(Key::Space));
            EXPECT_TRUE(Keyboard::IsKeyDownRepeat(Key::Space));
            EXPECT_EQ(Keyboard::LastKey(), Key::Space);
            EndFrame();
            EXPECT_FALSE(Keyboard::IsKeyDownOnce(Key::Space));
            EXPECT_FALSE(Keyboard::IsKeyDownRepeat(Key::Space));
            EXPECT_EQ(Keyboard::LastKey(), std::nullopt);
            // Releasing a key that is not down is still reported.
            EXPECT_TRUE(Keyboard::ProcessKeyUp(Key::A));
            // The numbers are the enumeration's own values, 22 for Space and 32 for A, so
            // renumbering Key changes these strings.
            EXPECT_EQ(events, (std::vector<std::string>{"down 22", "up 22", "up 32"}));
            // The handlers capture the local vector by reference while the event is static, so
            // they must be gone before this function returns.
            Keyboard::KeyDown.Remove(down);
            Keyboard::KeyUp.Remove(up);
        }

        TEST_F(KeyboardTest, HeldKeyRepeatsAfterThreeTenthsThenEveryFourHundredths)
        {
            // The press happens at 5.0, which makes the first repeat due at 5.0 + 0.3 = 5.3. The
            // press itself already counts as a repeat in its own frame.
            Engine::Time::FrameStartTime = 5.0;
            Keyboard::ProcessKeyDown(Key::LeftArrow);
            EXPECT_TRUE(Keyboard::IsKeyDownRepeat(Key::LeftArrow));
            EndFrame();
            // The platform's own repeat raises the event again but does not restart the timer.
            int downs = 0;
            auto token = Keyboard::KeyDown.Add([&](Key) { ++downs; });
            // The key is still held from the previous frame, so this second report is no new
            // press: the once mark stays off, although the event fires and the key becomes the
            // frame's last key.
            Keyboard::ProcessKeyDown(Key::LeftArrow);
            EXPECT_EQ(downs, 1);
            EXPECT_FALSE(Keyboard::IsKeyDownOnce(Key::LeftArrow));
            EXPECT_EQ(Keyboard::LastKey(), Key::LeftArrow);
            Keyboard::KeyDown.Remove(token);

            // One simulated frame: the clock value at its start and whether the held key should
            // report a repeat in it.
            struct Frame
            {
                double start;
                bool repeat;
            };
            // Due at 5.3, then 5.34; after a late frame (5.5) the next is due at once, never in a burst.
            for (Frame f :
                 {Frame{5.016, false}, Frame{5.29, false}, Frame{5.3, true}, Frame{5.32, false}, Frame{5.34, true},
                  Frame{5.5, true}, Frame{5.52, true}, Frame{5.54, true}, Frame{5.56, false}})
            {
                // The expected values fit a due time that moves on by 0.04 per repeat but never
                // falls behind the current frame. At 5.34 it becomes 5.38; the late frame at 5.5
                // would give 5.42, so it is pulled up to 5.5; 5.52 fires and gives 5.54; 5.54
                // fires and gives 5.58, so 5.56 stays quiet.
                Engine::Time::FrameStartTime = f.start;
                EXPECT_EQ(Keyboard::IsKeyDownRepeat(Key::LeftArrow), f.repeat) << f.start;
                EndFrame();
            }
            Keyboard::ProcessKeyUp(Key::LeftArrow);
            EndFrame();
            EXPECT_FALSE(Keyboard::IsKeyDownRepeat(Key::LeftArrow));
        }

        // LastChar keeps just the latest character of a frame, here the second of two, while the
        // event delivers both. Code that must not lose fast typing has to use the event.
        TEST_F(KeyboardTest, CharactersAreKeptForOneFrame)
        {
            std::u16string typed;
            auto token = Keyboard::CharacterEntered.Add([&](char16_t c) { typed += c; });
            EXPECT_TRUE(Keyboard::ProcessCharacterEntered(u'x'));
            EXPECT_TRUE(Keyboard::ProcessCharacterEntered(u'\u00e9'));
            EXPECT_EQ(Keyboard::LastChar(), u'\u00e9');
            EndFrame();
            EXPECT_EQ(Keyboard::LastChar(), std::nullopt);
            EXPECT_EQ(typed, u"x\u00e9");
            Keyboard::CharacterEntered.Remove(token);
        }

        TEST_F(KeyboardTest, InputIsRefusedWhileInactiveOrTextEntryShown)
        {
            // Held before the window goes inactive, so that the check below shows existing state
            // being dropped and not merely new input being refused.
            Keyboard::ProcessKeyDown(Key::W);
            Deactivate();
            EXPECT_FALSE(Keyboard::IsKeyDown(Key::W)) << "resigning active clears the keyboard";
            EXPECT_FALSE(Keyboard::ProcessKeyDown(Key::A));
            EXPECT_FALSE(Keyboard::ProcessKeyUp(Key::A));
            EXPECT_FALSE(Keyboard::ProcessCharacterEntered(u'a'));
            Engine::Window::ApplicationDelegate::DidBecomeActive();
            // The visible flag alone closes the gate; no entry has been opened in this test. A
            // refused press returns false and leaves no once mark, last key or last character.
            Keyboard::SetIsKeyboardVisible(true);
            EXPECT_FALSE(Keyboard::ProcessKeyDown(Key::A));
            EXPECT_FALSE(Keyboard::ProcessCharacterEntered(u'a'));
            EXPECT_FALSE(Keyboard::IsKeyDownOnce(Key::A));
            EXPECT_EQ(Keyboard::LastKey(), std::nullopt);
            EXPECT_EQ(Keyboard::LastChar(), std::nullopt);
        }

        TEST_F(KeyboardTest, KeysOutsideTheEnumerationAreIndexErrors)
        {
            // KeyCount is the first value past the end and -1 the first before the start, so both
            // edges of the range are covered.
            EXPECT_THROW(Keyboard::IsKeyDown(static_cast<Key>(Engine::KeyCount)), Engine::IndexOutOfRangeException);
            EXPECT_THROW(Keyboard::IsKeyDownRepeat(static_cast<Key>(-1)), Engine::IndexOutOfRangeException);
            EXPECT_THROW(Keyboard::ProcessKeyDown(static_cast<Key>(500)), Engine::IndexOutOfRangeException);
            // The throwing call above had already stored its key as the last key, so the
            // out-of-range value can be read back afterwards.
            EXPECT_EQ(Keyboard::LastKey(), static_cast<Key>(500));
            EXPECT_NO_THROW(Keyboard::IsKeyDown(Key::Number9));
            EXPECT_NO_THROW(Keyboard::IsKeyDown(Key::F12));
        }

        TEST_F(KeyboardTest, BackKeyClosesWindowOnlyWhenAsked)
        {
            // With the option off, ending a frame with the back key pressed must not try to close
            // the window.
            Keyboard::ProcessKeyDown(Key::BackButton);
            EXPECT_NO_THROW(EndFrame());
            Keyboard::SetBackButtonClosesWindow(true);
            // Released and pressed again so that the frame contains a fresh press made with the
            // option on.
            Keyboard::ProcessKeyUp(Key::BackButton);
            Keyboard::ProcessKeyDown(Key::BackButton);
            // Closing only checks for the view here; without one it fails.
            Engine::Window::ApplicationDelegate::WillTerminate();
            Keyboard::SetIsKeyboardVisible(false);
            // Closing is attempted in the keyboard's end-of-frame step, not when the key is
            // reported. AfterFrame is called directly so that no other device's step can be the
            // one that throws.
            EXPECT_THROW(Keyboard::AfterFrame(), Engine::InvalidOperationException);
            // Launches and activates the window again, because the fixture's TearDown terminates
            // it once more.
            Engine::Window::ApplicationDelegate::DidFinishLaunching(nullptr, &controller);
            Engine::Window::ApplicationDelegate::DidBecomeActive();
        }

        // The on-screen text entry, with a presenter that keeps the entries it is handed.
        class TextEntryTest : public Tests::InputTest
        {
        protected:
            // Entries in the order they were presented. Holding them lets a test finish or cancel
            // one later, and the size tells how many requests reached the presenter.
            std::vector<std::shared_ptr<Engine::TextEntry>> shown;

            void SetUp() override
            {
                // The base SetUp has to run first to launch the window and reset the devices. The
                // base TearDown takes the presenter away again, which matters because the lambda
                // captures this fixture.
                InputTest::SetUp();
                Keyboard::SetTextEntryPresenter([this](const std::shared_ptr<Engine::TextEntry>& entry)
                                                { shown.push_back(entry); });
            }
        };

        TEST_F(TextEntryTest, OpeningClearsInputAndRefusesItUntilDone)
        {
            // Gives the keyboard, touch and mouse something to lose, so that the checks after
            // opening prove that all three were cleared.
            Keyboard::ProcessKeyDown(Key::W);
            Engine::TouchInput::ProcessTouchPressed(1, {1, 1});
            Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, {1, 1});
            Keyboard::ShowKeyboard("Name", "Enter a name", "Steve", false, nullptr, nullptr);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0]->Title(), "Name");
            EXPECT_EQ(shown[0]->Description(), "Enter a name");
            EXPECT_EQ(shown[0]->Text(), "Steve");
            EXPECT_TRUE(Keyboard::IsKeyboardVisible());
            EXPECT_FALSE(Keyboard::IsKeyDown(Key::W));
            EXPECT_EQ(Engine::TouchInput::TouchLocations().Count(), 0);
            EXPECT_FALSE(Engine::Mouse::IsMouseButtonDown(Engine::MouseButton::Left));
            EXPECT_FALSE(Keyboard::ProcessKeyDown(Key::W));
            // The indexed keyboards keep recording.
            EXPECT_TRUE(Engine::MultiKeyboard::ProcessKeyDown(0, Key::W));
            // No callbacks given: the entry still closes.
            shown[0]->Finish("x");
            EXPECT_FALSE(Keyboard::IsKeyboardVisible());
            EXPECT_TRUE(Keyboard::ProcessKeyDown(Key::W));
        }

        // An entry settles once. Finish with empty text still counts as entered, and the later
        // Cancel and Finish on the same entry do nothing, so the outcome holds a single "entered "
        // with nothing after the space.
        TEST_F(TextEntryTest, DoneHandsTheTextOverWithTheEntryClosed)
        {
            std::vector<std::string> outcome;
            Keyboard::ShowKeyboard(
                "Password", "", "", true,
                [&](const std::string& text)
                {
                    outcome.push_back("entered " + text);
                    EXPECT_FALSE(Keyboard::IsKeyboardVisible());
                    // The callback may open the next entry at once.
                    Keyboard::ShowKeyboard("Again", "", "", false, nullptr, nullptr);
                },
                [&] { outcome.push_back("cancelled"); });
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_TRUE(shown[0]->PasswordMode());
            shown[0]->Finish("");
            shown[0]->Cancel();
            shown[0]->Finish("late");
            EXPECT_EQ(outcome, (std::vector<std::string>{"entered "}));
            EXPECT_EQ(shown.size(), 2u);
            // The visible flag now belongs to the entry opened inside the callback; the late calls
            // on the first entry must not close it.
            EXPECT_TRUE(Keyboard::IsKeyboardVisible());
        }

        // Like Finish, Cancel closes the entry before it runs the callback, and a Finish that
        // comes afterwards is ignored.
        TEST_F(TextEntryTest, CancelCallsOnlyTheCancelledCallback)
        {
            std::vector<std::string> outcome;
            Keyboard::ShowKeyboard(
                "T", "D", "text", false, [&](const std::string&) { outcome.push_back("entered"); },
                [&]
                {
                    outcome.push_back("cancelled");
                    EXPECT_FALSE(Keyboard::IsKeyboardVisible());
                });
            shown.at(0)->Cancel();
            shown.at(0)->Finish("text");
            EXPECT_EQ(outcome, (std::vector<std::string>{"cancelled"}));
        }

        TEST_F(TextEntryTest, SecondRequestIsDroppedAndFirstKeepsItsCallbacks)
        {
            std::vector<std::string> outcome;
            Keyboard::ShowKeyboard(
                "First", "", "", false, [&](const std::string& t) { outcome.push_back("first " + t); },
                [&] { outcome.push_back("first cancelled"); });
            // Dropped without an exception, without reaching the presenter and without calling
            // either of its callbacks.
            Keyboard::ShowKeyboard(
                "Second", "", "", false, [&](const std::string& t) { outcome.push_back("second " + t); },
                [&] { outcome.push_back("second cancelled"); });
            EXPECT_EQ(shown.size(), 1u);
            // Even with the flag cleared behind the entry's back, the open entry is not replaced.
            Keyboard::SetIsKeyboardVisible(false);
            // Two conditions guard against a second entry: the visible flag and the entry still
            // being open. With the flag cleared, this request is stopped by the second one alone.
            Keyboard::ShowKeyboard(
                "Third", "", "", false, [&](const std::string& t) { outcome.push_back("third " + t); }, nullptr);
            EXPECT_EQ(shown.size(), 1u);
            shown[0]->Finish("abc");
            EXPECT_EQ(outcome, (std::vector<std::string>{"first abc"}));
        }

        TEST_F(TextEntryTest, OutcomeFromAnotherThreadArrivesOnTheMainThreadNextFrame)
        {
            std::thread::id calledOn;
            std::string entered;
            Keyboard::ShowKeyboard(
                "T", "D", "", false,
                [&](const std::string& text)
                {
                    calledOn = std::this_thread::get_id();
                    entered = text;
                },
                nullptr);
            std::thread worker([&] { shown.at(0)->Finish("from worker"); });
            // Joining first proves that the outcome is being held back and not just slow to
            // arrive, and it lets this thread read the captured variables without a race.
            worker.join();
            EXPECT_TRUE(entered.empty());
            EXPECT_TRUE(Keyboard::IsKeyboardVisible());
            // Runs the work queued for the main thread. Until then the keyboard also stays
            // visible, so input is still refused between the worker's call and the next frame.
            Engine::Dispatcher::BeforeFrame();
            EXPECT_EQ(entered, "from worker");
            EXPECT_EQ(calledOn, std::this_thread::get_id());
            EXPECT_FALSE(Keyboard::IsKeyboardVisible());
        }

        // Whether the presenter throws or none is set, the caller gets the exception and the
        // visible flag goes back to false. If it stayed set, keyboard input would be refused with
        // no entry left to close.
        TEST_F(TextEntryTest, PresenterFailureClosesTheRequest)
        {
            Keyboard::SetTextEntryPresenter([](const std::shared_ptr<Engine::TextEntry>&)
                                            { throw Engine::InvalidOperationException("no"); });
            EXPECT_THROW(Keyboard::ShowKeyboard("T", "D", "", false, nullptr, nullptr),
                         Engine::InvalidOperationException);
            EXPECT_FALSE(Keyboard::IsKeyboardVisible());
            Keyboard::SetTextEntryPresenter(nullptr);
            EXPECT_THROW(Keyboard::ShowKeyboard("T", "D", "", false, nullptr, nullptr),
                         Engine::InvalidOperationException);
            EXPECT_FALSE(Keyboard::IsKeyboardVisible());
        }
    } // namespace
} // namespace KeyboardTests
