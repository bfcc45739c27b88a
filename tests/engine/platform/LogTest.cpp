/*
 * Tests the static Log front end and its stream, file and console sinks. Log filters by level,
 * formats the message and passes it on to the registered sinks; most front-end tests look at what
 * a capturing sink received. The sink tests read back real files or captured output streams, and
 * one forks a child process that kills itself to prove that lines are flushed as they are written.
 * The sink list and minimum level are shared by the whole process, so the fixture replaces them
 * before a test and restores them after it.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/LogSinks.h"
#include "tests/support/TempFolder.h"

namespace LogTests
{
    using namespace Engine;

    namespace
    {
        class CapturingSink : public ILogSink
        {
        public:
            void Log(LogType type, const std::string& message) override { Lines.push_back({type, message}); }
            std::vector<std::pair<LogType, std::string>> Lines;
        };

        // Throws a standard exception instead of an engine one, so that Log has to cope with more
        // than its own exception types.
        class ThrowingSink : public ILogSink
        {
        public:
            void Log(LogType, const std::string&) override { throw std::runtime_error("sink failed"); }
        };

        // A plain type whose ToString is the way to get text from it; it is also used through a
        // null pointer.
        struct Named
        {
            std::string ToString() const { return "named"; }
        };

        // Replaces the sinks with the test's own for the test's length.
        class LogTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                Log::RemoveAllLogSinks();
                Log::AddLogSink(sink);
            }
            void TearDown() override
            {
                // Sinks and level outlive the test, so a console sink and the Information level
                // are put back for whatever runs next in this process.
                Log::RemoveAllLogSinks();
                Log::AddLogSink(std::make_shared<ConsoleLogSink>());
                Log::MinimumLogType(LogType::Information);
            }
            // Shared with Log, so a test can still read the captured lines after the sink has been
            // removed.
            std::shared_ptr<CapturingSink> sink = std::make_shared<CapturingSink>();
        };

        // Reads bytes unchanged, which the byte order mark check depends on. A file that cannot be
        // opened gives an empty string, so it shows up as zero lines.
        std::string ReadFile(const std::filesystem::path& path)
        {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }

        // A final newline adds no empty line: "a\nb\n" gives two entries, and empty text gives
        // none.
        std::vector<std::string> SplitLines(const std::string& text)
        {
            std::vector<std::string> lines;
            std::stringstream in(text);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            return lines;
        }
    } // namespace

    TEST_F(LogTest, MinimumLevelFiltersAndSinksAreUnique)
    {
        Log::Debug("d");
        Log::Verbose("v");
        Log::Information("i");
        Log::MinimumLogType(LogType::Debug);
        Log::Debug("d2");
        // Adding the same sink again has no effect. Otherwise "w" would arrive twice and the count
        // would be 4 instead of 3.
        Log::AddLogSink(sink);
        Log::Warning("w");
        ASSERT_EQ(sink->Lines.size(), 3u);
        EXPECT_EQ(sink->Lines[0].second, "i");
        EXPECT_EQ(sink->Lines[1], std::make_pair(LogType::Debug, std::string("d2")));
        EXPECT_EQ(sink->Lines[2].first, LogType::Warning);

        Log::RemoveLogSink(sink);
        Log::Error("gone");
        EXPECT_EQ(sink->Lines.size(), 3u);
    }

    TEST_F(LogTest, FailingSinkDoesNotStopTheOthers)
    {
        Log::RemoveAllLogSinks();
        // Registered together with the capturing sink: the exception must neither reach the caller
        // nor keep the message from the other sink.
        Log::AddLogSink(std::make_shared<ThrowingSink>());
        Log::AddLogSink(sink);
        EXPECT_NO_THROW(Log::Error("still here"));
        ASSERT_EQ(sink->Lines.size(), 1u);
        EXPECT_EQ(sink->Lines[0].second, "still here");
    }

    TEST_F(LogTest, ConvenienceOverloadsFormatBeforeFiltering)
    {
        // {1,3} pads 2 to three characters, which gives the run of three spaces in "1 +   2", and
        // F2 writes 3.0 as 3.00.
        Log::Information("{0} + {1,3} = {2:F2}", 1, 2, 3.0);
        // A null pointer is logged as the null text; ToString must not be called through it.
        Log::Information(static_cast<const Named*>(nullptr));
        Log::Information(42);
        Log::Warning("{{literal}} {0:X4}", 255);
        Log::Information(Named{});
        ASSERT_EQ(sink->Lines.size(), 5u);
        EXPECT_EQ(sink->Lines[4].second, "named");
        EXPECT_EQ(sink->Lines[0].second, "1 +   2 = 3.00");
        EXPECT_EQ(sink->Lines[1].second, std::string(TextFormat::NullText));
        EXPECT_EQ(sink->Lines[2].second, "42");
        EXPECT_EQ(sink->Lines[3].second, "{literal} 00FF");
        // A malformed format fails for a dropped level too.
        EXPECT_THROW(Log::Debug("{0", 1), FormatException);
        // Index 1 needs a second argument and there is just one. Debug is below the minimum here,
        // so the exception shows that formatting runs before the level check.
        EXPECT_THROW(Log::Debug("{1}", 1), FormatException);
    }

    TEST_F(LogTest, StreamSinkAppendsPrefixedLinesAndHonoursItsMinimum)
    {
        Tests::TempFolder folder;
        auto path = folder.Path() / "log.txt";
        {
            std::ofstream(path) << "existing\n";
        }
        // Opened for reading and writing without truncating, which leaves the position at the
        // start. The sink itself has to move to the end, or "existing" would be overwritten.
        auto stream = std::make_unique<std::fstream>(path, std::ios::in | std::ios::out | std::ios::binary);
        StreamLogSink streamSink(std::move(stream));
        streamSink.MinimumLogType = LogType::Warning;
        streamSink.Log(LogType::Information, "dropped");
        streamSink.Log(LogType::Warning, "careful");
        streamSink.Log(LogType::Error, "bad");
        // A value outside the named levels passes the Warning minimum and is written without a
        // level prefix.
        streamSink.Log(static_cast<LogType>(7), "odd");
        // Flushed per line: readable before the sink is closed.
        auto lines = SplitLines(ReadFile(path));
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "existing");
        EXPECT_NE(lines[1].find(" WARNING: careful"), std::string::npos);
        EXPECT_NE(lines[2].find(" ERROR: bad"), std::string::npos);
        EXPECT_TRUE(lines[3].ends_with(" odd"));
        EXPECT_EQ(lines[3].find("INFO"), std::string::npos);
        // Date and time first: "yyyy-mm-dd hh:mm:ss.fff".
        EXPECT_EQ(lines[1][4], '-');
        EXPECT_EQ(lines[1][13], ':');
    }

    TEST_F(LogTest, FileSinkWritesUtf8AndRecreatesADeletedFile)
    {
        Tests::TempFolder folder;
        // Makes "data:" resolve below the temporary folder, in its cellworld subfolder.
        setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
        std::filesystem::path file = folder.Path() / "cellworld" / "game.log";
        auto fileSink = std::make_shared<FileLogSink>("data:game.log");
        // Constructing the sink creates no file; the first message does.
        EXPECT_FALSE(std::filesystem::exists(file));
        Log::AddLogSink(fileSink);
        Log::Information("caf\xC3\xA9 first");
        Log::Information("second");
        auto text = ReadFile(file);
        // The file must start with the text itself and not with the UTF-8 byte order mark.
        EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
        auto lines = SplitLines(text);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].ends_with("INFO: caf\xC3\xA9 first"));

        // Removed while the sink is in use. The next message has to create a new file, which then
        // holds that one line.
        std::filesystem::remove(file);
        Log::Information("after delete");
        lines = SplitLines(ReadFile(file));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].ends_with("after delete"));

        // A second sink on the same file appends.
        fileSink->Dispose();
        FileLogSink again("data:game.log");
        again.Log(LogType::Error, "third");
        EXPECT_EQ(SplitLines(ReadFile(file)).size(), 2u);
        unsetenv("XDG_DATA_HOME");
    }

    // A path that cannot be opened for writing costs the message but raises no exception, so a bad
    // log path cannot break the code that logs.
    TEST_F(LogTest, FileSinkOnAnUnopenablePathDropsMessagesSilently)
    {
        FileLogSink bad("nowhere:log.txt");
        EXPECT_NO_THROW(bad.Log(LogType::Error, "lost"));
        FileLogSink readOnly("app:log.txt");
        EXPECT_NO_THROW(readOnly.Log(LogType::Error, "lost"));
    }

    TEST_F(LogTest, ConsoleSinkSendsErrorsToStandardErrorAndTheRestToStandardOutput)
    {
        ConsoleLogSink console;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        console.Log(LogType::Debug, "d");
        console.Log(LogType::Verbose, "v");
        console.Log(LogType::Information, "i");
        console.Log(LogType::Warning, "w");
        console.Log(LogType::Error, "e");
        console.Log(static_cast<LogType>(7), "odd");
        console.MinimumLogType = LogType::Warning;
        console.Log(LogType::Information, "dropped");
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();

        auto lines = SplitLines(out);
        // Seven messages come in: the error goes to the other stream and the last is below the
        // raised minimum, which leaves five. Verbose shares the INFO prefix, and the unnamed level
        // has none.
        ASSERT_EQ(lines.size(), 5u) << out;
        // Time of day first: "hh:mm:ss.fff", then the separator, the level prefix and the message.
        const char* expected[] = {" DEBUG: d", " INFO: v", " INFO: i", " WARNING: w", " odd"};
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            // The time "hh:mm:ss.fff" is 12 characters long, so the rest starts at index 12 with
            // the separating space.
            EXPECT_EQ(lines[i].substr(12), expected[i]) << lines[i];
            EXPECT_EQ(lines[i][2], ':');
            EXPECT_EQ(lines[i][8], '.');
        }
        auto errors = SplitLines(err);
        ASSERT_EQ(errors.size(), 1u) << err;
        EXPECT_EQ(errors[0].substr(12), " ERROR: e");
    }

    TEST_F(LogTest, ConsoleLinesReachAFileBeforeTheProcessDies)
    {
        // Standard output into a file is buffered in blocks: a process killed right after logging keeps
        // every line it logged, whole.
        Tests::TempFolder folder;
        std::string path = (std::filesystem::path(folder.Path()) / "out.txt").string();
        // Empties the buffer before the fork; otherwise the child would inherit the pending output
        // and could write it a second time.
        std::fflush(stdout);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            if (std::freopen(path.c_str(), "w", stdout) == nullptr)
                _exit(2);
            ConsoleLogSink console;
            console.Log(LogType::Information, "first");
            console.Log(LogType::Warning, "second");
            // SIGKILL cannot be caught and runs no exit handlers or stream flushing, so what is in
            // the file was flushed by the sink itself.
            raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Distinguishes the intended kill from the child's own exits: 2 when redirecting failed, 3
        // if the signal did not end it.
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        auto lines = SplitLines(ReadFile(path));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].substr(12), " INFO: first");
        EXPECT_EQ(lines[1].substr(12), " WARNING: second");
    }
} // namespace LogTests
