// The dialog manager: dialogs over a screen or the root behind a shade, their grow-and-fade in and
// out, hiding while showing, dialogs stacked on one parent, and a dialog shown again while it fades.
#include "engine/platform/Dispatcher.h"
#include "engine/platform/Time.h"
#include "game/dialogs/Dialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/ScreenManager.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/WidgetInputState.h"

#include <gtest/gtest.h>

#include <memory>

namespace DialogManagerTests
{
    using namespace Game;
    using Engine::Vector2;

    namespace
    {
        // Fixture on the process-wide state of the dispatcher, the screen manager and the dialog
        // manager. A test shows or hides dialogs, steps time with Frames and then reads the widget
        // tree and the animation factor. The frame length is fixed at a sixtieth of a second,
        // which makes one update a tenth of the sixth of a second a dialog takes to grow in or
        // fade out.
        class DialogManagerTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                Engine::Dispatcher::Initialize();
                // The frame duration is a global that other tests read too, so the value found
                // here is put back in TearDown.
                savedDuration = Engine::Time::FrameDuration;
                ScreenManager::Reset();
                DialogManager::Reset();
                ScreenManager::CreateRoot();
                // The screen is registered but not shown. The first test depends on this, since it
                // needs a root with nothing on it.
                ScreenManager::AddScreen("S", screen);
                Engine::Time::FrameDuration = 1.0f / 60.0f;
                Layout();
            }

            void TearDown() override
            {
                DialogManager::Reset();
                ScreenManager::Reset();
                Engine::Time::FrameDuration = savedDuration;
            }

            // Lays out after the switch, so that a dialog shown next meets a screen that already
            // has its size.
            static void ShowScreen()
            {
                ScreenManager::SwitchScreen("S");
                Layout();
            }

            static void Layout()
            {
                WidgetBase::LayoutWidgetsHierarchy(*ScreenManager::RootWidget(), Vector2(800, 600));
            }

            // Frames of manager updates and layout.
            static void Frames(int count)
            {
                // The update comes first and the layout second, so the checks after a call see
                // widgets laid out from the latest animation state.
                for (int i = 0; i < count; ++i)
                {
                    DialogManager::Update();
                    Layout();
                }
            }

