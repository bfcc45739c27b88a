// The download content dialog with its shipped layout, against the local web server: the kind and
// the name guessed from the address, the download button's rule, a world downloaded and imported,
// and a download that breaks off, which imports nothing and leaves the dialog open.
#include "engine/platform/FileStorage.h"
#include "game/dialogs/content/ContentKindDialog.h"
#include "game/dialogs/content/DownloadContentDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/online/WebRequests.h"
#include "game/screens/content/ContentMenuScreen.h"
#include "game/shell/TextureAtlas.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/shell/TextTable.h"
#include "tests/game/online/WorldArchives.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/support/OnlineTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <sstream>

namespace DownloadContentDialogGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;
    using OnlineTests::WorldArchive;
    using OnlineTests::WorldNames;

    namespace
    {
        class DownloadContentDialogGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                // The kinds' icons come from the interface atlas.
                TextureAtlas::LoadAtlases();
                WebRequests::NetworkProbe = [] { return true; };
                WorldStore::Content() = {};
                WorldStore::Initialize();
                ShowScreen(screen);
                dialog = std::make_shared<DownloadContentDialog>();
                DialogManager::ShowDialog(nullptr, dialog);
                FramesDrawingLast(12);
            }
            void TearDown() override
            {
                WebRequests::NetworkProbe = nullptr;
                WorldStore::Content() = {};
                WorldStore::RefreshWorldList();
                InterfaceGlTest::TearDown();
            }

            template <typename T> static std::shared_ptr<T> Shown()
            {
                for (const auto& shown : DialogManager::Dialogs())
                    if (auto typed = std::dynamic_pointer_cast<T>(shown))
                        return typed;
                return nullptr;
            }

            bool Showing(const Dialog* d) const
            {
                for (const auto& shown : DialogManager::Dialogs())
                    if (shown.get() == d)
                        return true;
                return false;
            }

            GameTests::UserDataFolder userData;
            GameTests::LightTemplates templates;
            Tests::OnlineTestServer server;
            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            std::shared_ptr<DownloadContentDialog> dialog;
        };
    } // namespace

    TEST(DownloadContentAddressTest, KindAndNameComeFromTheFileNameAlone)
    {
        struct Case
        {
            std::string address;
            std::string clean;
            std::string name;
            ExternalContentType type;
        };
        const Case cases[] = {
            {"https://a.example/files/Sky%20Island.cwworld", "https://a.example/files/Sky Island.cwworld", "Sky Island",
             ExternalContentType::World},
            {"https://a.example/get/Stone.cwtex?dl=1&x=2", "https://a.example/get/Stone.cwtex", "Stone",
             ExternalContentType::TexturePack},
            {"https://a.example/Coat.CWSKIN&raw=1", "https://a.example/Coat.CWSKIN", "Coat", ExternalContentType::Skin},
            {"https://a.example/world.zip", "https://a.example/world.zip", "world", ExternalContentType::World},
            {"https://a.example/notes.txt", "https://a.example/notes.txt", "notes", ExternalContentType::Unknown},
            {"?only=query", "?only=query", "?only=query", ExternalContentType::Unknown},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(DownloadContentDialog::CleanAddress(c.address), c.clean) << c.address;
            EXPECT_EQ(DownloadContentDialog::NameFromAddress(c.address), c.name) << c.address;
            EXPECT_EQ(DownloadContentDialog::TypeFromAddress(c.address), c.type) << c.address;
        }
    }

    TEST_F(DownloadContentDialogGlTest, TheKindDecidesTheNameBoxAndTheDownloadButton)
    {
        // The kind follows in the frame after the edit, and the name in the frame after that.
        dialog->AddressBox().Text("https://a.example/get/Stone.cwtex?dl=1");
        Frames(3);
        EXPECT_EQ(dialog->Type(), ExternalContentType::TexturePack);
        EXPECT_EQ(dialog->NameBox().Text(), "Stone");
        EXPECT_TRUE(dialog->NameBox().IsEnabled());
        EXPECT_TRUE(dialog->DownloadButton().IsEnabled());
        EXPECT_EQ(dialog->TypeLabel().Text(),
                  ExternalContentManager::GetEntryTypeDescription(ExternalContentType::TexturePack));
        Save(*Picture(), "download_content_dialog.png");
        // A pack needs its name.
        dialog->NameBox().Text("  ");
        Frames(1);
        EXPECT_FALSE(dialog->DownloadButton().IsEnabled());

        // A world takes no name: the box empties and the address alone allows the download.
        dialog->AddressBox().Text("https://a.example/Sky.cwworld");
        Frames(2);
        EXPECT_EQ(dialog->Type(), ExternalContentType::World);
        EXPECT_FALSE(dialog->NameBox().IsEnabled());
        EXPECT_EQ(dialog->NameBox().Text(), "");
        EXPECT_TRUE(dialog->DownloadButton().IsEnabled());

        // No kind, no download.
        dialog->AddressBox().Text("https://a.example/notes.txt");
        Frames(2);
        EXPECT_EQ(dialog->Type(), ExternalContentType::Unknown);
        EXPECT_FALSE(dialog->DownloadButton().IsEnabled());

        // The kind list offers another kind; editing the address guesses again.
        Click(dialog->ChooseTypeButton());
        FramesDrawingLast(12);
        EXPECT_NE(Shown<ContentKindDialog>(), nullptr);
        DialogManager::HideDialog(Shown<ContentKindDialog>().get());
        FramesDrawingLast(12);
        dialog->Type(ExternalContentType::Skin);
        dialog->AddressBox().Text("https://a.example/Sky2.cwworld");
        Frames(2);
        EXPECT_EQ(dialog->Type(), ExternalContentType::World);
    }

    TEST_F(DownloadContentDialogGlTest, AWorldDownloadsImportsAndClosesTheDialog)
    {
        server.PutFile("Harbour.cwworld", WorldArchive("Harbour"));
        dialog->AddressBox().Text(server.Address("/files/Harbour.cwworld"));
        Frames(2);
        ASSERT_TRUE(dialog->DownloadButton().IsEnabled());
        Click(dialog->DownloadButton());
        EXPECT_NE(Shown<ProgressDialog>(), nullptr);
        ASSERT_TRUE(FramesUntil([&] { return !Showing(dialog.get()); }, 1200));
        FramesDrawingLast(12);
        EXPECT_EQ(Shown<ProgressDialog>(), nullptr);
        // The player is told that it is done.
        auto done = Shown<MessageDialog>();
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->TitleLabel().Text(), TextTable::Get("DownloadContent.Done"));
        EXPECT_EQ(done->TextLabel().Text(), "Harbour is installed.");
        Save(*Picture(), "download_content_done.png");
        EXPECT_EQ(WorldNames(), std::vector<std::string>{"Harbour"});
        Click(done->Button1());
        FramesDrawingLast(12);

        // The same world again is a world of its own, which the list tells apart.
        dialog = std::make_shared<DownloadContentDialog>();
        DialogManager::ShowDialog(nullptr, dialog);
        FramesDrawingLast(12);
        dialog->AddressBox().Text(server.Address("/files/Harbour.cwworld"));
        Frames(2);
        Click(dialog->DownloadButton());
        ASSERT_TRUE(FramesUntil([&] { return Shown<MessageDialog>() != nullptr; }, 1200));
        EXPECT_EQ(Shown<MessageDialog>()->TextLabel().Text(), "Harbour 2 is installed.");
        std::vector<std::string> names = WorldNames();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Harbour", "Harbour 2"}));
    }

    TEST_F(DownloadContentDialogGlTest, ADownloadThatBreaksOffShowsWhyAndImportsNothing)
    {
        server.PutFile("Harbour.cwworld", WorldArchive("Harbour"));
        server.SetFailure("/files/", "cut");
        dialog->AddressBox().Text(server.Address("/files/Harbour.cwworld"));
        Frames(2);
        Click(dialog->DownloadButton());
        ASSERT_TRUE(FramesUntil([&] { return Shown<MessageDialog>() != nullptr; }, 1200));
        FramesDrawingLast(12);
        Save(*Picture(), "download_content_failed.png");
        auto message = Shown<MessageDialog>();
        EXPECT_EQ(message->TextLabel().Text(), WebRequests::BrokenOffMessage);
        EXPECT_TRUE(Showing(dialog.get())) << "the dialog stays for another try";
        EXPECT_EQ(Shown<ProgressDialog>(), nullptr);
        EXPECT_TRUE(WorldNames().empty());
        EXPECT_TRUE(Engine::FileStorage::ListDirectoryNames(WorldStore::WorldsFolder).empty());

        // Not content at all: the import refuses it with a message of its own.
        server.ClearFailures();
        server.PutFile("Junk.cwworld", std::string("not an archive"));
        Click(message->Button1());
        FramesDrawingLast(12);
        dialog->AddressBox().Text(server.Address("/files/Junk.cwworld"));
        Frames(2);
        Click(dialog->DownloadButton());
        ASSERT_TRUE(FramesUntil([&] { return Shown<MessageDialog>() != nullptr; }, 1200));
        EXPECT_FALSE(Shown<MessageDialog>()->TextLabel().Text().empty());
        EXPECT_TRUE(WorldNames().empty());
    }

    // A download whose length the server does not give shows what has come so far; one the player
    // cancels says it was cancelled, not that it failed, imports nothing and leaves the dialog for
    // another try.
    TEST_F(DownloadContentDialogGlTest, ADownloadShowsWhatHasComeAndACancelSaysSo)
    {
        // A world with a file of eight kilobytes that do not pack, which come a kilobyte at a time.
        {
            WorldSettings settings;
            settings.Name = "Harbour";
            std::string world = WorldStore::CreateWorld(settings)->DirectoryName;
            std::vector<std::uint8_t> noise(8192);
            std::mt19937 random(64);
            for (std::uint8_t& byte : noise)
                byte = static_cast<std::uint8_t>(random() >> 24);
            Engine::FileStorage::WriteAllBytes(world + "/Notes.bin", noise);
            std::stringstream archive;
            WorldStore::ExportWorld(world, archive);
            WorldStore::DeleteWorld(world);
            server.PutFile("Harbour.cwworld", archive.str());
        }
        server.SetFailure("/files/", "slownolength:100");
        dialog->AddressBox().Text(server.Address("/files/Harbour.cwworld"));
        Frames(2);
        Click(dialog->DownloadButton());
        auto progress = Shown<ProgressDialog>();
        ASSERT_NE(progress, nullptr);
        // The transfer runs on its own thread for about a second: the frames go on until it is done.
        ASSERT_TRUE(FramesWithin([&] { return progress->Message().find(" KB received") != std::string::npos; }))
            << progress->Message();
        Save(*Picture(), "download_content_received.png");
        ASSERT_TRUE(FramesWithin([&] { return Shown<MessageDialog>() != nullptr; }, 20.0));
        EXPECT_EQ(Shown<MessageDialog>()->TitleLabel().Text(), TextTable::Get("DownloadContent.Done"));
        EXPECT_EQ(WorldNames(), std::vector<std::string>{"Harbour"});
        Click(Shown<MessageDialog>()->Button1());
        FramesDrawingLast(12);

        // The server holds the body back until the game gives up.
        dialog = std::make_shared<DownloadContentDialog>();
        DialogManager::ShowDialog(nullptr, dialog);
        FramesDrawingLast(12);
        server.SetFailure("/files/", "stall");
        dialog->AddressBox().Text(server.Address("/files/Harbour.cwworld"));
        Frames(2);
        Click(dialog->DownloadButton());
        progress = Shown<ProgressDialog>();
        ASSERT_NE(progress, nullptr);
        FramesDrawingLast(6);
        Click(progress->CancelButton());
        // The transfer's thread sees the cancel at its next progress report, within about a second.
        ASSERT_TRUE(FramesWithin([&] { return Shown<MessageDialog>() != nullptr; }));
        FramesDrawingLast(12);
        Save(*Picture(), "download_content_cancelled.png");
        auto message = Shown<MessageDialog>();
        EXPECT_EQ(message->TitleLabel().Text(), "Download Cancelled");
        EXPECT_EQ(message->TextLabel().Text(), "The download was cancelled; nothing was installed.");
        EXPECT_TRUE(Showing(dialog.get())) << "the dialog stays for another try";
        EXPECT_EQ(Shown<ProgressDialog>(), nullptr);
        EXPECT_EQ(WorldNames(), std::vector<std::string>{"Harbour"});
    }

    TEST_F(DownloadContentDialogGlTest, TheContentMenuOpensTheDialog)
    {
        DialogManager::HideDialog(dialog.get());
        FramesDrawingLast(12);
        auto menu = std::make_shared<ContentMenuScreen>();
        ScreenManager::AddScreen("Menu", menu);
        ScreenManager::SwitchScreen("Menu");
        ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
        Frames(2);
        EXPECT_TRUE(menu->LinkDownloadButton().IsEnabled());
        Click(menu->LinkDownloadButton());
        FramesDrawingLast(12);
        EXPECT_NE(Shown<DownloadContentDialog>(), nullptr);
    }
} // namespace DownloadContentDialogGlTests
