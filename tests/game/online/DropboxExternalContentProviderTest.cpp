// The cloud storage provider against the cloud service of the local test server: listing, download,
// upload and shared links with the token and the JSON arguments the service checks; the sign-in in
// the browser, with the test playing the browser (it opens the sign-in page, follows its redirect to
// the game's loopback listener and posts the fragment back as that page's script does), and the
// sign-in by a typed code.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Keyboard.h"
#include "engine/platform/TextEntry.h"
#include "engine/platform/UrlLauncher.h"
#include "game/online/CancellableProgress.h"
#include "game/online/DropboxExternalContentProvider.h"
#include "game/online/JsonLibrary.h"
#include "game/online/JsonValue.h"
#include "game/online/LoopbackRedirectReceiver.h"
#include "game/online/UrlHelpers.h"
#include "game/online/WebRequests.h"
#include "game/shell/SettingsManager.h"
#include "tests/game/online/OnlineTestSupport.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/support/CloudSignInBrowser.h"
#include "tests/support/OnlineTestServer.h"

namespace DropboxExternalContentProviderTests
{
    using Game::DropboxExternalContentProvider;
    using Game::ExternalContentEntry;
    using Game::JsonObject;
    using Game::SettingsManager;
    using OnlineTests::Outcome;
    using OnlineTests::PumpUntil;

    namespace
    {
        // The token the test server's cloud service accepts; it refuses an unknown one with 401.
        constexpr const char* FixtureToken = "fixture-token";
        constexpr const char* AppKey = "test-app-key";

        std::shared_ptr<JsonObject> Parse(const std::string& text)
        {
            return Game::JsonLibrary::DeserializeObject(text).AsObject();
        }

        using Tests::LoopbackHttp;

        // The port and the path with query of an http address on this machine.
        std::pair<int, std::string> Split(const std::string& address)
        {
            return {Tests::AddressPort(address), Tests::AddressTarget(address)};
        }

        // A sign-in's failure callback that tells a give-up (a null error) from an error.
        struct GiveUp
        {
            int Calls = 0;
            bool WithoutError = false;
            // The callback keeps a pointer to this object, so a GiveUp has to outlive the sign-in
            // it is handed to. WithoutError tells about the last call only.
            Game::ExternalContentProvider::Failure OnFailure()
            {
                return [this](const std::exception_ptr& error)
                {
                    ++Calls;
                    WithoutError = error == nullptr;
                };
            }
        };

        class DropboxProviderTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // Points the API, the content and the sign-in page all at the local test server,
                // so the tests in this fixture need no outside service.
                SettingsManager::CloudApiAddress(server.BaseAddress());
                SettingsManager::CloudContentAddress(server.BaseAddress());
                SettingsManager::CloudSignInAddress(server.Address("/oauth2/authorize"));
                SettingsManager::CloudAppKey(AppKey);
                // IsLoggedIn follows this setting, so each test begins signed out and sets a token
                // itself if it needs one.
                SettingsManager::CloudAccessToken("");
                // Stands in for opening a browser: it notes the last argument, which is the
                // address of the page, and reports success.
                Engine::UrlLauncher::Launcher = [this](const std::vector<std::string>& arguments)
                {
                    opened.push_back(arguments.back());
                    return true;
                };
            }

            void TearDown() override
            {
                // The launcher refers to this fixture and a test's presenter to its local
                // variables, so both are taken out before those are gone.
                Engine::UrlLauncher::Launcher = nullptr;
                Engine::Keyboard::SetTextEntryPresenter(nullptr);
                Engine::Keyboard::Clear();
                server.ClearFailures();
                SettingsManager::CloudAccessToken("");
                SettingsManager::ResetToDefaults();
            }

            // What the cloud service received; null before its first request.
            std::shared_ptr<JsonObject> CloudState() const
            {
                Game::JsonValue cloud;
                // The server's state has no "cloud" part until the service gets a request. Tests
                // that expect no traffic therefore have to take null as zero requests.
                if (!Parse(server.State())->TryGetValue("cloud", cloud))
                    return nullptr;
                return cloud.AsObject();
            }

            static void Wait(const Outcome& outcome)
            {
                // A failed ASSERT returns from this helper only, not from the test that called it,
                // so tests still check the outcome themselves after waiting.
                ASSERT_TRUE(PumpUntil([&] { return outcome.Done(); }));
            }

