#include "InputTestApp.h"

#include "app/platform/SdlTextEntry.h"
#include "engine/platform/Keyboard.h"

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
    };
}

TEST_F(TextEntrySdlTest, ReturnHandsTheTypedTextToTheEnteredCallback)
{
    std::string title = WindowTitle();
    Show("Al");
    ASSERT_TRUE(SdlTextEntry::IsOpen());
    EXPECT_TRUE(Keyboard::IsKeyboardVisible());
    EXPECT_EQ(WindowTitle(), "Name - Your name: Al_");
    PushText("ex");
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    PushText("\xC3\xA9");
    RunFrame([] { EXPECT_FALSE(Keyboard::IsKeyDownOnce(Engine::Key::Backspace)); });
    EXPECT_EQ(SdlTextEntry::Text(), "Ale\xC3\xA9");
    EXPECT_EQ(WindowTitle(), "Name - Your name: Ale\xC3\xA9_");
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
    EXPECT_EQ(WindowTitle(), "Name - Your name: ******_");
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
    EXPECT_EQ(WindowTitle(), "Name - Your name: _");
    SdlTextEntry::Done();
    EXPECT_EQ(outcome, (std::vector<std::string>{"entered "}));
    Show("abc");
    SdlTextEntry::Cancel();
    SdlTextEntry::Done();
    EXPECT_EQ(outcome, (std::vector<std::string>{"entered ", "cancelled"}));
}
