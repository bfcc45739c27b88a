/*
 * Drives the community content client against a test server and judges each request by three
 * things: what its callback reported, what the server recorded, and what was left in storage.
 * Requests are asynchronous, so a test starts one, pumps the main thread's queue through Wait
 * until the callback has run, and only then reads the outcome. The client, the world store and the
 * settings keep their state statically, so the fixture resets them around each test. Errors are
 * provoked by telling the server to misbehave for a path, by serving unusable files, or by
 * replacing the network probe.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sstream>
#include <thread>

#include "engine/platform/FileStorage.h"
#include "game/online/CommunityContentClient.h"
#include "game/shell/SettingsManager.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "tests/game/online/OnlineTestSupport.h"
#include "tests/game/online/WorldArchives.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/support/OnlineTestServer.h"

namespace CommunityContentClientTests
{
    using Engine::FileStorage;
    using Game::CommunityContentClient;
    using Game::CommunityEntry;
    using Game::ExternalContentType;
    using Game::WorldStore;
    using OnlineTests::Outcome;
    using OnlineTests::PumpUntil;
    using OnlineTests::WorldArchive;
    using OnlineTests::WorldNames;

    namespace
    {
        // A list request's outcome.
        struct ListOutcome : Outcome
        {
            // Filled by the success callback only, so after a failed request both fields keep
            // their empty initial values.
            std::vector<CommunityEntry> Entries;
            std::string Cursor;
            CommunityContentClient::ListSuccess OnList()
            {
                // The callback holds a pointer to this object, so the outcome has to outlive the
                // request. The done call comes last: a test that sees Done() can rely on the
                // entries and the cursor being in place.
                return [this, done = OnDone()](std::vector<CommunityEntry> entries, std::string cursor)
                {
                    Entries = std::move(entries);
                    Cursor = std::move(cursor);
                    done();
                };
            }
        };

        class CommunityContentClientTest : public ::testing::Test
        {
        protected:
            // The store is emptied before Initialize so that worlds of an earlier test are not
            // carried over. The client's state goes too, because remembered ratings and source
            // addresses would otherwise change what a later test sees. The service address is set
            // last, from the running server.
            void SetUp() override
            {
                WorldStore::Content() = {};
                WorldStore::Initialize();
                CommunityContentClient::ResetState();
                Game::SettingsManager::CommunityServiceAddress(server.Address("/community"));
            }
            // Runs while the fixture's members still exist, so the list is refreshed against the
            // test's own user data folder and the server can still be told to drop its failures.
            void TearDown() override
            {
                server.ClearFailures();
                CommunityContentClient::ResetState();
                Game::SettingsManager::ResetToDefaults();
                WorldStore::Content() = {};
                WorldStore::RefreshWorldList();
            }

            // Pumps until the outcome's callback has run. A fatal assertion leaves only this
            // function, not the test that called it, so tests go on to check the outcome
            // themselves. The second pump waits for a condition that never holds and therefore
            // takes its full 100 ms.
            static void Wait(const Outcome& outcome)
            {
                ASSERT_TRUE(PumpUntil([&] { return outcome.Done(); })) << "no callback";
                // What the callback set off (feedback about a download) finishes too.
                PumpUntil([] { return false; }, std::chrono::milliseconds(100));
            }

            // The downloads still lying in the user data folder.
            static int DownloadFiles()
            {
                // Goes by the name's prefix alone, so other files in the folder do not count.
                // Tests expect 0 after a failed download, which shows that the temporary file was
                // removed.
                int count = 0;
                for (const std::string& name : FileStorage::ListFileNames("data:"))
                    count += name.starts_with("Download-") ? 1 : 0;
                return count;
            }

            // The number of times the text occurs in the server's state.
            int InState(const std::string& text) const { return server.CountInState(text); }

            // Members are built from top to bottom and destroyed in reverse, so the server goes
            // away first and the user data folder last.
            GameTests::UserDataFolder userData;
            GameTests::LightTemplates templates;
            OnlineTests::OnlineScope scope;
            Tests::OnlineTestServer server;
        };
    } // namespace

    // Needs no fixture, since these helpers work on their arguments alone without server or
    // storage.
    TEST(CommunityHelpersTest, HashesAndKeys)
    {
        // The hash is SHA-256 written as lowercase hex. The known digests cover empty input, a
        // short text and a long one.
        EXPECT_EQ(CommunityContentClient::ComputeHash({}),
                  "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        EXPECT_EQ(CommunityContentClient::ComputeHash({'a', 'b', 'c'}),
                  "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        // A million bytes are exactly 15,625 blocks of 64 bytes, so this input exercises many
        // blocks and leaves the padding a block of its own.
        std::vector<std::uint8_t> million(1000000, 'a');
        EXPECT_EQ(CommunityContentClient::ComputeHash(million),
                  "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
        EXPECT_EQ(CommunityContentClient::MakeItemKey(ExternalContentType::TexturePack, "Stone"), "TexturePack:Stone");
        EXPECT_EQ(CommunityContentClient::MakeFeedbackKey("https://a/b", "Rating", "u1"), "https://a/b|Rating|u1");
        // Names and kinds must convert both ways without loss. Unknown is left out of the loop and
        // checked from the other side: a name that matches no kind gives Unknown rather than an
        // error.
        for (auto kind : {ExternalContentType::World, ExternalContentType::TexturePack, ExternalContentType::Skin,
                          ExternalContentType::DesignPack, ExternalContentType::Directory})
            EXPECT_EQ(CommunityContentClient::KindFromName(CommunityContentClient::KindName(kind)), kind);
        EXPECT_EQ(CommunityContentClient::KindFromName("Spaceship"), ExternalContentType::Unknown);
    }

    // The first request leaves all seven texts empty and compares the server's whole record, so a
    // pair that was dropped or added would break the match. The second fills three of them.
    TEST_F(CommunityContentClientTest, AListReadsTheEntriesAndSendsSevenTextsWithTheGamesVersion)
    {
        ListOutcome all;
        CommunityContentClient::List("", "", "", "", "", "", "", nullptr, all.OnList(), all.OnFailure());
        Wait(all);
        ASSERT_TRUE(all.Succeeded()) << all.Message();
        EXPECT_TRUE(all.CalledOnMainThread());
        // Fatal on a wrong count, because the entries are indexed directly below.
        ASSERT_EQ(all.Entries.size(), 3u);
        const CommunityEntry& world = all.Entries[0];
        EXPECT_EQ(world.Name, "Sky Island");
        EXPECT_EQ(world.Kind, ExternalContentType::World);
        EXPECT_EQ(world.Address, server.Address("/files/SkyIsland.cwworld"));
        EXPECT_EQ(world.Version, "1.32.0.0");
        EXPECT_EQ(world.Size, 20480);
        EXPECT_EQ(world.UserText, "Floating rocks");
        // Exact comparison is fine here, as 4.5 has an exact float representation.
        EXPECT_EQ(world.Rating, 4.5f);
        // An entry without version, user text and rating.
        const CommunityEntry& skin = all.Entries[2];
        EXPECT_EQ(skin.Kind, ExternalContentType::Skin);
        EXPECT_EQ(skin.Version, "0.0");
        EXPECT_EQ(skin.UserText, "");
        EXPECT_EQ(skin.Rating, 0.0f);
        EXPECT_EQ(all.Cursor, "");
        // Every one of the seven texts went, empty ones as empty values, with the common pairs.
        EXPECT_EQ(
            InState("{\"Action\": \"list\", \"BuildNumber\": \"0\", \"Cursor\": \"\", \"Filter\": \"\", \"Period\": "
                    "\"\", \"Search\": \"\", \"Sort\": \"\", \"Type\": \"\", \"UserId\": \"\", \"Version\": \"" +
                    Game::WorldVersionManager::Version() + "\"}"),
            1)
            << server.State();

        ListOutcome packs;
        // With a user, a search text and a type filled in, the three entries of the unfiltered
        // list come down to one.
        CommunityContentClient::List("", "painter-2", "stone", "TexturePack", "", "", "", nullptr, packs.OnList(),
                                     packs.OnFailure());
        Wait(packs);
        ASSERT_EQ(packs.Entries.size(), 1u);
        EXPECT_EQ(packs.Entries[0].Name, "Stone Pack");
    }

    // Covers replies that fail at different stages: one arrives but does not parse, one carries an
    // error status, and one ends early. Each message must hold a part that tells the cause.
    TEST_F(CommunityContentClientTest, BrokenListRepliesFailWithClearErrors)
    {
        struct Case
        {
            std::string mode;
            std::string messagePart;
        };
        const Case cases[] = {
            {"malformed", "not an XML document"},
            {"status:500", "500"},
            {"cut", "broke off before the transfer was complete"},
        };
        for (const Case& c : cases)
        {
            // Each turn sets a new mode for the same path, so the next request meets that failure.
            server.SetFailure("/community", c.mode);
            ListOutcome outcome;
            CommunityContentClient::List("", "", "", "", "", "", "", nullptr, outcome.OnList(), outcome.OnFailure());
            Wait(outcome);
            EXPECT_FALSE(outcome.Succeeded()) << c.mode;
            EXPECT_NE(outcome.Message().find(c.messagePart), std::string::npos) << c.mode << ": " << outcome.Message();
        }
        std::string cursor;
        // The size starts with digits but has letters after them. The parser must reject the whole
        // list with a format error instead of reading 12 and going on.
        std::string badSize = "<List Cursor=\"\"><Item Name=\"a\" Size=\"12kB\"/></List>";
        EXPECT_THROW(
            CommunityContentClient::ParseList(std::vector<std::uint8_t>(badSize.begin(), badSize.end()), cursor),
            Engine::FormatException);
    }

    TEST_F(CommunityContentClientTest, WithoutANetworkEveryRequestFailsAtOnceAndSendsNothing)
    {
        // The probe is a replaceable function. Answering false makes the client believe there is
        // no network although the test server is running, so any request sent by mistake would
        // show up in the server's state.
        Game::WebRequests::NetworkProbe = [] { return false; };
        std::vector<std::string> messages;
        // The error arrives as an exception pointer, so it has to be rethrown to get at its
        // message.
        auto failure = [&](const std::exception_ptr& error)
        {
            try
            {
                std::rethrow_exception(error);
            }
            catch (const std::exception& e)
            {
                messages.push_back(e.what());
            }
        };
        // The success callbacks are null, which this path allows because only the failure callback
        // is called.
        CommunityContentClient::List("", "", "", "", "", "", "", nullptr, nullptr, failure);
        CommunityContentClient::Rate(server.Address("/files/a"), "u", 3, nullptr, nullptr, failure);
        CommunityContentClient::Delete(server.Address("/files/a"), "u", nullptr, nullptr, failure);
        CommunityContentClient::Download(server.Address("/files/a"), "a", ExternalContentType::World, "u", nullptr,
                                         nullptr, failure);
        CommunityContentClient::Publish(server.Address("/files/a"), "a", ExternalContentType::World, "u", nullptr,
                                        nullptr, failure);
        // Nothing is pumped between the five calls and this check, so each failure callback must
        // have run inside its own call. One message per request, all the same.
        EXPECT_EQ(messages, std::vector<std::string>(5, CommunityContentClient::NoNetworkMessage));
        // The network check comes before the rating is remembered, so the player can still rate
        // later. That differs from a rating which was sent and then failed, which does count as
        // given.
        EXPECT_FALSE(CommunityContentClient::WasRated(server.Address("/files/a"), "u"));
        EXPECT_EQ(InState("\"Action\""), 0) << server.State();
    }

    TEST_F(CommunityContentClientTest, ADownloadInstallsTheWorldAndRemembersWhereItCameFrom)
    {
        // The archive is kept in a variable because its hash and size are compared with the
        // feedback further down.
        std::vector<std::uint8_t> archive = WorldArchive("Travels");
        server.PutFile("Travels.cwworld", archive);
        std::string address = server.Address("/files/Travels.cwworld");
        auto progress = std::make_shared<Game::CancellableProgress>();
        Outcome outcome;
        CommunityContentClient::Download(address, "Travels", ExternalContentType::World, "user-1", progress,
                                         outcome.OnInstalled(), outcome.OnFailure());
        Wait(outcome);
        ASSERT_TRUE(outcome.Succeeded()) << outcome.Message();
        EXPECT_EQ(WorldNames(), std::vector<std::string>{"Travels"});
        // Exactly one world is expected at this point, so the first entry is the downloaded one.
        // Its directory name is saved now, as it is what later tells this world from the second
        // copy.
        std::string directory = WorldStore::WorldInfos()[0]->DirectoryName;
        EXPECT_EQ(CommunityContentClient::GetSourceAddress(ExternalContentType::World, directory), address);
        // The service hears that the content arrived, with its hash and size.
        ASSERT_TRUE(PumpUntil([&] { return InState("{\"Feedback\": \"Downloaded\"") == 1; }));
        // The same record again, now compared in full: the hash and size must be those of the
        // archive as it was served.
        EXPECT_EQ(InState("{\"Feedback\": \"Downloaded\", \"Hash\": \"" + CommunityContentClient::ComputeHash(archive) +
                          "\", \"Size\": \"" + std::to_string(archive.size()) + "\", \"Url\": \"" + address +
                          "\", \"UserId\": \"user-1\"}"),
                  1)
            << server.State();

        EXPECT_EQ(outcome.ReplyText(), "Travels") << "the name the player sees";
        EXPECT_TRUE(CommunityContentClient::IsInstalled(address));
        EXPECT_FALSE(CommunityContentClient::IsInstalled(server.Address("/files/Other.cwworld")));

        // Downloaded again, the world gets a name of its own beside the first.
        Outcome again;
        // The same address under another user, and without a progress object, which is optional.
        CommunityContentClient::Download(address, "Travels", ExternalContentType::World, "user-2", nullptr,
                                         again.OnInstalled(), again.OnFailure());
        Wait(again);
        ASSERT_TRUE(again.Succeeded()) << again.Message();
        EXPECT_EQ(again.ReplyText(), "Travels 2");
        std::vector<std::string> names = WorldNames();
        // Sorted so that the check does not depend on the order in which the store lists its
        // worlds.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Travels", "Travels 2"}));
        // The directory names are copied out before anything is deleted, because deleting could
        // change the list while the loop is still walking it.
        std::vector<std::string> others;
        for (const auto& world : WorldStore::WorldInfos())
            if (world->DirectoryName != directory)
                others.push_back(world->DirectoryName);
        for (const std::string& other : others)
            WorldStore::DeleteWorld(other);

        // Removing the world forgets where it came from.
        CommunityContentClient::Initialize();
        // Initialize runs before the deletion, since the fixture's set-up only resets the client's
        // state. Afterwards the lookup must give no value at all, not an empty address.
        WorldStore::DeleteWorld(directory);
        EXPECT_EQ(CommunityContentClient::GetSourceAddress(ExternalContentType::World, directory), std::nullopt);
    }

    // Each case must leave no world, no folder and no temporary file, and the service must hear at
    // which stage it failed.
    TEST_F(CommunityContentClientTest, ADownloadThatBreaksOffOrDoesNotImportInstallsNothing)
    {
        std::vector<std::uint8_t> archive = WorldArchive("Travels");
        server.PutFile("Travels.cwworld", archive);
        server.PutFile("Junk.cwworld", std::string("this is no archive"));
        struct Case
        {
            std::string file;
            std::string failureMode;
            std::string feedback;
        };
        // The first two fail during the transfer. The third arrives complete but is no archive, so
        // it fails at the import and is reported under a different name.
        const Case cases[] = {
            {"Travels.cwworld", "cut", "DownloadFailed"},
            {"Travels.cwworld", "status:404", "DownloadFailed"},
            {"Junk.cwworld", "", "ImportFailed"},
        };
        // Every case gets its own user. Feedback is remembered per address, name and user, and the
        // first two cases share both the address and the feedback name.
        int user = 0;
        for (const Case& c : cases)
        {
            // An empty mode leaves the server working. The failure covers only the file path, so
            // the feedback sent to the community path still gets through.
            if (!c.failureMode.empty())
                server.SetFailure("/files/", c.failureMode);
            Outcome outcome;
            CommunityContentClient::Download(server.Address("/files/" + c.file), "Travels", ExternalContentType::World,
                                             "user-" + std::to_string(++user), nullptr, outcome.OnInstalled(),
                                             outcome.OnFailure());
            Wait(outcome);
            // Cleared inside the loop, because the junk file of the last case has to be delivered
            // properly to reach the import.
            server.ClearFailures();
            EXPECT_FALSE(outcome.Succeeded()) << c.file << " " << c.failureMode;
            EXPECT_FALSE(outcome.Message().empty());
            EXPECT_TRUE(WorldNames().empty()) << c.failureMode;
            // Looks at the folders themselves as well as the store's list, so a half-written world
            // that was never listed would be noticed too.
            EXPECT_TRUE(FileStorage::ListDirectoryNames(WorldStore::WorldsFolder).empty()) << c.failureMode;
            // The records add up over the cases, so the second case already finds the first one's
            // record here. The total of 2 after the loop is what proves that both were sent.
            EXPECT_TRUE(PumpUntil([&] { return InState("{\"Feedback\": \"" + c.feedback + "\"") > 0; }))
                << c.failureMode;
            EXPECT_EQ(DownloadFiles(), 0) << c.failureMode;
        }
        EXPECT_EQ(InState("{\"Feedback\": \"DownloadFailed\""), 2);
    }

    TEST_F(CommunityContentClientTest, ADownloadLargerThanItsKindMayBeIsRefusedAsItArrives)
    {
        struct Case
        {
            ExternalContentType kind;
            Game::WebLimits limits;
            std::string mode;
        };
        // The first mode announces its length and the second does not, so the latter can only be
        // stopped by counting bytes as they arrive. Two kinds are used because each has a limit of
        // its own.
        const Case cases[] = {
            {ExternalContentType::World, Game::WebRequests::WorldLimits, "huge:"},
            {ExternalContentType::TexturePack, Game::WebRequests::PackLimits, "huge:"},
            {ExternalContentType::TexturePack, Game::WebRequests::PackLimits, "hugenolength:"},
        };
        for (const Case& c : cases)
        {
            // Just 4,096 bytes over the limit, so the refusal must come at the limit itself and
            // not at some much larger size.
            server.SetFailure("/files/", c.mode + std::to_string(c.limits.MaxBytes + 4096));
            auto progress = std::make_shared<Game::CancellableProgress>();
            Outcome outcome;
            CommunityContentClient::Download(server.Address("/files/Big.file"), "Big", c.kind, "", progress,
                                             outcome.OnInstalled(), outcome.OnFailure());
            Wait(outcome);
            EXPECT_FALSE(outcome.Succeeded()) << c.mode;
            // The message must name the limit of the requested kind, which also shows that the
            // right limit was applied.
            EXPECT_EQ(outcome.Message(), Game::WebRequests::TooLargeMessage(c.limits.MaxBytes)) << c.mode;
            // Nothing past the limit was taken in; an announced length is refused before any byte.
            EXPECT_LE(progress->Completed(), static_cast<float>(c.limits.MaxBytes)) << c.mode;
            if (c.mode == "huge:")
            {
                EXPECT_EQ(progress->Completed(), 0.0f);
            }
            EXPECT_EQ(DownloadFiles(), 0) << c.mode;
            EXPECT_TRUE(WorldNames().empty());
        }
    }

    TEST_F(CommunityContentClientTest, ALargeDownloadIsHashedAndCopiedWithoutHoldingTheFrame)
    {
        // A body of 16 MB that is no world: everything up to the import's refusal happens while the
        // main thread keeps its frames short.
        constexpr std::int64_t size = 16ll << 20;
        // The body stays within what the client accepts, so the transfer runs to its end and the
        // failure comes from the import.
        server.SetFailure("/files/", "huge:" + std::to_string(size));
        auto progress = std::make_shared<Game::CancellableProgress>();
        Outcome outcome;
        CommunityContentClient::Download(server.Address("/files/Large.cwworld"), "Large", ExternalContentType::World,
                                         "u", progress, outcome.OnInstalled(), outcome.OnFailure());
        // The main thread's own processor time in each frame's queued work: what it does, not how a
        // loaded machine schedules it.
        auto threadTime = []
        {
            // This clock counts only the processor time of the calling thread, so work done on
            // other threads does not show in the result.
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
        };
        // The worst single frame is kept, not the sum, because one long frame is what a player
        // would feel.
        std::chrono::nanoseconds longest{0};
        // A time limit, so that a download which never finishes fails the test below instead of
        // hanging it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Takes the place of Wait, since each round of queued work has to be timed on its own. The
        // sleep lies outside the measured span.
        while (!outcome.Done() && std::chrono::steady_clock::now() < deadline)
        {
            auto start = threadTime();
            Engine::Dispatcher::BeforeFrame();
            longest = std::max(longest, threadTime() - start);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(outcome.Done());
        EXPECT_FALSE(outcome.Succeeded());
        // The size is 16,777,216, which is 2 to the power of 24. A float holds it exactly, so the
        // values can be compared for equality.
        EXPECT_EQ(progress->Completed(), static_cast<float>(size));
        EXPECT_LT(longest, std::chrono::milliseconds(100))
            << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
        RecordProperty("LongestFrameMicroseconds",
                       static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(longest).count()));
        // The service still hears the hash of the whole body, which the pieces made as they came.
        std::vector<std::uint8_t> body(static_cast<std::size_t>(size));
        // Rebuilds what the server sent, which must match byte for byte. The pattern starts over
        // every 65,536 bytes: byte 65,535 is 24 and byte 65,536 is 0 again, where a plain
        // remainder by 251 would give 25.
        for (std::size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<std::uint8_t>((i % 65536) % 251);
        // Timed only to record a figure for comparison; no check depends on it.
        auto hashStart = threadTime();
        std::string hash = CommunityContentClient::ComputeHash(body);
        // What the frame would have held had the hash been made there in one go.
        RecordProperty(
            "WholeHashMicroseconds",
            static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(threadTime() - hashStart).count()));
        // The loop above stops as soon as the outcome is done, so the feedback may still be on its
        // way and has to be pumped for.
        EXPECT_TRUE(PumpUntil([&] { return InState("\"Hash\": \"" + hash + "\"") > 0; })) << hash;
        EXPECT_EQ(DownloadFiles(), 0);
    }

    // Each archive is generated by the server from the query and abuses a different property, so
    // passing one check must not be enough to get in.
    TEST_F(CommunityContentClientTest, ZipBombsAreRefusedBeforeAnythingIsWritten)
    {
        struct Case
        {
            std::string query;
            std::string what;
        };
        // In the last case 67,108,864 bytes over the claimed 700,000 look like some 96 to one,
        // although the real ratio is about a thousand to one. The claim therefore cannot be taken
        // at its word.
        const Case cases[] = {
            // 64 MB of zeros in some 64 KB: packed a thousand to one.
            {"size=67108864&world=1", "ratio"},
            {"count=5000&world=1", "entries"},
            // 57 KB whose 1,024 directory records all point at one entry of a megabyte.
            {"size=1048576&repeat=1023&world=1", "one stream listed many times"},
            // 1,023 entries of a megabyte each, every one small enough to be free of the ratio rule.
            {"pieces=1023&piece=1048576&world=1", "many entries each just within the ratio"},
            // A directory record that claims ten times the compressed bytes the archive holds.
            {"size=67108864&claim=700000&world=1", "a claimed compressed size"},
        };
        for (const Case& c : cases)
        {
            Outcome outcome;
            CommunityContentClient::Download(server.Address("/zipbomb?" + c.query), "Bomb", ExternalContentType::World,
                                             "", nullptr, outcome.OnInstalled(), outcome.OnFailure());
            Wait(outcome);
            EXPECT_FALSE(outcome.Succeeded()) << c.what;
            // Asks for some message only, so the test does not fix which of the rules refused the
            // archive.
            EXPECT_FALSE(outcome.Message().empty()) << c.what;
            EXPECT_TRUE(WorldNames().empty()) << c.what;
            EXPECT_TRUE(FileStorage::ListDirectoryNames(WorldStore::WorldsFolder).empty()) << c.what;
            EXPECT_EQ(DownloadFiles(), 0) << c.what;
        }
    }

    // Goes full circle: a link is published, found again in the list and downloaded from there,
    // with the address, name and kind taken from the listed entry.
    TEST_F(CommunityContentClientTest, PublishingChecksTheLinkAndTheServiceGetsAnArchiveTheWorldStoreImports)
    {
        std::vector<std::uint8_t> archive = WorldArchive("Harbour");
        // The file has to be served before publishing, because the client downloads and imports
        // the link to check it.
        server.PutFile("Harbour.cwworld", archive);
        std::string address = server.Address("/files/Harbour.cwworld");
        Outcome outcome;
        CommunityContentClient::Publish(address, "My Harbour", ExternalContentType::World, "user-9", nullptr,
                                        outcome.OnDone(), outcome.OnFailure());
        Wait(outcome);
        ASSERT_TRUE(outcome.Succeeded()) << outcome.Message();
        EXPECT_TRUE(outcome.CalledOnMainThread());
        // The link check's import is gone again.
        EXPECT_TRUE(WorldNames().empty());
        // The closing bracket directly after the record shows that this is the only published
        // item. The client worked out the hash and size from the linked file; the caller passed
        // neither.
        EXPECT_EQ(InState("\"published\": [{\"Hash\": \"" + CommunityContentClient::ComputeHash(archive) +
                          "\", \"Name\": \"My Harbour\", \"Size\": \"" + std::to_string(archive.size()) +
                          "\", \"Type\": \"World\", \"Url\": \"" + address + "\", \"UserId\": \"user-9\"}]"),
                  1)
            << server.State();

        // The published item is listed for its user, and what it links to imports as the world, under the
        // name it was published under.
        ListOutcome mine;
        CommunityContentClient::List("", "user-9", "", "World", "", "", "", nullptr, mine.OnList(), mine.OnFailure());
        Wait(mine);
        ASSERT_EQ(mine.Entries.size(), 1u);
        Outcome download;
        CommunityContentClient::Download(mine.Entries[0].Address, mine.Entries[0].Name, mine.Entries[0].Kind, "user-3",
                                         nullptr, download.OnInstalled(), download.OnFailure());
        Wait(download);
        ASSERT_TRUE(download.Succeeded()) << download.Message();
        // The archive holds a world called Harbour, so this shows that the name given to the
        // download wins over the one inside.
        EXPECT_EQ(WorldNames(), std::vector<std::string>{"My Harbour"});
    }

    TEST_F(CommunityContentClientTest, ALinkThatDoesNotImportIsNotPublished)
    {
        // Begins with the two letters a zip file starts with, so a look at the first bytes alone
        // would not be enough to reject it.
        server.PutFile("Junk.cwworld", std::string("PK not really"));
        // The second file was never put on the server, so its link fails in the transfer rather
        // than at the import.
        for (std::string file : {"Junk.cwworld", "Missing.cwworld"})
        {
            Outcome outcome;
            CommunityContentClient::Publish(server.Address("/files/" + file), "Junk", ExternalContentType::World,
                                            "user-9", nullptr, outcome.OnDone(), outcome.OnFailure());
            Wait(outcome);
            EXPECT_FALSE(outcome.Succeeded()) << file;
            EXPECT_FALSE(outcome.Message().empty()) << file;
        }
        // Checked once for both links: the link check comes first, and no publish request may
        // follow its failure.
        EXPECT_EQ(InState("\"Action\": \"publish\""), 0);
        EXPECT_TRUE(WorldNames().empty());
    }

    TEST_F(CommunityContentClientTest, RatingsAreClampedAndSentOncePerItemAndUser)
    {
        std::string first = server.Address("/files/One.cwworld");
        std::string second = server.Address("/files/Two.cwworld");
        Outcome low, high;
        // Both ratings are under way at the same time, each with its own outcome. They lie on
        // either side of the range from 1 to 5: 0 is sent as 1 and 9 as 5.
        CommunityContentClient::Rate(first, "user-1", 0, nullptr, low.OnDone(), low.OnFailure());
        CommunityContentClient::Rate(second, "user-1", 9, nullptr, high.OnDone(), high.OnFailure());
        Wait(low);
        Wait(high);
        ASSERT_TRUE(low.Succeeded() && high.Succeeded()) << low.Message() << high.Message();
        // The text stops right after the address, so it matches whatever pairs follow.
        EXPECT_EQ(InState("{\"Feedback\": \"Rating\", \"FeedbackValue\": \"1\", \"Url\": \"" + first), 1)
            << server.State();
        EXPECT_EQ(InState("{\"Feedback\": \"Rating\", \"FeedbackValue\": \"5\", \"Url\": \"" + second), 1);
        EXPECT_TRUE(CommunityContentClient::WasRated(first, "user-1"));
        // Ratings are remembered per user, so another user may still rate the same item.
        EXPECT_FALSE(CommunityContentClient::WasRated(first, "user-2"));

        // Again: nothing is sent, and the refusal comes after a pause.
        Outcome again;
        auto start = std::chrono::steady_clock::now();
        CommunityContentClient::Rate(first, "user-1", 3, nullptr, again.OnDone(), again.OnFailure());
        Wait(again);
        // The pause is 1,500 ms, the value the feedback test puts back when it is done. The
        // measured time also includes the closing 100 ms of Wait.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
        EXPECT_EQ(again.Message(), CommunityContentClient::AlreadySentMessage);
        // Still the two records from the start, so the refused rating never reached the service.
        EXPECT_EQ(InState("{\"Feedback\": \"Rating\""), 2);

        // A rating that failed still counts as given.
        server.SetFailure("/community", "status:500");
        Outcome failed;
        // A new pair of item and user, so it passes the check for repeats and really fails at the
        // server. It counts as given all the same, and a retry would be refused.
        CommunityContentClient::Rate(second, "user-2", 4, nullptr, failed.OnDone(), failed.OnFailure());
        Wait(failed);
        EXPECT_TRUE(failed.Failed());
        EXPECT_TRUE(CommunityContentClient::WasRated(second, "user-2"));
    }

    TEST_F(CommunityContentClientTest, FeedbackSendsOnlyThePairsItHas)
    {
        std::string address = server.Address("/files/Sky.cwworld");
        // The outcomes sit behind pointers because their callbacks refer to them by address.
        // Stored directly in the vector, they would move when it grows.
        std::vector<std::unique_ptr<Outcome>> outcomes;
        auto next = [&] { return outcomes.emplace_back(std::make_unique<Outcome>()).get(); };
        Outcome* number = next();
        // Fractions are rounded to whole numbers: 41.7 arrives as 42, and the 600.4 further down
        // as 600.
        CommunityContentClient::SendNumberFeedback(address, "user-1", 41.7, nullptr, number->OnDone(),
                                                   number->OnFailure());
        Outcome* text = next();
        // The ampersand separates pairs in form data and starts entities in XML, so it has to be
        // escaped on the way to arrive unchanged.
        CommunityContentClient::SendTextFeedback(address, "user-1", "Griefing & bad words", nullptr, text->OnDone(),
                                                 text->OnFailure());
        Outcome* bare = next();
        // Values that are missing are left out of the request altogether, and so is a negative
        // size. Only the feedback name and the user remain.
        CommunityContentClient::SendFeedback(std::nullopt, "Custom", std::nullopt, std::nullopt, -5, "user-1", nullptr,
                                             bare->OnDone(), bare->OnFailure());
        Outcome* played = next();
        CommunityContentClient::Feedback(address, "user-1", 600.4, nullptr, played->OnDone(), played->OnFailure());
        for (auto& outcome : outcomes)
        {
            Wait(*outcome);
            EXPECT_TRUE(outcome->Succeeded()) << outcome->Message();
        }
        std::string url = "\"Url\": \"" + address + "\"";
        EXPECT_EQ(InState("{\"Feedback\": \"Number\", \"FeedbackValue\": \"42\", " + url + ", \"UserId\": \"user-1\"}"),
                  1)
            << server.State();
        EXPECT_EQ(InState("{\"Feedback\": \"Report\", \"FeedbackValue\": \"Griefing & bad words\", " + url +
                          ", \"UserId\": \"user-1\"}"),
                  1);
        EXPECT_EQ(InState("{\"Feedback\": \"Custom\", \"UserId\": \"user-1\"}"), 1);
        EXPECT_EQ(
            InState("{\"Feedback\": \"Played\", \"FeedbackValue\": \"600\", " + url + ", \"UserId\": \"user-1\"}"), 1);
        // Without an address the feedback is still remembered, on the empty address.
        Outcome repeat;
        // Shortens the pause so that the refusal comes quickly. The value is static and outlives
        // the fixture, so it is put back after the wait for the rating test, which measures it.
        CommunityContentClient::AlreadySentDelay = 10;
        // The feedback key for this call has nothing before the first bar, as in "|Custom|user-1",
        // and equals that of the earlier call. The size of 0 instead of -5 makes no difference, as
        // it is not part of the key.
        CommunityContentClient::SendFeedback(std::nullopt, "Custom", std::nullopt, std::nullopt, 0, "user-1", nullptr,
                                             repeat.OnDone(), repeat.OnFailure());
        Wait(repeat);
        CommunityContentClient::AlreadySentDelay = 1500;
        EXPECT_EQ(repeat.Message(), CommunityContentClient::AlreadySentMessage);
    }

    TEST_F(CommunityContentClientTest, DeletingAPublishedItem)
    {
        std::string address = server.Address("/files/SkyIsland.cwworld");
        Outcome wrongUser, owner;
        // The wrong user goes first, while the item still exists, so the refusal is about the user
        // and not about a missing item.
        CommunityContentClient::Delete(address, "someone-else", nullptr, wrongUser.OnDone(), wrongUser.OnFailure());
        Wait(wrongUser);
        EXPECT_TRUE(wrongUser.FailedWith<Game::WebRequestException>()) << wrongUser.Message();
        CommunityContentClient::Delete(address, "builder-1", nullptr, owner.OnDone(), owner.OnFailure());
        Wait(owner);
        ASSERT_TRUE(owner.Succeeded()) << owner.Message();
        // The brackets enclose a single record, so the refused attempt left no trace in the list
        // of deletions.
        EXPECT_EQ(InState("\"deleted\": [{\"Url\": \"" + address + "\", \"UserId\": \"builder-1\"}]"), 1);
    }

    TEST_F(CommunityContentClientTest, DownloadsLeftByAGameStoppedMidwayAreClearedAtStartUp)
    {
        // Only the path is asked for and a file written there, which leaves the same trace as a
        // download cut short. The count of 1 below confirms that the path has the prefix
        // DownloadFiles looks for.
        FileStorage::WriteAllText(Game::ExternalContentManager::NewDownloadPath(), "half a world");
        FileStorage::WriteAllText("data:Notes.tmp", "not a download");
        ASSERT_EQ(DownloadFiles(), 1);
        // May remove only the client's own downloads; the other file in the same folder has to
        // survive.
        Game::ExternalContentManager::ClearLeftoverDownloads();
        EXPECT_EQ(DownloadFiles(), 0);
        EXPECT_TRUE(FileStorage::FileExists("data:Notes.tmp"));
    }
} // namespace CommunityContentClientTests
