/*
 * Drives the game's text entry with key, text and mouse events pushed into SDL's queue, and checks
 * the line as edited, the text as shown and the callback that ends it. Opening an entry, Done and
 * Cancel act at once, while pushed events wait until RunFrame handles them in the order they were
 * queued. A test therefore opens the entry first, queues its input, runs a frame and then
 * compares. The fixture gathers both callbacks in one list and the keyboard's character events in
 * a string, which shows whether input went to the entry or past it to the game.
 */
#include "InputTestApp.h"

#include "app/platform/SdlTextEntry.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/TextEntry.h"

#include "engine/platform/Mouse.h"

#include <string>
#include <vector>

namespace TextEntrySdlTests
{
    using App::SdlTextEntry;
    using Engine::Keyboard;

    namespace
    {
        class TextEntrySdlTest : public Tests::InputAppTest
        {
        protected:
            // Both callbacks of Show append here, so one comparison checks which of them ran, in
            // what order and how often.
            std::vector<std::string> outcome;
            // What reached Keyboard::CharacterEntered; it stays empty while an entry takes the
            // typing.
            std::u16string characters;
            Engine::Event<char16_t>::Token charToken = 0;

            void SetUp() override
            {
                InputAppTest::SetUp();
                charToken = Keyboard::CharacterEntered.Add([this](char16_t c) { characters += c; });
            }

            void TearDown() override
            {
                // The handler captures this fixture while the event is static and outlives it, so
                // it has to go before the fixture does.
                Keyboard::CharacterEntered.Remove(charToken);
                InputAppTest::TearDown();
            }

            void Show(const std::string& text, bool password = false, std::int32_t maxLength = -1)
            {
                // The entry is open when this returns, with no frame needed. A request made while
                // another entry is open is dropped, so a test ends one entry before it shows the
                // next.
                Keyboard::ShowKeyboard(
                    "Name", "Your name", text, password,
                    [this](const std::string& t) { outcome.push_back("entered " + t); },
                    [this] { outcome.push_back("cancelled"); }, maxLength);
            }

            // Queues a key's press and release; nothing happens to the entry until RunFrame. The
            // modifiers travel in the press event itself, and the release carries none.
            static void Press(SDL_Scancode scancode, Uint16 mod = KMOD_NONE)
            {
                SDL_Event event = Tests::SdlEvents::Key(SDL_KEYDOWN, scancode);
                event.key.keysym.mod = mod;
                ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
                PushKey(SDL_KEYUP, scancode);
            }

            // The open entry's line with the caret shown as |.
            static std::string WithCaret()
            {
                // With no entry open the text "<closed>" is compared instead, so a test fails with
                // a readable message rather than on a null entry.
                auto entry = Keyboard::OpenEntry();
                if (!entry)
                    return "<closed>";
                std::string line = entry->EditedText();
                // The caret is a byte offset into the UTF-8 line: after "Gard\xC3\xA9" it is 6,
                // though only five characters stand before it. The mark goes into a local copy, so
                // the entry's own line is unchanged.
                return line.insert(entry->Caret(), "|");
            }

            static std::string WindowTitle() { return SDL_GetWindowTitle(App::ApplicationDelegate::Window()); }
            // What the game draws of the open entry's line.
            static std::string Shown()
            {
                auto entry = Keyboard::OpenEntry();
                return entry ? entry->ShownText() : "<closed>";
            }
        };
    } // namespace

