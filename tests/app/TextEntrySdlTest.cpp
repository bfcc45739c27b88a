#include "InputTestApp.h"

#include "app/platform/SdlTextEntry.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/TextEntry.h"

#include "engine/platform/Mouse.h"

#include <string>
#include <vector>

using App::SdlTextEntry;
using Engine::Keyboard;

namespace
{
    class TextEntrySdlTest : public Tests::InputAppTest
    {
    protected:
        std::vector<std::string> outcome;
        std::u16string characters;
        Engine::Event<char16_t>::Token charToken = 0;

        void SetUp() override
        {
            InputAppTest::SetUp();
            charToken = Keyboard::CharacterEntered.Add([this](char16_t c) { characters += c; });
        }

        void TearDown() override
        {
            Keyboard::CharacterEntered.Remove(charToken);
            InputAppTest::TearDown();
        }

        void Show(const std::string& text, bool password = false)
        {
            Keyboard::ShowKeyboard(
                "Name", "Your name", text, password,
                [this](const std::string& t) { outcome.push_back("entered " + t); },
                [this] { outcome.push_back("cancelled"); });
        }

        static std::string WindowTitle() { return SDL_GetWindowTitle(App::ApplicationDelegate::Window()); }
        // What the game draws of the open entry's line.
        static std::string Shown()
        {
            auto entry = Keyboard::OpenEntry();
            return entry ? entry->ShownText() : "<closed>";
        }
    };
}

TEST_F(TextEntrySdlTest, ReturnHandsTheTypedTextToTheEnteredCallback)
{
    std::string title = WindowTitle();
    Show("Al");
    ASSERT_TRUE(SdlTextEntry::IsOpen());
    EXPECT_TRUE(Keyboard::IsKeyboardVisible());
    EXPECT_EQ(Shown(), "Al");
    EXPECT_EQ(Keyboard::OpenEntry()->Title(), "Name");
    PushText("ex");
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    PushText("\xC3\xA9");
    RunFrame([] { EXPECT_FALSE(Keyboard::IsKeyDownOnce(Engine::Key::Backspace)); });
    EXPECT_EQ(SdlTextEntry::Text(), "Ale\xC3\xA9");
    EXPECT_EQ(Shown(), "Ale\xC3\xA9");
    // The entry is drawn by the game over the view, not in the window's title.
    EXPECT_EQ(WindowTitle(), title);
    EXPECT_TRUE(outcome.empty());
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    RunFrame();
    EXPECT_EQ(outcome, (std::vector<std::string>{"entered Ale\xC3\xA9"}));
    EXPECT_FALSE(SdlTextEntry::IsOpen());
    EXPECT_FALSE(Keyboard::IsKeyboardVisible());
    EXPECT_EQ(WindowTitle(), title);
    // The typed text never went through the keyboard's character event; later typing does.
    EXPECT_TRUE(characters.empty());
    PushText("z");
    RunFrame();
    EXPECT_EQ(characters, u"z");
}

TEST_F(TextEntrySdlTest, EscapeCancels)
{
    Show("secret", true);
    EXPECT_EQ(Shown(), "******");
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
    SdlTextEntry::Done();
    EXPECT_EQ(outcome, (std::vector<std::string>{"entered "}));
    Show("abc");
    SdlTextEntry::Cancel();
    SdlTextEntry::Done();
    EXPECT_EQ(outcome, (std::vector<std::string>{"entered ", "cancelled"}));
}

TEST_F(TextEntrySdlTest, ItsButtonsTakeClicksAndNothingBelowSeesThePointer)
{
    Engine::Point2 size(static_cast<int>(DrawableSize().X), static_cast<int>(DrawableSize().Y));
    Engine::TextEntryLayout layout = Engine::TextEntryLayout::For(size);
    ASSERT_GT(layout.DoneButton.Width, 0);
    EXPECT_FALSE(layout.DoneButton.Intersects(layout.CancelButton));
    auto click = [&](Engine::Rectangle r)
    {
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
    click(layout.Panel);
    RunFrame([] { EXPECT_FALSE(Engine::Mouse::IsMouseButtonDownOnce(Engine::MouseButton::Left)); });
    EXPECT_TRUE(SdlTextEntry::IsOpen());
    click(layout.CancelButton);
    RunFrame();
    Show("two");
    click(layout.DoneButton);
    RunFrame();
    EXPECT_EQ(outcome, (std::vector<std::string>{"cancelled", "entered two"}));
    EXPECT_FALSE(SdlTextEntry::IsOpen());
}
