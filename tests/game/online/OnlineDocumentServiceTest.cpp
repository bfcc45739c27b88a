// The online document: downloaded as a ZIP archive from the local test server, kept in the settings,
// fetched at most every 8 hours by a fixed clock.
#include "game/online/OnlineDocumentService.h"

#include "engine/platform/Time.h"
#include "game/common/ZipArchive.h"
#include "game/online/WebRequests.h"
#include "game/shell/SettingsManager.h"
#include "tests/game/online/OnlineTestSupport.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/support/OnlineTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>

namespace OnlineDocumentServiceTests
{
    using Game::OnlineDocumentService;
    using Game::SettingsManager;

    namespace
    {
        // Builds a ZIP archive in memory from pairs of entry name and text, and returns its bytes
        // in the form PutFile takes.
        std::vector<std::uint8_t> MakeZip(const std::vector<std::pair<std::string, std::string>>& entries)
        {
            std::stringstream stream;
            {
                auto archive = Game::ZipArchive::Create(stream);
                for (const auto& [name, text] : entries)
                {
                    // AddEntry reads its content from a stream, so the text is wrapped in one.
                    std::istringstream source(text);
                    archive->AddEntry(name, source);
                }
                // A ZIP archive ends with its directory, so it has to be closed before the bytes
                // are taken from the stream.
                archive->Close();
            }
            std::string bytes = stream.str();
            return {bytes.begin(), bytes.end()};
        }

        // Puts the items into a whole document with an XML declaration before it and stray text
        // after it. Strict XML would not allow the latter, so a parse that succeeds shows that
        // only the part up to the end marker is used.
        std::string News(const std::string& items)
        {
            return "<?xml version=\"1.0\"?>\n<News Version=\"1\">" + items + "</News>\ntrailing";
        }

        // The first item is plain text with a backslash and an n as two separate characters; the
        // second holds an element, which is offered as a layout. Duration ends up in the item's
        // Value.
        const std::string TwoItems = News("<Item Duration=\"5\">Hello\\nWorld</Item>"
                                          "<Item Duration=\"2.5\"><LabelWidget Text=\"From a layout\" /></Item>");

        // The service, the settings and the frame times are shared by the whole process, so the
        // fixture puts them back both before and after a test.
        class OnlineDocumentServiceTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // The reset comes first, because it would otherwise wipe the address set below.
                SettingsManager::ResetToDefaults();
                OnlineDocumentService::Reset();
                // The service reads the time through this function, so a test moves the clock by
                // assigning to now.
                OnlineDocumentService::Clock = [this] { return now; };
                SettingsManager::OnlineDocumentAddress(server.Address("/files/news.zip"));
                changed = OnlineDocumentService::DocumentChanged.Add([this] { ++changes; });
            }

            void TearDown() override
            {
                // The function holds a pointer to this fixture and must not outlive it.
                OnlineDocumentService::Clock = nullptr;
                OnlineDocumentService::Reset();
                SettingsManager::ResetToDefaults();
                Engine::Time::FrameDuration = 0.0f;
                Engine::Time::FrameStartTime = 0.0;
            }

            // One frame; `poll` makes it the frame in which the 2-second check comes round.
            void Frame(bool poll)
            {
                // The poll falls due when a frame crosses a multiple of 2 seconds. A frame of 0.01
                // s starting at 2.005 has just passed 2.0; one starting at 2.5 is far from the
                // next multiple.
                Engine::Time::FrameDuration = 0.01f;
                Engine::Time::FrameStartTime = poll ? 2.005 : 2.5;
                OnlineDocumentService::Update();
            }