    TEST_F(TextEntrySdlTest, ReturnHandsTheTypedTextToTheEnteredCallback)
    {
        std::string title = WindowTitle();
        Show("Al");
        ASSERT_TRUE(SdlTextEntry::IsOpen());
        EXPECT_TRUE(Keyboard::IsKeyboardVisible());
        EXPECT_EQ(Shown(), "Al");
        EXPECT_EQ(Keyboard::OpenEntry()->Title(), "Name");
        PushText("ex");
        // Queued between the two texts, so it removes the x of "Alex" before the last character is
        // added.
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
        PushText("\xC3\xA9");
        // The read runs inside the Frame event, after the queue is emptied: the entry has used
        // Backspace by then and the game must not see it as pressed.
        RunFrame([] { EXPECT_FALSE(Keyboard::IsKeyDownOnce(Engine::Key::Backspace)); });
        EXPECT_EQ(SdlTextEntry::Text(), "Ale\xC3\xA9");
        EXPECT_EQ(Shown(), "Ale\xC3\xA9");
        // The entry is drawn by the game over the view, not in the window's title.
        EXPECT_EQ(WindowTitle(), title);
        EXPECT_TRUE(outcome.empty());
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
        RunFrame();
        // Exactly one callback with the UTF-8 text as typed; Return itself adds no character.
        EXPECT_EQ(outcome, (std::vector<std::string>{"entered Ale\xC3\xA9"}));
        EXPECT_FALSE(SdlTextEntry::IsOpen());
        EXPECT_FALSE(Keyboard::IsKeyboardVisible());
        EXPECT_EQ(WindowTitle(), title);
        // The typed text never went through the keyboard's character event; later typing does.
        EXPECT_TRUE(characters.empty());
        // The same kind of event as before, now with no entry open, reaches the character event
        // again.
        PushText("z");
        RunFrame();
        EXPECT_EQ(characters, u"z");
    }

    TEST_F(TextEntrySdlTest, EscapeCancels)
    {
        Show("secret", true);
        EXPECT_EQ(Shown(), "******");
        // Typed before Escape in the same frame, yet cancelling hands over no text at all.
        PushText("x");
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
        RunFrame([] { EXPECT_FALSE(Keyboard::IsKeyDownOnce(Engine::Key::Escape)); });
        EXPECT_EQ(outcome, (std::vector<std::string>{"cancelled"}));
        EXPECT_FALSE(Keyboard::IsKeyboardVisible());
    }

    TEST_F(TextEntrySdlTest, ToolbarButtonsAndDroppedSecondRequest)
    {
        Show("");
        // A second request while the entry is open is dropped; the first keeps its callbacks.
        Keyboard::ShowKeyboard(
            "Other", "", "other", false, [this](const std::string&) { outcome.push_back("second"); }, nullptr);
        EXPECT_EQ(Shown(), "");
        // Done and Cancel run the callback directly, so no frame is needed before the outcome is
        // read. The empty line gives "entered " with nothing after the space.
        SdlTextEntry::Done();
        EXPECT_EQ(outcome, (std::vector<std::string>{"entered "}));
        Show("abc");
        SdlTextEntry::Cancel();
        // The entry is already closed by Cancel, so this adds no second outcome.
        SdlTextEntry::Done();
        EXPECT_EQ(outcome, (std::vector<std::string>{"entered ", "cancelled"}));
    }

    TEST_F(TextEntrySdlTest, ItsButtonsTakeClicksAndNothingBelowSeesThePointer)
    {
        Engine::Point2 size(static_cast<int>(DrawableSize().X), static_cast<int>(DrawableSize().Y));
        // The layout is in drawable pixels, the same size the view draws at, while SDL's mouse
        // events are in window points.
        Engine::TextEntryLayout layout = Engine::TextEntryLayout::For(size);
        ASSERT_GT(layout.DoneButton.Width, 0);
        EXPECT_FALSE(layout.DoneButton.Intersects(layout.CancelButton));
        auto click = [&](Engine::Rectangle r)
        {
            // Turns the rectangle's centre from pixels into points. With two pixels to a point, a
            // button centred at pixel 400 is clicked at point 200.
            Engine::Vector2 scale = PixelScale();
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
            {
                SDL_Event event{};
                event.type = type;
                event.button.windowID = WindowId();
                event.button.button = SDL_BUTTON_LEFT;
                event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                event.button.x = static_cast<int>((r.Left + r.Width / 2) / scale.X);
                event.button.y = static_cast<int>((r.Top + r.Height / 2) / scale.Y);
                ASSERT_EQ(SDL_PushEvent(&event), 1);
            }
        };
        Show("one");
        PushText("!");
        // A click on the panel away from its buttons neither closes the entry nor reaches the game
        // as a mouse press.
        click(layout.Panel);
        RunFrame([] { EXPECT_FALSE(Engine::Mouse::IsMouseButtonDownOnce(Engine::MouseButton::Left)); });
        EXPECT_TRUE(SdlTextEntry::IsOpen());
        // The line is "one!" by now, but Cancel reports only "cancelled".
        click(layout.CancelButton);
        RunFrame();
        Show("two");
        click(layout.DoneButton);
        RunFrame();
        EXPECT_EQ(outcome, (std::vector<std::string>{"cancelled", "entered two"}));
        EXPECT_FALSE(SdlTextEntry::IsOpen());
    }

