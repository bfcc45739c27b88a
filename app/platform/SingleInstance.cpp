#include "app/platform/SingleInstance.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "app/platform/ApplicationDelegate.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/Uri.h"

namespace App
{
    namespace
    {
        // The running game's answers.
        constexpr std::string_view TakenReply = "OK\n";
        constexpr std::string_view RefusedReply = "REFUSED\n";
        // How long a start waits for the running game's answer before giving up.
        constexpr int ConnectionTimeoutSeconds = 5;
        // How long the running game waits for a start's whole message, and how many starts it hears
        // at once (more are turned away).
        constexpr int MessageMilliseconds = 2000;
        constexpr std::size_t MaxPendingConnections = 8;

        struct ListenerState
        {
            int listenSocket = -1;
            int wakeRead = -1;
            int wakeWrite = -1;
            std::string socketPath;
            // The socket file's identity, so that only our own file is removed at the end.
            dev_t device = 0;
            ino_t inode = 0;
            std::thread thread;

            ~ListenerState() { SingleInstance::Stop(); }
        };

        ListenerState& ListenerData()
        {
            static ListenerState state;
            return state;
        }

        void CloseDescriptor(int& descriptor)
        {
            if (descriptor >= 0)
                ::close(descriptor);
            descriptor = -1;
        }

