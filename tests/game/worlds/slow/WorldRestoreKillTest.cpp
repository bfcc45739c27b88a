// A process restoring a world's backup, and one importing a world archive, are killed (SIGKILL)
// after a chosen number of their file operations, 30 times each, at points spread over the whole
// work (and past it). After each kill and a new start of the world store, the world
// opens whole, either as it was or as the backup has it, every backup is still there, and no
// unfinished work is left or listed.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileStorage.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/game/worlds/slow/ChildProcess.h"

namespace WorldRestoreKillTests
{
    using Engine::FileStorage;
    using Game::WorldStore;

    namespace
    {
        constexpr int RegionCount = 12;

        // Region file i of a generation: large and noisy enough that unpacking takes a while.
        const std::vector<std::uint8_t>& Region(int i, int generation)
        {
            static const auto regions = []
            {
                std::vector<std::vector<std::uint8_t>> all;
                for (int g = 1; g <= 2; ++g)
                    for (int r = 0; r < RegionCount; ++r)
                    {
                        std::vector<std::uint8_t> bytes(200000);
                        std::uint32_t state = static_cast<std::uint32_t>(r * 7919 + g * 104729 + 1);
                        for (std::uint8_t& b : bytes)
                        {
                            state = state * 1664525u + 1013904223u;
                            b = static_cast<std::uint8_t>(state >> 24);
                        }
                        all.push_back(std::move(bytes));
                    }
                return all;
            }();
            return regions[static_cast<std::size_t>((generation - 1) * RegionCount + i)];
        }

        void WriteRegions(const std::string& world, int generation)
        {
            if (!FileStorage::DirectoryExists(world + "/Regions"))
                FileStorage::CreateDirectory(world + "/Regions");
            for (int i = 0; i < RegionCount; ++i)
                FileStorage::WriteAllBytes(world + "/Regions/Region." + std::to_string(i), Region(i, generation));
        }

        // The generation whose regions the world holds, all of them alike; -1 for a mixture.
        int Generation(const std::string& world)
        {
            int found = -2;
            for (int i = 0; i < RegionCount; ++i)
            {
                std::string path = world + "/Regions/Region." + std::to_string(i);
                if (!FileStorage::FileExists(path))
                    return -1;
                std::vector<std::uint8_t> bytes = FileStorage::ReadAllBytes(path);
                int generation = bytes == Region(i, 1) ? 1 : bytes == Region(i, 2) ? 2 : -1;
                if (generation < 0 || (found != -2 && generation != found))
                    return -1;
                found = generation;
            }
            return found;
        }

        std::vector<std::string> StagingEntries()
        {
            std::vector<std::string> found;
            for (const std::string& name : FileStorage::ListDirectoryNames(WorldStore::WorldsFolder))
                if (name.starts_with(WorldStore::StagingPrefix))
                    found.push_back(name);
            return found;
        }

        class WorldRestoreKillTest : public ::testing::Test
        {
        protected:
            void SetUp() override { WorldStore::Initialize(); }

            GameTests::UserDataFolder userData;
            GameTests::LightTemplates templates;
        };
    } // namespace