    TEST_F(TextEntrySdlTest, TheCaretMovesAndTextIsTypedAndDeletedWhereItStands)
    {
        // Each step is played from the line "Gardén|" (é is two bytes, one character).
        struct Case
        {
            std::vector<SDL_Scancode> keys;
            const char* typed;
            const char* line;
        };
        // The caret steps over whole characters: from "Gard\xC3\xA9|n" Backspace removes both
        // bytes of the \xC3\xA9 and leaves "Gard|n". Moves and deletions past either end change
        // nothing, and typed text leaves the caret behind it.
        const Case cases[] = {
            {{SDL_SCANCODE_LEFT}, "", "Gard\xC3\xA9|n"},
            {{SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT}, "", "Gard|\xC3\xA9n"},
            {{SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT}, "", "Gar|d\xC3\xA9n"},
            {{SDL_SCANCODE_HOME}, "", "|Gard\xC3\xA9n"},
            {{SDL_SCANCODE_HOME, SDL_SCANCODE_LEFT}, "", "|Gard\xC3\xA9n"},
            {{SDL_SCANCODE_HOME, SDL_SCANCODE_END}, "", "Gard\xC3\xA9n|"},
            {{SDL_SCANCODE_RIGHT}, "", "Gard\xC3\xA9n|"},
            {{SDL_SCANCODE_HOME, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DELETE}, "", "G|rd\xC3\xA9n"},
            {{SDL_SCANCODE_HOME, SDL_SCANCODE_BACKSPACE}, "", "|Gard\xC3\xA9n"},
            {{SDL_SCANCODE_END, SDL_SCANCODE_DELETE}, "", "Gard\xC3\xA9n|"},
            {{SDL_SCANCODE_LEFT, SDL_SCANCODE_BACKSPACE}, "", "Gard|n"},
            {{SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_DELETE}, "", "Gard|n"},
            {{SDL_SCANCODE_HOME, SDL_SCANCODE_RIGHT}, "ua", "Gua|ard\xC3\xA9n"},
            {{SDL_SCANCODE_HOME}, "\xE2\x98\x85 ", "\xE2\x98\x85 |Gard\xC3\xA9n"},
        };
        for (const Case& c : cases)
        {
            Show("Gard\xC3\xA9n");
            // Keys are queued before the text, so the text lands where the keys left the caret.
            for (SDL_Scancode key : c.keys)
                Press(key);
            if (*c.typed)
                PushText(c.typed);
            RunFrame();
            EXPECT_EQ(WithCaret(), c.line) << c.keys.size() << " keys, typed '" << c.typed << "'";
            // Closes the entry; otherwise the next case's Show would be dropped and its line never
            // appear.
            SdlTextEntry::Done();
            RunFrame();
        }
        // Done hands over the line as edited, wherever the caret stands.
        outcome.clear();
        Show("abc");
        Press(SDL_SCANCODE_HOME);
        PushText("x");
        Press(SDL_SCANCODE_RETURN);
        RunFrame();
        EXPECT_EQ(outcome, (std::vector<std::string>{"entered xabc"}));
    }

