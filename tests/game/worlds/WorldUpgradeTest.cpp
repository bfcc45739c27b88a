// Worlds of every older format, written byte by byte, upgraded on disk to the current format and
// checked cell by cell and value by value.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/Vector3.h"
#include "engine/platform/FileStorage.h"
#include "engine/serialization/ValueTextConverter.h"
#include "game/shell/GameSession.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/worlds/WorldFile.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/WorldFormatConverter.h"
#include "game/worlds/WorldFormatNames.h"
#include "game/worlds/WorldFormatVersions.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/game/worlds/OldWorldBuilder.h"
#include "tests/game/worlds/WorldUpgradeChecks.h"
#include "tests/support/ReadOnlyStorage.h"

namespace WorldUpgradeTests
{
    using Engine::FileStorage;
    using Game::WorldVersionManager;
    namespace fs = std::filesystem;

    namespace
    {
        // The members are built in declaration order, so the user data folder exists before the
        // templates are made, and it is torn down after them. GoogleTest creates a new fixture
        // object per test, so worlds written through one object's folder are set up again by the
        // test that needs them.
        class WorldUpgradeTest : public ::testing::Test
        {
        protected:
            // Gives a path in the form the game's own calls take, for example
            // "data:Worlds/Format25" for 25. The number serves as a folder name here and does not
            // itself decide the format of the world written there.
            std::string Directory(int format) const { return "data:Worlds/Format" + std::to_string(format); }
            // Turns the game's path into a file system path, which std::filesystem and the
            // byte-level world writer need. The tests therefore carry both forms of the same
            // place.
            fs::path Folder(const std::string& directory) const { return FileStorage::MapPath(directory, false); }

            // Every file below the folder with its bytes.
            std::map<std::string, std::string> Snapshot(const std::string& directory) const
            {
                // Keys are paths relative to the world folder, so comparing two snapshots finds
                // changed bytes as well as files added, removed or renamed. Directories are not
                // recorded, so an empty one left behind would not show up in the comparison.
                std::map<std::string, std::string> files;
                for (const auto& entry : fs::recursive_directory_iterator(Folder(directory)))
                    if (entry.is_regular_file())
                    {
                        // Binary mode keeps the bytes exactly as stored, which the before and
                        // after comparisons rely on.
                        std::ifstream in(entry.path(), std::ios::binary);
                        files[fs::relative(entry.path(), Folder(directory)).string()] =
                            std::string(std::istreambuf_iterator<char>(in), {});
                    }
                return files;
            }

            GameTests::UserDataFolder userData;
            GameTests::LightTemplates templates = UpgradeChecks::SessionTemplates();
        };
    } // namespace

    TEST_F(WorldUpgradeTest, TheChainRunsFromEveryFormatToTheCurrentOne)
    {
        const auto& converters = WorldVersionManager::Converters();
        // An assertion that stops the test, because the loop below indexes the list up to 31 and
        // would read past the end of a shorter one.
        ASSERT_EQ(converters.size(), 32u);
        for (int k = 0; k < 32; ++k)
        {
            EXPECT_EQ(converters[static_cast<std::size_t>(k)]->SourceVersion(), Game::WorldFormatVersions::Text(k));
            // Together with the source check this proves that neighbouring steps join without a
            // gap: step 30 ends at the text for 31, which is where step 31 starts.
            EXPECT_EQ(converters[static_cast<std::size_t>(k)]->TargetVersion(), Game::WorldFormatVersions::Text(k + 1));
            auto path =
                WorldVersionManager::FindConverterPath(std::string(Game::WorldFormatVersions::Text(k)),
                                                       WorldVersionManager::CurrentWorldFormatVersion(), converters, 0);
            ASSERT_TRUE(path);
            // One step is needed per format still to go, so format 0 needs 32 steps and format 31
            // needs one. A shortcut or a detour in the chain would change the count.
            EXPECT_EQ(path->size(), static_cast<std::size_t>(32 - k));
        }
    }

