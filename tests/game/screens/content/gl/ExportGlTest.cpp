// Exports to an external content provider with the shipped dialogs: the provider list, the question
// and the busy dialog of a sign-in, the upload in the background, the result or failure dialog, and
// the temporary world archive that is gone afterwards whichever way the export ended. The game's own
// provider writes into a folder of the user data and takes only plain file names.
#include "engine/platform/FileStorage.h"
#include "engine/platform/Time.h"
#include "game/dialogs/BusyDialog.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/TextEntryDialog.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/online/CancellableProgress.h"
#include "game/online/ExternalContentProvider.h"
#include "game/online/FolderContentProvider.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/GameTypes.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ExportGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // Encodes a plain square image of the given side. The tests call it again to get the
        // expected bytes, so their comparisons count on the same image encoding to the same bytes
        // each time.
        std::string Png(int size)
        {
            std::ostringstream out;
            Engine::ImageFile::Save(Engine::Image(size, size, Engine::Color(90, 90, 90, 255)), out,
                                    Engine::ImageFileFormat::Png, true);
            return out.str();
        }

        // A provider that needs a sign-in and fails or keeps every upload, with what it was given.
        class TestProvider : public ExternalContentProvider
        {
        public:
            std::string DisplayName() const override { return "Test cloud"; }
            std::string Description() const override { return "A cloud of the test."; }
            bool RequiresLogin() const override { return true; }
            bool SupportsListing() const override { return false; }
            bool SupportsLinks() const override { return true; }
            void Logout() override { loggedIn = false; }
            void List(const std::string&, std::shared_ptr<CancellableProgress>,
                      std::function<void(const ExternalContentEntry&)>, Failure failure) override
            {
                // Refusals go through the failure callback as an exception_ptr and are not thrown,
                // the same path that a failed upload takes below.
                failure(std::make_exception_ptr(Engine::InvalidOperationException("No listing here.")));
            }
            void Download(const std::string&, std::shared_ptr<CancellableProgress>,
                          std::function<void(std::shared_ptr<std::iostream>)>, Failure failure) override
            {
                failure(std::make_exception_ptr(Engine::InvalidOperationException("No downloads here.")));
            }
            void Link(const std::string& path, std::shared_ptr<CancellableProgress>,
                      std::function<void(const std::string& link)> success, Failure) override
            {
                // The path is echoed in the link, so a test can read from the dialog which file
                // the link was asked for.
                success("https://example.invalid/shared/" + path);
            }
            bool IsLoggedIn() const override { return loggedIn; }
            void Login(std::shared_ptr<CancellableProgress> progress, std::function<void()> success, Failure) override
            {
                // The sign-in finishes inside this call. loggedIn is set before success runs, so
                // code continuing from the callback already sees the provider as signed in.
                ++logins;
                loginProgress = progress != nullptr;
                loggedIn = true;
                success();
            }
            void Upload(const std::string& name, std::istream& stream, std::shared_ptr<CancellableProgress>,
                        std::function<void()> success, Failure failure) override
            {
                uploadedName = name;
                // Drains the stream to its end before returning, so the copy stays readable after
                // the caller has closed or deleted the source. The empty braces are the
                // end-of-stream iterator.
                uploaded.assign(std::istreambuf_iterator<char>(stream), {});
                // Has to be sampled during the upload: once the export is over, a deleted archive
                // looks the same as one that was never written.
                temporaryExisted = Engine::FileStorage::FileExists(ExternalContentManager::ExportTemporaryPath);
                if (fail)
                    failure(std::make_exception_ptr(Engine::IOException("The line went down.")));
                else
                    success();
                // Stored last, after the outcome callback has returned. The other fields are
                // plain, so a test on another thread may read them only once it has seen this
                // atomic become true.
                done = true;
            }

            // Tests set loggedIn and fail before an export starts; the remaining members record
            // what the provider was given. With loggedIn false at the start, an export has to ask
            // for the sign-in first.
            bool loggedIn = false, loginProgress = false, fail = false, temporaryExisted = false;
            int logins = 0;
            std::string uploadedName, uploaded;
            std::atomic<bool> done{false};
        };

        // Fixture with a data folder of its own and one imported texture pack, ready to be
        // exported by the name in pack.
        class ExportGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                // Comes before the folder is created and the pack imported, so that both land in
                // the temporary folder and not in the user's real data.
                setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
                ShowScreen(screen);
                Engine::FileStorage::CreateDirectory(TexturePackManager::FolderName);
                std::istringstream png(Png(16));
                // The returned name is kept because later calls need exactly that: it identifies
                // the pack for ExportItem and is also the file name expected at the provider.
                pack = TexturePackManager::ImportPack("Stone", png);
            }

            void TearDown() override
            {
                // The provider list is static and outlives a test, so a provider put in by one
                // test would otherwise still be offered in the next.
                ExternalContentManager::RestoreProviders();
                unsetenv("XDG_DATA_HOME");
                InterfaceGlTest::TearDown();
            }

            // Picks the first provider of the shown list.
            void PickFirstProvider()
            {
                // A failing ASSERT leaves only this helper and not the calling test, which is why
                // callers check the dialog they expect next for null themselves.
                auto* list = Top<ListSelectionDialog>();
                ASSERT_NE(list, nullptr);
                // The row is clicked as a child widget, so some frames pass first for the rows to
                // exist and have their place on screen.
                FramesDrawingLast(12);
                ASSERT_GE(list->List().Children().Count(), 1);
                Click(*list->List().Children()[0]);
            }

            Tests::TempFolder data;
            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            std::string pack;
        };
    } // namespace

    TEST_F(ExportGlTest, APackGoesIntoTheExportsFolderAndTheResultSaysHowLargeItWas)
    {
        ASSERT_NE(ExternalContentManager::DefaultProvider(), nullptr);
        EXPECT_GE(ExternalContentManager::Providers().size(), 1u);
        EXPECT_FALSE(ExternalContentManager::DefaultProvider()->RequiresLogin());

        ExternalContentManager::ExportItem(ExternalContentType::TexturePack, pack);
        auto* list = Top<ListSelectionDialog>();
        ASSERT_NE(list, nullptr);
        FramesDrawingLast(12);
        // Compares the items of the list, one for each provider, whereas the helper counts row
        // widgets. The cast avoids comparing a signed count with an unsigned size.
        ASSERT_EQ(list->List().Items().Count(), static_cast<int>(ExternalContentManager::Providers().size()));
        PickFirstProvider();
        // No question: the folder needs no sign-in. A busy dialog while it runs, then the result.
        auto* result = Top<MessageDialog>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->TitleLabel().Text(), "Exported");
        // The expected text is the length of the encoded image in digits followed by a space and
        // B, computed here so that it follows whatever the encoder produces.
        std::string size = std::to_string(Png(16).size()) + " B";
        EXPECT_NE(result->TextLabel().Text().find(size), std::string::npos) << result->TextLabel().Text();
        // The pack went through an import and an export, so equal bytes show that neither step
        // altered or re-encoded the image.
        auto bytes = Engine::FileStorage::ReadAllBytes("data:Exports/" + pack);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Png(16));
        // The whole listing is compared, so a second file left beside the pack would fail the test
        // too.
        EXPECT_EQ(Engine::FileStorage::ListFileNames("data:Exports"), (std::vector<std::string>{pack}));
    }

    TEST_F(ExportGlTest, TheBuiltInPackCannotBeExportedAndLeavesNothingBehind)
    {
        ExternalContentManager::ExportItem(ExternalContentType::TexturePack, "");
        PickFirstProvider();
        // The refusal appears only after a provider was picked, in the dialog that takes the place
        // of the result.
        auto* failure = Top<MessageDialog>();
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure->TitleLabel().Text(), "Error");
        EXPECT_EQ(failure->TextLabel().Text(), "Built-in items cannot be exported.");
        // Either no exports folder or an empty one is accepted. The existence check comes first so
        // that a missing folder is never listed.
        EXPECT_FALSE(Engine::FileStorage::DirectoryExists("data:Exports") &&
                     !Engine::FileStorage::ListFileNames("data:Exports").empty());
    }

    TEST_F(ExportGlTest, ASignInIsAskedForFirstAndAFailedWorldUploadDeletesItsArchive)
    {
        auto owned = std::make_unique<TestProvider>();
        // The raw pointer is taken before ownership moves to the manager. Moving a unique_ptr
        // leaves the object where it is, so the pointer stays valid until the providers are
        // replaced or restored.
        TestProvider* provider = owned.get();
        // Filled with push_back because an initializer list would have to copy its elements, which
        // a unique_ptr does not allow.
        std::vector<std::unique_ptr<ExternalContentProvider>> providers;
        providers.push_back(std::move(owned));
        ExternalContentManager::ReplaceProviders(std::move(providers));

        // Any answer but the first button ends the export before it starts.
        ExternalContentManager::ExportItem(ExternalContentType::TexturePack, pack);
        PickFirstProvider();
        auto* question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        EXPECT_NE(question->TextLabel().Text().find("Test cloud"), std::string::npos);
        FramesDrawingLast(12);
        Click(question->Button2());
        FramesDrawingLast(30);
        // No sign-in took place, so the provider is still signed out and the second export below
        // has to ask again.
        EXPECT_EQ(provider->logins, 0);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);

        // A world: signed in after the question, written into the temporary archive, uploaded; the upload
        // fails, the failure is shown and the archive is gone.
        RegisterGameTypes();
        // Reset makes the start independent of tables loaded by earlier tests. The types are
        // registered and the tables filled before a world is created from them.
        ContentTableManager::Reset();
        ContentTableManager::Initialize();
        WorldSettings settings;
        settings.Name = "Exported";
        settings.Seed = "export";
        settings.CreationFormatVersion = WorldVersionManager::CurrentWorldFormatVersion();
        // The export takes the directory name that the store chose, not the display name from the
        // settings.
        std::string directory = WorldStore::CreateWorld(settings)->DirectoryName;
        // Set before the export starts, since the upload reads it, possibly on another thread.
        provider->fail = true;
        ExternalContentManager::ExportItem(ExternalContentType::World, directory);
        PickFirstProvider();
        question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        FramesDrawingLast(12);
        Click(question->Button1());
        // Writing the archive and uploading it take an unknown time, so frames run until the
        // provider reports the end and not for a fixed count.
        ASSERT_TRUE(FramesUntil([&] { return provider->done.load(); }));
        auto* failure = Top<MessageDialog>();
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure->TextLabel().Text(), "The line went down.");
        // Exactly one over both exports: the declined question added none and the accepted one
        // added this.
        EXPECT_EQ(provider->logins, 1);
        EXPECT_TRUE(provider->loginProgress);
        EXPECT_EQ(provider->uploadedName, "World Exported.cwworld");
        // ZIP files start with the letters PK. On an empty upload substr(0, 2) gives an empty
        // string and does not throw, so that case shows up as a plain mismatch.
        EXPECT_EQ(provider->uploaded.substr(0, 2), "PK") << "a ZIP archive of the world";
        EXPECT_TRUE(provider->temporaryExisted);
        // Together with the flag above this proves a deletion: the archive was there during the
        // upload and is gone after its failure.
        EXPECT_FALSE(Engine::FileStorage::FileExists(ExternalContentManager::ExportTemporaryPath));
        ContentTableManager::Reset();
    }

    TEST(FolderContentProvider, TakesOnlyPlainFileNamesAndStopsWhenCancelled)
    {
        Tests::TempFolder data;
        setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
        FolderContentProvider provider;
        // Runs one upload and returns "ok" or the error text. The callbacks write to locals by
        // reference, so this relies on the provider calling them before Upload returns.
        auto upload = [&](const std::string& name, std::shared_ptr<CancellableProgress> progress = nullptr)
        {
            std::istringstream stream(std::string(200000, 'x'));
            std::string error;
            bool succeeded = false;
            provider.Upload(
                name, stream, progress, [&] { succeeded = true; },
                [&](const std::exception_ptr& e)
                {
                    try
                    {
                        // An exception_ptr gives no access to its message, so it is rethrown and
                        // caught to read what().
                        std::rethrow_exception(e);
                    }
                    catch (const std::exception& x)
                    {
                        error = x.what();
                    }
                });
            return succeeded ? std::string("ok") : error;
        };
        auto progress = std::make_shared<CancellableProgress>();
        EXPECT_EQ(upload("World One.cwworld", progress), "ok");
        // Exact comparison is fine here: a float holds every whole number up to 16777216, and
        // 200000 is far below that.
        EXPECT_EQ(progress->Total(), 200000.0f);
        EXPECT_EQ(progress->Completed(), 200000.0f);
        EXPECT_EQ(Engine::FileStorage::ReadAllBytes("data:Exports/World One.cwworld").size(), 200000u);
        // Slashes alone are not the problem, as uploads into subfolders work. "a/../../x" goes
        // down one level and up two, ending one above the exports folder, and "a\\b" is a name
        // with a single backslash.
        for (const char* bad : {"", "/", ".", "..", "../Settings.xml", "a/../../x", "a\\b", "data:x", "line\nbreak"})
            EXPECT_NE(upload(bad), "ok") << bad;
        auto cancelled = std::make_shared<CancellableProgress>();
        // Cancelled before the upload begins, so the outcome does not depend on timing.
        cancelled->Cancellation.Cancel();
        EXPECT_EQ(upload("Late.cwtex", cancelled), "The transfer was cancelled.");
        // Only the first upload may remain, which covers the refused names as well as the
        // cancelled transfer.
        EXPECT_EQ(Engine::FileStorage::ListFileNames("data:Exports"), (std::vector<std::string>{"World One.cwworld"}))
            << "nothing half-written is left";
        unsetenv("XDG_DATA_HOME");
    }

    TEST(FolderContentProvider, ListsDownloadsAndUploadsIntoSubfoldersButHasNoLinks)
    {
        Tests::TempFolder data;
        setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
        FolderContentProvider provider;
        std::string error;
        // Shared by all calls below and never cleared, so error holds the text of the latest
        // failure.
        auto failed = [&](const std::exception_ptr& e)
        {
            try
            {
                std::rethrow_exception(e);
            }
            catch (const std::exception& x)
            {
                error = x.what();
            }
        };
        // Nothing exported yet: an empty root.
        bool listed = false;
        // listed turns true only if the success callback runs with no children; a reported failure
        // would leave it false. A missing exports folder thus has to count as empty, not as an
        // error.
        provider.List(
            "/", nullptr, [&](const ExternalContentEntry& root) { listed = root.Children.empty(); }, failed);
        EXPECT_TRUE(listed);

        std::istringstream pack("pack bytes");
        bool uploaded = false;
        // The subfolder does not exist yet, so the upload has to create it. The leading slash
        // means the root of the exports folder, not of the file system.
        provider.Upload(
            "/Packs/Stone.cwtex", pack, nullptr, [&] { uploaded = true; }, failed);
        ASSERT_TRUE(uploaded) << error;
        std::istringstream notes("notes");
        // Given without a leading slash, yet listed below as "/notes.txt". That listing also
        // confirms that this second upload arrived.
        provider.Upload(
            "notes.txt", notes, nullptr, [&] { uploaded = true; }, failed);

        // The entries are copied out of the callbacks, which only receive a reference. The empty
        // path used next names the same root as "/" did above.
        ExternalContentEntry root, packs;
        provider.List(
            "", nullptr, [&](const ExternalContentEntry& e) { root = e; }, failed);
        ASSERT_EQ(root.Children.size(), 2u);
        // The checks go by index, so they also fix the order: the folder first, then the file.
        EXPECT_EQ(root.Children[0].Path, "/Packs");
        EXPECT_EQ(root.Children[0].Type, 1);
        EXPECT_EQ(root.Children[1].Path, "/notes.txt");
        EXPECT_EQ(root.Children[1].Type, 0) << "an extension of no known kind";
        // The length of the text "notes".
        EXPECT_EQ(root.Children[1].Size, 5);
        provider.List(
            "/Packs", nullptr, [&](const ExternalContentEntry& e) { packs = e; }, failed);
        ASSERT_EQ(packs.Children.size(), 1u);
        // Paths are given in full from the root even when a subfolder is listed, so they can be
        // passed to Download as they are.
        EXPECT_EQ(packs.Children[0].Path, "/Packs/Stone.cwtex");
        EXPECT_EQ(packs.Children[0].Type, static_cast<int>(ExternalContentType::TexturePack));
        // The exact time depends on when the test runs, so it is only checked that one was filled
        // in.
        EXPECT_GT(packs.Children[0].Time, ExternalContentEntry::DefaultTime());

        std::string downloaded;
        provider.Download(
            "/Packs/Stone.cwtex", nullptr,
            [&](std::shared_ptr<std::iostream> d) { downloaded.assign(std::istreambuf_iterator<char>(*d), {}); },
            failed);
        EXPECT_EQ(downloaded, "pack bytes");
        // Success would overwrite downloaded with "escaped". The unchanged text therefore shows
        // that no stream was handed out, and the message after it gives the reason.
        provider.Download(
            "/../Settings.xml", nullptr, [&](std::shared_ptr<std::iostream>) { downloaded = "escaped"; }, failed);
        EXPECT_EQ(downloaded, "pack bytes");
        EXPECT_EQ(error, "A path must stay inside the exports folder.");

        EXPECT_FALSE(provider.SupportsLinks());
        // Both outcomes write to error, so the text left from the refused download cannot pass for
        // the answer of this call.
        provider.Link(
            "/notes.txt", nullptr, [&](const std::string&) { error = "linked"; }, failed);
        EXPECT_EQ(error, "Files in the exports folder have no links to share.");
        unsetenv("XDG_DATA_HOME");
    }

    TEST_F(ExportGlTest, AnUploadToAProviderThatSharesFilesEndsWithItsLink)
    {
        auto owned = std::make_unique<TestProvider>();
        TestProvider* provider = owned.get();
        // Signed in from the start, so no question comes between picking the provider and the
        // upload.
        provider->loggedIn = true;
        std::vector<std::unique_ptr<ExternalContentProvider>> providers;
        providers.push_back(std::move(owned));
        ExternalContentManager::ReplaceProviders(std::move(providers));

        ExternalContentManager::ExportItem(ExternalContentType::TexturePack, pack);
        PickFirstProvider();
        // A provider that supports links ends the export with this dialog in place of the message
        // with the size.
        auto* shared = Top<CopiedTextDialog>();
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(provider->uploadedName, pack);
        EXPECT_EQ(shared->TextBox().Text(), "https://example.invalid/shared/" + pack)
            << "the link of the file just uploaded";
        EXPECT_EQ(provider->uploaded, Png(16));
    }
} // namespace ExportGlTests
