/*
 * Checks the web requests end to end against a local test server, together with the query, JSON
 * and address helpers and the opening of a browser. Most request tests follow one path: tell the
 * server how to misbehave, start a request with an Outcome's callbacks, let Finish pump the main
 * thread until a callback came and the task ended, then compare the outcome. The server's failure
 * modes, the network probe, the URL launcher and PATH outlast a single call, so tests set them
 * before the request and reset them afterwards. Timing checks leave room on both sides: the lower
 * bound proves that a limit was waited for, the upper one that nothing slower ended the transfer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include "engine/platform/FileStorage.h"
#include "engine/platform/UrlLauncher.h"
#include "game/online/JsonLibrary.h"
#include "game/online/UrlHelpers.h"
#include "game/online/WebRequests.h"
#include "game/shell/SettingsManager.h"
#include "tests/game/online/OnlineTestSupport.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/support/OnlineTestServer.h"
#include "tests/support/TempFolder.h"

namespace WebRequestsTests
{
    using Game::UrlHelpers;
    using Game::WebParameters;
    using Game::WebRequests;
    using OnlineTests::Outcome;
    using OnlineTests::PumpUntil;

    namespace
    {
        // The bytes the server's /bytes address is expected to send. The run repeats after 251,
        // which shares no factor with powers of two, so a lost or doubled block shows: after a
        // missing 1024 bytes each following value is off by 20 (1024 % 251).
        std::vector<std::uint8_t> Pattern(size_t size)
        {
            std::vector<std::uint8_t> bytes(size);
            for (size_t i = 0; i < size; ++i)
                bytes[i] = static_cast<std::uint8_t>(i % 251);
            return bytes;
        }

        // Gives each test a running server and a main thread with the network reported as up.
        // Tests that need another network answer, or no server, use a plain TEST and their own
        // scope.
        class WebRequestsTest : public ::testing::Test
        {
        protected:
            void TearDown() override { server.ClearFailures(); }

            // Waits for the request's background work and its callback on the main thread.
            static void Finish(const WebRequests::Task& task, const Outcome& outcome)
            {
                // The callback is awaited first because it runs only while this thread pumps. A
                // failed ASSERT leaves just this function, not the calling test, so the callers
                // still check the outcome themselves.
                ASSERT_TRUE(PumpUntil([&] { return outcome.Done(); })) << "no callback";
                // The callback can arrive before the background work has returned. Waiting for the
                // task as well keeps the test's locals alive until nothing uses them.
                ASSERT_EQ(task.wait_for(std::chrono::seconds(10)), std::future_status::ready);
            }

            // Members are destroyed in reverse order: the server goes first, then the scope runs
            // what is still queued and clears the probe.
            OnlineTests::OnlineScope scope;
            Tests::OnlineTestServer server;
        };
    } // namespace

    TEST(UrlHelpersTest, FormatParametersEscapesAndKeepsOrder)
    {
        struct Case
        {
            WebParameters parameters;
            std::string text;
        };
        // Letters, digits and "-_.~" stay as they are and all other bytes become %XX. In "Sky &
        // Sea=1" the '&' has to turn into %26, or the reader would see a second parameter starting
        // there. Text is escaped byte by byte, so the two UTF-8 bytes C3 BC give %C3%BC.
        const Case cases[] = {
            {{}, ""},
            {{{"a", "1"}, {"b", ""}}, "a=1&b="},
            {{{"z", "1"}, {"a", "2"}}, "z=1&a=2"},
            {{{"name", "Sky & Sea=1"}}, "name=Sky%20%26%20Sea%3D1"},
            {{{"q", "a+b/c?d"}}, "q=a%2Bb%2Fc%3Fd"},
            {{{"word", "gr\xC3\xBC\xC3\x9F"}}, "word=gr%C3%BC%C3%9F"},
            {{{"safe", "A-z_0.9~"}}, "safe=A-z_0.9~"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(WebRequests::FormatParameters(c.parameters), c.text);
        // The byte and stream forms have to give the same text as the string form, including %20
        // rather than '+' for a space.
        std::vector<std::uint8_t> bytes = UrlHelpers::UrlEncodeParametersBytes({{"a", "1"}, {"b", "x y"}});
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a=1&b=x%20y");
        std::string streamed;
        std::getline(*UrlHelpers::UrlEncodeParameters({{"a", "1"}}), streamed);
        EXPECT_EQ(streamed, "a=1");
    }

    TEST(UrlHelpersTest, ParseQueryKeepsTwoPiecePartsOnly)
    {
        struct Case
        {
            std::string text;
            WebParameters parameters;
        };
        // The text is cut at '&', then each part at every '=', and only parts with exactly two
        // pieces count. "a=b=c" gives three pieces and is dropped whole, while "a=" gives two, the
        // second empty. A '+' stays a plus, a broken escape such as "%zz" stays as written, and of
        // a repeated key the last value wins.
        const Case cases[] = {
            {"", {}},
            {"a=1&&b=2", {{"a", "1"}, {"b", "2"}}},
            {"a=b=c&d=e", {{"d", "e"}}},
            {"a=", {{"a", ""}}},
            {"=v", {{"", "v"}}},
            {"novalue&k=v", {{"k", "v"}}},
            {"name=Sky%20%26%20Sea", {{"name", "Sky & Sea"}}},
            {"word=gr%C3%BC%C3%9F", {{"word", "gr\xC3\xBC\xC3\x9F"}}},
            // The part is split before it is unescaped: an escaped '=' stays in its key or value.
            {"a%3Db%3Dc", {}},
            {"access_token=abc%3D%3D&state=s", {{"access_token", "abc=="}, {"state", "s"}}},
            {"k%3D1=v", {{"k=1", "v"}}},
            {"a=b%26c", {{"a", "b&c"}}},
            {"a=1+2&b=%zz&c=%4", {{"a", "1+2"}, {"b", "%zz"}, {"c", "%4"}}},
            {"a=1&a=2", {{"a", "2"}}},
        };
        for (const Case& c : cases)
            EXPECT_EQ(UrlHelpers::ParseQuery(c.text), c.parameters) << c.text;
        // The pairs form keeps repeated keys in their order, where ParseQuery would leave one "a"
        // with the value 3.
        EXPECT_EQ(UrlHelpers::ParseQueryPairs("a=1&b=2&a=3"), (WebParameters{{"a", "1"}, {"b", "2"}, {"a", "3"}}));
        std::string text = "x=%C3%A9";
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        EXPECT_EQ(UrlHelpers::ParseQuery(bytes), (WebParameters{{"x", "\xC3\xA9"}}));
        std::vector<std::uint8_t> invalid{'a', '=', 0xFF};
        EXPECT_THROW(UrlHelpers::ParseQuery(invalid), Engine::FormatException);
    }

    TEST(UrlHelpersTest, OnlyHttpsOrLoopbackHttpIsAllowed)
    {
        struct Case
        {
            std::string address;
            bool allowed;
        };
        const Case cases[] = {
            {"https://example.com/a", true},
            {"http://127.0.0.1:8000/x", true},
            {"http://localhost/x", true},
            {"http://[::1]:80/x", true},
            {"http://example.com/a", false},
            {"http://10.0.0.1/a", false},
            {"http://127.0.0.1.example.com/", false},
            {"ftp://127.0.0.1/a", false},
            {"file:///etc/passwd", false},
            {"example.com/a", false},
            {"", false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(WebRequests::IsAllowedAddress(c.address), c.allowed) << c.address;
    }

    TEST_F(WebRequestsTest, GetDeliversTheReplyOnTheMainThreadWithQueryHeadersAndReferrer)
    {
        Outcome outcome;
        // Kept apart from the parameters because the Referer checked below is the address without
        // the query.
        std::string address = server.Address("/echo");
        auto task = WebRequests::Get(address, {{"a", "1 2"}, {"b", ""}}, {{"X-Test", "yes"}}, nullptr,
                                     outcome.OnSuccess(), outcome.OnFailure());
        Finish(task, outcome);
        ASSERT_TRUE(outcome.Succeeded()) << outcome.Message();
        EXPECT_TRUE(outcome.CalledOnMainThread());
        // A second callback, or a failure after the success, would raise this above 1.
        EXPECT_EQ(outcome.Calls(), 1);
        std::string reply = outcome.ReplyText();
        // The echo describes the request as JSON text, and these searches depend on its exact
        // spacing. The query arrives decoded, so "1 2" proves that the space survived the
        // escaping.
        EXPECT_NE(reply.find("\"method\": \"GET\""), std::string::npos) << reply;
        EXPECT_NE(reply.find("\"query\": {\"a\": \"1 2\", \"b\": \"\"}"), std::string::npos) << reply;
        EXPECT_NE(reply.find("\"X-Test\": \"yes\""), std::string::npos) << reply;
        EXPECT_NE(reply.find("\"Referer\": \"" + address + "\""), std::string::npos) << reply;
    }

    TEST_F(WebRequestsTest, DownloadProgressCountsBytesWithAndWithoutAKnownLength)
    {
        for (bool known : {true, false})
        {
            Outcome outcome;
            auto progress = std::make_shared<Game::CancellableProgress>();
            // The second address already carries a query, so "size" has to be joined with '&'
            // there and with '?' in the first.
            auto task = WebRequests::Get(server.Address(known ? "/bytes" : "/bytes?nolength=1"), {{"size", "10000"}},
                                         {}, progress, outcome.OnSuccess(), outcome.OnFailure());
            Finish(task, outcome);
            ASSERT_TRUE(outcome.Succeeded()) << outcome.Message();
            EXPECT_EQ(outcome.Reply(), Pattern(10000));
            // Progress is held as float, which is exact for whole numbers up to 16777216, so
            // comparing for equality works here.
            EXPECT_EQ(progress->Completed(), 10000.0f);
            // Without an announced length the total stays 0 while the completed count still grows.
            EXPECT_EQ(progress->Total(), known ? 10000.0f : 0.0f);
        }
    }

    TEST_F(WebRequestsTest, PostAndPutSendTheWholeBodyWithProgressAndContentHeaders)
    {
        std::vector<std::uint8_t> pattern = Pattern(5000);
        std::string body(pattern.begin(), pattern.end());
        for (std::string method : {"POST", "PUT"})
        {
            Outcome outcome;
            auto progress = std::make_shared<Game::CancellableProgress>();
            // The stream is shared, so the request can hold on to it. It is made anew in each
            // round because sending reads it to its end.
            auto data = std::make_shared<std::istringstream>(std::string(5000, 'q'));
            auto task = WebRequests::Send(method, server.Address("/echo"), {{"v", "1"}},
                                          {{"Content-Type", "text/plain; charset=utf-8"}, {"X-Extra", "on"}}, data,
                                          progress, outcome.OnSuccess(), outcome.OnFailure());
            Finish(task, outcome);
            ASSERT_TRUE(outcome.Succeeded()) << outcome.Message();
            EXPECT_TRUE(outcome.CalledOnMainThread());
            std::string reply = outcome.ReplyText();
            EXPECT_NE(reply.find("\"method\": \"" + method + "\""), std::string::npos) << reply;
            EXPECT_NE(reply.find("\"length\": 5000"), std::string::npos) << reply;
            EXPECT_NE(reply.find("\"body\": \"" + std::string(5000, 'q') + "\""), std::string::npos);
            EXPECT_NE(reply.find("\"Content-Type\": \"text/plain; charset=utf-8\""), std::string::npos) << reply;
            EXPECT_NE(reply.find("\"X-Extra\": \"on\""), std::string::npos) << reply;
            EXPECT_NE(reply.find("\"query\": {\"v\": \"1\"}"), std::string::npos) << reply;
            // This progress counts the upload. The echoed reply holds the 5000 characters plus the
            // text around them, so a count of the download would be larger.
            EXPECT_EQ(progress->Total(), 5000.0f);
            EXPECT_EQ(progress->Completed(), 5000.0f);
        }
    }

    TEST_F(WebRequestsTest, CancellingMidwayFailsWithCancelledAndNeverSucceeds)
    {
        // The mode sends a kilobyte every 40 ms, so 200000 bytes need 196 pieces and nearly 8
        // seconds, which leaves time to cancel midway.
        server.SetFailure("/bytes", "slow:40");
        Outcome outcome;
        auto progress = std::make_shared<Game::CancellableProgress>();
        auto task = WebRequests::Get(server.Address("/bytes"), {{"size", "200000"}}, {}, progress, outcome.OnSuccess(),
                                     outcome.OnFailure());
        // Cancelling waits for the first bytes, so that a running transfer is stopped and not one
        // that has yet to begin.
        ASSERT_TRUE(PumpUntil([&] { return progress->Completed() > 0; }));
        EXPECT_EQ(progress->Total(), 200000.0f);
        auto cancelledAt = std::chrono::steady_clock::now();
        progress->Cancellation.Cancel();
        Finish(task, outcome);
        // Well under the 8 seconds of the full transfer, so a request that ignored the cancelling
        // and ran on would be noticed.
        EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, std::chrono::seconds(3));
        EXPECT_FALSE(outcome.Succeeded());
        EXPECT_TRUE(outcome.FailedWith<Game::OperationCancelledException>()) << outcome.Message();
        EXPECT_LT(progress->Completed(), 200000.0f);
    }

    TEST_F(WebRequestsTest, AnErrorStatusFailsWithItsNameCodeAndText)
    {
        Outcome outcome;
        auto task = WebRequests::Get(server.Address("/status"), {{"code", "404"}, {"text", "no such thing"}}, {},
                                     nullptr, outcome.OnSuccess(), outcome.OnFailure());
        Finish(task, outcome);
        EXPECT_FALSE(outcome.Succeeded());
        ASSERT_TRUE(outcome.FailedWith<Game::WebRequestException>()) << outcome.Message();
        EXPECT_TRUE(outcome.CalledOnMainThread());
        // The message has to carry all three: the status name, its number and the text the server
        // sent along.
        std::string message = outcome.Message();
        EXPECT_NE(message.find("Not Found"), std::string::npos) << message;
        EXPECT_NE(message.find("404"), std::string::npos) << message;
        EXPECT_NE(message.find("no such thing"), std::string::npos) << message;

        server.SetFailure("/echo", "status:503");
        // A fresh Outcome, because the first one keeps its error and would count as done before
        // this request answered.
        Outcome posted;
        auto post = WebRequests::Post(server.Address("/echo"), {}, {}, std::make_shared<std::istringstream>("x"),
                                      nullptr, posted.OnSuccess(), posted.OnFailure());
        Finish(post, posted);
        EXPECT_NE(posted.Message().find("503"), std::string::npos) << posted.Message();
    }

    TEST_F(WebRequestsTest, ASlowReplyStillArrivesWhole)
    {
        server.SetFailure("/bytes", "slow:150");
        Outcome outcome;
        auto start = std::chrono::steady_clock::now();
        auto task = WebRequests::Get(server.Address("/bytes"), {{"size", "3000"}}, {}, nullptr, outcome.OnSuccess(),
                                     outcome.OnFailure());
        Finish(task, outcome);
        ASSERT_TRUE(outcome.Succeeded()) << outcome.Message();
        // 3000 bytes are three pieces of up to a kilobyte at 150 ms each, hence at least 450 ms. A
        // shorter time would mean that the server never slowed down.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
        EXPECT_EQ(outcome.Reply(), Pattern(3000));
    }

    TEST_F(WebRequestsTest, ACutDownloadFailsAndDeliversNothing)
    {
        server.SetFailure("/bytes", "cut");
        Outcome outcome;
        auto task = WebRequests::Get(server.Address("/bytes"), {{"size", "50000"}}, {}, nullptr, outcome.OnSuccess(),
                                     outcome.OnFailure());
        Finish(task, outcome);
        EXPECT_FALSE(outcome.Succeeded());
        // The type is checked as well as the text, since callers can tell a broken transfer from a
        // refused request by it.
        EXPECT_TRUE(outcome.FailedWith<Engine::IOException>()) << outcome.Message();
        // The player reads what happened in plain words, not the HTTP library's.
        EXPECT_EQ(outcome.Message(), WebRequests::BrokenOffMessage);
    }

    TEST_F(WebRequestsTest, AFailedConnectionIsToldInPlainWords)
    {
        // Asked for while the server is still up; after GoDown the same address leads to nothing.
        std::string address = server.Address("/echo");
        server.GoDown();
        Outcome outcome;
        auto task = WebRequests::Get(address, {}, {}, nullptr, outcome.OnSuccess(), outcome.OnFailure());
        Finish(task, outcome);
        // Comes before the check and is reached even when Finish fails, as its ASSERT ends only
        // Finish itself.
        server.ComeBack();
        EXPECT_EQ(outcome.Message(), WebRequests::UnreachableMessage);
    }

    TEST_F(WebRequestsTest, RepliesLargerThanTheirLimitAreRefusedAsTheyArrive)
    {
        // A service reply may take 4 MB; the server offers more, with and without announcing it.
        std::int64_t limit = WebRequests::ServiceReplyLimits.MaxBytes;
        for (std::string mode : {"huge:", "hugenolength:"})
        {
            // Four times the limit is offered, so the transfer can't end by itself just around the
            // limit. One mode announces the length and can be refused early; the other shows its
            // size only as the bytes arrive.
            server.SetFailure("/bytes", mode + std::to_string(limit * 4));
            Outcome outcome;
            auto progress = std::make_shared<Game::CancellableProgress>();
            auto task =
                WebRequests::Get(server.Address("/bytes"), {}, {}, progress, outcome.OnSuccess(), outcome.OnFailure());
            Finish(task, outcome);
            EXPECT_FALSE(outcome.Succeeded()) << mode;
            EXPECT_EQ(outcome.Message(), WebRequests::TooLargeMessage(limit)) << mode;
            EXPECT_EQ(outcome.Message(),
                      "The server sent more than 4 MB, more than the game takes here, so the transfer was stopped.");
            // Bytes beyond the limit must not be counted as received, whichever way the refusal
            // came.
            EXPECT_LE(progress->Completed(), static_cast<float>(limit)) << mode;
        }
        // The oversized mode would otherwise still answer the next requests to /bytes, whatever
        // size they ask for.
        server.ClearFailures();
        // Exactly the limit is fine.
        Outcome exact;
        // The limits here are 5000 bytes and 60 seconds in all. The limit itself is allowed: 5000
        // bytes pass, and the 5001 asked for below are refused.
        auto task = WebRequests::Get(server.Address("/bytes"), {{"size", "5000"}}, {}, Game::WebLimits{5000, 60},
                                     nullptr, exact.OnSuccess(), exact.OnFailure());
        Finish(task, exact);
        EXPECT_TRUE(exact.Succeeded()) << exact.Message();
        Outcome over;
        task = WebRequests::Get(server.Address("/bytes"), {{"size", "5001"}}, {}, Game::WebLimits{5000, 60}, nullptr,
                                over.OnSuccess(), over.OnFailure());
        Finish(task, over);
        EXPECT_EQ(over.Message(), WebRequests::TooLargeMessage(5000));
    }

    TEST_F(WebRequestsTest, ATricklingReplyIsGivenUpWhenItsWholeTimeIsOver)
    {
        // A byte every 200 ms never trips the stall limit; the whole-time limit of 2 s ends it.
        server.SetFailure("/bytes", "trickle:200");
        Outcome outcome;
        auto start = std::chrono::steady_clock::now();
        // At a byte every 200 ms the 1000 bytes would need 200 seconds, and only about ten arrive
        // within the 2 seconds allowed. The stall time is left at its default of 30 seconds, so it
        // can't be what ends this transfer.
        auto task = WebRequests::Get(server.Address("/bytes"), {{"size", "1000"}}, {}, Game::WebLimits{1 << 20, 2},
                                     nullptr, outcome.OnSuccess(), outcome.OnFailure());
        Finish(task, outcome);
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(outcome.Succeeded());
        EXPECT_EQ(outcome.Message(), WebRequests::TooSlowMessage(2));
        // 100 ms less than the limit, to allow for coarse timers.
        EXPECT_GE(took, std::chrono::milliseconds(1900));
        EXPECT_LT(took, std::chrono::seconds(10));
    }

    // A server that answers nothing, or sends its headers and then nothing, or a byte now and then, has
    // stalled once the transfer moved less than the stall bytes in the stall time: the transfer is given
    // up then, not at the end of its whole time, and the message tells which.
    TEST_F(WebRequestsTest, AStalledTransferIsGivenUpAndToldApart)
    {
        struct Case
        {
            std::string mode;
            std::string message;
        };
        // "silent" sends no headers and so counts as no answer, while the other two begin a reply
        // and then starve it. The trickle brings about three bytes in the one second of stall
        // time: movement, but far too little.
        const Case cases[] = {
            {"silent", WebRequests::NoAnswerMessage(1)},
            {"stall", WebRequests::StalledMessage(1)},
            {"trickle:300", WebRequests::StalledMessage(1)},
        };
        for (const Case& c : cases)
        {
            server.SetFailure("/bytes", c.mode);
            Outcome outcome;
            auto start = std::chrono::steady_clock::now();
            // The third limit is the stall time of 1 second. The whole time of 600 seconds lies
            // far beyond the checks below, so only the stall can end the transfer in time.
            auto task =
                WebRequests::Get(server.Address("/bytes"), {{"size", "2000"}}, {}, Game::WebLimits{1 << 20, 600, 1},
                                 nullptr, outcome.OnSuccess(), outcome.OnFailure());
            Finish(task, outcome);
            auto took = std::chrono::steady_clock::now() - start;
            EXPECT_FALSE(outcome.Succeeded()) << c.mode;
            EXPECT_EQ(outcome.Message(), c.message) << c.mode;
            EXPECT_GE(took, std::chrono::milliseconds(900)) << c.mode;
            EXPECT_LT(took, std::chrono::seconds(10)) << c.mode;
        }
        // Spells out the sentence once, with the default time, because the cases above only
        // compare the function with itself.
        EXPECT_EQ(WebRequests::StalledMessage(Game::WebLimits::DefaultStallSeconds),
                  "The server sent next to nothing for 30 seconds, so the transfer was given up. Try again later.");

        // A transfer that lasts longer than the stall time but keeps moving is no stall: 300 KB a
        // kilobyte every 10 ms (about 100 KB a second, a dozen times the stall bytes in each stall time)
        // over about three seconds, against a stall time of two.
        server.SetFailure("/bytes", "slow:10");
        Outcome slow;
        auto start = std::chrono::steady_clock::now();
        auto task = WebRequests::Get(server.Address("/bytes"), {{"size", "307200"}}, {},
                                     Game::WebLimits{1 << 20, 600, 2}, nullptr, slow.OnSuccess(), slow.OnFailure());
        Finish(task, slow);
        EXPECT_TRUE(slow.Succeeded()) << slow.Message();
        EXPECT_EQ(slow.Reply(), Pattern(307200));
        // Had the transfer been quicker than the stall time, its success would say nothing about
        // stalls.
        EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
            << "the transfer outlasted a stall time";
    }

    // A length too long for a number is more than any request takes: refused before the body, never
    // read to the connection's end as a body of unknown length, which a cut would pass as whole.
    TEST_F(WebRequestsTest, ALengthTooLongForANumberIsRefused)
    {
        GameTests::UserDataFolder userData;
        server.SetFailure("/bytes", "badlength");
        Outcome inMemory;
        auto task = WebRequests::Get(server.Address("/bytes"), {{"size", "50000"}}, {}, nullptr, inMemory.OnSuccess(),
                                     inMemory.OnFailure());
        Finish(task, inMemory);
        EXPECT_FALSE(inMemory.Succeeded());
        // No limits were passed, so the message has to name those for service replies; the
        // download to a file below names the larger-purpose limits it was given.
        EXPECT_EQ(inMemory.Message(), WebRequests::TooLargeMessage(WebRequests::ServiceReplyLimits.MaxBytes));
        Outcome toFile;
        // A download to a file reports the number of bytes written instead of the bytes. The
        // wrapper drops that number and holds its own copy of the callback, since the one OnDone
        // returns is a temporary.
        task = WebRequests::GetToFile(
            server.Address("/bytes?size=50000"), {}, "data:reply.bin", WebRequests::WorldLimits, nullptr, nullptr,
            [done = toFile.OnDone()](std::int64_t) { done(); }, toFile.OnFailure());
        Finish(task, toFile);
        EXPECT_FALSE(toFile.Succeeded());
        EXPECT_EQ(toFile.Message(), WebRequests::TooLargeMessage(WebRequests::WorldLimits.MaxBytes));
        // The refusal comes before the body, so not even an empty file may be left behind.
        EXPECT_FALSE(Engine::FileStorage::FileExists("data:reply.bin"));
    }

    TEST_F(WebRequestsTest, ADownloadToAFileWritesItPieceByPieceAndLeavesNothingWhenItFails)
    {
        GameTests::UserDataFolder userData;
        std::string path = "data:reply.bin";
        // Starts at a value no download reports, so a callback that never ran can't look like an
        // empty file.
        std::int64_t length = -1;
        std::int64_t pieces = 0;
        Outcome outcome;
        // The piece callback sees the data as it passes, and its sizes have to add up to the
        // length reported at the end: 300000 both times. Both lambdas refer to locals of this
        // test, which Finish keeps in place until the task is over.
        auto task = WebRequests::GetToFile(
            server.Address("/bytes?size=300000"), {}, path, Game::WebLimits{1 << 20, 60}, nullptr,
            [&](std::span<const std::uint8_t> piece) { pieces += static_cast<std::int64_t>(piece.size()); },
            [&, done = outcome.OnDone()](std::int64_t written)
            {
                length = written;
                done();
            },
            outcome.OnFailure());
        Finish(task, outcome);
        ASSERT_TRUE(outcome.Succeeded()) << outcome.Message();
        EXPECT_EQ(length, 300000);
        EXPECT_EQ(pieces, 300000);
        std::ifstream file(Engine::FileStorage::MapPath(path, false), std::ios::binary);
        // The extra parentheses around the first argument keep this from being read as the
        // declaration of a function.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, Pattern(300000));

        // An error reply keeps its text for the message and writes no file; so does a cut download.
        for (std::string target : {"/status?code=404&text=gone", "/bytes?size=300000"})
        {
            // The file of the successful download would otherwise make the check at the end fail.
            // In the second round there is nothing to remove, which is no error.
            std::filesystem::remove(Engine::FileStorage::MapPath(path, false));
            // Set only in the second round, so the status reply comes first and undisturbed. The
            // cut then has to remove what was already written.
            if (target.starts_with("/bytes"))
                server.SetFailure("/bytes", "cut");
            Outcome failed;
            task = WebRequests::GetToFile(
                server.Address(target), {}, path, Game::WebLimits{1 << 20, 60}, nullptr, nullptr,
                [done = failed.OnDone()](std::int64_t) { done(); }, failed.OnFailure());
            Finish(task, failed);
            EXPECT_FALSE(failed.Succeeded()) << target;
            if (target.starts_with("/status"))
            {
                EXPECT_NE(failed.Message().find("gone"), std::string::npos) << failed.Message();
            }
            EXPECT_FALSE(Engine::FileStorage::FileExists(path)) << target;
        }
    }

    TEST_F(WebRequestsTest, RefusedAddressesAndBadHeadersFailWithoutARequest)
    {
        struct Case
        {
            std::string address;
            WebParameters headers;
            std::string messagePart;
        };
        // The first four fail on the address, the last two on the headers. The line break in
        // "X-Bad" would end that header and start a second one, X-Injected, if it were sent as it
        // stands. A header name may hold no space.
        const Case cases[] = {
            // Names under .invalid never resolve, so even a request that went out would reach nobody.
            {"http://content.invalid/world.zip", {}, "is refused"},
            {"http://127.0.0.1.invalid/world.zip", {}, "is refused"},
            {"file:///etc/passwd", {}, "is refused"},
            {"not an address", {}, "is refused"},
            {server.Address("/echo"), {{"X-Bad", "a\r\nX-Injected: 1"}}, "is not valid"},
            {server.Address("/echo"), {{"Bad Name", "1"}}, "is not valid"},
        };
        for (const Case& c : cases)
        {
            Outcome outcome;
            auto task = WebRequests::Get(c.address, {}, c.headers, nullptr, outcome.OnSuccess(), outcome.OnFailure());
            // Even a request that is refused outright reports through the failure callback, not by
            // an exception from Get, so callers need one path for errors.
            Finish(task, outcome);
            EXPECT_FALSE(outcome.Succeeded()) << c.address;
            EXPECT_TRUE(outcome.FailedWith<Engine::ArgumentException>()) << outcome.Message();
            EXPECT_NE(outcome.Message().find(c.messagePart), std::string::npos) << outcome.Message();
        }
        // Looks from the server's side too: the message alone would not show whether the header
        // had gone out.
        EXPECT_EQ(server.State().find("X-Injected"), std::string::npos);
    }

    TEST(WebRequestsNetworkTest, WithoutANetworkARequestFailsAtOnce)
    {
        OnlineTests::OnlineScope scope(false);
        Outcome outcome;
        // The address is https and so allowed, but its host can't exist. The exception type
        // checked below differs from the one for such hosts, which proves that the network is
        // asked about before the name.
        auto task =
            WebRequests::Get("https://content.invalid/", {}, {}, nullptr, outcome.OnSuccess(), outcome.OnFailure());
        ASSERT_TRUE(PumpUntil([&] { return outcome.Done(); }, std::chrono::seconds(5)));
        EXPECT_TRUE(outcome.FailedWith<Engine::InvalidOperationException>());
        EXPECT_EQ(outcome.Message(), WebRequests::NoNetworkMessage);
        // The background work has to end before the Outcome it points to goes out of scope.
        task.wait();
    }

    TEST(WebRequestsNetworkTest, AnUnansweredNetworkQuestionCountsAsAvailable)
    {
        OnlineTests::OnlineScope scope;
        // Replaces the probe the scope installed; the scope's destructor clears whichever probe is
        // set by then. The lambda captures nothing, so it can still be running after the question
        // was given up.
        WebRequests::NetworkProbe = []
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
            return false;
        };
        auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(WebRequests::IsNetworkAvailable());
        auto waited = std::chrono::steady_clock::now() - start;
        // The wait is about 2 seconds and the probe needs 3. Staying under 2.9 shows that the late
        // "false" was not waited for, and the "true" above that it was not used.
        EXPECT_GE(waited, std::chrono::milliseconds(1900));
        EXPECT_LT(waited, std::chrono::milliseconds(2900));
        WebRequests::NetworkProbe = []
        {
            throw std::runtime_error("no answer");
            // Never reached, but it makes the lambda return bool like the other probes; without it
            // the return type would be void.
            return false;
        };
        EXPECT_TRUE(WebRequests::IsNetworkAvailable());
        WebRequests::NetworkProbe = [] { return false; };
        // An answer given in time is believed, so the two results above came from the missing
        // answer and not from a fixed "true".
        EXPECT_FALSE(WebRequests::IsNetworkAvailable());
    }

    TEST(WebRequestsOpenUrlTest, OnlyHttpAndHttpsAddressesReachTheBrowser)
    {
        std::vector<std::vector<std::string>> launched;
        // Records the command instead of starting a browser. It refers to a local list, so it has
        // to be taken out again before the test returns.
        Engine::UrlLauncher::Launcher = [&](const std::vector<std::string>& arguments)
        {
            launched.push_back(arguments);
            return true;
        };
        WebRequests::OpenUrl("https://example.com/page?a=1");
        WebRequests::OpenUrl("example.com/help");
        WebRequests::OpenUrl("httpx://example.com/");
        WebRequests::OpenUrl("https://example.com/\n--flag");
        WebRequests::OpenUrl("https://");
        Engine::UrlLauncher::Launcher = nullptr;
        EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.com/page?a=1"},
                                                                   {"xdg-open", "http://example.com/help"}}));
    }

    TEST(WebRequestsOpenUrlTest, TheBrowserStartsWithTheAddressAsOneArgumentAndNoShell)
    {
        // A stand-in xdg-open that writes its arguments to a file, found through PATH.
        Tests::TempFolder folder;
        std::filesystem::path record = folder.Path() / "arguments.txt";
        std::filesystem::path program = folder.Path() / "xdg-open";
        {
            // The inner block closes the file before it is run. The text has to be written out by
            // then, and Linux refuses to execute a file that is still open for writing.
            std::ofstream script(program);
            // Writes each argument on its own line, so an address split in two would show as two
            // lines. The result goes to a ".part" file and is renamed when complete, so the loop
            // below never reads half of it.
            script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string()
                   << ".part'\nmv '" << record.string() << ".part' '" << record.string() << "'\n";
        }
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        // A copy, because setenv can invalidate the text that getenv points to.
        std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The folder goes in front, so this xdg-open is found before an installed one, while the
        // script still finds mv in the rest.
        setenv("PATH", (folder.Path().string() + ":" + savedPath).c_str(), 1);
        // A shell would end the command at ';', run what stands in "$(...)" and strip the quotes.
        // The record has to show all of it unchanged.
        WebRequests::OpenUrl("https://example.com/a;$(touch%20x)&c='1'");
        setenv("PATH", savedPath.c_str(), 1);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The program runs as a process of its own, so its file is the only sign that it finished.
        // If it never appears, the text read below is empty and the comparison fails.
        while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "https://example.com/a;$(touch%20x)&c='1'\n");
    }

    TEST_F(WebRequestsTest, AJsonReplyParsesIntoValues)
    {
        Outcome outcome;
        auto task = WebRequests::Post(server.Address("/echo"), {}, {{"Content-Type", "application/json"}},
                                      std::make_shared<std::istringstream>("{\"a\": [1, 2]}"), nullptr,
                                      outcome.OnSuccess(), outcome.OnFailure());
        Finish(task, outcome);
        ASSERT_TRUE(outcome.Succeeded()) << outcome.Message();
        // The echo's reply is JSON that holds the posted JSON as a string, so its quotes were
        // escaped on the way and have to come back as they were sent. The body {"a": [1, 2]} has
        // 13 characters, the length checked below.
        Game::JsonValue reply = UrlHelpers::ParseJson(outcome.Reply());
        const auto& object = *reply.AsObject();
        EXPECT_EQ(object["method"].AsText(), "POST");
        EXPECT_EQ(object["length"].AsInt64(), 13);
        EXPECT_EQ(object["body"].AsText(), "{\"a\": [1, 2]}");
        EXPECT_EQ(UrlHelpers::ParseJson(std::string_view("{\"x\": \"\\u00e9\"}")).AsObject()->Get("x").AsText(),
                  "\xC3\xA9");
        EXPECT_THROW(UrlHelpers::ParseJson(std::string_view("<html>")), Game::JsonSerializationException);
        // The quotes would make this a proper JSON string if the byte between them were valid. The
        // error is the one for bad text and not the one for bad JSON, so the two stay apart for
        // callers.
        std::vector<std::uint8_t> invalid{'"', 0xFF, '"'};
        EXPECT_THROW(UrlHelpers::ParseJson(invalid), Engine::FormatException);
    }

    TEST(WebRequestsNetworkTest, NamesUnderInvalidAreNeverLookedUp)
    {
        OnlineTests::OnlineScope scope;
        // Only the last label counts, in any case and with or without the closing dot:
        // "a.Invalid." matches.
        for (std::string host : {"community.cellworld.invalid", "INVALID", "a.Invalid."})
            EXPECT_TRUE(WebRequests::IsInvalidHost(host)) << host;
        // Here the word stands in front, or is just the ending of a longer label, as in
        // "notinvalid".
        for (std::string host : {"invalid.example", "127.0.0.1", "notinvalid"})
            EXPECT_FALSE(WebRequests::IsInvalidHost(host)) << host;
        // The placeholder service address of the settings is such a name.
        Game::SettingsManager::ResetToDefaults();
        Outcome outcome;
        auto start = std::chrono::steady_clock::now();
        auto task = WebRequests::Get(Game::SettingsManager::CommunityServiceAddress(), {}, {}, nullptr,
                                     outcome.OnSuccess(), outcome.OnFailure());
        ASSERT_TRUE(PumpUntil([&] { return outcome.Done(); }, std::chrono::seconds(5)));
        // A name that was really looked up could take far longer to fail, so the short time backs
        // up the message checked below.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(outcome.FailedWith<Engine::IOException>()) << outcome.Message();
        EXPECT_NE(outcome.Message().find("names no real host"), std::string::npos) << outcome.Message();
        task.wait();
    }
} // namespace WebRequestsTests
