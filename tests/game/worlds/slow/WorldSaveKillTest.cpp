// A writer process saves a world (the settings file, the world's chunks through the compressed chunk
// store and the world file through the game session) and is killed (SIGKILL) at a random moment,
// 100 times. After each kill the settings load, the world list shows the world, and the world
// opens; each file holds either the state before the writer's save or the state it was saving.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileStorage.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/ValueTree.h"
#include "game/shell/GameSession.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/game/worlds/SaveCommitWorld.h"

namespace WorldSaveKillTests
{
    using Game::GameSession;
    using Game::SettingsManager;
    using Game::WorldStore;

    namespace
    {
        constexpr int ChunkCount = 4;

        // Chunk i of generation g, with its number as its second mark.
        void Fill(Game::TerrainChunk& chunk, int i, int g)
        {
            SaveCommitTests::Fill(chunk, i, g, i);
        }

        // The world's terrain as far as saving goes: on every save it stores its chunks of the
        // generation in the chunk store and its generation in the world file.
        class ChunkWriter : public Entities::Subsystem
        {
        public:
            void Load(Entities::ValueTree& values) override
            {
                Generation = values.GetValue<int32_t>("Generation", -1);
                directory = Container()->FindSubsystem<Game::WorldInfoSubsystem>(true)->DirectoryName;
                store = std::make_unique<Game::CompressedChunkStore>(directory, "");
            }
            void Save(Entities::ValueTree& values) override
            {
                for (int i = 0; i < ChunkCount; ++i)
                {
                    Game::TerrainChunk chunk(nullptr, i, -i);
                    Fill(chunk, i, Generation);
                    // Only the forked writer saves: a chunk it cannot store ends it, so that the test
                    // tells a broken store from a kill that came before the save.
                    if (!store->SaveChunkData(chunk))
                        _exit(2);
                }
                values.SetValue("Generation", Generation);
                // A world file of some size, like one with many entities: writing it takes a while.
                auto notes = std::make_shared<Entities::ValueTree>();
                for (int i = 0; i < 600; ++i)
                    notes->SetValue("Note" + std::to_string(i), "generation " + std::to_string(Generation));
                values.SetValue("Notes", notes);
            }
            void Dispose() override
            {
                if (store)
                    store->Dispose();
            }

            // The generation of chunk i as stored, -1 for none, -2 for a chunk that is not whole.
            int StoredGeneration(int i)
            {
                Game::TerrainChunk loaded(nullptr, i, -i);
                if (!store->LoadChunk(loaded))
                    return -1;
                int g = Game::CellValue::Data(loaded.ReadCellLocal(0, 255, 0));
                Game::TerrainChunk expected(nullptr, i, -i);
                Fill(expected, i, g);
                return loaded.Cells == expected.Cells ? g : -2;
            }

            int32_t Generation = -1;

        private:
            std::string directory;
            std::unique_ptr<Game::CompressedChunkStore> store;
        };

        class WorldSaveKillTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                Entities::EntityTypes::RegisterSubsystem<ChunkWriter>("KillTest::ChunkWriter");
            }

            void TearDown() override
            {
                GameSession::CloseWorld();
                GameSession::WaitForSave();
            }

            static ChunkWriter& Writer() { return *GameSession::Container()->FindSubsystem<ChunkWriter>(true); }

            GameTests::UserDataFolder userData;
            GameTests::LightTemplates templates{{{"Chunks", "KillTest::ChunkWriter"}}};
        };
    } // namespace

    TEST_F(WorldSaveKillTest, TheWorldOpensInItsOldOrNewStateAfter100Kills)
    {
        SettingsManager::ResetToDefaults();
        Game::WorldSettings settings;
        settings.Name = "Survivor";
        std::string directory = WorldStore::CreateWorld(settings)->DirectoryName;

        std::mt19937 random(20261217);
        std::chrono::microseconds span{0};
        int settingsGeneration = -1;
        int worldGeneration = -1;
        std::vector<int> chunkGenerations(ChunkCount, -1);
        int caughtBetween = 0;
        for (int kill = -1; kill < 100; ++kill)
        {
            const int g = kill + 1;
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                // The writer never returns into the test.
                alarm(60);
                close(ready[0]);
                GameSession::LoadWorld(*WorldStore::GetWorldInfo(directory), nullptr);
                Writer().Generation = g;
                SettingsManager::SeasonalEventYear(g);
                char byte = 1;
                (void)!write(ready[1], &byte, 1);
                SettingsManager::Save();
                GameSession::SaveWorld(true, false);
                if (kill < 0)
                    _exit(0);
                for (;;)
                    pause();
            }
            close(ready[1]);
            char byte = 0;
            ASSERT_EQ(read(ready[0], &byte, 1), 1);
            close(ready[0]);
            auto start = std::chrono::steady_clock::now();
            if (kill < 0)
            {
                int status = 0;
                waitpid(child, &status, 0);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
            }
            else
            {
                std::this_thread::sleep_for(std::chrono::microseconds(
                    std::uniform_int_distribution<std::int64_t>(0, span.count() * 11 / 10)(random)));
                ::kill(child, SIGKILL);
                int status = 0;
                waitpid(child, &status, 0);
                ASSERT_FALSE(WIFEXITED(status)) << "kill " << kill << ": the writer could not save a chunk";
            }

            // The settings file reads, with its old or its new value.
            SettingsManager::ResetToDefaults();
            ASSERT_NO_THROW(SettingsManager::Load()) << "kill " << kill;
            int seenSettings = SettingsManager::SeasonalEventYear() == 2015 ? -1 : SettingsManager::SeasonalEventYear();
            ASSERT_TRUE(seenSettings == settingsGeneration || seenSettings == g)
                << "kill " << kill << ": settings of generation " << seenSettings;

            // The world is listed and opens, its file and each chunk old or new.
            WorldStore::RefreshWorldList();
            ASSERT_EQ(WorldStore::WorldInfos().size(), 1u) << "kill " << kill;
            ASSERT_EQ(WorldStore::WorldInfos()[0]->WorldSettings.Name, "Survivor") << "kill " << kill;
            ASSERT_NO_THROW(GameSession::LoadWorld(*WorldStore::WorldInfos()[0], nullptr)) << "kill " << kill;
            int seenWorld = Writer().Generation;
            ASSERT_TRUE(seenWorld == worldGeneration || seenWorld == g)
                << "kill " << kill << ": world file of generation " << seenWorld;
            bool anyChunkNew = false;
            for (int i = 0; i < ChunkCount; ++i)
            {
                int seen = Writer().StoredGeneration(i);
                ASSERT_TRUE(seen == chunkGenerations[i] || seen == g)
                    << "kill " << kill << ": chunk " << i << " reads " << seen;
                anyChunkNew |= seen == g && chunkGenerations[i] != g;
                chunkGenerations[i] = seen;
            }
            GameSession::CloseWorld();
            // The chunks are saved before the world file: a new world file means new chunks.
            if (seenWorld == g && g > 0)
            {
                ASSERT_TRUE(
                    std::all_of(chunkGenerations.begin(), chunkGenerations.end(), [&](int c) { return c == g; }));
            }
            caughtBetween += anyChunkNew && seenWorld != g;
            settingsGeneration = seenSettings;
            worldGeneration = seenWorld;
        }
        RecordProperty("kills_between_chunks_and_world_file", caughtBetween);
        RecordProperty("writer_microseconds", static_cast<int>(span.count()));
    }
} // namespace WorldSaveKillTests
