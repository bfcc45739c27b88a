// The sign text dialog with its shipped layout and the real widgets, on the signs' own store: what
// it shows for a sign with and without a text, lines typed through the platform's entry and the
// keyboard, the colour buttons' steps, the address that rests the colours and wakes the open
// button, the two pages, OK and cancel, and a picture of each page.
#include "engine/platform/UrlLauncher.h"
#include "game/dialogs/world/SignTextDialog.h"
#include "game/screens/Screen.h"
#include "game/subsystems/blocks/containers/SignSubsystem.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SignTextDialogGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Point3;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // Shared ground for the dialog tests: SetUp shows a screen and swaps the launcher for a
        // recorder, Open puts the dialog for one cell on top, and Enter or Type fill its boxes.
        // GoogleTest makes a new fixture object for each test, so the store starts without any
        // sign texts and the list of opened addresses starts empty.
        class SignTextDialogGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                ShowScreen(screen);
                Engine::UrlLauncher::Launcher = [this](const std::vector<std::string>& arguments)
                {
                    opened.push_back(arguments.back());
                    return true;
                };
            }

            void TearDown() override
            {
                Engine::UrlLauncher::Launcher = nullptr;
                DialogManager::Reset();
                // The dialog works on the store it was given, so it is let go before the store.
                // The manager's reset comes earlier still, while both are alive.
                dialog.reset();
                signs.reset();
                InterfaceGlTest::TearDown();
            }

            // A second call replaces the dialog, so a reference from an earlier call must not be
            // used after it. The twelve frames give the dialog time to be laid out before a test
            // clicks on it.
            SignTextDialog& Open(const Point3& cell)
            {
                dialog = std::make_shared<SignTextDialog>(*signs, cell);
                DialogManager::ShowDialog(nullptr, dialog);
                FramesDrawingLast(12);
                return *dialog;
            }

            // Looks for the very object, not an equal one. The fixture still holds the closed
            // dialog, so its address cannot be reused by another dialog and give a false match.
            bool Shown() const
            {
                for (const auto& d : DialogManager::Dialogs())
                    if (d.get() == dialog.get())
                        return true;
                return false;
            }

            // The box's text through the platform's entry that a click opens.
            void Enter(TextBoxWidget& box, const std::string& text)
            {
                Click(box);
                // An ASSERT in a helper leaves the helper alone: the test goes on after a failure
                // here, but the null entry is not touched.
                ASSERT_NE(entry, nullptr);
                entry->Finish(text);
                // Emptying the entry makes the next call prove that its own click opened a new
                // one, rather than finding the one left from before.
                entry.reset();
                Frame();
            }

            // The text typed on a hardware keyboard into the focused box.
            void Type(TextBoxWidget& box, const std::u16string& text)
            {
                Click(box);
                // The click opened the platform's entry as well; it is hidden and dropped so that
                // the characters reach the box as key input.
                Engine::Keyboard::SetIsKeyboardVisible(false);
                entry.reset();
                for (char16_t c : text)
                {
                    // One character per frame, followed by an empty frame, so that no two
                    // characters share a frame's input.
                    Frame([c] { Engine::Keyboard::ProcessCharacterEntered(c); });
                    Frame();
                }
                Key(Engine::Key::Enter);
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            // The store alone, outside a world: what the dialog reads and writes.
            std::unique_ptr<SignSubsystem> signs = std::make_unique<SignSubsystem>();
            std::shared_ptr<SignTextDialog> dialog;
            // The addresses handed to the launcher, in the order of the clicks.
            std::vector<std::string> opened;
        };
    } // namespace

    // The cell has no entry in the store, so the dialog has to supply the blanks itself. The open
    // button rests because the address is empty.
    TEST_F(SignTextDialogGlTest, ASignWithoutTextOpensEmptyInTheDefaultColourOnTheFirstPage)
    {
        SignTextDialog& d = Open(Point3(4, 9, -2));
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(d.LineBox(i).Text(), "");
            EXPECT_EQ(d.ColorButton(i).Color(), SignData::DefaultTextColor);
            EXPECT_TRUE(d.ColorButton(i).IsEnabled());
        }
        EXPECT_EQ(d.AddressBox().Text(), "");
        EXPECT_TRUE(d.FirstPage().IsVisible());
        EXPECT_FALSE(d.SecondPage().IsVisible());
        EXPECT_TRUE(d.ToSecondButton().IsVisible());
        EXPECT_FALSE(d.ToFirstButton().IsVisible());
        EXPECT_FALSE(d.OpenButton().IsEnabled());
    }

    TEST_F(SignTextDialogGlTest, TypedLinesAndStepsOfColourAreStoredWithOk)
    {
        const Point3 cell(1, 2, 3);
        SignTextDialog& d = Open(cell);
        Enter(d.LineBox(0), "Welcome");
        Type(d.LineBox(1), u"to the mine");
        // A line holds 16 characters, what a sign's row shows.
        Enter(d.LineBox(3), "A line far too long for a sign");
        EXPECT_EQ(d.LineBox(3).Text(), "A line far too l");
        // Two clicks make two steps from the default colour, which ends at Color(0, 112, 0) in the
        // stored data below.
        Click(d.ColorButton(1));
        Click(d.ColorButton(1));
        Frames(2);
        Save(*Picture(), "sign_text_dialog.png");
        // Edits stay in the dialog's widgets until OK, so the cell must still have no data here.
        EXPECT_EQ(signs->GetSignData(cell), nullptr) << "stored before OK";
        Click(d.OkButton());
        Frames(2);
        const SignData* data = signs->GetSignData(cell);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Lines, (std::array<std::string, 4>{"Welcome", "to the mine", "", "A line far too l"}));
        EXPECT_EQ(data->Colors, (std::array<Color, 4>{SignData::DefaultTextColor, Color(0, 112, 0),
                                                      SignData::DefaultTextColor, SignData::DefaultTextColor}));
        EXPECT_EQ(data->Url, "");
        // The data is there two frames after the click, while the dialog is given thirty more to
        // leave the manager's list.
        FramesDrawingLast(30);
        EXPECT_FALSE(Shown());
    }

    TEST_F(SignTextDialogGlTest, AColourButtonStepsThroughTheEightColoursAndFromOthersToTheFirst)
    {
        struct Case
        {
            Color From, To;
        };
        // The pairs cover a plain step, the step onto the last colour, the wrap from the last to
        // the first, and a colour outside the row, which restarts at the first.
        for (const Case& c : {Case{Color(0, 0, 0), Color(140, 0, 0)}, Case{Color(160, 112, 0), Color(180, 180, 180)},
                              Case{Color(180, 180, 180), Color(0, 0, 0)}, Case{Color(1, 2, 3), Color(0, 0, 0)}})
            EXPECT_EQ(SignTextDialog::NextColor(c.From), c.To);
        // One click each, from the last colour, an unknown one, one in the middle and the first.
        // The unknown Color(9, 9, 9) is stored as given and turns into the first colour at the
        // click.
        signs->SetSignData(Point3(0, 0, 0), {"a", "b", "c", "d"},
                           {Color(180, 180, 180), Color(9, 9, 9), Color(0, 0, 96), Color(0, 0, 0)}, "");
        SignTextDialog& d = Open(Point3(0, 0, 0));
        for (int i = 0; i < 4; ++i)
            Click(d.ColorButton(i));
        EXPECT_EQ(d.ColorButton(0).Color(), Color(0, 0, 0));
        EXPECT_EQ(d.ColorButton(1).Color(), Color(0, 0, 0));
        EXPECT_EQ(d.ColorButton(2).Color(), Color(160, 0, 128));
        EXPECT_EQ(d.ColorButton(3).Color(), Color(140, 0, 0));
    }

    TEST_F(SignTextDialogGlTest, AnAddressRestsTheColourButtonsAndWakesTheOpenButton)
    {
        const Color plain = SignData::DefaultTextColor;
        signs->SetSignData(Point3(5, 5, 5), {"Map", "", "", ""}, {Color(140, 0, 0), plain, plain, plain}, "");
        SignTextDialog& d = Open(Point3(5, 5, 5));
        EXPECT_EQ(d.LineBox(0).Text(), "Map");
        // The address box lies on the second page, which has to be shown before a click can reach
        // it.
        Click(d.ToSecondButton());
        EXPECT_FALSE(d.FirstPage().IsVisible());
        EXPECT_TRUE(d.SecondPage().IsVisible());
        EXPECT_FALSE(d.ToSecondButton().IsVisible());
        EXPECT_TRUE(d.ToFirstButton().IsVisible());
        Enter(d.AddressBox(), "https://example.org/map");
        Frame();
        EXPECT_TRUE(d.OpenButton().IsEnabled());
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(d.ColorButton(i).IsEnabled());
        Save(*Picture(), "sign_text_dialog_link.png");
        Click(d.OpenButton());
        EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/map"}));
        Click(d.ToFirstButton());
        EXPECT_TRUE(d.FirstPage().IsVisible());
        // A rested colour button does not step.
        Click(d.ColorButton(0));
        // The stored colour outlasts the address: the button rests, but its colour is neither
        // reset nor stepped, and OK writes it back unchanged.
        EXPECT_EQ(d.ColorButton(0).Color(), Color(140, 0, 0));
        Click(d.OkButton());
        Frames(2);
        ASSERT_NE(signs->GetSignData(Point3(5, 5, 5)), nullptr);
        EXPECT_EQ(signs->GetSignData(Point3(5, 5, 5))->Url, "https://example.org/map");
        EXPECT_EQ(signs->GetSignData(Point3(5, 5, 5))->Colors[0], Color(140, 0, 0));
    }

    TEST_F(SignTextDialogGlTest, CancelLeavesTheSignAsItWas)
    {
        const Color plain = SignData::DefaultTextColor;
        signs->SetSignData(Point3(7, 1, 7), {"Old", "text", "", ""}, {plain, plain, plain, plain}, "");
        // The same edits are dropped first by the button and then by Escape. The second round
        // opens a new dialog on the same cell, so it also starts from what the first round left in
        // the store.
        for (bool byKey : {false, true})
        {
            SignTextDialog& d = Open(Point3(7, 1, 7));
            Enter(d.LineBox(0), "New");
            Click(d.ColorButton(1));
            if (byKey)
                Key(Engine::Key::Escape);
            else
                Click(d.CancelButton());
            FramesDrawingLast(30);
            EXPECT_FALSE(Shown());
            EXPECT_EQ(signs->GetSignData(Point3(7, 1, 7))->Lines, (std::array<std::string, 4>{"Old", "text", "", ""}));
            EXPECT_EQ(signs->GetSignData(Point3(7, 1, 7))->Colors[1], SignData::DefaultTextColor);
        }
    }
} // namespace SignTextDialogGlTests
