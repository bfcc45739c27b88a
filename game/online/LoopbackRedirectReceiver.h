#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace Game
{
    // Receives the end of a sign-in in the system browser (OAuth for native applications, RFC 8252):
    // a small HTTP listener on 127.0.0.1, on a free port, for as long as the object lives. The service
    // redirects the browser to RedirectAddress with the answer in the address's fragment, which a
    // browser never sends to a server; so the page served there is a script that posts the fragment
    // back to the listener, which hands it to the callback. The callback runs on the listener's own
    // thread and must return quickly (the provider dispatches it to the main thread). Other requests
    // get a 404; a request larger than a few kilobytes or slower than two seconds is dropped.
    class LoopbackRedirectReceiver
    {
    public:
        static constexpr const char* PagePath = "/signin";
        static constexpr const char* FragmentPath = "/signin/answer";

        // Listens at once; an error opening the socket is an I/O error.
        explicit LoopbackRedirectReceiver(std::function<void(const std::string& fragment)> received);
        ~LoopbackRedirectReceiver();
        LoopbackRedirectReceiver(const LoopbackRedirectReceiver&) = delete;
        LoopbackRedirectReceiver& operator=(const LoopbackRedirectReceiver&) = delete;

        int Port() const { return port; }
        // "http://127.0.0.1:<port>/signin"
        std::string RedirectAddress() const;

    private:
        void Run();
        void Serve(int connection);

        std::function<void(const std::string&)> received;
        int listener = -1;
        int port = 0;
        std::atomic<bool> stopping{false};
        std::thread thread;
    };
} // namespace Game
