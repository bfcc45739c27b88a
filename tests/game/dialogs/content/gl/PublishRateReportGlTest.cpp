// The dialogs that send to the community service, with their shipped layouts, driven with the mouse
// against the local test server: publishing a link (the name proposed from it, the kind, success
// closing the dialog and failure keeping it open), rating with the stars, and reporting for one
// reason after a confirmation, in a new order of the reasons at every opening.
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/dialogs/content/ContentKindDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/dialogs/content/PublishLinkDialog.h"
#include "game/dialogs/content/RateDialog.h"
#include "game/dialogs/content/ReportDialog.h"
#include "game/online/CommunityContentClient.h"
#include "game/online/WebRequests.h"
#include "game/shell/content/CommunityUser.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextureAtlas.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/CheckBoxWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/LinkLabelWidget.h"
#include "game/ui/controls/StarRatingWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/support/OnlineTestServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace PublishRateReportGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // Encodes a square of one colour as PNG in memory. The bytes come back as a string, so a
        // test can both put them on the server and compute the expected hash and size from the
        // same data.
        std::string Png(int size)
        {
            std::ostringstream out;
            Engine::ImageFile::Save(Engine::Image(size, size, Engine::Color(90, 140, 90, 255)), out,
                                    Engine::ImageFileFormat::Png, true);
            return out.str();
        }

        // The fixture points the community client at a local server, the data home at a temporary
        // folder and the user list at one known player. These settings are static and outlive a
        // test, so TearDown has to put back what SetUp changes.
        class PublishRateReportGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                // A function-local static is initialised once per process, so the atlases are
                // loaded by the first test that gets here and shared by the later ones. The lambda
                // returns a value just to have something to initialise the static with.
                static bool atlases = []
                {
                    TextureAtlas::LoadAtlases();
                    return true;
                }();
                (void)atlases;
                // The data home is moved before the pack manager starts, so that whatever the
                // manager looks up there is looked up in the temporary folder.
                dataHome.Set(data.Path());
                TexturePackManager::Initialize();
                CommunityContentClient::ResetState();
                // The service lives under /community on the test server, while the tests take the
                // links to rate and publish from /files on the same server.
                SettingsManager::CommunityServiceAddress(server.Address("/community"));
                // The probe reports a network whatever the machine has, so the requests do not
                // depend on its connection.
                WebRequests::NetworkProbe = [] { return true; };
                // The id player-7 comes back as UserId in the server's state, and the tests
                // compare it there literally.
                user = std::make_shared<CommunityUser>("player-7", "Seven");
                CommunityUser::ReplaceUsers({user});
                ShowScreen(screen);
            }

            void TearDown() override
            {
                // The interface goes down first, while the probe, the service address and the data
                // home are still in place for anything it does on the way out.
                InterfaceGlTest::TearDown();
                WebRequests::NetworkProbe = nullptr;
                CommunityContentClient::ResetState();
                CommunityUser::UseInstallationUsers();
                SettingsManager::CommunityServiceAddress(savedAddress);
                dataHome.Restore();
            }

            // Shows the dialog without a parent widget and runs twelve frames so that it is fully
            // open before it is clicked. The caller's shared pointer keeps the dialog alive after
            // it closes, so its address can still be passed to Shown.
            template <typename T> std::shared_ptr<T> Show(std::shared_ptr<T> dialog)
            {
                DialogManager::ShowDialog(nullptr, dialog);
                FramesDrawingLast(12);
                return dialog;
            }

            // The dialog on top once it is a T, after at most 20 s: requests and imports run on tasks of
            // their own.
            template <typename T> T* Top()
            {
                // Stays null when the wait runs out, which is why callers assert on the result
                // before using it. The pointer is borrowed from the dialog manager's list and owns
                // nothing.
                T* found = nullptr;
                auto start = std::chrono::steady_clock::now();
                // The check also stores what it found, so the value returned is that of its last
                // call. It runs before the first frame, so a fitting dialog that is already on top
                // is returned without advancing the interface.
                auto check = [&]
                {
                    auto dialogs = DialogManager::Dialogs();
                    // The last dialog in the list is the top one. The cast gives null for another
                    // type, so a progress dialog on top simply keeps the wait going until the
                    // message box replaces it.
                    found = dialogs.Count() > 0 ? dynamic_cast<T*>(dialogs[dialogs.Count() - 1].get()) : nullptr;
                    return found != nullptr;
                };
                while (!check() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
                {
                    // The short sleep gives the tasks processor time, and the frame after it lets
                    // the interface take up their results.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    Frame();
                }
                return found;
            }

            // The kind picked from the dialog's chooser, as a player picks it: the row of the kind.
            void ChooseKind(PublishLinkDialog& dialog, int row, ExternalContentType kind)
            {
                // The method returns void because the ASSERT macros leave with a plain return. A
                // failure inside it is recorded but does not stop the calling test.
                Click(dialog.KindButton());
                auto* kinds = Top<ContentKindDialog>();
                ASSERT_NE(kinds, nullptr);
                // The chooser must be fully open before its row is clicked.
                FramesDrawingLast(12);
                // The row is an index into the list's child widgets. The tests use row 1 for a
                // texture pack and row 2 for a skin.
                Click(*kinds->List().Children()[static_cast<std::size_t>(row)]);
                // The choice may arrive some frames after the click, so the dialog's kind is
                // awaited instead of read at once.
                ASSERT_TRUE(FramesUntil([&] { return dialog.Kind() == kind; }));
                FramesDrawingLast(12);
            }

            // Compares addresses, so two dialogs of the same type are told apart. A dialog that
            // has left the manager's list counts as not shown even while the test still holds it.
            bool Shown(const Dialog* dialog)
            {
                for (const auto& shown : DialogManager::Dialogs())
                    if (shown.get() == dialog)
                        return true;
                return false;
            }

            // How many times the text is in what the server received.
            int InState(const std::string& text) const { return server.CountInState(text); }

            // Frames until no dialog but the given ones is shown and the server has had time to answer.
            void Settle()
            {
                // A fixed run of 30 frames with 5 ms of sleep before each, so at least 150 ms, and
                // no condition is checked. It comes before assertions that something did not
                // happen, to give a late request time to show up.
                for (int i = 0; i < 30; ++i)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    Frame();
                }
            }

            // Members are destroyed in reverse order, so the data home setting goes before the
            // folder it points to, and the server goes last.
            Tests::OnlineTestServer server;
            Tests::TempFolder data;
            Tests::DataHomeSetting dataHome;
            // Read while the fixture is constructed, which is before SetUp replaces the address,
            // so this holds the value TearDown has to restore.
            std::string savedAddress = SettingsManager::CommunityServiceAddress();
            std::shared_ptr<CommunityUser> user;
            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
        };
    } // namespace

    TEST_F(PublishRateReportGlTest, TheNameIsProposedFromTheLinkWithoutItsQueryAndEscapes)
    {
        struct Case
        {
            const char* link;
            const char* name;
        };
        // The name is the last path segment, cut at the first ? or & whichever comes first, and
        // then unescaped: %20 becomes a space and %2B a plus that stays a plus. In the second link
        // the cut falls at the &, although a ? follows. A link with nothing before its query is
        // returned whole, and an empty link gives an empty name.
        const Case cases[] = {
            {"https://files.example.invalid/shared/Red%20Castle.cwworld?dl=1", "Red Castle.cwworld"},
            {"https://files.example.invalid/a/Pack.png&x=1?y=2", "Pack.png"},
            {"https://files.example.invalid/a/b/Skin%2B1.cwskin", "Skin+1.cwskin"},
            {"?only=query", "?only=query"},
            {"", ""},
        };
        for (const Case& c : cases)
            EXPECT_EQ(PublishLinkDialog::NameFromLink(c.link), c.name) << c.link;

        // Typing a link fills the name without its extension; a name given at the start is kept.
        PublishLinkDialog typed(user->Id, "", "");
        // The dialog is not shown here. Setting the text is enough to propose the name, with no
        // frame in between.
        typed.LinkBox().Text("https://files.example.invalid/shared/Red%20Castle.cwworld?dl=1");
        EXPECT_EQ(typed.NameBox().Text(), "Red Castle");
        // The link alone would propose the name Pack, so this shows that a name passed to the
        // constructor wins.
        PublishLinkDialog named(user->Id, "https://files.example.invalid/Pack.png", "My own name");
        EXPECT_EQ(named.LinkBox().Text(), "https://files.example.invalid/Pack.png");
        EXPECT_EQ(named.NameBox().Text(), "My own name");
        EXPECT_EQ(named.Kind(), ExternalContentType::TexturePack) << "until the player chooses";
    }

    TEST_F(PublishRateReportGlTest, PublishingNeedsALinkAndANameAndTheKindComesFromTheChooser)
    {
        auto dialog = Show(std::make_shared<PublishLinkDialog>(user->Id, "", ""));
        EXPECT_FALSE(dialog->PublishButton().IsEnabled());
        dialog->LinkBox().Text("   ");
        dialog->NameBox().Text("  ");
        // The button is read after a frame here and below, so that a state worked out during the
        // update is current.
        Frame();
        EXPECT_FALSE(dialog->PublishButton().IsEnabled()) << "spaces are no link and no name";
        // The link is set before the name because a new link can propose a name. In this order the
        // blank name is what the button sees.
        dialog->LinkBox().Text(" https://files.example.invalid/x.png ");
        dialog->NameBox().Text("   ");
        Frame();
        EXPECT_FALSE(dialog->PublishButton().IsEnabled());
        // Just the name changes here, so the button turning on also shows that spaces around the
        // link do not disqualify it.
        dialog->NameBox().Text("X");
        Frame();
        EXPECT_TRUE(dialog->PublishButton().IsEnabled());
        EXPECT_EQ(dialog->KindLabel().Text(),
                  ExternalContentManager::GetEntryTypeDescription(ExternalContentType::TexturePack));

        ChooseKind(*dialog, 2, ExternalContentType::Skin);
        EXPECT_EQ(dialog->KindLabel().Text(),
                  ExternalContentManager::GetEntryTypeDescription(ExternalContentType::Skin));
        // Picking a kind closes the chooser and leaves the publishing dialog underneath open.
        EXPECT_TRUE(Shown(dialog.get()));
        Save(*Picture(), "dialog_publish_link.png");
    }

    TEST_F(PublishRateReportGlTest, ALinkToAWorldIsPublishedAsAWorldUntilTheKindIsChosen)
    {
        auto dialog = Show(std::make_shared<PublishLinkDialog>(user->Id, "", ""));
        // Enters the link as a player does: the click opens the platform's text entry, and
        // finishing that entry hands the text to the box. The assertion in here leaves the lambda,
        // not the test.
        auto type = [&](const std::string& link)
        {
            Click(dialog->LinkBox());
            ASSERT_NE(entry, nullptr);
            entry->Finish(link);
            Frames(2);
        };
        auto kindText = [](ExternalContentType kind) { return ExternalContentManager::GetEntryTypeDescription(kind); };
        // The kind the link's file names, as Download takes it; a link that names none keeps the last.
        type("https://files.example.invalid/shared/Foggy%20Lake.cwworld?dl=1");
        // The extension is recognised although a query follows it in the link.
        EXPECT_EQ(dialog->Kind(), ExternalContentType::World);
        EXPECT_EQ(dialog->KindLabel().Text(), kindText(ExternalContentType::World));
        Save(*Picture(), "dialog_publish_link_world.png");
        type("https://files.example.invalid/a/Boots.cwskin");
        EXPECT_EQ(dialog->Kind(), ExternalContentType::Skin);
        type("https://files.example.invalid/a/notes.txt");
        // The extension txt names no kind, so the skin of the link before stays. The dialog does
        // not fall back to the texture pack it started with.
        EXPECT_EQ(dialog->Kind(), ExternalContentType::Skin);

        // Once the player has chosen, the link no longer changes it.
        ChooseKind(*dialog, 1, ExternalContentType::TexturePack);
        type("https://files.example.invalid/shared/Other.cwworld");
        // The world extension would have switched the kind, as it did for the first link, had the
        // chooser not been used.
        EXPECT_EQ(dialog->Kind(), ExternalContentType::TexturePack);
        EXPECT_EQ(dialog->KindLabel().Text(), kindText(ExternalContentType::TexturePack));
    }

    TEST_F(PublishRateReportGlTest, AFailedPublicationKeepsTheDialogAndASuccessfulOneClosesItWhenTold)
    {
        // A link that leads nowhere: the error is told and the dialog stays with its texts.
        std::string missing = server.Address("/files/Missing.png");
        // Nothing was put on the server under this name, so fetching the link fails.
        auto dialog = Show(std::make_shared<PublishLinkDialog>(user->Id, missing, "Gone"));
        Click(dialog->PublishButton());
        // While the request runs a progress dialog may be on top. The wait passes over it until a
        // message box appears.
        auto* error = Top<MessageDialog>();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->TitleLabel().Text(), TextTable::Get("PublishLink.FailedTitle"));
        EXPECT_FALSE(error->TextLabel().Text().empty());
        Click(error->Button1());
        FramesDrawingLast(12);
        EXPECT_TRUE(Shown(dialog.get()));
        EXPECT_EQ(dialog->LinkBox().Text(), missing);
        EXPECT_EQ(dialog->NameBox().Text(), "Gone");
        EXPECT_EQ(DialogManager::Dialogs().Count(), 1) << "the progress dialog is gone too";
        // The service got no publish action at all, so the failure came before anything was
        // announced to it.
        EXPECT_EQ(InState("\"Action\": \"publish\""), 0) << server.State();

        // The corrected link publishes; the dialog goes once the news is dismissed.
        std::string png = Png(32);
        // The file has to be on the server before the button is clicked, because publishing
        // fetches the link for its size and hash.
        server.PutFile("Moss.png", png);
        std::string link = server.Address("/files/Moss.png");
        dialog->LinkBox().Text(link);
        // Set after the link, since a new link can propose a name of its own.
        dialog->NameBox().Text("Moss");
        Frame();
        Click(dialog->PublishButton());
        auto* done = Top<MessageDialog>();
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->TitleLabel().Text(), TextTable::Get("PublishLink.DoneTitle"));
        EXPECT_TRUE(Shown(dialog.get())) << "until the news is dismissed";
        // Computed from the very bytes that were served, so the comparison below fails if the
        // download or the hashing alters them.
        std::string hash = CommunityContentClient::ComputeHash(std::vector<std::uint8_t>(png.begin(), png.end()));
        // The whole list is compared as text, brackets included, so the order of the fields
        // matters and a second published entry would break the match. The size travels as a
        // string, not as a number.
        EXPECT_EQ(InState("\"published\": [{\"Hash\": \"" + hash + "\", \"Name\": \"Moss\", \"Size\": \"" +
                          std::to_string(png.size()) + "\", \"Type\": \"TexturePack\", \"Url\": \"" + link +
                          "\", \"UserId\": \"player-7\"}]"),
                  1)
            << server.State();
        Click(done->Button1());
        FramesDrawingLast(12);
        EXPECT_FALSE(Shown(dialog.get()));
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);
    }

    TEST_F(PublishRateReportGlTest, ARatingNeedsAStarAndIsSentAsAWholeNumber)
    {
        // No file is put at this address. A rating sends the address as text and needs no
        // download.
        std::string address = server.Address("/files/Sky.cwworld");
        auto dialog = Show(std::make_shared<RateDialog>(address, "Sky Island", user->Id));
        Save(*Picture(), "dialog_rate.png");
        EXPECT_EQ(dialog->NameLabel().Text(), "Sky Island");
        EXPECT_FALSE(dialog->RateButton().IsEnabled());
        // A click on the disabled button must neither send nor close.
        Click(dialog->RateButton());
        EXPECT_TRUE(Shown(dialog.get()));

        // The middle of the third star.
        StarRatingWidget& stars = dialog->Rating();
        // With five equal stars the third covers 0.4 to 0.6 of the width, so half the width is its
        // middle. The point is converted to screen coordinates because the mouse input is given in
        // them.
        Engine::Vector2 third =
            stars.WidgetToScreen(Engine::Vector2(stars.ActualSize().X * 0.5f, stars.ActualSize().Y / 2));
        Engine::Point2 at(static_cast<int>(third.X), static_cast<int>(third.Y));
        // Press and release go into separate frames, so the widget sees the button held and then
        // let go. The move comes first to place the pointer over the star.
        Frame(
            [at]
            {
                Engine::Mouse::ProcessMouseMove(at);
                Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, at);
            });
        Frame([at] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, at); });
        EXPECT_EQ(stars.Rating(), 3.0f);
        Frame();
        EXPECT_TRUE(dialog->RateButton().IsEnabled());
        Click(dialog->RateButton());
        // Unlike the publishing dialog, this one closes at the click and does not wait for the
        // server.
        EXPECT_FALSE(Shown(dialog.get()));
        // The rating is a float in the widget but must arrive as 3, without a decimal point.
        const std::string sent = "\"feedback\": [{\"Feedback\": \"Rating\", \"FeedbackValue\": \"3\", \"Url\": \"" +
                                 address + "\", \"UserId\": \"player-7\"}]";
        ASSERT_TRUE(FramesUntil([&] { return InState(sent) == 1; }, 1200)) << server.State();
        ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }, 1200))
            << "the progress dialog goes";

        // A second rating of the same item fails quietly: nothing is told, nothing more is sent.
        CommunityContentClient::AlreadySentDelay = 10;
        auto again = Show(std::make_shared<RateDialog>(address, "Sky Island", user->Id));
        // Set directly instead of clicked, and to another value than before, so a second rating
        // that got through could not be mistaken for the first.
        again->Rating().Rating(5.0f);
        Frame();
        Click(again->RateButton());
        ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }, 1200));
        // The delay is static, so the short value used to speed up this step must not stay in
        // force.
        CommunityContentClient::AlreadySentDelay = 1500;
        Settle();
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);
        // The text ends with the closing bracket of the list. Another entry would break the match
        // and make the count 0, so a count of 1 means that the first rating is still the single
        // one.
        EXPECT_EQ(InState(sent), 1) << server.State();
    }

    TEST_F(PublishRateReportGlTest, TheReportLinkLeadsToTheReportOnlyWithACurrentUser)
    {
        std::string address = server.Address("/files/Sky.cwworld");
        // With no users at all, the id given to the dialog matches nobody, and the link must do
        // nothing.
        CommunityUser::ReplaceUsers({});
        auto dialog = Show(std::make_shared<RateDialog>(address, "Sky Island", "someone"));
        Click(dialog->ReportLink());
        FramesDrawingLast(12);
        EXPECT_TRUE(Shown(dialog.get()));
        EXPECT_EQ(DialogManager::Dialogs().Count(), 1);

        CommunityUser::ReplaceUsers({user});
        // The same dialog is used again, so the current user is looked up at the click and not
        // when the dialog is built.
        Click(dialog->ReportLink());
        auto* report = Top<ReportDialog>();
        ASSERT_NE(report, nullptr);
        // The report takes the place of the rating dialog instead of stacking on it.
        EXPECT_FALSE(Shown(dialog.get()));
        EXPECT_EQ(report->NameLabel().Text(), "Sky Island");
    }

    TEST_F(PublishRateReportGlTest, AReportNeedsExactlyOneReasonAndIsSentOnlyWhenConfirmed)
    {
        std::string address = server.Address("/files/Sky.cwworld");
        auto dialog = Show(std::make_shared<ReportDialog>(address, "Sky Island", user->Id));
        // The positions used below, 1 and 4, lie within these nine choices.
        ASSERT_EQ(dialog->Choices().size(), 9u);
        EXPECT_FALSE(dialog->SendButton().IsEnabled());
        Click(*dialog->Choices()[1]);
        Click(*dialog->Choices()[4]);
        Frame();
        EXPECT_FALSE(dialog->SendButton().IsEnabled()) << "two reasons";
        // A second click clears the box again, which leaves choice 4 as the one reason.
        Click(*dialog->Choices()[1]);
        Frame();
        EXPECT_TRUE(dialog->SendButton().IsEnabled());
        Save(*Picture(), "dialog_report.png");
        // The key is kept because the next opening shuffles the reasons, so position 4 will
        // probably hold another one. The cast throws if the tag holds anything but a string.
        std::string key = std::any_cast<std::string>(dialog->Choices()[4]->Tag());

        // Refused: nothing is sent.
        Click(dialog->SendButton());
        auto* question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        // The report dialog makes way for the question, so refusing leads back to no dialog at
        // all.
        EXPECT_FALSE(Shown(dialog.get()));
        Click(question->Button2());
        // Time for a request that should not have been made to reach the server before the count
        // is taken.
        Settle();
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);
        EXPECT_EQ(InState("\"Action\": \"feedback\""), 0) << server.State();

        // Confirmed: the reason's key goes as text feedback.
        auto second = Show(std::make_shared<ReportDialog>(address, "Sky Island", user->Id));
        // Finds the same reason again by its key, wherever this opening has placed it.
        for (CheckBoxWidget* choice : second->Choices())
            if (std::any_cast<std::string>(choice->Tag()) == key)
                Click(*choice);
        Frame();
        Click(second->SendButton());
        question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        Click(question->Button1());
        const std::string sent = "\"feedback\": [{\"Feedback\": \"Report\", \"FeedbackValue\": \"" + key +
                                 "\", \"Url\": \"" + address + "\", \"UserId\": \"player-7\"}]";
        ASSERT_TRUE(FramesUntil([&] { return InState(sent) == 1; }, 1200)) << server.State();
        ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }, 1200))
            << "the progress dialog goes";
    }

    TEST_F(PublishRateReportGlTest, TheFirstEightReasonsComeInVaryingOrdersAndTheNinthIsAlwaysLast)
    {
        const std::vector<std::string>& keys = ReportDialog::ReasonKeys();
        std::set<std::vector<std::string>> orders;
        for (int opening = 0; opening < 12; ++opening)
        {
            // The dialogs are built but not shown, so the order must already be settled in the
            // constructor.
            ReportDialog dialog("https://example.invalid/x", "X", user->Id);
            std::vector<std::string> order;
            for (CheckBoxWidget* choice : dialog.Choices())
                order.push_back(std::any_cast<std::string>(choice->Tag()));
            ASSERT_EQ(order.size(), 9u);
            EXPECT_EQ(order.back(), keys.back());
            // Compared as sets, so the order does not matter: no reason may be lost or unknown.
            // Together with the size of nine this also rules out a duplicate.
            EXPECT_EQ(std::set<std::string>(order.begin(), order.end()),
                      std::set<std::string>(keys.begin(), keys.end()));
            orders.insert(order);
        }
        // Eight reasons can stand in 8! = 40320 orders, so twelve openings nearly always differ.
        // Asking for six leaves ample room for chance repeats, while a fixed order would give 1.
        EXPECT_GE(orders.size(), 6u) << "twelve openings of 40320 possible orders";
    }
} // namespace PublishRateReportGlTests
