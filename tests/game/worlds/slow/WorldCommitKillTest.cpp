// A world being played is killed (SIGKILL) 80 times: half of the kills come at a random moment of
// its play, half inside a save task (between the start of its chunk step's preparation and the end
// of its finish). Its state lives half in its chunks and half in its world file, and while it plays
// it changes chunks, stores some as they leave memory, and saves without waiting, so that a save's
// snapshot and the previous save's task overlap. After each kill the world opens, holds no less than
// the last save that had ended before the kill, and its chunks are those of the save its world file
// belongs to: every chunk is of the generation the world file expects and every item is there once.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <new>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/FileStorage.h"
#include "game/shell/GameSession.h"
#include "game/terrain/RegionChunkStore.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/game/worlds/SaveCommitWorld.h"

namespace WorldCommitKillTests
{
    using Game::GameSession;
    using Game::WorldStore;
    using SaveCommitTests::Terrain;

    namespace
    {
        constexpr int Kills = 80;

        // What the player's process tells the test, in memory both share.
        struct Shared
        {
            SaveCommitTests::SaveTaskWatch Watch;
            // The generation of the last save that had ended; -1 before the first.
            std::atomic<int> Completed{-1};
        };

        // Plays the world from where it stands: generation after generation, a few chunks change and
        // one may leave memory at once; each generation is saved without waiting. Never returns.
        [[noreturn]] void Play(const std::string& directory, Shared& shared, unsigned seed, int saves)
        {
            alarm(60);
            GameSession::LoadWorld(*WorldStore::GetWorldInfo(directory), nullptr);
            SaveCommitTests::CommitTerrain& terrain = Terrain();
            std::mt19937 random(seed);
            std::uniform_int_distribution<int> chunkOf(0, SaveCommitTests::ChunkCount - 1);
            for (int save = 0; saves < 0 || save < saves; ++save)
            {
                ++terrain.Generation;
                int changes = 1 + static_cast<int>(random() % 4);
                for (int k = 0; k < changes; ++k)
                {
                    int i = chunkOf(random);
                    int give = std::uniform_int_distribution<int>(-terrain.ChunkItems[i],
                                                                  std::min(terrain.Items, 900))(random);
                    terrain.Change(i, give);
                    if (random() % 2 == 0)
                        terrain.Store(i);
                }
                int before = terrain.Generation - 1;
                GameSession::SaveWorld(false, false);
                // Saving waits for the save before it to end.
                shared.Completed.store(before);
            }
            GameSession::WaitForSave();
            _exit(0);
        }

        class WorldCommitKillTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { SaveCommitTests::Register(); }

            void SetUp() override
            {
                void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
                ASSERT_NE(memory, MAP_FAILED);
                shared = new (memory) Shared();
                SaveCommitTests::CommitTerrain::Watch = &shared->Watch;
            }

            void TearDown() override
            {
                GameSession::CloseWorld();
                GameSession::WaitForSave();
                SaveCommitTests::CommitTerrain::Watch = nullptr;
                shared->~Shared();
                munmap(shared, sizeof(Shared));
            }

            // Plays in a child process (bounded by its own alarm); answers its id.
            pid_t Start(const std::string& directory, unsigned seed, int saves)
            {
                shared->Watch.InTask.store(0);
                shared->Completed.store(-1);
                pid_t child = fork();
                if (child == 0)
                    Play(directory, *shared, seed, saves);
                return child;
            }

            GameTests::UserDataFolder userData;
            GameTests::LightTemplates templates{{{"Chunks", SaveCommitTests::SubsystemType}}};
            Shared* shared = nullptr;
        };
    } // namespace

    TEST_F(WorldCommitKillTest, AKilledWorldOpensWithTheChunksAndWorldFileOfOneCompleteSave)
    {
        Game::WorldSettings settings;
        settings.Name = "Stock";
        std::string directory = WorldStore::CreateWorld(settings)->DirectoryName;
        std::string journal =
            Engine::FileStorage::CombinePaths(directory, std::string(Game::RegionChunkStore::FolderName),
                                              std::string(Game::RegionChunkStore::JournalFileName));

        // A first run that ends by itself shows how long a save task takes here at the least, and how
        // long twelve saves take.
        auto started = std::chrono::steady_clock::now();
        pid_t first = Start(directory, 1, 12);
        ASSERT_GT(first, 0);
        int status = 0;
        waitpid(first, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        auto playing =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        long long task = std::max<long long>(shared->Watch.ShortestTaskMicroseconds.load(), 100);

        std::mt19937 random(20261229);
        int generation = 0;
        int insideSaves = 0;
        int insideCommits = 0;
        int newerThanCompleted = 0;
        {
            GameSession::LoadWorld(*WorldStore::GetWorldInfo(directory), nullptr);
            EXPECT_EQ(Terrain().Mismatch(), "");
            generation = Terrain().Generation;
            EXPECT_EQ(generation, 12);
            GameSession::CloseWorld();
        }
        for (int kill = 0; kill < Kills; ++kill)
        {
            pid_t child = Start(directory, 1000u + static_cast<unsigned>(kill), -1);
            ASSERT_GT(child, 0);
            bool aimed = kill % 2 == 1;
            auto begin = std::chrono::steady_clock::now();
            if (aimed)
            {
                // Into a save task: wait for one to start (the child's alarm bounds a child that never
                // saves), then up to the length of the shortest task.
                while (shared->Watch.InTask.load() == 0 &&
                       std::chrono::steady_clock::now() - begin < std::chrono::seconds(20))
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                std::this_thread::sleep_for(
                    std::chrono::microseconds(std::uniform_int_distribution<long long>(0, task)(random)));
            }
            else
            {
                std::this_thread::sleep_for(
                    std::chrono::microseconds(std::uniform_int_distribution<long long>(0, playing.count())(random)));
            }
            bool inside = shared->Watch.InTask.load() == 1;
            int completed = shared->Completed.load();
            ::kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ASSERT_FALSE(WIFEXITED(status)) << "kill " << kill << ": the player's process ended by itself";
            insideSaves += inside ? 1 : 0;
            insideCommits += Engine::FileStorage::FileExists(journal) ? 1 : 0;

            ASSERT_NO_THROW(GameSession::LoadWorld(*WorldStore::GetWorldInfo(directory), nullptr)) << "kill " << kill;
            SaveCommitTests::CommitTerrain& terrain = Terrain();
            ASSERT_EQ(terrain.Mismatch(), "") << "kill " << kill << (inside ? " inside a save" : "");
            ASSERT_GE(terrain.Generation, generation) << "kill " << kill;
            ASSERT_GE(terrain.Generation, completed) << "kill " << kill << ": a completed save was lost";
            newerThanCompleted += terrain.Generation > completed ? 1 : 0;
            generation = terrain.Generation;
            GameSession::CloseWorld();
            EXPECT_FALSE(Engine::FileStorage::FileExists(journal)) << "kill " << kill << ": opening left the journal";
        }
        EXPECT_GE(insideSaves, Kills / 6) << "too few kills came inside a save task";
        RecordProperty("kills_inside_save_tasks", insideSaves);
        RecordProperty("kills_between_journal_and_its_end", insideCommits);
        RecordProperty("opened_newer_than_the_last_completed_save", newerThanCompleted);
        RecordProperty("save_task_microseconds", static_cast<int>(task));
        RecordProperty("generations", generation);
        std::printf(
            "%d kills: %d inside a save task, %d between a journal and its end; the world reached generation %d\n",
            Kills, insideSaves, insideCommits, generation);
    }
} // namespace WorldCommitKillTests
