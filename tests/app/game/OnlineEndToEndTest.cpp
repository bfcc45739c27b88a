// The online services in the whole game, offscreen, driven only through SDL's event queue against
// the local test server, whose address the settings file names before the game starts: from the
// title menu through the content menu to the community content screen, met first with the service
// down, then with an error status and a malformed list (a message each time); a download that breaks off
// halfway (a message says so and no world is left behind), a slow one cancelled midway (it leaves
// nothing either), the same download whole, the world found in the world list and played, its maker
// rated and reported from the game menu; a world
// published through the account dialog, whose link the service receives; then the cloud storage
// chosen in the cloud browser, signed in to through a stand-in for the browser, a folder opened, a
// pack downloaded, and the pack uploaded back from the installed content. The game's frames last a
// fixed step; every step is bounded in frames and the whole run in time.
#include "engine/platform/FileStorage.h"
#include "engine/platform/Time.h"
#include "engine/platform/UrlLauncher.h"
#include "game/dialogs/content/ExternalContentProviderDialog.h"
#include "game/online/ExternalContentProvider.h"
#include "game/online/LoopbackRedirectReceiver.h"
#include "game/dialogs/TextEntryDialog.h"
#include "game/dialogs/content/CommunityUserDialog.h"
#include "game/dialogs/content/ContentKindDialog.h"
#include "game/dialogs/content/PublishLinkDialog.h"
#include "game/online/CommunityContentClient.h"
#include "engine/platform/Keyboard.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/screens/content/CloudBrowserScreen.h"
#include "game/screens/content/InstalledContentScreen.h"
#include "game/shell/content/TexturePackManager.h"
#include "tests/support/CloudSignInBrowser.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/online/WebRequests.h"
#include "game/screens/content/CommunityContentScreen.h"
#include "game/screens/content/ContentMenuScreen.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "tests/app/game/GameDriver.h"
#include "tests/app/game/WorldOpening.h"
#include "tests/support/OnlineTestServer.h"
#include "tests/support/TempFolder.h"
#include "entity/EntityNames.h"
#include "entity/ValueTree.h"
#include "game/dialogs/world/GameMenuDialog.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/content/RateDialog.h"
#include "game/dialogs/content/ReportDialog.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/CheckBoxWidget.h"
#include "game/ui/controls/LinkLabelWidget.h"
#include "game/ui/controls/StarRatingWidget.h"
#include "game/worlds/WorldFile.h"
#include "game/shell/TextTable.h"

