/*
 * Checks what a diagnostics report holds, how it is packed and how often one may go out. One test
 * receives a report over a loopback socket, cuts the preamble from the body, inflates the body and
 * decodes the block; others call the building steps directly or put a function in the place of
 * Sender. The interval, SendsReports and the settings are static state, which the fixture puts
 * back after each test, while the test that sets Sender has to clear it itself.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/core/Exceptions.h"
#include "game/online/DiagnosticsReport.h"
#include "game/shell/SettingsManager.h"

namespace DiagnosticsReportTests
{
    using Game::DiagnosticsReport;

    namespace
    {
        // A TCP listener on a free loopback port that keeps everything one connection sends.
        class LoopbackListener
        {
        public:
            LoopbackListener()
            {
                // The port in the address stays zero, so the system picks a free one at bind and
                // getsockname reads it back. The socket already listens when the constructor
                // returns, so a sender can connect before Receive has called accept.
                socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                socklen_t length = sizeof address;
                if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                    listen(socket, 4) != 0 || getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
                    throw std::runtime_error("No loopback listener");
                port = ntohs(address.sin_port);
            }
            ~LoopbackListener() { close(socket); }

            int Port() const { return port; }

            // The bytes of the next connection, up to its close; empty when none comes in time.
            std::string Receive(std::chrono::milliseconds limit = std::chrono::seconds(10))
            {
                // The limit covers only the wait for a connection, so a report that never comes
                // gives an empty string and not a hanging test. Once a connection is accepted,
                // reading goes on until the other side closes it.
                pollfd wait{socket, POLLIN, 0};
                if (poll(&wait, 1, static_cast<int>(limit.count())) <= 0)
                    return {};
                int connection = accept(socket, nullptr, nullptr);
                std::string data;
                char buffer[4096];
                ssize_t got;
                while ((got = recv(connection, buffer, sizeof buffer, 0)) > 0)
                    data.append(buffer, static_cast<size_t>(got));
                close(connection);
                return data;
            }

        private:
            int socket = -1;
            int port = 0;
        };

        std::vector<std::uint8_t> Inflate(const std::string& compressed)
        {
            // Window bits of -15 tell zlib to expect raw deflate data, without the zlib header and
            // checksum.
            z_stream stream{};
            EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
            // One mebibyte has to hold the whole output: with Z_FINISH, inflate gives Z_STREAM_END
            // only if the stream ends within this one call.
            std::vector<std::uint8_t> out(1 << 20);
            // zlib declares its input pointer without const by default but does not write through
            // it, hence the cast.
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
            stream.avail_in = static_cast<uInt>(compressed.size());
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            int result = inflate(&stream, Z_FINISH);
            out.resize(stream.total_out);
            inflateEnd(&stream);
            EXPECT_EQ(result, Z_STREAM_END) << "not one whole raw deflate stream";
            return out;
        }

        // Reads the block back: the magic number, the count and the pairs.
        DiagnosticsReport::Facts ReadBlock(const std::vector<std::uint8_t>& raw)
        {
            DiagnosticsReport::Facts facts;
            // Four magic bytes and one count byte come before the first text, so the pairs start
            // at 5 and a block read here has at most 255 of them.
            size_t at = 5;
            auto text = [&]
            {
                size_t length = 0;
                int shift = 0;
                // Lengths come in groups of seven bits, lowest first, and a set high bit means
                // that another byte follows. For 0xC8 0x01 the loop takes 0x48 = 72, then 1
                // shifted by 7 = 128 is added, giving 200.
                while (raw.at(at) & 0x80)
                {
                    length |= static_cast<size_t>(raw.at(at++) & 0x7F) << shift;
                    shift += 7;
                }
                length |= static_cast<size_t>(raw.at(at++)) << shift;
                std::string value(raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + length));
                at += length;
                return value;
            };
            for (int i = 0; i < raw.at(4); ++i)
            {
                // The key is read in a statement of its own because C++ does not fix the order in
                // which arguments are evaluated; two text() calls in one emplace_back could swap
                // key and value.
                std::string key = text();
                facts.emplace_back(key, text());
            }
            // Bytes left over would mean that the count or one of the lengths is wrong.
            EXPECT_EQ(at, raw.size());
            return facts;
        }

        // Gives the first match or null. The pointer leads into the facts passed in, so they must
        // outlive it.
        const std::string* FindFact(const DiagnosticsReport::Facts& facts, const std::string& key)
        {
            for (const auto& pair : facts)
                if (pair.first == key)
                    return &pair.second;
            return nullptr;
        }

        class DiagnosticsReportTest : public ::testing::Test
        {
        protected:
            // Without this reset, a report sent by an earlier test less than 15 seconds ago would
            // make Send refuse the first one here.
            void SetUp() override { DiagnosticsReport::ResetInterval(); }
            void TearDown() override
            {
                DiagnosticsReport::ResetInterval();
                DiagnosticsReport::SendsReports = false;
                Game::SettingsManager::ResetToDefaults();
            }
        };
    } // namespace

    TEST_F(DiagnosticsReportTest, AReportArrivesAsPreambleAndDeflatedBlockAtTheHostOfTheSettings)
    {
        LoopbackListener listener;
        Game::SettingsManager::DiagnosticsHost("127.0.0.1:" + std::to_string(listener.Port()));
        DiagnosticsReport::SendsReports = true;
        // Receive blocks until the sender closes, so it runs on its own thread. If the assertion
        // on Send fails, the destructor of this future waits for that thread before the listener,
        // declared earlier, is closed.
        auto received = std::async(std::launch::async, [&] { return listener.Receive(); });
        Engine::IOException error("disk full");
        ASSERT_TRUE(DiagnosticsReport::Send("Saving the world", &error));
        std::string data = received.get();

        size_t end = data.find("\r\n\r\n");
        ASSERT_NE(end, std::string::npos) << data;
        // The four characters of the blank line stay with the preamble, so its last header also
        // ends in "\r\n" and the searches below find it wherever it stands.
        std::string preamble = data.substr(0, end + 4);
        std::string body = data.substr(end + 4);
        EXPECT_NE(preamble.find("X-Report: " + DiagnosticsReport::MakeHeader()), std::string::npos) << preamble;
        EXPECT_NE(preamble.find("Host: 127.0.0.1\r\n"), std::string::npos) << preamble;
        EXPECT_NE(preamble.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos)
            << preamble;

        std::vector<std::uint8_t> raw = Inflate(body);
        ASSERT_GE(raw.size(), 5u);
        // The fifth byte is the number of pairs: 0x0D is 13, the size expected of the facts below.
        EXPECT_EQ(std::vector<std::uint8_t>(raw.begin(), raw.begin() + 5),
                  (std::vector<std::uint8_t>{0xEF, 0xBE, 0xAD, 0xDE, 0x0D}));
        DiagnosticsReport::Facts facts = ReadBlock(raw);
        ASSERT_EQ(facts.size(), 13u);
        EXPECT_EQ(*FindFact(facts, "Message"), "Saving the world -> disk full");
        EXPECT_EQ(*FindFact(facts, "ErrorType"), "Engine::IOException");
        // The error has nothing nested in it, so the trace is the fixed text and not an empty one.
        EXPECT_EQ(*FindFact(facts, "Trace"), DiagnosticsReport::NoTraceText);
        EXPECT_EQ(*FindFact(facts, "ViewSize"), "No window");
        EXPECT_EQ(facts[0].first, "Build");
    }

    TEST_F(DiagnosticsReportTest, ReportsComeAtMostOnceEvery15Seconds)
    {
        std::vector<std::string> sent;
        // The function refers to a local vector, so it has to be taken out before the test ends.
        DiagnosticsReport::Sender = [&](const std::string& message, const std::string&) { sent.push_back(message); };
        // The last argument is the time in seconds. 114.9 is 14.9 after the first report and is
        // refused, while 115.0 is exactly 15 and passes. The refused attempt does not restart the
        // interval, but the accepted one does: 129.0 is only 14 after it.
        EXPECT_TRUE(DiagnosticsReport::Send("first", nullptr, 100.0));
        EXPECT_FALSE(DiagnosticsReport::Send("too soon", nullptr, 114.9));
        EXPECT_TRUE(DiagnosticsReport::Send("third", nullptr, 115.0));
        EXPECT_FALSE(DiagnosticsReport::Send("again too soon", nullptr, 129.0));
        DiagnosticsReport::Sender = nullptr;
        EXPECT_EQ(sent, (std::vector<std::string>{"first", "third"}));
        // The very first report passes whatever the clock says.
        DiagnosticsReport::ResetInterval();
        EXPECT_TRUE(DiagnosticsReport::Send("start", nullptr, -1.0e300));
    }

    TEST_F(DiagnosticsReportTest, TextsCarryTheirLengthInSevenBitGroups)
    {
        std::string key(200, 'k');
        std::string value(20000, 'v');
        std::vector<std::uint8_t> raw = DiagnosticsReport::MakeRawBlock({{key, value}, {"", "x"}});
        // A length of 200 does not fit in seven bits: its low group 0x48 gets the high bit and
        // becomes 0xC8, and 0x01 follows. With five bytes of header and two of length, the key
        // ends at 207, where the value's length starts.
        EXPECT_EQ(std::vector<std::uint8_t>(raw.begin(), raw.begin() + 7),
                  (std::vector<std::uint8_t>{0xEF, 0xBE, 0xAD, 0xDE, 0x02, 0xC8, 0x01}));
        // 20000 = 0x4E20: groups 0x20 | 0x80, then 0x9C | 0x80 (bits 7-13), then 0x01.
        EXPECT_EQ(std::vector<std::uint8_t>(raw.begin() + 207, raw.begin() + 210),
                  (std::vector<std::uint8_t>{0xA0, 0x9C, 0x01}));
        DiagnosticsReport::Facts back = ReadBlock(raw);
        EXPECT_EQ(back, (DiagnosticsReport::Facts{{key, value}, {"", "x"}}));
        std::vector<std::uint8_t> compressed = DiagnosticsReport::MakeBlock({{key, value}});
        EXPECT_LT(compressed.size(), 1000u);
        EXPECT_EQ(Inflate(std::string(compressed.begin(), compressed.end())),
                  DiagnosticsReport::MakeRawBlock({{key, value}}));
    }

    TEST_F(DiagnosticsReportTest, NestedErrorsGiveACleanedTrace)
    {
        try
        {
            try
            {
                throw Engine::FormatException("bad number");
            }
            catch (...)
            {
                // Has to be called inside the handler, since it attaches the exception being
                // handled to the new one.
                std::throw_with_nested(Engine::IOException("world file unreadable"));
            }
        }
        catch (const std::exception& error)
        {
            DiagnosticsReport::Facts facts = DiagnosticsReport::CollectFacts("Loading", &error);
            // The trace names only the inner error, without its namespace, while the message joins
            // the texts from the outermost error to the innermost.
            EXPECT_EQ(*FindFact(facts, "Trace"), "FormatException: bad number");
            EXPECT_EQ(*FindFact(facts, "Message"), "Loading -> world file unreadable -> bad number");
        }
        // Shows the cleaning steps: "at", the game's namespace, the anonymous one and the
        // library's inline one go, lines are joined with " | ", and the final newline leaves no
        // separator behind.
        EXPECT_EQ(DiagnosticsReport::CleanText("  at Game::(anonymous namespace)::Thing\n  at std::__cxx11::list\n"),
                  "Thing | std::list");
    }

    TEST_F(DiagnosticsReportTest, AHostSettingThatIsNoHostSendsNothing)
    {
        struct Case
        {
            std::string text;
            bool valid;
            std::string host;
            int port;
        };
        // A host alone gets the port 30099. A colon needs a port after it, 99999 is above the
        // highest port 65535, and a space or a scheme makes the text no host.
        const Case cases[] = {
            {"collect.example", true, "collect.example", 30099},
            {"127.0.0.1:4000", true, "127.0.0.1", 4000},
            {"", false, "", 0},
            {"host:", false, "", 0},
            {"host:99999", false, "", 0},
            {"a b:1", false, "", 0},
            {"http://x", false, "", 0},
        };
        for (const Case& c : cases)
        {
            std::string host;
            int port = 0;
            EXPECT_EQ(DiagnosticsReport::ParseHost(c.text, host, port), c.valid) << c.text;
            if (c.valid)
            {
                EXPECT_EQ(host, c.host);
                EXPECT_EQ(port, c.port);
            }
        }
        Game::SettingsManager::DiagnosticsHost("not a host");
        DiagnosticsReport::SendsReports = true;
        // True here means that the interval let the report through, not that anything was
        // delivered: the setting names no host.
        EXPECT_TRUE(DiagnosticsReport::Send("nowhere", nullptr));
    }
} // namespace DiagnosticsReportTests