    TEST_F(WorldUpgradeTest, AWorldOfEveryOldFormatOpensInTheCurrentOne)
    {
        for (int format = 0; format < Game::WorldFormatVersions::Current; ++format)
        {
            // The loop runs in one test, so the trace is what tells which format a failed
            // expectation belongs to.
            SCOPED_TRACE("format " + std::to_string(format));
            std::string directory = Directory(format);
            OldWorlds::WriteWorld(Folder(directory), directory, format);
            // The world list describes it before it is upgraded, from an upgrade in memory.
            auto before = Game::WorldStore::GetWorldInfo(directory);
            ASSERT_TRUE(before);
            // The version reported is the one on disk, even though the settings come from an
            // upgraded copy. A result already saying the current version would hide that the world
            // still needs its upgrade.
            EXPECT_EQ(before->FormatVersion, Game::WorldFormatVersions::Text(format));
            EXPECT_EQ(before->WorldSettings.Name, "Old world");

            // Runs after the description was read, so the checks above saw the old files and those
            // below see the rewritten ones.
            WorldVersionManager::UpgradeWorld(directory);
            UpgradeChecks::ExpectUpgraded(Folder(directory), directory, format);
        }
    }

    TEST_F(WorldUpgradeTest, AFailingStepLeavesTheWorldAsItWas)
    {
        struct Case
        {
            // The step that meets the damage has to be the first one run. Had an earlier step
            // committed, the world file would already carry a later version and the snapshot
            // comparison would fail.
            int Format;
            const char* File;
            std::size_t DamageAt; // a byte of the first chunk record's header
        };
        // A damaged record header in the raw chunk file of each step that rewrites one.
        const Case cases[] = {
            {25, "Chunks16.dat", OldWorlds::DirectoryBytes},
            {29, "Chunks.dat", OldWorlds::DirectoryBytes + 4},
            {30, "Chunks32.dat", OldWorlds::DirectoryBytes},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.File);
            std::string directory = Directory(c.Format);
            OldWorlds::WriteWorld(Folder(directory), directory, c.Format);
            {
                // Opening for both reading and writing keeps the existing contents. Output mode
                // alone would truncate the file, and the test would then cover an empty chunk file
                // instead of one wrong header byte.
                std::fstream file(Folder(directory) / c.File, std::ios::in | std::ios::out | std::ios::binary);
                file.seekp(static_cast<std::streamoff>(c.DamageAt));
                file.put('\x01');
            }
            // Taken after the damage is done, so the comparison expects the damaged byte to be
            // still there and nothing else to differ.
            auto before = Snapshot(directory);
            GameTests::LogCapture log;
            EXPECT_THROW(WorldVersionManager::UpgradeWorld(directory), Engine::InvalidOperationException);
            EXPECT_EQ(Snapshot(directory), before);
            // The world file itself was not damaged, so the world can still be described, and it
            // must still name the format the upgrade started from.
            EXPECT_EQ(Game::WorldStore::GetWorldInfo(directory)->FormatVersion,
                      Game::WorldFormatVersions::Text(c.Format));
        }
    }

    TEST_F(WorldUpgradeTest, ANewerWorldIsNotTouched)
    {
        // 99 merely names the folder. The files are written as format 31 and the version text is
        // then raised beyond the current 1.32.
        std::string directory = Directory(99);
        OldWorlds::WriteWorld(Folder(directory), directory, 31);
        std::string path = Folder(directory) / "World.xml";
        std::string xml = OldWorlds::WorldXml(31);
        // Both texts are four characters long, so the rest of the document stays as it was. If the
        // text were not found, replace would throw for a position past the end and the test would
        // fail here.
        xml.replace(xml.find("1.31"), 4, "1.40");
        OldWorlds::WriteBytes(path, std::vector<std::uint8_t>(xml.begin(), xml.end()));
        auto before = Snapshot(directory);
        EXPECT_THROW(WorldVersionManager::UpgradeWorld(directory), Engine::InvalidOperationException);
        EXPECT_EQ(Snapshot(directory), before);
    }

    TEST_F(WorldUpgradeTest, AnInterruptedAttemptIsUndoneBeforeTheStepRunsAgain)
    {
        // What a stop in the middle of the tall-chunk step leaves: the new files half written under
        // their temporary names, the old chunk file already under its backup name.
        std::string directory = Directory(29);
        OldWorlds::WriteWorld(Folder(directory), directory, 29);
        fs::path folder = Folder(directory);
        fs::rename(folder / "Chunks.dat",
                   folder / (std::string("Chunks.dat") + Game::WorldFormatNames::BackupExtension));
        // Three bytes cannot pass for a finished chunk file, so the final check would fail if the
        // upgrade took this leftover for the result of the step.
        OldWorlds::WriteBytes(folder / (std::string("Chunks32.dat") + Game::WorldFormatNames::TemporaryExtension),
                              {1, 2, 3});
        OldWorlds::WriteBytes(folder / (std::string("World.xml") + Game::WorldFormatNames::TemporaryExtension), {4});
        // World.xml was left in place and still says format 29, so the interrupted step counts as
        // not done. It can run again only once Chunks.dat is back under its own name.
        WorldVersionManager::UpgradeWorld(directory);
        UpgradeChecks::ExpectUpgraded(folder, directory, 29);
    }

    TEST_F(WorldUpgradeTest, FilesAStepReplacedAreDeletedWhenAKillCameAfterItsCommit)
    {
        // The compressed-store step committed (the world file says 31) but was killed before it deleted
        // the chunk file it replaced; only a version-only step follows, which replaces nothing. Once at
        // the current format, opening the world again clears what a later kill left the same way.
        std::string directory = Directory(31);
        OldWorlds::WriteWorld(Folder(directory), directory, 31);
        fs::path folder = Folder(directory);
        // The leftovers cover a file and a directory under backup names and a file under a
        // temporary name, so a cleanup that handles plain files alone would not be enough. It is a
        // lambda because the same state is needed twice.
        auto leaveBehind = [&]
        {
            OldWorlds::WriteBytes(folder / (std::string("Chunks32.dat") + Game::WorldFormatNames::BackupExtension),
                                  {1, 2});
            fs::create_directory(folder / (std::string("Chunks") + Game::WorldFormatNames::BackupExtension));
            OldWorlds::WriteBytes(folder / (std::string("Regions") + Game::WorldFormatNames::TemporaryExtension), {3});
        };
        leaveBehind();
        WorldVersionManager::UpgradeWorld(directory);
        UpgradeChecks::ExpectUpgraded(folder, directory, 31);
        // The world is now at the current format and has no step left to run. The second pass
        // therefore shows that the cleanup does not depend on a conversion taking place.
        leaveBehind();
        WorldVersionManager::UpgradeWorld(directory);
        UpgradeChecks::ExpectUpgraded(folder, directory, 31);
    }

    TEST_F(WorldUpgradeTest, AnImportedOldWorldUpgrades)
    {
        std::string source = Directory(12);
        OldWorlds::WriteWorld(Folder(source), source, 12);
        std::stringstream archive;
        Game::WorldStore::ExportWorld(source, archive);
        // Rewinds the stream so that the import reads the archive from its first byte.
        archive.seekg(0);
        // The world comes back on its own (beside the first it would get a name of its own).
        Game::WorldStore::DeleteWorld(source);
        Game::WorldStore::RefreshWorldList();
        std::string imported = Game::WorldStore::ImportWorld(archive);
        // The import may choose the folder, so the upgrade and the checks use the name it returned
        // and not the source directory.
        WorldVersionManager::UpgradeWorld(imported);
        UpgradeChecks::ExpectUpgraded(Folder(imported), imported, 12);
    }

    TEST_F(WorldUpgradeTest, AWorldWhoseWorldFileIsDamagedOpensFromTheBackupWorldFile)
    {
        Game::WorldSettings settings;
        settings.Name = "Saved twice";
        const std::string directory = Game::WorldStore::CreateWorld(settings)->DirectoryName;
        const std::string path = directory + "/" + Game::WorldFile::FileName;
        const std::string good = FileStorage::ReadAllText(path);
        struct Case
        {
            const char* What;
            // The lambdas hold references to path and good, so both must outlive the table; they
            // are locals declared before it in the same test.
            std::function<void()> Damage;
        };
        const Case cases[] = {
            {"cut short", [&] { FileStorage::WriteAllText(path, good.substr(0, good.size() / 2)); }},
            {"another document", [&] { FileStorage::WriteAllText(path, "<Settings/>"); }},
            {"gone", [&] { FileStorage::DeleteFile(path); }},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.What);
            // Undoes the damage of the previous case. The backup on the next line must be made
            // from the good file and before the damage, or it would hold the damaged text.
            FileStorage::WriteAllText(path, good);
            Game::WorldStore::BackupWorldFile(directory);
            c.Damage();
            GameTests::LogCapture log;
            // What the world loading screen does: upgrade, then open in the session.
            ASSERT_NO_THROW(WorldVersionManager::UpgradeWorld(directory));
            // The upgrade must put the world file itself back, byte for byte, and not merely read
            // the backup in its place.
            EXPECT_EQ(FileStorage::ReadAllText(path), good);
            auto info = Game::WorldStore::GetWorldInfo(directory);
            EXPECT_EQ(info->WorldSettings.Name, "Saved twice");
            Game::GameSession::LoadWorld(*info, nullptr);
            ASSERT_NE(Game::GameSession::Container(), nullptr);
            EXPECT_EQ(Game::GameSession::WorldInfo()->WorldSettings.Name, "Saved twice");
            // The session is reached through static calls and outlives the loop body, so it is
            // closed before the next case loads a world.
            Game::GameSession::CloseWorld();
            EXPECT_TRUE(log.Contains("The world file is damaged or missing"));
        }

        // Without a backup world file there is nothing to open: a clear error, and no file is touched.
        FileStorage::DeleteFile(directory + "/" + Game::WorldFile::BackupFileName);
        FileStorage::WriteAllText(path, "damaged");
        GameTests::LogCapture log;
        EXPECT_THROW(WorldVersionManager::UpgradeWorld(directory), Engine::InvalidOperationException);
        // The unreadable text must survive the failed upgrade, so the user's file is not replaced
        // by an empty or default one.
        EXPECT_EQ(FileStorage::ReadAllText(path), "damaged");
    }

    TEST_F(WorldUpgradeTest, AWorldOnReadOnlyStorageIsLeftAsItIsAndOneThatNeedsAnUpgradeSaysWhy)
    {
        // Two old worlds, one of the current format with the files a killed step left behind, and one
        // whose world file is damaged; the storage they are on then turns read-only.
        for (int format : {25, 29})
            OldWorlds::WriteWorld(Folder(Directory(format)), Directory(format), format);
        std::string current = Directory(31);
        OldWorlds::WriteWorld(Folder(current), current, 31);
        // Brings the world to the current format while the storage is still writable. The leftover
        // is added afterwards, since an upgrade would delete it.
        WorldVersionManager::UpgradeWorld(current);
        OldWorlds::WriteBytes(Folder(current) / (std::string("Chunks32.dat") + Game::WorldFormatNames::BackupExtension),
                              {1, 2});
        std::string damaged = Directory(30);
        OldWorlds::WriteWorld(Folder(damaged), damaged, 30);
        WorldVersionManager::UpgradeWorld(damaged);
        // Two bytes of an unfinished tag replace the world file after its upgrade, so the trouble
        // with this world is the damage and not an old format.
        OldWorlds::WriteBytes(Folder(damaged) / "World.xml", {'<', 'W'});
        // Keyed by directory and filled before the storage changes; it also serves as the list of
        // worlds to open in the callback.
        std::map<std::string, std::map<std::string, std::string>> before;
        for (const std::string& directory : {Directory(25), Directory(29), current, damaged})
            before[directory] = Snapshot(directory);

        struct Outcome
        {
            // Stays false when no exception is recorded. Looking up a world that opened normally
            // creates such a default entry, which is what the last check reads.
            bool Threw = false;
            std::string Message;
        };
        std::map<std::string, Outcome> outcomes;
        bool mounted = Tests::OnReadOnlyStorage(Folder("data:Worlds"),
                                                [&]
                                                {
                                                    // The try block sits inside the loop, so the
                                                    // exception of one world is noted and the remaining
                                                    // worlds are still opened.
                                                    for (const auto& [directory, files] : before)
                                                        try
                                                        {
                                                            WorldVersionManager::UpgradeWorld(directory);
                                                        }
                                                        catch (const std::exception& e)
                                                        {
                                                            outcomes[directory] = {true, e.what()};
                                                        }
                                                });
        // Skipping leaves the test at this point, so the checks below do not run against outcomes
        // that were never filled.
        if (!mounted)
            GTEST_SKIP() << "this process may not mount storage read-only";
        for (const auto& [directory, files] : before)
            EXPECT_EQ(Snapshot(directory), files) << directory << " was changed";
        for (int format : {25, 29})
        {
            EXPECT_TRUE(outcomes[Directory(format)].Threw) << format;
            EXPECT_EQ(outcomes[Directory(format)].Message, WorldVersionManager::ReadOnlyUpgradeText) << format;
        }
        EXPECT_EQ(outcomes[damaged].Message, WorldVersionManager::ReadOnlyDamagedText);
        EXPECT_FALSE(outcomes[current].Threw)
            << "a world of the current format opens as it is: " << outcomes[current].Message;
    }
} // namespace WorldUpgradeTests
