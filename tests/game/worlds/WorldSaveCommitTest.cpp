// A save that cannot complete leaves the last complete save as it was, tells the player once and
// goes through later with everything it held: a full device (an injected ENOSPC on the region files,
// the chunk journal, the world file or its backup) and a read-only world folder, on a world whose
// state lives half in its chunks and half in its world file.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/WriteFaults.h"
#include "game/shell/GameSession.h"
#include "game/terrain/RegionChunkStore.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/game/worlds/SaveCommitWorld.h"

namespace WorldSaveCommitTests
{
    using Game::GameSession;
    using Game::WorldStore;
    using SaveCommitTests::Terrain;

    namespace
    {
        namespace fs = std::filesystem;

        // Every file below the folder with its bytes.
        std::map<std::string, std::string> FolderBytes(const fs::path& folder)
        {
            std::map<std::string, std::string> files;
            for (const auto& entry : fs::recursive_directory_iterator(folder))
            {
                if (!entry.is_regular_file())
                    continue;
                std::ifstream in(entry.path(), std::ios::binary);
                files[fs::relative(entry.path(), folder).string()] =
                    std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            return files;
        }

        void SetModes(const fs::path& folder, fs::perms directories, fs::perms files)
        {
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                fs::permissions(entry.path(), entry.is_directory() ? directories : files);
            fs::permissions(folder, directories);
        }

        class WorldSaveCommitTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                SaveCommitTests::Register();
                Engine::Dispatcher::Initialize();
            }

            void SetUp() override
            {
                Game::WorldSettings settings;
                settings.Name = "Stock";
                world = WorldStore::CreateWorld(settings)->DirectoryName;
                GameSession::SaveFailurePresenter = [this](const std::string& message) { shown.push_back(message); };
            }

            void TearDown() override
            {
                Engine::WriteFaults::Set(nullptr);
                GameSession::CloseWorld();
                GameSession::WaitForSave();
                GameSession::SaveFailurePresenter = nullptr;
            }

            void Open(const std::string& directory)
            {
                GameSession::LoadWorld(*WorldStore::GetWorldInfo(directory), nullptr);
            }

            // A new generation: a few chunks take or give back items.
            static void Play(int generation, int first, int count)
            {
                SaveCommitTests::CommitTerrain& terrain = Terrain();
                terrain.Generation = generation;
                for (int k = 0; k < count; ++k)
                {
                    int i = (first + k) % SaveCommitTests::ChunkCount;
                    terrain.Change(i, terrain.ChunkItems[i] > 50 && k % 2 ? -40 : 70 + k);
                }
            }

            // Saves and runs the main thread's queued work, where a failure is shown.
            static void Save(bool showErrorMessage)
            {
                GameSession::SaveWorld(true, showErrorMessage);
                Engine::Dispatcher::BeforeFrame();
            }

            fs::path Folder(const std::string& directory) const
            {
                return Engine::FileStorage::MapPath(directory, false);
            }

