// A world of the shipped template database end to end: created by the world store, opened into the
// game session with its real terrain, updated through the update subsystem until the chunks around
// a camera are drawn, changed, saved, closed, found in the world list and opened again.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/shell/ContentTableManager.h"
#include "game/shell/GameSession.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/blocks/CircuitSettingEditBehaviour.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

using namespace Game;
using Engine::Vector3;

namespace
{
    constexpr int Size = 128;

    class GameSessionGlTest : public GameTests::WorldGlTest
    {
    protected:
        void SetUp() override
        {
            WorldGlTest::SetUp();
            RegisterGameTypes();
            ContentTableManager::Reset();
            ContentTableManager::Initialize();
            target = std::make_shared<Engine::RenderTarget>(Size, Size, 1, Engine::TextureFormat::Rgba8888,
                                                            Engine::DepthFormat::Depth16);
        }

        void TearDown() override
        {
            GameSession::CloseWorld();
            GameSession::WaitForSave();
            ContentTableManager::Reset();
            target->Dispose();
            WorldGlTest::TearDown();
        }

        TerrainSubsystem& Terrain() { return *GameSession::Container()->FindSubsystem<TerrainSubsystem>(true); }

        void Open(const std::string& directory)
        {
            WorldVersionManager::UpgradeWorld(directory);
            GameSession::LoadWorld(*WorldStore::GetWorldInfo(directory), nullptr);
            auto* sky = GameSession::Container()->FindSubsystem<SkySubsystem>(true);
            sky->SkyLightValue(15);
            sky->VisibilityRange(24.0f);
            sky->ViewFogColor(Engine::Color(120, 170, 230, 255));
            sky->FogYMultiplier(1.0f);
            sky->ViewHazeStart(1000.0f);
            sky->ViewHazeDensity(0.001f);
        }

        // Frames of the session (its update subsystem, then the terrain's two draw orders) until the
        // chunk under the camera is complete, and a second more so that it has faded in.
        std::shared_ptr<Engine::Image> Frames(Camera& camera)
        {
            std::shared_ptr<Engine::Image> image;
            int extra = -1;
            for (int frame = 0; frame < 4000 && extra != 0; ++frame)
            {
                ++Engine::Time::FrameIndex;
                Engine::Time::FrameDuration = 1.0f / 60.0f;
                GameSession::UpdateWorld();
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Engine::Color(120, 170, 230, 255), 1.0f);
                Terrain().Draw(camera, 0);
                Terrain().Draw(camera, 100);
                image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                TerrainChunk* chunk = Terrain().Terrain()->ChunkAtCell(8, 8);
                if (extra < 0 && chunk && chunk->State == 9)
                    extra = 60;
                else if (extra > 0)
                    --extra;
            }
            EXPECT_EQ(extra, 0) << "the chunk under the camera never completed";
            return image;
        }

        std::shared_ptr<Engine::RenderTarget> target;
    };
} // namespace

TEST_F(GameSessionGlTest, ACreatedWorldOpensDrawsSavesAndOpensAgain)
{
    WorldSettings settings;
    settings.Name = "First World";
    settings.Seed = "cellworld";
    settings.CreationFormatVersion = WorldVersionManager::CurrentWorldFormatVersion();
    std::string directory = WorldStore::CreateWorld(settings)->DirectoryName;
    WorldStore::RefreshWorldList();
    ASSERT_EQ(WorldStore::WorldInfos().size(), 1u);

    Open(directory);
    auto* gameInfo = GameSession::Container()->FindSubsystem<WorldInfoSubsystem>(true);
    EXPECT_EQ(gameInfo->StoredInt, WorldStore::SeedFromText("cellworld"));
    EXPECT_EQ(gameInfo->WorldSettings->Name, "First World");
    // Every subsystem of the shipped world template is there.
    EXPECT_EQ(GameSession::Container()->Subsystems().Count(), 54);
    EXPECT_NE(GameSession::Container()->FindSubsystem<CircuitSettingEditBehaviour>(false), nullptr);

    GameTests::TestCamera camera(0, Vector3(8, 200, 8), Vector3(8, 0, 9), Vector3(0, 1, 0));
    Frames(camera);
    // Then from 12 cells above the ground, looking ahead and down.
    int ground = 255;
    while (ground > 0 && Terrain().Terrain()->ReadCellContent(8, ground, 8) == 0)
        --ground;
    ASSERT_GT(ground, 0);
    Vector3 eye(8.5f, static_cast<float>(ground) + 12.0f, 8.5f);
    camera.Look(eye, eye + Vector3(0.0f, -0.6f, 1.0f), Vector3(0, 1, 0));
    auto image = Frames(camera);
    {
        std::ofstream out("game_session_world.png", std::ios::binary | std::ios::trunc);
        Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
    }
    // Sky at the top, ground in the lower half of the picture.
    auto isSky = [](Engine::Color c) { return c.R() == 120 && c.G() == 170 && c.B() == 230; };
    EXPECT_TRUE(isSky(image->GetPixel(Size / 2, 1)));
    int groundPixels = 0;
    for (int y = Size * 3 / 4; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            groundPixels += !isSky(image->GetPixel(x, y));
    EXPECT_GT(groundPixels, Size * Size / 8);

    // A block placed high above the ground is saved with the world's chunks.
    Terrain().ChangeCell(8, 240, 8, 1);
    GameSession::SaveWorld(true, true);
    GameSession::CloseWorld();

    WorldStore::RefreshWorldList();
    ASSERT_EQ(WorldStore::WorldInfos().size(), 1u);
    EXPECT_EQ(WorldStore::WorldInfos()[0]->WorldSettings.Name, "First World");
    EXPECT_GT(WorldStore::WorldInfos()[0]->Size, 1000);

    Open(directory);
    Frames(camera);
    EXPECT_EQ(Terrain().Terrain()->ReadCellContent(8, 240, 8), 1);
    EXPECT_EQ(GameSession::WorldInfo()->WorldSettings.Seed, "cellworld");
}
