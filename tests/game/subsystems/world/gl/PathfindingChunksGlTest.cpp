// Path searches on a thread of their own while the main thread frees and allocates the chunks they
// walk over and changes cells in them, as the path worker runs beside the terrain updater: no chunk
// goes while a search reads it, and the chunks still come and go. A chunk freed under a search is a
// use after free and a race on the chunk table; a cell read while the main thread stores it, or
// while the updater's thread still makes its chunk, is a race on the cell. These races are a few
// nanoseconds wide, so the address sanitizer seldom sees them, while ThreadSanitizer (a build with
// -fsanitize=thread) reports the search's reads against the chunks and cells the other threads
// write.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Time.h"
#include "entity/ValueTree.h"
#include "game/subsystems/world/PathfindingSubsystem.h"
#include "game/terrain/TerrainUpdater.h"
#include "tests/game/support/WorldGlTest.h"

namespace PathfindingChunksGlTests
{
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        class PathfindingChunksGlTest : public GameTests::WorldGlTest
        {
        protected:
            // A generated world with the path finder.
            void OpenWorldWithPaths()
            {
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                names.push_back("PathfindingSubsystem");
                world = GameTests::BuildWorld(names, "data:Worlds/Paths");
                terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
            }

            // Terrain updates until every chunk over the cells from x0 to x1 (at z) has its light.
            bool UpdateUntilLit(int x0, int x1, int z)
            {
                for (int turn = 0; turn < 5000; ++turn)
                {
                    bool lit = true;
                    for (int x = x0; x <= x1 && lit; x += 16)
                    {
                        Game::TerrainChunk* chunk = terrain->ChunkAtCell(x, z);
                        lit = chunk && chunk->State >= 7;
                    }
                    if (lit)
                        return true;
                    terrainSubsystem->Update(0.016f);
                }
                return false;
            }
        };
    } // namespace

    TEST_F(PathfindingChunksGlTest, NoChunkIsFreedWhileASearchReadsIt)
    {
        OpenWorldWithPaths();
        auto* paths = world->FindSubsystem<Game::PathfindingSubsystem>(true);
        Game::TerrainUpdater& updater = *terrainSubsystem->Updater();
        // Dry land over the chunks the searches walk (x 0..63 of a chunk-aligned place), all of it above
        // the sea.
        GameTests::GentleLand land = GameTests::FindGentleLand(*terrainSubsystem->ContentGenerator(), 0, 64, 0, 16);
        ASSERT_LT(land.Highest, 1000.0f);
        const int x0 = land.X & ~15, z0 = land.Z & ~15;
        const float fx0 = static_cast<float>(x0), fz0 = static_cast<float>(z0);
        // The near chunks stay; the far ones, which the searches walk into, come and go.
        updater.SetUpdateLocation(0, Vector2(fx0 + 8.0f, fz0 + 8.0f), 0.0f, 24.0f);
        const Vector2 far(fx0 + 40.0f, fz0 + 8.0f);
        updater.SetUpdateLocation(1, far, 0.0f, 24.0f);
        ASSERT_TRUE(UpdateUntilLit(x0 - 16, x0 + 63, z0));
        // A cell changed in every far chunk, so that each is stored as it goes and read back as it
        // comes (quicker than making it anew).
        for (int x = x0 + 32; x < x0 + 64; x += 16)
            for (int z = z0 - 16; z < z0 + 32; z += 16)
                if (terrain->ChunkAtCell(x, z))
                    terrainSubsystem->ChangeCell(x, 250, z, 3);
        float ground = static_cast<float>(terrain->TopHeight(x0 + 40, z0 + 8) + 1);
        ASSERT_GT(ground, 1.0f);

        // Searches over the far chunks one after another, with a breath between them (the worker
        // pauses far longer), so that the main thread finds the chunks free now and then.
        std::atomic<bool> stop{false};
        std::atomic<int> searches{0};
        std::atomic<int> longest{0};
        std::thread searcher(
            [&]
            {
                while (!stop.load())
                {
                    auto result = std::make_shared<Game::PathfindingResult>();
                    paths->ProcessRequest(Game::PathRequest{result, Vector3(fx0 + 40.5f, ground, fz0 + 8.5f),
                                                            Vector3(fx0 + 160.5f, ground, fz0 + 8.5f), 1.0f,
                                                            Vector3(0.6f, 1.8f, 0.6f), false, 200});
                    longest.store(std::max(longest.load(), result->PositionsChecked));
                    searches.fetch_add(1);
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                }
            });

        // Each turn the far chunks go (as the view that needed them leaves) and come back with their
        // cells.
        auto farChunk = [&] { return terrain->ChunkAtCell(static_cast<int>(far.X), z0); };
        // Meanwhile a short wall beside the searches' start rises and falls, frame after frame.
        const int wallY = static_cast<int>(ground);
        int frame = 0;
        auto update = [&]
        {
            ++frame;
            for (int x = x0 + 44; x < x0 + 48; ++x)
                if (terrain->ChunkAtCell(x, z0 + 11) && terrain->ChunkAtCell(x, z0 + 11)->State >= 7)
                    terrainSubsystem->ChangeCell(x, wallY, z0 + 11, frame % 2 == 0 ? 3 : 0);
            terrainSubsystem->Update(0.016f);
        };
        int freed = 0, turns = 0;
        double deadline = Engine::Time::RealTime() + 60.0;
        for (; turns < 200 && Engine::Time::RealTime() < deadline; ++turns)
        {
            updater.RemoveUpdateLocation(1);
            while (farChunk() && Engine::Time::RealTime() < deadline)
                update();
            // A turn that the deadline cut short tells nothing either way: it is not counted.
            if (farChunk() && Engine::Time::RealTime() >= deadline)
                break;
            freed += farChunk() == nullptr;
            updater.SetUpdateLocation(1, far, 0.0f, 24.0f);
            while (!(farChunk() && farChunk()->State >= 7) && Engine::Time::RealTime() < deadline)
                update();
        }
        stop.store(true);
        searcher.join();
        EXPECT_EQ(freed, turns) << "the far chunks were not always freed in time";
        EXPECT_GT(freed, 10) << "the far chunks came and went";
        EXPECT_GT(searches.load(), turns);
        EXPECT_GT(longest.load(), 20) << "the searches walked the far chunks";
    }
} // namespace PathfindingChunksGlTests