            GameTests::UserDataFolder userData;
            GameTests::LightTemplates templates{{{"Chunks", SaveCommitTests::SubsystemType}}};
            std::string world;
            std::vector<std::string> shown;
        };
    } // namespace

    TEST_F(WorldSaveCommitTest, AFullDeviceChangesNothingOfTheLastSaveAndTheNextSaveCommitsEverything)
    {
        struct Case
        {
            const char* what;
            // The part of a storage path whose writes fail, and whether the path must end with it.
            std::string path;
            bool end;
        };
        const Case cases[] = {
            {"the region files", "/Regions/Region_", false},
            {"the chunk journal", "/Regions/Journal", false},
            {"the world file", "/World.xml", true},
            {"the backup world file", "/World.xml.bak", true},
        };
        int round = 0;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            ++round;
            shown.clear();
            Game::WorldSettings settings;
            settings.Name = std::string("Stock ") + std::to_string(round);
            std::string directory = WorldStore::CreateWorld(settings)->DirectoryName;
            Open(directory);
            Play(1, 0, 5);
            Save(true);
            ASSERT_TRUE(shown.empty());

            // Generation 2: one chunk leaves memory before the save, the rest goes with it.
            Play(2, 3, 4);
            ASSERT_TRUE(Terrain().Store(3));
            Engine::WriteFaults::Set(
                [&](const std::string& path)
                {
                    std::size_t at = path.find(c.path);
                    bool hit = at != std::string::npos && (!c.end || at + c.path.size() == path.size());
                    return hit ? ENOSPC : 0;
                });
            Save(true);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_NE(shown[0].find(std::strerror(ENOSPC)), std::string::npos) << shown[0];
            EXPECT_TRUE(GameSession::LastSaveFailed());
            // Failing again is not shown again, whether asked or not.
            Play(3, 6, 1);
            Save(true);
            Save(false);
            EXPECT_EQ(shown.size(), 1u);

            // What is on the device now is the save of generation 1, whole: a copy of the folder opens
            // as it.
            std::string copy = directory + " copy";
            fs::copy(Folder(directory), Folder(copy), fs::copy_options::recursive);

            // The way clears: the next save commits everything since generation 1, the chunk that left
            // memory in the failed save too.
            Engine::WriteFaults::Set(nullptr);
            Save(true);
            EXPECT_EQ(shown.size(), 1u);
            EXPECT_FALSE(GameSession::LastSaveFailed());
            GameSession::CloseWorld();

            Open(directory);
            EXPECT_EQ(Terrain().Generation, 3);
            EXPECT_EQ(Terrain().Mismatch(), "");
            EXPECT_EQ(Terrain().ChunkGenerations[3], 2);
            GameSession::CloseWorld();

            Open(copy);
            EXPECT_EQ(Terrain().Generation, 1);
            EXPECT_EQ(Terrain().Mismatch(), "");
            GameSession::CloseWorld();
            EXPECT_FALSE(fs::exists(Folder(directory) / "Regions" / "Journal.dat"));
        }
    }

    TEST_F(WorldSaveCommitTest, AReadOnlyWorldFolderOpensRefusesSavesOnceAndSavesWhenWritableAgain)
    {
        Open(world);
        Play(1, 0, 6);
        Save(true);
        GameSession::CloseWorld();
        fs::path folder = Folder(world);
        // As root, permissions stop nobody: the world is played by a child process of the nobody user,
        // which owns the files as a player owns theirs.
        bool asNobody = geteuid() == 0;
        if (asNobody)
        {
            for (fs::path p = folder; p != p.root_path(); p = p.parent_path())
            {
                (void)!chown(p.c_str(), 65534, 65534);
                if (p == fs::path(userData.Root()).parent_path())
                    break;
            }
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                (void)!chown(entry.path().c_str(), 65534, 65534);
        }
        const fs::perms readOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;
        const fs::perms writableFolder = readOnlyFolder | fs::perms::owner_write;
        SetModes(folder, readOnlyFolder, fs::perms::owner_read);
        std::map<std::string, std::string> before = FolderBytes(folder);

        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(report[0]);
            std::string failure;
            auto check = [&failure](bool ok, const std::string& what)
            {
                if (!ok && failure.empty())
                    failure = what;
            };
            if (asNobody && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                failure = "could not become the nobody user";
            if (failure.empty())
            {
                try
                {
                    Open(world);
                    check(Terrain().Generation == 1 && Terrain().Mismatch().empty(),
                          "the read-only world did not open as saved: " + Terrain().Mismatch());
                    Play(2, 2, 5);
                    check(!Terrain().Store(2), "a chunk was stored in a read-only folder");
                    Save(true);
                    Save(true);
                    check(shown.size() == 1, "the failure was shown " + std::to_string(shown.size()) + " times");
                    check(!shown.empty() && shown[0].find(std::strerror(EACCES)) != std::string::npos,
                          "the message does not say what failed: " + (shown.empty() ? std::string() : shown[0]));
                    check(FolderBytes(folder) == before, "the failed saves changed the world's files");

                    SetModes(folder, writableFolder, fs::perms::owner_read | fs::perms::owner_write);
                    Save(true);
                    check(shown.size() == 1 && !GameSession::LastSaveFailed(),
                          "the save failed with the folder writable");
                    GameSession::CloseWorld();
                    Open(world);
                    check(Terrain().Generation == 2 && Terrain().Mismatch().empty(),
                          "the world saved after the failures does not open as saved: " + Terrain().Mismatch());
                    GameSession::CloseWorld();
                }
                catch (const std::exception& e)
                {
                    failure = std::string("threw: ") + e.what();
                }
            }
            (void)!write(report[1], failure.data(), failure.size());
            _exit(0);
        }
        close(report[1]);
        std::string failure;
        char buffer[512];
        for (ssize_t got; (got = read(report[0], buffer, sizeof(buffer))) > 0;)
            failure.append(buffer, static_cast<std::size_t>(got));
        close(report[0]);
        int status = 0;
        waitpid(child, &status, 0);
        SetModes(folder, fs::perms::owner_all, fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(failure, "");
    }
} // namespace WorldSaveCommitTests
