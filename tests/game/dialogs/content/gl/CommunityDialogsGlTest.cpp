// The progress dialog, the community user dialog and the choosers of a provider and of a content
// kind, with their shipped layouts, driven with the mouse and the keyboard.
#include "engine/platform/Clipboard.h"
#include "game/dialogs/content/CommunityUserDialog.h"
#include "game/dialogs/content/ContentKindDialog.h"
#include "game/dialogs/content/ExternalContentProviderDialog.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/dialogs/content/PublishLinkDialog.h"
#include "game/online/CancellableProgress.h"
#include "game/online/ExternalContentProvider.h"
#include "game/online/FolderContentProvider.h"
#include "game/shell/content/CommunityUser.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextureAtlas.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/WidgetInputState.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CommunityDialogsGlTests
{
    using namespace Game;
    using Engine::Key;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // It lives outside the fixture so that the two clipboard functions can reach it without a
        // capture. All tests share it, which is why SetUp empties it.
        std::string clipboard;

        // A provider that only has a name, a line about it and whether it gives links.
        class NamedProvider : public ExternalContentProvider
        {
        public:
            // The links flag decides what SupportsLinks answers, and that is what the provider
            // chooser filters by.
            NamedProvider(std::string name, bool links) : name(std::move(name)), links(links) {}
            std::string DisplayName() const override { return name; }
            std::string Description() const override { return "About " + name; }
            bool SupportsLinks() const override { return links; }
            bool RequiresLogin() const override { return false; }
            bool IsLoggedIn() const override { return true; }
            // Success is called before Login returns, so a caller must be ready for the callback
            // inside its own call.
            void Login(std::shared_ptr<CancellableProgress>, std::function<void()> success, Failure) override
            {
                success();
            }
            bool SupportsListing() const override { return false; }
            void Logout() override {}
            // This and the transfers below do nothing and call neither callback, so a caller
            // waiting for an answer would wait for good. The choosers need just the name, the
            // description and the flags.
            void List(const std::string&, std::shared_ptr<CancellableProgress>,
                      std::function<void(const ExternalContentEntry&)>, Failure) override
            {
            }
            void Download(const std::string&, std::shared_ptr<CancellableProgress>,
                          std::function<void(std::shared_ptr<std::iostream>)>, Failure) override
            {
            }
            void Upload(const std::string&, std::istream&, std::shared_ptr<CancellableProgress>, std::function<void()>,
                        Failure) override
            {
            }
            void Link(const std::string&, std::shared_ptr<CancellableProgress>, std::function<void(const std::string&)>,
                      Failure) override
            {
            }

            std::string name;
            bool links;
        };

        // A screen that counts the back and cancel inputs that reach it.
        class CountingScreen : public Screen
        {
        public:
            // The counts add up over frames, so a single key press that gets past a dialog stays
            // visible to a check made later.
            void Update() override
            {
                backs += Input().Back() ? 1 : 0;
                cancels += Input().Cancel() ? 1 : 0;
            }
            int backs = 0;
            int cancels = 0;
        };

        // The tests change state that outlives them: the active user, the user list, the clipboard
        // functions and the content providers. SetUp remembers or replaces what it must, and
        // TearDown puts things back for the tests that follow.
        class CommunityDialogsGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                // The kinds' icons.
                static bool atlases = []
                {
                    // Loaded by the first test that gets here and kept for the rest of the
                    // process.
                    TextureAtlas::LoadAtlases();
                    return true;
                }();
                (void)atlases;
                // Read before the test body runs, because picking a user in the dialog overwrites
                // this setting.
                savedUserId = SettingsManager::ActiveUserId();
                clipboard.clear();
                // The first function reads and the second writes. With both replaced, the tests
                // neither depend on the system's clipboard nor change it.
                Engine::Clipboard::SetPlatform([] { return clipboard; },
                                               [](const std::string& text) { clipboard = text; });
                ShowScreen(screen);
            }

            void TearDown() override
            {
                CommunityUser::UseInstallationUsers();
                SettingsManager::ActiveUserId(savedUserId);
                // Takes away the two functions set in SetUp, so later tests no longer write into
                // this file's string.
                Engine::Clipboard::SetPlatform(nullptr, nullptr);
                // The vector is filled with push_back because an initialiser list would have to
                // copy its elements, and a unique_ptr cannot be copied.
                std::vector<std::unique_ptr<ExternalContentProvider>> providers;
                providers.push_back(std::make_unique<FolderContentProvider>());
                // This runs after every test of the fixture, including those that left the
                // providers alone, so each one ends with the folder provider as the sole entry.
                ExternalContentManager::ReplaceProviders(std::move(providers));
                InterfaceGlTest::TearDown();
            }

            // Returning the dialog with its own type lets a test create, show and keep it in one
            // expression. The frames let it be laid out and drawn before anything is clicked.
            template <typename T> std::shared_ptr<T> Show(std::shared_ptr<T> dialog)
            {
                DialogManager::ShowDialog(nullptr, dialog);
                FramesDrawingLast(12);
                return dialog;
            }

            // The dialog on top, when it is a T.
            template <typename T> T* Top()
            {
                // The last entry is the dialog on top. The result is null both when no dialog is
                // open and when the top one is of another type, so tests can also use it to wait
                // for a dialog to go away. The pointer does not own the dialog.
                auto dialogs = DialogManager::Dialogs();
                return dialogs.Count() > 0 ? dynamic_cast<T*>(dialogs[dialogs.Count() - 1].get()) : nullptr;
            }

            std::shared_ptr<CountingScreen> screen = std::make_shared<CountingScreen>();
            std::string savedUserId;
        };
    } // namespace

    TEST_F(CommunityDialogsGlTest, AProgressDialogShowsTheShareDoneOnlyOnceTheLengthIsKnown)
    {
        auto dialog = Show(std::make_shared<ProgressDialog>("Downloading", false));
        auto& progress = *dialog->Progress();
        EXPECT_EQ(dialog->Message(), "") << "nothing done yet";
        // The test plays the part of the transfer by writing to the progress object; the frame
        // after it gives the dialog the chance to pick up the new numbers.
        progress.Completed(300.0f);
        Frame();
        EXPECT_EQ(dialog->Message(), "300 B received") << "the length is not known yet: no share, no division by zero";
        // 1536 / 1024 is 1.5, so the unit changes to KB and one decimal is shown.
        progress.Completed(1536.0f);
        Frame();
        EXPECT_EQ(dialog->Message(), "1.5 KB received");
        Save(*Picture(), "dialog_progress_received.png");
        progress.Completed(300.0f);
        // Once the total is known the text turns from an amount into a share: 300 / 1200 is 25%.
        progress.Total(1200.0f);
        Frame();
        EXPECT_EQ(dialog->Message(), "25%");
        Save(*Picture(), "dialog_progress.png");

        // An empty title hides its label, a new one shows it again.
        auto* title = FindChild<LabelWidget>(dialog->Children(), "Title");
        dialog->Title("");
        EXPECT_FALSE(title->IsVisible());
        dialog->Title("Uploading");
        EXPECT_TRUE(title->IsVisible());
        EXPECT_EQ(dialog->Title(), "Uploading");
        // No frame runs in between: the button follows at once.
        dialog->CancelEnabled(false);
        EXPECT_FALSE(dialog->CancelButton().IsEnabled());
    }

    TEST_F(CommunityDialogsGlTest, CancelStopsTheTransferAndHidesTheDialogOnlyWhenItWasMadeToHide)
    {
        // The second argument says whether cancel also hides the dialog; here it does not.
        auto kept = Show(std::make_shared<ProgressDialog>("Publishing", false));
        // Neither key closes it, nor reaches the screen below, which would leave while the transfer runs.
        Key(Key::Escape);
        Key(Key::BackButton);
        EXPECT_TRUE(DialogManager::HasDialogs(nullptr));
        // Both counts must be zero as well as the dialog still open: a key could leave the dialog
        // in place and yet reach the screen.
        EXPECT_EQ(screen->backs, 0);
        EXPECT_EQ(screen->cancels, 0);
        EXPECT_FALSE(kept->Progress()->Token().IsCancellationRequested());
        // Cancel merely asks the transfer to stop through the token. The dialog stays up until
        // whoever runs the transfer hides it.
        Click(kept->CancelButton());
        EXPECT_TRUE(kept->Progress()->Token().IsCancellationRequested());
        EXPECT_TRUE(DialogManager::HasDialogs(nullptr)) << "the transfer's failure path hides it";
        // There is no transfer here to end, so the test hides the dialog itself, then lets frames
        // pass before it shows the next one.
        DialogManager::HideDialog(kept.get());
        FramesDrawingLast(12);

        auto hiding = Show(std::make_shared<ProgressDialog>("Signing in", true));
        Click(hiding->CancelButton());
        EXPECT_TRUE(hiding->Progress()->Token().IsCancellationRequested());
        EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
    }

    TEST_F(CommunityDialogsGlTest, TheUserDialogCutsLongTextsAndFollowsASwitchOfUser)
    {
        // The name has exactly 15 characters, the longest that is shown whole, while the
        // identifier has 20 and must be cut. The second user has them the other way round: a name
        // of 16 and an identifier that fits.
        auto fifteen = std::make_shared<CommunityUser>("id-of-the-first-user", "Fifteen letters");
        auto sixteen = std::make_shared<CommunityUser>("short-id", "Sixteen letters!");
        CommunityUser::ReplaceUsers({fifteen, sixteen});
        CommunityUser::SetCurrent(fifteen);
        auto dialog = Show(std::make_shared<CommunityUserDialog>());
        Save(*Picture(), "dialog_community_user.png");
        EXPECT_EQ(dialog->NameLabel().Text(), "Fifteen letters") << "15 characters are shown whole";
        EXPECT_EQ(dialog->IdLabel().Text(), "id-of-the-first...");
        EXPECT_TRUE(dialog->CopyButton().IsEnabled());
        EXPECT_TRUE(dialog->PublishButton().IsEnabled());

        Click(dialog->CopyButton());
        // The copy takes the identifier from the user and not from the label, whose text is cut.
        EXPECT_EQ(clipboard, "id-of-the-first-user") << "the whole identifier";

        // The switch offers every user by name; the pick becomes current and is kept in the settings.
        Click(dialog->SwitchUserButton());
        auto* list = Top<ListSelectionDialog>();
        // The pointer is used right below, so a missing list has to end the test here.
        ASSERT_NE(list, nullptr);
        FramesDrawingLast(12);
        ASSERT_EQ(list->List().Items().Count(), 2);
        // The rows keep the order given to ReplaceUsers, so index 1 is the second user.
        Click(*list->List().Children()[1]);
        // The list closes over some frames. After this wait its pointer is not used again, as the
        // manager may have let go of the dialog.
        ASSERT_TRUE(FramesUntil([&] { return Top<ListSelectionDialog>() == nullptr; }));
        EXPECT_EQ(SettingsManager::ActiveUserId(), "short-id");
        EXPECT_EQ(CommunityUser::Current(), sixteen);
        // The user dialog stayed open beneath the list; one frame later its labels show the new
        // user.
        Frame();
        EXPECT_EQ(dialog->NameLabel().Text(), "Sixteen letters...") << "16 characters: 15 and the ellipsis";
        EXPECT_EQ(dialog->IdLabel().Text(), "short-id");

        // Characters, not bytes, are counted.
        EXPECT_EQ(
            CommunityUserDialog::Shorten("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"),
            "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3"
            "\xa9\xc3\xa9\xc3\xa9");
        // The exclamation mark is the sixteenth character and brings on the cut. The others take
        // two bytes each, so a cut after 15 bytes would fall in the middle of the eighth and leave
        // broken UTF-8.
        EXPECT_EQ(
            CommunityUserDialog::Shorten("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9!"),
            "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3"
            "\xa9\xc3\xa9\xc3\xa9...");

        // Publish opens the publish dialog for the current user, empty, over the same parent.
        Click(dialog->PublishButton());
        auto* publish = Top<PublishLinkDialog>();
        ASSERT_NE(publish, nullptr);
        // The identifier of the user picked above is expected, not that of the user who was
        // current when the dialog opened.
        EXPECT_EQ(publish->User(), "short-id");
        EXPECT_EQ(publish->LinkBox().Text(), "");
        EXPECT_EQ(publish->ParentWidget(), dialog->ParentWidget());
        FramesDrawingLast(12);
        Key(Key::Escape);
        FramesDrawingLast(12);
        // Escape closes the publish dialog alone, and the very same user dialog is on top again.
        ASSERT_EQ(Top<CommunityUserDialog>(), dialog.get());

        // The close button and the cancel key close it.
        Click(dialog->CloseButton());
        EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
        FramesDrawingLast(12);
        // The first dialog is closed by now, so the key is tried on a new one.
        Show(std::make_shared<CommunityUserDialog>());
        Key(Key::Escape);
        EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
    }

    TEST_F(CommunityDialogsGlTest, WithoutAUserTheDialogShowsThePlaceholderAndCopiesNothing)
    {
        // With an empty list there is no current user for the dialog to show.
        CommunityUser::ReplaceUsers({});
        auto dialog = Show(std::make_shared<CommunityUserDialog>());
        const std::string& placeholder = TextTable::Get("CommunityUser.NoUser");
        EXPECT_EQ(dialog->NameLabel().Text(), placeholder);
        EXPECT_EQ(dialog->IdLabel().Text(), placeholder);
        EXPECT_FALSE(dialog->CopyButton().IsEnabled());
        EXPECT_FALSE(dialog->PublishButton().IsEnabled());
        // Both buttons are disabled, so the clicks must have no effect: the clipboard stays empty
        // and the count of dialogs stays at 1, the user dialog itself.
        Click(dialog->CopyButton());
        Click(dialog->PublishButton());
        EXPECT_EQ(clipboard, "");
        EXPECT_EQ(DialogManager::Dialogs().Count(), 1) << "nothing was opened";
    }

    TEST_F(CommunityDialogsGlTest, TheProviderChooserOffersOnlyProvidersThatGiveLinksWhenAsked)
    {
        std::vector<std::unique_ptr<ExternalContentProvider>> providers;
        // The provider without links comes first, so a filter that merely kept the first entry
        // would be found out.
        providers.push_back(std::make_unique<NamedProvider>("Plain folder", false));
        providers.push_back(std::make_unique<NamedProvider>("Linking cloud", true));
        ExternalContentManager::ReplaceProviders(std::move(providers));

        // Built but not shown: its list is filled by the constructor, and with false as the second
        // argument nothing is filtered out.
        ExternalContentProviderDialog all("Choose", false, nullptr);
        EXPECT_EQ(all.List().Items().Count(), 2);
        EXPECT_EQ(all.ContentSize().X, 700.0f);

        ExternalContentProvider* picked = nullptr;
        // With true, providers whose SupportsLinks is false are left out, which leaves one of the
        // two.
        auto capable = Show(std::make_shared<ExternalContentProviderDialog>(
            "Share with", true, [&](ExternalContentProvider* provider) { picked = provider; }));
        Save(*Picture(), "dialog_provider_chooser.png");
        ASSERT_EQ(capable->List().Items().Count(), 1);
        auto* item = capable->List().Children()[0]->AsContainer();
        EXPECT_EQ(FindChild<LabelWidget>(item->Children(), "Name")->Text(), "Linking cloud");
        EXPECT_EQ(FindChild<LabelWidget>(item->Children(), "Description")->Text(), "About Linking cloud");
        Click(*capable->List().Children()[0]);
        // The pick does not have to arrive within the click, so frames run until the callback has
        // set the pointer.
        ASSERT_TRUE(FramesUntil([&] { return picked != nullptr; }));
        // Row 0 of the filtered list is provider 1 of the full one, so a row number must not be
        // used as a provider index. The pointer is the manager's own object, not a copy.
        EXPECT_EQ(picked, ExternalContentManager::Providers()[1].get());
    }

    TEST_F(CommunityDialogsGlTest, TheKindChooserOffersOnlyTheKindsThatCanBeImported)
    {
        // Neither the unknown kind nor folders are ever offered.
        EXPECT_EQ(ContentKindDialog::Kinds(),
                  (std::vector<ExternalContentType>{ExternalContentType::World, ExternalContentType::TexturePack,
                                                    ExternalContentType::Skin, ExternalContentType::DesignPack}));
        // An optional keeps "nothing picked yet" apart from every kind, so no kind has to serve as
        // a marker.
        std::optional<ExternalContentType> picked;
        auto dialog =
            Show(std::make_shared<ContentKindDialog>("Kind", [&](ExternalContentType kind) { picked = kind; }));
        Save(*Picture(), "dialog_content_kind.png");
        ASSERT_EQ(dialog->List().Children().Count(), 4);
        // The rows follow the order of Kinds(), so index 2 is the skin.
        auto* item = dialog->List().Children()[2]->AsContainer();
        EXPECT_EQ(FindChild<LabelWidget>(item->Children(), "Name")->Text(),
                  ExternalContentManager::GetEntryTypeDescription(ExternalContentType::Skin));
        // The icon comes from the atlases loaded in SetUp.
        EXPECT_NE(FindChild<ImageWidget>(item->Children(), "Icon")->Subtexture(), nullptr);
        Click(*dialog->List().Children()[2]);
        ASSERT_TRUE(FramesUntil([&] { return picked.has_value(); }));
        EXPECT_EQ(picked, ExternalContentType::Skin);
    }
} // namespace CommunityDialogsGlTests
