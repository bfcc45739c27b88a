#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/online/CancellableProgress.h"
#include "game/online/UrlHelpers.h"

namespace Game
{
    // What one request may take: the most bytes of its reply (a larger one is refused as soon as its
    // length is announced, or as its bytes arrive past the limit), the most seconds the whole
    // transfer may last, and the seconds in which it must move at least StallBytes (sent or
    // received, the server's answer included) not to count as stalled and be given up.
    struct WebLimits
    {
        static constexpr int DefaultStallSeconds = 30;
        static constexpr std::int64_t StallBytes = 16 * 1024;

        std::int64_t MaxBytes = 0;
        int TotalSeconds = 0;
        int StallSeconds = DefaultStallSeconds;
    };

    // The game's HTTP requests. Each runs on a background thread, reports its bytes to a progress
    // object (one of its own when none is given), can be cancelled through it, and delivers its reply
    // or its error on the main thread (Dispatcher::Dispatch, without waiting). Every error is logged
    // first; none escapes the background thread. A request returns at once.
    // Only https addresses are fetched, with the server's certificate checked, except plain http to
    // the machine itself (127.0.0.1, ::1, localhost); redirects may lead to https addresses only.
    class WebRequests
    {
    public:
        using Success = std::function<void(std::vector<std::uint8_t> reply)>;
        using Failure = std::function<void(const std::exception_ptr& error)>;
        // Completes when the request's background work is over (its callback is queued by then).
        using Task = std::shared_future<void>;

        // What each kind of request may fetch: a reply of a service (listings, answers, tokens), the
        // news archive, a world and a content pack.
        static constexpr WebLimits ServiceReplyLimits{4ll << 20, 120};
        static constexpr WebLimits NewsArchiveLimits{2ll << 20, 120};
        static constexpr WebLimits WorldLimits{256ll << 20, 1800};
        static constexpr WebLimits PackLimits{32ll << 20, 600};
        // A request that sends data may take this long in all (its reply is a service reply).
        static constexpr int SendSeconds = 1800;

        // Called on the request's thread with each piece of a download's body as it arrives.
        using Piece = std::function<void(std::span<const std::uint8_t> bytes)>;
        // Success of a download to a file: the number of bytes written.
        using FileSuccess = std::function<void(std::int64_t length)>;

        // Downloads the reply into memory. Parameters, when there is at least one, are added as the
        // query; the referrer is the plain address; headers go on the request. The first form takes
        // a service reply's limits.
        static Task Get(const std::string& address, const WebParameters& parameters, const WebParameters& headers,
                        std::shared_ptr<CancellableProgress> progress, Success success, Failure failure);
        static Task Get(const std::string& address, const WebParameters& parameters, const WebParameters& headers,
                        WebLimits limits, std::shared_ptr<CancellableProgress> progress, Success success,
                        Failure failure);
        // Downloads the reply's body straight into the file at the storage path (created or
        // replaced), never holding it whole in memory; each piece also goes to the piece callback
        // when one is given. A failed download leaves no file.
        static Task GetToFile(const std::string& address, const WebParameters& headers, const std::string& path,
                              WebLimits limits, std::shared_ptr<CancellableProgress> progress, Piece piece,
                              FileSuccess success, Failure failure);
        // Sends the data stream (from its current position to its end, in 1024-byte pieces) as the
        // body; the whole reply goes to the success callback.
        static Task Post(const std::string& address, const WebParameters& parameters, const WebParameters& headers,
                         std::shared_ptr<std::istream> data, std::shared_ptr<CancellableProgress> progress,
                         Success success, Failure failure);
        static Task Put(const std::string& address, const WebParameters& parameters, const WebParameters& headers,
                        std::shared_ptr<std::istream> data, std::shared_ptr<CancellableProgress> progress,
                        Success success, Failure failure);
        // Post or Put, by the method's name ("POST" or "PUT").
        static Task Send(const std::string& method, const std::string& address, const WebParameters& parameters,
                         const WebParameters& headers, std::shared_ptr<std::istream> data,
                         std::shared_ptr<CancellableProgress> progress, Success success, Failure failure);

        // Whether the machine has a network connection: asked on a worker and answered within 2000 ms;
        // an unanswered or failing question counts as available.
        static bool IsNetworkAvailable();
        // Opens the address in the desktop's browser (Engine::UrlLauncher: http and https only); an
        // address without a scheme is taken as http. Refused addresses and failures are logged.
        static void OpenUrl(const std::string& address);
        static std::string FormatParameters(const WebParameters& parameters)
        {
            return UrlHelpers::FormatParameters(parameters);
        }

        // True when a request may go to the address: https anywhere, http only to the machine itself.
        static bool IsAllowedAddress(const std::string& address);
        // Whether the host is a name under .invalid, which by definition exists nowhere: requests to
        // it fail at once without a lookup (the placeholder addresses of the settings are such names).
        static bool IsInvalidHost(std::string_view host);

        // The question behind IsNetworkAvailable; by default whether an interface other than the
        // loopback one is up. Tests put their own answer here.
        static inline std::function<bool()> NetworkProbe;
        static constexpr int NetworkCheckMilliseconds = 2000;
        // The message of the error of a request made without a network.
        static constexpr const char* NoNetworkMessage = "No network connection is available.";
        // The messages of a transfer that failed, in the player's words (the details go to the log).
        static std::string TooLargeMessage(std::int64_t maxBytes);
        static std::string TooSlowMessage(int seconds);
        static constexpr const char* UnreachableMessage =
            "The server could not be reached. Check the network connection and try again later.";
        static constexpr const char* BrokenOffMessage =
            "The connection broke off before the transfer was complete. Try again later.";
        // A server that stopped sending (or sends next to nothing) for the seconds, and one that did
        // not answer the request in them.
        static std::string StalledMessage(int seconds);
        static std::string NoAnswerMessage(int seconds);
        static constexpr const char* InsecureMessage =
            "The server's identity could not be checked, so nothing was transferred.";
        static constexpr const char* FailedMessage = "The transfer did not succeed. Try again later.";
    };
} // namespace Game
