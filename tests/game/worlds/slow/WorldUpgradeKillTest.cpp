// A process upgrading a world of the oldest format is killed (SIGKILL) at a random moment, 20
// times. After each kill the world is still listed, and upgrading it again finishes the upgrade
// with every cell and value as an upgrade without a kill gives.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "engine/platform/FileStorage.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/game/worlds/OldWorldBuilder.h"
#include "tests/game/worlds/WorldUpgradeChecks.h"
#include "tests/game/worlds/slow/ChildProcess.h"

using Engine::FileStorage;
using Game::WorldVersionManager;

TEST(WorldUpgradeKillTest, AKilledUpgradeFinishesWhenTheWorldIsOpenedAgain)
{
    GameTests::UserDataFolder userData;
    GameTests::LightTemplates templates = UpgradeChecks::SessionTemplates();
    std::mt19937 random(20261217);

    const std::string timed = "data:Worlds/Timed";
    OldWorlds::WriteWorld(FileStorage::MapPath(timed, false), timed, 0);
    std::chrono::microseconds span = GameTests::RunInChild([&] { WorldVersionManager::UpgradeWorld(timed); }, -1);
    UpgradeChecks::ExpectUpgraded(FileStorage::MapPath(timed, false), timed, 0);

    int killedMidway = 0;
    for (int kill = 0; kill < 20; ++kill)
    {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const std::string directory = "data:Worlds/Killed" + std::to_string(kill);
        std::filesystem::path folder = FileStorage::MapPath(directory, false);
        OldWorlds::WriteWorld(folder, directory, 0);
        GameTests::RunInChild([&] { WorldVersionManager::UpgradeWorld(directory); },
                              std::uniform_int_distribution<std::int64_t>(0, span.count() * 11 / 10)(random));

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
