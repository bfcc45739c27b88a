#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace App
{
    // One running game per user data folder, as a desktop launcher expects: the first start listens on
    // a UNIX socket of its own (in $XDG_RUNTIME_DIR, else in the user data folder), and a later start
    // hands its links to it over that socket and ends. A link handed over reaches the engine's
    // `HandleUri` on the main thread at the start of the next frame, and the running game's window is
    // raised. What arrives on the socket is outside input: only a peer of the same user is heard, the
    // message has a size limit, and only the game's own links are taken; anything else refuses the
    // whole message.
    class SingleInstance
    {
    public:
        enum class ClaimResult
        {
            // This process is the game: it owns the socket (or none could be made) and goes on.
            Run,
            // A running game took the links: this process ends with success.
            HandedOver,
            // A running game was reached but did not take the links: this process ends with failure.
            Refused,
        };

        // The scheme of the game's links.
        static constexpr std::string_view Scheme = "cellworld";
        // The largest message a start may hand over, and the longest single link in it.
        static constexpr std::size_t MaxMessageSize = 16384;
        static constexpr std::size_t MaxUrlSize = 4096;

        // Call once, before any other thread runs. Hands the links (none: just raise the window) to a
        // running game when one listens; otherwise takes the socket for this process.
        static ClaimResult Claim(const std::vector<std::string>& urls);
        // Starts taking links on a thread of its own; call once the window exists (links go to the
        // main thread through the engine's dispatcher). Does nothing when `Claim` took no socket.
        static void StartListening();
        // Stops listening and removes the socket. Safe to call more than once.
        static void Stop();

        // The socket's path for this user data folder; empty when no folder fits a socket's path.
        static std::string SocketPath();
        // A link the game takes: one of its own scheme, a URI, printable ASCII, at most MaxUrlSize bytes.
        static bool IsGameUrl(std::string_view url);
        // The links of a message a start sent (each ended by a line feed), or none when any part of it
        // is refused or it is longer than MaxMessageSize. An empty message asks only for the window.
        static std::optional<std::vector<std::string>> ParseMessage(std::string_view message);
    };
}
