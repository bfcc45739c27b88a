// A world of the shipped template database end to end: created by the world store, opened into the
// game session with its real terrain, updated through the update subsystem until the chunks around
// a camera are drawn, changed, saved, closed, found in the world list and opened again; and a powder
// keg blown up beside a wall through the session's own updates (the frames before and after are saved
// as explosion_wall.png and explosion_crater.png in the working folder).

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/blocks/cubes/FusedCubeBlocks.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/GameSession.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/circuits/CircuitDataEditBehaviours.h"
#include "game/subsystems/blocks/circuits/CircuitSettingEditBehaviour.h"
#include "game/subsystems/blocks/containers/InventoryBlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/mechanisms/PistonBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FuseBehaviourSubsystem.h"
#include "game/subsystems/blocks/temperature/ThermometerBehaviourSubsystem.h"
#include "game/subsystems/particles/ExplosionParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/EntityNamesSubsystem.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/support/GameSessionGlFixture.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldTestSupport.h"

namespace GameSessionGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        constexpr int Bricks = 21;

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
        EXPECT_EQ(GameSession::Container()->Subsystems().Count(), 108);
        EXPECT_NE(GameSession::Container()->FindSubsystem<CraftingTableBehaviourSubsystem>(false), nullptr);
        EXPECT_NE(GameSession::Container()->FindSubsystem<EntityNamesSubsystem>(false), nullptr);
        EXPECT_NE(GameSession::Container()->FindSubsystem<ThermometerBehaviourSubsystem>(false), nullptr);
        EXPECT_NE(GameSession::Container()->FindSubsystem<CircuitSettingEditBehaviour>(false), nullptr);
        EXPECT_NE(GameSession::Container()->FindSubsystem<PistonBehaviourSubsystem>(false), nullptr);
        EXPECT_NE(GameSession::Container()->FindSubsystem<NibbleSequenceBehaviourSubsystem>(false), nullptr);
        EXPECT_NE(GameSession::Container()->FindSubsystem<NibbleTableBehaviourSubsystem>(false), nullptr);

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

    TEST_F(GameSessionGlTest, AStoreThatCannotBeClosedAtQuitIsReportedAndTheWorldIsReleasedAllTheSame)
    {
        std::string directory = NewFlatWorld("Full", "full");
        Open(directory);
        GameTests::TestCamera camera(0, Vector3(8, 200, 8), Vector3(8, 0, 9), Vector3(0, 1, 0));
        Frames(camera);
        Terrain().ChangeCell(8, 240, 8, 1);
        GameSession::SaveWorld(true, false);
        std::filesystem::path region = Engine::FileStorage::MapPath(directory + "/Regions/Region_0_0.dat", false);
        ASSERT_TRUE(std::filesystem::is_regular_file(region));

        // The disk fills up: no file of this process grows past the region file's length now (the
        // kernel refuses the writes, as it does on a full disk), while a change in every loaded chunk
        // waits to be stored. The world's save and its close at quit both meet the refusal.
        for (Game::TerrainChunk* chunk : *Terrain().Terrain()->AllChunks())
            Terrain().ChangeCell(chunk->Origin.X + 3, 241, chunk->Origin.Y + 3, 1);
        Frame(camera);
        GameTests::LogCapture log;
        struct FileSizeLimit
        {
            rlimit Saved{};
            void (*SavedHandler)(int) = nullptr;
            explicit FileSizeLimit(rlim_t bytes)
            {
                getrlimit(RLIMIT_FSIZE, &Saved);
                // Past the limit a write fails with EFBIG instead of stopping the process.
                SavedHandler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{bytes, Saved.rlim_max};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            ~FileSizeLimit()
            {
                setrlimit(RLIMIT_FSIZE, &Saved);
                std::signal(SIGXFSZ, SavedHandler);
            }
        };
        {
            FileSizeLimit full(static_cast<rlim_t>(std::filesystem::file_size(region)));
            // The game's shutdown step.
            EXPECT_NO_THROW(GameSession::SaveAndCloseWorld());
        }
        EXPECT_EQ(GameSession::Container(), nullptr) << "the world was not released";
        EXPECT_EQ(log.Count("The world's chunk store could not be closed"), 1);
        EXPECT_TRUE(log.Contains("Region_0_0.dat"));

        // The world opens again with what was stored before the disk filled.
        Open(directory);
        Frames(camera);
        EXPECT_EQ(Terrain().Terrain()->ReadCellContent(8, 240, 8), 1);
    }

    TEST_F(GameSessionGlTest, ALitFuseBesideAWallBlowsACraterWithDebrisSmokeAndSound)
    {
        WorldSettings settings;
        settings.Name = "Blast World";
        settings.Seed = "blast";
        settings.TerrainGenerationMode = TerrainGenerationMode::FlatContinent;
        settings.CreationFormatVersion = WorldVersionManager::CurrentWorldFormatVersion();
        std::string directory = WorldStore::CreateWorld(settings)->DirectoryName;
        Open(directory);
        Entities::EntityContainer& world = *GameSession::Container();
        // One frame of the session: its update subsystem, then the terrain, the items and the particles
        // drawn through the camera.
        auto* clock = world.FindSubsystem<GameClockSubsystem>(true);
        auto Frame = [&](Camera& camera)
        {
            ++Engine::Time::FrameIndex;
            Engine::Time::FrameDuration = 1.0f / 60.0f;
            // A world without players stands still: keep its clock going.
            clock->TimeSpeed(1.0f);
            GameSession::UpdateWorld();
            Engine::GraphicsDevice::RenderTarget(target);
            Engine::GraphicsDevice::Clear(Engine::Color(120, 170, 230, 255), 1.0f);
            Terrain().Draw(camera, 0);
            Terrain().Draw(camera, 100);
            auto* items = world.FindSubsystem<DroppedItemSubsystem>(true);
            for (int order : items->DrawOrders())
                items->Draw(camera, order);
            auto* particles = world.FindSubsystem<ParticleSubsystem>(true);
            for (int order : particles->DrawOrders())
                particles->Draw(camera, order);
            auto image = target->GetImage();
            Engine::GraphicsDevice::RenderTarget(nullptr);
            return image;
        };
        auto ChunkReady = [&](int x, int z)
        {
            TerrainChunk* chunk = Terrain().Terrain()->ChunkAtCell(x, z);
            return chunk != nullptr && chunk->State == 9;
        };

        GameTests::TestCamera camera(0, Vector3(8, 120, 8), Vector3(8, 0, 9), Vector3(0, 1, 0));
        for (int frame = 0; frame < 4000 && !(ChunkReady(8, 8) && ChunkReady(8, 24) && ChunkReady(-8, 8)); ++frame)
            Frame(camera);
        ASSERT_TRUE(ChunkReady(8, 8));
        int ground = 255;
        while (ground > 0 && Terrain().Terrain()->ReadCellContent(8, ground, 12) == 0)
            --ground;
        ASSERT_GT(ground, 0);
        const int y0 = ground + 1;

        // A brick wall 17 wide and 5 high at z = 14, a keg on the ground just in front of it.
        for (int x = 0; x <= 16; ++x)
            for (int y = y0; y < y0 + 5; ++y)
                Terrain().ChangeCell(x, y, 14, Bricks);
        Terrain().ChangeCell(8, y0, 13, CellValue::Make(PowderKegBlock::Index, 0, 0));
        Vector3 eye(8.5f, static_cast<float>(y0) + 4.0f, 5.5f);
        camera.Look(eye, Vector3(8.5f, static_cast<float>(y0) + 1.0f, 13.5f), Vector3(0, 1, 0));
        for (int i = 0; i < 120; ++i)
            Frame(camera);
        auto before = Frame(camera);
        {
            std::ofstream out("explosion_wall.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*before, out, Engine::ImageFileFormat::Png, false);
        }

        auto* fuses = world.FindSubsystem<FuseBehaviourSubsystem>(true);
        auto* explosions = world.FindSubsystem<ExplosionSubsystem>(true);
        auto* items = world.FindSubsystem<DroppedItemSubsystem>(true);
        auto* audio = world.FindSubsystem<AudioSubsystem>(true);
        ASSERT_TRUE(fuses->Ignite(8, y0, 13));
        std::size_t itemsBefore = items->DroppedItems().size();

        // The fuse burns six to seven seconds of session frames, sparking, and then the keg goes off.
        int frames = 0;
        bool sparked = false;
        while (Terrain().Terrain()->ReadCellContent(8, y0, 13) == PowderKegBlock::Index && frames < 600)
        {
            Frame(camera);
            ++frames;
            if (!fuses->Fuses().empty() && fuses->Fuses().begin()->second.Sparks != nullptr)
                sparked = true;
        }
        EXPECT_TRUE(sparked);
        EXPECT_GE(frames, 6 * 60 - 2);
        EXPECT_LE(frames, 7 * 60 + 2);
        EXPECT_TRUE(fuses->Fuses().empty());

        // The crater: wall cells gone around the keg, the ground under it dug out, the ends of the wall
        // standing.
        const auto& batch = explosions->LastBatch();
        EXPECT_GT(batch.CellsDestroyed, 10);
        int wallGone = 0;
        for (int x = 0; x <= 16; ++x)
            for (int y = y0; y < y0 + 5; ++y)
                wallGone += Terrain().Terrain()->ReadCellContent(x, y, 14) == 0 ? 1 : 0;
        EXPECT_GT(wallGone, 3);
        EXPECT_EQ(Terrain().Terrain()->ReadCellContent(8, y0 - 1, 13), 0);
        EXPECT_EQ(Terrain().Terrain()->ReadCellContent(0, y0, 14), Bricks);
        EXPECT_EQ(Terrain().Terrain()->ReadCellContent(16, y0, 14), Bricks);
        // Debris flying out of it, smoke in the crater, and the blast's sound on its way.
        EXPECT_GT(batch.Debris, 0);
        EXPECT_GT(explosions->ExplosionParticles()->ActiveCount(), 10);
        EXPECT_TRUE(batch.SoundPlayed);
        bool queued = false;
        for (const auto& sound : audio->QueuedSounds())
            queued = queued || sound.Name.rfind("Audio/Explosions/Explosion", 0) == 0;
        EXPECT_TRUE(queued || audio->SoundsCount() > 0);

        // The frame a few tenths of a second after the blast: smoke over the broken wall.
        std::shared_ptr<Engine::Image> after;
        for (int i = 0; i < 20; ++i)
            after = Frame(camera);
        {
            std::ofstream out("explosion_crater.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*after, out, Engine::ImageFileFormat::Png, false);
        }
        // Smoke and the broken wall change a good part of the picture.
        int changed = 0;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                changed += after->GetPixel(x, y) != before->GetPixel(x, y) ? 1 : 0;
        EXPECT_GT(changed, Size * Size / 20);
        // Later the smoke is gone and the debris has landed as items in and around the crater.
        for (int i = 0; i < 240; ++i)
            Frame(camera);
        EXPECT_EQ(explosions->ExplosionParticles()->ActiveCount(), 0);
        int landed = 0;
        for (const auto& item : items->DroppedItems())
            landed += Vector3::Distance(item->Position, Vector3(8.5f, static_cast<float>(y0), 13.5f)) < 24.0f ? 1 : 0;
        EXPECT_GT(landed, 0);
        EXPECT_GT(items->DroppedItems().size(), itemsBefore);
    }
} // namespace GameSessionGlTests
