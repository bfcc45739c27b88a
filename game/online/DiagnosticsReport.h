#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Game
{
    // Reports a problem (a message and an exception's details) to the game's diagnostics service, at
    // most one report every 15 seconds so that an error repeated each frame cannot flood it. The
    // sending itself belongs to the online services, which set Sender; without one, accepted reports
    // go nowhere beyond the log line their caller wrote.
    class DiagnosticsReport
    {
    public:
        static constexpr double MinimumInterval = 15.0;

        // Receives the message and the exception's full text of each accepted report.
        static inline std::function<void(const std::string& message, const std::string& details)> Sender;

        // True when the report was accepted (the last one is at least MinimumInterval seconds of real
        // time ago); a failing sender is swallowed.
        static bool Send(std::string_view message, const std::exception* exception);
        // Lets the next report through at once (tests).
        static void ResetInterval();
    };
} // namespace Game