    TEST_F(TextEntrySdlTest, APasswordShowsOneDotACharacterWithTheCaretAmongThem)
    {
        // Five bytes but four characters, so four dots. Two steps left put the caret at
        // "p\xC3\xA4|ss", with two dots before it, not three.
        Show("p\xC3\xA4ss", true);
        Press(SDL_SCANCODE_LEFT);
        Press(SDL_SCANCODE_LEFT);
        RunFrame();
        EXPECT_EQ(Shown(), "****");
        EXPECT_EQ(Keyboard::OpenEntry()->ShownTextBeforeCaret(), "**");
        Press(SDL_SCANCODE_LEFT);
        PushText("w");
        RunFrame();
        // The w went in after the p, and the caret follows it: again two characters, so two dots,
        // stand before the caret.
        EXPECT_EQ(WithCaret(), "pw|\xC3\xA4ss");
        EXPECT_EQ(Keyboard::OpenEntry()->ShownTextBeforeCaret(), "**");
    }

    TEST_F(TextEntrySdlTest, WhatWouldPassTheLimitIsRefusedAsItIsTyped)
    {
        Show("Anna", false, 6);
        // A negative time means that nothing has been refused yet.
        EXPECT_LT(Keyboard::OpenEntry()->RefusedTime(), 0.0);
        // "Anna" leaves room for two of the limit's six units, so b and e go in and l is refused.
        // One text event can thus be taken in part; the next one is refused whole.
        PushText("bel");
        PushText("le");
        RunFrame();
        EXPECT_EQ(WithCaret(), "Annabe|");
        EXPECT_EQ(Keyboard::OpenEntry()->Length(), 6);
        EXPECT_GE(Keyboard::OpenEntry()->RefusedTime(), 0.0) << "the entry can show that typing was refused";
        // At the limit a character typed mid-line is refused too, and one deleted makes room again.
        Press(SDL_SCANCODE_HOME);
        PushText("X");
        // Removes the A to the right of the caret, leaving five units, so the H that follows fits.
        Press(SDL_SCANCODE_DELETE);
        PushText("H");
        RunFrame();
        EXPECT_EQ(WithCaret(), "H|nnabe");
        // A character outside the basic plane takes two of the limit's units: with one unit left it
        // does not go in, and neither half of it does.
        Press(SDL_SCANCODE_END);
        // Leaves "Hnnab", five units. The four-byte character needs two and is refused, while the
        // "!" queued after it still takes the last one.
        Press(SDL_SCANCODE_BACKSPACE);
        PushText("\xF0\x9F\x8C\xB2");
        PushText("!");
        RunFrame();
        EXPECT_EQ(WithCaret(), "Hnnab!|");
        Press(SDL_SCANCODE_BACKSPACE);
        Press(SDL_SCANCODE_BACKSPACE);
        PushText("\xF0\x9F\x8C\xB2");
        RunFrame();
        EXPECT_EQ(WithCaret(), "Hnna\xF0\x9F\x8C\xB2|");
        // Length counts UTF-16 units: four letters and one character of two units make 6, though
        // the line has five characters and eight bytes.
        EXPECT_EQ(Keyboard::OpenEntry()->Length(), 6);
        // A paste goes in as far as it fits, without its line breaks.
        Press(SDL_SCANCODE_HOME);
        Press(SDL_SCANCODE_DELETE);
        // Two deletions leave "na" and the two-unit character, four units in all, so the paste has
        // room for two.
        Press(SDL_SCANCODE_DELETE);
        // Set before the frame runs, since the queued paste key is handled only then.
        ASSERT_EQ(SDL_SetClipboardText("a\nbcd"), 0) << SDL_GetError();
        Press(SDL_SCANCODE_V, KMOD_LCTRL);
        RunFrame();
        // The line break is dropped and takes no room, so a and b fill the limit and c and d are
        // left out. The caret stands after the pasted part.
        EXPECT_EQ(WithCaret(), "ab|na\xF0\x9F\x8C\xB2");
        Press(SDL_SCANCODE_RETURN);
        RunFrame();
        EXPECT_EQ(outcome, (std::vector<std::string>{"entered abna\xF0\x9F\x8C\xB2"}));
    }
} // namespace TextEntrySdlTests