            static std::shared_ptr<Dialog> MakeDialog()
            {
                // The size matters to the checks on the transform: half the width, 100, is the
                // centre the dialog scales about.
                auto dialog = std::make_shared<Dialog>();
                dialog->Size(Vector2(200, 100));
                return dialog;
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            float savedDuration = 0.0f;
        };
    } // namespace

    TEST_F(DialogManagerTest, WithoutAScreenADialogGoesOverTheRootAndOtherwiseOverTheScreen)
    {
        auto first = MakeDialog();
        DialogManager::ShowDialog(nullptr, first);
        EXPECT_EQ(first->ParentWidget(), ScreenManager::RootWidget());
        // Its shade lies directly below it.
        WidgetList& rootChildren = ScreenManager::RootWidget()->Children();
        ASSERT_EQ(rootChildren.Count(), 2);
        EXPECT_EQ(rootChildren[1], first.get());
        EXPECT_TRUE(rootChildren[0]->IsHitTestVisible());

        ScreenManager::SwitchScreen("S");
        auto second = MakeDialog();
        DialogManager::ShowDialog(nullptr, second);
        EXPECT_EQ(second->ParentWidget(), screen.get());
        // The first dialog still hangs on the root, so the root has a dialog of its own as well as
        // the screen.
        EXPECT_TRUE(DialogManager::HasDialogs(nullptr));
        EXPECT_TRUE(DialogManager::HasDialogs(ScreenManager::RootWidget()));
        EXPECT_EQ(DialogManager::Dialogs().Count(), 2);
        // Showing a shown dialog changes nothing.
        DialogManager::ShowDialog(nullptr, second);
        // The two children are one shade and one dialog; a repeated show that was not ignored
        // would add another shade.
        EXPECT_EQ(screen->Children().Count(), 2);
    }

    TEST_F(DialogManagerTest, ADialogGrowsAndFadesInForASixthOfASecondAndOutAgainBeforeItIsDetached)
    {
        ShowScreen();
        auto dialog = MakeDialog();
        DialogManager::ShowDialog(screen.get(), dialog);
        Layout();
        // The factor is an optional: zero means shown but not yet grown, while empty, as at the
        // end of this test, means the manager no longer animates the dialog.
        EXPECT_EQ(DialogManager::AnimationFactor(*dialog), 0.0f);
        EXPECT_EQ(dialog->ColorTransform(), Engine::Color(0, 0, 0, 0));
        // A frame of no time changes nothing.
        Engine::Time::FrameDuration = 0.0f;
        Frames(1);
        EXPECT_EQ(DialogManager::AnimationFactor(*dialog), 0.0f);
        Engine::Time::FrameDuration = 1.0f / 60.0f;
        Frames(1);
        // At a tenth of the way it is already nine tenths of its size.
        float s = dialog->RenderTransform().M11;
        // With a factor of 0.1 the scale is 0.75 + 0.25 * 0.562, about 0.891. The fourth root
        // makes most of the growth happen in the first frames.
        EXPECT_NEAR(s, 0.75f + 0.25f * std::pow(0.1f, 0.25f), 1e-5f);
        // Scaling about the centre moves the left edge in by half the width times what is missing:
        // 100 * (1 - 0.891), about 10.9.
        EXPECT_NEAR(dialog->RenderTransform().M41, 100.0f * (1.0f - s), 1e-3f);
        // One frame has counted already, so nine more make ten tenths. The checks below are exact:
        // the factor must end on 1 itself, not just near it.
        Frames(9);
        EXPECT_EQ(DialogManager::AnimationFactor(*dialog), 1.0f);
        EXPECT_EQ(dialog->RenderTransform(), Engine::Matrix::Identity);
        EXPECT_EQ(dialog->ColorTransform(), Engine::Color::White);

        DialogManager::HideDialog(dialog.get());
        // A hiding dialog takes no input and no longer counts.
        EXPECT_EQ(dialog->OwnInput()->Devices(), WidgetInputDevices::None);
        EXPECT_FALSE(DialogManager::HasDialogs(screen.get()));
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);
        // Nine frames bring the factor from 1 down to about 0.1, so the dialog is still a child of
        // the screen; the tenth removes it together with its shade.
        Frames(9);
        EXPECT_TRUE(screen->Children().Contains(*dialog));
        Frames(1);
        EXPECT_EQ(screen->Children().Count(), 0);
        EXPECT_FALSE(DialogManager::AnimationFactor(*dialog));
    }

    // While a hidden dialog fades out, a point over it finds what lies below, as a click on the screen
    // must (a list below counted the click as the fading dialog's and did not select its row).
    TEST_F(DialogManagerTest, ADialogFadingOutCoversNothingBelowIt)
    {
        ShowScreen();
        auto below = std::make_shared<CanvasWidget>();
        below->Size(Vector2(800, 600));
        below->IsHitTestVisible(true);
        // Added before the dialog is shown, so it lies under both the shade and the dialog.
        screen->Children().Add(below);
        auto dialog = MakeDialog();
        auto inside = std::make_shared<CanvasWidget>();
        inside->Size(Vector2(200, 100));
        inside->IsHitTestVisible(true);
        dialog->Children().Add(inside);
        DialogManager::ShowDialog(screen.get(), dialog);
        Frames(10);
        Vector2 middle = dialog->WidgetToScreen(Vector2(100, 50));
        // The search covers the whole tree although it is called on the lower widget, so it can
        // return a widget of the dialog.
        EXPECT_EQ(below->HitTestGlobal(middle), inside.get());
        EXPECT_NE(below->HitTestGlobal(Vector2(5, 5)), below.get()) << "the shade covers the screen";

        DialogManager::HideDialog(dialog.get());
        // One frame leaves the factor at about 0.9: the dialog and its shade are still attached,
        // yet neither may catch a point.
        Frames(1);
        ASSERT_TRUE(screen->Children().Contains(*dialog)) << "still fading";
        EXPECT_EQ(below->HitTestGlobal(middle), below.get());
        EXPECT_EQ(below->HitTestGlobal(Vector2(5, 5)), below.get());
    }

    TEST_F(DialogManagerTest, HidingWhileShowingShrinksBackFromWhereItWas)
    {
        ShowScreen();
        auto dialog = MakeDialog();
        DialogManager::ShowDialog(screen.get(), dialog);
        Frames(3);
        DialogManager::HideDialog(dialog.get());
        Frames(1);
        // Three frames up give 0.3 and one down gives 0.2. Starting the fade from 1 would give 0.9
        // here.
        EXPECT_NEAR(*DialogManager::AnimationFactor(*dialog), 0.2f, 1e-5f);
        Frames(2);
        EXPECT_EQ(screen->Children().Count(), 0);
        // Hiding a dialog that is not shown is ignored.
        DialogManager::HideDialog(dialog.get());
    }

    TEST_F(DialogManagerTest, ALaterDialogLiesAboveAnEarlierOneOnTheSameParent)
    {
        ShowScreen();
        auto first = MakeDialog();
        auto second = MakeDialog();
        DialogManager::ShowDialog(screen.get(), first);
        DialogManager::ShowDialog(screen.get(), second);
        WidgetList& children = screen->Children();
        // Each dialog brings its own shade, so the order is shade, first, shade, second, and the
        // later shade covers the earlier dialog.
        ASSERT_EQ(children.Count(), 4);
        EXPECT_EQ(children[1], first.get());
        EXPECT_EQ(children[3], second.get());
        Frames(10);
        DialogManager::HideDialog(first.get());
        Frames(10);
        // The first dialog took its own shade along, which moves the second one's shade to index 0
        // and the dialog to index 1.
        ASSERT_EQ(children.Count(), 2);
        EXPECT_EQ(children[1], second.get());
        EXPECT_EQ(DialogManager::Dialogs()[0], second);
    }

    TEST_F(DialogManagerTest, ADialogShownAgainWhileItFadesOutKeepsOneShade)
    {
        ShowScreen();
        auto dialog = MakeDialog();
        DialogManager::ShowDialog(screen.get(), dialog);
        Frames(10);
        DialogManager::HideDialog(dialog.get());
        // Three frames leave the fade at about 0.7, so the dialog and its shade still hang on the
        // screen when it is shown again.
        Frames(3);
        // Shown again elsewhere: it leaves its old parent with its old shade.
        DialogManager::ShowDialog(ScreenManager::RootWidget(), dialog);
        EXPECT_EQ(screen->Children().Count(), 0);
        // The three are the screen, one new shade and the dialog.
        EXPECT_EQ(ScreenManager::RootWidget()->Children().Count(), 3);
        // Hiding gave the dialog an input of its own with no devices; showing it again must take
        // that away, or it would stay deaf to the player.
        EXPECT_EQ(dialog->OwnInput(), nullptr);
        Frames(10);
        EXPECT_EQ(DialogManager::AnimationFactor(*dialog), 1.0f);
    }
} // namespace DialogManagerTests