#include <pugixml.hpp>

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace OnlineEndToEndTests
{
    using namespace Game;
    using namespace GameTests;

    namespace
    {
        // The settings file of a player whose game talks to the test server.
        void WriteOnlineSettings(const std::filesystem::path& dataHome, const std::string& community,
                                 const Tests::OnlineTestServer& server)
        {
            // The temporary data folder starts without the game's subfolder, and an output file
            // stream creates no folders: without this call the open would fail and the settings
            // would be lost with no error.
            std::filesystem::create_directories(dataHome / "cellworld");
            std::ofstream settings(dataHome / "cellworld" / "Settings.xml");
            // The addresses go into the attributes as they are, with no escaping, so they must
            // hold no quote, ampersand or angle bracket. The community address comes as a separate
            // argument, while the three cloud addresses are made from the server here. The
            // stream's destructor flushes and closes the file when the function ends, which is
            // before the script starts the game.
            settings << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Settings>\n"
                        "  <Setting Name=\"VisibilityRange\" Value=\"48\" />\n"
                        "  <Setting Name=\"MenuOptionA\" Value=\"2\" />\n"
                        "  <Setting Name=\"CloudApiAddress\" Value=\""
                     << server.BaseAddress() << "\" />\n  <Setting Name=\"CloudContentAddress\" Value=\""
                     << server.BaseAddress() << "\" />\n  <Setting Name=\"CloudSignInAddress\" Value=\""
                     << server.Address("/oauth2/authorize")
                     << "\" />\n  <Setting Name=\"CloudAppKey\" Value=\"test-app-key\" />\n"
                        "  <Setting Name=\"CommunityServiceAddress\" Value=\""
                     << community << "\" />\n</Settings>\n";
        }

        // Gives the community screen once it is at rest: shown, with no request under way and no
        // dialog over it. The steps use null as "not yet", both to hold back a tap and to keep
        // waiting, so a dialog that stays up lets a waiting step run into its frame limit.
        CommunityContentScreen* IdleCommunity()
        {
            CommunityContentScreen* screen = Shown<CommunityContentScreen>();
            return screen && screen->PendingRequests() == 0 && DialogManager::Dialogs().Count() == 0 ? screen : nullptr;
        }

        // A step that presses Escape, which leaves the shown screen for the one it goes back to.
        void AddBackKey(std::vector<Step>& script, const std::string& name)
        {
            // The step is done on its first call, hence the limit of one frame. It just queues the
            // key; the change of screen comes later, so whoever adds this step has to follow it
            // with one that waits for the new screen.
            script.push_back({name, 1,
                              []
                              {
                                  PushKey(SDL_SCANCODE_ESCAPE);
                                  return true;
                              }});
        }

        // The steps that go back from the screen to the content menu with Escape.
        void AddBackToContentMenu(std::vector<Step>& script, const std::string& from)
        {
            // The place left goes into the names of both steps, so that a failure tells which of
            // the many ways back it was.
            AddBackKey(script, "back from " + from);
            script.push_back(
                {"the content menu after " + from, 120, [] { return Shown<ContentMenuScreen>() != nullptr; }});
        }

        // Takes the last dialog of the list as the top one. Null means either that no dialog is up
        // or that the top one is of another kind. Unlike Standing, it does not wait for the
        // dialog's animation, so a message counts as soon as it is in the list.
        MessageDialog* TopMessage()
        {
            auto dialogs = DialogManager::Dialogs();
            return dialogs.Count() > 0 ? dynamic_cast<MessageDialog*>(dialogs[dialogs.Count() - 1].get()) : nullptr;
        }

        std::vector<std::string> StoredWorlds()
        {
            // Refreshed on each call, because the steps ask right after worlds were made, deleted
            // or installed and need the store's present content. The names come in the store's
            // order, which matters once there is more than one.
            WorldStore::RefreshWorldList();
            std::vector<std::string> names;
            for (const auto& info : WorldStore::WorldInfos())
                names.push_back(info->WorldSettings.Name);
            return names;
        }

        // Adds a community user to the users of a stored world, as if they had played it.
        void AddWorldUser(const std::string& directory, const std::string& id, const std::string& name)
        {
            std::string path =
                Engine::FileStorage::GetSystemPath(Engine::FileStorage::CombinePaths(directory, WorldFile::FileName));
            pugi::xml_document document;
            // A failed ASSERT in this helper returns from the helper alone; the step that called
            // it goes on, with the failure recorded.
            ASSERT_TRUE(document.load_file(path.c_str()));
            // The way down is the root element, its container of values, then the values element
            // whose name attribute is that of the game info. pugixml gives an empty node when a
            // link is missing and lets the search go on from it, so the single check below covers
            // the whole chain.
            pugi::xml_node gameInfo =
                document.document_element()
                    .child(Entities::Names::ContainerValuesElement)
                    .find_child_by_attribute(Entities::Names::ValuesElement, Entities::Names::NameAttribute,
                                             WorldFile::GameInfoName);
            ASSERT_TRUE(gameInfo);
            // The present values are loaded first, so that writing the node back keeps everything
            // else the world file says here.
            Entities::ValueTree values;
            values.Load(gameInfo);
            // The users are a tree of trees: under the users key stands an entry "0", which holds
            // the Id and the Name. For the shared world that is "0" with Id "maker-17" and Name
            // "Skyfarer".
            auto user = std::make_shared<Entities::ValueTree>();
            user->SetValue("Id", id);
            user->SetValue("Name", name);
            auto users = std::make_shared<Entities::ValueTree>();
            users->SetValue("0", std::move(user));
            values.SetValue(WorldInfoSubsystem::UsersKey, std::move(users));
            // The old children go before the values are saved, so that none stands twice. The node
            // itself stays, and with it the name attribute by which it is found.
            while (pugi::xml_node child = gameInfo.first_child())
                gameInfo.remove_child(child);
            values.Save(gameInfo);
            ASSERT_TRUE(document.save_file(path.c_str()));
        }

        // The top dialog when it is a T that has come to stand; else null.
        template <typename T> T* Standing()
        {
            // An animation factor of 1 means the dialog is fully in. One halfway, at 0.5, gives
            // null, and so does one without a factor, which counts as 0. Only the top dialog is
            // looked at, so a T covered by another dialog gives null too.
            auto dialogs = DialogManager::Dialogs();
            auto* dialog = dialogs.Count() > 0 ? dynamic_cast<T*>(dialogs[dialogs.Count() - 1].get()) : nullptr;
            return dialog && DialogManager::AnimationFactor(*dialog).value_or(0.0f) >= 1.0f ? dialog : nullptr;
        }

        // The shown row of a list selection dialog whose text is the given one.
        WidgetBase* ListRow(const std::string& text)
        {
            // Several lists of this same class follow one another in the game menu's steps, so the
            // class alone does not tell which is up. Asking for a row by its exact text does: null
            // covers a list still moving in, another list, and a list without that row.
            auto* list = Standing<ListSelectionDialog>();
            if (!list)
                return nullptr;
            for (WidgetBase* child : list->List().Children())
                if (auto* label = dynamic_cast<LabelWidget*>(child); label && label->Text() == text)
                    return child;
            return nullptr;
        }

        // The shown item widget of the community list's first entry.
        WidgetBase* FirstEntryWidget()
        {
            // Goes from the data to the widget: the first item is read from the list, then the
            // child whose tag equals it is sought, so that nothing depends on the order of the
            // child widgets. Null while the screen is busy, the list is empty or the item has no
            // widget.
            CommunityContentScreen* screen = IdleCommunity();
            if (!screen || screen->ContentList().Items().Count() == 0)
                return nullptr;
            ListItem first = screen->ContentList().Items()[0];
            for (const auto& child : screen->ContentList().Children())
            {
                // The pointer form of any_cast gives null for a tag of another type, where the
                // value form would throw.
                const auto* tag = std::any_cast<ListItem>(&child->Tag());
                if (tag && *tag == first)
                    return child;
            }
            return nullptr;
        }
    } // namespace

    // Declared ahead because the test passes its address. It has to return void, since the ASSERT
    // macros in it leave the function with a plain return.
    static void PlayOnlineScript();

    TEST(OnlineEndToEndTest, DownloadsPlaysAndPublishesCommunityWorldsAndExchangesPacksWithTheCloud)
    {
        ExpectPlayEndsCleanly(&PlayOnlineScript);
    }

    // First builds the whole script, then runs it with RunScript near the end; until then no step
    // has been carried out. The steps that capture the server, the archive bytes or a counter by
    // reference rely on this function's locals being alive during the run. State that several
    // steps share is otherwise held by shared pointers, copied into each lambda.
    static void PlayOnlineScript()
    {
        Tests::OnlineTestServer server;
        Tests::TempFolder data;
        // Set before the game starts, replacing a value already there, so that the game's data
        // home is the temporary folder. The settings written next lie under the same path, and the
        // worlds counted later begin from an empty store.
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteOnlineSettings(data.Path(), server.Address("/community"), server);
        // The browser the game opens the cloud's sign-in page in: the test walks the page itself.
        auto opened = std::make_shared<std::vector<std::string>>();
        // Takes the place of starting a real browser: the last argument, the address to open, is
        // kept in the list and success is reported. The sign-in steps wait for that list to fill
        // and then use its last entry.
        Engine::UrlLauncher::Launcher = [opened](const std::vector<std::string>& arguments)
        {
            opened->push_back(arguments.back());
            return true;
        };
        // The machine's network state: the test server is all the network there is.
        WebRequests::NetworkProbe = [] { return true; };
        // A steady clock, so that a change of the machine's time during the run cannot distort the
        // limit checked at the end.
        auto started = std::chrono::steady_clock::now();

        std::vector<Step> script;
        // RunScript fills this in when a step fails; an empty text at the end means that none did.
        std::string failure;
        // The bytes of the archive to publish. A step fills them during the run and a later one
        // hashes them, so both hold a reference: a copy captured while the script is built would
        // be empty.
        std::vector<std::uint8_t> harbour;

        script.push_back({"the title menu is shown", 3000, [] { return IdleTitleMenu() != nullptr; }});
        AddPicture(script, "e2e_online_title.png");

        // The service down, then answering with an error status, then with a list that is no list: each
        // time the community screen says so in a message of its own, and the player goes back.
        auto messages = std::make_shared<std::vector<std::string>>();
        // The service goes down before the content menu is opened, so the first visit to the
        // community screen already meets it.
        script.push_back({"the service is down", 1,
                          [&server]
                          {
                              server.GoDown();
                              return true;
                          }});
        AddFromTitleMenu(script, ScreenManager::ContentMenuScreenName);
        // Adds one whole visit: tap the community button, wait for the message, take its picture,
        // keep its text, close it, go back. It starts and ends at the content menu, so visits can
        // follow one another with just a change of the server's behaviour between them.
        auto addFailedVisit = [&script, messages](const std::string& name, const char* picture)
        {
            // The button is offered only while the content menu is shown with no dialog over it.
            // The wait lasts until a message is on top of the community screen, with more frames
            // than a mere change of screen needs, because the request has to fail first.
            AddTapUntil(
                script, "the community button, " + name,
                []() -> WidgetBase*
                {
                    auto* menu = Shown<ContentMenuScreen>();
                    return menu && DialogManager::Dialogs().Count() == 0 ? &menu->CommunityButton() : nullptr;
                },
                [] { return Shown<CommunityContentScreen>() && TopMessage() != nullptr; }, 1200);
            AddPicture(script, picture);
            // The message can be used here without a null check, because the step before ends only
            // with one on top.
            script.push_back({"the message says why, " + name, 1,
                              [messages]
                              {
                                  messages->push_back(TopMessage()->TextLabel().Text());
                                  EXPECT_FALSE(messages->back().empty());
                                  return true;
                              }});
            // Waits until no dialog is left, so that the Escape that follows goes to the screen
            // and not to the message.
            AddTapUntil(
                script, "the message's OK, " + name,
                []() -> WidgetBase* { return TopMessage() ? &TopMessage()->Button1() : nullptr; },
                [] { return Shown<CommunityContentScreen>() && DialogManager::Dialogs().Count() == 0; });
            AddBackToContentMenu(script, "the community, " + name);
        };
        addFailedVisit("the service down", "e2e_online_service_down.png");
        script.push_back({"the service answers with an error status", 1,
                          [&server]
                          {
                              // The server has to be back up before it can answer at all, even
                              // with an error.
                              server.ComeBack();
                              server.SetFailure("/community", "status:500");
                              return true;
                          }});
        addFailedVisit("an error status", "e2e_online_error_status.png");
        script.push_back({"the service answers with a malformed list", 1,
                          [&server]
                          {
                              // The error status is cleared before the malformed answer is set, so
                              // that the two troubles do not mix and the message belongs to the
                              // second alone.
                              server.ClearFailures();
                              server.SetFailure("/community", "malformed");
                              return true;
                          }});
        addFailedVisit("a malformed list", "e2e_online_malformed.png");
        script.push_back({"the service answers well again", 1,
                          [&server, messages]
                          {
                              server.ClearFailures();
                              // Three different troubles, three different messages.
                              EXPECT_EQ(messages->size(), 3u);
                              // An EXPECT does not end the step, so this check keeps the indexing
                              // within the list when a visit left no text.
                              if (messages->size() == 3)
                              {
                                  EXPECT_NE((*messages)[0], (*messages)[1]);
                                  EXPECT_NE((*messages)[1], (*messages)[2]);
                              }
                              // The failed visits must not have put anything in the world store.
                              // It also sets the starting point for the checks after the
                              // downloads.
                              EXPECT_TRUE(StoredWorlds().empty());
                              return true;
                          }});
        AddBackKey(script, "back to the title menu after the failures");
        // The world the community shares: one the world store made, as its export writes it.
        script.push_back({"the shared world is on the server", 1,
                          [&server]
                          {
                              // The world is made in the game's own store, given a user, exported
                              // to memory and then deleted there. With the local copy gone, a "Sky
                              // Island" found in the store later can only have come through the
                              // download.
                              WorldSettings settings;
                              settings.Name = "Sky Island";
                              settings.Seed = "sky";
                              std::string directory = WorldStore::CreateWorld(settings)->DirectoryName;
                              // Its maker played it: the player here can rate them from the game menu.
                              AddWorldUser(directory, "maker-17", "Skyfarer");
                              std::stringstream archive;
                              WorldStore::ExportWorld(directory, archive);
                              WorldStore::DeleteWorld(directory);
                              server.PutFile("SkyIsland.cwworld", archive.str());
                              // The step has a single frame, so the store must be empty right
                              // after the deletion; otherwise the script stops here and not at a
                              // confusing place later.
                              return StoredWorlds().empty();
                          }});
        AddFromTitleMenu(script, ScreenManager::ContentMenuScreenName);
        // It is enough here that the screen is shown; the loading of its list is awaited by the
        // next step, with a longer limit.
        AddTapUntil(
            script, "the community button",
            []() -> WidgetBase*
            {
                auto* menu = Shown<ContentMenuScreen>();
                return menu ? &menu->CommunityButton() : nullptr;
            },
            [] { return Shown<CommunityContentScreen>() != nullptr; });
        // The list counts as loaded when nothing is pending and it has the three items the test
        // server offers. The count alone could be met while a request was still running.
        script.push_back({"the community lists its items", 1200,
                          []
                          {
                              CommunityContentScreen* screen = IdleCommunity();
                              return screen && screen->ContentList().Items().Count() == 3;
                          }});
        AddPicture(script, "e2e_online_community.png");
        // The shared world is expected to be the first entry. The download button becoming enabled
        // shows that the tap selected it.
        AddTapUntil(script, "select the shared world", FirstEntryWidget,
                    []
                    {
                        CommunityContentScreen* screen = IdleCommunity();
                        return screen && screen->DownloadButton().IsEnabled();
                    });

        // The download breaks off halfway: a message says so and nothing is installed.
        script.push_back({"the server cuts downloads short", 1,
                          [&server]
                          {
                              // Only the path of the files is disturbed, so the community list
                              // itself still answers and the screen stays usable.
                              server.SetFailure("/files/", "cut");
                              return true;
                          }});
        // Once the download starts, a dialog covers the screen, the idle check gives null and
        // there is no button left to tap. The step ends when a message comes to the top.
        AddTapUntil(
            script, "download, cut short",
            []() -> WidgetBase* { return IdleCommunity() ? &IdleCommunity()->DownloadButton() : nullptr; },
            [] { return TopMessage() != nullptr; }, 1800);
        AddPicture(script, "e2e_online_download_failed.png");
        script.push_back({"nothing was installed", 1,
                          []
                          {
                              // The message is still up from the step before. Its text only has to
                              // be there; what must hold exactly is that no world, not even half
                              // of one, is listed.
                              EXPECT_FALSE(TopMessage()->TextLabel().Text().empty());
                              EXPECT_TRUE(StoredWorlds().empty());
                              return true;
                          }});
        AddTapUntil(
            script, "the message's OK",
            []() -> WidgetBase* { return TopMessage() ? &TopMessage()->Button1() : nullptr; },
            [] { return IdleCommunity() != nullptr; });

        // A slow download cancelled midway: its progress dialog goes, no message, nothing installed.
        script.push_back({"the server holds the files back", 1,
                          [&server]
                          {
                              server.SetFailure("/files/", "stall");
                              return true;
                          }});
        // The progress dialog, provided that it is the only dialog. Should a message appear in its
        // place or over it, this gives null and the steps that want the dialog wait on.
        auto progress = []
        {
            auto dialogs = DialogManager::Dialogs();
            return dialogs.Count() == 1 ? dynamic_cast<ProgressDialog*>(dialogs[0].get()) : nullptr;
        };
        // Ends as soon as the progress dialog is there, while the server is still holding the file
        // back, which leaves the next steps something to cancel.
        AddTapUntil(
            script, "download, slowly",
            []() -> WidgetBase* { return IdleCommunity() ? &IdleCommunity()->DownloadButton() : nullptr; },
            [progress] { return progress() != nullptr; });
        AddPicture(script, "e2e_online_download_progress.png");
        // The end condition checks more than the dialog's going: an idle screen has no request
        // pending and no dialog at all. A message after the cancelling would keep it from being
        // idle and the step would run out of frames.
        AddTapUntil(
            script, "cancel the download",
            [progress]() -> WidgetBase* { return progress() ? &progress()->CancelButton() : nullptr; },
            [] { return IdleCommunity() != nullptr; }, 1200);
        script.push_back({"the cancelled download left nothing", 1,
                          []
                          {
                              // Looked at after the request has ended, so a world that the
                              // download was still about to install would show up.
                              EXPECT_TRUE(StoredWorlds().empty());
                              return true;
                          }});

        // Whole this time.
        script.push_back({"the server serves whole files again", 1,
                          [&server]
                          {
                              server.ClearFailures();
                              return true;
                          }});
        // Becomes true once a dialog has been seen and stays so. From then on no button is
        // offered, so an idle moment between the progress dialog and the closing message cannot
        // bring a second tap and a second download.
        auto downloaded = std::make_shared<bool>(false);
        AddTapUntil(
            script, "download",
            [downloaded]() -> WidgetBase*
            { return IdleCommunity() && !*downloaded ? &IdleCommunity()->DownloadButton() : nullptr; },
            [downloaded]
            {
                // A tap sets the download off: its progress dialog covers the screen until it ends, and
                // a message then tells that the world is installed.
                if (DialogManager::Dialogs().Count() > 0)
                    *downloaded = true;
                // Traced through: before the tap the flag is false, so the step waits; with the
                // progress dialog up the flag is true but no message is on top; when the message
                // comes, both hold and the step ends.
                return *downloaded && TopMessage() != nullptr;
            },
            1800);
        script.push_back({"the world is installed", 1,
                          []
                          {
                              // The text is compared whole, so a message of failure, which would
                              // also have ended the step before, is caught here. The list of names
                              // must be exactly this one world.
                              EXPECT_EQ(TopMessage()->TextLabel().Text(), "Sky Island is installed.");
                              EXPECT_EQ(StoredWorlds(), std::vector<std::string>{"Sky Island"});
                              return true;
                          }});
        AddTapUntil(
            script, "the installed message's OK",
            []() -> WidgetBase* { return TopMessage() ? &TopMessage()->Button1() : nullptr; },
            [] { return IdleCommunity() != nullptr; });
        script.push_back({"the shared world is marked installed", 1,
                          []
                          {
                              // The row is looked up anew, for the list may have been rebuilt
                              // after the installation. A missing row, a row that is no container
                              // and a missing label each lead to null, which fails the expectation
                              // without a null being followed.
                              auto* row = FirstEntryWidget();
                              auto* mark =
                                  row && row->AsContainer()
                                      ? FindChild<LabelWidget>(row->AsContainer()->Children(), "Installed", false)
                                      : nullptr;
                              EXPECT_TRUE(mark && mark->IsVisible());
                              return true;
                          }});

        // Back to the title menu, and on to the world list, which lists it.
        AddBackToContentMenu(script, "the community");
        AddBackKey(script, "back to the title menu");
        AddToWorldList(script, 120);
        // Exactly one world must be listed, because the next steps open the only one there is.
        script.push_back({"the downloaded world is listed", 600,
                          [] { return IdleWorldList() && IdleWorldList()->WorldsList().Items().Count() == 1; }});
        AddPicture(script, "e2e_online_world_list.png");
        AddOpenOnlyWorld(script);
        AddUntilPlaying(script, "the downloaded world is played", 6000);
        // The step holds this counter by reference and counts its own calls. It is done on the
        // eleventh, when the count first exceeds 10; at 0.1 seconds a frame that is about 1.1
        // seconds of game time, well within the limit of 33 frames.
        int settle = 0;
        // A second of the game's time, the player keeping still, at the longest frames the game clock takes.
        script.push_back({"a few frames in the world", 33, [&settle] { return ++settle > 10; }, 0.1f});
        AddPicture(script, "e2e_online_world.png");

        // The world's maker rated from the game menu, then reported through the rating's report link.
        // What is chosen in the dialogs over the game menu reaches nothing beneath them: the game menu
        // stands again when they are done, alone.
        auto onlyTheGameMenu = []
        { return DialogManager::Dialogs().Count() == 1 && Standing<GameMenuDialog>() != nullptr; };
        // Adds the way from the game menu to the rating dialog: the more button, the entry for
        // rating a player, the maker's name. The flag is read while the script is built, not while
        // it runs, so the caller has to know beforehand whether the menu will be up at that point.
        auto openRating = [&script](const std::string& name, bool menuStands)
        {
            // Escape opens the menu from the world. When the menu still stands from the steps
            // before, the key would act on the open menu, so it is left out.
            if (!menuStands)
                AddBackKey(script, "the game menu with Escape, " + name);
            AddTapUntil(
                script, "the game menu's more button, " + name,
                []() -> WidgetBase*
                {
                    auto* menu = Standing<GameMenuDialog>();
                    return menu ? FindChild<ButtonWidget>(menu->Children(), "MoreButton") : nullptr;
                },
                [] { return ListRow(TextTable::Get("GameMenu.RateUser")) != nullptr; });
            // The entry is sought by the text table's own text and not by a fixed English one. The
            // step ends when a list with the maker's name stands, which tells the list of players
            // from the list of actions.
            AddTapUntil(
                script, "rate a player, " + name, [] { return ListRow(TextTable::Get("GameMenu.RateUser")); },
                [] { return ListRow("Skyfarer") != nullptr; });
            // The name is there because it was written into the world file before the export, and
            // so came along with the download.
            AddTapUntil(
                script, "the world's maker, " + name, [] { return ListRow("Skyfarer"); },
                [] { return Standing<RateDialog>() != nullptr; });
        };
        // The player is in the world at this point, with no menu open.
        openRating("to rate", false);
        // The tap falls on the rating widget as a whole. The rate button is enabled once stars are
        // chosen, which makes it the sign that the tap was taken.
        AddTapUntil(
            script, "the stars",
            []() -> WidgetBase* { return Standing<RateDialog>() ? &Standing<RateDialog>()->Rating() : nullptr; },
            [] { return Standing<RateDialog>() && Standing<RateDialog>()->RateButton().IsEnabled(); });
        AddPicture(script, "e2e_online_rate.png");
        // Two things have to come about: the dialogs close down to the game menu, and the server's
        // state mentions the maker. Waiting for the server as well keeps the check below from
        // reading the state too early.
        AddTapUntil(
            script, "rate",
            []() -> WidgetBase* { return Standing<RateDialog>() ? &Standing<RateDialog>()->RateButton() : nullptr; },
            [&server, onlyTheGameMenu] { return onlyTheGameMenu() && server.CountInState("maker-17") > 0; }, 1200);
        script.push_back({"the service has the rating", 1,
                          [&server]
                          {
                              // The state is searched as plain text, so the key, the spacing and
                              // the quotes around the number must match just as the server writes
                              // them. When they do not, the first 800 characters of the state go
                              // into the failure.
                              std::string state = server.State();
                              // The middle of the five stars was tapped.
                              EXPECT_NE(state.find("\"FeedbackValue\": \"3\""), std::string::npos)
                                  << state.substr(0, 800);
                              return true;
                          }});
        // The rating ended with the game menu standing alone, so no Escape is needed this time.
        openRating("to report", true);
        AddTapUntil(
            script, "the report link",
            []() -> WidgetBase* { return Standing<RateDialog>() ? &Standing<RateDialog>()->ReportLink() : nullptr; },
            [] { return Standing<ReportDialog>() != nullptr; });
        // Holds the tag of the reason that was tapped. It is not known while the script is built,
        // so it is shared between the step that chooses it and the one that looks for it on the
        // server.
        auto reason = std::make_shared<std::string>();
        AddTapUntil(
            script, "a reason",
            [reason]() -> WidgetBase*
            {
                auto* report = Standing<ReportDialog>();
                // Without this check, front() would be called on an empty list while the dialog is
                // not ready.
                if (!report || report->Choices().empty())
                    return nullptr;
                *reason = std::any_cast<std::string>(report->Choices().front()->Tag());
                return report->Choices().front();
            },
            [] { return Standing<ReportDialog>() && Standing<ReportDialog>()->SendButton().IsEnabled(); });
        AddPicture(script, "e2e_online_report.png");
        // Sending asks for confirmation first: the step ends when the question stands, and nothing
        // is expected on the server yet.
        AddTapUntil(
            script, "send the report",
            []() -> WidgetBase*
            { return Standing<ReportDialog>() ? &Standing<ReportDialog>()->SendButton() : nullptr; },
            [] { return Standing<MessageDialog>() != nullptr; });
        // The reason must not be empty before it is counted, because an empty text would say
        // nothing about what the server received.
        AddTapUntil(
            script, "yes, report it",
            []() -> WidgetBase* { return Standing<MessageDialog>() ? &Standing<MessageDialog>()->Button1() : nullptr; },
            [&server, reason, onlyTheGameMenu]
            { return onlyTheGameMenu() && !reason->empty() && server.CountInState(*reason) > 0; },
            1200);
        // Leaves the world from the game menu, which still stands after the report, so that the
        // content menu can be reached from the title menu again.
        AddQuitThroughGameMenu(script);
        // A world published: the account dialog's publish, the link typed in, the world kind chosen; the
        // service receives the link, whose archive is the one the world store exported, by its hash.
        script.push_back({"the world to publish is on the server", 1,
                          [&server, &harbour]
                          {
                              // Made, exported and deleted like the shared world, but here the
                              // exported bytes are kept as well, as the measure for the hash that
                              // the service receives.
                              WorldSettings settings;
                              settings.Name = "Harbour";
                              settings.Seed = "harbour";
                              std::string directory = WorldStore::CreateWorld(settings)->DirectoryName;
                              std::stringstream archive;
                              WorldStore::ExportWorld(directory, archive);
                              WorldStore::DeleteWorld(directory);
                              // Kept in a string of its own because both iterators below must come
                              // from the same object; each call of str() on the stream gives a new
                              // one.
                              std::string bytes = archive.str();
                              harbour.assign(bytes.begin(), bytes.end());
                              server.PutFile("Harbour.cwworld", harbour);
                              return true;
                          }});
        AddFromTitleMenu(script, ScreenManager::ContentMenuScreenName, 600);
        AddTapUntil(
            script, "the community button again",
            []() -> WidgetBase*
            {
                auto* menu = Shown<ContentMenuScreen>();
                return menu ? &menu->CommunityButton() : nullptr;
            },
            [] { return IdleCommunity() != nullptr; });
        // The account dialog when it stands and is the only dialog. With the publish dialog or a
        // message over it the count is 2 or more and the result is null, so waiting for it also
        // means waiting for those to close.
        auto accountDialog = []
        {
            auto dialogs = DialogManager::Dialogs();
            auto* dialog = dialogs.Count() == 1 ? dynamic_cast<CommunityUserDialog*>(dialogs[0].get()) : nullptr;
            return dialog && DialogManager::AnimationFactor(*dialog).value_or(0.0f) >= 1.0f ? dialog : nullptr;
        };
        // The publish dialog lies over the account dialog, so here the top of the list is looked
        // at and the count may be more than one.
        auto publishDialog = []
        {
            auto dialogs = DialogManager::Dialogs();
            auto* dialog =
                dialogs.Count() > 0 ? dynamic_cast<PublishLinkDialog*>(dialogs[dialogs.Count() - 1].get()) : nullptr;
            return dialog && DialogManager::AnimationFactor(*dialog).value_or(0.0f) >= 1.0f ? dialog : nullptr;
        };
        AddTapUntil(
            script, "the account button",
            []() -> WidgetBase* { return IdleCommunity() ? &IdleCommunity()->AccountButton() : nullptr; },
            [accountDialog] { return accountDialog() != nullptr; });
        AddTapUntil(
            script, "the account's publish button",
            [accountDialog]() -> WidgetBase* { return accountDialog() ? &accountDialog()->PublishButton() : nullptr; },
            [publishDialog] { return publishDialog() != nullptr; });
        // Known as soon as the server has its address, before the script runs, and copied into
        // each step that types it or compares it.
        std::string link = server.Address("/files/Harbour.cwworld");
        // The tap has worked when the keyboard has a text entry open; characters sent before that
        // would have nowhere to go.
        AddTapUntil(
            script, "the link box",
            [publishDialog]() -> WidgetBase* { return publishDialog() ? &publishDialog()->LinkBox() : nullptr; },
            [] { return Engine::Keyboard::OpenEntry() != nullptr; });
        // For a link of 40 characters this sends pieces of 16, 16 and 8, since substr stops at the
        // end of the text. SDL2's text event has a small fixed buffer, which a whole link may not
        // fit. Cutting by bytes is fine because an address is plain ASCII. Return is queued last,
        // so it closes the entry after the whole text has arrived.
        script.push_back({"type the link", 30,
                          [link]
                          {
                              // A text event holds a few characters at a time, as typing sends them.
                              for (std::size_t at = 0; at < link.size(); at += 16)
                                  PushText(link.substr(at, 16).c_str());
                              PushKey(SDL_SCANCODE_RETURN);
                              return true;
                          }});
        // Waits until the entry is closed and both boxes are filled. The name is the link's last
        // part without its extension: "/files/Harbour.cwworld" gives "Harbour". Comparing the
        // whole link also shows that no piece was dropped or swapped on the way.
        script.push_back({"the link is in its box, the name proposed", 120,
                          [publishDialog, link]
                          {
                              return !Engine::Keyboard::OpenEntry() && publishDialog() &&
                                     publishDialog()->LinkBox().Text() == link &&
                                     publishDialog()->NameBox().Text() == "Harbour";
                          }});
        // The same test once more for the third dialog on the pile, the one that chooses the kind.
        auto kindDialog = []
        {
            auto dialogs = DialogManager::Dialogs();
            auto* dialog =
                dialogs.Count() > 0 ? dynamic_cast<ContentKindDialog*>(dialogs[dialogs.Count() - 1].get()) : nullptr;
            return dialog && DialogManager::AnimationFactor(*dialog).value_or(0.0f) >= 1.0f ? dialog : nullptr;
        };
        AddTapUntil(
            script, "the kind button",
            [publishDialog]() -> WidgetBase* { return publishDialog() ? &publishDialog()->KindButton() : nullptr; },
            [kindDialog] { return kindDialog() != nullptr; });
        // The row is found by the kind it stands for and not by its position or its text. The tag
        // is first read as a list item, then the item as a content type; a failure of either gives
        // null and the search goes on to the next child.
        AddTapUntil(
            script, "the world kind",
            [kindDialog]() -> WidgetBase*
            {
                if (!kindDialog())
                    return nullptr;
                for (WidgetBase* child : kindDialog()->List().Children())
                {
                    const auto* tag = std::any_cast<ListItem>(&child->Tag());
                    const auto* kind = tag ? tag->As<ExternalContentType>() : nullptr;
                    if (kind && *kind == ExternalContentType::World)
                        return child;
                }
                return nullptr;
            },
            [publishDialog] { return publishDialog() && publishDialog()->Kind() == ExternalContentType::World; });
        // Counts the frames in which the account and publish dialogs are the only two and the
        // latter stands. The increment comes last in the condition, so other frames are not
        // counted; the step ends on the 21st, and the picture after it shows the dialog without
        // the chooser.
        auto publishFrames = std::make_shared<int>(0);
        script.push_back({"the kind chooser has gone", 300, [publishDialog, publishFrames] {
                              return DialogManager::Dialogs().Count() == 2 && publishDialog() && ++*publishFrames > 20;
                          }});
        AddPicture(script, "e2e_online_publish.png");
        // The extra cast leaves the publish dialog itself out: if it passes for a message dialog,
        // TopMessage would return it and the step would count as done before anything was
        // published.
        AddTapUntil(
            script, "publish",
            [publishDialog]() -> WidgetBase* { return publishDialog() ? &publishDialog()->PublishButton() : nullptr; },
            [] { return TopMessage() != nullptr && !dynamic_cast<PublishLinkDialog*>(TopMessage()); }, 1800);
        script.push_back(
            {"the service has the published world", 1,
             [&server, &harbour, link]
             {
                 // Three fields are looked for: the link as it was typed, the hash of the bytes
                 // kept at the export, computed with the client's own function, and the kind
                 // chosen in the dialog. A link that led to another archive, or to a damaged one,
                 // would show in the hash.
                 std::string state = server.State();
                 EXPECT_NE(state.find("\"Url\": \"" + link + "\""), std::string::npos) << state.substr(0, 600);
                 EXPECT_NE(state.find("\"Hash\": \"" + CommunityContentClient::ComputeHash(harbour) + "\""),
                           std::string::npos)
                     << "the published link leads to the archive the world store exported";
                 EXPECT_NE(state.find("\"Type\": \"World\""), std::string::npos);
                 return true;
             }});
        // Ends when the account dialog is alone again, which means that the publish dialog has
        // closed along with the message.
        AddTapUntil(
            script, "the publish message's OK",
            []() -> WidgetBase* { return TopMessage() ? &TopMessage()->Button1() : nullptr; },
            [accountDialog] { return accountDialog() != nullptr; });
        // Closed with its own button, so that the Escape of the next step finds the community
        // screen without a dialog.
        AddTapUntil(
            script, "close the account dialog",
            [accountDialog]() -> WidgetBase* { return accountDialog() ? &accountDialog()->CloseButton() : nullptr; },
            [] { return IdleCommunity() != nullptr; });
        AddBackToContentMenu(script, "the community after publishing");
        AddBackKey(script, "back to the title menu after publishing");

        // The cloud storage: chosen in the cloud browser, signed in to through the browser, a folder
        // opened and a pack downloaded into the game.
        AddFromTitleMenu(script, ScreenManager::ContentMenuScreenName, 600);
        AddTapUntil(
            script, "the cloud button",
            []() -> WidgetBase*
            {
                auto* menu = Shown<ContentMenuScreen>();
                return menu ? &menu->CloudButton() : nullptr;
            },
            [] { return Shown<CloudBrowserScreen>() != nullptr; });
        // The cloud browser when no dialog covers it. The buttons below are offered through it, so
        // nothing is tapped while a message or the provider chooser is up.
        auto cloud = [] { return DialogManager::Dialogs().Count() == 0 ? Shown<CloudBrowserScreen>() : nullptr; };
        // The provider chooser when it is the only dialog. It does not look at the animation, so
        // the steps that open the chooser check that themselves. It serves twice: here and for the
        // upload from the installed content.
        auto chooser = []
        {
            auto dialogs = DialogManager::Dialogs();
            return dialogs.Count() == 1 ? dynamic_cast<ExternalContentProviderDialog*>(dialogs[0].get()) : nullptr;
        };
        AddTapUntil(
            script, "the provider button",
            [cloud]() -> WidgetBase* { return cloud() ? &cloud()->ProviderButton() : nullptr; },
            [chooser]
            { return chooser() != nullptr && DialogManager::AnimationFactor(*chooser()).value_or(0.0f) >= 1.0f; });
        // Takes the second row, and only when there are exactly two, so that the index is in
        // range. That it is the right provider shows in the end condition: the one now chosen
        // requires a login.
        AddTapUntil(
            script, "the cloud provider",
            [chooser]() -> WidgetBase* {
                return chooser() && chooser()->List().Children().Count() == 2 ? chooser()->List().Children()[1]
                                                                              : nullptr;
            },
            [cloud] { return cloud() && cloud()->Provider() && cloud()->Provider()->RequiresLogin(); });
        // The sign-in has begun when the launcher above has been handed an address. No page has
        // been visited yet.
        AddTapUntil(
            script, "sign in", [cloud]() -> WidgetBase* { return cloud() ? &cloud()->LoginButton() : nullptr; },
            [opened] { return !opened->empty(); });
        // Visits the recorded page in the browser's place. The game takes up the result in its own
        // time, so the step is done at once and the next one waits for what the sign-in makes
        // possible.
        script.push_back({"the browser signs in", 1,
                          [&server, opened]
                          {
                              Tests::FollowCloudSignIn(server, opened->back(), LoopbackRedirectReceiver::FragmentPath);
                              return true;
                          }});
        // The first listing of the cloud: its three entries can only be there once the sign-in has
        // gone through and the request has been answered.
        script.push_back({"the cloud's root is listed", 1200,
                          [cloud] { return cloud() && cloud()->EntriesList().Items().Count() == 3; }});
        AddPicture(script, "e2e_online_cloud.png");
        // The second row of the root is the packs folder. More than one child must be there before
        // the second is taken. The path and the count of two entries are checked together, for the
        // path alone could change before the new listing has come.
        AddTapUntil(
            script, "open the packs folder",
            [cloud]() -> WidgetBase* {
                return cloud() && cloud()->EntriesList().Children().Count() > 1 ? cloud()->EntriesList().Children()[1]
                                                                                : nullptr;
            },
            [cloud] { return cloud() && cloud()->Path() == "/Packs" && cloud()->EntriesList().Items().Count() == 2; },
            1200);
        // The same position as before, but in the folder's listing now, where the second row is
        // the stone pack. A pack is selected and not opened, so the sign of success is the open
        // button, visible and enabled.
        AddTapUntil(
            script, "select the stone pack",
            [cloud]() -> WidgetBase* {
                return cloud() && cloud()->EntriesList().Children().Count() > 1 ? cloud()->EntriesList().Children()[1]
                                                                                : nullptr;
            },
            [cloud] { return cloud() && cloud()->OpenButton().IsVisible() && cloud()->OpenButton().IsEnabled(); });
        // A message alone could also tell of a failure, so the pack's file must exist as well.
        AddTapUntil(
            script, "download the stone pack",
            [cloud]() -> WidgetBase* { return cloud() ? &cloud()->OpenButton() : nullptr; },
            [] {
                return TopMessage() != nullptr &&
                       Engine::FileStorage::FileExists(TexturePackManager::GetFileName("Stone.cwtex"));
            },
            1800);
        AddPicture(script, "e2e_online_cloud_downloaded.png");
        script.push_back({"the pack's import is told", 1,
                          []
                          {
                              EXPECT_EQ(TopMessage()->TextLabel().Text(), "Stone is installed.");
                              return true;
                          }});
        AddTapUntil(
            script, "the imported message's OK",
            []() -> WidgetBase* { return TopMessage() ? &TopMessage()->Button1() : nullptr; },
            [cloud] { return cloud() != nullptr; });
        AddBackToContentMenu(script, "the cloud browser");

        // The pack uploaded from the installed content to the cloud, which gives its link.
        AddTapUntil(
            script, "the installed content button",
            []() -> WidgetBase*
            {
                auto* menu = Shown<ContentMenuScreen>();
                return menu ? &menu->InstalledContentButton() : nullptr;
            },
            [] { return Shown<InstalledContentScreen>() != nullptr; });
        // The installed content screen when no dialog covers it, used in the same way as the cloud
        // browser above.
        auto installed = []
        { return DialogManager::Dialogs().Count() == 0 ? Shown<InstalledContentScreen>() : nullptr; };
        // Finds the pack's row by the name of the item in its tag. Null also when the row is not
        // among the list's present children, which is what the scrolling step goes by.
        auto stoneWidget = [installed]() -> WidgetBase*
        {
            if (!installed())
                return nullptr;
            for (WidgetBase* child : installed()->ContentList().Children())
            {
                const auto* tag = std::any_cast<ListItem>(&child->Tag());
                const auto* item = tag ? tag->As<std::shared_ptr<InstalledContentItem>>() : nullptr;
                if (item && (*item)->Name == "Stone.cwtex")
                    return child;
            }
            return nullptr;
        };
        // Built-in items come first: the wheel over the list brings the pack into view.
        auto wheelFrame = std::make_shared<int>(0);
        script.push_back({"scroll to the downloaded pack", 600,
                          [installed, stoneWidget, wheelFrame]
                          {
                              if (stoneWidget())
                                  return true;
                              if (installed() && (*wheelFrame)++ % 5 == 0)
                              {
                                  // The pointer is put over the middle of the list before the
                                  // wheel turns, since it may still lie where the last tap was. A
                                  // negative turn scrolls towards the end.
                                  PushMouse(SDL_MOUSEMOTION, Centre(installed()->ContentList()));
                                  Push(Tests::SdlEvents::Wheel(-2));
                              }
                              return false;
                          }});
        AddTapUntil(script, "select the downloaded pack", stoneWidget,
                    [installed] { return installed() && installed()->UploadButton().IsEnabledGlobal(); });
        // The same kind of chooser as in the cloud browser asks where to upload to, so the same
        // helper and the same check of its animation serve here.
        AddTapUntil(
            script, "upload",
            [installed]() -> WidgetBase* { return installed() ? &installed()->UploadButton() : nullptr; },
            [chooser]
            { return chooser() != nullptr && DialogManager::AnimationFactor(*chooser()).value_or(0.0f) >= 1.0f; });
        // The dialog with the link, when it is the only one. A message of failure in its place
        // gives null, and the waiting step runs out of frames.
        auto shareDialog = []
        {
            auto dialogs = DialogManager::Dialogs();
            return dialogs.Count() == 1 ? dynamic_cast<CopiedTextDialog*>(dialogs[0].get()) : nullptr;
        };
        // The second of the two rows again. No sign-in step comes in between: the one from the
        // cloud browser must still hold, or the link would not appear. The longer limit leaves
        // time for both the upload and the link.
        AddTapUntil(
            script, "upload to the cloud",
            [chooser]() -> WidgetBase* {
                return chooser() && chooser()->List().Children().Count() == 2 ? chooser()->List().Children()[1]
                                                                              : nullptr;
            },
            [shareDialog] { return shareDialog() != nullptr; }, 1800);
        // Counts frames in the same way as the settling counter in the world: the step ends on the
        // 21st frame in which the dialog stands fully.
        int linkFrames = 0;
        script.push_back({"the link stands", 300,
                          [shareDialog, &linkFrames]
                          {
                              return shareDialog() &&
                                     DialogManager::AnimationFactor(*shareDialog()).value_or(0.0f) >= 1.0f &&
                                     ++linkFrames > 20;
                          }});
        AddPicture(script, "e2e_online_cloud_uploaded.png");
        script.push_back({"the link is on the clipboard", 1,
                          [shareDialog]
                          {
                              // SDL hands over a copy that the caller has to free, so the text is
                              // moved into a string first. A null becomes an empty text, which
                              // then fails the expectation of the link's path.
                              char* clipboard = SDL_GetClipboardText();
                              std::string copied = clipboard ? clipboard : "";
                              SDL_free(clipboard);
                              // Compared with what the dialog shows, so that the player pastes the
                              // very link on the screen and not something left on the clipboard
                              // from before.
                              EXPECT_EQ(copied, shareDialog()->TextBox().Text());
                              EXPECT_NE(copied.find("/s/"), std::string::npos) << copied;
                              return true;
                          }});
        script.push_back({"the cloud received the pack", 1,
                          [&server]
                          {
                              // The pack must lie in the cloud's root under its own name, as the
                              // path in the server's state says, and not in the folder it was
                              // downloaded from.
                              EXPECT_NE(server.State().find("\"path\": \"/Stone.cwtex\""), std::string::npos);
                              return true;
                          }});
        AddTapUntil(
            script, "close the link",
            [shareDialog]() -> WidgetBase* { return shareDialog() ? &shareDialog()->CloseButton() : nullptr; },
            [installed] { return installed() != nullptr; });
        AddBackToContentMenu(script, "the installed content");
        AddBackKey(script, "back to the title menu from the content menu");
        // Ends the script where it began, with the title menu idle, so that no dialog, request or
        // open screen is left behind unnoticed.
        script.push_back({"the title menu at the end", 600, [] { return IdleTitleMenu() != nullptr; }});

        // RunScript writes the index of the step it has reached into this. After a full run it
        // equals the number of steps.
        size_t current = 0;
        int frames = RunScript(script, failure, current);
        // Both hooks are static and would outlive this function, so they are put back right after
        // the run and before the results are judged.
        WebRequests::NetworkProbe = nullptr;
        Engine::UrlLauncher::Launcher = nullptr;
        EXPECT_EQ(failure, "") << "after " << frames << " frames";
        // Checked besides the failure text, so that a run that ended early without giving a reason
        // does not pass.
        EXPECT_EQ(current, script.size());
        // Measured once the run is over, so it reports a slow run but does not stop one; the frame
        // limits of the steps are what ends a wait that leads nowhere.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(8));
    }
} // namespace OnlineEndToEndTests
