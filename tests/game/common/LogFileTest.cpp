/*
 * Checks the log through real files on disk. The fixture redirects the user-data folder by
 * changing an environment variable, so that the log and FilePath both resolve into a temporary
 * folder. The open log is state shared by the whole process, which is why the fixture closes it
 * before and after a test body.
 */
#include "game/common/LogFile.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace LogFileTests
{
    using Game::LogFile;

    namespace
    {
        // Points the user-data folder at a temporary folder for the test's life.
        class LogFileTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // The value is copied into a string at once because setenv may invalidate the
                // pointer from getenv. hadOld keeps "unset" apart from "set but empty", which
                // saved alone could not.
                const char* old = std::getenv("XDG_DATA_HOME");
                saved = old ? old : "";
                hadOld = old != nullptr;
                setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
                LogFile::Close();
            }
            void TearDown() override
            {
                // Closing comes first, while the variable still points at the temporary folder and
                // before the folder member is destroyed.
                LogFile::Close();
                if (hadOld)
                    setenv("XDG_DATA_HOME", saved.c_str(), 1);
                else
                    unsetenv("XDG_DATA_HOME");
            }
            std::filesystem::path FilePath() const { return Engine::FileStorage::MapPath(LogFile::Path(), false); }
            void Prefill(size_t bytes)
            {
                // Prefill runs before Open in its test, so the folder may not exist yet, and
                // ofstream does not create folders. The stream truncates, so the file ends up
                // exactly this long.
                std::filesystem::create_directories(FilePath().parent_path());
                std::ofstream(FilePath(), std::ios::binary) << std::string(bytes, 'x');
            }

            Tests::TempFolder folder;
            std::string saved;
            bool hadOld = false;
        };
    } // namespace

    TEST_F(LogFileTest, WritesLinesWithPrefixesAndReadsTheTail)
    {
        EXPECT_EQ(LogFile::ReadTail(100), "");
        LogFile::Write(2, "dropped before open");
        LogFile::Open();
        EXPECT_THROW(LogFile::Open(), Engine::InvalidOperationException);
        LogFile::Write(4, "disk on fire");
        LogFile::Write(7, "plain");
        auto lines = LogFile::ReadTailLines(10000);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find(" ERROR: disk on fire"), std::string::npos);
        EXPECT_EQ(lines[1].substr(lines[1].size() - 6), " plain");
        EXPECT_EQ(lines[1].find(':', 20), std::string::npos); // no prefix past the time stamp
        // The count is in bytes and includes the line end: "plain" and its newline make 6.
        EXPECT_EQ(LogFile::ReadTail(6), "plain\n");
        // A write after a read still appends.
        LogFile::Write(3, "after");
        EXPECT_EQ(LogFile::ReadTailLines(10000).size(), 3u);
        // Asking for more than the file holds returns the whole file.
        EXPECT_EQ(LogFile::ReadTail(1000000).size(), std::filesystem::file_size(FilePath()));
    }

    TEST_F(LogFileTest, LinesFromManyThreadsStayWhole)
    {
        LogFile::Open();
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(
                [t]
                {
                    for (int i = 0; i < 100; ++i)
                        LogFile::Write(2, "thread " + std::to_string(t) + " line " + std::to_string(i));
                });
        for (auto& t : threads)
            t.join();
        auto lines = LogFile::ReadTailLines(1 << 20);
        // 4 threads times 100 lines. A torn or merged line would change the count or lose the text
        // searched for below.
        ASSERT_EQ(lines.size(), 400u);
        for (const auto& line : lines)
            EXPECT_NE(line.find("INFO: thread "), std::string::npos) << line;
    }

    TEST_F(LogFileTest, ExactlyTenMebibytesIsKeptOneMoreIsEmptied)
    {
        // 10 * 1024 * 1024 bytes. The size is judged at Open, so a file of exactly this size is
        // kept and may then grow beyond it.
        Prefill(10485760);
        LogFile::Open();
        LogFile::Write(2, "kept");
        LogFile::Close();
        EXPECT_GT(std::filesystem::file_size(FilePath()), 10485760u);

        Prefill(10485761);
        LogFile::Open();
        LogFile::Write(2, "fresh");
        EXPECT_LT(std::filesystem::file_size(FilePath()), 100u);
        EXPECT_EQ(LogFile::ReadTailLines(1000).size(), 1u);
    }
} // namespace LogFileTests