            // The browser's part of a sign-in; the fragment it posted back.
            std::string PlayBrowser()
            {
                // Only the one page of the current sign-in may have been opened. ASSERT macros
                // cannot be used in a function that returns a value, hence the return by hand when
                // there is none.
                EXPECT_EQ(opened.size(), 1u);
                if (opened.empty())
                    return {};
                std::string location =
                    Tests::FollowCloudSignIn(server, opened.back(), Game::LoopbackRedirectReceiver::FragmentPath);
                // What stands before the '#' must be the very address the provider listens on;
                // what follows it holds the token and the state.
                EXPECT_EQ(location.substr(0, location.find('#')), provider.RedirectAddress());
                return location.substr(location.find('#') + 1);
            }

            // Members are destroyed in reverse order, so the provider goes before the online
            // scope, the server and the user data folder declared ahead of it. Keep it after them.
            GameTests::UserDataFolder userData;
            Tests::OnlineTestServer server;
            OnlineTests::OnlineScope online;
            DropboxExternalContentProvider provider;
            std::vector<std::string> opened;
        };
    } // namespace

    TEST(DropboxProviderParsing, NormalizesPaths)
    {
        struct Case
        {
            const char* Path;
            const char* Normalized;
        };
        // The root is the empty string, whether given as "/" or as nothing. Any other path starts
        // with a slash, which is added only where it is not there yet.
        for (const Case& c : {Case{"/", ""}, Case{"", ""}, Case{"Packs", "/Packs"},
                              Case{"/Packs/a.cwtex", "/Packs/a.cwtex"}, Case{"a/b", "/a/b"}})
            EXPECT_EQ(DropboxExternalContentProvider::NormalizePath(c.Path), c.Normalized) << c.Path;
    }

    TEST(DropboxProviderParsing, ReadsListingReplies)
    {
        // A reply without "entries" is an empty folder, not an error.
        EXPECT_TRUE(DropboxExternalContentProvider::ParseListResult(*Parse("{\"cursor\":\"x\"}")).Children.empty());
        // The four entries cover the types in turn: 2 for .cwworld, 1 for a folder, 0 for an
        // extension the game does not know and 3 for .cwtex. The capitals in ".CWTEX" show that
        // case does not count.
        ExternalContentEntry root = DropboxExternalContentProvider::ParseListResult(*Parse(R"({"entries":[
        {".tag":"file","path_display":"/Bare.cwworld"},
        {".tag":"folder","path_display":"/Packs","client_modified":"2020-01-01T00:00:00Z","size":9},
        {".tag":"file","path_display":"/notes.TXT","size":3},
        {".tag":"file","path_display":"/Stone.CWTEX","client_modified":"2026-12-01T10:20:30Z","size":77}]})"));
        ASSERT_EQ(root.Children.size(), 4u);
        EXPECT_TRUE(root.Path.empty());
        const ExternalContentEntry& bare = root.Children[0];
        EXPECT_EQ(bare.Type, 2);
        EXPECT_EQ(bare.Time, ExternalContentEntry::DefaultTime()) << "no time: 1 January 2000";
        EXPECT_EQ(bare.Size, 0);
        const ExternalContentEntry& folder = root.Children[1];
        EXPECT_EQ(folder.Type, 1);
        // The reply does give this folder a time and a size of 9; both have to be ignored.
        EXPECT_EQ(folder.Time, ExternalContentEntry::DefaultTime()) << "a folder keeps the defaults";
        EXPECT_EQ(folder.Size, 0);
        EXPECT_EQ(root.Children[2].Type, 0) << "an unknown extension";
        EXPECT_EQ(root.Children[3].Type, 3);
        EXPECT_EQ(root.Children[3].Size, 77);
        EXPECT_EQ(root.Children[3].Time, DropboxExternalContentProvider::ParseTime("2026-12-01T10:20:30Z"));
        // Ticks are tenths of a microsecond since the start of year 1. There are 739950 whole days
        // up to 1 December 2026, and 10:20:30 adds 37230 seconds; that makes 63931717230 seconds,
        // times ten million.
        EXPECT_EQ(root.Children[3].Time.Ticks(), 639317172300000000);

        // One wrong thing in each reply: entries that are no array, an entry that is no object, a
        // size given as text, a time that cannot be read, a day that does not exist and an entry
        // without a path. The kind of exception is left open.
        for (const char* bad :
             {R"({"entries":{}})", R"({"entries":[1]})",
              R"({"entries":[{".tag":"file","path_display":"/a.cwtex","size":"big"}]})",
              R"({"entries":[{".tag":"file","path_display":"/a.cwtex","client_modified":"yesterday"}]})",
              R"({"entries":[{".tag":"file","path_display":"/a.cwtex","client_modified":"2026-02-30T00:00:00Z"}]})",
              R"({"entries":[{".tag":"file"}]})"})
            EXPECT_ANY_THROW(DropboxExternalContentProvider::ParseListResult(*Parse(bad))) << bad;
    }

    TEST(DropboxProviderParsing, MakesSharedLinksDownloadTheFile)
    {
        struct Case
        {
            const char* Url;
            const char* Link;
        };
        for (const Case& c : {Case{"https://www.dropbox.com/s/abc/Stone.cwtex?dl=0",
                                   "https://dl.dropboxusercontent.com/s/abc/Stone.cwtex?dl=1"},
                              Case{"https://www.dropbox.com/scl/fi/x/A.cwworld?rlkey=k1&dl=0",
                                   "https://dl.dropboxusercontent.com/scl/fi/x/A.cwworld?rlkey=k1&dl=1"},
                              Case{"http://127.0.0.1:5000/s/1/B.cwtex", "http://127.0.0.1:5000/s/1/B.cwtex?dl=1"}})
            EXPECT_EQ(
                DropboxExternalContentProvider::ParseLinkResult(*Parse(std::string("{\"url\":\"") + c.Url + "\"}")),
                c.Link);
        // A reply without "url" has to throw; an empty link would otherwise be handed on as if it
        // were good.
        EXPECT_THROW(DropboxExternalContentProvider::ParseLinkResult(*Parse("{\"path\":\"/a\"}")),
                     Engine::InvalidOperationException);
    }

    TEST(DropboxProviderParsing, HeaderArgumentsAreAscii)
    {
        // The two bytes C3 A9 are U+00E9 and become one escape. U+1F332 does not fit in four hex
        // digits and needs a surrogate pair: less 0x10000 it is 0xF332, whose upper ten bits 0x3C
        // give D83C and whose lower ten 0x332 give DF32.
        EXPECT_EQ(DropboxExternalContentProvider::HeaderJson("{\"path\":\"/Caf\xc3\xa9 \xf0\x9f\x8c\xb2\"}"),
                  "{\"path\":\"/Caf\\u00e9 \\ud83c\\udf32\"}");
        // C3 opens a two-byte character that never ends, which is refused and not passed on as it
        // is.
        EXPECT_THROW(DropboxExternalContentProvider::HeaderJson("\xc3"), Engine::FormatException);
    }

    TEST_F(DropboxProviderTest, SignedOutEveryRequestFailsAtOnceAndSendsNothing)
    {
        EXPECT_FALSE(provider.IsLoggedIn());
        // One outcome for each request. The success callbacks are wired up too, so a request that
        // wrongly went through would not count as failed.
        Outcome list, download, link, upload;
        provider.List(
            "/", nullptr, [&](const ExternalContentEntry&) { list.OnDone()(); }, list.OnFailure());
        provider.Download(
            "/a.cwtex", nullptr, [&](std::shared_ptr<std::iostream>) { download.OnDone()(); }, download.OnFailure());
        provider.Link(
            "/a.cwtex", nullptr, [&](const std::string&) { link.OnDone()(); }, link.OnFailure());
        std::istringstream data("x");
        provider.Upload("/a.cwtex", data, nullptr, upload.OnDone(), upload.OnFailure());
        // Before returning, on this thread.
        for (const Outcome* o : {&list, &download, &link, &upload})
        {
            EXPECT_TRUE(o->Failed());
            EXPECT_EQ(o->Message(), DropboxExternalContentProvider::SignedOutMessage);
            EXPECT_TRUE(o->CalledOnMainThread());
        }
        // Asks the service itself: a request that was sent and then dropped would still be counted
        // there.
        EXPECT_EQ(CloudState() ? CloudState()->Get("requests").AsInt64() : 0, 0);
    }

    TEST_F(DropboxProviderTest, ListsDownloadsUploadsAndLinksWithTheToken)
    {
        SettingsManager::CloudAccessToken(FixtureToken);
        ASSERT_TRUE(provider.IsLoggedIn());

        Outcome listed;
        ExternalContentEntry root;
        provider.List(
            "/", nullptr,
            [&](const ExternalContentEntry& e)
            {
                // The listing is copied before the outcome is marked as done, because the test
                // goes on to read it as soon as Wait returns.
                root = e;
                listed.OnDone()();
            },
            listed.OnFailure());
        Wait(listed);
        ASSERT_TRUE(listed.Succeeded()) << listed.Message();
        EXPECT_TRUE(listed.CalledOnMainThread());
        std::vector<std::string> paths;
        for (const auto& child : root.Children)
            paths.push_back(child.Path);
        EXPECT_EQ(paths, (std::vector<std::string>{"/Empty", "/Packs", "/Island.cwworld"}));

        Outcome packsListed;
        ExternalContentEntry packs;
        provider.List(
            "Packs", nullptr,
            [&](const ExternalContentEntry& e)
            {
                packs = e;
                packsListed.OnDone()();
            },
            packsListed.OnFailure());
        Wait(packsListed);
        ASSERT_EQ(packs.Children.size(), 3u);
        EXPECT_EQ(packs.Children[1].Path, "/Packs/Stone.cwtex");
        EXPECT_EQ(packs.Children[1].Type, 3);
        EXPECT_EQ(packs.Children[2].Type, 0);

        Outcome downloaded;
        std::string bytes;
        provider.Download(
            "/Packs/Stone.cwtex", nullptr,
            [&](std::shared_ptr<std::iostream> data)
            {
                // Reads the stream to its end inside the callback and keeps the bytes, which are
                // compared with the shared link's content further down.
                bytes.assign(std::istreambuf_iterator<char>(*data), {});
                downloaded.OnDone()();
            },
            downloaded.OnFailure());
        Wait(downloaded);
        ASSERT_TRUE(downloaded.Succeeded()) << downloaded.Message();
        // A PNG file starts with one byte outside ASCII and then these three letters, so the
        // content came through as binary data.
        EXPECT_EQ(bytes.substr(1, 3), "PNG");

        // The upload's stream may go as soon as the call returns; a name outside ASCII arrives whole.
        Outcome uploaded;
        {
            std::istringstream data("uploaded bytes");
            provider.Upload("Up/Caf\xc3\xa9.cwtex", data, nullptr, uploaded.OnDone(), uploaded.OnFailure());
        }
        Wait(uploaded);
        ASSERT_TRUE(uploaded.Succeeded()) << uploaded.Message();
        auto uploads = CloudState()->Get("uploads").AsArray();
        ASSERT_EQ(uploads->Count(), 1);
        const JsonObject& upload = *(*uploads)[0].AsObject();
        // The service saw the path with a leading slash and the accented letter whole, although
        // the argument travels in a header as ASCII escapes.
        EXPECT_EQ(upload.Get("path").AsText(), "/Up/Caf\xc3\xa9.cwtex");
        // "uploaded bytes" is 14 characters long, so the whole stream was sent, even though it was
        // destroyed before the wait.
        EXPECT_EQ(upload.Get("size").AsInt64(), 14);
        EXPECT_EQ(upload.Get("mode").AsText(), "add") << "an upload never replaces a file";

        Outcome linked;
        std::string link;
        provider.Link(
            "/Packs/Stone.cwtex", nullptr,
            [&](const std::string& l)
            {
                link = l;
                linked.OnDone()();
            },
            linked.OnFailure());
        Wait(linked);
        ASSERT_TRUE(linked.Succeeded()) << linked.Message();
        ASSERT_EQ(link.rfind(server.BaseAddress() + "/s/1/Stone.cwtex?", 0), 0u) << link;
        EXPECT_EQ(link.substr(link.size() - 5), "?dl=1");
        // Fetches the link as someone without the game would, to show that it gives the file
        // itself and not a page about it.
        Tests::OnlineTestServer::Reply shared = server.Request("GET", link.substr(server.BaseAddress().size()));
        EXPECT_EQ(shared.Status, 200);
        EXPECT_EQ(shared.Body, bytes);
    }

    TEST_F(DropboxProviderTest, ServiceErrorsAndBadRepliesReachTheFailureCallback)
    {
        // Any text that is not empty counts as logged in, so this request does go out and it is
        // the service that refuses it.
        SettingsManager::CloudAccessToken("a-token-the-service-does-not-know");
        Outcome refused;
        provider.List(
            "/", nullptr, [&](const ExternalContentEntry&) { refused.OnDone()(); }, refused.OnFailure());
        Wait(refused);
        EXPECT_TRUE(refused.Failed());
        EXPECT_NE(refused.Message().find("401"), std::string::npos) << refused.Message();

        SettingsManager::CloudAccessToken(FixtureToken);
        Outcome missing;
        provider.Download(
            "/Nothing.cwtex", nullptr, [&](std::shared_ptr<std::iostream>) { missing.OnDone()(); },
            missing.OnFailure());
        Wait(missing);
        EXPECT_TRUE(missing.Failed());
        // The service answers 409 for a path it does not have, and that number has to reach the
        // message.
        EXPECT_NE(missing.Message().find("409"), std::string::npos) << missing.Message();

        // Makes the service answer with something that is no proper reply. A parse error must go
        // to the failure callback, without the success callback being called as well.
        server.SetFailure("/2/files/list_folder", "malformed");
        Outcome malformed;
        provider.List(
            "/", nullptr, [&](const ExternalContentEntry&) { malformed.OnDone()(); }, malformed.OnFailure());
        Wait(malformed);
        EXPECT_TRUE(malformed.Failed());
        EXPECT_FALSE(malformed.Succeeded());

        // Plain http goes to this machine only: an address elsewhere fails before anything is sent.
        SettingsManager::CloudApiAddress("http://example.invalid");
        Outcome insecure;
        provider.List(
            "/", nullptr, [&](const ExternalContentEntry&) { insecure.OnDone()(); }, insecure.OnFailure());
        // There is no wait before this check, since the address is refused before List returns.
        EXPECT_TRUE(insecure.Failed());
        EXPECT_NE(insecure.Message().find("https"), std::string::npos);
    }

    TEST_F(DropboxProviderTest, SignsInThroughTheBrowserAndTheLoopbackListener)
    {
        // An older token is put in place to show that starting a sign-in drops it at once, not
        // only when a new one arrives.
        SettingsManager::CloudAccessToken("old-token");
        auto progress = std::make_shared<Game::CancellableProgress>();
        Outcome signedIn;
        provider.Login(progress, signedIn.OnDone(), signedIn.OnFailure());
        // The sign-in stays open until the browser's answer comes in, so neither callback may have
        // been called yet.
        EXPECT_FALSE(signedIn.Done());
        EXPECT_FALSE(provider.IsLoggedIn()) << "signed out from the start of the sign-in";
        ASSERT_TRUE(provider.IsSigningIn());
        // The page opened names the listener as the redirect address, and a state value.
        ASSERT_EQ(opened.size(), 1u);
        auto query = Game::UrlHelpers::ParseQuery(opened[0].substr(opened[0].find('?') + 1));
        EXPECT_EQ(*Game::UrlHelpers::Find(query, "redirect_uri"), provider.RedirectAddress());
        EXPECT_EQ(provider.RedirectAddress().rfind("http://127.0.0.1:", 0), 0u);
        EXPECT_EQ(*Game::UrlHelpers::Find(query, "client_id"), AppKey);
        // The state value ties an answer to this sign-in. The listener's port can be reached by
        // other programs on the machine, so the address alone proves nothing.
        EXPECT_EQ(Game::UrlHelpers::Find(query, "state")->size(), 32u);

        // A second sign-in meanwhile fails at once and leaves the first alone.
        Outcome second;
        provider.Login(std::make_shared<Game::CancellableProgress>(), second.OnDone(), second.OnFailure());
        // Read without waiting, as the refusal comes before Login returns. The second call opens
        // no page either: PlayBrowser below still expects exactly one.
        EXPECT_EQ(second.Message(), DropboxExternalContentProvider::AlreadySigningInMessage);
        EXPECT_TRUE(provider.IsSigningIn());

        // Goes through the sign-in page and the listener as a browser would; the posted answer is
        // then taken up while Wait pumps.
        std::string fragment = PlayBrowser();
        EXPECT_NE(fragment.find("access_token="), std::string::npos);
        Wait(signedIn);
        ASSERT_TRUE(signedIn.Succeeded()) << signedIn.Message();
        EXPECT_TRUE(signedIn.CalledOnMainThread());
        EXPECT_EQ(SettingsManager::CloudAccessToken(), "signed-in-token");
        EXPECT_FALSE(provider.IsSigningIn());
        // The token works, and it is in the credential store only.
        Outcome listed;
        provider.List(
            "/", nullptr, [&](const ExternalContentEntry&) { listed.OnDone()(); }, listed.OnFailure());
        Wait(listed);
        EXPECT_TRUE(listed.Succeeded()) << listed.Message();
        // Writes the settings out while the token is set, so that the search in the file below
        // means something.
        SettingsManager::Save();
        EXPECT_EQ(Engine::FileStorage::ReadAllText(SettingsManager::FilePath).find("signed-in-token"),
                  std::string::npos);
        // Cancelling after the end changes nothing.
        progress->Cancellation.Cancel();
        // Gives work that the cancel may have queued a chance to run, so a second callback would
        // show in the count.
        Engine::Dispatcher::BeforeFrame();
        EXPECT_EQ(signedIn.Calls(), 1);
        EXPECT_TRUE(provider.IsLoggedIn());
    }

    TEST_F(DropboxProviderTest, AnAnswerThatIsNotThisSignInsIsRefusedAndTheSignInGoesOn)
    {
        Outcome outcome;
        provider.Login(std::make_shared<Game::CancellableProgress>(), outcome.OnDone(), outcome.OnFailure());
        ASSERT_TRUE(provider.IsSigningIn());
        auto query = Game::UrlHelpers::ParseQuery(opened.back().substr(opened.back().find('?') + 1));
        // The test reads the state from the opened address, which a stranger's page would not
        // know.
        std::string state = *Game::UrlHelpers::Find(query, "state");
        // A page of someone else's posts a token of theirs to the listener; another names a key twice.
        auto [listener, path] = Split(provider.RedirectAddress());
        // The first answer guesses the state. The second names it twice, once rightly, and the
        // third has the right state but two tokens. A reader that simply took the first or the
        // last of two equal keys could be led to accept one of the latter.
        for (std::string answer : {std::string("access_token=someone-elses&token_type=bearer&state=guessed"),
                                   "access_token=someone-elses&state=guessed&state=" + state,
                                   "state=" + state + "&access_token=mine&access_token=someone-elses"})
        {
            Tests::LoopbackReply posted =
                LoopbackHttp(listener, "POST", Game::LoopbackRedirectReceiver::FragmentPath, answer);
            // The sender is told 200 even though the answer is refused; the refusal shows only in
            // the sign-in going on.
            EXPECT_EQ(posted.Status, 200);
            // The condition never holds, so this pumps for the full 100 ms and gives a wrongly
            // accepted answer time to take effect before the checks.
            PumpUntil([] { return false; }, std::chrono::milliseconds(100));
            EXPECT_FALSE(outcome.Done()) << answer;
            EXPECT_FALSE(provider.IsLoggedIn()) << answer;
            EXPECT_TRUE(provider.IsSigningIn()) << "the sign-in under way goes on: " << answer;
        }
        // The sign-in's own answer still ends it, with a token that holds an escaped '='.
        LoopbackHttp(listener, "POST", Game::LoopbackRedirectReceiver::FragmentPath,
                     "access_token=abc%3D%3D&token_type=bearer&state=" + state);
        Wait(outcome);
        EXPECT_TRUE(outcome.Succeeded()) << outcome.Message();
        // "%3D" is decoded to '=' after the pairs are split, so the two signs at the end belong to
        // the token and are not taken as separators.
        EXPECT_EQ(SettingsManager::CloudAccessToken(), "abc==");
        EXPECT_FALSE(provider.IsSigningIn());
        // The listener is closed with the sign-in.
        EXPECT_EQ(LoopbackHttp(listener, "GET", path).Status, 0);
    }

    TEST_F(DropboxProviderTest, ASlowClientOfTheListenerNeverHoldsTheMainThread)
    {
        auto progress = std::make_shared<Game::CancellableProgress>();
        // Declared before Login is called, since the failure callback writes into it.
        GiveUp gaveUp;
        provider.Login(
            progress, [] {}, gaveUp.OnFailure());
        ASSERT_TRUE(provider.IsSigningIn());
        int port = Split(provider.RedirectAddress()).first;
        // A client that sends a byte of its request every 300 ms, for at most 6 s.
        std::atomic<bool> connected{false};
        std::thread client(
            [port, &connected]
            {
                // Plain sockets are used because the request must arrive broken into single bytes,
                // which an ordinary HTTP helper would not do.
                int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_port = htons(static_cast<std::uint16_t>(port));
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                {
                    connected = true;
                    // The request is 47 characters long and at most 20 are sent, so the listener
                    // never sees the end of the headers and would be kept reading. MSG_NOSIGNAL
                    // turns a write to a closed connection into an error, which ends the loop,
                    // where a signal would end the whole test program.
                    std::string request = "GET /signin HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
                    for (int i = 0;
                         i < 20 && ::send(socket, request.data() + (i % request.size()), 1, MSG_NOSIGNAL) == 1; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(300));
                }
                ::close(socket);
            });
        ASSERT_TRUE(PumpUntil([&] { return connected.load(); }));
        // By now the client has sent about three bytes, at 0, 300 and 600 ms, so the cancel comes
        // while the request is still unfinished.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        // Cancelling closes the listener from the main thread: it returns at once.
        auto start = std::chrono::steady_clock::now();
        progress->Cancellation.Cancel();
        // Taken before the join, so the time the client needs to notice the closed connection is
        // not counted.
        auto took = std::chrono::steady_clock::now() - start;
        client.join();
        // Nothing was pumped after the cancel, so the callback was made from within Cancel itself.
        EXPECT_EQ(gaveUp.Calls, 1);
        // It waits on nothing (the client would have held it for seconds); a loaded machine may still
        // take a while to run it.
        EXPECT_LT(took, std::chrono::milliseconds(1000))
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        EXPECT_EQ(LoopbackHttp(port, "GET", Game::LoopbackRedirectReceiver::PagePath).Status, 0)
            << "the listener is closed";
    }

    TEST_F(DropboxProviderTest, AnswersWithoutATokenEndTheSignInWithAnError)
    {
        struct Case
        {
            const char* Fragment; // after the state pair; empty: none at all
            // Null marks the case that has to succeed.
            const char* Message;
        };
        // The service's description is preferred and is decoded, so "%20" becomes a space. With
        // only an error code the message is built around that code, and with neither a token nor
        // an error it is the general text. A token wins over an error in the same answer.
        for (const Case& c :
             {Case{"error=access_denied&error_description=The%20user%20said%20no.", "The user said no."},
              Case{"error=access_denied", "The sign-in was refused (access_denied)."},
              Case{"token_type=bearer", DropboxExternalContentProvider::SignInFailedMessage},
              Case{"access_token=both&error=also", nullptr}})
        {
            Outcome outcome;
            provider.Login(std::make_shared<Game::CancellableProgress>(), outcome.OnDone(), outcome.OnFailure());
            ASSERT_TRUE(provider.IsSigningIn());
            auto query = Game::UrlHelpers::ParseQuery(opened.back().substr(opened.back().find('?') + 1));
            std::string state = *Game::UrlHelpers::Find(query, "state");
            // Hands the redirect to the provider directly, without the listener. The right state
            // has to be in it, or the answer would be ignored and the wait would run out.
            provider.CheckRedirect(provider.RedirectAddress() + "#state=" + state + "&" + c.Fragment);
            Wait(outcome);
            if (c.Message)
                EXPECT_EQ(outcome.Message(), c.Message) << c.Fragment;
            else
                EXPECT_TRUE(outcome.Succeeded()) << "the token is looked at first";
            // The last case leaves a token behind; if it stayed, the IsLoggedIn check after the
            // loop would fail.
            SettingsManager::CloudAccessToken("");
        }
        // An answer that no sign-in waits for is not taken, token or not.
        EXPECT_FALSE(provider.IsSigningIn());
        // This address has a token but no sign-in is under way, so it must not log the player in.
        provider.ProcessRedirect("http://127.0.0.1:1/signin#access_token=unasked&token_type=bearer");
        EXPECT_FALSE(provider.IsLoggedIn());
        // Addresses elsewhere are the pages of the sign-in: they load.
        EXPECT_TRUE(provider.CheckRedirect(std::string("https://www.example.invalid/help")));
    }

    TEST_F(DropboxProviderTest, CancellingOrNoNetworkEndsTheSignIn)
    {
        SettingsManager::CloudAccessToken("kept");
        {
            // Takes the network away for this block only.
            OnlineTests::OnlineScope offline(false);
            Outcome outcome;
            provider.Login(std::make_shared<Game::CancellableProgress>(), outcome.OnDone(), outcome.OnFailure());
            EXPECT_EQ(outcome.Message(), Game::WebRequests::NoNetworkMessage);
            // The network is looked at before the old token is dropped, so a player who is offline
            // stays signed in. A sign-in that does start drops the token, as the check after the
            // cancel shows.
            EXPECT_EQ(SettingsManager::CloudAccessToken(), "kept");
            EXPECT_TRUE(opened.empty());
        }
        // The rest of the test needs a network again after the offline block, so the probe is set
        // by hand.
        Game::WebRequests::NetworkProbe = [] { return true; };

        auto progress = std::make_shared<Game::CancellableProgress>();
        GiveUp gaveUp;
        bool succeeded = false;
        provider.Login(
            progress, [&] { succeeded = true; }, gaveUp.OnFailure());
        ASSERT_TRUE(provider.IsSigningIn());
        int port = Split(provider.RedirectAddress()).first;
        progress->Cancellation.Cancel();
        // The callback comes from within Cancel, so the count is right without any pumping. The
        // null error lets the caller tell a player who gave up from a failure worth showing.
        EXPECT_EQ(gaveUp.Calls, 1);
        EXPECT_TRUE(gaveUp.WithoutError) << "a cancel gives no error";
        EXPECT_FALSE(succeeded);
        EXPECT_FALSE(provider.IsSigningIn());
        // The token "kept" is gone: cancelling a sign-in does not bring the former one back.
        EXPECT_FALSE(provider.IsLoggedIn());
        EXPECT_EQ(LoopbackHttp(port, "GET", Game::LoopbackRedirectReceiver::PagePath).Status, 0)
            << "the listener is closed";
        // A late cancel of the same progress does nothing more.
        progress->Cancellation.Cancel();
        EXPECT_EQ(gaveUp.Calls, 1);

        // Without an application key there is nothing to sign in with.
        SettingsManager::CloudAppKey("");
        Outcome noKey;
        // The progress may be null, and the refusal comes before Login returns.
        provider.Login(nullptr, noKey.OnDone(), noKey.OnFailure());
        EXPECT_EQ(noKey.Message(), DropboxExternalContentProvider::NoAppKeyMessage);
        // The player reads it: it speaks of the game, not of the key the developer left out.
        EXPECT_EQ(std::string(noKey.Message()).find("key"), std::string::npos) << noKey.Message();
    }

    TEST_F(DropboxProviderTest, SignsInWithATypedCode)
    {
        std::shared_ptr<Engine::TextEntry> entry;
        // The test plays the player: it keeps the text entry the provider asks for and later
        // finishes or cancels it.
        Engine::Keyboard::SetTextEntryPresenter([&](const std::shared_ptr<Engine::TextEntry>& e) { entry = e; });
        GiveUp cancelled;
        provider.LoginWithCode(std::make_shared<Game::CancellableProgress>(), nullptr, cancelled.OnFailure());
        ASSERT_NE(entry, nullptr);
        entry->Cancel();
        // Unlike cancelling the progress of a browser sign-in, cancelling the entry is waited for
        // here, since its callback may come in a later frame.
        ASSERT_TRUE(PumpUntil([&] { return cancelled.Calls > 0; }));
        EXPECT_TRUE(cancelled.WithoutError);
        EXPECT_EQ(CloudState() ? CloudState()->Get("token_requests").AsArray()->Count() : 0, 0) << "nothing sent";

        // Cleared so that the assertion after the next call proves that a new entry was shown, and
        // not the cancelled one again.
        entry = nullptr;
        Outcome outcome;
        provider.LoginWithCode(std::make_shared<Game::CancellableProgress>(), outcome.OnDone(), outcome.OnFailure());
        ASSERT_NE(entry, nullptr);
        // The page the browser shows holds the code.
        ASSERT_EQ(opened.size(), 2u);
        std::string page = server.Request("GET", Split(opened.back()).second).Body;
        // The opening tag is 16 characters long, so the code starts that far after its position
        // and runs to the closing tag.
        std::size_t start = page.find("<code id='code'>") + 16;
        std::string code = page.substr(start, page.find("</code>") - start);
        // Spaces and a line break are put around the code, as copying from a page often does.
        entry->Finish("  " + code + "\n");
        Wait(outcome);
        ASSERT_TRUE(outcome.Succeeded()) << outcome.Message();
        EXPECT_EQ(SettingsManager::CloudAccessToken(), "signed-in-token");
        auto requests = CloudState()->Get("token_requests").AsArray();
        // Exactly one request: the cancelled attempt sent none, and this one was not repeated.
        ASSERT_EQ(requests->Count(), 1);
        EXPECT_EQ((*requests)[0].AsObject()->Get("code").AsText(), code) << "sent without the spaces";

        // A wrong code: the service's refusal.
        SettingsManager::CloudAccessToken("");
        entry = nullptr;
        Outcome wrong;
        // A null progress is accepted here too; the sign-in then just cannot be cancelled through
        // one.
        provider.LoginWithCode(nullptr, wrong.OnDone(), wrong.OnFailure());
        ASSERT_NE(entry, nullptr);
        entry->Finish("bad-code");
        Wait(wrong);
        EXPECT_TRUE(wrong.Failed());
        // The service answers a wrong code with 400. The token emptied above has to stay empty, so
        // the player remains signed out.
        EXPECT_NE(wrong.Message().find("400"), std::string::npos) << wrong.Message();
        EXPECT_FALSE(provider.IsLoggedIn());
    }
} // namespace DropboxExternalContentProviderTests
