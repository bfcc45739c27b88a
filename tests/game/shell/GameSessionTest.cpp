// The game session on a world of real files: created by the world store, opened, updated, saved
// (also on its background task), closed and opened again, with a template database whose world
// needs no GL context.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"
#include "game/shell/GameSession.h"
#include "game/shell/Updatable.h"
#include "game/shell/UpdateSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "tests/game/support/WorldTestSupport.h"

namespace GameSessionTests
{
    using Game::GameSession;
    using Game::WorldStore;

    namespace
    {
        // A subsystem that counts its updates and keeps the count in the world file.
        class Counter : public Entities::Subsystem, public Game::Updatable
        {
        public:
            void Load(Entities::ValueTree& values) override { Count = values.GetValue<int32_t>("Count", 0); }
            void Save(Entities::ValueTree& values) override
            {
                if (FailSave)
                    throw Engine::IOException("the disk is full");
                values.SetValue("Count", Count);
            }
            int UpdateOrder() const override { return 0; }
            void Update(float) override { ++Count; }

            int32_t Count = 0;
            static inline bool FailSave = false;
        };

        class GameSessionTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                Entities::EntityTypes::RegisterSubsystem<Counter>("SessionTest::Counter");
                Engine::Dispatcher::Initialize();
            }

            void SetUp() override
            {
                Game::WorldSettings settings;
                settings.Name = "Session";
                world = WorldStore::CreateWorld(settings)->DirectoryName;
            }

            void TearDown() override
            {
                GameSession::CloseWorld();
                GameSession::WaitForSave();
                GameSession::SaveFailurePresenter = nullptr;
                Counter::FailSave = false;
            }

            void Open() { GameSession::LoadWorld(*WorldStore::GetWorldInfo(world), nullptr); }

            Counter& Count() { return *GameSession::Container()->FindSubsystem<Counter>(true); }

