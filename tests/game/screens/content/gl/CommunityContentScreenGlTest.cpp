// The community content screen with its shipped layouts against the local test server, driven with
// the mouse and the text entry: a query's pages kept for two minutes of a clock of the test's own
// (and forgotten by a long press at the top edge, which does not stall the frames), the load-more row
// that appends the next page and can never stay selected, the delete button offered only on the
// player's own uploads, the search text cleaned of line breaks and surrounding spaces, a failed
// request that keeps the list and says why, a download under the listed name that asks before it
// brings a second copy, and an empty answer that says so.
#include "engine/platform/TextFormat.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/online/CommunityContentClient.h"
#include "game/online/WebRequests.h"
#include "game/screens/content/CommunityContentScreen.h"
#include "game/shell/content/CommunityUser.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/shell/TextureAtlas.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/LinkLabelWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "game/worlds/WorldStore.h"
#include "tests/game/online/WorldArchives.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/support/OnlineTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace CommunityContentScreenGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        class CommunityContentScreenGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                static bool atlases = []
                {
                    TextureAtlas::LoadAtlases();
                    return true;
                }();
                (void)atlases;
                CommunityContentClient::ResetState();
                savedAddress = SettingsManager::CommunityServiceAddress();
                SettingsManager::CommunityServiceAddress(server.Address("/community"));
                WebRequests::NetworkProbe = [] { return true; };
                CommunityContentScreen::Clock = [this] { return clock; };
                user = std::make_shared<CommunityUser>("painter-2", "Painter");
                CommunityUser::ReplaceUsers({user});
                screen = std::make_shared<CommunityContentScreen>();
                ScreenManager::AddScreen(ScreenManager::CommunityContentScreenName, screen);
                ScreenManager::AddScreen(ScreenManager::ContentMenuScreenName, other);
            }

            void TearDown() override
            {
                InterfaceGlTest::TearDown();
                CommunityContentScreen::Clock = nullptr;
                WebRequests::NetworkProbe = nullptr;
                CommunityContentClient::ResetState();
                CommunityUser::UseInstallationUsers();
                SettingsManager::CommunityServiceAddress(savedAddress);
            }

            // Switches to the screen (entering it) and waits for its list requests to be answered.
            void Enter()
            {
                ScreenManager::SwitchScreen(ScreenManager::CommunityContentScreenName);
                ASSERT_TRUE(StepsUntil([] { return !ScreenManager::IsTransitioning(); }));
                Settle();
            }

            void Leave()
            {
                ScreenManager::SwitchScreen(ScreenManager::ContentMenuScreenName);
                ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
            }

            // Frames until no list request is pending and no dialog is shown, within 20 s, and two more;
            // only the last of them is drawn.
            void Settle()
            {
                ASSERT_TRUE(StepsWithin(
                    [this] { return screen->PendingRequests() == 0 && DialogManager::Dialogs().Count() == 0; }, 20.0));
                Step();
                Frame();
            }

            // How many list requests the server received.
            int ListRequests() const { return InState("\"Action\": \"list\""); }

            int InState(const std::string& text) const { return server.CountInState(text); }

            void Control(const std::string& json) const
            {
                ASSERT_EQ(server.Request("POST", "/_community", json, "application/json").Status, 200);
            }

            std::vector<std::string> ListedNames() const
            {
                std::vector<std::string> names;
                for (const ListItem& item : screen->ContentList().Items())
                    if (const auto* entry = item.As<std::shared_ptr<CommunityEntry>>())
                        names.push_back((*entry)->Name);
                return names;
            }

            bool LastIsLoadMoreRow() const
            {
                auto items = screen->ContentList().Items();
                return items.Count() > 0 && items[items.Count() - 1].As<std::string>() != nullptr;
            }

            // The shown item widget of the list item at the index.
            WidgetBase* ItemWidget(int index) const
            {
                ListItem item = screen->ContentList().Items()[index];
                for (const auto& child : screen->ContentList().Children())
                {
                    const auto* tag = std::any_cast<ListItem>(&child->Tag());
                    if (tag && *tag == item)
                        return child;
                }
                return nullptr;
            }

            // Picks the item of the top selection dialog whose text is the given one, scrolled into the
            // list's view first when it is below it, as the wheel would.
            void Pick(const std::string& text)
            {
                auto* dialog = Top<ListSelectionDialog>();
                ASSERT_NE(dialog, nullptr);
                FramesDrawingLast(12);
                auto find = [&]() -> WidgetBase*
                {
                    for (WidgetBase* child : dialog->List().Children())
                    {
                        if (auto* l = dynamic_cast<LabelWidget*>(child); l && l->Text() == text)
                            return child;
                        if (ContainerWidget* container = child->AsContainer())
                            for (WidgetBase* label : container->Children())
                                if (auto* l = dynamic_cast<LabelWidget*>(label); l && l->Text() == text)
                                    return child;
                    }
                    return nullptr;
                };
                if (!find())
                {
                    for (const ListItem& item : dialog->List().Items())
                        if (const auto* value = item.As<CommunityFilter>();
                            value && CommunityContentScreen::FilterToText(*value) == text)
                            dialog->List().ScrollToItem(item);
                    FramesDrawingLast(12);
                }
                WidgetBase* target = find();
                ASSERT_NE(target, nullptr) << text;
                Click(*target);
                FramesDrawingLast(12);
            }

            // A click near the left end of the widget, away from a link in its middle.
            // A click on the list's row at its far end, away from anything the row holds.
            void ClickRowFarEnd(WidgetBase& row)
            {
                WidgetBase& list = screen->ContentList();
                float y = row.WidgetToScreen(Engine::Vector2(0.0f, row.ActualSize().Y / 2.0f)).Y;
                Engine::Vector2 c(list.WidgetToScreen(Engine::Vector2(list.ActualSize().X - 8.0f, 0.0f)).X, y);
                Engine::Point2 at(static_cast<int>(c.X), static_cast<int>(c.Y));
                Frame(
                    [at]
                    {
                        Engine::Mouse::ProcessMouseMove(at);
                        Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, at);
                    });
                Frame([at] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, at); });
            }

            Tests::OnlineTestServer server;
            GameTests::UserDataFolder data;
            std::string savedAddress;
            double clock = 1000.0;
            std::shared_ptr<CommunityUser> user;
            std::shared_ptr<CommunityContentScreen> screen;
            std::shared_ptr<Screen> other = std::make_shared<Screen>();
        };
    } // namespace

    TEST_F(CommunityContentScreenGlTest, AQueryIsAskedOnceInTwoMinutesUnlessTheTopEdgeIsHeld)
    {
        Enter();
        Save(*Picture(), "screen_community_content.png");
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Sky Island", "Stone Pack", "Red Coat"}));
        EXPECT_EQ(ListRequests(), 1);

        // Back within two minutes: the same query comes from the cache.
        Leave();
        clock += 119.0;
        Enter();
        EXPECT_EQ(ListRequests(), 1);
        EXPECT_EQ(ListedNames().size(), 3u);

        // After them the service is asked again.
        Leave();
        clock += 121.0;
        Enter();
        EXPECT_EQ(ListRequests(), 2);

        // A press held at the top edge for over two seconds forgets the pages, once, without stalling:
        // the frames of the hold past that point run at their own pace (a quarter of a second of waiting
        // in each would take 70 of them over 17 s). The hold is the screen's update: its frames are not
        // drawn.
        Engine::Point2 top(500, 3);
        Frame(
            [top]
            {
                Engine::Mouse::ProcessMouseMove(top);
                Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, top);
            });
        for (int i = 0; i < 130; ++i)
            Step();
        EXPECT_EQ(screen->CacheExpiry(), 0.0);
        auto held = std::chrono::steady_clock::now();
        for (int i = 0; i < 70; ++i)
            Step();
        EXPECT_LT(std::chrono::steady_clock::now() - held, std::chrono::seconds(8));
        Frame([top] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, top); });
        Leave();
        Enter();
        EXPECT_EQ(ListRequests(), 3);
    }

    TEST_F(CommunityContentScreenGlTest, TheLoadMoreRowAppendsTheNextPageAndIsNeverSelected)
    {
        Control(
            R"({"page_size": 2, "items": [{"Type": "World", "Name": "Fourth", "Url": "/files/4.cwworld", "Size": "1", "UserId": "a"},
                                          {"Type": "World", "Name": "Fifth", "Url": "/files/5.cwworld", "Size": "1", "UserId": "a"}]})");
        Enter();
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Sky Island", "Stone Pack"}));
        ASSERT_TRUE(LastIsLoadMoreRow());
        ASSERT_NE(screen->LoadMoreLink(), nullptr);

        // Tapping the row beside its link selects nothing: the download stays off.
        WidgetBase* row = ItemWidget(2);
        ASSERT_NE(row, nullptr);
        ClickRowFarEnd(*row);
        Frames(2);
        EXPECT_TRUE(screen->ContentList().SelectedItem().IsNull());
        EXPECT_FALSE(screen->DownloadButton().IsEnabled());

        // Its link appends the next page after the kept entries.
        float scroll = screen->ContentList().ScrollPosition();
        Click(*screen->LoadMoreLink());
        Settle();
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Sky Island", "Stone Pack", "Red Coat", "Fourth"}));
        EXPECT_TRUE(LastIsLoadMoreRow());
        EXPECT_EQ(screen->ContentList().ScrollPosition(), scroll);
        EXPECT_EQ(ListRequests(), 2);

        // An entry selects and turns the download on.
        Click(*ItemWidget(0));
        Frames(2);
        EXPECT_FALSE(screen->ContentList().SelectedItem().IsNull());
        EXPECT_TRUE(screen->DownloadButton().IsEnabled());
    }

    TEST_F(CommunityContentScreenGlTest, DeleteIsOfferedOnlyOnThePlayersOwnUploads)
    {
        Enter();
        Click(*ItemWidget(1));
        Frames(2);
        ASSERT_FALSE(screen->ContentList().SelectedItem().IsNull());
        EXPECT_FALSE(screen->DeleteButton().IsEnabled()) << "the list shows everybody's content";

        Click(screen->FilterButton());
        Pick("My uploads");
        Settle();
        EXPECT_EQ(std::get<std::string>(screen->Filter()), "painter-2");
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Stone Pack", "Red Coat"}));
        EXPECT_FALSE(screen->DeleteButton().IsEnabled()) << "nothing selected";
        Click(*ItemWidget(0));
        Frames(2);
        EXPECT_TRUE(screen->DeleteButton().IsEnabled());

        // The selected item's own filter: one item, no deletion.
        Click(screen->FilterButton());
        Pick("This item");
        Settle();
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Stone Pack"}));
        Click(*ItemWidget(0));
        Frames(2);
        EXPECT_FALSE(screen->DeleteButton().IsEnabled());

        // Signed out (no user at all), the own uploads cannot be deleted either.
        Click(screen->FilterButton());
        Pick("My uploads");
        Settle();
        Click(*ItemWidget(0));
        Frames(2);
        ASSERT_TRUE(screen->DeleteButton().IsEnabled());
        CommunityUser::ReplaceUsers({});
        Frames(2);
        EXPECT_FALSE(screen->DeleteButton().IsEnabled());
    }

    TEST_F(CommunityContentScreenGlTest, TheSearchTextIsSentWithoutLineBreaksOrSurroundingSpaces)
    {
        struct Case
        {
            const char* typed;
            const char* kept;
        };
        for (const Case& c : {Case{"  sky  ", "sky"}, Case{"sky\nisland", "sky island"},
                              Case{"\r\n sky\r\nisland \n", "sky island"}, Case{"\t\t", ""}})
            EXPECT_EQ(CommunityContentScreen::CleanSearchText(c.typed), c.kept) << c.typed;

        Enter();
        Click(screen->SearchBox());
        ASSERT_NE(entry, nullptr);
        entry->Finish("  sky\nisland  ");
        Settle();
        EXPECT_EQ(screen->SearchText(), "sky island");
        EXPECT_EQ(InState("\"Search\": \"sky island\""), 1);
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Sky Island"}));
        EXPECT_EQ(screen->SearchBox().Text(), "sky island") << "the box shows the text as kept once it loses the focus";

        // The clear link empties the search and lists everything again.
        Click(screen->ClearSearchLink());
        Settle();
        EXPECT_EQ(screen->SearchText(), "");
        EXPECT_EQ(ListedNames().size(), 3u);
    }

    TEST_F(CommunityContentScreenGlTest, AFailedRequestKeepsTheListAndSaysWhy)
    {
        Enter();
        ASSERT_EQ(ListedNames().size(), 3u);
        server.SetFailure("/community", "status:500");
        Click(screen->SortOrderButton());
        Pick("Top rated");
        auto* message = Top<MessageDialog>();
        ASSERT_NE(message, nullptr);
        EXPECT_FALSE(message->TextLabel().Text().empty());
        Save(*Picture(), "screen_community_content_error.png");
        EXPECT_EQ(screen->PendingRequests(), 0);
        EXPECT_EQ(ListedNames().size(), 3u) << "the previous query's items stay";
        EXPECT_EQ(screen->SortOrder(), CommunitySortOrder::TopRated);
        server.ClearFailures();
        Click(message->Button1());
        Settle();
    }

    TEST_F(CommunityContentScreenGlTest, ADownloadSaysWhenItIsInstalledAndTheItemIsMarked)
    {
        GameTests::LightTemplates templates;
        WorldStore::Content() = {};
        WorldStore::Initialize();
        // The worlds of this folder, not those an earlier test left in the list.
        WorldStore::RefreshWorldList();
        CommunityContentClient::Initialize();
        // The world was made under another name than the one it is listed under.
        server.PutFile("SkyIsland.cwworld", OnlineTests::WorldArchive("Misty Mere"));
        Enter();
        auto installedMark = [&](int index)
        {
            auto* row = ItemWidget(index)->AsContainer();
            return FindChild<LabelWidget>(row->Children(), "Installed")->IsVisible();
        };
        auto download = [&]
        {
            Click(*ItemWidget(0));
            Frames(2);
            Click(screen->DownloadButton());
        };
        auto installed = [&](const std::string& expected)
        {
            ASSERT_TRUE(FramesWithin([this] { return Top<MessageDialog>() != nullptr; }, 20.0));
            auto* done = Top<MessageDialog>();
            EXPECT_EQ(done->TitleLabel().Text(), TextTable::Get("Community.DownloadedTitle"));
            EXPECT_EQ(done->TextLabel().Text(), expected + " is installed.");
            FramesDrawingLast(12);
            Click(done->Button1());
            Settle();
        };
        ASSERT_EQ(ListedNames()[0], "Sky Island");
        EXPECT_FALSE(installedMark(0));
        // The world comes in under the name it was listed under.
        download();
        installed("Sky Island");
        EXPECT_TRUE(installedMark(0));
        EXPECT_FALSE(installedMark(1));
        EXPECT_EQ(OnlineTests::WorldNames(), std::vector<std::string>{"Sky Island"});

        // Installed already: the player is asked before another copy comes; no downloads nothing.
        download();
        auto* again = Top<MessageDialog>();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->TitleLabel().Text(), TextTable::Get("Community.AgainTitle"));
        EXPECT_EQ(again->TextLabel().Text(),
                  Engine::TextFormat::Format(TextTable::Get("Community.AgainText"), "Sky Island"));
        FramesDrawingLast(12);
        Save(*Picture(), "screen_community_download_again.png");
        Click(again->Button2());
        Settle();
        EXPECT_EQ(OnlineTests::WorldNames().size(), 1u);
        // Yes: a second world of its own, which the world list tells apart.
        download();
        again = Top<MessageDialog>();
        ASSERT_NE(again, nullptr);
        FramesDrawingLast(12);
        Click(again->Button1());
        installed("Sky Island 2");
        FramesDrawingLast(15);
        Save(*Picture(), "screen_community_installed.png");
        std::vector<std::string> names = OnlineTests::WorldNames();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Sky Island", "Sky Island 2"}));
        // Once both are deleted, the mark goes.
        std::vector<std::string> folders;
        for (const auto& world : WorldStore::WorldInfos())
            folders.push_back(world->DirectoryName);
        for (const std::string& folder : folders)
            WorldStore::DeleteWorld(folder);
        Frames(2);
        EXPECT_FALSE(installedMark(0));
        WorldStore::Content() = {};
    }

    TEST_F(CommunityContentScreenGlTest, AnEmptyAnswerSaysSoAndNoUploadsOfOnesOwnSayHowToShare)
    {
        Enter();
        EXPECT_FALSE(screen->EmptyLabel().IsVisible()) << "the list has entries";
        // A player who has shared nothing.
        CommunityUser::ReplaceUsers({std::make_shared<CommunityUser>("newcomer-5", "Newcomer")});
        Click(screen->FilterButton());
        Pick("My uploads");
        Settle();
        EXPECT_TRUE(ListedNames().empty());
        EXPECT_TRUE(screen->EmptyLabel().IsVisible());
        EXPECT_EQ(screen->EmptyLabel().Text(), TextTable::Get("Community.NoUploads"));
        FramesDrawingLast(20);
        Save(*Picture(), "screen_community_no_uploads.png");
        // A search that matches nothing.
        Click(screen->FilterButton());
        Pick("All content");
        Settle();
        Click(screen->SearchBox());
        ASSERT_NE(entry, nullptr);
        entry->Finish("no such thing");
        Settle();
        EXPECT_TRUE(ListedNames().empty());
        EXPECT_TRUE(screen->EmptyLabel().IsVisible());
        EXPECT_EQ(screen->EmptyLabel().Text(), TextTable::Get("Community.NothingListed"));
        Click(screen->ClearSearchLink());
        Settle();
        EXPECT_FALSE(screen->EmptyLabel().IsVisible());
    }

    TEST_F(CommunityContentScreenGlTest, ADeletedUploadLeavesTheList)
    {
        Enter();
        Click(screen->FilterButton());
        Pick("My uploads");
        Settle();
        ASSERT_EQ(ListedNames(), (std::vector<std::string>{"Stone Pack", "Red Coat"}));
        Click(*ItemWidget(0));
        Frames(2);
        Click(screen->DeleteButton());
        auto* question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        FramesDrawingLast(12);
        Click(question->Button1());
        ASSERT_TRUE(FramesWithin(
            [this]
            {
                auto* box = Top<MessageDialog>();
                return box && box->TitleLabel().Text() == TextTable::Get("Community.DeletedTitle");
            },
            20.0));
        EXPECT_EQ(ListedNames(), std::vector<std::string>{"Red Coat"}) << "what the service no longer has";
        FramesDrawingLast(12);
        Click(Top<MessageDialog>()->Button1());
        Settle();
        // Nor does it come back from the kept pages.
        int asked = ListRequests();
        Click(screen->FilterButton());
        Pick("All content");
        Settle();
        Click(screen->FilterButton());
        Pick("My uploads");
        Settle();
        EXPECT_EQ(ListRequests(), asked) << "both pages were kept";
        EXPECT_EQ(ListedNames(), std::vector<std::string>{"Red Coat"});
    }
} // namespace CommunityContentScreenGlTests
