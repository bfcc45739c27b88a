#pragma once

// The fixture of the game's GL tests that need a whole world: a user data folder of its own, the
// block table, the terrain worked off on the main thread, and a world with every subsystem; and the
// search for a place of gentle land in a generated world.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/platform/Time.h"
#include "game/generation/ContentGenerator.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainRenderer.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/terrain/TerrainUpdater.h"
#include "game/view/Camera.h"
#include "game/worlds/WorldSettings.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/game/support/SharedTemplates.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/TempFolder.h"

namespace GameTests
{
    inline void PlainSky(Game::SkySubsystem& sky, Engine::Color color);

    // The shipped content is registered first, so that fixtures can hold game views as members.
    class WorldGlTest : public GraphicsTests::GraphicsGlTest, private WithShippedContent
    {
    protected:
        void SetUp() override
        {
            GraphicsGlTest::SetUp();
            setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
            savedUpdateSwitch = Game::SettingsManager::TerrainUpdateSwitch();
            savedFrameDuration = Engine::Time::FrameDuration;
            // The main thread does the terrain's work in its slices: the frames are deterministic.
            Game::SettingsManager::TerrainUpdateSwitch(false);
            InitializeBlocks();
        }

        void TearDown() override
        {
            CloseWorld();
            Game::SettingsManager::TerrainUpdateSwitch(savedUpdateSwitch);
            Engine::Time::FrameDuration = savedFrameDuration;
            unsetenv("XDG_DATA_HOME");
            GraphicsGlTest::TearDown();
        }

        // A world of every subsystem whose chunks go to the storage folder directory; overrides as
        // BuildWorld takes them.
        // entityTemplates: template objects (XML) beside the world's, as for BuildWorld.
        void OpenWorld(const std::string& directory, const Entities::ValueTree* overrides = nullptr,
                       const std::string& entityTemplates = "")
        {
            world = BuildWorld(AllWorldSubsystems(), directory, entityTemplates, overrides);
            terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
            terrain = terrainSubsystem->Terrain();
        }

        // A flat world under a plain sky of the colour.
        void OpenFlatWorld(const std::string& directory, Engine::Color sky)
        {
            Game::WorldSettings settings;
            settings.TerrainGenerationMode = Game::TerrainGenerationMode::FlatContinent;
            auto info = std::make_shared<Entities::ValueTree>();
            settings.Save(*info, false);
            Entities::ValueTree overrides;
            overrides.SetValue("WorldInfoSubsystem", info);
            OpenWorld(directory, &overrides);
            PlainSky(*world->FindSubsystem<Game::SkySubsystem>(true), sky);
        }

        // Whether the chunks over the cells from (x0, z0) to (x1, z1) have the geometry of their
        // current cells.
        bool ChunksComplete(int x0, int z0, int x1, int z1) const
        {
            for (int x = x0; x <= x1 + 16; x += 16)
                for (int z = z0; z <= z1 + 16; z += 16)
                {
                    Game::TerrainChunk* chunk = terrain->ChunkAtCell(std::min(x, x1), std::min(z, z1));
                    if (!chunk || chunk->State < 9)
                        return false;
                }
            return true;
        }

        // Terrain frames until those chunks are complete, then the given number more (for the fade-in
        // of new chunks); none of them is drawn.
        void FramesUntilMeshed(Game::Camera& camera, int x0, int z0, int x1, int z1, int more)
        {
            for (int frame = 0; frame < 3000; ++frame)
            {
                TerrainStep(camera);
                if (frame > 2 && ChunksComplete(x0, z0, x1, z1))
                {
                    for (int i = 0; i < more; ++i)
                        TerrainStep(camera);
                    return;
                }
            }
            ADD_FAILURE() << "the chunks from (" << x0 << ", " << z0 << ") to (" << x1 << ", " << z1
                          << ") never completed";
        }

