// The content menu and the installed content screen with their shipped layouts, in a user data
// folder of the test's own: the menu's four ways on (a browser that is not in the game, or the
// community browser turned off, is disabled and its tap does nothing), its way back, and the list of
// installed packs and skins with the built-in ones first, the details, the filter and the deletion.
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/FileStorage.h"
#include "game/common/ZipArchive.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/content/DownloadContentDialog.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/content/ContentMenuScreen.h"
#include "game/screens/content/InstalledContentScreen.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/content/DesignPackManager.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/GameTypes.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextureAtlas.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ContentScreensGlTests
{
    using namespace Game;
    using Engine::Key;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // Makes an encoded picture in memory, one opaque colour throughout, so that a test can
        // import a pack without a file on disk. Only the dimensions matter to the tests: a 64 by
        // 32 picture must later show up as "64 x 32" in the item's details.
        std::string Png(int width, int height)
        {
            std::ostringstream out;
            Engine::ImageFile::Save(Engine::Image(width, height, Engine::Color(120, 160, 90, 255)), out,
                                    Engine::ImageFileFormat::Png, true);
            return out.str();
        }

        // The fixture runs the real menu and the real installed content screen over a temporary
        // data folder. Tests put packs and worlds into the folder first, then enter a screen with
        // Switch and judge the result by the current screen, the top dialog and the listed items.
        class ContentScreensGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                // Comes before the store and the pack managers are initialized below, so that they
                // start out with the test's folder as the data home.
                dataHome.Set(data.Path());
                // Kept because the menu test overwrites this setting, which lives outside the
                // fixture; TearDown puts it back.
                savedMode = SettingsManager::CommunityContentMode();
                // Worlds are made from the template database.
                static bool templates = []
                {
                    // The static initializer runs this once per process, at the first test's
                    // SetUp, however many tests of the suite follow.
                    RegisterGameTypes();
                    // Another suite of this program may have loaded it already.
                    if (!ContentTableManager::IsLoaded())
                        ContentTableManager::Initialize();
                    return true;
                }();
                (void)templates;
                // Unlike the type registration above, these run for every test, since each test
                // has a folder of its own.
                WorldStore::Initialize();
                TexturePackManager::Initialize();
                SkinPackManager::Initialize();
                DesignPackManager::Initialize();
                // Two plain screens serve as mere destinations: the tests compare their addresses
                // with the current screen and need nothing from their content.
                title = std::make_shared<Screen>();
                other = std::make_shared<Screen>();
                menu = std::make_shared<ContentMenuScreen>();
                installed = std::make_shared<InstalledContentScreen>();
                ScreenManager::AddScreen(ScreenManager::TitleScreenName, title);
                ScreenManager::AddScreen("Other", other);
                ScreenManager::AddScreen(ScreenManager::ContentMenuScreenName, menu);
                ScreenManager::AddScreen(ScreenManager::InstalledContentScreenName, installed);
            }

            void TearDown() override
            {
                // The base class is torn down while the data home still points at the test's
                // folder, and only then is the old location restored. The folder object is a
                // member, so it outlives this whole method.
                InterfaceGlTest::TearDown();
                SettingsManager::CommunityContentMode(savedMode);
                dataHome.Restore();
            }

            // Starts a switch and returns once the new screen has settled, so a picture or a click
            // may follow directly. The assertion inside leaves only this helper when it fails; the
            // calling test carries on.
            void Switch(const std::string& name)
            {
                ScreenManager::SwitchScreen(name);
                // The fade's frames are not drawn; the last of the two after it is.
                ASSERT_TRUE(StepsUntil([] { return !ScreenManager::IsTransitioning(); }));
                Step();
                Frame();
            }

            Screen* Current() { return ScreenManager::CurrentScreen(); }

            // The last dialog in the list counts as the top one. Null means either that no dialog
            // is open or that the top one is of another type, so a test that gets null cannot tell
            // the two apart. The pointer owns nothing and has to be fetched again for each new
            // dialog.
            template <typename T> T* Top()
            {
                auto dialogs = DialogManager::Dialogs();
                return dialogs.Count() > 0 ? dynamic_cast<T*>(dialogs[dialogs.Count() - 1].get()) : nullptr;
            }

            // Copies the rows in list order, which the ordering checks rely on. Every row must
            // hold an InstalledContentItem, as the cast's result is dereferenced unchecked. The
            // shared pointers keep the items usable after the list has been rebuilt, even those of
            // deleted packs.
            std::vector<std::shared_ptr<InstalledContentItem>> Listed()
            {
                std::vector<std::shared_ptr<InstalledContentItem>> items;
                for (const ListItem& item : installed->ContentList().Items())
                    items.push_back(*item.As<std::shared_ptr<InstalledContentItem>>());
                return items;
            }

            // The type is compared as well as the name, since a pack and a skin could be shown
            // under the same name. Null means not listed, which is how the deletion test sees that
            // an item is gone.
            std::shared_ptr<InstalledContentItem> Find(const std::string& displayName, int type)
            {
                for (const auto& item : Listed())
                    if (item->DisplayName == displayName && item->Type == type)
                        return item;
                return nullptr;
            }

            // The details line of the listed item's widget.
            std::string Details(const std::shared_ptr<InstalledContentItem>& item)
            {
                // Asks the screen for a new widget instead of searching the shown rows, so the
                // item need not be scrolled into view.
                auto widget = installed->CreateItemWidget(item);
                return FindChild<LabelWidget>(widget->AsContainer()->Children(), "Details")->Text();
            }

            // Any kind other than "pack" goes to the skin packs. The result is the name the
            // manager stored the pack under; GetDisplayName and GetFileName take that name, so
            // callers keep it instead of the one they passed in.
            static std::string Import(const char* kind, const std::string& name, const std::string& bytes)
            {
                std::istringstream stream(bytes);
                return std::string(kind) == "pack" ? TexturePackManager::ImportPack(name, stream)
                                                   : SkinPackManager::ImportPack(name, stream);
            }

            // A design pack of no sets, written straight into the packs' folder.
            static void WriteDesignPack(const std::string& name)
            {
                std::stringstream zip;
                {
                    // The inner scope closes and destroys the archive before zip.str() is read
                    // below; a zip's directory is written at its end, so bytes taken earlier would
                    // not make a complete archive.
                    auto archive = ZipArchive::Create(zip, true);
                    std::istringstream document(
                        R"(<DesignSets><Values Name="Designs" /><Values Name="DesignSets" /></DesignSets>)");
                    archive->AddEntry(DesignPackManager::EntryName, document);
                    archive->Close();
                }
                std::string bytes = zip.str();
                Engine::FileStorage::WriteAllBytes(DesignPackManager::GetFileName(name + DesignPackManager::Extension),
                                                   std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            }

            // Declared before dataHome: members are destroyed in reverse order, so the folder
            // outlives the setting that points to it.
            Tests::TempFolder data;
            Tests::DataHomeSetting dataHome;
            // SetUp replaces this with the setting in force. With 2 the menu test finds the
            // community button enabled, with 0 disabled.
            int savedMode = 2;
            std::shared_ptr<Screen> title, other;
            std::shared_ptr<ContentMenuScreen> menu;
            std::shared_ptr<InstalledContentScreen> installed;
        };
    } // namespace

    TEST_F(ContentScreensGlTest, TheMenuLeadsOnlyToScreensThatAreThereAndBackToTheTitle)
    {
        Switch(ScreenManager::ContentMenuScreenName);
        Save(*Picture(), "screen_content_menu.png");
        // No browser screen is in the game here: both are disabled and their taps change nothing.
        EXPECT_FALSE(menu->CloudButton().IsEnabled());
        EXPECT_FALSE(menu->CommunityButton().IsEnabled());
        EXPECT_TRUE(menu->InstalledContentButton().IsEnabled());
        Click(menu->CloudButton());
        Click(menu->CommunityButton());
        // A switch takes several frames, so the current screen is judged only after there has been
        // time for a wrongly started one to show.
        FramesDrawingLast(20);
        EXPECT_EQ(Current(), menu.get()) << "no switch to a screen that is not there";
        EXPECT_FALSE(ScreenManager::IsTransitioning());

        // A community browser in the game: the setting alone decides.
        auto community = std::make_shared<Screen>();
        ScreenManager::AddScreen(ScreenManager::CommunityContentScreenName, community);
        SettingsManager::CommunityContentMode(0);
        // The menu was entered before the screen was added and the setting changed; one frame is
        // enough for its button to follow both, without entering it again.
        Frame();
        EXPECT_FALSE(menu->CommunityButton().IsEnabled());
        Click(menu->CommunityButton());
        FramesDrawingLast(20);
        EXPECT_EQ(Current(), menu.get());
        SettingsManager::CommunityContentMode(2);
        Frame();
        EXPECT_TRUE(menu->CommunityButton().IsEnabled());
        Click(menu->CommunityButton());
        ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
        EXPECT_EQ(Current(), community.get());

        Switch(ScreenManager::ContentMenuScreenName);
        Click(menu->InstalledContentButton());
        ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
        EXPECT_EQ(Current(), installed.get());
    }

    TEST_F(ContentScreensGlTest, AClickInTheLinkDownloadDialogPressesNothingOnTheMenuBeneathIt)
    {
        // At the size the fault was seen at, the address field lies over the menu's cloud button.
        UseTargetSize(1280, 720);
        static bool atlases = []
        {
            TextureAtlas::LoadAtlases();
            return true;
        }();
        (void)atlases;
        // With this screen in the game the cloud button is enabled. Were it disabled, a click
        // reaching it would change nothing and the test could not notice.
        auto cloud = std::make_shared<Screen>();
        ScreenManager::AddScreen(ScreenManager::CloudBrowserScreenName, cloud);
        Switch(ScreenManager::ContentMenuScreenName);
        ASSERT_TRUE(menu->CloudButton().IsEnabled());
        Click(menu->LinkDownloadButton());
        FramesDrawingLast(20);
        auto* dialog = Top<DownloadContentDialog>();
        ASSERT_NE(dialog, nullptr);
        // A point that lies on both widgets. Without one the click below would prove nothing,
        // hence the assertion before it is used.
        std::optional<Engine::Vector2> point = Overlap(dialog->AddressBox(), menu->CloudButton());
        ASSERT_TRUE(point.has_value()) << "the address field does not lie over the cloud button";
        ClickAt(*point);
        FramesDrawingLast(20);
        EXPECT_EQ(Current(), menu.get()) << "the click went through the dialog to the cloud button";
        EXPECT_FALSE(ScreenManager::IsTransitioning());
        // The same dialog object is still on top, so the click did not close it either.
        EXPECT_EQ(Top<DownloadContentDialog>(), dialog);
    }

    TEST_F(ContentScreensGlTest, BackFromTheMenuAlwaysGoesToTheTitle)
    {
        // The menu is entered from two different screens, one of them a content screen, to show
        // that its way back does not depend on where the player came from.
        for (const char* from : {"Other", ScreenManager::InstalledContentScreenName})
        {
            Switch(from);
            Switch(ScreenManager::ContentMenuScreenName);
            // The outer Key is the fixture's key press, the inner one the enum: a name before ::
            // is looked up among types and namespaces only, so the function does not hide it.
            Key(Key::Escape);
            ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
            EXPECT_EQ(Current(), title.get()) << from;
        }
        Switch(ScreenManager::ContentMenuScreenName);
        Click(*FindChild<ButtonWidget>(menu->Children(), "TopBar.Back"));
        ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
        EXPECT_EQ(Current(), title.get());
    }

    TEST_F(ContentScreensGlTest, TheListShowsBuiltInItemsFirstWithTheirDetailsAndWhatUsesTheOthers)
    {
        // The packs are imported out of alphabetical order, so the order check below cannot pass
        // merely because the list keeps the order of arrival.
        std::string stone = Import("pack", "Stone", Png(64, 32));
        std::string obsidian = Import("pack", "Obsidian", Png(16, 16));
        std::string granite = Import("pack", "Granite", Png(16, 16));
        std::string skin = Import("skin", "Zephyrine", Png(64, 64));
        WriteDesignPack("Walls");
        for (const char* name : {"First", "Second", "Third"})
        {
            WorldSettings settings;
            settings.Name = name;
            // First and Second use the stone pack, Third the granite one and none the obsidian
            // one: counts of 2, 1 and 0, which cover the plural, the singular and the missing
            // "used by" text.
            settings.BlocksTextureName = std::string(name) == "Third" ? granite : stone;
            WorldStore::CreateWorld(settings);
        }
        Switch("Other");
        Switch(ScreenManager::InstalledContentScreenName);
        Save(*Picture(), "screen_installed_content.png");

        std::vector<std::shared_ptr<InstalledContentItem>> items = Listed();
        // Five items were added above: three texture packs, a skin and a design pack. The built-in
        // ones come on top, so this is only a lower bound, and it guards the access to items[0].
        ASSERT_GE(items.size(), 5u);
        // Built-in items lead, the default pack (no name) first of them; then the player's by name.
        EXPECT_TRUE(items[0]->IsBuiltIn);
        EXPECT_TRUE(items[0]->Name.empty());
        EXPECT_EQ(items[0]->Type, 3);
        std::size_t firstAdded = 0;
        // Finds the end of the leading built-in run; the size check stops the loop if nothing else
        // is listed. The next loop then proves that no built-in item follows that run.
        while (firstAdded < items.size() && items[firstAdded]->IsBuiltIn)
            ++firstAdded;
        for (std::size_t i = firstAdded; i < items.size(); ++i)
            EXPECT_FALSE(items[i]->IsBuiltIn) << "built-in items come first";
        // Starts at the second added item, as each is compared with the one before it. Equal names
        // are allowed, and the order runs across all kinds, not within each.
        for (std::size_t i = firstAdded + 1; i < items.size(); ++i)
            EXPECT_LE(items[i - 1]->DisplayName, items[i]->DisplayName);

        // A built-in item: its size only, and neither delete nor upload.
        std::string defaultDetails = Details(items[0]);
        EXPECT_NE(defaultDetails.find(" x "), std::string::npos) << defaultDetails;
        EXPECT_EQ(defaultDetails.find("added"), std::string::npos) << defaultDetails;
        EXPECT_EQ(defaultDetails.find("used by"), std::string::npos) << defaultDetails;
        installed->ContentList().SelectedItem(ListItem(items[0]));
        // The buttons follow the selection in the screen's update, so a frame has to pass before
        // they are checked.
        Frame();
        EXPECT_FALSE(installed->DeleteButton().IsEnabled());
        EXPECT_FALSE(installed->UploadButton().IsEnabled());
        Click(installed->DeleteButton());
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);

        // The pack two worlds use, one no world uses, a skin and a design pack.
        auto stoneItem = Find(TexturePackManager::GetDisplayName(stone), 3);
        auto obsidianItem = Find(TexturePackManager::GetDisplayName(obsidian), 3);
        auto skinItem = Find(SkinPackManager::GetDisplayName(skin), 4);
        auto wallsItem = Find("Walls", 5);
        ASSERT_TRUE(stoneItem && obsidianItem && skinItem && wallsItem);
        EXPECT_EQ(stoneItem->WorldCount, 2);
        EXPECT_EQ(obsidianItem->WorldCount, 0);
        EXPECT_NE(Details(stoneItem).find("64 x 32"), std::string::npos) << Details(stoneItem);
        EXPECT_NE(Details(stoneItem).find(", used by 2 worlds"), std::string::npos) << Details(stoneItem);
        EXPECT_NE(Details(stoneItem).find(", added "), std::string::npos);
        EXPECT_EQ(Details(obsidianItem).find("used by"), std::string::npos);
        auto graniteItem = Find(TexturePackManager::GetDisplayName(granite), 3);
        ASSERT_TRUE(graniteItem);
        EXPECT_EQ(graniteItem->WorldCount, 1);
        // Checked at the end of the text, because a search for "used by 1 world" would also accept
        // "1 worlds". The full stop in the deletion question's check below serves the same
        // purpose.
        EXPECT_TRUE(Details(graniteItem).ends_with(", used by 1 world")) << Details(graniteItem);
        EXPECT_NE(Details(skinItem).find("64 x 64"), std::string::npos) << Details(skinItem);
        EXPECT_EQ(wallsItem->WorldCount, 0);
        EXPECT_EQ(Details(wallsItem).find("used by"), std::string::npos) << "design packs never show worlds";
        EXPECT_NE(Details(wallsItem).find("0 design sets"), std::string::npos) << Details(wallsItem);

        // The deletion question names the worlds that use an item, and only then.
        installed->ContentList().SelectedItem(ListItem(stoneItem));
        Frame();
        EXPECT_TRUE(installed->DeleteButton().IsEnabled());
        EXPECT_TRUE(installed->UploadButton().IsEnabled());
        Click(installed->DeleteButton());
        auto* question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        EXPECT_NE(question->TextLabel().Text().find("2 worlds"), std::string::npos) << question->TextLabel().Text();
        // The second button refuses. The frames after it let the dialog go before the next click
        // is meant for the screen beneath.
        Click(question->Button2());
        FramesDrawingLast(12);
        EXPECT_TRUE(Find(stoneItem->DisplayName, 3)) << "refused: nothing deleted";
        installed->ContentList().SelectedItem(ListItem(graniteItem));
        Frame();
        Click(installed->DeleteButton());
        question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        EXPECT_NE(question->TextLabel().Text().find("used by 1 world."), std::string::npos)
            << question->TextLabel().Text();
        Click(question->Button2());
        FramesDrawingLast(12);

        installed->ContentList().SelectedItem(ListItem(obsidianItem));
        Frame();
        EXPECT_TRUE(installed->DeleteButton().IsEnabled());
        // No earlier question is left open, so the one fetched after the click is new.
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);
        Click(installed->DeleteButton());
        question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        // Compared whole, not searched: for a pack no world uses, the question is the plain text
        // and the name, with nothing about worlds.
        EXPECT_EQ(question->TextLabel().Text(),
                  TextTable::Get("InstalledContent.DeleteText") + obsidianItem->DisplayName);
        // Taken just before the confirmation, so that exactly one rebuild can be charged to the
        // deletion.
        int refreshes = installed->RefreshCount();
        Click(question->Button1());
        FramesDrawingLast(12);
        EXPECT_EQ(installed->RefreshCount(), refreshes + 1);
        EXPECT_EQ(Find(obsidianItem->DisplayName, 3), nullptr) << "the list was built again without it";
        EXPECT_FALSE(Engine::FileStorage::FileExists(TexturePackManager::GetFileName(obsidian)));
    }

    TEST_F(ContentScreensGlTest, TheFilterShowsOneKindAndChoosingTheSameOneBuildsNothingAgain)
    {
        Import("pack", "Stone", Png(32, 32));
        WriteDesignPack("Walls");
        Switch(ScreenManager::InstalledContentScreenName);
        EXPECT_EQ(installed->FilterLabel().Text(), InstalledContentScreen::FilterName(0));
        // Picks a row of the filter dialog by its position, which is not the type number: row 1
        // sets the filter to 3 and row 3 sets it to 5. It returns after the dialog has closed, so
        // calls can follow one another.
        auto choose = [&](int index)
        {
            Click(installed->FilterButton());
            auto* list = Top<ListSelectionDialog>();
            ASSERT_NE(list, nullptr);
            FramesDrawingLast(12);
            ASSERT_EQ(list->List().Items().Count(), 4);
            // Takes the row's widget by the item's index, which needs the rows laid out; the
            // frames above see to that.
            Click(*list->List().Children()[index]);
            ASSERT_TRUE(FramesUntil([&] { return Top<ListSelectionDialog>() == nullptr; }));
            FramesDrawingLast(12);
        };
        choose(3);
        EXPECT_EQ(installed->Filter(), 5);
        EXPECT_EQ(installed->FilterLabel().Text(),
                  ExternalContentManager::GetEntryTypeDescription(ExternalContentType::DesignPack));
        // The texture pack and the built-in items are filtered out, leaving the one design pack
        // written above.
        ASSERT_EQ(Listed().size(), 1u);
        EXPECT_EQ(Listed()[0]->DisplayName, "Walls");

        int refreshes = installed->RefreshCount();
        choose(3);
        EXPECT_EQ(installed->RefreshCount(), refreshes) << "the filter that is already active";

        choose(1);
        EXPECT_EQ(installed->Filter(), 3);
        for (const auto& item : Listed())
            EXPECT_EQ(item->Type, 3);
        // The count still dates from before the second choose(3), so one more in total means that
        // choice rebuilt nothing and this one rebuilt once.
        EXPECT_EQ(installed->RefreshCount(), refreshes + 1);

        // Back returns to the screen that was current before.
        Switch("Other");
        Switch(ScreenManager::InstalledContentScreenName);
        EXPECT_EQ(installed->Filter(), 3) << "kept between visits";
        // The visit before this one was to Other, so that is where Escape has to lead, unlike in
        // the menu, which goes to the title.
        Key(Key::Escape);
        ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
        EXPECT_EQ(Current(), other.get());
    }
} // namespace ContentScreensGlTests