        // The runtime folder is taken only as the desktop's specification describes it: absolute, a
        // folder of this user's that no one else may enter.
        std::optional<std::string> RuntimeFolder()
        {
            const char* value = std::getenv("XDG_RUNTIME_DIR");
            if (!value || value[0] != '/')
                return std::nullopt;
            struct stat info;
            if (::stat(value, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
                (info.st_mode & 077) != 0)
                return std::nullopt;
            return std::string(value);
        }

        // FNV-1a over the user data folder's path: games with different data folders (as the tests
        // run them) each have a socket of their own.
        std::string FolderKey(const std::string& folder)
        {
            std::uint64_t hash = 14695981039346656037ull;
            for (unsigned char c : folder)
            {
                hash ^= c;
                hash *= 1099511628211ull;
            }
            char text[17];
            std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
            return text;
        }

        bool FitsSocketAddress(const std::string& path)
        {
            return path.size() < sizeof(sockaddr_un{}.sun_path);
        }

        sockaddr_un Address(const std::string& path)
        {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
            return address;
        }

        void SetTimeouts(int socket)
        {
            timeval timeout{ConnectionTimeoutSeconds, 0};
            ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        }

        bool WriteAll(int socket, std::string_view data)
        {
            while (!data.empty())
            {
                ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
                if (sent < 0 && errno == EINTR)
                    continue;
                if (sent <= 0)
                    return false;
                data.remove_prefix(static_cast<std::size_t>(sent));
            }
            return true;
        }

        // Reads until the peer closes its side, at most `limit` + 1 bytes; none on an error or time-out.
        std::optional<std::string> ReadAll(int socket, std::size_t limit)
        {
            std::string data;
            char buffer[4096];
            while (data.size() <= limit)
            {
                ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    return std::nullopt;
                if (got == 0)
                    return data;
                data.append(buffer, static_cast<std::size_t>(got));
            }
            return data;
        }

        // The connected socket of a running game, or -1 when none listens at the path.
        int ConnectToRunningGame(const std::string& path)
        {
            int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (socket < 0)
                return -1;
            sockaddr_un address = Address(path);
            int result;
            do
                result = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            while (result != 0 && errno == EINTR);
            if (result != 0)
            {
                ::close(socket);
                return -1;
            }
            return socket;
        }

        SingleInstance::ClaimResult HandOver(int socket, const std::vector<std::string>& urls)
        {
            std::string message;
            for (const std::string& url : urls)
                message += url + "\n";
            SetTimeouts(socket);
            bool sent = WriteAll(socket, message) && ::shutdown(socket, SHUT_WR) == 0;
            std::optional<std::string> reply = sent ? ReadAll(socket, 64) : std::nullopt;
            ::close(socket);
            if (reply && *reply == TakenReply)
                return SingleInstance::ClaimResult::HandedOver;
            std::fprintf(stderr, "cellworld: the running game did not take the links.\n");
            return SingleInstance::ClaimResult::Refused;
        }

        // A start's connection while its message comes in.
        struct Pending
        {
            int Socket = -1;
            std::string Message;
            std::chrono::steady_clock::time_point Deadline;
        };

        // Answers a whole message: its links go to the main thread, which opens them in order at the
        // start of its next frame, and the start hears whether they were taken. The answer is a few
        // bytes on a socket nothing was sent on: it never waits.
        void Answer(int connection, const std::string& message)
        {
            std::optional<std::vector<std::string>> urls = SingleInstance::ParseMessage(message);
            if (!urls)
            {
                Engine::Log::Warning("Links handed to the running game were refused");
                ::send(connection, RefusedReply.data(), RefusedReply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                return;
            }
            Engine::Dispatcher::Dispatch(
                [urls = std::move(*urls)]
                {
                    if (SDL_Window* window = ApplicationDelegate::Window())
                        SDL_RaiseWindow(window);
                    for (const std::string& url : urls)
                        ApplicationDelegate::OpenUrl(url);
                });
            ::send(connection, TakenReply.data(), TakenReply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }

        // Takes what the connection has ready; true once the message is whole (the start closed its
        // side, or sent more than a message may hold) or the connection failed.
        bool ReadReady(Pending& pending, bool& failed)
        {
            char buffer[4096];
            for (;;)
            {
                ssize_t got = ::recv(pending.Socket, buffer, sizeof buffer, MSG_DONTWAIT);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    return false;
                if (got < 0)
                {
                    failed = true;
                    return true;
                }
                if (got == 0)
                    return true;
                pending.Message.append(buffer, static_cast<std::size_t>(got));
                if (pending.Message.size() > SingleInstance::MaxMessageSize)
                    return true;
            }
        }

        // Takes a new connection from a start of this user, which then has MessageMilliseconds to
        // send its whole message.
        void Accept(int listenSocket, std::vector<Pending>& pending)
        {
            int connection = ::accept4(listenSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (connection < 0)
                return;
            ucred peer{};
            socklen_t size = sizeof peer;
            if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid())
            {
                Engine::Log::Warning("A connection to the game's socket from another user was refused");
                ::close(connection);
                return;
            }
            if (pending.size() >= MaxPendingConnections)
            {
                Engine::Log::Warning("A connection to the game's socket was refused: too many are open");
                ::close(connection);
                return;
            }
            pending.push_back(
                {connection, std::string(), std::chrono::steady_clock::now() + std::chrono::milliseconds(MessageMilliseconds)});
        }

        // Serves every start at once, each with a deadline for its whole message, however slowly its
        // bytes come: a start that trickles holds up neither another start nor the game's end, which
        // wakes the loop through the pipe and leaves at once.
        void Listen(int listenSocket, int wakeRead)
        {
            std::vector<Pending> pending;
            for (;;)
            {
                std::vector<pollfd> waits{{wakeRead, POLLIN, 0}, {listenSocket, POLLIN, 0}};
                int timeout = -1;
                auto now = std::chrono::steady_clock::now();
                for (const Pending& p : pending)
                {
                    waits.push_back({p.Socket, POLLIN, 0});
                    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(p.Deadline - now).count();
                    int wait = static_cast<int>(std::clamp<long long>(left + 1, 0, MessageMilliseconds + 1));
                    timeout = timeout < 0 ? wait : std::min(timeout, wait);
                }
                if (::poll(waits.data(), waits.size(), timeout) < 0)
                {
                    if (errno == EINTR)
                        continue;
                    break;
                }
                if (waits[0].revents != 0)
                    break;
                now = std::chrono::steady_clock::now();
                for (std::size_t i = pending.size(); i-- > 0;)
                {
                    Pending& p = pending[i];
                    bool failed = false;
                    bool whole = waits[i + 2].revents != 0 && ReadReady(p, failed);
                    if (!whole && now < p.Deadline)
                        continue;
                    try
                    {
                        if (!whole)
                        {
                            Engine::Log::Warning("A start that did not send its links in time was dropped");
                            ::send(p.Socket, RefusedReply.data(), RefusedReply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                        }
                        else if (!failed)
                            Answer(p.Socket, p.Message);
                    }
                    catch (const std::exception& e)
                    {
                        Engine::Log::Error(std::string("A link handed to the running game failed: ") + e.what());
                    }
                    ::close(p.Socket);
                    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                }
                if ((waits[1].revents & POLLIN) != 0)
                    Accept(listenSocket, pending);
            }
            for (Pending& p : pending)
                ::close(p.Socket);
        }
    }

    std::string SingleInstance::SocketPath()
    {
        std::string dataFolder = Engine::FileStorage::UserDataFolder();
        if (std::optional<std::string> runtime = RuntimeFolder())
        {
            std::string path = *runtime + "/cellworld-" + FolderKey(dataFolder) + ".sock";
            if (FitsSocketAddress(path))
                return path;
        }
        std::string path = dataFolder + "/cellworld.sock";
        return FitsSocketAddress(path) ? path : std::string();
    }

    bool SingleInstance::IsGameUrl(std::string_view url)
    {
        if (url.empty() || url.size() > MaxUrlSize)
            return false;
        for (char c : url)
            if (c <= ' ' || c > '~')
                return false;
        std::optional<Engine::Uri> uri = Engine::Uri::TryCreate(std::string(url));
        return uri && uri->Scheme() == Scheme;
    }

    std::optional<std::vector<std::string>> SingleInstance::ParseMessage(std::string_view message)
    {
        if (message.size() > MaxMessageSize)
            return std::nullopt;
        std::vector<std::string> urls;
        while (!message.empty())
        {
            std::size_t end = message.find('\n');
            if (end == std::string_view::npos)
                return std::nullopt;
            std::string_view url = message.substr(0, end);
            if (!IsGameUrl(url))
                return std::nullopt;
            urls.emplace_back(url);
            message.remove_prefix(end + 1);
        }
        return urls;
    }

    SingleInstance::ClaimResult SingleInstance::Claim(const std::vector<std::string>& urls)
    {
        ListenerState& state = ListenerData();
        if (state.listenSocket >= 0)
            return ClaimResult::Run;
        std::string path = SocketPath();
        if (path.empty())
        {
            Engine::Log::Warning("No folder fits the game's socket: links opened later start another game");
            return ClaimResult::Run;
        }
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);

        // Starts that race each other take turns on the lock file: the one that finds no game
        // listening removes what a game that ended left behind and listens in its place.
        int lock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock < 0 || ::flock(lock, LOCK_EX) != 0)
        {
            if (lock >= 0)
                ::close(lock);
            Engine::Log::Warning("The game's socket lock could not be taken: links opened later start another game");
            return ClaimResult::Run;
        }
        int running = ConnectToRunningGame(path);
        if (running >= 0)
        {
            ::close(lock);
            return HandOver(running, urls);
        }

        ::unlink(path.c_str());
        int listenSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = Address(path);
        // Only this user may connect: the socket is made with no rights for anyone else.
        mode_t previousMask = ::umask(077);
        bool bound = listenSocket >= 0 &&
                     ::bind(listenSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::umask(previousMask);
        struct stat info{};
        bool listening = bound && ::chmod(path.c_str(), 0600) == 0 && ::listen(listenSocket, 8) == 0 &&
                         ::stat(path.c_str(), &info) == 0;
        ::close(lock);
        if (!listening)
        {
            if (listenSocket >= 0)
                ::close(listenSocket);
            if (bound)
                ::unlink(path.c_str());
            Engine::Log::Warning("The game's socket could not be made: links opened later start another game");
            return ClaimResult::Run;
        }
        state.listenSocket = listenSocket;
        state.socketPath = path;
        state.device = info.st_dev;
        state.inode = info.st_ino;
        return ClaimResult::Run;
    }

    void SingleInstance::StartListening()
    {
        ListenerState& state = ListenerData();
        if (state.listenSocket < 0 || state.thread.joinable())
            return;
        int wake[2];
        if (::pipe2(wake, O_CLOEXEC) != 0)
            return;
        state.wakeRead = wake[0];
        state.wakeWrite = wake[1];
        state.thread = std::thread(&Listen, state.listenSocket, state.wakeRead);
        Engine::Log::Information("Links opened while the game runs come in at " + state.socketPath);
    }

    void SingleInstance::Stop()
    {
        ListenerState& state = ListenerData();
        if (state.thread.joinable())
        {
            char byte = 0;
            ssize_t written;
            do
                written = ::write(state.wakeWrite, &byte, 1);
            while (written < 0 && errno == EINTR);
            state.thread.join();
        }
        CloseDescriptor(state.wakeRead);
        CloseDescriptor(state.wakeWrite);
        if (state.listenSocket >= 0)
        {
            struct stat info{};
            if (::stat(state.socketPath.c_str(), &info) == 0 && info.st_dev == state.device && info.st_ino == state.inode)
                ::unlink(state.socketPath.c_str());
            CloseDescriptor(state.listenSocket);
        }
        state.socketPath.clear();
    }
}
