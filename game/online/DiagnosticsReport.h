#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Game
{
    // Reports a problem (a message and an exception's details) to the game's diagnostics collection
    // host, at most one report every 15 seconds so that an error repeated each frame cannot flood it.
    // A report is a block of facts (key and value texts after a magic number and a count, each text
    // with a 7-bit variable-length length), compressed as a raw deflate stream and sent after a short
    // text preamble over a plain TCP connection; no reply is read and no failure is reported.
    // The game turns network reports on at start-up (SendsReports); a test can put its own Sender in
    // their place. Without either, accepted reports go nowhere beyond their caller's log line.
    class DiagnosticsReport
    {
    public:
        using Facts = std::vector<std::pair<std::string, std::string>>;

        static constexpr double MinimumInterval = 15.0;
        // The collection port, used when the host setting names none.
        static constexpr int DefaultPort = 30099;
        static constexpr std::int32_t Magic = static_cast<std::int32_t>(0xDEADBEEFu);
        // Fact 13 of an exception that carries no inner exceptions.
        static constexpr const char* NoTraceText = "No trace";

        // Receives the message and the exception's full text of each accepted report, in place of
        // the network report.
        static inline std::function<void(const std::string& message, const std::string& details)> Sender;
        // Whether accepted reports go to the collection host of the settings (DiagnosticsHost).
        static inline bool SendsReports = false;

        // True when the report was accepted (the last one is at least MinimumInterval seconds of real
        // time ago); a failing sender is swallowed. The second form takes the time (tests).
        static bool Send(std::string_view message, const std::exception* exception);
        static bool Send(std::string_view message, const std::exception* exception, double now);
        // Lets the next report through at once (tests).
        static void ResetInterval();

        // The 13 facts of a report, in their order.
        static Facts CollectFacts(std::string_view message, const std::exception* exception);
        // The raw deflate stream of the magic number, the count and the pairs.
        static std::vector<std::uint8_t> MakeBlock(const Facts& facts);
        // The uncompressed bytes of the block.
        static std::vector<std::uint8_t> MakeRawBlock(const Facts& facts);
        // The header text: the format number, the game's name, its version and the platform.
        static std::string MakeHeader();
        // The text before the block: the header, the host and the block's length.
        static std::string MakePreamble(const std::string& header, const std::string& host, std::size_t bodyLength);
        // Strips the noise of type names out of a trace text.
        static std::string CleanText(std::string_view text);
        // Splits "host[:port]" (the port defaults to DefaultPort); false when the text is no host.
        static bool ParseHost(const std::string& text, std::string& host, int& port);
        // Connects to the host over IPv4 TCP on a background thread, sends the preamble and the body,
        // and closes; errors end the thread silently.
        static std::shared_future<void> SendBlock(const std::string& host, int port, const std::string& header,
                                                  std::vector<std::uint8_t> body);
        // Builds the whole report and sends it to the settings' collection host.
        static std::shared_future<void> SendReport(std::string_view message, const std::exception* exception);
    };
} // namespace Game
