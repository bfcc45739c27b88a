// The terrain updater on a real world and its real chunk store: chunks that leave the view are kept
// until they are stored, what their block handlers do as a chunk leaves is saved with it, and an
// update that fails never leaves the update lock taken. A changed cell sends the chunks around it
// back to their light, unless only its data changed and its light with it did not. A chunk's first
// geometry waits until its block handlers have heard of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/circuits/LampBlock.h"
#include "game/blocks/models/ScaledVariantModelBlock.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/CampfireBehaviourSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainUpdater.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace TerrainUpdaterGlTests
{
    using namespace Game;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        // Collects the log's messages while it lives.
        class LogCapture : public Engine::ILogSink
        {
        public:
            void Log(Engine::LogType, const std::string& message) override { Messages.push_back(message); }
            int Count(const std::string& part) const
            {
                int count = 0;
                for (const std::string& message : Messages)
                    count += message.find(part) != std::string::npos;
                return count;
            }
            std::vector<std::string> Messages;
        };

        // Throws from OnChunkDiscarding while armed.
        class DiscardFailingHandler : public BlockBehaviourSubsystem
        {
        public:
            std::span<const int> HandledBlocks() const override { return {}; }
            void OnChunkDiscarding(TerrainChunk&) override
            {
                if (Armed)
                    throw std::runtime_error("the handler fails");
            }
            bool Armed = false;
        };

        class TerrainUpdaterGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                savedRetry = TerrainUpdater::SaveRetrySeconds;
                log = std::make_shared<LogCapture>();
                Engine::Log::AddLogSink(log);
            }

            void TearDown() override
            {
                Engine::Log::RemoveLogSink(log);
                TerrainUpdater::SaveRetrySeconds = savedRetry;
                WorldGlTest::TearDown();
            }

            // A world with one more handler (a full type name or a game type's name).
            void OpenWithFailingHandler(const std::string& handler = "TerrainUpdaterTest::DiscardFailingHandler")
            {
                static bool registered = []
                {
                    Game::RegisterGameTypes();
                    Entities::EntityTypes::RegisterSubsystem<DiscardFailingHandler>(
                        "TerrainUpdaterTest::DiscardFailingHandler");
                    return true;
                }();
                (void)registered;
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                names.insert(names.end() - 1, handler);
                world = GameTests::BuildWorld(names, "data:Worlds/Test");
                terrainSubsystem = world->FindSubsystem<TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
            }

            TerrainUpdater& Updater() const { return *terrainSubsystem->Updater(); }

            // Updates on the main thread until the chunk has its light (state 7), a bounded number of times.
            void UpdateUntilLit(int cx, int cz)
            {
                for (int turn = 0; turn < 3000; ++turn)
                {
                    terrainSubsystem->Update(0.016f);
                    TerrainChunk* chunk = terrain->ChunkAtCoords(cx, cz);
                    if (chunk && chunk->State >= 7)
                        return;
                }
                FAIL() << "the chunk (" << cx << ", " << cz << ") was never lit";
            }

            // The terrain's save on another thread: true when it ends within ten seconds. Otherwise the
            // update lock is handed over by force so that the save, and the test, can end.
            bool SaveEndsInTime()
            {
                auto saving = std::async(std::launch::async,
                                         [this]
                                         {
                                             Entities::ValueTree values;
                                             terrainSubsystem->Save(values);
                                         });
                if (saving.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
                {
                    saving.get();
                    return true;
                }
                Updater().UpdateEvent().Set();
                saving.get();
                return false;
            }

            double savedRetry = 0.0;
            std::shared_ptr<LogCapture> log;
        };
    } // namespace

    TEST_F(TerrainUpdaterGlTest, AChunkThatCouldNotBeSavedStaysUntilItIsStored)
    {
        OpenWorld("data:Worlds/Test");
        // Chunks within 16 cells of the middle of chunk (0, 0), lit but not meshed.
        Updater().SetUpdateLocation(0, Vector2(8.0f, 8.0f), 0.0f, 16.0f);
        UpdateUntilLit(0, 0);

        // The region file of the chunk cannot be made: a folder holds its name.
        std::filesystem::path regions = Engine::FileStorage::MapPath("data:Worlds/Test/Regions", false);
        std::filesystem::path blocker = regions / "Region_0_0.dat";
        std::filesystem::create_directories(blocker);
        std::ofstream(blocker / "keep") << "x";

        terrainSubsystem->ChangeCell(5, 200, 5, 1);
        ASSERT_EQ(terrain->ReadCellContent(5, 200, 5), 1);

        // The viewer leaves: the untouched chunks go, the changed one cannot be stored and stays.
        TerrainUpdater::SaveRetrySeconds = 0.1;
        Updater().RemoveUpdateLocation(0);
        terrainSubsystem->Update(0.016f);
        ASSERT_NE(terrain->ChunkAtCoords(0, 0), nullptr) << "the changed chunk was freed without being stored";
        EXPECT_EQ(terrain->ChunkCount(), 1);
        EXPECT_EQ(terrain->ReadCellContent(5, 200, 5), 1);
        EXPECT_EQ(log->Count("The chunk (0, 0) left the view but could not be saved"), 1);
        // The tries while the store still fails keep it, and say so once.
        auto updateFor = [&](double seconds, bool untilFreed)
        {
            double end = Engine::Time::RealTime() + seconds;
            while (Engine::Time::RealTime() < end && !(untilFreed && !terrain->ChunkAtCoords(0, 0)))
            {
                terrainSubsystem->Update(0.016f);
                Engine::Time::Sleep(0.01);
            }
        };
        int errors = log->Count("Could not save the chunk (0, 0)");
        updateFor(0.5, false);
        EXPECT_NE(terrain->ChunkAtCoords(0, 0), nullptr);
        EXPECT_GT(log->Count("Could not save the chunk (0, 0)"), errors) << "it was tried again";
        EXPECT_EQ(log->Count("The chunk (0, 0) left the view but could not be saved"), 1);

        // Once the store works again, the next try stores the chunk and frees it.
        std::filesystem::remove_all(blocker);
        updateFor(10.0, true);
        EXPECT_EQ(terrain->ChunkAtCoords(0, 0), nullptr);
        EXPECT_EQ(terrain->ChunkCount(), 0);
        EXPECT_EQ(log->Count("The chunk (0, 0) has been saved after all"), 1);
        EXPECT_TRUE(std::filesystem::is_regular_file(blocker));

        // Coming back, the chunk is read from the store with the change.
        Updater().SetUpdateLocation(0, Vector2(8.0f, 8.0f), 0.0f, 16.0f);
        UpdateUntilLit(0, 0);
        EXPECT_TRUE(terrain->ChunkAtCoords(0, 0)->IsLoaded);
        EXPECT_EQ(terrain->ReadCellContent(5, 200, 5), 1);
    }

    TEST_F(TerrainUpdaterGlTest, AnUpdateThatThrowsLeavesTheUpdateLockFreeForTheSave)
    {
        struct Case
        {
            const char* Name;
            // Makes the next update fail; the update must throw.
            std::function<void()> Break;
            std::function<void()> Update;
        };
        const Case cases[] = {
            // A handler fails while the viewer's chunks are freed (the update lock is held).
            {"freeing chunks",
             [this]
             {
                 world->FindSubsystem<DiscardFailingHandler>(true)->Armed = true;
                 Updater().RemoveUpdateLocation(0);
             },
             [this] { terrainSubsystem->Update(0.016f); }},
            // The chunks the camera looks at are brought up to date for this frame while the store
            // is closed.
            {"updating the chunks in sight",
             [this]
             {
                 Updater().SetUpdateLocation(0, Vector2(40.0f, 40.0f), 0.0f, 16.0f);
                 terrainSubsystem->Update(0.016f);
                 terrainSubsystem->ChunkStore()->Dispose();
                 Updater().RequestSynchronousUpdate();
             },
             [this]
             {
                 GameTests::TestCamera camera(0, Vector3(40, 120, 40), Vector3(40, 0, 41), Vector3(0, 1, 0));
                 Updater().PrepareForDrawing(camera);
             }},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            OpenWithFailingHandler();
            Updater().SetUpdateLocation(0, Vector2(8.0f, 8.0f), 0.0f, 16.0f);
            UpdateUntilLit(0, 0);
            c.Break();
            EXPECT_ANY_THROW(c.Update());
            EXPECT_TRUE(SaveEndsInTime()) << "the save waited for the update lock";
            EXPECT_TRUE(Updater().UpdateEvent().TryWait()) << "the lock is free after the save";
            Updater().UpdateEvent().Set();
            world->FindSubsystem<DiscardFailingHandler>(true)->Armed = false;
            CloseWorld();
        }
    }

    TEST_F(TerrainUpdaterGlTest, WhatTheHandlersDoAsAChunkLeavesTheViewIsSavedWithIt)
    {
        // A campfire is put out as its chunk leaves memory: the cold campfire is what the world keeps.
        constexpr int Campfire = ScaledVariantModelBlock::Index;
        constexpr int Granite = 3;
        OpenWithFailingHandler("CampfireBehaviourSubsystem");
        Updater().SetUpdateLocation(0, Vector2(8.0f, 8.0f), 0.0f, 16.0f);
        UpdateUntilLit(0, 0);
        terrainSubsystem->ChangeCell(5, 200, 5, CellValue::Make(Granite, 0, 0));
        terrainSubsystem->ChangeCell(5, 201, 5, CellValue::Make(Campfire, 0, 3));
        terrainSubsystem->Update(0.016f);
        ASSERT_EQ(CellValue::Data(terrain->ReadCell(5, 201, 5)), 3);

        Updater().RemoveUpdateLocation(0);
        terrainSubsystem->Update(0.016f);
        ASSERT_EQ(terrain->ChunkAtCoords(0, 0), nullptr);

        Updater().SetUpdateLocation(0, Vector2(8.0f, 8.0f), 0.0f, 16.0f);
        UpdateUntilLit(0, 0);
        ASSERT_TRUE(terrain->ChunkAtCoords(0, 0)->IsLoaded);
        EXPECT_EQ(terrain->ReadCellContent(5, 200, 5), Granite);
        EXPECT_EQ(terrain->ReadCellContent(5, 201, 5), Campfire);
        EXPECT_EQ(CellValue::Data(terrain->ReadCell(5, 201, 5)), 0)
            << "the fire put out as the chunk left was not saved";
    }

    TEST_F(TerrainUpdaterGlTest, TheLightStepsTakeAChunkAsTheMainThreadsOnceItHasBeenHandedItsContent)
    {
        OpenWorld("data:Worlds/Test");
        Updater().SetUpdateLocation(0, Vector2(8.0f, 8.0f), 0.0f, 32.0f);
        UpdateUntilLit(0, 0);
        // Every chunk the main thread takes as having its content is one the light steps treat as shared.
        int handed = 0;
        for (TerrainChunk* chunk : *terrain->AllChunks())
            if (chunk->State >= 5)
            {
                ++handed;
                EXPECT_TRUE(chunk->MainThreadSeesCells) << chunk->Coords.X << ", " << chunk->Coords.Y;
            }
        EXPECT_GT(handed, 0);
    }
    TEST_F(TerrainUpdaterGlTest, AChangeOfDataThatKeepsTheLightMeshesTheChunksAroundAgainWithoutRelightingThem)
    {
        OpenWorld("data:Worlds/Test");
        Updater().SetUpdateLocation(0, Vector2(8.0f, 8.0f), 0.0f, 40.0f);
        auto lit = [&]
        {
            for (int cx = -1; cx <= 1; ++cx)
                for (int cz = -1; cz <= 1; ++cz)
                    UpdateUntilLit(cx, cz);
        };
        // The lowest state among the chunk at the cell and its eight neighbours.
        auto lowest = [&]
        {
            int state = 9;
            for (int cx = -1; cx <= 1; ++cx)
                for (int cz = -1; cz <= 1; ++cz)
                    state = std::min(state, terrain->ChunkAtCoords(cx, cz)->State);
            return state;
        };
        lit();
        // A new block is lit anew, and so are the chunks around it.
        terrainSubsystem->ChangeCell(5, 200, 5, CellValue::Make(Contents::OakLeaves, 0, 0));
        EXPECT_EQ(lowest(), 5);
        lit();
        // The leaf's data changes, its light does not: the chunks keep their light.
        terrainSubsystem->ChangeCell(5, 200, 5, CellValue::Make(Contents::OakLeaves, 0, 1));
        EXPECT_EQ(lowest(), 7);
        EXPECT_TRUE(terrain->ChunkAtCoords(0, 0)->WasDowngraded);

        // A light bulb's data sets the light it sends out: lighting it relights the chunks around.
        terrainSubsystem->ChangeCell(5, 201, 5, CellValue::Make(Contents::LightBulb, 0, 0));
        lit();
        const int on = LampBlock::SetLightLevel(0, 15);
        ASSERT_EQ(
            BlockRegistry::Block(Contents::LightBulb)->GetEmittedLight(CellValue::Make(Contents::LightBulb, 0, on)),
            15);
        terrainSubsystem->ChangeCell(5, 201, 5, CellValue::Make(Contents::LightBulb, 0, on));
        EXPECT_EQ(lowest(), 5);
        lit();
        EXPECT_EQ(terrain->ReadCell(5, 201, 5) & ~CellValue::LightMask, CellValue::Make(Contents::LightBulb, 0, on));
    }

    TEST_F(TerrainUpdaterGlTest, AChunksFirstGeometryIsMadeOnlyOnceItsHandlersHaveHeardOfIt)
    {
        // What the handlers change as they hear of a new chunk (the leaves taking the season's
        // colours) is in the geometry the chunk first shows, so that it is not meshed twice. The
        // worker thread runs, as in the game, and would otherwise mesh a lit chunk at once.
        SettingsManager::TerrainUpdateSwitch(true);
        OpenWorld("data:Worlds/Test");
        int heard = 0;
        std::vector<std::string> meshedEarly;
        auto token = Updater().ChunkInitialized.Add(
            [&](TerrainChunk& chunk)
            {
                ++heard;
                for (const auto& slice : chunk.Geometry->Slices)
                    if (slice->GeneratedHash != 0)
                    {
                        meshedEarly.push_back(std::to_string(chunk.Coords.X) + ", " + std::to_string(chunk.Coords.Y));
                        break;
                    }
            });
        Updater().SetUpdateLocation(0, Vector2(8.0f, 8.0f), 40.0f, 40.0f);
        int meshed = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (meshed < 9 && std::chrono::steady_clock::now() < deadline)
        {
            terrainSubsystem->Update(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            meshed = 0;
            for (int cx = -1; cx <= 1; ++cx)
                for (int cz = -1; cz <= 1; ++cz)
                {
                    const TerrainChunk* chunk = terrain->ChunkAtCoords(cx, cz);
                    meshed += chunk != nullptr && chunk->State == 9;
                }
        }
        Updater().ChunkInitialized.Remove(token);
        EXPECT_EQ(meshed, 9) << "the chunks around the view were never meshed";
        EXPECT_GE(heard, 9);
        EXPECT_TRUE(meshedEarly.empty()) << "meshed before their handlers heard of them: "
                                         << ::testing::PrintToString(meshedEarly);
    }
} // namespace TerrainUpdaterGlTests
