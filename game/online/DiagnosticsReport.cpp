/*
 * Builds a block of facts about the program and an error, and sends it over the network at a
 * limited rate. Send is the way in: under a mutex it compares the time with that of the last
 * accepted report, then hands over to Sender or to SendReport. SendReport checks the host, then
 * collects, serialises and compresses the facts on the calling thread. SendBlock leaves the slow
 * network part to a detached thread, so the caller does not wait for a connection.
 */
#include "game/online/DiagnosticsReport.h"

#include <cxxabi.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/platform/Utilities.h"
#include "engine/platform/Window.h"
#include "game/online/WebRequests.h"
#include "game/shell/DeviceQueries.h"
#include "game/shell/ExceptionReporter.h"
#include "game/shell/SettingsManager.h"
#include "game/worlds/WorldVersionManager.h"

namespace Game
{
    namespace
    {
        // Guards lastReport, which Send and ResetInterval may touch from several threads.
        std::mutex mutex;
        // The lowest finite time, so that the first report always passes.
        double lastReport = std::numeric_limits<double>::lowest();

        // MakeHeader fills this to "CellworldReport/1 (Cellworld; version; Linux)", with the
        // game's version in the third place.
        constexpr const char* HeaderPattern = "CellworldReport/{0} ({1}; {2}; {3})";
        constexpr const char* GameName = "Cellworld";
        constexpr const char* PlatformName = "Linux";
        // The empty line at the end closes the headers; the compressed block follows directly
        // after it.
        constexpr const char* PreamblePattern = "POST /report HTTP/1.0\r\nX-Report: {0}\r\nHost: {1}\r\nContent-Length: {2}\r\n\r\n";
#ifdef NDEBUG
        constexpr const char* BuildKind = "Release";
#else
        constexpr const char* BuildKind = "Debug";
#endif

        // Replaces the marks {0}, {1} and so on by the value of the same index, wherever they
        // occur. The search goes on behind the inserted value, so a value that contains its own
        // mark cannot make the loop run forever.
        std::string Fill(std::string pattern, const std::vector<std::string>& values)
        {
            for (size_t i = 0; i < values.size(); ++i)
            {
                std::string mark = "{" + std::to_string(i) + "}";
                for (size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + values[i].size()))
                    pattern.replace(at, mark.size(), values[i]);
            }
            return pattern;
        }

        std::string TypeName(const std::exception& exception)
        {
            // The parameter is a reference to a polymorphic type, so typeid gives the thrown
            // object's real type and not std::exception. The demangled text is allocated with
            // malloc, hence std::free as its deleter; if demangling fails, the mangled name is
            // used.
            const char* mangled = typeid(exception).name();
            int status = 0;
            std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
            return status == 0 && name ? std::string(name.get()) : std::string(mangled);
        }

        // The inner exceptions of a nested chain, one line each; empty when there are none.
        void AppendTrace(const std::exception& exception, std::string& trace)
        {
            try
            {
                // Throws only if the exception carries another one, so the catch blocks are the
                // normal way to the inner exception. Without one the trace stays as it is.
                std::rethrow_if_nested(exception);
            }
            catch (const std::exception& inner)
            {
                // The line is added before the recursion, so the outermost inner exception comes
                // first and the root cause last.
                trace += "  at " + TypeName(inner) + ": " + inner.what() + "\n";
                AppendTrace(inner, trace);
            }
            catch (...)
            {
                // Something that is not a std::exception has no text and cannot be asked for
                // further nesting, so the chain ends here.
                trace += "  at an unknown error\n";
            }
        }

        // Writes seven bits a byte, the lowest first; a set top bit says that another byte
        // follows. 300 becomes AC 02: the low seven bits are 2C, with the flag AC, and 300 >> 7
        // leaves 2. Zero still takes one byte.
        void WriteLength(std::vector<std::uint8_t>& out, std::size_t value)
        {
            while (value >= 0x80)
            {
                out.push_back(static_cast<std::uint8_t>(value | 0x80));
                value >>= 7;
            }
            out.push_back(static_cast<std::uint8_t>(value));
        }

