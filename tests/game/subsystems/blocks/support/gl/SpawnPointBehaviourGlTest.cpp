// The camp banners' handler in a whole world (the terrain subsystem needs a GL context): the list of
// banners kept through the terrain's own events, the nearest search over the first eight, the
// players' spawn positions as the fallback, banners taken down when their support turns see-through,
// and the list saved with the world file and read back through the game session.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/GameSession.h"
#include "game/shell/GameTypes.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/support/SpawnPointBehaviourSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/support/WorldGlTest.h"

namespace SpawnPointBehaviourGlTests
{
    using Engine::Vector3;
    using Game::CellValue;
    using Game::SpawnPointBehaviourSubsystem;

    namespace
    {
        constexpr int Y = 20;
        const int Banner = CellValue::Make(SpawnPointBehaviourSubsystem::Content, 0, 0);

        Vector3 Cell(int x, int y, int z)
        {
            return Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        }

        class SpawnPointBehaviourGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                names.push_back("SpawnPointBehaviourSubsystem");
                world = GameTests::BuildWorld(names, "data:Worlds/SpawnPoints");
                terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                spawnPoints = world->FindSubsystem<SpawnPointBehaviourSubsystem>(true);
                granite = Game::BlockRegistry::FindByName("GraniteBlock", true)->BlockIndex;
                GameTests::FillFloor(*terrain, 1, Y, CellValue::Make(granite, 0, 0));
            }

            // A change through the terrain, with its neighbours told.
            void Change(int x, int y, int z, int value)
            {
                terrainSubsystem->ChangeCell(x, y, z, value);
                terrainSubsystem->ProcessModifiedCells();
            }

