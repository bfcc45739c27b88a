// The text box: focus by click, typing and editing keys from a hardware keyboard, the length limit,
// pasting, the platform's text entry, its four events in order, overwrite mode and the caret's
// scrolling.
#include "engine/media/data/GlyphFont.h"
#include "engine/platform/Clipboard.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/WidgetInputState.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TextBoxGlTests
{
    using namespace Game;
    using Engine::Key;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        std::string clipboard;

        class TextBoxGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                Engine::Clipboard::SetPlatform([] { return clipboard; }, [](const std::string& t) { clipboard = t; });
                box = std::make_shared<TextBoxWidget>();
                box->Size(Engine::Vector2(200, 30));
                screen->Children().Add(box);
                screen->SetWidgetPosition(*box, Engine::Vector2(100, 100));
                ScreenManager::AddScreen("S", screen);
                ScreenManager::SwitchScreen("S");
                for (auto* event : {&box->TextChanged, &box->Enter, &box->Escape, &box->FocusLost})
                {
                    std::string name = event == &box->TextChanged ? "changed "
                                       : event == &box->Enter     ? "enter "
                                       : event == &box->Escape    ? "escape "
                                                                  : "lost ";
                    event->Add([this, name](TextBoxWidget& b) { log.push_back(name + b.Text()); });
                }
                Frame();
            }

            void TearDown() override
            {
                Engine::Clipboard::SetPlatform(nullptr, nullptr);
                InterfaceGlTest::TearDown();
            }

            void Type(const std::u16string& text)
            {
                for (char16_t c : text)
                {
                    Frame([c] { Engine::Keyboard::ProcessCharacterEntered(c); });
                    Frame();
                }
            }

            // The focus without the platform's entry, as a hardware keyboard types.
            void FocusForTyping()
            {
                Click(*box);
                ASSERT_TRUE(box->HasFocus());
                // The platform's entry is left open: the keyboard's keys reach the box only without it.
                Engine::Keyboard::SetIsKeyboardVisible(false);
                entry.reset();
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            std::shared_ptr<TextBoxWidget> box;
            std::vector<std::string> log;
        };
    } // namespace

    TEST_F(TextBoxGlTest, AClickFocusesTheBoxAndOpensThePlatformEntryWhoseTextReplacesTheText)
    {
        box->Title("Name");
        box->Text("Old");
        log.clear();
        Click(*box);
        EXPECT_TRUE(box->HasFocus());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Title(), "Name");
        EXPECT_EQ(entry->Text(), "Old");
        // The entry refuses typing past the box's limit as it is typed.
        EXPECT_EQ(entry->MaxLength(), box->MaxLength());
        EXPECT_EQ(box->CaretPosition(), 3);
        // A 40-character entry (one the platform was handed whole) is cut to the 32 the box holds; then the focus goes.
        entry->Finish(std::string(40, 'x'));
        Frame();
        EXPECT_EQ(box->Text(), std::string(32, 'x'));
        EXPECT_FALSE(box->HasFocus());
        EXPECT_EQ(log, (std::vector<std::string>{"changed " + std::string(32, 'x'), "lost " + std::string(32, 'x')}));
    }

    TEST_F(TextBoxGlTest, TypedCharactersAndEditingKeysChangeTheTextAtTheCaret)
    {
        FocusForTyping();
        Type(u"abc");
        EXPECT_EQ(box->Text(), "abc");
        // Tab and other control characters are not text; a no-break space is.
        Type(u"\t\r");
        Type(u"\u00A0");
        EXPECT_EQ(box->Text(), "abc\u00A0");
        Key(Key::Home);
        Key(Key::Delete);
        EXPECT_EQ(box->Text(), "bc\u00A0");
        Key(Key::End);
        Key(Key::Backspace);
        Key(Key::LeftArrow);
        Type(u"X");
        EXPECT_EQ(box->Text(), "bXc");
        // Backspace at the start and Delete at the end change nothing.
        Key(Key::Home);
        Key(Key::Backspace);
        Key(Key::End);
        Key(Key::Delete);
        EXPECT_EQ(box->Text(), "bXc");
        // Overwrite mode on the last character: the first typed replaces it, the second is appended.
        box->OverwriteMode(true);
        Key(Key::LeftArrow);
        Type(u"YZ");
        EXPECT_EQ(box->Text(), "bXYZ");
    }

    TEST_F(TextBoxGlTest, TheLengthLimitRefusesTypingAndPastingAndCutsSetText)
    {
        box->MaxLength(5);
        FocusForTyping();
        Type(u"12345");
        Type(u"6");
        EXPECT_EQ(box->Text(), "12345");
        box->Text("12");
        clipboard = "3456";
        Frame([] { Engine::Keyboard::ProcessKeyDown(Key::Control); });
        Key(Key::V);
        Frame([] { Engine::Keyboard::ProcessKeyUp(Key::Control); });
        EXPECT_EQ(box->Text(), "12") << "a paste that does not fit inserts nothing";
        clipboard = "34";
        Frame([] { Engine::Keyboard::ProcessKeyDown(Key::Control); });
        Key(Key::V);
        Frame([] { Engine::Keyboard::ProcessKeyUp(Key::Control); });
        EXPECT_EQ(box->Text(), "1234");
        log.clear();
        box->MaxLength(2);
        EXPECT_EQ(log, (std::vector<std::string>{"changed 12"}));
        box->Text("12");
        EXPECT_EQ(log.size(), 1u) << "the same text raises nothing";
        box->MaxLength(-3);
        EXPECT_EQ(box->MaxLength(), 0);
        EXPECT_EQ(box->Text(), "");
    }

    TEST_F(TextBoxGlTest, AnEmojiIsOneCharacterToTheLimitTheCaretAndTheEditingKeys)
    {
        // U+1F600, two UTF-16 units: the text never keeps one half of it (that would be invalid UTF-8).
        const std::string smile = "\xF0\x9F\x98\x80";
        struct Cut
        {
            int Limit;
            std::string Given, Kept;
        };
        const Cut cuts[] = {
            {3, "ab" + smile, "ab"},
            {4, "ab" + smile + "c", "ab" + smile},
            {1, smile, ""},
            {2, smile + smile, smile},
        };
        for (const Cut& c : cuts)
        {
            box->MaxLength(100);
            box->Text(c.Given);
            box->MaxLength(c.Limit);
            EXPECT_EQ(box->Text(), c.Kept) << "MaxLength " << c.Limit << " cuts " << c.Given.size() << " bytes";
            box->Text(c.Given);
            EXPECT_EQ(box->Text(), c.Kept) << "Text under limit " << c.Limit;
        }

        box->MaxLength(20);
        box->Text("a" + smile + "b");
        FocusForTyping();
        ASSERT_EQ(box->CaretPosition(), 4);
        // Two steps left from the end pass the b and then the whole emoji.
        Key(Key::LeftArrow);
        Key(Key::LeftArrow);
        EXPECT_EQ(box->CaretPosition(), 1);
        Type(u"X");
        EXPECT_EQ(box->Text(), "aX" + smile + "b");
        Key(Key::RightArrow);
        EXPECT_EQ(box->CaretPosition(), 4);
        Type(u"Y");
        EXPECT_EQ(box->Text(), "aX" + smile + "Yb");
        // Backspace behind the emoji and Delete before it remove it whole.
        Key(Key::LeftArrow);
        Key(Key::Backspace);
        EXPECT_EQ(box->Text(), "aXYb");
        box->Text("a" + smile + "b");
        Key(Key::Home);
        Key(Key::RightArrow);
        Key(Key::Delete);
        EXPECT_EQ(box->Text(), "ab");

        // A caret put between the halves stands before the pair.
        box->Text(smile);
        box->CaretPosition(1);
        EXPECT_EQ(box->CaretPosition(), 0);
        // Typed as a keyboard sends it, one unit after the other, the emoji comes whole and the caret
        // ends behind it; in overwrite mode a typed letter replaces the whole emoji.
        box->Text("ab");
        Key(Key::End);
        Type(u"\U0001F600");
        EXPECT_EQ(box->Text(), "ab" + smile);
        EXPECT_EQ(box->CaretPosition(), 4);
        box->OverwriteMode(true);
        Key(Key::LeftArrow);
        EXPECT_EQ(box->CaretPosition(), 2);
        Type(u"c");
        EXPECT_EQ(box->Text(), "abc");
        // Typed with room for one unit only, neither half stays.
        box->OverwriteMode(false);
        box->MaxLength(4);
        Key(Key::End);
        Type(u"\U0001F600");
        EXPECT_EQ(box->Text(), "abc");
        EXPECT_EQ(box->CaretPosition(), 3);
    }

    TEST_F(TextBoxGlTest, EnterAndEscapeDropTheFocusFirst)
    {
        FocusForTyping();
        Type(u"a");
        log.clear();
        Key(Key::Enter);
        FocusForTyping();
        Key(Key::Escape);
        EXPECT_EQ(log, (std::vector<std::string>{"lost a", "enter a", "lost a", "escape a"}));
    }

    TEST_F(TextBoxGlTest, ALongTextScrollsToKeepTheCaretInsideAndBackToTheStart)
    {
        FocusForTyping();
        box->Text(std::string(30, 'W'));
        box->CaretPosition(30);
        Frames(3);
        EXPECT_GT(box->Scroll(), 0.0f);
        box->CaretPosition(0);
        Frames(3);
        EXPECT_EQ(box->Scroll(), 0.0f);
        // An empty box without a size is one line high.
        auto unsized = std::make_shared<TextBoxWidget>();
        unsized->Measure(Engine::Vector2(500, 500));
        EXPECT_NEAR(unsized->DesiredSize().Y, unsized->Font()->GlyphHeight * unsized->Font()->Scale, 0.01f);
    }
} // namespace TextBoxGlTests
