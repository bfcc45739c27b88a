// The dialogs with their shipped layouts: message boxes and their answers by button, confirm and
// cancel input, dialogs stacked over one another closing one at a time with Escape, the list
// selection dialog's delayed pick and fitted frame, the game-mode chooser, and the dialog that stops
// the start-up work when a task fails, and the breakdown of a value into its contributions.
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Log.h"
#include "engine/platform/LogSinks.h"
#include "engine/platform/GamePadInput.h"
#include "game/dialogs/BusyDialog.h"
#include "game/dialogs/ControlsHelpDialog.h"
#include "game/dialogs/world/GameMenuDialog.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/dialogs/GameModeDialog.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/LogDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/world/SpawnDialog.h"
#include "game/dialogs/TextEntryDialog.h"
#include "game/dialogs/ValueBreakdownDialog.h"
#include "game/screens/GameScreen.h"
#include "game/shell/FrameTaskQueue.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameSession.h"
#include "game/shell/PerformanceStats.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/views/GameViewsContainerWidget.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace DialogsGlTests
{
    using namespace Game;
    using Engine::Key;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // The fixture adds an empty screen for dialogs to open over, and two helpers that show a
        // message box or the game menu's layout. Frames, clicks, keys and pictures come from its
        // base class.
        class DialogsGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                ShowScreen(screen);
            }

            // Every answer is appended as the box's name and the button's number, for example "two
            // 2", so one vector records which box answered and in what order. The vector is
            // captured by reference and must outlive the box, whereas the name is copied into the
            // callback.
            std::shared_ptr<MessageDialog> Show(const std::string& button1, const std::string& button2,
                                                std::vector<std::string>& answers, const std::string& name)
            {
                auto dialog = std::make_shared<MessageDialog>(
                    "Title", "Text", button1, button2,
                    [&answers, name](MessageDialogButton b)
                    { answers.push_back(name + (b == MessageDialogButton::Button1 ? " 1" : " 2")); });
                DialogManager::ShowDialog(nullptr, dialog);
                // Fully shown.
                FramesDrawingLast(12);
                return dialog;
            }

            // The game menu as the game lays it out, shown over the parent (null: the current screen).
            std::shared_ptr<Dialog> ShowGameMenuLayout(ContainerWidget* parent)
            {
                // A plain Dialog filled from the menu's layout gives the menu's look and size
                // without the behaviour of GameMenuDialog itself.
                auto menu = std::make_shared<Dialog>();
                WidgetBase::LoadContents(*menu, menu.get(), Engine::ContentCache::GetXml(GameMenuDialog::LayoutName));
                DialogManager::ShowDialog(parent, menu);
                // No frames have run yet. The callers run them before they measure the menu or
                // take a picture.
                return menu;
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
        };
    } // namespace

    TEST_F(DialogsGlTest, AMessageBoxAnswersByItsButtonsAndTheCancelKey)
    {
        std::vector<std::string> answers;
        auto two = Show("Yes", "No", answers, "two");
        Save(*Picture(), "dialog_message.png");
        Click(two->Button2());
        EXPECT_EQ(answers, (std::vector<std::string>{"two 2"}));
        // The box stops counting as a dialog at the click, before its hiding has been drawn to the
        // end.
        EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
        // A hiding box takes no further answer.
        Click(two->Button1());
        EXPECT_EQ(answers.size(), 1u);

        // The cancel key refuses: the second button of a two-button box, the only answer of a one-button box.
        Show("Yes", "No", answers, "cancelled two");
        // The inner Key still names the enum although the fixture has a method of that name,
        // because lookup of a name before :: ignores functions.
        Key(Key::Escape);
        Show("OK", "", answers, "cancelled one");
        Key(Key::Escape);
        // With an empty first text the lone button is the second one, so cancel is reported as
        // Button2 here and as Button1 for the box before.
        auto only2 = Show("", "Only", answers, "second only");
        EXPECT_FALSE(only2->Button1().IsVisible());
        Key(Key::Escape);
        // The full list is compared, so an extra or a missing answer from any of the boxes would
        // show.
        EXPECT_EQ(answers, (std::vector<std::string>{"two 2", "cancelled two 2", "cancelled one 1", "second only 2"}));

        // Without its own hiding the box stays and may answer again.
        auto kept = Show("Again", "", answers, "kept");
        // AutoHide is what normally closes the box after an answer. Switched off, it leaves
        // closing to the caller, and each click calls the handler again.
        kept->AutoHide(false);
        Click(kept->Button1());
        Click(kept->Button1());
        EXPECT_EQ(answers.back(), "kept 1");
        EXPECT_EQ(std::count(answers.begin(), answers.end(), "kept 1"), 2);
        EXPECT_TRUE(DialogManager::HasDialogs(nullptr));
    }

    TEST_F(DialogsGlTest, AMessageBoxNeedsAButtonAndHidesEmptyTexts)
    {
        // A box without buttons could not be answered, so the constructor throws instead of
        // building it.
        EXPECT_THROW(MessageDialog("Title", "Text", "", "", nullptr), Engine::InvalidOperationException);
        // This overload takes a width and a height. A negative value keeps the layout's own size,
        // so the width is 300 here and the height is left alone.
        MessageDialog bare("", "", "OK", "", 300.0f, -1.0f, nullptr);
        EXPECT_FALSE(bare.TitleLabel().IsVisible());
        EXPECT_FALSE(bare.TextLabel().IsVisible());
        EXPECT_FALSE(bare.Button2().IsVisible());
        EXPECT_EQ(bare.Size().X, 300.0f);
        // Zero is a real size and not a sign for unset: the height becomes 0, while the negative
        // width keeps the layout's.
        MessageDialog sized("", "", "OK", "", -1.0f, 0.0f, nullptr);
        EXPECT_EQ(sized.Size().Y, 0.0f);
        EXPECT_GT(sized.Size().X, 0.0f) << "the layout's width";
    }

    TEST_F(DialogsGlTest, EscapeClosesTheTopDialogOnlyAndReachesNothingBelow)
    {
        std::vector<std::string> answers;
        Show("OK", "", answers, "lower");
        Show("OK", "", answers, "upper");
        ASSERT_EQ(DialogManager::Dialogs().Count(), 2);
        Key(Key::Escape);
        EXPECT_EQ(answers, (std::vector<std::string>{"upper 1"}));
        EXPECT_EQ(DialogManager::Dialogs().Count(), 1);
        // The upper box finishes hiding before the next Escape is pressed.
        FramesDrawingLast(12);
        Key(Key::Escape);
        EXPECT_EQ(answers, (std::vector<std::string>{"upper 1", "lower 1"}));
        FramesDrawingLast(12);
        // Once both have finished hiding, nothing of the dialogs is left among the screen's
        // children.
        EXPECT_EQ(screen->Children().Count(), 0);
    }

    TEST_F(DialogsGlTest, ABusyDialogSwallowsBackAndChangesItsTexts)
    {
        auto busy = std::make_shared<BusyDialog>("Working", "");
        DialogManager::ShowDialog(nullptr, busy);
        FramesDrawingLast(12);
        // Escape would close a message box. The busy dialog has to stay until the code that showed
        // it hides it.
        Key(Key::Escape);
        EXPECT_TRUE(DialogManager::HasDialogs(nullptr));
        auto* message = FindChild<LabelWidget>(busy->Children(), "Message");
        // The message was given as an empty text, so its label is hidden, and it reappears as soon
        // as a text is set.
        EXPECT_FALSE(message->IsVisible());
        busy->Message("Still working");
        EXPECT_TRUE(message->IsVisible());
        busy->Title("");
        EXPECT_EQ(busy->Title(), "");
    }

    TEST_F(DialogsGlTest, APickClosesTheListAMomentLaterAndATapBesideItAtOnce)
    {
        std::vector<std::string> picked;
        // Builds a list of the given number of items, each 60 high, whose picks are all collected
        // in the same vector.
        auto make = [&](int count)
        {
            std::vector<ListItem> items;
            for (int i = 0; i < count; ++i)
                items.emplace_back("item " + std::to_string(i));
            return ListSelectionDialog::WithText(
                "Choose", items, 60.0f, [](const ListItem& i) { return i.ToString(); },
                [&picked](const ListItem& i) { picked.push_back(i.ToString()); });
        };
        // The frame fits three items, and six and a half of ten, with the list's margin of 3 above and
        // below.
        EXPECT_EQ(make(3)->ContentSize().Y, 186.0f);
        // Three items take 3 x 60 + 6 = 186. Ten are cut to six and a half, 6.5 x 60 + 6 = 396, so
        // the half item hints that the list goes on.
        EXPECT_EQ(make(10)->ContentSize().Y, 396.0f);
        // An empty list gets no height at all, not even the 6 of its margins.
        EXPECT_EQ(make(0)->ContentSize().Y, 0.0f);

        auto dialog = make(3);
        DialogManager::ShowDialog(nullptr, dialog);
        FramesDrawingLast(12);
        ListPanelWidget& list = dialog->List();
        // The list makes child widgets for the items it shows, so the row to click must exist
        // first.
        ASSERT_GE(list.Children().Count(), 2);
        Click(*list.Children()[1]);
        EXPECT_TRUE(picked.empty()) << "the pick waits 0.05 s of real time";
        // The delay runs in real time, so a fixed number of frames could be too few on a fast
        // machine. The condition is awaited instead.
        EXPECT_TRUE(FramesWithin([&] { return !picked.empty(); }));
        EXPECT_EQ(picked, (std::vector<std::string>{"item 1"}));

        // A tap beside the list with nothing selected closes it without a pick.
        auto other = make(3);
        DialogManager::ShowDialog(nullptr, other);
        FramesDrawingLast(12);
        // The point (5, 5) is in the corner of the target, clear of the list in the middle. Press
        // and release go into separate frames to make a full click.
        Frame(
            []
            {
                Engine::Mouse::ProcessMouseMove({5, 5});
                Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, {5, 5});
            });
        Frame([] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, {5, 5}); });
        // Checked right after the release: with no pick to show, there is no delay.
        EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
        // Still the one pick from the first list, so closing this one did not call the handler.
        EXPECT_EQ(picked.size(), 1u);
    }

    TEST_F(DialogsGlTest, AListThatFitsShowsEveryItemFromItsFirstFrameAndRestsUnscrolled)
    {
        // The items are plain integers, and the text function turns them into what is shown. As
        // gives a pointer to the stored value, hence the dereference.
        std::vector<ListItem> items = {ListItem(0), ListItem(1), ListItem(2)};
        auto dialog = ListSelectionDialog::WithText(
            "More", items, 60.0f, [](const ListItem& item) { return "entry " + std::to_string(*item.As<int>()); },
            nullptr);
        DialogManager::ShowDialog(nullptr, dialog);
        // Shown and laid out once: every item already has its widget, measured.
        Frame();
        ListPanelWidget& list = dialog->List();
        // A list that made its widgets a frame late would show empty on its first frame, so the
        // count is taken after a single one.
        ASSERT_EQ(list.Children().Count(), 3);
        for (WidgetBase* child : list.Children())
            EXPECT_GT(child->ParentDesiredSize().X, 0.0f);
        // At rest the three items show whole: the list has room for them and is not scrolled.
        FramesDrawingLast(60);
        // Three rows of 60 need 180. With less the list would have to scroll although its content
        // was meant to fit.
        EXPECT_GE(list.ActualSize().Y, 3 * 60.0f);
        EXPECT_EQ(list.ScrollPosition(), 0.0f);
    }

    TEST_F(DialogsGlTest, TheMoreListOverTheGameMenuIsAnOpaqueBoxThatHoldsItsTitle)
    {
        // The size is fixed before anything is laid out, because the checks below compare with a
        // height of 720 pixels.
        UseTargetSize(1280, 720);
        // The game menu as the game lays it out, with its report on the world and the player.
        auto menu = std::make_shared<Dialog>();
        WidgetBase::LoadContents(*menu, menu.get(), Engine::ContentCache::GetXml(GameMenuDialog::LayoutName));
        auto line = std::make_shared<LabelWidget>();
        line->Text("Green Hills  -  Survival");
        // The line goes into the panel of the menu's layout, so the menu has text behind the list
        // that could shine through.
        FindChild<ContainerWidget>(menu->Children(), "ReportPanel")->Children().Add(line);
        DialogManager::ShowDialog(nullptr, menu);
        FramesDrawingLast(12);
        // Its more list: the help and the two controls pages.
        std::vector<ListItem> items = {ListItem(0), ListItem(1), ListItem(2)};
        // The text function captures this array by reference, so it must live as long as the list
        // dialog uses it.
        const char* texts[] = {"Help", "Keyboard controls", "Game pad controls"};
        auto more = ListSelectionDialog::WithText(
            TextTable::Get("GameMenu.More"), items, 60.0f,
            [&](const ListItem& item) { return std::string(texts[*item.As<int>()]); }, nullptr);
        DialogManager::ShowDialog(nullptr, more);
        FramesDrawingLast(12);
        EXPECT_EQ(more->ContentSize().Y, 186.0f);
        // The first of two pictures. The second is taken with the menu's contents hidden, and the
        // two are compared inside the box.
        auto with = Picture();
        Save(*with, "dialog_more_over_game_menu.png");

        const Engine::BoundingRectangle box = more->Box().GlobalBounds();
        // Touching edges count as inside, since a child may fill the box right up to its border.
        auto inside = [&](const Engine::BoundingRectangle& b)
        { return b.Min.X >= box.Min.X && b.Min.Y >= box.Min.Y && b.Max.X <= box.Max.X && b.Max.Y <= box.Max.Y; };
        EXPECT_TRUE(inside(more->TitleLabel().GlobalBounds())) << "the title is in the box";
        EXPECT_TRUE(inside(more->List().GlobalBounds())) << "and so is the list";
        EXPECT_TRUE(box.Max.Y <= 720.0f && box.Min.Y >= 0.0f);

        // Nothing of the menu shows inside the box: without the menu's texts and buttons its pixels are
        // the same.
        for (WidgetBase* child : menu->Children())
            child->IsVisible(false);
        // One frame is enough to draw the scene again without the menu's contents.
        Frames(1);
        auto without = Picture();
        int differing = 0, total = 0;
        // The area is drawn in by 12 pixels on each side, because at the box's edge what lies
        // behind may rightly show. The inner loop counts the compared pixels in its step
        // expression.
        for (int y = static_cast<int>(box.Min.Y) + 12; y < static_cast<int>(box.Max.Y) - 12; ++y)
            for (int x = static_cast<int>(box.Min.X) + 12; x < static_cast<int>(box.Max.X) - 12; ++x, ++total)
                differing += with->GetPixel(x, y) != without->GetPixel(x, y) ? 1 : 0;
        // Guards the next check: with hardly any pixels compared, zero differences would prove
        // nothing.
        EXPECT_GT(total, 10000);
        EXPECT_EQ(differing, 0) << "of " << total << " pixels in the box, some show the menu behind";
    }

    TEST_F(DialogsGlTest, TheStatisticsLineStandsClearOfTheGameMenu)
    {
        // The game's screen, with the pause menu over it as the game lays it out.
        ScreenManager::AddScreen(ScreenManager::GameScreenName, std::make_shared<GameScreen>());
        ScreenManager::SwitchScreen(ScreenManager::GameScreenName);
        FramesDrawingLast(12);
        EXPECT_TRUE(PerformanceStats::BelowTheGameBars()) << "in the game, below the player's bars";
        std::shared_ptr<Dialog> menu = ShowGameMenuLayout(nullptr);
        // The same question gets the opposite answer once the menu is up, so the line's place
        // depends on the open dialogs as well as on the screen.
        EXPECT_FALSE(PerformanceStats::BelowTheGameBars()) << "in the corner, above the menu";
        // As wide as the line gets: memory figures of four digits.
        const std::string widest = "9999MB 9999MB 100% 60fps";
        // The setting is global. It is switched on just for the drawing below and put back in each
        // pass.
        bool saved = SettingsManager::DisplayStatisticsText();
        // Wide and narrow formats, because the menu and the line could move against each other
        // with the shape of the target.
        for (Engine::Point2 size : {Engine::Point2(1280, 720), Engine::Point2(1920, 1080), Engine::Point2(1024, 768),
                                    Engine::Point2(800, 600)})
        {
            std::string name = std::to_string(size.X) + "x" + std::to_string(size.Y);
            SCOPED_TRACE(name);
            UseTargetSize(size.X, size.Y);
            FramesDrawingLast(12);
            // The bounds are computed for the widest text instead of the current figures, so the
            // result does not depend on the machine's memory use or frame rate.
            Engine::BoundingRectangle line =
                PerformanceStats::TextBounds(size.X, size.Y, widest, PerformanceStats::BelowTheGameBars());
            Engine::BoundingRectangle box = menu->GlobalBounds();
            // Two rectangles are apart if one ends before the other begins on at least one axis.
            // Edges that just touch count as apart.
            bool apart = box.Max.X <= line.Min.X || line.Max.X <= box.Min.X || box.Max.Y <= line.Min.Y ||
                         line.Max.Y <= box.Min.Y;
            EXPECT_TRUE(apart) << "the line (" << line.Min.X << ", " << line.Min.Y << ") - (" << line.Max.X << ", "
                               << line.Max.Y << ") runs into the menu's box from (" << box.Min.X << ", " << box.Min.Y
                               << ")";
            SettingsManager::DisplayStatisticsText(true);
            // The line is drawn by hand over the finished frame, so the target has to be bound for
            // the draw and released before the picture is read.
            Engine::GraphicsDevice::RenderTarget(target);
            PerformanceStats::Draw();
            Engine::GraphicsDevice::RenderTarget(nullptr);
            SettingsManager::DisplayStatisticsText(saved);
            Save(*Picture(), ("dialog_game_menu_statistics_" + name + ".png").c_str());
        }
    }

    TEST_F(DialogsGlTest, InAPlayersViewOfASplitScreenTheMoreListIsCentredOverTheGameMenu)
    {
        UseTargetSize(1280, 720);
        // The upper of two views one above the other: a player's view has no top bar to keep clear of.
        auto view = std::make_shared<CanvasWidget>();
        // An infinite width lets the canvas take all the width it is offered, while the height of
        // 239 limits it to roughly the upper half of the screen.
        view->Size(Engine::Vector2(std::numeric_limits<float>::infinity(), 239.0f));
        view->VerticalAlignment(WidgetAlignment::Near);
        ScreenManager::CurrentScreen()->Children().Add(view);
        // The view needs a layout before dialogs are shown in it.
        Frames(1);
        std::shared_ptr<Dialog> menu = ShowGameMenuLayout(view.get());
        FramesDrawingLast(12);
        std::vector<ListItem> items = {ListItem(0), ListItem(1), ListItem(2)};
        auto more = ListSelectionDialog::WithText(
            TextTable::Get("GameMenu.More"), items, 60.0f,
            [](const ListItem& item) { return std::to_string(*item.As<int>()); }, nullptr);
        // Shown with the same parent as the menu, so that it is placed within this view and not
        // over the whole screen.
        DialogManager::ShowDialog(view.get(), more);
        FramesDrawingLast(12);
        Save(*Picture(), "dialog_more_over_game_menu_split.png");
        const Engine::BoundingRectangle box = more->Box().GlobalBounds();
        const Engine::BoundingRectangle area = view->GlobalBounds();
        EXPECT_TRUE(box.Min.Y >= area.Min.Y && box.Max.Y <= area.Max.Y) << "the list stays in its player's view";
        // Centred, or as near as the strip kept along the bottom edge lets it be; not pushed down as under
        // a menu screen's top bar.
        const float unit = 1280.0f / ScreenManager::InterfaceWidth;
        // The constants are in interface units and the bounds in pixels, so they are multiplied by
        // the unit. The strip at the bottom may push the box off centre by no more than its own
        // height.
        EXPECT_NEAR((box.Min.Y + box.Max.Y) / 2.0f, (area.Min.Y + area.Max.Y) / 2.0f,
                    ListSelectionDialog::BottomMargin * unit);
        // A top bar's height kept free above the box would make this gap at least as large as the
        // bar.
        EXPECT_LT(box.Min.Y - area.Min.Y, ListSelectionDialog::TopBarHeight * unit);
        // Two items and a half show (the rest scrolls), where a top bar's room would leave one and a half.
        EXPECT_GE(more->ContentSize().Y, 2.5f * 60.0f);
    }

    TEST_F(DialogsGlTest, InViewsSideBySideTheMoreListStandsOverTheGameMenuOfItsView)
    {
        UseTargetSize(1280, 720);
        // The screen layout is a global setting, so it is kept here and restored at the end of the
        // test.
        int saved = SettingsManager::LayoutOptionB();
        // Set before the container is created and laid out, so that it arranges its two views side
        // by side.
        SettingsManager::LayoutOptionB(static_cast<int>(ScreenLayout::TwoSideBySide));
        // Two players' views as the game shares the screen between them: each laid out at twice its
        // share and shown at half the scale, measuring what it holds without a limit.
        auto views = std::make_shared<GameViewsContainerWidget>();
        auto left = std::make_shared<CanvasWidget>();
        views->Children().Add(left);
        // The second view stays empty. It is there so that the first gets just its share of the
        // width.
        views->Children().Add(std::make_shared<CanvasWidget>());
        ScreenManager::CurrentScreen()->Children().Add(views);
        Frames(1);
        std::shared_ptr<Dialog> menu = ShowGameMenuLayout(left.get());
        FramesDrawingLast(12);
        // Six items, twice as many as in the other tests of this list, so that it is tall enough
        // to need limiting.
        std::vector<ListItem> items = {ListItem(0), ListItem(1), ListItem(2), ListItem(3), ListItem(4), ListItem(5)};
        auto more = ListSelectionDialog::WithText(
            TextTable::Get("GameMenu.More"), items, 60.0f,
            [](const ListItem& item) { return "Entry " + std::to_string(*item.As<int>()); }, nullptr);
        DialogManager::ShowDialog(left.get(), more);
        FramesDrawingLast(12);
        Save(*Picture(), "dialog_more_over_game_menu_side_by_side.png");
        const Engine::BoundingRectangle box = more->Box().GlobalBounds();
        // The dialog's first child is the visible pause box. The dialog itself may be larger than
        // what is drawn.
        const Engine::BoundingRectangle pause = menu->Children()[0]->GlobalBounds();
        const Engine::BoundingRectangle area = left->GlobalBounds();
        // Checked on both axes, because a list sized without regard to the halved scale could
        // spill into the neighbour's view.
        EXPECT_TRUE(box.Min.X >= area.Min.X && box.Max.X <= area.Max.X && box.Min.Y >= area.Min.Y &&
                    box.Max.Y <= area.Max.Y)
            << "the list stays in its player's view";
        // Over the pause box, whose edges it does not cross, and centred as the menu is.
        EXPECT_TRUE(box.Min.X >= pause.Min.X && box.Max.X <= pause.Max.X) << box.Min.X << " - " << box.Max.X;
        // Two pixels of tolerance allow for rounding when the layout is scaled down.
        EXPECT_NEAR((box.Min.Y + box.Max.Y) / 2.0f, (pause.Min.Y + pause.Max.Y) / 2.0f, 2.0f);
        SettingsManager::LayoutOptionB(saved);
    }

    TEST_F(DialogsGlTest, TheGameModeChooserOffersFiveModesOrAllSix)
    {
        // The flag adds one mode to the list. The dialog below is built without it.
        EXPECT_EQ(GameModeDialog::Modes(false).size(), 5u);
        EXPECT_EQ(GameModeDialog::Modes(true).size(), 6u);
        // An optional, so that no choice yet can be told apart from a chosen mode.
        std::optional<GameMode> chosen;
        auto dialog = std::make_shared<GameModeDialog>("Mode", false, [&](GameMode mode) { chosen = mode; });
        // Rows 140 high, at most 420 in all: two items and half of the third, and the list's margins.
        EXPECT_EQ(dialog->ContentSize(), Engine::Vector2(750.0f, 356.0f));
        // The expected height is 2.5 x 140 + 6 = 356. A third whole row would make 3 x 140 + 6 =
        // 426, which is over the limit.
        DialogManager::ShowDialog(nullptr, dialog);
        FramesDrawingLast(12);
        Save(*Picture(), "dialog_game_mode.png");
        // Row 1 is clicked below, so at least two rows must have their widgets.
        ASSERT_GE(dialog->List().Children().Count(), 2);
        // Each row holds its name and its description whole, one above the other.
        for (std::int32_t i = 0; i < dialog->List().Children().Count(); ++i)
        {
            WidgetBase& row = *dialog->List().Children()[i];
            // The row has a fixed height, so a long description must fit into it and cannot make
            // it grow.
            EXPECT_EQ(row.ActualSize().Y, 140.0f);
            auto& rowName = *FindChild<LabelWidget>(row.AsContainer()->Children(), "Name");
            auto& description = *FindChild<LabelWidget>(row.AsContainer()->Children(), "Description");
            Engine::BoundingRectangle box = row.GlobalBounds();
            // Both labels must lie within the row. Text reaching outside would run into the next
            // row or be cut.
            for (const LabelWidget* label : {&rowName, &description})
            {
                Engine::BoundingRectangle b = label->GlobalBounds();
                EXPECT_TRUE(b.Min.X >= box.Min.X && b.Min.Y >= box.Min.Y && b.Max.X <= box.Max.X &&
                            b.Max.Y <= box.Max.Y)
                    << "row " << i << ": " << label->Text();
            }
            // The labels could each be inside the row and still cover one another, so overlap is
            // tested on its own, and the next check fixes which of them is on top.
            EXPECT_FALSE(WidgetBase::TestOverlap(rowName, description)) << "row " << i;
            EXPECT_LT(rowName.GlobalBounds().Max.Y, description.GlobalBounds().Min.Y);
        }
        // The first row's name ties the order of the rows to the order of the modes: row 0 is
        // Creative, and row 1, clicked below, is Gentle.
        auto* name = FindChild<LabelWidget>(dialog->List().Children()[0]->AsContainer()->Children(), "Name");
        EXPECT_EQ(name->Text(), TextTable::Get("GameMode.Creative"));
        Click(*dialog->List().Children()[1]);
        // The handler may be called some frames after the click, so the choice is awaited.
        EXPECT_TRUE(FramesUntil([&] { return chosen.has_value(); }));
        EXPECT_EQ(chosen, GameMode::Gentle);
    }

    TEST_F(DialogsGlTest, AFailedStartUpTaskHoldsTheWorkUntilThePlayerAnswers)
    {
        std::vector<std::string> ran;
        // Queue and failure hook are static, so they are cleared first. Otherwise the test could
        // run with tasks or a handler left from elsewhere.
        FrameTaskQueue::Reset();
        FrameTaskQueue::FailureDialog = nullptr;
        // The game shows failures in a message box over the whole interface.
        GameApp::InstallFailureDialogs();
        // Failing and working tasks alternate, so the test can see both that the first failure
        // stops the queue and that the second one, after the answer, does not.
        FrameTaskQueue::Add("fails", [] { throw Engine::InvalidOperationException("broken"); });
        FrameTaskQueue::Add("after", [&] { ran.push_back("after"); });
        FrameTaskQueue::Add("fails again", [] { throw Engine::InvalidOperationException("broken again"); });
        FrameTaskQueue::Add("last", [&] { ran.push_back("last"); });
        // Run reports true while work is left, and it does so although the first task has just
        // thrown: the exception is caught by the queue and handed to the failure dialog.
        EXPECT_TRUE(FrameTaskQueue::Run());
        FramesDrawingLast(12);
        ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
        auto* box = dynamic_cast<MessageDialog*>(DialogManager::Dialogs()[0].get());
        ASSERT_NE(box, nullptr);
        // The parent is the root widget and not the current screen, so the box does not depend on
        // which screen is up.
        EXPECT_EQ(box->ParentWidget(), ScreenManager::RootWidget());
        // The player sees the exception's own text and not just a general message.
        EXPECT_NE(box->TextLabel().Text().find("broken"), std::string::npos);
        // Paused until the answer.
        EXPECT_TRUE(FrameTaskQueue::Run());
        // The task after the failed one has not run, although Run was called again.
        EXPECT_TRUE(ran.empty());
        // Go on, and only log later failures.
        Click(box->Button2());
        // Runs the queue dry. The second failing task throws on the way, and with this answer
        // given it must neither stop the loop nor open a box.
        while (FrameTaskQueue::Run())
        {
        }
        FramesDrawingLast(12);
        // Both working tasks ran, in the order in which they were added.
        EXPECT_EQ(ran, (std::vector<std::string>{"after", "last"}));
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);
        FrameTaskQueue::Reset();
        FrameTaskQueue::FailureDialog = nullptr;
    }

    TEST_F(DialogsGlTest, AFailedSaveTellsWhatFailedAndWhatThePlayerCanDo)
    {
        GameApp::InstallFailureDialogs();
        // The hook that InstallFailureDialogs sets is called directly with a message, so no save
        // has to fail for real.
        GameSession::SaveFailurePresenter(
            "Writing 'data:Worlds/World/Regions/Journal.tmp' failed: No space left on device.");
        FramesDrawingLast(12);
        Save(*Picture(), "dialog_save_failure.png");
        ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
        auto* box = dynamic_cast<MessageDialog*>(DialogManager::Dialogs()[0].get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->TitleLabel().Text(), TextTable::Get("SaveFailure.Title"));
        // The cause from the system is passed through to the player, and the advice is added to
        // it, not put in its place.
        EXPECT_NE(box->TextLabel().Text().find("No space left on device"), std::string::npos);
        EXPECT_NE(box->TextLabel().Text().find(TextTable::Get("SaveFailure.Advice")), std::string::npos);
        Click(box->Button1());
        FramesDrawingLast(12);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);
        // Both hooks were set by InstallFailureDialogs and are static, so they are cleared before
        // another test runs.
        GameSession::SaveFailurePresenter = nullptr;
        FrameTaskQueue::FailureDialog = nullptr;
    }

    TEST_F(DialogsGlTest, SavesThatKeepFailingShowOneBoxThatSaysWhatToDo)
    {
        GameApp::InstallFailureDialogs();
        // The autosave fails again and again while the first box is still up.
        for (int i = 0; i < 3; ++i)
        {
            // The number in the text tells the failures apart, so the check below can see which of
            // them the box shows. Four frames pass between them, fewer than the twelve the tests
            // allow for opening.
            GameSession::SaveFailurePresenter("Writing the world file failed (" + std::to_string(i) + ").");
            Frames(4);
        }
        // Failures two and three change the open box instead of stacking new ones that the player
        // would have to dismiss one by one.
        ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
        auto* box = dynamic_cast<MessageDialog*>(DialogManager::Dialogs()[0].get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->TitleLabel().Text(), TextTable::Get("SaveFailure.Title"));
        EXPECT_NE(box->TextLabel().Text().find("(2)"), std::string::npos) << "the latest failure";
        EXPECT_NE(box->TextLabel().Text().find(TextTable::Get("SaveFailure.Advice")), std::string::npos);
        FramesDrawingLast(12);
        Save(*Picture(), "dialog_save_failures_repeated.png");
        // Once answered, the next failure shows a box again.
        Click(box->Button1());
        FramesDrawingLast(12);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);
        // The presenter must notice that its box was answered. If it went on updating the closed
        // one, this failure would go unseen.
        GameSession::SaveFailurePresenter("Writing the world file failed.");
        Frames(4);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 1);
        // The box is not answered, so it is taken down here before the hooks are cleared.
        DialogManager::HideAllDialogs();
        FramesDrawingLast(12);
        GameSession::SaveFailurePresenter = nullptr;
        FrameTaskQueue::FailureDialog = nullptr;
    }

    TEST_F(DialogsGlTest, ATextEntryGivesTheBoxsTextOnConfirmAndNothingOnCancel)
    {
        // An empty optional stands for cancelled, so that it differs from a confirmed empty text.
        // The test meets both cases.
        std::vector<std::optional<std::string>> results;
        // The length limit is 5 for each dialog opened here, and all of them report into the same
        // vector.
        auto open = [&](const std::string& title, const std::string& text)
        {
            auto dialog = std::make_shared<TextEntryDialog>(
                title, text, 5, [&results](const std::optional<std::string>& r) { results.push_back(r); });
            DialogManager::ShowDialog(nullptr, dialog);
            FramesDrawingLast(12);
            return dialog;
        };
        // The platform's entry opens at once; finishing it confirms, with the text cut to the length.
        auto first = open("Name", "Oak");
        // The entry is already there without a click on the box.
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(first->TitleLabel().IsVisible());
        EXPECT_EQ(first->TextBox().Text(), "Oak");
        Save(*Picture(), "dialog_text_entry.png");
        // The entry hands over more than the limit allows. Cut to five characters, "Longer than
        // five" becomes "Longe".
        entry->Finish("Longer than five");
        Frames(2);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], std::optional<std::string>("Longe"));
        EXPECT_FALSE(DialogManager::HasDialogs(nullptr));

        // The entry cancelled, Escape cancels the dialog: nothing; no title, no title label.
        auto second = open("", "x");
        EXPECT_FALSE(second->TitleLabel().IsVisible());
        entry->Cancel();
        Frames(1);
        // Cancelling the platform's entry and cancelling the dialog are two steps. The first ends
        // the typing and reports nothing, so the player can still use the dialog's own buttons.
        EXPECT_EQ(results.size(), 1u) << "the entry cancelled leaves the dialog open";
        Key(Key::Escape);
        // An emptied box confirmed gives the empty text.
        auto third = open("Code", "abc");
        // Confirming an emptied box must not be taken for a cancel.
        entry->Finish("");
        Frames(2);
        ASSERT_EQ(results.size(), 3u);
        EXPECT_EQ(results[1], std::nullopt);
        EXPECT_EQ(results[2], std::optional<std::string>(""));
        // A dismissed dialog answers once, whatever comes after.
        Click(third->CancelButton());
        // The third dialog is already closed, so its cancel button must not report a second
        // result.
        EXPECT_EQ(results.size(), 3u);
    }

    TEST_F(DialogsGlTest, ACopiedTextIsOnTheClipboardBeforeTheDialogIsShown)
    {
        // A static string lets the lambdas use it without a capture and outlives the hooks that
        // refer to it.
        static std::string clipboard;
        // Replaces the system's clipboard with the string, so the test neither reads nor
        // overwrites what the user has copied.
        Engine::Clipboard::SetPlatform([] { return clipboard; }, [](const std::string& t) { clipboard = t; });
        auto dialog = std::make_shared<CopiedTextDialog>("https://example.org/a");
        // The constructor does the copying, so the text is there even before the dialog is shown.
        EXPECT_EQ(Engine::Clipboard::Text(), "https://example.org/a");
        DialogManager::ShowDialog(nullptr, dialog);
        FramesDrawingLast(12);
        EXPECT_EQ(dialog->TextBox().Text(), "https://example.org/a");
        Save(*Picture(), "dialog_copied_text.png");
        Click(dialog->CloseButton());
        ASSERT_TRUE(FramesUntil([] { return !DialogManager::HasDialogs(nullptr); }));
        // Takes the two functions out again, so later tests do not go on using this string.
        Engine::Clipboard::SetPlatform(nullptr, nullptr);
    }

    TEST_F(DialogsGlTest, EveryBoxWithOneButtonClosesWithReturn)
    {
        static std::string clipboard;
        Engine::Clipboard::SetPlatform([] { return clipboard; }, [](const std::string& t) { clipboard = t; });
        // Each case has a function that makes the dialog instead of a finished one, so the dialog
        // is created when its turn comes, after the clipboard hooks are in place.
        struct Case
        {
            const char* Name;
            std::function<std::shared_ptr<Dialog>()> Make;
        };
        const Case cases[] = {
            {"a message", [] { return std::make_shared<MessageDialog>("Title", "Text", "OK", "", nullptr); }},
            {"a shared link", [] { return std::make_shared<CopiedTextDialog>("https://example.org/a"); }},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            DialogManager::ShowDialog(nullptr, c.Make());
            FramesDrawingLast(12);
            ASSERT_TRUE(DialogManager::HasDialogs(nullptr));
            Key(Engine::Key::Enter);
            // The dialog may need some frames to go, so its closing is awaited.
            EXPECT_TRUE(FramesUntil([] { return !DialogManager::HasDialogs(nullptr); }, 60));
            // Drops whatever the case has left, so that one box that fails to close cannot upset
            // the next case.
            DialogManager::Reset();
        }
        Engine::Clipboard::SetPlatform(nullptr, nullptr);
    }

    TEST_F(DialogsGlTest, TheLogShowsItsLastThousandLinesAtTheEndAndFiltersBySeverity)
    {
        // The minimum level and the sinks are global. The level is saved here and both are put
        // back at the end.
        Engine::LogType savedMinimum = Engine::Log::MinimumLogType();
        // With a higher minimum the information lines below would never be kept, and the counts
        // would not come out.
        Engine::Log::MinimumLogType(Engine::LogType::Information);
        // Lines that reach no console: the log keeps them all the same.
        Engine::Log::RemoveAllLogSinks();
        Engine::Log::AddLogSink(std::make_shared<Engine::NullLogSink>());
        // Numbers ending in 07 are errors, others ending in 3 are warnings and the rest
        // information. That makes 15 errors among 1500 lines, of which the dialog can show just
        // the later ones.
        for (int i = 0; i < 1500; ++i)
        {
            if (i % 100 == 7)
                Engine::Log::Error("log test error " + std::to_string(i));
            else if (i % 10 == 3)
                Engine::Log::Warning("log test warning " + std::to_string(i));
            else
                Engine::Log::Information("log test line " + std::to_string(i));
        }
        auto dialog = std::make_shared<LogDialog>();
        DialogManager::ShowDialog(nullptr, dialog);
        FramesDrawingLast(12);
        ListPanelWidget& list = dialog->List();
        ASSERT_EQ(list.Items().Count(), LogDialog::MaxLines);
        EXPECT_NE(list.Items()[list.Items().Count() - 1].As<std::string>()->find("log test line 1499"),
                  std::string::npos);
        EXPECT_GE(list.LastVisibleIndex(), list.Items().Count() - 1) << "scrolled to its end";
        Save(*Picture(), "dialog_log.png");

        // Warnings and errors, errors alone, then all lines again.
        auto count = [&](const char* marker)
        {
            // The found test is a bool that adds 0 or 1, so the sum is the number of items
            // containing the marker.
            int n = 0;
            for (int i = 0; i < list.Items().Count(); ++i)
                n += list.Items()[i].As<std::string>()->find(marker) != std::string::npos;
            return n;
        };
        Click(dialog->FilterButton());
        // The mode is the lowest severity shown. The button steps from 0 to 3, then to 4, and back
        // to 0.
        EXPECT_EQ(dialog->FilterMode(), 3);
        EXPECT_EQ(count(LogDialog::InformationMarker), 0);
        EXPECT_GT(count(LogDialog::WarningMarker), 0);
        Click(dialog->FilterButton());
        EXPECT_EQ(dialog->FilterMode(), 4);
        // Every remaining item carries the error marker, so the filter lets nothing else through.
        EXPECT_EQ(count(LogDialog::ErrorMarker), list.Items().Count());
        EXPECT_EQ(list.Items().Count(), 10) << "the errors of the last thousand lines";
        Click(dialog->FilterButton());
        EXPECT_EQ(dialog->FilterMode(), 0);
        EXPECT_EQ(list.Items().Count(), LogDialog::MaxLines);
        // A mode outside the cycle steps to 3, so an odd value cannot leave the button stuck.
        EXPECT_EQ(LogDialog::NextFilterMode(-2), 3);

        // Copy puts the recent text on the clipboard.
        static std::string clipboard;
        Engine::Clipboard::SetPlatform([] { return clipboard; }, [](const std::string& t) { clipboard = t; });
        Click(dialog->CopyButton());
        EXPECT_NE(clipboard.find("log test line 1499"), std::string::npos);
        // Copying is limited by characters, not by lines, and the newest text is what is kept.
        EXPECT_LE(clipboard.size(), LogDialog::RecentCharacters);
        Engine::Clipboard::SetPlatform(nullptr, nullptr);
        Key(Key::Escape);
        EXPECT_TRUE(FramesUntil([] { return !DialogManager::HasDialogs(nullptr); }));
        // The console sink goes back in, because all sinks were removed at the start and later
        // tests would otherwise log to nowhere.
        Engine::Log::RemoveAllLogSinks();
        Engine::Log::AddLogSink(std::make_shared<Engine::ConsoleLogSink>());
        Engine::Log::MinimumLogType(savedMinimum);
    }

    TEST_F(DialogsGlTest, ABreakdownListsOneLinePerContributionAndTheTotalAndCloses)
    {
        // Values are written with a point whatever the language of the machine.
        const char* saved = std::setlocale(LC_NUMERIC, nullptr);
        // Copied into a string, because a later call of setlocale may overwrite the text its
        // pointer refers to.
        std::string previous = saved != nullptr ? saved : "C";
        // German writes a decimal comma, so a number formatted by the locale would come out as
        // 1,04. If the machine lacks this locale, the call changes nothing and the test runs under
        // the current one.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        auto dialog = std::make_shared<ValueBreakdownDialog>(
            "Speed", "How fast you walk.",
            std::vector<std::pair<std::string, float>>{{"Walker", 1.0f}, {"Level 3", 1.04f}, {"Fur Coat", 0.95f}},
            0.988f);
        // The texts are made in the constructor, so the locale can go back as soon as the dialog
        // exists and before the checks.
        std::setlocale(LC_NUMERIC, previous.c_str());
        EXPECT_EQ(dialog->NamesLabel().Text(), "Walker\nLevel 3\nFur Coat");
        EXPECT_EQ(dialog->ValuesLabel().Text(), "x1.00\nx1.04\nx0.95") << "three lines, none empty at the end";
        // The total is passed in as 0.988, the product of 1.00, 1.04 and 0.95, and is rounded to
        // two decimals like the lines above it.
        EXPECT_EQ(dialog->TotalLabel().Text(), "x0.99");
        EXPECT_EQ(dialog->SeparatorLabel().Text(), ValueBreakdownDialog::Separator);
        // An infinite factor has no sensible digits, so it is given in words.
        EXPECT_EQ(ValueBreakdownDialog::FormatValue(std::numeric_limits<float>::infinity()), "x no limit");
        DialogManager::ShowDialog(nullptr, dialog);
        FramesDrawingLast(12);
        auto picture = Picture();
        std::ofstream file("value_breakdown_dialog.png", std::ios::binary | std::ios::trunc);
        Engine::ImageFile::Save(*picture, file, Engine::ImageFileFormat::Png, false);
        file.close();
        Key(Key::Escape);
        FramesDrawingLast(12);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);

        // Nothing to list: empty columns, still the separator and the total.
        ValueBreakdownDialog empty("Hunger", "", {}, 0.0f);
        // An empty list must not leave a stray line break or a lone factor sign in the columns.
        EXPECT_EQ(empty.NamesLabel().Text(), "");
        EXPECT_EQ(empty.ValuesLabel().Text(), "");
        EXPECT_EQ(empty.TotalLabel().Text(), "x0.00");
    }

    TEST_F(DialogsGlTest, TheSpawnDialogShowsTheWorldsValueAndItsProgressInTheValuesColour)
    {
        auto dialog = std::make_shared<SpawnDialog>();
        dialog->LargeText("Mira is coming");
        dialog->SmallText("Making the land around");
        // The value is set before the dialog is shown. Text and colour follow from it at once, as
        // the checks below read them without a frame.
        dialog->SetValue(24.7f);
        dialog->Progress(0.4f);
        EXPECT_EQ(dialog->ValueLabel().Text(), "24 days a year") << "the whole days";
        // The bar and the label are coloured from the same value, so they must agree with each
        // other and with the function that gives the colour.
        EXPECT_EQ(dialog->ValueLabel().Color(), dialog->ProgressBar().FilledColor());
        EXPECT_EQ(dialog->ValueLabel().Color(), SpawnDialog::WorldValueColour(24.7f));
        EXPECT_FLOAT_EQ(dialog->Progress(), 0.4f);
        dialog->Progress(3.0f);
        // Progress above 1 is held at 1, so the bar cannot run past its end.
        EXPECT_EQ(dialog->Progress(), 1.0f);
        // Back to a partly filled bar for the picture below.
        dialog->Progress(0.4f);
        // Short years are warm, long ones green.
        Engine::Color shortYear = SpawnDialog::WorldValueColour(4.0f), longYear = SpawnDialog::WorldValueColour(96.0f);
        EXPECT_GT(shortYear.R(), shortYear.G());
        EXPECT_GT(longYear.G(), longYear.R());
        // One day takes the singular, a case of its own in the text.
        EXPECT_EQ(SpawnDialog::WorldValueText(1), "1 day a year");
        DialogManager::ShowDialog(nullptr, dialog);
        FramesDrawingLast(12);
        Save(*Picture(), "spawn_dialog.png");
        // No input closes this dialog here. The code that shows it takes it down.
        DialogManager::HideDialog(dialog.get());
        FramesDrawingLast(12);
    }

    TEST_F(DialogsGlTest, TheControlsPagesCloseOnTheirOwnInputAndTheirHelpButtonLeadsToTheHelp)
    {
        // An empty screen registered under the help's name is enough, since the test just checks
        // that the help button switches to it.
        auto help = std::make_shared<Screen>();
        ScreenManager::AddScreen(ScreenManager::HelpScreenName, help);
        // A reference to the pad states that the input code itself reads, so writing to it acts as
        // a pad. The states are static and are cleared further down.
        auto& pads = Engine::GamePadInput::States();
        // Holds or releases the button with index 5 on the first pad, and marks the pad as
        // connected on each call.
        auto padButton = [&pads](bool down)
        {
            pads[0].IsConnected = true;
            pads[0].Buttons[5] = down;
        };
        // Looks at the first entry of the list, which is enough because the test shows one dialog
        // at a time.
        auto shown = [](Dialog& d)
        { return DialogManager::Dialogs().Count() > 0 && DialogManager::Dialogs()[0].get() == &d; };

        // The keyboard page: the pad's button does not close it, its key does.
        auto keyboard = std::make_shared<KeyboardHelpDialog>();
        DialogManager::ShowDialog(nullptr, keyboard);
        FramesDrawingLast(12);
        EXPECT_TRUE(FindChild<ButtonWidget>(keyboard->Children(), "HelpButton")->IsVisible())
            << "not on the help screen";
        // Press and release go in separate frames, so the button is seen to go down and up again.
        Frame([&] { padButton(true); });
        Frame([&] { padButton(false); });
        EXPECT_TRUE(shown(*keyboard));
        Key(Key::H);
        EXPECT_FALSE(shown(*keyboard));
        // Both conditions are awaited before the next page opens, so that the two never overlap.
        ASSERT_TRUE(
            FramesUntil([] { return DialogManager::Dialogs().Count() == 0 && !DialogManager::HasDialogs(nullptr); }));

        // The pad page: the other way round; both close on the cancel input.
        auto pad = std::make_shared<GamepadHelpDialog>();
        DialogManager::ShowDialog(nullptr, pad);
        FramesDrawingLast(12);
        Key(Key::H);
        EXPECT_TRUE(shown(*pad));
        Frame([&] { padButton(true); });
        // The page closes on the press, before the button is released.
        EXPECT_FALSE(shown(*pad));
        Frame([&] { padButton(false); });
        ASSERT_TRUE(FramesUntil([] { return !DialogManager::HasDialogs(nullptr); }));
        // The same object is shown a second time, which is possible because the wait above let it
        // finish hiding.
        DialogManager::ShowDialog(nullptr, pad);
        FramesDrawingLast(12);
        Key(Key::Escape);
        EXPECT_FALSE(shown(*pad));
        ASSERT_TRUE(FramesUntil([] { return !DialogManager::HasDialogs(nullptr); }));
        // Disconnects the pad, so that no leftover state reaches the steps below or another test.
        pads = {};

        // Its help button closes it and switches to the help, where the button is hidden.
        DialogManager::ShowDialog(nullptr, keyboard);
        FramesDrawingLast(12);
        Click(*FindChild<ButtonWidget>(keyboard->Children(), "HelpButton"));
        EXPECT_FALSE(shown(*keyboard));
        // The switch of screens takes several frames. The help must be current and the transition
        // over before a dialog is shown on it.
        ASSERT_TRUE(FramesUntil(
            [&] { return ScreenManager::CurrentScreen() == help.get() && !ScreenManager::IsTransitioning(); }));
        DialogManager::ShowDialog(nullptr, keyboard);
        FramesDrawingLast(12);
        // On the help screen the button would lead to where the player already is, so the dialog
        // checks the current screen when it is shown.
        EXPECT_FALSE(FindChild<ButtonWidget>(keyboard->Children(), "HelpButton")->IsVisible());
        Save(*Picture(), "dialog_keyboard_help.png");
        Key(Key::Escape);
        EXPECT_TRUE(FramesUntil([] { return !DialogManager::HasDialogs(nullptr); }));
    }

    TEST_F(DialogsGlTest, ATapOnTheSelectedLogLineShowsItWhole)
    {
        // Written before the dialog is made, so it is the newest line and stands at the end of the
        // list.
        Engine::Log::Warning(
            "a line of the log long enough to be cut short in the list of the log dialog, but whole in "
            "its own message box");
        auto dialog = std::make_shared<LogDialog>();
        DialogManager::ShowDialog(nullptr, dialog);
        FramesDrawingLast(12);
        ListPanelWidget& list = dialog->List();
        ASSERT_GT(list.Children().Count(), 0);
        // The list opens scrolled to its end, so its last child widget belongs to the line just
        // logged.
        WidgetBase& last = *list.Children()[list.Children().Count() - 1];
        Click(last);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 1) << "the first tap selects";
        // The same row is clicked again. Being selected already, it now opens its text in a
        // message box.
        Click(last);
        auto* whole = Top<MessageDialog>();
        ASSERT_NE(whole, nullptr);
        // The end of the line is searched for, the part that would be missing if the text had been
        // cut.
        EXPECT_NE(whole->TextLabel().Text().find("whole in its own message box"), std::string::npos);
        // The first Escape closes the message box and the second the log under it.
        Key(Key::Escape);
        Key(Key::Escape);
        EXPECT_TRUE(FramesUntil([] { return !DialogManager::HasDialogs(nullptr); }));
    }
} // namespace DialogsGlTests
