#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/platform/Application.h"
#include "app/platform/SingleInstance.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/Uri.h"
#include "engine/platform/Window.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace SingleInstanceTests
{
    using App::SingleInstance;

    namespace
    {
        // Sets an environment variable for the test's span and puts back what was there.
        class EnvironmentSetting
        {
        public:
            EnvironmentSetting(const char* name, const std::string& value) : name(name)
            {
                if (const char* previous = std::getenv(name))
                    saved = previous;
                setenv(name, value.c_str(), 1);
            }
            ~EnvironmentSetting()
            {
                if (saved)
                    setenv(name, saved->c_str(), 1);
                else
                    unsetenv(name);
            }

        private:
            const char* name;
            std::optional<std::string> saved;
        };

        // A user of the game: a runtime folder only they may enter and a data folder of their own.
        struct Desktop
        {
            Tests::TempFolder runtime;
            Tests::TempFolder data;
            std::optional<EnvironmentSetting> runtimeSetting;
            std::optional<EnvironmentSetting> dataSetting;
            Desktop()
            {
                std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
                runtimeSetting.emplace("XDG_RUNTIME_DIR", runtime.Path().string());
                dataSetting.emplace("XDG_DATA_HOME", data.Path().string());
            }
            ~Desktop() { SingleInstance::Stop(); }
        };

        std::string Quoted(const std::string& text)
        {
            return "'" + text + "'";
        }

        // Runs the game's executable to its end; its exit code and what it wrote.
        std::pair<int, std::string> RunGame(const std::string& arguments)
        {
            std::string command = Quoted(CW_CELLWORLD_PATH) + " " + arguments + " 2>&1";
            FILE* pipe = popen(command.c_str(), "r");
            if (!pipe)
                return {-1, "popen failed"};
            std::string output;
            std::array<char, 4096> buffer;
            while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
                output.append(buffer.data(), got);
            int status = pclose(pipe);
            return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
        }

        // Sends bytes to the socket as a start would and reads the answer; empty when it closed unanswered.
        std::string Send(const std::string& path, const std::string& message)
        {
            int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
            if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            {
                ::close(s);
                return "not connected";
            }
            std::size_t sent = 0;
            while (sent < message.size())
            {
                ssize_t n = ::send(s, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
            ::shutdown(s, SHUT_WR);
            std::string reply;
            char buffer[256];
            ssize_t got;
            while ((got = ::recv(s, buffer, sizeof buffer, 0)) > 0)
                reply.append(buffer, static_cast<std::size_t>(got));
            ::close(s);
            return reply;
        }

        mode_t ModeOf(const std::string& path)
        {
            struct stat info
            {
            };
            return ::stat(path.c_str(), &info) == 0 ? info.st_mode : 0;
        }
    } // namespace

    TEST(SingleInstanceTest, OnlyTheGamesOwnLinksAreTaken)
    {
        struct Case
        {
            std::string url;
            bool taken;
        };
        const std::vector<Case> cases = {
            {"cellworld://world/open?name=Two%20Hills", true},
            {"CELLWORLD:content", true},
            {"https://example.com/", false},
            {"file:///etc/passwd", false},
            {"cellworld", false},
            {"", false},
            {"cellworld://a b", false},
            {"cellworld://a\tb", false},
            {"cellworld://\xc3\xa9", false},
            {"cellworld://" + std::string(SingleInstance::MaxUrlSize - 12, 'a'), true},
            {"cellworld://" + std::string(SingleInstance::MaxUrlSize - 11, 'a'), false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(SingleInstance::IsGameUrl(c.url), c.taken) << c.url.substr(0, 40);
    }

    TEST(SingleInstanceTest, TheSocketLivesInThePrivateRuntimeFolderElseInTheDataFolder)
    {
        Desktop desktop;
        std::string path = SingleInstance::SocketPath();
        EXPECT_EQ(std::filesystem::path(path).parent_path(), desktop.runtime.Path());
        EXPECT_EQ(path.rfind(desktop.runtime.Path().string() + "/cellworld-", 0), 0u) << path;
        // Another data folder is another game.
        {
            Tests::TempFolder other;
            EnvironmentSetting data("XDG_DATA_HOME", other.Path().string());
            EXPECT_NE(SingleInstance::SocketPath(), path);
        }
        // A runtime folder others may enter, or none at all, is not used.
        std::filesystem::permissions(desktop.runtime.Path(),
                                     std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
        std::string fallback = desktop.data.Path().string() + "/cellworld/cellworld.sock";
        EXPECT_EQ(SingleInstance::SocketPath(), fallback);
        {
            EnvironmentSetting relative("XDG_RUNTIME_DIR", "run/user");
            EXPECT_EQ(SingleInstance::SocketPath(), fallback);
        }

        // The fallback works as the runtime folder does, and the data folder is made when missing.
        EXPECT_EQ(SingleInstance::Claim({}), SingleInstance::ClaimResult::Run);
        EXPECT_TRUE(S_ISSOCK(ModeOf(fallback)));
        EXPECT_EQ(ModeOf(fallback) & 0777, 0600u);
        SingleInstance::Stop();
        EXPECT_FALSE(std::filesystem::exists(fallback));
    }

    TEST(SingleInstanceTest, ASocketLeftByAGameThatEndedIsTakenOver)
    {
        Desktop desktop;
        std::string path = SingleInstance::SocketPath();
        // A socket file that nothing listens on, as a killed game leaves it.
        int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
        ASSERT_TRUE(S_ISSOCK(ModeOf(path)));

        EXPECT_EQ(SingleInstance::Claim({}), SingleInstance::ClaimResult::Run);
        SingleInstance::StartListening();
        // This game answers on the socket now.
        EXPECT_EQ(Send(path, "https://example.com/\n"), "REFUSED\n");
        SingleInstance::Stop();
        EXPECT_FALSE(std::filesystem::exists(path));
    }

    // A connection that sends a byte now and then, for at most half a minute, and tells whether the game
    // dropped it (answered or closed it) before that, or whether the trickle ran out first.
    class Trickler
    {
    public:
        explicit Trickler(const std::string& path)
        {
            socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
            connected = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            thread = std::thread(
                [this]
                {
                    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                    while (std::chrono::steady_clock::now() < end)
                    {
                        char byte = 'c';
                        // An answer, the end of the connection or a send that fails: the game gave up on it.
                        pollfd wait{socket, POLLIN, 0};
                        if (::send(socket, &byte, 1, MSG_NOSIGNAL) != 1 || ::poll(&wait, 1, 100) > 0)
                        {
                            dropped = true;
                            break;
                        }
                    }
                });
        }
        ~Trickler()
        {
            if (thread.joinable())
                thread.join();
            ::close(socket);
        }
        bool Connected() const { return connected; }
        // Waits for the trickle's end: true when the game dropped the connection, false when the
        // half minute ran out first.
        bool WaitUntilDropped()
        {
            thread.join();
            return dropped;
        }

    private:
        int socket = -1;
        bool connected = false;
        bool dropped = false;
        std::thread thread;
    };

    // A start that sends its message a byte at a time, or never ends it, holds up neither a later start,
    // which hands its links over at once, nor the game's end; the game drops it once the time of a
    // whole message is over, and at its end, long before the trickle would run out.
    TEST(SingleInstanceTest, ATricklingConnectionHoldsUpNeitherAnotherStartNorTheEnd)
    {
        Desktop desktop;
        // What a start hands over goes to this thread, which runs it below.
        Engine::Dispatcher::Initialize();
        ASSERT_EQ(SingleInstance::Claim({}), SingleInstance::ClaimResult::Run);
        SingleInstance::StartListening();
        std::string path = SingleInstance::SocketPath();
        {
            Trickler slow(path);
            ASSERT_TRUE(slow.Connected());
            // The real executable hands over an empty message (raise the window) while the other trickles.
            std::pair<int, std::string> second = RunGame("");
            EXPECT_EQ(second.first, 0) << second.second;
            EXPECT_TRUE(slow.WaitUntilDropped()) << "the game never dropped the trickling start";
            Engine::Dispatcher::BeforeFrame();
        }
        // Stopping waits for no connection, however it trickles: the stop closes it.
        Trickler slow(path);
        ASSERT_TRUE(slow.Connected());
        SingleInstance::Stop();
        EXPECT_TRUE(slow.WaitUntilDropped()) << "the stop waited for the trickling connection";
        EXPECT_FALSE(std::filesystem::exists(path));
    }

    // The game in this process listens; the real executable, started with a link, hands it over and
    // ends, and the link is opened on the main thread at the next frame. What does not hold to the
    // rules is refused whole and opens nothing.
    TEST(SingleInstanceTest, ALaterStartHandsItsLinkToTheRunningGame)
    {
        Desktop desktop;
        ASSERT_EQ(SingleInstance::Claim({}), SingleInstance::ClaimResult::Run);
        std::string path = SingleInstance::SocketPath();
        EXPECT_EQ(ModeOf(path) & 0777, 0600u);

        struct Opened
        {
            std::string url;
            int frame;
            std::thread::id thread;
        };
        std::vector<Opened> opened;
        int frame = 0;
        std::thread::id mainThread = std::this_thread::get_id();
        std::vector<std::pair<std::string, std::string>> replies;
        std::pair<int, std::string> handedOver, refused;
        auto uriToken = Engine::Window::HandleUri.Add(
            [&](const Engine::Uri& uri) {
                opened.push_back({uri.OriginalString(), frame, std::this_thread::get_id()});
            });
        auto createdToken = Engine::Window::Created.Add([] { SingleInstance::StartListening(); });
        auto beginToken = Engine::Window::FrameBegin.Add([&] { ++frame; });
        auto frameToken = Engine::Window::Frame.Add(
            [&]
            {
                if (frame == 2)
                {
                    handedOver = RunGame("'cellworld://world/open?name=Two%20Hills' cellworld:content");
                    refused = RunGame("https://example.com/");
                    const std::string tooLong = std::string(SingleInstance::MaxMessageSize, 'x') + "\n";
                    for (std::string message :
                         {std::string("https://example.com/\n"), std::string("cellworld://a\ncellworld://b"),
                          std::string("cellworld://a\n") + tooLong, std::string("cellworld://a\0b\n", 16)})
                        replies.emplace_back(message.substr(0, 30), Send(path, message));
                }
                if (frame == 6)
                    App::Application::Quit();
            });
        App::ApplicationOptions options;
        options.Frames = 50;
        App::Application::Register(options);
        Engine::Window::Run(0, 0, 0, "test");
        Engine::Window::Frame.Remove(frameToken);
        Engine::Window::FrameBegin.Remove(beginToken);
        Engine::Window::Created.Remove(createdToken);
        Engine::Window::HandleUri.Remove(uriToken);

        EXPECT_EQ(handedOver.first, 0) << handedOver.second;
        // The second start ended before making a window of its own.
        EXPECT_EQ(handedOver.second.find("Cellworld starting"), std::string::npos) << handedOver.second;
        EXPECT_NE(refused.first, 0) << refused.second;
        for (const auto& [message, reply] : replies)
            EXPECT_EQ(reply, "REFUSED\n") << message;
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[0].url, "cellworld://world/open?name=Two%20Hills");
        EXPECT_EQ(opened[1].url, "cellworld:content");
        for (const Opened& o : opened)
        {
            EXPECT_EQ(o.frame, 3);
            EXPECT_EQ(o.thread, mainThread);
        }
        SingleInstance::Stop();
        EXPECT_FALSE(std::filesystem::exists(path));
    }

    // The real executable as the running game: it takes a link handed over by a later start, and the
    // start with no game running opens its own link.
    TEST(SingleInstanceTest, TheRunningExecutableTakesALinkAndAFirstStartOpensItsOwn)
    {
        Desktop desktop;
        int output[2];
        ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_adddup2(&actions, output[1], 2);
        std::string executable = CW_CELLWORLD_PATH;
        // Bounded by the frames should the test fail before it stops the game.
        char* argv[] = {executable.data(), const_cast<char*>("--frames"), const_cast<char*>("20000"), nullptr};
        pid_t game = 0;
        ASSERT_EQ(posix_spawn(&game, executable.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);

        // Reads the game's output until the line appears; false at its end or after a minute.
        std::string log;
        auto readUntil = [&](const std::string& line)
        {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (log.find(line) == std::string::npos)
            {
                auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                pollfd wait{output[0], POLLIN, 0};
                if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
                    return false;
                char buffer[4096];
                ssize_t got = ::read(output[0], buffer, sizeof buffer);
                if (got <= 0)
                    return false;
                log.append(buffer, static_cast<std::size_t>(got));
            }
            return true;
        };
        std::string path = SingleInstance::SocketPath();
        EXPECT_TRUE(readUntil("Links opened while the game runs come in at " + path)) << log;
        std::pair<int, std::string> second = RunGame("cellworld://world/open?name=Handed");
        EXPECT_EQ(second.first, 0) << second.second;
        EXPECT_TRUE(readUntil("INFO: Opening a link: cellworld://world/open?name=Handed")) << log;
        // The desktop's stop request closes the game as closing its window does.
        ::kill(game, SIGTERM);
        EXPECT_TRUE(readUntil("INFO: Cellworld stopped")) << log;
        int status = 0;
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        ::close(output[0]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        EXPECT_FALSE(std::filesystem::exists(path));

        // With no game running, a start with a link is the game and opens the link itself.
        std::pair<int, std::string> first = RunGame("--frames 5 cellworld://world/open?name=First");
        EXPECT_EQ(first.first, 0) << first.second;
        EXPECT_NE(first.second.find("INFO: Opening a link: cellworld://world/open?name=First"), std::string::npos)
            << first.second;
        EXPECT_NE(first.second.find("INFO: Cellworld stopped"), std::string::npos) << first.second;
    }
} // namespace SingleInstanceTests
