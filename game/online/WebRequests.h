#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "game/online/CancellableProgress.h"
#include "game/online/UrlHelpers.h"

namespace Game
{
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

        // Downloads the reply into memory. Parameters, when there is at least one, are added as the
        // query; the referrer is the plain address; headers go on the request.
        static Task Get(const std::string& address, const WebParameters& parameters, const WebParameters& headers,
                        std::shared_ptr<CancellableProgress> progress, Success success, Failure failure);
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
        // Opens the address in the desktop's browser; an address without a scheme is taken as http.
        // Refused addresses and failures are logged.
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
    };
} // namespace Game
