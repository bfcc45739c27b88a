#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Game
{
    // Receives the end of a sign-in in the system browser (OAuth for native applications, RFC 8252):
    // a small HTTP listener on 127.0.0.1, on a free port, for as long as the object lives. The service
    // redirects the browser to RedirectAddress with the answer in the address's fragment, which a
    // browser never sends to a server; so the page served there is a script that posts the fragment
    // back to the listener, which hands it to the callback. The callback runs on the listener's own
    // thread and must return quickly (the provider dispatches it to the main thread). Other requests
    // get a 404; a request larger than a few kilobytes or not whole within two seconds is dropped.
    // Destroying the receiver never waits on a client: it closes the listener and the connection in
    // hand and leaves the thread to end on its own (within a few milliseconds).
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

        // The longest a request may take from its first byte to its last.
        static constexpr int RequestMilliseconds = 2000;

    private:
        struct Shared;
        static void Run(const std::shared_ptr<Shared>& shared);
        static void Serve(Shared& shared, int connection);

        std::shared_ptr<Shared> shared;
        int port = 0;
    };
} // namespace Game