        // One frame of 1/60 s (or the given length, which the fade-in of new chunks follows): the
        // terrain's update, then both its draw orders into the target, cleared to the colour first; its
        // picture, unless it is not to be read back.
        std::shared_ptr<Engine::Image> TerrainFrame(Game::Camera& camera,
                                                    const std::shared_ptr<Engine::RenderTarget>& target,
                                                    Engine::Color clear, float duration = 1.0f / 60.0f,
                                                    bool readBack = true)
        {
            ++Engine::Time::FrameIndex;
            Engine::Time::FrameDuration = duration;
            terrainSubsystem->Update(0.016f);
            Engine::GraphicsDevice::RenderTarget(target);
            Engine::GraphicsDevice::Clear(clear, 1.0f);
            terrainSubsystem->Draw(camera, 0);
            terrainSubsystem->Draw(camera, 100);
            auto image = readBack ? target->GetImage() : nullptr;
            Engine::GraphicsDevice::RenderTarget(nullptr);
            return image;
        }

        // A terrain frame of 1/60 s (or the given length) that is not drawn: the terrain's update, then
        // all it does for a view before drawing (where the updater works, the chunks nearest the view
        // built at once, new geometry into its buffers, the fade-in of new chunks).
        void TerrainStep(Game::Camera& camera, float duration = 1.0f / 60.0f)
        {
            ++Engine::Time::FrameIndex;
            Engine::Time::FrameDuration = duration;
            terrainSubsystem->Update(0.016f);
            terrainSubsystem->Updater()->PrepareForDrawing(camera);
            terrainSubsystem->Renderer()->PrepareForDrawing(camera);
        }

        void CloseWorld()
        {
            if (world)
                world->Dispose();
            world.reset();
        }

        Tests::TempFolder userData;
        bool savedUpdateSwitch = true;
        float savedFrameDuration = 0.0f;
        std::unique_ptr<Entities::EntityContainer> world;
        Game::TerrainSubsystem* terrainSubsystem = nullptr;
        Game::Terrain* terrain = nullptr;
    };

    // Full daylight and a sky of one colour: the fog takes that colour from 24 cells on, with no
    // haze, so that whatever is far away looks like the empty sky.
    inline void PlainSky(Game::SkySubsystem& sky, Engine::Color color)
    {
        sky.SkyLightValue(15);
        sky.VisibilityRange(24.0f);
        sky.ViewFogColor(color);
        sky.FogYMultiplier(1.0f);
        sky.ViewHazeStart(1000.0f);
        sky.ViewHazeDensity(0.001f);
    }

    // Chunks -radius..radius around the origin, ready for their light (state 7), filled with the
    // value below y = top.
    inline void FillFloor(Game::Terrain& terrain, int radius, int top, int value)
    {
        for (int cx = -radius; cx <= radius; ++cx)
            for (int cz = -radius; cz <= radius; ++cz)
            {
                Game::TerrainChunk* chunk = terrain.AllocateChunk(cx, cz);
                chunk->State = 7;
                for (int x = 0; x < 16; ++x)
                    for (int z = 0; z < 16; ++z)
                        for (int y = 0; y < top; ++y)
                            chunk->WriteCellLocal(x, y, z, value);
            }
    }

    struct GentleLand
    {
        // The point of the coarse grid.
        int X = 0;
        int Z = 0;
        // The highest ground within the window around it; 1000 when no place was found.
        float Highest = 1000.0f;
    };

    // Of the points of a coarse grid, the one whose highest ground in the window (offsets from the
    // point, sampled every 8 cells) is lowest while all of it stays 2 above the sea.
    inline GentleLand FindGentleLand(const Game::ContentGenerator& generator, int windowX0, int windowX1, int windowZ0,
                                     int windowZ1)
    {
        GentleLand best;
        for (int px = -1024; px <= 1024; px += 128)
            for (int pz = -1024; pz <= 1024; pz += 128)
            {
                float highest = 0.0f, lowest = 1000.0f;
                for (int dx = windowX0; dx <= windowX1; dx += 8)
                    for (int dz = windowZ0; dz <= windowZ1; dz += 8)
                    {
                        float h = generator.SurfaceHeight(static_cast<float>(px + dx), static_cast<float>(pz + dz));
                        highest = std::max(highest, h);
                        lowest = std::min(lowest, h);
                    }
                if (lowest > static_cast<float>(generator.SeaLevel()) + 2.0f && highest < best.Highest)
                    best = GentleLand{px, pz, highest};
            }
        return best;
    }
} // namespace GameTests