        // The length counts bytes, not characters, and no terminator is written.
        void WriteText(std::vector<std::uint8_t>& out, const std::string& text)
        {
            WriteLength(out, text.size());
            out.insert(out.end(), text.begin(), text.end());
        }
    } // namespace

    bool DiagnosticsReport::Send(std::string_view message, const std::exception* exception)
    {
        return Send(message, exception, Engine::Time::RealTime());
    }

    bool DiagnosticsReport::Send(std::string_view message, const std::exception* exception, double now)
    {
        {
            // Check and update share one lock, so two threads cannot both pass for the same
            // interval. It is released before sending, so a slow sender does not hold up other
            // callers.
            std::lock_guard lock(mutex);
            // After a report at 100.0 seconds, one at 114.9 is refused and one at 115.0 passes.
            if (now < lastReport + MinimumInterval)
                return false;
            // Set before the sending is tried, so a report that then fails uses up its interval as
            // well.
            lastReport = now;
        }
        try
        {
            // A Sender takes precedence over the network, even with SendsReports on. The call goes
            // through a copy, which stays alive if Sender is replaced meanwhile.
            if (auto sender = Sender)
                sender(std::string(message),
                       exception ? ExceptionReporter::MakeFullErrorMessage(*exception) : std::string());
            else if (SendsReports)
                SendReport(message, exception);
        }
        catch (const std::exception&)
        {
            // A report that cannot be sent is dropped: reporting must never fail its caller.
        }
        // True means accepted, not delivered: it is also returned when sending failed or nothing
        // was set up to send.
        return true;
    }

    void DiagnosticsReport::ResetInterval()
    {
        std::lock_guard lock(mutex);
        lastReport = std::numeric_limits<double>::lowest();
    }

    DiagnosticsReport::Facts DiagnosticsReport::CollectFacts(std::string_view message, const std::exception* exception)
    {
        // The order of the facts is part of the format, as the trace is known as fact 13. Both
        // window branches add a ViewSize, so the count does not depend on the state of the window.
        Facts facts;
        facts.emplace_back("Build", std::to_string(WorldVersionManager::VersionNumber[2]));
        facts.emplace_back("Threads", std::to_string(std::thread::hardware_concurrency()));
        facts.emplace_back("Device", DeviceQueries::DeviceModel());
        facts.emplace_back("System", DeviceQueries::SystemVersion());
        facts.emplace_back("Bits", sizeof(void*) == 8 ? "64-bit" : "32-bit");
        facts.emplace_back("BuildKind", BuildKind);
        facts.emplace_back("Memory", std::to_string(Engine::Utilities::GetPhysicalMemory() / 1024 / 1024) + " MB");
        std::uint64_t freeSpace = 0;
        try
        {
            freeSpace = static_cast<std::uint64_t>(Engine::FileStorage::GetFreeSpace());
        }
        catch (const std::exception&)
        {
            // An unreadable storage reports no free space.
        }
        // Whole units, rounded down: 1536 bytes are written as "1 KB".
        facts.emplace_back("FreeStorage", std::to_string(freeSpace / 1024) + " KB");
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%.1f", Engine::Time::RealTime());
        facts.emplace_back("RunTime", std::string(seconds) + " s");
        if (Engine::Window::IsCreated())
        {
            // The size is read only once there is a view; before that the exception abandons the
            // whole report.
            if (!Engine::Window::View())
                throw Engine::InvalidOperationException("The window has no view yet.");
            Engine::Point2 size = Engine::Window::Size();
            facts.emplace_back("ViewSize", std::to_string(size.X) + "x" + std::to_string(size.Y));
        }
        else
            facts.emplace_back("ViewSize", "No window");
        facts.emplace_back("Message", ExceptionReporter::MakeFullErrorMessage(message, exception));
        facts.emplace_back("ErrorType", exception ? TypeName(*exception) : std::string("None"));
        std::string trace;
        if (exception)
            AppendTrace(*exception, trace);
        // Only the trace is cleaned; the message and the error type keep their full spelling.
        facts.emplace_back("Trace", trace.empty() ? std::string(NoTraceText) : CleanText(trace));
        return facts;
    }

    std::vector<std::uint8_t> DiagnosticsReport::MakeRawBlock(const Facts& facts)
    {
        std::vector<std::uint8_t> raw;
        // Unsigned, so that the shifts bring in zeros. The lowest byte goes first whatever the
        // machine's byte order: EF BE AD DE.
        auto magic = static_cast<std::uint32_t>(Magic);
        for (int i = 0; i < 4; ++i)
            raw.push_back(static_cast<std::uint8_t>(magic >> (8 * i)));
        // The count has a single byte, so it can tell up to 255 pairs; CollectFacts makes 13.
        raw.push_back(static_cast<std::uint8_t>(facts.size() % 256));
        for (const auto& [key, value] : facts)
        {
            WriteText(raw, key);
            WriteText(raw, value);
        }
        return raw;
    }

    std::vector<std::uint8_t> DiagnosticsReport::MakeBlock(const Facts& facts)
    {
        std::vector<std::uint8_t> raw = MakeRawBlock(facts);
        z_stream stream{};
        // Negative window bits: a raw deflate stream, without the zlib or gzip wrapper.
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw Engine::InvalidOperationException("The report could not be compressed.");
        // deflateBound gives the largest size the output can take, so one deflate call with
        // Z_FINISH has room to complete the stream.
        std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(raw.size())));
        stream.next_in = raw.data();
        stream.avail_in = static_cast<uInt>(raw.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        int result = deflate(&stream, Z_FINISH);
        // Cuts the buffer from that upper bound to the bytes really written.
        out.resize(stream.total_out);
        // Comes before the result is checked, so that zlib's state is freed when the exception is
        // thrown too.
        deflateEnd(&stream);
        if (result != Z_STREAM_END)
            throw Engine::InvalidOperationException("The report could not be compressed.");
        return out;
    }

    std::string DiagnosticsReport::MakeHeader()
    {
        return Fill(HeaderPattern, {"1", GameName, WorldVersionManager::Version(), PlatformName});
    }

    std::string DiagnosticsReport::MakePreamble(const std::string& header, const std::string& host, std::size_t bodyLength)
    {
        return Fill(PreamblePattern, {header, host, std::to_string(bodyLength)});
    }

    std::string DiagnosticsReport::CleanText(std::string_view text)
    {
        // In order: namespaces and the library's inner names go, the long spellings of strings and
        // containers shorten, and the line breaks of a trace become separators.
        static const std::pair<const char*, const char*> replacements[] = {
            {"Engine::", ""},
            {"Game::", ""},
            {"Entities::", ""},
            {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string"},
            {"std::__cxx11::", "std::"},
            {"std::__1::", "std::"},
            {"(anonymous namespace)::", ""},
            {"__gnu_cxx::", ""},
            {"\r", ""},
            {"\t", " "},
            {"std::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string"},
            {"  at ", ""},
            {"std::basic_string_view<char, std::char_traits<char> >", "std::string_view"},
            {"\n", " | "},
        };
        // Each replacement runs over the whole text before the next one starts, so the order
        // counts: "std::__1::" must become "std::" before the long string spelling can match. "
        // at Engine::IOException: disk full" and a line break end up as "IOException: disk full".
        std::string result(text);
        for (const auto& [from, to] : replacements)
        {
            std::string_view find(from);
            std::string_view with(to);
            for (size_t at = result.find(find); at != std::string::npos; at = result.find(find, at + with.size()))
                result.replace(at, find.size(), with);
        }
        // The line break after the last trace line has become a separator with nothing behind it.
        while (result.ends_with(" | "))
            result.resize(result.size() - 3);
        return result;
    }

    bool DiagnosticsReport::ParseHost(const std::string& text, std::string& host, int& port)
    {
        // Both results are written even if the text is then refused, so callers may use them only
        // after true. "localhost:8080" gives port 8080, plain "localhost" keeps DefaultPort.
        host = text;
        port = DefaultPort;
        size_t colon = text.rfind(':');
        if (colon != std::string::npos)
        {
            std::string digits = text.substr(colon + 1);
            // At most five digits, so std::stoi cannot overflow; 70000 gets through here and fails
            // the range check below.
            if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
                return false;
            port = std::stoi(digits);
            host = text.substr(0, colon);
        }
        // The refused characters keep a path, a user name or a line break out of the preamble's
        // Host line. A colon left in the host also refuses IPv6 addresses such as "::1".
        return !host.empty() && port > 0 && port < 65536 &&
               host.find_first_of(" /\\\r\n\t:@") == std::string::npos;
    }

    std::shared_future<void> DiagnosticsReport::SendBlock(const std::string& host, int port, const std::string& header,
                                                          std::vector<std::uint8_t> body)
    {
        // Shared with the thread, which fulfils it whether or not the report got through: a ready
        // future means finished, not delivered. Dropping the future does not block the caller.
        auto done = std::make_shared<std::promise<void>>();
        std::shared_future<void> finished = done->get_future().share();
        std::thread(
            [host, port, header, body = std::move(body), done]
            {
                std::string preamble = MakePreamble(header, host, body.size());
                std::vector<std::uint8_t> bytes(preamble.begin(), preamble.end());
                bytes.insert(bytes.end(), body.begin(), body.end());
                addrinfo hints{};
                hints.ai_family = AF_INET;
                hints.ai_socktype = SOCK_STREAM;
                hints.ai_protocol = IPPROTO_TCP;
                addrinfo* found = nullptr;
                // The host is checked first, so an invalid one causes no name lookup.
                if (!WebRequests::IsInvalidHost(host) && getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) == 0 && found)
                {
                    int socket = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
                    if (socket >= 0)
                    {
                        if (connect(socket, found->ai_addr, found->ai_addrlen) == 0)
                        {
                            size_t offset = 0;
                            while (offset < bytes.size())
                            {
                                // send may take fewer bytes than offered, so the loop goes on from
                                // the offset. MSG_NOSIGNAL turns a connection closed by the other
                                // side into an error result instead of a signal that would end the
                                // process.
                                ssize_t sent = ::send(socket, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL);
                                if (sent <= 0)
                                    break;
                                offset += static_cast<size_t>(sent);
                            }
                        }
                        close(socket);
                    }
                }
                if (found)
                    freeaddrinfo(found);
                done->set_value();
            })
            .detach();
        return finished;
    }

    std::shared_future<void> DiagnosticsReport::SendReport(std::string_view message, const std::exception* exception)
    {
        std::string host;
        int port = DefaultPort;
        if (!ParseHost(SettingsManager::DiagnosticsHost(), host, port))
        {
            Engine::Log::Warning("The diagnostics host setting \"" + SettingsManager::DiagnosticsHost() + "\" is not a host.");
            // An already fulfilled future, so a caller can wait in the same way as after a real
            // report.
            std::promise<void> none;
            none.set_value();
            return none.get_future().share();
        }
        // The exception is only borrowed, so all that is needed of it is read here, before the
        // background thread starts.
        return SendBlock(host, port, MakeHeader(), MakeBlock(CollectFacts(message, exception)));
    }
} // namespace Game