            // Polls, and waits for a download when one starts; true when one ran.
            bool PollAndWait()
            {
                // Starting a download moves the next check time, even if the download fails later.
                // An unchanged time therefore means that none was started.
                Engine::DateTime before = SettingsManager::NextOnlineCheckTime();
                Frame(true);
                if (SettingsManager::NextOnlineCheckTime() == before)
                    return false;
                auto download = OnlineDocumentService::LastDownload();
                EXPECT_TRUE(download.valid());
                if (download.valid())
                {
                    // Waiting zero seconds only asks whether the future is ready, so the pump
                    // keeps running in between instead of being blocked.
                    EXPECT_TRUE(OnlineTests::PumpUntil(
                        [&] { return download.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
                }
                // Work queued for the main thread runs here and delivers the result; the plain
                // frame after it lets Update parse the stored text. Without these two steps a
                // caller would still see the old document.
                Engine::Dispatcher::BeforeFrame();
                Frame(false);
                return true;
            }

            GameTests::UserDataFolder userData;
            OnlineTests::OnlineScope scope;
            Tests::OnlineTestServer server;
            // An arbitrary fixed moment, so the expected check times can be worked out exactly.
            Engine::DateTime now{Engine::DateTime(639000000000000000, Engine::DateTimeKind::Local)};
            int changes = 0;
            Engine::Event<>::Token changed = 0;
        };
    } // namespace

    TEST_F(OnlineDocumentServiceTest, DownloadsTheArchiveAndOffersItsDocument)
    {
        // The wanted entry is second and its name is in a different case from News.xml, so it must
        // be found by name, ignoring case, and not by position.
        server.PutFile("news.zip", MakeZip({{"Other.txt", "not this"}, {"news.XML", TwoItems}}));
        ASSERT_TRUE(PollAndWait());
        EXPECT_EQ(SettingsManager::NextOnlineCheckTime(), now.AddHours(8.0));
        // The stored text is the entry as downloaded, including what stands outside the document;
        // parsing does not trim it.
        EXPECT_EQ(SettingsManager::OnlineCheckState(), TwoItems);
        const auto& document = OnlineDocumentService::Document();
        ASSERT_TRUE(document);
        ASSERT_EQ(document->Items.size(), 2u);
        EXPECT_EQ(document->Items[0].Value, 5.0f);
        // The parser leaves the backslash and the n as they are and makes no line break of them.
        EXPECT_EQ(document->Items[0].Text, "Hello\\nWorld");
        EXPECT_FALSE(document->Items[0].Layout);
        EXPECT_EQ(document->Items[1].Value, 2.5f);
        // name() gives a C string, so the characters are compared and not the pointers.
        EXPECT_STREQ(document->Items[1].Layout.name(), "LabelWidget");
        // Cleared when the text arrived, set when it was parsed.
        EXPECT_EQ(changes, 2);
    }

    TEST_F(OnlineDocumentServiceTest, DownloadsAtMostEveryEightHoursEvenAfterARestart)
    {
        server.PutFile("news.zip", MakeZip({{"News.xml", TwoItems}}));
        ASSERT_TRUE(PollAndWait());
        // The server now offers something else, so the stored text tells whether another download
        // took place.
        std::string next = News("<Item Duration=\"1\">Next</Item>");
        server.PutFile("news.zip", MakeZip({{"News.xml", next}}));

        // A restart: the settings come back from the file, the document from the stored text.
        SettingsManager::Save();
        // Clearing the settings in memory between Save and Load makes sure that what comes back
        // was read from the file.
        SettingsManager::ResetToDefaults();
        OnlineDocumentService::Reset();
        SettingsManager::Load();
        SettingsManager::OnlineDocumentAddress(server.Address("/files/news.zip"));
        // This frame does not poll, so the document can only come from the stored text.
        Frame(false);
        ASSERT_TRUE(OnlineDocumentService::Document());
        EXPECT_EQ(OnlineDocumentService::Document()->Items.size(), 2u);

        // 7.99 hours after the download the next one is not yet due, and a poll must start
        // nothing.
        now = now.AddHours(7.99);
        EXPECT_FALSE(PollAndWait());
        EXPECT_EQ(SettingsManager::OnlineCheckState(), TwoItems);

        // Together that makes 8.01 hours, just past the limit.
        now = now.AddHours(0.02);
        ASSERT_TRUE(PollAndWait());
        EXPECT_EQ(SettingsManager::OnlineCheckState(), next);
        ASSERT_TRUE(OnlineDocumentService::Document());
        EXPECT_EQ(OnlineDocumentService::Document()->Items.at(0).Text, "Next");

        // A forced check downloads at once; so does a new version of the game.
        OnlineDocumentService::ForceCheck();
        EXPECT_TRUE(PollAndWait());
        // CheckVersion compares this with the running version. The next check is first put an hour
        // ahead, so that its fall to the minimum, which makes a check due at once, can be seen.
        SettingsManager::LastLaunchedVersion("0.0.1");
        SettingsManager::NextOnlineCheckTime(now.AddHours(1.0));
        OnlineDocumentService::CheckVersion();
        EXPECT_EQ(SettingsManager::NextOnlineCheckTime(), Engine::DateTime::MinValue());
    }

    // Whatever goes wrong with a download, the document and its stored text stay as they were, and the
    // next try is 8 hours later.
    TEST_F(OnlineDocumentServiceTest, AFailedDownloadKeepsTheOldDocument)
    {
        server.PutFile("news.zip", MakeZip({{"News.xml", TwoItems}}));
        ASSERT_TRUE(PollAndWait());
        // A copy of the shared pointer. The comparison further down is of pointers, so it would
        // fail even if the same text had been parsed again into a new document.
        auto kept = OnlineDocumentService::Document();
        ASSERT_TRUE(kept);

        // Body is what the server offers, and Failure is the way in which it spoils the answer.
        struct Case
        {
            std::string Failure;
            std::vector<std::uint8_t> Body;
            // What the log tells about it.
            std::string Logged;
        };
        std::string notZip = "this is not an archive";
        // The first body is a good archive, so the status alone must make that download fail. In
        // the entry-size case the x characters already fill MaxEntrySize, and the surrounding
        // markup takes the entry past it. The last case announces one byte more than the archive
        // limit and needs no body.
        const Case cases[] = {
            {"status:500", MakeZip({{"News.xml", News("")}}), "500"},
            {"cut", MakeZip({{"News.xml", News(std::string(5000, 'x'))}}), Game::WebRequests::BrokenOffMessage},
            {"", {notZip.begin(), notZip.end()}, "The online document's download is not a ZIP archive."},
            {"", MakeZip({{"Elsewhere.xml", News("")}}), "no entry named News.xml"},
            // An entry past the size a document may have is not read at all.
            {"", MakeZip({{"News.xml", News(std::string(OnlineDocumentService::MaxEntrySize, 'x'))}}),
             "larger than allowed"},
            // Nor is an archive past the size the news may have.
            {"huge:" + std::to_string(Game::WebRequests::NewsArchiveLimits.MaxBytes + 1),
             {},
             Game::WebRequests::TooLargeMessage(Game::WebRequests::NewsArchiveLimits.MaxBytes)},
        };
        for (const Case& c : cases)
        {
            // A failure stays set on the server until it is cleared, and would otherwise spoil the
            // next case too.
            server.ClearFailures();
            server.PutFile("news.zip", c.Body);
            if (!c.Failure.empty())
                server.SetFailure("/files/news.zip", c.Failure);
            // The clock stands still and the previous try has put the next check 8 hours ahead, so
            // without this no download would start.
            OnlineDocumentService::ForceCheck();
            // A fresh capture for each case, so a message from an earlier one cannot satisfy the
            // search.
            GameTests::LogCapture log;
            ASSERT_TRUE(PollAndWait()) << c.Failure;
            auto messages = log.Messages();
            // The opening and the reason must stand in the same message, not merely somewhere in
            // the log.
            EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                    [&](const std::string& m) {
                                        return m.starts_with("The online document could not be downloaded: ") &&
                                               m.find(c.Logged) != std::string::npos;
                                    }))
                << c.Logged;
            EXPECT_EQ(SettingsManager::OnlineCheckState(), TwoItems) << c.Failure;
            EXPECT_EQ(OnlineDocumentService::Document(), kept) << c.Failure;
            EXPECT_EQ(SettingsManager::NextOnlineCheckTime(), now.AddHours(8.0)) << c.Failure;
        }
    }

    TEST_F(OnlineDocumentServiceTest, ADownloadUnderWayCanBeCancelled)
    {
        server.PutFile("news.zip", MakeZip({{"News.xml", TwoItems}}));
        // A byte a second: it would take an hour.
        server.SetFailure("/files/news.zip", "trickle:1000");
        GameTests::LogCapture log;
        // A bare frame starts the download. PollAndWait would not do here, since it waits for the
        // end.
        Frame(true);
        auto download = OnlineDocumentService::LastDownload();
        ASSERT_TRUE(download.valid());
        auto start = std::chrono::steady_clock::now();
        OnlineDocumentService::CancelDownload();
        // The limit of 5 seconds keeps a download that ignores the cancelling from holding up the
        // test; the check below then asks for less than 3 seconds. Both are far below the time the
        // slow transfer needs.
        ASSERT_EQ(download.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        // Work that the download has queued for the main thread runs before the log and the
        // settings are looked at.
        Engine::Dispatcher::BeforeFrame();
        EXPECT_TRUE(log.Contains("The download of the online document was cancelled"));
        // Cancelling is reported in its own words and not as a failure.
        EXPECT_FALSE(log.Contains("could not be downloaded"));
        EXPECT_EQ(SettingsManager::OnlineCheckState(), "");
    }

    TEST_F(OnlineDocumentServiceTest, WithoutANetworkTheFailureIsOnlyLogged)
    {
        // Covers the fixture's own scope for the length of this test and is destroyed before it.
        OnlineTests::OnlineScope offline(false);
        // The text is stored beforehand, so the document can appear although nothing is
        // downloaded.
        SettingsManager::OnlineCheckState(TwoItems);
        // True although the download fails: the try was started, and it counts for the 8 hours.
        ASSERT_TRUE(PollAndWait());
        EXPECT_EQ(SettingsManager::NextOnlineCheckTime(), now.AddHours(8.0));
        ASSERT_TRUE(OnlineDocumentService::Document());
        EXPECT_EQ(OnlineDocumentService::Document()->Items.size(), 2u);
    }

    TEST_F(OnlineDocumentServiceTest, ParsesOnlyWholeDocuments)
    {
        struct Case
        {
            std::string Text;
            int Items; // -1: no document
        };
        // One unreadable number or malformed element rejects the whole document, but an item whose
        // _Include names something unknown is merely left out: the sixth text has two items and
        // yields one. A document without items is still a document and differs from none at all.
        const Case cases[] = {
            {TwoItems, 2},
            {"<News><Item Duration=\"1\">a</Item>", -1},        // no end marker
            {"</News><News><Item Duration=\"1\">a</Item>", -1}, // end before start
            {"no document here", -1},
            {"<News><Item Duration=\"soon\">a</Item></News>", -1}, // not a number
            {"<News><Item Duration=\"1\">a<Item></News>", -1},     // malformed XML
            {"<News><Item Duration=\"1\" _Include=\"Nowhere\">a</Item><Item Duration=\"2\">b</Item></News>", 1},
            {"<News></News>", 0},
        };
        for (const Case& c : cases)
        {
            auto document = OnlineDocumentService::ParseDocument(c.Text);
            if (c.Items < 0)
                EXPECT_FALSE(document) << c.Text;
            else
            {
                ASSERT_TRUE(document) << c.Text;
                EXPECT_EQ(static_cast<int>(document->Items.size()), c.Items) << c.Text;
            }
        }
        // A stored text that does not parse is dropped.
        SettingsManager::OnlineCheckState("<News><Item Duration=\"1\">a</Item>");
        Frame(false);
        EXPECT_FALSE(OnlineDocumentService::Document());
        EXPECT_EQ(SettingsManager::OnlineCheckState(), "");
    }

    TEST_F(OnlineDocumentServiceTest, SettingTheDocumentRaisesTheEventForEachSubscriber)
    {
        // With its token removed the fixture's handler is no longer called, so setting a document
        // leaves the count at 0.
        OnlineDocumentService::DocumentChanged.Remove(changed);
        OnlineDocumentService::Document(std::make_shared<Game::OnlineDocument>());
        EXPECT_EQ(changes, 0);
        // The new token replaces the old one, which no longer stands for a subscription.
        changed = OnlineDocumentService::DocumentChanged.Add([this] { ++changes; });
        // Taking the document away is a change as well and raises the event like setting one.
        OnlineDocumentService::Document(nullptr);
        EXPECT_EQ(changes, 1);
    }
} // namespace OnlineDocumentServiceTests
