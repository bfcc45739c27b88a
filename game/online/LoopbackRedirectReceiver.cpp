/*
 * Runs a small HTTP server on a detached thread: the constructor opens the socket and starts Run,
 * which polls, accepts and passes one connection at a time to Serve. Serve reads a whole request,
 * answers it and, for a posted fragment, calls the callback. The receiver and the thread meet only
 * in Shared, which each holds through its own shared pointer. Shared's Lock orders the destructor
 * against the thread, so that a socket is not shut down after the thread has closed it.
 */
#include "game/online/LoopbackRedirectReceiver.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

namespace Game
{
    namespace
    {
        // Limits head and body together as they arrive, and also the announced body length by
        // itself.
        constexpr std::size_t MaxRequestBytes = 16384;
        constexpr int PollMilliseconds = 50;

        // The page at the redirect address: it posts the fragment (without its '#') back and shows
        // the listener's answer.
        constexpr std::string_view Page =
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Cellworld sign-in</title></head>\n"
            "<body style=\"font-family: sans-serif\"><p id=\"message\">Finishing the sign-in...</p>\n<script>\n"
            "var answer = window.location.hash.replace(/^#+/, '');\n"
            "var request = new XMLHttpRequest();\n"
            "request.open('POST', '/signin/answer');\n"
            "request.setRequestHeader('Content-Type', 'text/plain');\n"
            "request.onload = function () { document.getElementById('message').textContent = request.responseText; };\n"
            "request.onerror = function () { document.getElementById('message').textContent = "
            "'The game did not answer: is it still running?'; };\n"
            "request.send(answer);\n"
            "</script></body></html>\n";

        void SendAll(int connection, std::string_view data)
        {
            while (!data.empty())
            {
                // MSG_NOSIGNAL turns a write to a closed connection into an error return; without
                // it SIGPIPE could end the whole process.
                ssize_t n = ::send(connection, data.data(), data.size(), MSG_NOSIGNAL);
                if (n <= 0)
                    return;
                // send may take only part of the data, so the loop goes on with what is left.
                data.remove_prefix(static_cast<std::size_t>(n));
            }
        }

        void Reply(int connection, int status, std::string_view statusText, std::string_view type, std::string_view body)
        {
            std::string head = "HTTP/1.1 " + std::to_string(status) + " " + std::string(statusText) +
                               "\r\nContent-Type: " + std::string(type) +
                               "; charset=utf-8\r\nCache-Control: no-store\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
            SendAll(connection, head);
            SendAll(connection, body);
        }

        bool StartsWithNoCase(std::string_view text, std::string_view prefix)
        {
            // Must come first: the loop below indexes text up to the prefix's length.
            if (text.size() < prefix.size())
                return false;
            for (std::size_t i = 0; i < prefix.size(); ++i)
                if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
                    return false;
            return true;
        }
    } // namespace

    // What the listener's thread works with; it outlives the receiver when the thread is still
    // winding down.
    struct LoopbackRedirectReceiver::Shared
    {
        // Received and Listener are set before the thread starts and not changed afterwards, so
        // they are read without the lock.
        std::function<void(const std::string&)> Received;
        int Listener = -1;
        // Atomic because Run and Serve read it without holding Lock.
        std::atomic<bool> Stopping{false};
        // The connection being served, shut down by the destructor so that a slow client is let go.
        std::mutex Lock;
        // -1 while no connection is being served; read and written under Lock.
        int Connection = -1;
    };

