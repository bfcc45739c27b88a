// A process upgrading a world of the oldest format is killed (SIGKILL) 20 times, each time after a
// chosen number of the file operations (writes, flushes, creations, renames, deletions) of the
// upgrade, the numbers spread from none to all of them, so that the kills land before, in and
// after the format steps whatever the machine's load. After each kill the world is still listed,
// and upgrading it again finishes the upgrade with every cell and value as an upgrade without a
// kill gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/FileStorage.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/game/worlds/OldWorldBuilder.h"
#include "tests/game/worlds/WorldUpgradeChecks.h"
#include "tests/game/worlds/slow/ChildProcess.h"

namespace WorldUpgradeKillTests
{
    using Engine::FileStorage;
    using Game::WorldVersionManager;

    TEST(WorldUpgradeKillTest, AKilledUpgradeFinishesWhenTheWorldIsOpenedAgain)
    {
        GameTests::UserDataFolder userData;
        GameTests::LightTemplates templates = UpgradeChecks::SessionTemplates();

        const std::string counted = "data:Worlds/Counted";
        OldWorlds::WriteWorld(FileStorage::MapPath(counted, false), counted, 0);
        const std::int64_t operations =
            GameTests::RunInChildUntilFileOperation([&] { WorldVersionManager::UpgradeWorld(counted); }, -1);
        UpgradeChecks::ExpectUpgraded(FileStorage::MapPath(counted, false), counted, 0);
        ASSERT_GT(operations, 0);

        constexpr int Kills = 20;
        int killedMidway = 0;
        for (int kill = 0; kill < Kills; ++kill)
        {
            SCOPED_TRACE("kill " + std::to_string(kill));
            const std::string directory = "data:Worlds/Killed" + std::to_string(kill);
            std::filesystem::path folder = FileStorage::MapPath(directory, false);
            OldWorlds::WriteWorld(folder, directory, 0);
            const std::int64_t killAfter = operations * kill / (Kills - 1);
            SCOPED_TRACE("after " + std::to_string(killAfter) + " of " + std::to_string(operations) +
                         " file operations");
            EXPECT_EQ(GameTests::RunInChildUntilFileOperation([&] { WorldVersionManager::UpgradeWorld(directory); },
                                                              killAfter),
                      killAfter);

            auto info = Game::WorldStore::GetWorldInfo(directory);
            ASSERT_TRUE(info);
            ASSERT_EQ(info->WorldSettings.Name, "Old world");
            if (info->FormatVersion != WorldVersionManager::CurrentWorldFormatVersion() &&
                info->FormatVersion != Game::WorldFormatVersions::Text(0))
                ++killedMidway;
            WorldVersionManager::UpgradeWorld(directory);
            UpgradeChecks::ExpectUpgraded(folder, directory, 0);
            if (HasFailure())
                break;
        }
        // The kills land all along the chain, not only before or after it.
        EXPECT_GT(killedMidway, 0);
    }
} // namespace WorldUpgradeKillTests