            SpawnPointBehaviourSubsystem* spawnPoints = nullptr;
            int granite = 0;
        };
    } // namespace

    TEST_F(SpawnPointBehaviourGlTest, TheHandlerServesTheCampBanners)
    {
        std::span<const int> handled = spawnPoints->HandledBlocks();
        EXPECT_EQ(std::vector<int>(handled.begin(), handled.end()), std::vector<int>{167});
        const auto& handlers = terrainSubsystem->BlockBehaviours()->HandlersOf(167);
        EXPECT_NE(std::find(handlers.begin(), handlers.end(), spawnPoints), handlers.end());
        EXPECT_EQ(spawnPoints->PlayerRegistry(), world->FindSubsystem<Game::PlayerRegistrySubsystem>(true));
        EXPECT_EQ(spawnPoints->PointsCount(), 0);
    }

    TEST_F(SpawnPointBehaviourGlTest, BannersAreListedInTheOrderTheyAreSetUpAndLeaveWhenTakenDown)
    {
        Change(3, Y, 4, Banner);
        Change(-5, Y, 2, CellValue::Make(167, 0, 1));
        Change(7, Y, -6, Banner);
        EXPECT_EQ(spawnPoints->Points(), (std::vector<Vector3>{Cell(3, Y, 4), Cell(-5, Y, 2), Cell(7, Y, -6)}));
        // Taking down the middle one keeps the order of the others.
        Change(-5, Y, 2, 0);
        EXPECT_EQ(spawnPoints->Points(), (std::vector<Vector3>{Cell(3, Y, 4), Cell(7, Y, -6)}));
        // Set up, taken down and set up again at one cell: listed once, now last.
        Change(3, Y, 4, 0);
        Change(3, Y, 4, Banner);
        EXPECT_EQ(spawnPoints->Points(), (std::vector<Vector3>{Cell(7, Y, -6), Cell(3, Y, 4)}));
        // Turning a banner (a change of its data only) neither adds nor removes it.
        Change(3, Y, 4, CellValue::Make(167, 0, 1));
        EXPECT_EQ(spawnPoints->PointsCount(), 2);
        // Another block in the place of a banner takes it off the list.
        Change(7, Y, -6, CellValue::Make(granite, 0, 0));
        EXPECT_EQ(spawnPoints->Points(), std::vector<Vector3>{Cell(3, Y, 4)});
    }

    TEST_F(SpawnPointBehaviourGlTest, OnlyTheFirstEightBannersTakePartInTheNearestSearch)
    {
        // Ten banners in a row along +X, two cells apart, set up from x = 0 on.
        for (int i = 0; i < 10; ++i)
            Change(2 * i, Y, 0, Banner);
        ASSERT_EQ(spawnPoints->PointsCount(), 10);
        struct Case
        {
            Vector3 Position;
            Vector3 Expected;
        };
        const Case cases[] = {
            // Beside the first: its cell's centre.
            {Vector3(0.2f, Y + 3.0f, 0.4f), Vector3(0.5f, Y + 0.5f, 0.5f)},
            // On the fourth.
            {Vector3(6.5f, Y + 0.5f, 0.5f), Vector3(6.5f, Y + 0.5f, 0.5f)},
            // On the tenth and the ninth, which never count: the eighth (x = 14) answers.
            {Vector3(18.5f, Y + 0.5f, 0.5f), Vector3(14.5f, Y + 0.5f, 0.5f)},
            {Vector3(16.5f, Y + 0.5f, 0.5f), Vector3(14.5f, Y + 0.5f, 0.5f)},
            // Far beyond them all.
            {Vector3(500.0f, 64.0f, -300.0f), Vector3(14.5f, Y + 0.5f, 0.5f)},
            // Halfway between the second and the third: the one listed first wins.
            {Vector3(3.0f, Y + 0.0f, 0.0f), Vector3(2.5f, Y + 0.5f, 0.5f)},
        };
        for (const Case& c : cases)
            EXPECT_EQ(spawnPoints->FindNearestSpawnPoint(c.Position), c.Expected)
                << c.Position.X << ", " << c.Position.Y << ", " << c.Position.Z;
        // Once one of the first eight goes, the ninth moves up into the search.
        Change(6, Y, 0, 0);
        EXPECT_EQ(spawnPoints->FindNearestSpawnPoint(Vector3(16.5f, Y + 0.5f, 0.5f)), Vector3(16.5f, Y + 0.5f, 0.5f));
    }

    TEST_F(SpawnPointBehaviourGlTest, WithoutBannersThePlayersOwnSpawnPositionsAnswer)
    {
        // Without players either: the centre of the cell at the origin.
        EXPECT_EQ(spawnPoints->FindNearestSpawnPoint(Vector3(40.0f, 70.0f, -12.0f)), Vector3(0.5f, 0.5f, 0.5f));

        auto* registry = world->FindSubsystem<Game::PlayerRegistrySubsystem>(true);
        auto first = std::make_shared<Game::PlayerData>(), second = std::make_shared<Game::PlayerData>();
        first->SpawnPosition(Vector3(10.0f, 70.25f, 10.0f));
        second->SpawnPosition(Vector3(-30.0f, 64.0f, 5.0f));
        registry->AddPlayer(first);
        registry->AddPlayer(second);
        struct Case
        {
            Vector3 Position;
            Vector3 Expected;
        };
        const Case cases[] = {
            {Vector3(-25.0f, 60.0f, 0.0f), Vector3(-29.5f, 64.5f, 5.5f)},
            {Vector3(9.0f, 80.0f, 12.0f), Vector3(10.5f, 70.75f, 10.5f)},
            // Between the two, a little nearer the second.
            {Vector3(-12.0f, 66.0f, 7.0f), Vector3(-29.5f, 64.5f, 5.5f)},
        };
        for (const Case& c : cases)
            EXPECT_EQ(spawnPoints->FindNearestSpawnPoint(c.Position), c.Expected) << c.Position.X;

        // A banner, however far, comes before any player's own spawn position.
        Change(-14, Y, -14, Banner);
        EXPECT_EQ(spawnPoints->FindNearestSpawnPoint(Vector3(10.0f, 70.0f, 10.0f)), Vector3(-13.5f, Y + 0.5f, -13.5f));
    }

    TEST_F(SpawnPointBehaviourGlTest, ABannerWhoseSupportTurnsSeeThroughIsTakenDown)
    {
        const int dirt = Game::BlockRegistry::FindByName("DirtBlock", true)->BlockIndex;
        const int leaves = Game::BlockRegistry::FindByName("OakLeavesBlock", true)->BlockIndex;
        struct Case
        {
            const char* Support;
            int Value;
            bool Stays;
        };
        const Case cases[] = {
            {"nothing", 0, false},
            {"water", CellValue::Make(18, 0, 0), false},
            {"leaves", CellValue::Make(leaves, 0, 0), false},
            {"dirt", CellValue::Make(dirt, 0, 0), true},
            {"granite", CellValue::Make(granite, 0, 0), true},
        };
        int x = -12;
        for (const Case& c : cases)
        {
            x += 3;
            // A block of granite under the banner, which then turns into the support of the case.
            Change(x, Y, 0, CellValue::Make(granite, 0, 0));
            Change(x, Y + 1, 0, Banner);
            ASSERT_EQ(spawnPoints->Points().back(), Cell(x, Y + 1, 0)) << c.Support;
            const int before = spawnPoints->PointsCount();
            Change(x, Y, 0, c.Value);
            EXPECT_EQ(terrain->ReadCellContent(x, Y + 1, 0), c.Stays ? 167 : 0) << c.Support;
            EXPECT_EQ(spawnPoints->PointsCount(), c.Stays ? before : before - 1) << c.Support;
            EXPECT_EQ(std::count(spawnPoints->Points().begin(), spawnPoints->Points().end(), Cell(x, Y + 1, 0)),
                      c.Stays ? 1 : 0)
                << c.Support;
        }
        // A see-through block beside a banner that stands on granite leaves it standing.
        Change(0, Y, 5, Banner);
        Change(1, Y, 5, CellValue::Make(leaves, 0, 0));
        EXPECT_EQ(terrain->ReadCellContent(0, Y, 5), 167);
    }

    TEST_F(SpawnPointBehaviourGlTest, TheSavedTextListsTheCellsInOrderAndABadOneIsAFormatError)
    {
        struct Case
        {
            std::vector<Vector3> Points;
            const char* Text;
        };
        const Case cases[] = {
            {{}, ""},
            {{Vector3(1, 2, 3)}, "1,2,3"},
            {{Vector3(1, 2, 3), Vector3(-4, 70, 5), Vector3(1, 2, 3)}, "1,2,3;-4,70,5;1,2,3"},
            {{Vector3(-1000000, 255, 31)}, "-1000000,255,31"},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(SpawnPointBehaviourSubsystem::PointsText(c.Points), c.Text);
            EXPECT_EQ(SpawnPointBehaviourSubsystem::ParsePoints(c.Text), c.Points) << c.Text;
        }
        for (const char* bad : {"1,2", "1,2,3;", ";1,2,3", "1,2,3;x,y,z", "1;2;3", "1,2,3,4"})
            EXPECT_THROW(SpawnPointBehaviourSubsystem::ParsePoints(bad), Engine::FormatException) << bad;
    }

    namespace
    {
        // The game's own world: the shipped template database, a world created by the world store and
        // opened into the game session, saved to its files and opened again.
        class SpawnPointWorldFileGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                Game::RegisterGameTypes();
                Game::ContentTableManager::Reset();
                // The tests only read the shipped templates: one load of them for the program.
                Game::ContentTableManager::Initialize(GameTests::SharedTemplates::Shipped());
                Game::WorldSettings settings;
                settings.Name = "Banners";
                settings.CreationFormatVersion = Game::WorldVersionManager::CurrentWorldFormatVersion();
                directory = Game::WorldStore::CreateWorld(settings)->DirectoryName;
            }

            void TearDown() override
            {
                Game::GameSession::CloseWorld();
                Game::GameSession::WaitForSave();
                Game::ContentTableManager::Reset();
                WorldGlTest::TearDown();
            }

            void Open()
            {
                Game::WorldVersionManager::UpgradeWorld(directory);
                Game::GameSession::LoadWorld(*Game::WorldStore::GetWorldInfo(directory), nullptr);
            }

            SpawnPointBehaviourSubsystem& SpawnPoints()
            {
                return *Game::GameSession::Container()->FindSubsystem<SpawnPointBehaviourSubsystem>(true);
            }

            std::string WorldFilePath() const { return directory + "/" + Game::WorldFile::FileName; }

            std::string directory;
        };
    } // namespace

    TEST_F(SpawnPointWorldFileGlTest, TheBannersAreSavedWithTheWorldAndReadBack)
    {
        Open();
        EXPECT_EQ(SpawnPoints().PointsCount(), 0);
        // The banners stand on granite in a chunk written by hand.
        auto* terrainSubsystem = Game::GameSession::Container()->FindSubsystem<Game::TerrainSubsystem>(true);
        Game::TerrainChunk* chunk = terrainSubsystem->Terrain()->AllocateChunk(0, 0);
        chunk->State = 7;
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                chunk->WriteCellLocal(x, 99, z, CellValue::Make(3, 0, 0));
        for (Vector3 cell : {Cell(4, 100, 9), Cell(12, 100, 1), Cell(0, 100, 15)})
            terrainSubsystem->ChangeCell(static_cast<int>(cell.X), 100, static_cast<int>(cell.Z), Banner);
        const std::vector<Vector3> expected{Cell(4, 100, 9), Cell(12, 100, 1), Cell(0, 100, 15)};
        ASSERT_EQ(SpawnPoints().Points(), expected);
        Game::GameSession::SaveWorld(true, true);
        Game::GameSession::CloseWorld();

        // The world file holds the list in its saved text.
        std::string text = Engine::FileStorage::ReadAllText(WorldFilePath());
        EXPECT_NE(text.find("\"4,100,9;12,100,1;0,100,15\""), std::string::npos);

        // Read back without any chunk: the list comes from the world file alone.
        Open();
        EXPECT_EQ(SpawnPoints().Points(), expected);
        EXPECT_EQ(SpawnPoints().FindNearestSpawnPoint(Vector3(10.0f, 90.0f, 3.0f)), Vector3(12.5f, 100.5f, 1.5f));
    }

    TEST_F(SpawnPointWorldFileGlTest, AWorldWhoseListDoesNotReadIsRefusedAndKept)
    {
        Open();
        Game::GameSession::SaveWorld(true, true);
        Game::GameSession::CloseWorld();
        std::string text = Engine::FileStorage::ReadAllText(WorldFilePath());
        // The empty list is saved too; spoil it.
        const std::string saved =
            "Name=\"" + std::string(SpawnPointBehaviourSubsystem::PointsKey) + "\" Type=\"string\" Value=\"\"";
        std::size_t at = text.find(saved);
        ASSERT_NE(at, std::string::npos) << text.substr(0, 2000);
        text.replace(at, saved.size(), "Name=\"SpawnPoints\" Type=\"string\" Value=\"4,100;12,100,1\"");
        Engine::FileStorage::WriteAllText(WorldFilePath(), text);

        EXPECT_THROW(Open(), Engine::FormatException);
        EXPECT_EQ(Game::GameSession::WorldInfo(), nullptr);
        EXPECT_EQ(Engine::FileStorage::ReadAllText(WorldFilePath()), text);
    }
} // namespace SpawnPointBehaviourGlTests