    LoopbackRedirectReceiver::LoopbackRedirectReceiver(std::function<void(const std::string& fragment)> received)
        : shared(std::make_shared<Shared>())
    {
        shared->Received = std::move(received);
        int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0)
            throw Engine::IOException(std::string("The sign-in listener could not be opened: ") + std::strerror(errno));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname below reads the chosen one back
        // into address.
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 8) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        {
            // Taken before close, which may overwrite errno.
            std::string error = std::strerror(errno);
            ::close(listener);
            throw Engine::IOException("The sign-in listener could not be opened: " + error);
        }
        port = ntohs(address.sin_port);
        shared->Listener = listener;
        // The lambda's own copy of the pointer keeps Shared alive until Run returns, even when the
        // receiver is gone by then.
        std::thread([shared = shared] { Run(shared); }).detach();
    }

    LoopbackRedirectReceiver::~LoopbackRedirectReceiver()
    {
        // Nothing here waits: the listener stops taking connections at once, the connection in hand
        // is cut, and the thread closes the sockets as it ends.
        std::lock_guard lock(shared->Lock);
        // Set under the lock with which Run publishes a connection: either Run sees the flag, or
        // this destructor sees the connection.
        shared->Stopping = true;
        ::shutdown(shared->Listener, SHUT_RDWR);
        if (shared->Connection >= 0)
            ::shutdown(shared->Connection, SHUT_RDWR);
    }

    std::string LoopbackRedirectReceiver::RedirectAddress() const
    {
        return "http://127.0.0.1:" + std::to_string(port) + PagePath;
    }

    void LoopbackRedirectReceiver::Run(const std::shared_ptr<Shared>& shared)
    {
        while (!shared->Stopping)
        {
            pollfd waiting{shared->Listener, POLLIN, 0};
            // A timeout and an error both lead back to the Stopping test, so the flag is looked at
            // about every 50 ms while no client comes.
            if (::poll(&waiting, 1, PollMilliseconds) <= 0)
                continue;
            int connection = ::accept4(shared->Listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            {
                std::lock_guard lock(shared->Lock);
                shared->Connection = connection;
                // The destructor may have run between the accept and this block, when Connection
                // was still -1; the connection is then cut here instead.
                if (shared->Stopping)
                    ::shutdown(connection, SHUT_RDWR);
            }
            // Bounds a reply to a client that does not read. Receiving needs no such option, since
            // Serve polls against its deadline.
            timeval timeout{2, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
            try
            {
                Serve(*shared, connection);
            }
            catch (const std::exception& e)
            {
                // An exception that left the thread's function would end the process; this also
                // covers those the callback throws.
                Engine::Log::Warning(std::string("The sign-in listener dropped a request: ") + e.what());
            }
            // Closing and resetting happen under one lock, so the destructor cannot shut down a
            // descriptor number that the system has already given to something else.
            std::lock_guard lock(shared->Lock);
            ::close(connection);
            shared->Connection = -1;
        }
        // Waits until the destructor, which set Stopping under this lock, has finished with
        // Listener.
        std::lock_guard lock(shared->Lock);
        ::close(shared->Listener);
    }

    void LoopbackRedirectReceiver::Serve(Shared& shared, int connection)
    {
        // The whole request must come within its time, however slowly its bytes trickle in.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(RequestMilliseconds);
        // The head, then as much of the body as its length announces.
        std::string request;
        std::size_t headEnd = std::string::npos;
        std::size_t bodyLength = 0;
        char buffer[2048];
        for (;;)
        {
            // The 4 is the blank line's "\r\n\r\n": with the head ending at 120 and a body of 30,
            // the request is whole at 154 bytes.
            if (headEnd != std::string::npos && request.size() >= headEnd + 4 + bodyLength)
                break;
            // Worked out anew each round, so all the reads share one time limit.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd readable{connection, POLLIN, 0};
            if (left.count() <= 0 || shared.Stopping || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
                return;
            ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, static_cast<std::size_t>(n));
            if (request.size() > MaxRequestBytes)
            {
                Reply(connection, 413, "Content Too Large", "text/plain", "The request is too large.");
                return;
            }
            // Searches all the bytes received so far, so an end mark split over two reads is still
            // found.
            if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos)
            {
                std::string_view head(request.data(), headEnd);
                std::size_t at = 0;
                while ((at = head.find("\r\n", at)) != std::string_view::npos)
                {
                    at += 2;
                    // For the last header find returns npos; the huge count is cut by substr to
                    // the end of the head.
                    std::string_view line = head.substr(at, head.find("\r\n", at) - at);
                    // 15 is the length of "content-length:". strtoul skips the blanks after it and
                    // gives 0 when no digits follow.
                    if (StartsWithNoCase(line, "content-length:"))
                        bodyLength = static_cast<std::size_t>(std::strtoul(std::string(line.substr(15)).c_str(), nullptr, 10));
                }
                // Refuses before the body arrives, and keeps the sum in the completeness test
                // small.
                if (bodyLength > MaxRequestBytes)
                {
                    Reply(connection, 413, "Content Too Large", "text/plain", "The request is too large.");
                    return;
                }
            }
        }
        std::string_view line(request.data(), request.find("\r\n"));
        std::size_t space = line.find(' ');
        std::string_view method = line.substr(0, space);
        std::string_view target = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        // "GET /signin?x=1 HTTP/1.1" gives the target "/signin?x=1" and the path "/signin";
        // without a blank or '?' the whole rest is taken.
        target = target.substr(0, target.find(' '));
        std::string_view path = target.substr(0, target.find('?'));
        if (method == "GET" && path == PagePath)
        {
            Reply(connection, 200, "OK", "text/html", Page);
            return;
        }
        if (method == "POST" && path == FragmentPath)
        {
            // Bytes beyond the announced length are left out.
            std::string fragment = request.substr(headEnd + 4, bodyLength);
            // Answered before the callback runs, so the page gets its text even if the callback
            // throws.
            Reply(connection, 200, "OK", "text/plain", "The game has the answer: you can close this page and go back to it.");
            // Calling an empty std::function would throw. A reloaded page posts again, so the
            // callback can run more than once.
            if (shared.Received && !shared.Stopping)
                shared.Received(fragment);
            return;
        }
        Reply(connection, 404, "Not Found", "text/plain", "Nothing here.");
    }
} // namespace Game
