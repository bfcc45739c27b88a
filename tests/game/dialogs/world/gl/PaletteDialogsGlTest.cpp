// The text entry, colour and palette dialogs built from the shipped layouts, driven with the mouse
// and the keyboard: a text entry reports its text or nothing; the colour dialog's sliders change
// their own channel only and keep the alpha, its swatch takes a typed colour and ignores a
// cancelled or malformed one, OK and cancel report the colour or nothing; the palette dialog
// recolours, renames (refusing a bad name with a message) and resets entries on its working copy and
// writes it into the world's palette only on OK.
#include "engine/platform/Keyboard.h"
#include "engine/platform/TextEntry.h"
#include "game/dialogs/world/ColorDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/world/PaletteDialog.h"
#include "game/dialogs/TextEntryDialog.h"
#include "game/screens/Screen.h"
#include "game/ui/controls/BevelledButtonWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/SliderWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace PaletteDialogsGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        class PaletteDialogsGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                ShowScreen(screen);
            }

            // The dialog shown topmost now, of the type.
            template <class T> T* Topmost()
            {
                T* found = nullptr;
                for (const auto& dialog : DialogManager::Dialogs())
                    if (auto* d = dynamic_cast<T*>(dialog.get()))
                        found = d;
                return found;
            }

            // Finishes the open text entry with the text (none: cancels it) as the platform does.
            void Enter(const std::optional<std::string>& text)
            {
                std::shared_ptr<Engine::TextEntry> entry = Engine::Keyboard::OpenEntry();
                ASSERT_NE(entry, nullptr) << "a text entry is open";
                if (text)
                    entry->Finish(*text);
                else
                    entry->Cancel();
                FramesDrawingLast(4);
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
        };
    } // namespace

    TEST_F(PaletteDialogsGlTest, ATextEntryReportsItsTextOnOkAndNothingOnCancel)
    {
        std::vector<std::optional<std::string>> results;
        auto dialog = std::make_shared<TextEntryDialog>(
            "Name", "Rose", 16, [&](std::optional<std::string> text) { results.push_back(text); });
        Show(dialog);
        EXPECT_TRUE(dialog->TitleLabel().IsVisible());
        EXPECT_TRUE(dialog->TextBox().HasFocus()) << "the text entry opens at once";
        // Done in the text entry reports the text, once: the OK button of the hidden dialog does nothing.
        Enter(std::string("Rosewood"));
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0) << "the entry hides its dialog";
        Click(dialog->OkButton());
        EXPECT_EQ(results, (std::vector<std::optional<std::string>>{std::string("Rosewood")})) << "reported once";

        auto untitled = std::make_shared<TextEntryDialog>(
            "", "x", 16, [&](std::optional<std::string> text) { results.push_back(text); });
        Show(untitled);
        EXPECT_FALSE(untitled->TitleLabel().IsVisible());
        Enter(std::nullopt);
        Click(untitled->CancelButton());
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[1], std::nullopt);
    }

    TEST_F(PaletteDialogsGlTest, TheColourDialogsSlidersSetTheirChannelAndOkOrCancelReportIt)
    {
        struct Case
        {
            const char* Text;
            std::optional<Engine::Color> Parsed;
        };
        const Case cases[] = {
            {"10, 20, 30", Engine::Color(10, 20, 30, 77)},
            {"255 0 255", Engine::Color(255, 0, 255, 77)},
            {"256, 0, 0", std::nullopt},
            {"1, 2", std::nullopt},
            {"1, 2, 3, 4", std::nullopt},
            {"red", std::nullopt},
            {"", std::nullopt},
            {"0001, 2, 3", std::nullopt},
        };
        for (const Case& c : cases)
            EXPECT_EQ(ColorDialog::ParseColorText(c.Text, 77), c.Parsed) << c.Text;
        EXPECT_EQ(ColorDialog::ColorText(Engine::Color(10, 20, 30, 77)), "10, 20, 30");

        std::vector<std::optional<Engine::Color>> results;
        const Engine::Color start(40, 80, 120, 200);
        auto dialog =
            std::make_shared<ColorDialog>(start, [&](std::optional<Engine::Color> color) { results.push_back(color); });
        Show(dialog);
        Save(*Picture(), "dialog_color.png");
        EXPECT_FLOAT_EQ(dialog->GreenSlider().Value(), 80.0f);
        EXPECT_EQ(dialog->ColorTextLabel().Text(), "40, 80, 120");
        Drag(dialog->RedSlider(), 1.2f);
        EXPECT_EQ(dialog->Value(), Engine::Color(255, 80, 120, 200)) << "only red changed; alpha kept";
        Drag(dialog->BlueSlider(), -0.5f);
        EXPECT_EQ(dialog->Value(), Engine::Color(255, 80, 0, 200));
        EXPECT_EQ(dialog->SwatchButton().CenterColor(), Engine::Color(255, 80, 0, 255));

        // The swatch asks for the colour as text: a cancelled entry or one that is no colour leaves it.
        Click(dialog->SwatchButton());
        FramesDrawingLast(4);
        auto* entry = Topmost<TextEntryDialog>();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->TextBox().Text(), "255, 80, 0");
        Enter(std::nullopt);
        Click(entry->CancelButton());
        FramesDrawingLast(4);
        EXPECT_EQ(dialog->Value(), Engine::Color(255, 80, 0, 200));
        Click(dialog->SwatchButton());
        FramesDrawingLast(4);
        entry = Topmost<TextEntryDialog>();
        ASSERT_NE(entry, nullptr);
        Enter(std::string("not a colour"));
        EXPECT_EQ(dialog->Value(), Engine::Color(255, 80, 0, 200));
        Click(dialog->SwatchButton());
        FramesDrawingLast(4);
        entry = Topmost<TextEntryDialog>();
        ASSERT_NE(entry, nullptr);
        Enter(std::string("1, 2, 3"));
        EXPECT_EQ(dialog->Value(), Engine::Color(1, 2, 3, 200));
        Click(dialog->OkButton());
        EXPECT_EQ(results, (std::vector<std::optional<Engine::Color>>{Engine::Color(1, 2, 3, 200)}));

        auto cancelled =
            std::make_shared<ColorDialog>(start, [&](std::optional<Engine::Color> color) { results.push_back(color); });
        Show(cancelled);
        Drag(cancelled->GreenSlider(), 0.0f);
        Key(Engine::Key::Escape);
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[1], std::nullopt) << "cancelling reports no colour";
    }

    TEST_F(PaletteDialogsGlTest, ThePaletteDialogEditsACopyAndWritesItOnlyOnOk)
    {
        WorldPalette palette;
        auto dialog = std::make_shared<PaletteDialog>(palette);
        Show(dialog);
        Save(*Picture(), "dialog_palette.png");
        for (int i = 0; i < WorldPalette::Count; ++i)
        {
            EXPECT_FALSE(dialog->ResetButton(i).IsEnabled()) << "entry " << i << " has its defaults";
            EXPECT_EQ(dialog->NameButton(i).Text(), WorldPalette::DefaultNames[static_cast<std::size_t>(i)]);
        }

        // Entry 3 recoloured through the colour dialog: its reset button wakes up.
        Click(dialog->ColorButton(3));
        FramesDrawingLast(4);
        auto* color = Topmost<ColorDialog>();
        ASSERT_NE(color, nullptr);
        Drag(color->RedSlider(), 0.0f);
        Click(color->OkButton());
        FramesDrawingLast(4);
        EXPECT_EQ(dialog->Working().Colors[3].R(), 0);
        EXPECT_TRUE(dialog->ResetButton(3).IsEnabled());
        // Entry 5 renamed; a name with a character the palette refuses is answered and not taken.
        dialog->TakeName(5, std::string("Sky-blue 2"));
        EXPECT_EQ(dialog->Working().Names[5], "Sky-blue 2");
        Frames(2);
        EXPECT_TRUE(dialog->ResetButton(5).IsEnabled());
        dialog->TakeName(5, std::string("Sky/blue"));
        FramesDrawingLast(4);
        EXPECT_EQ(dialog->Working().Names[5], "Sky-blue 2");
        auto* message = Topmost<MessageDialog>();
        ASSERT_NE(message, nullptr) << "the bad name is answered";
        DialogManager::HideDialog(message);
        dialog->TakeName(5, std::string(""));
        EXPECT_EQ(dialog->Working().Names[5], "Sky-blue 2") << "an empty name is refused too";
        dialog->TakeName(5, std::nullopt);
        EXPECT_EQ(dialog->Working().Names[5], "Sky-blue 2");
        FramesDrawingLast(4);
        if (auto* second = Topmost<MessageDialog>())
            DialogManager::HideDialog(second);
        FramesDrawingLast(4);
        // Reset gives entry 3 back its colour.
        Click(dialog->ResetButton(3));
        EXPECT_EQ(dialog->Working().Colors[3], WorldPalette::DefaultColors[3]);
        Frames(2);
        EXPECT_FALSE(dialog->ResetButton(3).IsEnabled());
        EXPECT_EQ(palette.Names[5], WorldPalette::DefaultNames[5]) << "nothing written before OK";
        Click(dialog->OkButton());
        EXPECT_EQ(palette.Names[5], "Sky-blue 2");
        EXPECT_EQ(palette.Colors[3], WorldPalette::DefaultColors[3]);

        // Cancel after edits leaves the palette as it was.
        auto again = std::make_shared<PaletteDialog>(palette);
        Show(again);
        again->TakeName(0, std::string("Snow"));
        again->TakeColor(1, Engine::Color(1, 2, 3));
        Key(Engine::Key::Escape);
        EXPECT_EQ(palette.Names[0], WorldPalette::DefaultNames[0]);
        EXPECT_EQ(palette.Colors[1], WorldPalette::DefaultColors[1]);
    }
} // namespace PaletteDialogsGlTests