            GameTests::UserDataFolder userData;
            GameTests::LightTemplates templates{{{"Counter", "SessionTest::Counter"}}};
            std::string world;
        };
    } // namespace

    TEST_F(GameSessionTest, WithoutAWorldNothingHappens)
    {
        EXPECT_EQ(GameSession::Container(), nullptr);
        EXPECT_EQ(GameSession::WorldInfo(), nullptr);
        GameTests::LogCapture log;
        GameSession::SaveWorld(true, true);
        GameSession::UpdateWorld();
        GameSession::CloseWorld();
        EXPECT_TRUE(log.Messages().empty());
    }

    TEST_F(GameSessionTest, OpenUpdateSaveAndOpenAgain)
    {
        Open();
        ASSERT_NE(GameSession::Container(), nullptr);
        EXPECT_EQ(GameSession::WorldInfo()->WorldSettings.Name, "Session");
        // The folder comes from the world record, whatever the file holds.
        EXPECT_EQ(GameSession::Container()->FindSubsystem<Game::WorldInfoSubsystem>(true)->DirectoryName, world);
        for (int i = 0; i < 5; ++i)
            GameSession::UpdateWorld();
        EXPECT_EQ(Count().Count, 5);
        GameSession::SaveWorld(true, false);

        // The saved file: the template, the current version last, the game information with the
        // settings and the seed, and the players.
        std::string text = Engine::FileStorage::ReadAllText(world + "/" + Game::WorldFile::FileName);
        auto document = Entities::XmlHelpers::LoadXmlFromString(text, false);
        pugi::xml_node root = document.Root();
        EXPECT_STREQ(root.last_attribute().name(), "Version");
        EXPECT_STREQ(root.last_attribute().value(), "1.32");
        auto info = WorldStore::GetWorldInfo(world);
        EXPECT_EQ(info->WorldSettings.Name, "Session");
        EXPECT_TRUE(WorldStore::GetPlayersValues(root));

        int closings = 0;
        auto token = GameSession::WorldClosing.Add(
            [&](Entities::EntityContainer& container)
            {
                ++closings;
                EXPECT_EQ(&container, GameSession::Container());
            });
        GameSession::CloseWorld();
        EXPECT_EQ(closings, 1);
        EXPECT_EQ(GameSession::Container(), nullptr);
        EXPECT_EQ(GameSession::WorldInfo(), nullptr);
        GameSession::UpdateWorld();

        Open();
        EXPECT_EQ(Count().Count, 5);
        // Opening another world closes this one first.
        Open();
        EXPECT_EQ(closings, 2);
        GameSession::WorldClosing.Remove(token);
    }

    TEST_F(GameSessionTest, SavesFollowEachOtherAndTheLastWins)
    {
        Open();
        for (int i = 0; i < 20; ++i)
        {
            GameSession::UpdateWorld();
            GameSession::SaveWorld(false, false);
        }
        GameSession::WaitForSave();
        GameSession::CloseWorld();
        Open();
        EXPECT_EQ(Count().Count, 20);
        // The previous file stays as the backup world file.
        EXPECT_TRUE(Engine::FileStorage::FileExists(world + "/" + Game::WorldFile::BackupFileName));
    }

    TEST_F(GameSessionTest, AFailedSaveIsShownOnceAndBlocksNothing)
    {
        Open();
        std::vector<std::string> shown;
        GameSession::SaveFailurePresenter = [&](const std::string& message) { shown.push_back(message); };
        // A folder in place of the world file makes the write fail on the background task.
        std::string path = Engine::FileStorage::MapPath(world + "/" + Game::WorldFile::FileName, false);
        std::filesystem::remove(path);
        std::filesystem::create_directories(path + "/blocked");
        {
            // A save that failed is not logged as done.
            GameTests::LogCapture log;
            GameSession::SaveWorld(true, true);
            EXPECT_FALSE(log.Contains("World saved in"));
            EXPECT_TRUE(log.Contains("The world could not be saved"));
        }
        Engine::Dispatcher::BeforeFrame();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(GameSession::LastSaveFailed());
        GameSession::SaveWorld(true, false);
        Engine::Dispatcher::BeforeFrame();
        EXPECT_EQ(shown.size(), 1u);
        // A save that fails the same way again is not shown again: the player knows.
        GameSession::SaveWorld(true, true);
        Engine::Dispatcher::BeforeFrame();
        EXPECT_EQ(shown.size(), 1u);

        // The next save goes through once the way is clear.
        std::filesystem::remove_all(path);
        GameSession::UpdateWorld();
        {
            GameTests::LogCapture log;
            GameSession::SaveWorld(true, true);
            EXPECT_TRUE(log.Contains("World saved in"));
        }
        Engine::Dispatcher::BeforeFrame();
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_FALSE(GameSession::LastSaveFailed());
        EXPECT_EQ(WorldStore::GetWorldInfo(world)->WorldSettings.Name, "Session");

        // After a save that went through, a new failure is shown again.
        std::filesystem::remove(path);
        std::filesystem::create_directories(path + "/blocked");
        GameSession::SaveWorld(true, true);
        Engine::Dispatcher::BeforeFrame();
        EXPECT_EQ(shown.size(), 2u);
        std::filesystem::remove_all(path);
        GameSession::SaveWorld(true, false);

        // A snapshot that fails throws to the caller before any task starts.
        Counter::FailSave = true;
        EXPECT_THROW(GameSession::SaveWorld(false, true), Engine::IOException);
        Counter::FailSave = false;
        GameSession::SaveWorld(true, false);
    }

    TEST_F(GameSessionTest, BadWorldFilesThrowAndLeaveNoWorld)
    {
        std::string path = world + "/" + Game::WorldFile::FileName;
        struct Case
        {
            const char* text;
            const char* why;
        };
        const Case cases[] = {
            {"<World", "malformed"},
            {R"(<World Name="NoSuchProject"/>)", "unknown template"},
            {R"(<World Guid="00000000-0000-0000-0000-0000000000aa"/>)", "unknown identifier"},
            {R"(<World Name="GameProject"><Subsystems><Values Name="GameInfo"><Value Name="WorldSeed" Type="Nope" Value="1"/></Values></Subsystems></World>)",
             "unknown value type"},
            {R"(<World Name="GameProject"><Subsystems><Values Name="GameInfo"><Value Name="Name" Type="int" Value="7"/></Values></Subsystems></World>)",
             "value of the wrong type"},
        };
        for (const Case& c : cases)
        {
            Engine::FileStorage::WriteAllText(path, c.text);
            Game::WorldInfo info;
            info.DirectoryName = world;
            EXPECT_ANY_THROW(GameSession::LoadWorld(info, nullptr)) << c.why;
            EXPECT_EQ(GameSession::WorldInfo(), nullptr) << c.why;
        }
        Engine::FileStorage::DeleteFile(path);
        Game::WorldInfo info;
        info.DirectoryName = world;
        EXPECT_THROW(GameSession::LoadWorld(info, nullptr), Engine::FileNotFoundException);
    }
} // namespace GameSessionTests
