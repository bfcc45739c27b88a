#pragma once

// The fixture of the GL tests that run a world of the shipped templates in the game session: the
// content tables, a square render target of the given size, opening a world of the world store
// under a plain sky, and frames of the session drawn through a camera.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/shell/GameSession.h"
#include "game/shell/GameTypes.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/Camera.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/support/SharedTemplates.h"
#include "tests/game/support/WorldGlTest.h"

namespace GameTests
{
    class GameSessionGlFixture : public WorldGlTest
    {
    protected:
        explicit GameSessionGlFixture(int size) : Size(size) {}

        void SetUp() override
        {
            WorldGlTest::SetUp();
            Game::RegisterGameTypes();
            Game::ContentTableManager::Reset();
            // The tests only read the shipped templates: one load of them for the program.
            Game::ContentTableManager::Initialize(SharedTemplates::Shipped());
            target = std::make_shared<Engine::RenderTarget>(Size, Size, 1, Engine::TextureFormat::Rgba8888,
                                                            Engine::DepthFormat::Depth16);
        }

        void TearDown() override
        {
            Game::GameSession::CloseWorld();
            Game::GameSession::WaitForSave();
            Game::ContentTableManager::Reset();
            target->Dispose();
            WorldGlTest::TearDown();
        }

        Game::TerrainSubsystem& Terrain()
        {
            return *Game::GameSession::Container()->FindSubsystem<Game::TerrainSubsystem>(true);
        }

        void Open(const std::string& directory)
        {
            Game::WorldVersionManager::UpgradeWorld(directory);
            Game::GameSession::LoadWorld(*Game::WorldStore::GetWorldInfo(directory), nullptr);
            auto* sky = Game::GameSession::Container()->FindSubsystem<Game::SkySubsystem>(true);
            sky->SkyLightValue(15);
            sky->VisibilityRange(24.0f);
            sky->ViewFogColor(Engine::Color(120, 170, 230, 255));
            sky->FogYMultiplier(1.0f);
            sky->ViewHazeStart(1000.0f);
            sky->ViewHazeDensity(0.001f);
        }

        // One frame of the session (its update subsystem, then the terrain's two draw orders) and its
        // picture. With KeepClockRunning the game time moves 1/60 s a frame even without players.
        std::shared_ptr<Engine::Image> Frame(Game::Camera& camera) { return DrawFrame(camera, true); }

        // The same frame, whose picture nobody looks at: the session's update and all the terrain does
        // for the view before drawing (where the updater works, the chunks nearest the view built at
        // once, new geometry into its buffers, the fade-in of new chunks), undrawn.
        void Step(Game::Camera& camera)
        {
            StartFrame();
            Terrain().Updater()->PrepareForDrawing(camera);
            Terrain().Renderer()->PrepareForDrawing(camera);
        }

        std::shared_ptr<Engine::Image> DrawFrame(Game::Camera& camera, bool readBack)
        {
            StartFrame();
            Engine::GraphicsDevice::RenderTarget(target);
            Engine::GraphicsDevice::Clear(Engine::Color(120, 170, 230, 255), 1.0f);
            Terrain().Draw(camera, 0);
            Terrain().Draw(camera, 100);
            std::shared_ptr<Engine::Image> image = readBack ? target->GetImage() : nullptr;
            Engine::GraphicsDevice::RenderTarget(nullptr);
            return image;
        }

        // A frame's update of the session.
        void StartFrame()
        {
            if (KeepClockRunning)
            {
                auto* clock = Game::GameSession::Container()->FindSubsystem<Game::GameClockSubsystem>(true);
                clock->FixedTimeStep(1.0f / 60.0f);
                clock->TimeSpeed(1.0f);
            }
            ++Engine::Time::FrameIndex;
            Engine::Time::FrameDuration = 1.0f / 60.0f;
            Game::GameSession::UpdateWorld();
        }

        // Frames until the chunk under the camera is complete, and a second more so that it has
        // faded in; the last picture.
        std::shared_ptr<Engine::Image> Frames(Game::Camera& camera)
        {
            std::shared_ptr<Engine::Image> image;
            int extra = -1;
            for (int frame = 0; frame < 4000 && extra != 0; ++frame)
            {
                if (extra == 1)
                    image = Frame(camera);
                else
                    Step(camera);
                Game::TerrainChunk* chunk = Terrain().Terrain()->ChunkAtCell(8, 8);
                if (extra < 0 && chunk && chunk->State == 9)
                    extra = 60;
                else if (extra > 0)
                    --extra;
            }
            EXPECT_EQ(extra, 0) << "the chunk under the camera never completed";
            return image ? image : Frame(camera);
        }

        // Frames until the chunk of the cell (x, z) has the geometry of its cells again, and a few
        // more; the last frame's picture.
        std::shared_ptr<Engine::Image> FramesUntilMeshed(Game::Camera& camera, int x = 8, int z = 8)
        {
            for (int frame = 0; frame < 600; ++frame)
            {
                Step(camera);
                Game::TerrainChunk* chunk = Terrain().Terrain()->ChunkAtCell(x, z);
                if (frame > 2 && chunk && chunk->State == 9)
                    break;
            }
            for (int i = 0; i < 9; ++i)
                Step(camera);
            return Frame(camera);
        }

        // A new world of the flat continent, its folder name.
        static std::string NewFlatWorld(const char* name, const char* seed,
                                        Game::GameMode mode = Game::GameMode::Normal)
        {
            Game::WorldSettings settings;
            settings.Name = name;
            settings.Seed = seed;
            settings.GameMode = mode;
            settings.TerrainGenerationMode = Game::TerrainGenerationMode::FlatContinent;
            settings.CreationFormatVersion = Game::WorldVersionManager::CurrentWorldFormatVersion();
            return Game::WorldStore::CreateWorld(settings)->DirectoryName;
        }

        static void SavePng(const std::shared_ptr<Engine::Image>& image, const char* name)
        {
            std::ofstream out(name, std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }

        // Pixels that differ between two pictures of the target's size.
        int ChangedPixels(const Engine::Image& a, const Engine::Image& b) const
        {
            int n = 0;
            for (int y = 0; y < Size; ++y)
                for (int x = 0; x < Size; ++x)
                    n += a.GetPixel(x, y) != b.GetPixel(x, y) ? 1 : 0;
            return n;
        }

        const int Size;
        bool KeepClockRunning = false;
        std::shared_ptr<Engine::RenderTarget> target;
    };
} // namespace GameTests