    TEST_F(WorldRestoreKillTest, AKilledRestoreLeavesAWorldThatOpens)
    {
        Game::WorldSettings settings;
        settings.Name = "Restored";
        const std::string world = WorldStore::CreateWorld(settings)->DirectoryName;
        WriteRegions(world, 1);
        WorldStore::CreateBackup(world, "Snap");
        const auto backup = FileStorage::ReadAllBytes(WorldStore::GetBackupPath(world, "Snap"));

        WriteRegions(world, 2);
        const std::int64_t operations =
            GameTests::RunInChildUntilFileOperation([&] { WorldStore::RestoreBackup(world, "Snap"); }, -1);
        ASSERT_EQ(Generation(world), 1);
        ASSERT_GT(operations, 0);

        int before = 0;
        int after = 0;
        for (int kill = 0; kill < 30; ++kill)
        {
            SCOPED_TRACE("kill " + std::to_string(kill));
            WriteRegions(world, 2);
            // A third of the kills would come after the restore ended: those let it finish.
            GameTests::RunInChildUntilFileOperation([&] { WorldStore::RestoreBackup(world, "Snap"); },
                                                    operations * kill * 3 / (2 * 29));
            // The next start of the game.
            WorldStore::Initialize();
            EXPECT_TRUE(StagingEntries().empty());
            ASSERT_TRUE(
                WorldStore::IsXmlFileWithRoot(world + "/" + Game::WorldFile::FileName, Game::WorldFile::RootElement));
            EXPECT_EQ(WorldStore::GetWorldInfo(world)->WorldSettings.Name, "Restored");
            int generation = Generation(world);
            ASSERT_TRUE(generation == 1 || generation == 2) << "the world holds a mixture of its states";
            (generation == 1 ? after : before) += 1;
            EXPECT_EQ(FileStorage::ReadAllBytes(WorldStore::GetBackupPath(world, "Snap")), backup);
            WorldStore::RefreshWorldList();
            EXPECT_EQ(WorldStore::WorldInfos().size(), 1u);
            if (HasFailure())
                break;
        }
        // The kills land before and after the restore took effect.
        EXPECT_GT(before, 0);
        EXPECT_GT(after, 0);
    }

    TEST_F(WorldRestoreKillTest, AKilledImportLeavesNoWorldBehind)
    {
        Game::WorldSettings settings;
        settings.Name = "Travelling";
        const std::string source = WorldStore::CreateWorld(settings)->DirectoryName;
        WriteRegions(source, 1);
        std::stringstream archive;
        WorldStore::ExportWorld(source, archive);
        const std::string bytes = archive.str();
        auto import = [&]
        {
            std::stringstream stream(bytes);
            WorldStore::ImportWorld(stream);
        };
        WorldStore::RefreshWorldList();
        const std::int64_t operations = GameTests::RunInChildUntilFileOperation(import, -1);
        WorldStore::RefreshWorldList();
        ASSERT_EQ(WorldStore::WorldInfos().size(), 2u);
        ASSERT_GT(operations, 0);

        for (int kill = 0; kill < 30; ++kill)
        {
            SCOPED_TRACE("kill " + std::to_string(kill));
            WorldStore::RefreshWorldList();
            std::size_t worlds = WorldStore::WorldInfos().size();
            GameTests::RunInChildUntilFileOperation(import, operations * kill * 11 / (10 * 29));
            // Listed before the next start: either no new world or a whole one.
            WorldStore::RefreshWorldList();
            std::size_t listed = WorldStore::WorldInfos().size();
            ASSERT_TRUE(listed == worlds || listed == worlds + 1);
            WorldStore::Initialize();
            EXPECT_TRUE(StagingEntries().empty());
            WorldStore::RefreshWorldList();
            ASSERT_EQ(WorldStore::WorldInfos().size(), listed);
            for (const auto& info : WorldStore::WorldInfos())
            {
                // An imported copy is told apart from the world it came from by a number after its name.
                if (info->DirectoryName == source)
                    EXPECT_EQ(info->WorldSettings.Name, "Travelling");
                else
                    EXPECT_TRUE(info->WorldSettings.Name == "Travelling 2" ||
                                info->WorldSettings.Name == "Travelling 3")
                        << info->WorldSettings.Name << " in " << info->DirectoryName;
                EXPECT_EQ(Generation(info->DirectoryName), 1) << info->DirectoryName;
            }
            // Keep the list below the limit.
            for (const auto& info : WorldStore::WorldInfos())
                if (info->DirectoryName != source)
                    WorldStore::DeleteWorld(info->DirectoryName);
            if (HasFailure())
                break;
        }
    }
} // namespace WorldRestoreKillTests
