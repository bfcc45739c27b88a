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
#include "tests/game/support/GameSessionGlFixture.h"

using namespace Game;
using Engine::Vector3;

namespace
{
    class GameSessionGlTest : public GameTests::GameSessionGlFixture
    {
    protected:
        GameSessionGlTest() : GameSessionGlFixture(128) {}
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
    EXPECT_EQ(GameSession::Container()->Subsystems().Count(), 63);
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
