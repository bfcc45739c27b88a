// What a save of a real world costs: a world of the shipped templates is opened, every chunk around
// the camera gets a changed cell, and the world is saved as the autosave does (no wait). The test
// prints the time the main thread spends in the save call, the whole time until the save has ended
// and the bytes the process wrote meanwhile (from /proc/self/io), and checks that the changes are
// there when the world is opened again.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "game/shell/GameSession.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/support/GameSessionGlFixture.h"
#include "tests/game/support/TestCamera.h"

namespace WorldSaveCostGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        class WorldSaveCostGlTest : public GameTests::GameSessionGlFixture
        {
        protected:
            WorldSaveCostGlTest() : GameSessionGlFixture(64) {}
        };

        // Bytes handed to write calls by the whole process so far.
        long long BytesWritten()
        {
            std::ifstream io("/proc/self/io");
            std::string key;
            long long value = 0;
            while (io >> key >> value)
            {
                if (key == "wchar:")
                    return value;
            }
            return -1;
        }

        double Milliseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
        {
            return std::chrono::duration<double, std::milli>(to - from).count();
        }
    } // namespace

    TEST_F(WorldSaveCostGlTest, ASaveOfEveryChunkAroundTheCameraIsTimedAndCounted)
    {
        std::string directory = NewFlatWorld("Costly World", "cost");
        Open(directory);
        GameTests::TestCamera camera(0, Vector3(8, 120, 8), Vector3(8, 0, 9), Vector3(0, 1, 0));
        Frames(camera);

        constexpr int Rounds = 6;
        double mainTotal = 0.0;
        double mainMax = 0.0;
        double wholeTotal = 0.0;
        long long bytesTotal = 0;
        int changedChunks = 0;
        std::vector<Engine::Point2> changed;
        for (int round = 0; round < Rounds; ++round)
        {
            changed.clear();
            auto chunks = Terrain().Terrain()->AllChunks();
            for (TerrainChunk* chunk : *chunks)
            {
                if (chunk->State < 5)
                    continue;
                int x = chunk->Origin.X + 3;
                int z = chunk->Origin.Y + 5;
                Terrain().ChangeCell(x, 200 + round, z, 1);
                changed.push_back(Engine::Point2(x, z));
            }
            ASSERT_GT(changed.size(), 8u);
            changedChunks = static_cast<int>(changed.size());
            GameSession::UpdateWorld();
            GameSession::WaitForSave();
            long long bytesBefore = BytesWritten();
            auto start = std::chrono::steady_clock::now();
            GameSession::SaveWorld(false, false);
            auto returned = std::chrono::steady_clock::now();
            GameSession::WaitForSave();
            auto ended = std::chrono::steady_clock::now();
            long long bytes = BytesWritten() - bytesBefore;
            ASSERT_GT(bytes, 0);
            // The first round writes every chunk for the first time; the figures are of the later ones.
            if (round == 0)
                continue;
            double main = Milliseconds(start, returned);
            mainTotal += main;
            mainMax = std::max(mainMax, main);
            wholeTotal += Milliseconds(start, ended);
            bytesTotal += bytes;
        }
        const int measured = Rounds - 1;
        std::printf("world save of %d changed chunks: main thread %.2f ms (longest %.2f ms), whole save %.2f ms, "
                    "%lld bytes written (means of %d saves)\n",
                    changedChunks, mainTotal / measured, mainMax, wholeTotal / measured, bytesTotal / measured,
                    measured);
        RecordProperty("main_thread_ms", static_cast<int>(mainTotal / measured * 1000.0));
        RecordProperty("bytes_per_save", static_cast<int>(bytesTotal / measured));

        GameSession::CloseWorld();
        Open(directory);
        Frames(camera);
        for (const Engine::Point2& cell : changed)
            EXPECT_EQ(Terrain().Terrain()->ReadCellContent(cell.X, 200 + Rounds - 1, cell.Y), 1)
                << "the cell at " << cell.X << ", " << cell.Y;
    }
} // namespace WorldSaveCostGlTests
