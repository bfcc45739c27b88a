// The cloud browser with the shipped layouts, driven by mouse input: folders open on a second tap and
// the up button goes back; the open button downloads a file and imports it; entries of no known kind
// are left out, folders come first and a folder lists at most 1000 entries; signing out returns to
// the root with an empty list; a provider without links hides the link button. Against the cloud
// service of the local test server: signing in through the browser (played by the test), browsing,
// downloading, and uploading a pack through the export.
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/TextEntry.h"
#include "engine/platform/Time.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/dialogs/TextEntryDialog.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "engine/platform/UrlLauncher.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/online/DropboxExternalContentProvider.h"
#include "game/online/ExternalContentProvider.h"
#include "game/online/LoopbackRedirectReceiver.h"
#include "game/online/WebRequests.h"
#include "game/online/FolderContentProvider.h"
#include "game/screens/content/CloudBrowserScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/shell/TextureAtlas.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/support/CloudSignInBrowser.h"
#include "tests/support/OnlineTestServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace CloudBrowserGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // A real encoded image in memory, so that the import can read the pack. The tests that
        // only list files use a few plain letters instead.
        std::string Png(int size, Engine::Color color)
        {
            std::ostringstream out;
            Engine::ImageFile::Save(Engine::Image(size, size, color), out, Engine::ImageFileFormat::Png, true);
            return out.str();
        }

        // The folders on the way are created first, so a test makes a folder just by putting a
        // file into it.
        void PutFile(const std::string& path, const std::string& bytes)
        {
            Engine::FileStorage::CreateDirectory(Engine::FileStorage::GetDirectoryName(path));
            Engine::FileStorage::WriteAllBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }

        // The exports folder behind a sign-in of the test's own, with links: the files are real, the
        // account is not.
        class SignInFolderProvider : public FolderContentProvider
        {
        public:
            std::string DisplayName() const override { return "Signed folder"; }
            bool RequiresLogin() const override { return true; }
            bool SupportsLinks() const override { return true; }
            bool IsLoggedIn() const override { return loggedIn; }
            void Login(std::shared_ptr<CancellableProgress>, std::function<void()> success, Failure) override
            {
                // Set before the callback, which may ask at once whether the provider is signed
                // in. The whole sign-in finishes inside this call, with no progress and no
                // failure.
                loggedIn = true;
                success();
            }
            void Logout() override { loggedIn = false; }
            void Link(const std::string& path, std::shared_ptr<CancellableProgress>,
                      std::function<void(const std::string& link)> success, Failure) override
            {
                // A path starts with a slash, so it can be appended directly: /Packs/Moss.cwtex
                // ends up behind /shared.
                success("https://example.invalid/shared" + path);
            }

            bool loggedIn = false;
        };

        // Gives each test a data folder of its own and a way to drive the browser as a player
        // does. What a test replaces is global to the process, such as the launcher, the network
        // probe, the settings and the providers, so TearDown has to undo all of it.
        class CloudBrowserGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                // Exports and installed packs then live in this fixture's temporary folder, and no
                // test sees the files of another.
                setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
                // A static local is initialized only once, so the atlases are loaded by the first
                // test of the process and kept for the later ones.
                static bool once = []
                {
                    TextureAtlas::LoadAtlases();
                    return true;
                }();
                (void)once;
                // The data folder is new, so the folder for installed packs has to be made again
                // for each test.
                Engine::FileStorage::CreateDirectory(TexturePackManager::FolderName);
            }

            void TearDown() override
            {
                // The launcher set by UseCloudService captures this fixture and must not outlive
                // it.
                Engine::UrlLauncher::Launcher = nullptr;
                WebRequests::NetworkProbe = nullptr;
                SettingsManager::CloudAccessToken("");
                SettingsManager::ResetToDefaults();
                ExternalContentManager::RestoreProviders();
                unsetenv("XDG_DATA_HOME");
                InterfaceGlTest::TearDown();
            }

            // Frames until no dialog is shown and nothing fades; only the last of them is drawn (no world
            // is open, and nothing looks at the pictures of the fades).
            bool Settle()
            {
                // Used twice: as the condition to wait for, and again after the extra frames, so
                // that a dialog that opens during those frames still makes the result false.
                auto settled = []
                { return DialogManager::Dialogs().Count() == 0 && !ScreenManager::IsTransitioning(); };
                StepsWithin(settled);
                // The shade of the last dialog fades out over a few frames.
                FramesDrawingLast(15);
                return settled();
            }

            // The paths in the order in which the list shows them. Each item holds a shared
            // pointer to its entry, hence the double dereference.
            std::vector<std::string> Listed()
            {
                std::vector<std::string> paths;
                const auto& items = screen->EntriesList().Items();
                for (int i = 0; i < items.Count(); ++i)
                    paths.push_back((*items[i].As<std::shared_ptr<ExternalContentEntry>>())->Path);
                return paths;
            }

            // Two taps on the entry at the index: the first selects it, the second opens a folder.
            void Tap(int index) { Click(*screen->EntriesList().Children()[static_cast<std::size_t>(index)]); }

            // The provider is chosen before the screen is shown, so the first listing already
            // comes from it. It is passed as a plain pointer and stays the caller's. A failed
            // assertion here returns from this method only, and the test goes on.
            void Show(ExternalContentProvider* provider)
            {
                screen = std::make_shared<CloudBrowserScreen>();
                screen->ChooseProvider(provider);
                ShowScreen(screen);
                ASSERT_TRUE(Settle());
            }

            // The cloud storage of the test server as the second provider, with the fixture's own token
            // when signed in; the browser it opens is the list of opened addresses.
            DropboxExternalContentProvider* UseCloudService(const Tests::OnlineTestServer& server, bool signedIn)
            {
                // One test server plays all three roles: the two service addresses are its base,
                // while the sign-in address already includes the path of the page.
                SettingsManager::CloudApiAddress(server.BaseAddress());
                SettingsManager::CloudContentAddress(server.BaseAddress());
                SettingsManager::CloudSignInAddress(server.Address("/oauth2/authorize"));
                SettingsManager::CloudAppKey("test-app-key");
                SettingsManager::CloudAccessToken(signedIn ? "fixture-token" : "");
                // Reports a network at all times, so the tests do not depend on the connection of
                // the machine.
                WebRequests::NetworkProbe = [] { return true; };
                // No real browser starts. The address is the last argument, and returning true
                // tells the game that the browser opened.
                Engine::UrlLauncher::Launcher = [this](const std::vector<std::string>& arguments)
                {
                    opened.push_back(arguments.back());
                    return true;
                };
                std::vector<std::unique_ptr<ExternalContentProvider>> providers;
                // The order matters: tests pick the cloud provider as the second row of the choice
                // dialog.
                providers.push_back(std::make_unique<FolderContentProvider>());
                providers.push_back(std::make_unique<DropboxExternalContentProvider>());
                // Taken before the list is moved away. Moving a unique pointer does not move the
                // object, so the address holds until TearDown restores the providers.
                auto* cloud = static_cast<DropboxExternalContentProvider*>(providers.back().get());
                ExternalContentManager::ReplaceProviders(std::move(providers));
                return cloud;
            }

            // Members are destroyed in reverse order, so the screen is released before its data
            // folder.
            Tests::TempFolder data;
            std::shared_ptr<CloudBrowserScreen> screen;
            std::vector<std::string> opened;
        };
    } // namespace

    TEST_F(CloudBrowserGlTest, BrowsesFoldersAndDownloadsAFileIntoTheGame)
    {
        // The root shows two folders and a world. The text file checks that unknown kinds are left
        // out, and the world's two letters are enough because it is listed but never imported.
        // Zeta holds nothing but another folder and is listed all the same.
        PutFile("data:Exports/Packs/Stone.cwtex", Png(16, Engine::Color(120, 120, 120, 255)));
        PutFile("data:Exports/Packs/notes.txt", "not a kind of content");
        PutFile("data:Exports/Alpine.cwworld", "PK");
        PutFile("data:Exports/Zeta/Deep/x.cwtex", "x");
        FolderContentProvider provider;
        Show(&provider);

        EXPECT_EQ(screen->ProviderLabel().Text(), provider.DisplayName());
        EXPECT_EQ(screen->PathLabel().Text(), TextTable::Get("CloudBrowser.PathPrefix") + "/");
        EXPECT_EQ(Listed(), (std::vector<std::string>{"/Packs", "/Zeta", "/Alpine.cwworld"})) << "folders first";
        EXPECT_FALSE(screen->UpButton().IsEnabled()) << "at the root";
        EXPECT_FALSE(screen->LoginButton().IsVisible()) << "nothing to sign in to";
        EXPECT_FALSE(screen->LinkButton().IsVisible()) << "no links in a folder";
        EXPECT_FALSE(screen->OpenButton().IsVisible()) << "nothing selected";
        Save(*Picture(), "screen_cloud_browser.png");

        // One tap selects the folder, the second opens it.
        Tap(0);
        // Still the root: the first tap only selected the folder.
        EXPECT_EQ(screen->Path(), "/");
        EXPECT_TRUE(screen->OpenButton().IsVisible());
        EXPECT_EQ(screen->OpenButton().Text(), TextTable::Get("CloudBrowser.Open"));
        Tap(0);
        // Opening a folder starts a new listing, and the list is read only when its dialog and
        // fades are gone.
        ASSERT_TRUE(Settle());
        EXPECT_EQ(screen->Path(), "/Packs");
        EXPECT_EQ(Listed(), (std::vector<std::string>{"/Packs/Stone.cwtex"})) << "the text file is of no known kind";
        EXPECT_TRUE(screen->UpButton().IsEnabled());

        // The open button downloads the selected pack and imports it.
        Tap(0);
        // The same button reads Open for a folder and Download for a file.
        EXPECT_EQ(screen->OpenButton().Text(), TextTable::Get("CloudBrowser.Download"));
        EXPECT_TRUE(screen->OpenButton().IsEnabled());
        Click(screen->OpenButton());
        // The player is told when the import is done, and under which name.
        ASSERT_TRUE(FramesWithin([&] { return Top<MessageDialog>() != nullptr; }));
        auto* done = Top<MessageDialog>();
        EXPECT_EQ(done->TitleLabel().Text(), TextTable::Get("CloudBrowser.Imported"));
        // The message gives the name without its extension, while the installed file keeps it, as
        // the next check shows.
        EXPECT_EQ(done->TextLabel().Text(), "Stone is installed.");
        EXPECT_TRUE(Engine::FileStorage::FileExists(TexturePackManager::GetFileName("Stone.cwtex")));
        FramesDrawingLast(12);
        Click(done->Button1());
        ASSERT_TRUE(Settle());

        // Up goes back to the root.
        Click(screen->UpButton());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(screen->Path(), "/");
        EXPECT_EQ(Listed().size(), 3u);
        EXPECT_FALSE(screen->UpButton().IsEnabled());
    }

    TEST_F(CloudBrowserGlTest, TheProviderChosenIsTheOneShownAfterARestart)
    {
        std::vector<std::unique_ptr<ExternalContentProvider>> providers;
        providers.push_back(std::make_unique<FolderContentProvider>());
        providers.push_back(std::make_unique<DropboxExternalContentProvider>());
        // Kept before the move below, to compare names with later. The object stays where it is
        // when the list is handed over.
        ExternalContentProvider* cloud = providers.back().get();
        ExternalContentManager::ReplaceProviders(std::move(providers));
        screen = std::make_shared<CloudBrowserScreen>();
        // No provider is chosen beforehand here, unlike in Show, so the screen has to find one by
        // itself: at first the default, later the one the settings remember.
        ShowScreen(screen);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(screen->ProviderLabel().Text(), ExternalContentManager::DefaultProvider()->DisplayName());
        // The second provider, picked from the choice as a player picks it.
        Click(*FindChild<ButtonWidget>(screen->Children(), "ProviderButton"));
        auto* choice = Top<ListSelectionDialog>();
        ASSERT_NE(choice, nullptr);
        FramesDrawingLast(20);
        // Asserted, because the click on the second row would index past the end of a shorter
        // list.
        ASSERT_EQ(choice->List().Children().Count(), 2);
        Click(*choice->List().Children()[1]);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(screen->ProviderLabel().Text(), cloud->DisplayName());

        // The settings written as the game is put away, and read again by the next run, whose browser
        // shows the same provider.
        SettingsManager::Save();
        // Clears the choice from memory, so that only the saved file can bring it back. Without
        // this step the last check would pass on the value left over from before.
        SettingsManager::ResetToDefaults();
        SettingsManager::Load();
        // Stands in for the end of the game: dialogs and screens go, and a new root is made for
        // the next screen. The list of providers is left alone, so the cloud pointer still holds.
        DialogManager::Reset();
        ScreenManager::Reset();
        ScreenManager::CreateRoot();
        screen = std::make_shared<CloudBrowserScreen>();
        ShowScreen(screen);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(screen->ProviderLabel().Text(), cloud->DisplayName());
    }

    TEST_F(CloudBrowserGlTest, ABrokenDownloadIsReportedAndInstallsNothing)
    {
        // The file has the extension of a texture pack, so it is listed and can be downloaded.
        // Only the import finds out that it is no image.
        PutFile("data:Exports/Broken.cwtex", "this is no image");
        FolderContentProvider provider;
        Show(&provider);
        // The file is the only entry, and one tap selects it for the open button.
        Tap(0);
        Click(screen->OpenButton());
        // No wait is needed: the folder provider reads a local file, so the failure has already
        // been shown when the click returns.
        auto* error = Top<MessageDialog>();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->TitleLabel().Text(), TextTable::Get("CloudBrowser.Error"));
        EXPECT_FALSE(Engine::FileStorage::FileExists(TexturePackManager::GetFileName("Broken.cwtex")));
        EXPECT_EQ(screen->Path(), "/") << "the screen keeps its state";
    }

    TEST_F(CloudBrowserGlTest, AFolderListsAtMostAThousandEntriesFoldersFirst)
    {
        // Four digits with leading zeros make the order by name the same as the order by number.
        // With the folder below there are 1011 entries of a known kind. The folder takes the first
        // of the 1000 places and leaves 999 for the packs, 0000 to 0998.
        for (int i = 0; i < 1010; ++i)
        {
            char name[64];
            std::snprintf(name, sizeof name, "data:Exports/Pack %04d.cwtex", i);
            PutFile(name, "p");
        }
        PutFile("data:Exports/readme.txt", "left out");
        // The name sorts before Pack as well, but the place at the front is owed to its being a
        // folder.
        PutFile("data:Exports/Later/x.cwtex", "x");
        FolderContentProvider provider;
        Show(&provider);
        std::vector<std::string> listed = Listed();
        ASSERT_EQ(listed.size(), 1000u);
        EXPECT_EQ(listed.front(), "/Later");
        EXPECT_EQ(listed.back(), "/Pack 0998.cwtex");
    }

    TEST_F(CloudBrowserGlTest, SigningOutReturnsToTheRootWithAnEmptyListAndLinksAreShared)
    {
        PutFile("data:Exports/Packs/Moss.cwtex", Png(16, Engine::Color(60, 140, 60, 255)));
        SignInFolderProvider provider;
        Show(&provider);
        // Signed out: nothing is listed, the login button signs in.
        EXPECT_EQ(Listed().size(), 0u);
        EXPECT_EQ(screen->PathLabel().Text(), TextTable::Get("CloudBrowser.SignedOut"));
        EXPECT_TRUE(screen->LoginButton().IsVisible());
        EXPECT_EQ(screen->LoginButton().Text(), TextTable::Get("CloudBrowser.SignIn"));
        // The sign-in finishes within this click, as the test's provider calls success directly.
        // The listing that follows is what Settle waits for.
        Click(screen->LoginButton());
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(provider.IsLoggedIn());
        EXPECT_EQ(Listed(), (std::vector<std::string>{"/Packs"}));
        EXPECT_EQ(screen->LoginButton().Text(), TextTable::Get("CloudBrowser.SignOut"));

        // Two taps open Packs, and the third, after the new listing, selects Moss.cwtex, the only
        // entry there.
        Tap(0);
        Tap(0);
        ASSERT_TRUE(Settle());
        Tap(0);
        EXPECT_TRUE(screen->LinkButton().IsVisible());
        EXPECT_TRUE(screen->LinkButton().IsEnabled());
        Click(screen->LinkButton());
        auto* shared = Top<CopiedTextDialog>();
        ASSERT_NE(shared, nullptr);
        // The link is made from the entry's full path, with its folder, and not from the file name
        // alone.
        EXPECT_EQ(shared->TextBox().Text(), "https://example.invalid/shared/Packs/Moss.cwtex");
        FramesDrawingLast(12);
        Click(shared->CloseButton());
        ASSERT_TRUE(Settle());

        // Signing out: back at the root, nothing listed.
        Click(screen->LoginButton());
        // The same button signs in and out, depending on the state of the provider.
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(provider.IsLoggedIn());
        EXPECT_EQ(screen->Path(), "/");
        EXPECT_EQ(Listed().size(), 0u);
        // The test signs out from inside Packs, so a path that was kept would leave this button
        // enabled.
        EXPECT_FALSE(screen->UpButton().IsEnabled());
    }

    // A plain test without the fixture: the method works on text alone and needs neither window
    // nor files.
    TEST(CloudBrowserPaths, TheParentOfAPath)
    {
        struct Case
        {
            const char* Path;
            const char* Parent;
        };
        // The root is its own parent, which stops the way up. A slash at the end does not count as
        // a level, so /Packs/ leads to the root and not to /Packs. A path without a leading slash
        // and an empty one lead to the root too.
        for (const Case& c : {Case{"/", "/"}, Case{"/Packs", "/"}, Case{"/Packs/", "/"}, Case{"/a/b/c", "/a/b"},
                              Case{"Packs", "/"}, Case{"", "/"}})
            EXPECT_EQ(CloudBrowserScreen::ParentPath(c.Path), c.Parent) << c.Path;
    }

    TEST_F(CloudBrowserGlTest, SignsInBrowsesDownloadsAndUploadsWithTheCloudService)
    {
        Tests::OnlineTestServer server;
        DropboxExternalContentProvider* cloud = UseCloudService(server, false);
        // Answers come over a real local connection and take an unknown number of frames, so each
        // step waits for its own result, for at most 20 seconds.
        auto until = [&](const std::function<bool()>& condition) { return FramesWithin(condition, 20.0); };

        Show(cloud);
        EXPECT_EQ(Listed().size(), 0u) << "signed out";
        // The link button depends on what the provider supports and not on the sign-in: it shows
        // here while signed out, and stays hidden for a plain folder.
        EXPECT_TRUE(screen->LinkButton().IsVisible());
        // The sign-in button opens the sign-in page in the browser; the browser comes back to the game.
        Click(screen->LoginButton());
        // The launcher notes the address instead of starting a browser. The next line then plays
        // the player and the page, ending at the address on which the game listens.
        ASSERT_TRUE(until([&] { return !opened.empty(); }));
        Tests::FollowCloudSignIn(server, opened.back(), LoopbackRedirectReceiver::FragmentPath);
        // Both conditions are needed, since the root is listed only after the sign-in has
        // succeeded. Its three entries come with the test server.
        ASSERT_TRUE(until([&] { return cloud->IsLoggedIn() && Listed().size() == 3; }));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Listed(), (std::vector<std::string>{"/Empty", "/Packs", "/Island.cwworld"}));
        EXPECT_EQ(screen->LoginButton().Text(), TextTable::Get("CloudBrowser.SignOut"));

        // Into the packs; the text file is left out.
        Tap(1);
        Tap(1);
        // The root had three entries and Packs has two, so the count tells the new listing from
        // the old one.
        ASSERT_TRUE(until([&] { return Listed().size() == 2; }));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(screen->Path(), "/Packs");
        EXPECT_EQ(Listed(), (std::vector<std::string>{"/Packs/Moss.cwtex", "/Packs/Stone.cwtex"}));
        // Index 1 is Stone.cwtex, because the packs are sorted by name. It stays selected for the
        // download below.
        Tap(1);
        Save(*Picture(), "screen_cloud_browser_signed_in.png");

        // Download: the pack arrives and is installed.
        Click(screen->OpenButton());
        ASSERT_TRUE(
            until([&] { return Engine::FileStorage::FileExists(TexturePackManager::GetFileName("Stone.cwtex")); }));
        // The file may be there before the player is told, so the message gets a wait of its own.
        ASSERT_TRUE(until([&] { return Top<MessageDialog>() != nullptr; }));
        FramesDrawingLast(12);
        Click(Top<MessageDialog>()->Button1());
        ASSERT_TRUE(Settle());

        // Upload: the installed pack is exported to the cloud, which gives its link.
        ExternalContentManager::ExportItem(ExternalContentType::TexturePack, "Stone.cwtex");
        auto* choice = Top<ListSelectionDialog>();
        ASSERT_NE(choice, nullptr);
        FramesDrawingLast(12);
        // Both providers are offered as targets, the folder first and the cloud second.
        ASSERT_EQ(choice->List().Children().Count(), 2);
        Click(*choice->List().Children()[1]);
        auto* shared = Top<CopiedTextDialog>();
        ASSERT_NE(shared, nullptr);
        // The pack goes to the root of the cloud storage, although the browser is still showing
        // Packs. The server's own state, checked next, proves that the file arrived there and that
        // the link is not all there is.
        EXPECT_EQ(shared->TextBox().Text(), server.BaseAddress() + "/s/1/Stone.cwtex?dl=1");
        EXPECT_NE(server.State().find("\"path\": \"/Stone.cwtex\""), std::string::npos)
            << server.State().substr(0, 400);
        FramesDrawingLast(12);
        Click(shared->CloseButton());
        ASSERT_TRUE(Settle());

        // Up at the root, the upload is listed.
        Click(screen->UpButton());
        // The three entries of the start and the upload. Going up lists the folder afresh, so the
        // new file shows without any other refresh. As a file it comes after the folders, and by
        // name after Island.cwworld.
        ASSERT_TRUE(until([&] { return Listed().size() == 4; }));
        EXPECT_EQ(Listed().back(), "/Stone.cwtex");
        ASSERT_TRUE(Settle());

        // Signing out forgets the token and empties the list.
        Click(screen->LoginButton());
        ASSERT_TRUE(Settle());
        // Besides the sign-in state, the list has to be emptied, so that no entries of the account
        // stay on the screen.
        EXPECT_FALSE(cloud->IsLoggedIn());
        EXPECT_EQ(Listed().size(), 0u);
    }

    TEST_F(CloudBrowserGlTest, AListingThatALaterOneReplacedIsDropped)
    {
        Tests::OnlineTestServer server;
        DropboxExternalContentProvider* cloud = UseCloudService(server, true);
        // Forty files with three-digit numbers, 100 to 139, make the answer for this folder long.
        // The space in the names is written as %20 because the path is part of an address.
        for (int i = 0; i < 40; ++i)
            server.Request("PUT", "/_cloud/file?path=/Big/Pack%20" + std::to_string(100 + i) + ".cwtex", "p",
                           "application/octet-stream");
        // Each 1024 bytes of a listing come late: the big folder's listing takes far longer than the root's.
        server.SetFailure("/2/files/list_folder", "slow:100");
        Show(cloud);
        // The three entries that come with the server, and the new folder Big.
        ASSERT_EQ(Listed().size(), 4u);
        // The frame after each change of path lets the screen send its request. The listing of Big
        // is then still under way when the root is asked for again, and the second request has to
        // replace the first.
        screen->SetPath("/Big");
        Frame();
        screen->SetPath("/");
        Frame();
        ASSERT_TRUE(Settle());
        // Settle looks only at dialogs and fades, so an answer that was dropped could still be on
        // its way. The pause gives it real time to arrive, and the frames after it give the screen
        // the chance to add it wrongly.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        FramesDrawingLast(5);
        EXPECT_EQ(Listed(), (std::vector<std::string>{"/Big", "/Empty", "/Packs", "/Island.cwworld"}))
            << "the big folder's late answer is not added to the root's";
    }

    TEST_F(CloudBrowserGlTest, TheProgressDialogCancelsADownload)
    {
        Tests::OnlineTestServer server;
        DropboxExternalContentProvider* cloud = UseCloudService(server, true);
        // The setting applies to downloads alone, so listing the folders still works and the test
        // can reach the file.
        server.SetFailure("/2/files/download", "stall");
        Show(cloud);
        // Index 1 is Packs in the root and, after the folder has opened, Stone.cwtex inside it.
        Tap(1);
        Tap(1);
        ASSERT_TRUE(Settle());
        ASSERT_EQ(screen->Path(), "/Packs");
        Tap(1);
        Click(screen->OpenButton());
        // The dialog must still be open here, which it is as long as the download has not ended.
        auto* progress = Top<ProgressDialog>();
        ASSERT_NE(progress, nullptr);
        FramesDrawingLast(12);
        Click(progress->CancelButton());
        // A cancel is no error: the progress goes, and nothing is said or imported.
        ASSERT_TRUE(Settle()) << "the dialog went, and no error with it";
        EXPECT_FALSE(Engine::FileStorage::FileExists(TexturePackManager::GetFileName("Stone.cwtex")));
    }

    TEST_F(CloudBrowserGlTest, WithNoBrowserTheSignInShowsItsAddressAndTakesTheCodeItsPageShows)
    {
        Tests::OnlineTestServer server;
        DropboxExternalContentProvider* cloud = UseCloudService(server, false);
        // No desktop browser opens here.
        Engine::UrlLauncher::Launcher = [](const std::vector<std::string>&) { return false; };
        // Receives the text entry that the game would otherwise hand to the platform, so the test
        // can finish it in place of a player.
        std::shared_ptr<Engine::TextEntry> entry;
        Engine::Keyboard::SetTextEntryPresenter([&](const std::shared_ptr<Engine::TextEntry>& e) { entry = e; });
        // Static, so that the two functions below can use it without a capture. It stands in for
        // the system clipboard.
        static std::string clipboard;
        Engine::Clipboard::SetPlatform([] { return clipboard; }, [](const std::string& text) { clipboard = text; });
        Show(cloud);
        Click(screen->LoginButton());
        auto* address = Top<MessageDialog>();
        ASSERT_NE(address, nullptr);
        // Read while the sign-in is running, then compared with both the dialog's text and the
        // clipboard: a player without a browser can read the address or paste it.
        std::string page = DropboxExternalContentProvider::CodePageAddress();
        EXPECT_NE(address->TextLabel().Text().find(page), std::string::npos) << address->TextLabel().Text();
        EXPECT_EQ(Engine::Clipboard::Text(), page);
        EXPECT_EQ(address->Button1().Text(), DropboxExternalContentProvider::EnterCodeText);
        // The sign-in stays open behind the dialog, as the code is still to come from outside the
        // game.
        EXPECT_TRUE(cloud->IsSigningIn());
        FramesDrawingLast(12);
        Save(*Picture(), "dialog_cloud_sign_in_address.png");

        // The player opens the page elsewhere, reads its code and types it in.
        Click(address->Button1());
        // The presenter hands over the entry only when the game asks for text, so the test waits
        // for it before using it.
        ASSERT_TRUE(FramesWithin([&] { return entry != nullptr; }));
        // The test fetches the page from the server itself, in place of a browser on another
        // device.
        std::string shown = server.Request("GET", Tests::AddressTarget(page)).Body;
        // The opening tag is 16 characters long, so start is the first character of the code, and
        // the code ends where the closing tag begins.
        std::size_t start = shown.find("<code id='code'>") + 16;
        std::string code = shown.substr(start, shown.find("</code>") - start);
        entry->Finish(code);
        // The code has to be exchanged with the server and the root listed, hence the longer wait.
        ASSERT_TRUE(FramesWithin([&] { return cloud->IsLoggedIn() && Listed().size() == 3; }, 20.0));
        ASSERT_TRUE(Settle());
        // The presenter refers to a local variable of this test and must be gone before the test
        // returns. The keyboard and the clipboard are global too and are put back along with it.
        Engine::Keyboard::SetTextEntryPresenter(nullptr);
        Engine::Keyboard::Clear();
        Engine::Clipboard::SetPlatform(nullptr, nullptr);
    }

    TEST_F(CloudBrowserGlTest, SigningInCanBeCancelled)
    {
        Tests::OnlineTestServer server;
        DropboxExternalContentProvider* cloud = UseCloudService(server, false);
        Show(cloud);
        Click(screen->LoginButton());
        // The address was handed to the launcher, but nobody follows it here, so the sign-in goes
        // on waiting until it is cancelled.
        ASSERT_EQ(opened.size(), 1u) << "the sign-in page opened";
        auto* busy = Top<ProgressDialog>();
        ASSERT_NE(busy, nullptr);
        EXPECT_EQ(busy->Title(), ExternalContentManager::SigningInText);
        FramesDrawingLast(12);
        Save(*Picture(), "dialog_cloud_signing_in.png");
        Click(busy->CancelButton());
        ASSERT_TRUE(Settle()) << "the dialog went, and no error with it";
        // Cancelling has to end the attempt itself and not only close its dialog, and it must not
        // count as signed in.
        EXPECT_FALSE(cloud->IsSigningIn());
        EXPECT_FALSE(cloud->IsLoggedIn());
    }
} // namespace CloudBrowserGlTests
