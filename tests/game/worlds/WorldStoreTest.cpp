/*
 * Runs the world store end to end on a real folder tree: worlds are created, listed, changed,
 * backed up, exported, imported, repaired and deleted, and the results are read back through the
 * storage layer or straight from the file system. The store is static, so its content hooks, world
 * list and deletion event outlive a test; the fixture clears the hooks on both sides of a test and
 * reloads the list. Archives are built in memory, with the game's ZIP writer for well-formed ones
 * and with a byte-level builder for those whose headers must lie. Failing operations are checked
 * twice, once for the error and once for what is left on disk, because the store promises to leave
 * the worlds folder as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Time.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"
#include "game/common/ZipArchive.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/ChunkFile.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/ZipBytes.h"

namespace WorldStoreTests
{
    using Engine::FileStorage;
    using Game::WorldFile;
    using Game::WorldStore;
    namespace fs = std::filesystem;

    namespace
    {
        // GoogleTest makes a new fixture object for each test, so nothing kept in its members
        // carries over. What does carry over is the static state of WorldStore, which SetUp and
        // TearDown reset.
        class WorldStoreTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // The hooks are cleared before the store starts, so that no test begins with pack
                // handlers it did not install itself.
                WorldStore::Content() = {};
                WorldStore::Initialize();
            }
            void TearDown() override
            {
                // Tests install hooks that capture their local variables by reference. Those
                // variables are gone once the test body returns, so a hook left in place would be
                // called with dangling references. The fixture members are destroyed after
                // TearDown, so the refresh still runs against this test's own data folder.
                WorldStore::Content() = {};
                WorldStore::RefreshWorldList();
            }

            static Game::WorldSettings Settings(const std::string& name)
            {
                // The seed text "ab" is fixed because other checks depend on it: it gives 97 + 98
                // * 30 = 3037, the number expected in a newly created world file.
                Game::WorldSettings settings;
                settings.Name = name;
                settings.Seed = "ab";
                return settings;
            }

            static std::string Create(const std::string& name)
            {
                // DirectoryName is a storage path such as "data:Worlds/World", not a display name,
                // so tests can append "/Regions" or a file name to it.
                return WorldStore::CreateWorld(Settings(name))->DirectoryName;
            }

            std::string Platform(const std::string& storagePath) const
            {
                // std::filesystem knows nothing of the "data:" scheme, so tests that need links,
                // time stamps or directory iterators translate the path first.
                return FileStorage::MapPath(storagePath, false);
            }

            static std::vector<std::string> Names()
            {
                // WorldInfos returns the list as it was last read, so folders written directly by
                // a test show up after a refresh. The names are sorted because the order of
                // directory entries is not something a test may rely on.
                WorldStore::RefreshWorldList();
                std::vector<std::string> names;
                for (const auto& info : WorldStore::WorldInfos())
                    names.push_back(info->WorldSettings.Name);
                std::sort(names.begin(), names.end());
                return names;
            }

            // The entry names of an archive, sorted.
            static std::vector<std::string> EntryNames(std::stringstream& archive)
            {
                archive.seekg(0);
                std::vector<std::string> names;
                for (const auto& entry : Game::ZipArchive::Open(archive, true)->ReadEntries())
                    names.push_back(entry.Name);
                std::sort(names.begin(), names.end());
                // Rewinding again leaves the stream ready for an import, so a test can look at the
                // names and then pass on the same archive.
                archive.seekg(0);
                return names;
            }

            // A ZIP archive of the given (name, content) entries.
            static std::stringstream Archive(const std::vector<std::pair<std::string, std::string>>& entries)
            {
                std::stringstream stream;
                auto archive = Game::ZipArchive::Create(stream, true);
                for (const auto& [name, content] : entries)
                {
                    std::istringstream source(content);
                    archive->AddEntry(name, source);
                }
                // The directory of a ZIP archive stands at its end and is complete after closing,
                // so the stream must not be handed out before this.
                archive->Close();
                stream.seekg(0);
                return stream;
            }

            // Every entry below the platform folder: a file with its bytes, a link with its target, a
            // folder as "/".
            static std::map<std::string, std::string> Snapshot(const fs::path& folder)
            {
                std::map<std::string, std::string> entries;
                // By default this iterator does not descend into linked folders, so a snapshot of
                // a world holds the link itself and nothing from the place it points to.
                for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
                {
                    std::string name = fs::relative(it->path(), folder).string();
                    // The link test has to come first: is_directory follows links, so a link to a
                    // folder would otherwise be recorded as a plain "/" and a changed target would
                    // go unnoticed.
                    if (it->is_symlink())
                        entries[name] = "-> " + fs::read_symlink(it->path()).string();
                    else if (it->is_directory())
                        entries[name] = "/";
                    else
                    {
                        std::ifstream in(it->path(), std::ios::binary);
                        entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
                    }
                }
                return entries;
            }

            // The entries of the worlds folder whose names mark unfinished work.
            std::vector<std::string> StagingEntries() const
            {
                // Reads the folder directly, since the world list hides staging folders. The
                // worlds folder must exist, because the iterator throws on a missing one.
                std::vector<std::string> found;
                for (const auto& entry : fs::directory_iterator(Platform(WorldStore::WorldsFolder)))
                    if (entry.path().filename().string().starts_with(WorldStore::StagingPrefix))
                        found.push_back(entry.path().filename().string());
                return found;
            }

            // Members are built before SetUp and destroyed after TearDown, so the store has its
            // data folder from its first call to its last.
            GameTests::UserDataFolder userData;
            GameTests::LightTemplates templates;
        };

        // The smallest world file the import tests need: the World root, the version that new
        // worlds carry as well, a name and an empty player list. The name "Imported" occurs once
        // in it, and the leftovers test relies on that when it swaps the name for another.
        const std::string validWorld =
            R"(<World Name="GameProject" Version="1.32"><Subsystems><Values Name="GameInfo"><Value Name="Name" Type="string" Value="Imported"/></Values><Values Name="Players"><Values Name="Players"/></Values></Subsystems></World>)";
    } // namespace

    TEST_F(WorldStoreTest, WorldNameRule)
    {
        // A name has 1 to 14 characters, and "Fourteen chars" sits exactly on the limit (8 + 1 +
        // 5). Spaces are allowed inside, even two in a row.
        for (const char* good : {"A", "7", "Fourteen chars", "My World 2", "a  b"})
            EXPECT_TRUE(WorldStore::IsWorldNameValid(good)) << good;
        // "Fifteen letters" is 7 + 1 + 7 = 15 characters of permitted kinds, so it fails on length
        // alone, while "Fifteen chars!!" breaks the character rule too. The accented letter shows
        // that letters outside ASCII are refused, and the tab that a space is the one blank
        // accepted.
        for (const char* bad : {"", "Fifteen chars!!", "Fifteen letters", " Lead", "Trail ", "Caf\xc3\xa9", "a-b",
                                "a.b", "a_b", "Tab\tname"})
            EXPECT_FALSE(WorldStore::IsWorldNameValid(bad)) << bad;
    }

    TEST_F(WorldStoreTest, SeedTexts)
    {
        // The character at index i is weighted with 1 + 29 * i, so the weights run 1, 30, 59 and
        // so on: 'a' is 97 * 1 and 'b' is 98 * 30, together 3037.
        EXPECT_EQ(WorldStore::SeedFromText("ab"), 3037);
        // Empty text takes its seed from the clock, so a seed of exactly 0 has a text of its own.
        EXPECT_EQ(WorldStore::SeedFromText(WorldStore::ZeroSeedText), 0);
        EXPECT_EQ(WorldStore::SeedFromText("a"), 97);
        // Characters count as UTF-16 code units.
        EXPECT_EQ(WorldStore::SeedFromText("\xc3\xa9x"), 233 + 120 * 30);
        // A long text wraps around in 32 bits instead of overflowing.
        std::string longText(100000, 'z');
        // The expected sum is built in unsigned arithmetic, which wraps modulo 2^32 by definition.
        // The true sum is about 1.8 * 10^13, far beyond 32 bits, and the same sum in signed
        // integers would be undefined behaviour.
        uint32_t sum = 0;
        for (uint32_t i = 0; i < longText.size(); ++i)
            sum += 122u * (1u + 29u * i);
        EXPECT_EQ(WorldStore::SeedFromText(longText), static_cast<int32_t>(sum));
        // No text: the clock in milliseconds.
        int32_t before = static_cast<int32_t>(Engine::Time::RealTime() * 1000.0);
        int32_t seed = WorldStore::SeedFromText("");
        EXPECT_GE(seed, before);
        EXPECT_LE(seed, static_cast<int32_t>(Engine::Time::RealTime() * 1000.0));
    }

    TEST_F(WorldStoreTest, UniqueDirectorySkipsFoldersAndFiles)
    {
        // The first name has no number, and numbering starts at 1: World, World1, World2.
        EXPECT_EQ(WorldStore::GetUniqueWorldDirectory(), "data:Worlds/World");
        FileStorage::CreateDirectory("data:Worlds/World");
        EXPECT_EQ(WorldStore::GetUniqueWorldDirectory(), "data:Worlds/World1");
        // A plain file occupies the name just as a folder does, because a directory could not be
        // created in its place.
        FileStorage::WriteAllText("data:Worlds/World1", "a file");
        EXPECT_EQ(WorldStore::GetUniqueWorldDirectory(), "data:Worlds/World2");
    }

    TEST_F(WorldStoreTest, CreateListRenameAndDelete)
    {
        std::string first = Create("Green Hills");
        std::string second = Create("Stone");
        EXPECT_NE(first, second);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Green Hills", "Stone"}));

        // The new world file: the project template, the current format, the settings, the folder and the
        // seed made from the seed text, and an empty player list.
        auto document =
            Entities::XmlHelpers::LoadXmlFromString(FileStorage::ReadAllText(first + "/" + WorldFile::FileName), false);
        pugi::xml_node root = document.Root();
        EXPECT_STREQ(root.name(), "World");
        EXPECT_STREQ(root.attribute("Name").value(), "GameProject");
        EXPECT_STREQ(root.attribute("Guid").value(), "00000000-0000-0000-0000-000000000010");
        EXPECT_STREQ(root.attribute("Version").value(), "1.32");
        Entities::ValueTree gameInfo;
        // The settings are stored as typed values in the GameInfo group, so they are loaded into a
        // value tree and read by key instead of being picked out of the XML by position.
        gameInfo.Load(WorldStore::GetGameInfoValues(root));
        EXPECT_EQ(gameInfo.GetValue<std::string>(Game::WorldInfoSubsystem::DirectoryKey), first);
        EXPECT_EQ(gameInfo.GetValue<int32_t>(Game::WorldInfoSubsystem::SeedKey), 3037);
        EXPECT_EQ(gameInfo.GetValue<std::string>(Game::WorldSettings::Keys::Seed), "ab");
        auto info = WorldStore::GetWorldInfo(first);
        EXPECT_EQ(info->FormatVersion, "1.32");
        EXPECT_TRUE(info->PlayerInfos.empty());
        EXPECT_GT(info->Size, 0);
        // The five minutes leave room for a slow run and coarse file times, while still ruling out
        // an unset or very old time.
        EXPECT_GT(info->LastSaveTime, std::chrono::system_clock::now() - std::chrono::minutes(5));

        // An invalid name leaves its new folder behind, empty, and so out of the list.
        EXPECT_THROW(Create(" bad"), Engine::InvalidOperationException);
        // World and World1 are taken, so the refused world had been given World2. The folder is
        // made before the name is checked, and its emptiness is what keeps the list at two worlds.
        EXPECT_TRUE(FileStorage::DirectoryExists("data:Worlds/World2"));
        EXPECT_EQ(Names().size(), 2u);

        // Renaming changes the name and nothing of the terrain.
        Game::WorldSettings renamed = info->WorldSettings;
        // Both the name and the seed are changed in the copy, and the file must take over the name
        // alone. A different seed would make new terrain that does not fit the chunks already
        // stored.
        renamed.Name = "Blue Hills";
        renamed.Seed = "changed";
        WorldStore::ChangeWorld(first, renamed);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Blue Hills", "Stone"}));
        EXPECT_EQ(WorldStore::GetWorldInfo(first)->WorldSettings.Seed, "ab");
        // Changing a world that does not exist is a quiet no-op: an exception here would fail the
        // test, and the list checked later shows no world by that name.
        WorldStore::ChangeWorld("data:Worlds/Missing", renamed);

        // Deleting removes everything and tells the listeners, also for a folder that is gone.
        std::vector<std::string> deleted;
        // The event is static and the listener writes to a local vector, so the token is needed to
        // take the listener off again before the test ends.
        auto token = WorldStore::WorldDeleted.Add([&](const std::string& d) { deleted.push_back(d); });
        FileStorage::CreateDirectory(second + "/Regions");
        FileStorage::WriteAllText(second + "/Regions/r.0.0", "chunks");
        WorldStore::DeleteWorld(second);
        // No such folder was ever made. The call neither throws nor skips the event, so listeners
        // may be told of a folder they have never seen.
        WorldStore::DeleteWorld("data:Worlds/Never");
        WorldStore::WorldDeleted.Remove(token);
        EXPECT_FALSE(FileStorage::DirectoryExists(second));
        EXPECT_EQ(deleted, (std::vector<std::string>{second, "data:Worlds/Never"}));
        EXPECT_EQ(Names(), (std::vector<std::string>{"Blue Hills"}));
    }

    // The backup follows changes of the game mode: entering Checkpoint makes it, staying there
    // does not touch it, and leaving deletes it.
    TEST_F(WorldStoreTest, CheckpointModeKeepsABackup)
    {
        std::string world = Create("Checks");
        // Starting from the stored settings keeps the name valid and limits the change to the game
        // mode.
        Game::WorldSettings settings = WorldStore::GetWorldInfo(world)->WorldSettings;
        settings.GameMode = Game::GameMode::Checkpoint;
        WorldStore::ChangeWorld(world, settings);
        // An assertion that stops the test, because reading the time of a missing file below would
        // throw and hide the real failure.
        ASSERT_TRUE(WorldStore::BackupExists(world, WorldStore::CheckpointBackupName));
        std::string backup = Platform(WorldStore::GetBackupPath(world, WorldStore::CheckpointBackupName));
        EXPECT_EQ(fs::path(backup).extension(), ".backup");

        // The same mode again leaves the backup alone.
        auto old = fs::last_write_time(backup) - std::chrono::hours(1);
        fs::last_write_time(backup, old);
        settings.Name = "Checks 2";
        WorldStore::ChangeWorld(world, settings);
        EXPECT_EQ(fs::last_write_time(backup), old);

        settings.GameMode = Game::GameMode::Hard;
        WorldStore::ChangeWorld(world, settings);
        EXPECT_FALSE(WorldStore::BackupExists(world, WorldStore::CheckpointBackupName));
    }

    // What counts as a world is decided by files: a tree of empty folders gives no description,
    // while one file of any kind gives one, with defaults for whatever cannot be read.
    TEST_F(WorldStoreTest, DescriptionsOfDamagedAndPartialWorlds)
    {
        // Only empty folders: not a world.
        FileStorage::CreateDirectory("data:Worlds/Hollow");
        FileStorage::CreateDirectory("data:Worlds/Hollow/Sub");
        // The null result matters to callers: a description has to be checked before use even when
        // the folder exists.
        EXPECT_EQ(WorldStore::GetWorldInfo("data:Worlds/Hollow"), nullptr);

        // Files without a world file: a world without version, settings or players.
        FileStorage::CreateDirectory("data:Worlds/NoFile");
        FileStorage::WriteAllText("data:Worlds/NoFile/Other.txt", "12345");
        auto noFile = WorldStore::GetWorldInfo("data:Worlds/NoFile");
        ASSERT_NE(noFile, nullptr);
        EXPECT_EQ(noFile->FormatVersion, "");
        EXPECT_EQ(noFile->WorldSettings.GameMode, Game::GameMode::Normal);
        // Five characters of text plus the three-byte mark that WriteAllText puts in front by
        // default make 8, so the size counts bytes on disk and not characters.
        EXPECT_EQ(noFile->Size, 8); // three bytes of byte-order mark

        // A world file that is not XML: logged, listed, with defaults.
        FileStorage::CreateDirectory("data:Worlds/Broken");
        FileStorage::WriteAllText("data:Worlds/Broken/World.xml", "<World><Subsys");
        // The capture starts here, after the folders above were described, so the count of 1
        // belongs to the broken file alone.
        GameTests::LogCapture log;
        auto broken = WorldStore::GetWorldInfo("data:Worlds/Broken");
        EXPECT_EQ(broken->FormatVersion, "");
        EXPECT_TRUE(broken->WorldSettings.Name.empty());
        EXPECT_EQ(log.Count("Could not read the world file"), 1);

        // No version attribute: the oldest format (its upgrade in memory fails without an entities section).
        FileStorage::CreateDirectory("data:Worlds/Ancient");
        // Well-formed XML with the right root, so the file is read. A missing version is taken as
        // "1.00", unlike the unreadable file above, whose version stays empty.
        FileStorage::WriteAllText("data:Worlds/Ancient/World.xml", "<World><Subsystems/></World>");
        EXPECT_EQ(WorldStore::GetWorldInfo("data:Worlds/Ancient")->FormatVersion, "1.00");

        WorldStore::RefreshWorldList();
        // NoFile, Broken and Ancient are listed and Hollow is not, so the list follows the same
        // rule as the single description.
        EXPECT_EQ(WorldStore::WorldInfos().size(), 3u);
    }

    // Repair tries its sources in order: a readable world file is kept, then the backup world file
    // is used, and with nothing left to build from it throws.
    TEST_F(WorldStoreTest, RepairWorldFile)
    {
        std::string world = Create("Repair");
        std::string path = world + "/" + WorldFile::FileName;
        std::string good = FileStorage::ReadAllText(path);

        // A valid world file is never touched.
        WorldStore::RepairWorldFile(world);
        EXPECT_EQ(FileStorage::ReadAllText(path), good);

        // A damaged one is replaced by the backup world file, which stays.
        WorldStore::BackupWorldFile(world);
        // Two kinds of damage: text that does not parse at all, and well-formed XML under the
        // wrong root. Checking just that the file parses would let the second one through.
        for (const char* damage : {"not xml at all", "<Other/>"})
        {
            FileStorage::WriteAllText(path, damage);
            WorldStore::RepairWorldFile(world);
            EXPECT_EQ(FileStorage::ReadAllText(path), good);
        }
        // The backup is copied and not moved. The second round of the loop already depends on
        // that, and so would a second repair in the game.
        EXPECT_TRUE(FileStorage::FileExists(world + "/" + WorldFile::BackupFileName));

        // Nothing to repair from.
        FileStorage::DeleteFile(world + "/" + WorldFile::BackupFileName);
        FileStorage::WriteAllText(path, "damaged");
        EXPECT_THROW(WorldStore::RepairWorldFile(world), Engine::InvalidOperationException);
    }

    // A folder with an old chunks file but no world file can still be rescued: a new world file is
    // written, with a position taken from the chunks that exist.
    TEST_F(WorldStoreTest, AnOldWorldWithItsChunksGetsANewWorldFile)
    {
        Tests::AddShippedContent();
        FileStorage::CreateDirectory("data:Worlds/Old");
        {
            auto chunks = FileStorage::OpenFile("data:Worlds/Old/" + std::string(Game::ChunkFileV2::FileName), 2);
            Game::ChunkFile::WriteDirectoryEntry(*chunks, 3, -2, 786444);
        }
        WorldStore::RepairWorldFile("data:Worlds/Old");
        auto document =
            Entities::XmlHelpers::LoadXmlFromString(FileStorage::ReadAllText("data:Worlds/Old/World.xml"), false);
        pugi::xml_node first = document.Root().child("Subsystems").child("Values").child("Value");
        // The directory lists the chunk at 3, -2. With chunks of 16 by 16 blocks, 3 * 16 = 48 and
        // -2 * 16 = -32 give its corner, so the position lies over terrain that exists.
        EXPECT_STREQ(first.attribute("Value").value(), "48,255,-32");
        // The rebuilt file is of the old chunks file's era: the format steps take it from there.
        EXPECT_EQ(WorldStore::GetWorldInfo("data:Worlds/Old")->FormatVersion, "1.25");
    }

    // Follows one world out through an export and in again twice, from the export and from a
    // backup. The name inside both archives is still "Travels", so the imports have to number
    // themselves.
    TEST_F(WorldStoreTest, ExportAndImportAWorld)
    {
        std::string world = Create("Travels");
        FileStorage::CreateDirectory(world + "/Regions");
        FileStorage::WriteAllText(world + "/Regions/Region.0.0", std::string(5000, 'x'));
        // The backup is made before the export so that the archive must carry it along. It is a
        // file of the world folder like the others.
        WorldStore::CreateBackup(world, "Before");
        std::stringstream archive;
        WorldStore::ExportWorld(world, archive);

        // Every file, the backup among them, under names relative to the world folder.
        EXPECT_EQ(EntryNames(archive), (std::vector<std::string>{"Before.backup", "Regions/Region.0.0", "World.xml"}));
        WorldStore::RefreshWorldList();
        std::string imported = WorldStore::ImportWorld(archive);
        EXPECT_NE(imported, world);
        // The region file is compared with the original on disk, because its text was written with
        // a byte-order mark that must survive the trip as well.
        EXPECT_EQ(FileStorage::ReadAllText(imported + "/Regions/Region.0.0"),
                  FileStorage::ReadAllText(world + "/Regions/Region.0.0"));
        // A second world of the same name would be one the player cannot tell from the first.
        EXPECT_EQ(WorldStore::GetWorldInfo(imported)->WorldSettings.Name, "Travels 2");
        EXPECT_EQ(WorldStore::GetWorldInfo(world)->WorldSettings.Name, "Travels");
        EXPECT_TRUE(WorldStore::BackupExists(imported, "Before"));

        // A backup made of another world is a world archive too.
        auto bytes = FileStorage::ReadAllBytes(WorldStore::GetBackupPath(world, "Before"));
        // The bytes are copied into a string by range, since the archive contains zero bytes at
        // which a C string would end.
        std::stringstream backup(std::string(bytes.begin(), bytes.end()));
        std::string fromBackup = WorldStore::ImportWorld(backup);
        // "Travels" and "Travels 2" are both taken by now, so the counter moves on to 3.
        EXPECT_EQ(WorldStore::GetWorldInfo(fromBackup)->WorldSettings.Name, "Travels 3");
    }

    // Needs no fixture: the result depends on the name and the list passed in, and no file is
    // touched.
    TEST(WorldNames, AnImportedWorldGetsANameNoOtherWorldHas)
    {
        struct Case
        {
            std::string name;
            std::vector<std::string> taken;
            std::string unique;
        };
        // The number and its space must fit into fourteen characters. "Fourteen chars" is cut to
        // its first 12, "Fourteen cha", and " 2" brings it back to 14; "Twelve chars" fits whole.
        // "Abc defghij k" cut to 12 would end in a space, which is dropped before " 2" is added,
        // giving "Abc defghij 2" without a double space.
        const Case cases[] = {
            {"Travels", {}, "Travels"},
            {"Travels", {"Other"}, "Travels"},
            {"Travels", {"Travels"}, "Travels 2"},
            {"Travels", {"Travels", "Travels 2", "Travels 3"}, "Travels 4"},
            // Fourteen characters at most: the name gives way to the number.
            {"Fourteen chars", {"Fourteen chars"}, "Fourteen cha 2"},
            {"Thirteen char", {"Thirteen char"}, "Thirteen cha 2"},
            {"Twelve chars", {"Twelve chars"}, "Twelve chars 2"},
            {"Abc defghij k", {"Abc defghij k"}, "Abc defghij 2"},
        };
        for (const Case& c : cases)
        {
            std::string unique = WorldStore::UniqueWorldName(c.name, c.taken);
            EXPECT_EQ(unique, c.unique) << c.name;
            // Numbering must not turn a valid name into an invalid one, for instance by exceeding
            // the length limit.
            EXPECT_EQ(WorldStore::IsWorldNameValid(unique), WorldStore::IsWorldNameValid(c.name)) << c.name;
        }
    }

    // Entry names come from the archive and must not lead out of the world folder. Refusal covers
    // the whole archive and not just the offending entry.
    TEST_F(WorldStoreTest, HostileArchivesAreRefusedAndLeaveNothing)
    {
        FileStorage::CreateDirectory("data:Worlds");
        FileStorage::CreateDirectory("data:Outside");
        struct Case
        {
            std::string name;
            const char* why;
        };
        // The last name uses backslashes, which are ordinary file name characters on some
        // platforms. The import treats them as separators everywhere, so this name counts as
        // climbing out too.
        for (const Case& c : {Case{"../Outside/World.xml", "parent"}, Case{"Regions/../../x", "nested parent"},
                              Case{"a\\..\\..\\x", "backslashes"}})
        {
            // The world file is valid and stands first, so the refusal can be due to the second
            // entry alone.
            auto archive = Archive({{"World.xml", validWorld}, {c.name, "payload"}});
            WorldStore::RefreshWorldList();
            EXPECT_THROW(WorldStore::ImportWorld(archive), Engine::InvalidOperationException) << c.why;
            EXPECT_FALSE(FileStorage::FileExists("data:Outside/World.xml")) << c.why;
            EXPECT_FALSE(FileStorage::FileExists("data:x")) << c.why;
            // Neither a half-filled world folder nor a staging folder may remain, and staging
            // folders would appear in this listing too.
            EXPECT_TRUE(FileStorage::ListDirectoryNames("data:Worlds").empty()) << c.why;
        }
        // Not a ZIP archive, and a ZIP archive without a world file.
        std::stringstream garbage("PK\x03\x04 this is no archive");
        EXPECT_ANY_THROW(WorldStore::ImportWorld(garbage));
        auto noWorld = Archive({{"Notes.txt", "hello"}});
        EXPECT_THROW(WorldStore::ImportWorld(noWorld), Engine::InvalidOperationException);
        // The entry has the right name but the wrong root element, so finding a World.xml does not
        // settle the matter; its content is examined.
        auto wrongRoot = Archive({{"World.xml", "<Settings/>"}});
        EXPECT_THROW(WorldStore::ImportWorld(wrongRoot), Engine::InvalidOperationException);
        EXPECT_TRUE(FileStorage::ListDirectoryNames("data:Worlds").empty());

        // Backslashes and leading separators written by other tools are fine.
        auto other = Archive({{"World.xml", validWorld}, {"Regions\\Region.1.1", "r"}});
        std::string directory = WorldStore::ImportWorld(other);
        // Read back with a forward slash: the backslash became a folder boundary and not a part of
        // the file name.
        EXPECT_EQ(FileStorage::ReadAllText(directory + "/Regions/Region.1.1"), "r");
    }

    // Archives of a few kilobytes or megabytes that would unpack into a gigabyte: the import refuses
    // each before it writes anything, with the limit in its message, and leaves no folder behind.
    TEST_F(WorldStoreTest, ArchivesThatWouldUnpackIntoFarMoreThanTheyHoldAreRefused)
    {
        FileStorage::CreateDirectory("data:Worlds");
        const std::string megabyte(Game::ZipArchive::RatioFreeSize, '\0');
        // A run of zeros deflates to a tiny part of its size, which is what lets a small archive
        // stand for about a gigabyte.
        const std::string packed = Tests::ZipBytes::Deflate(megabyte);
        const std::uint32_t crc = Tests::ZipBytes::Crc(megabyte);
        // Entries claiming 200 MB each, as many bytes given as their ratio needs; never unpacked.
        const std::uint32_t claimed = 200u << 20;
        // 200 MB is 209,715,200 bytes, and a 150th of that is 1,398,101 bytes. The claimed ratio
        // therefore stays near 150 to 1, and the refusal has to come from the total and not from
        // the ratio.
        const std::string claimBytes = std::string(claimed / 150, 'z');
        // A null message stands for the store's general "too large" text, which is composed at run
        // time. The archives are built by functions, so the big ones exist one at a time, while
        // their case runs.
        struct Case
        {
            const char* what;
            std::function<std::string()> make;
            const char* message;
        };
        const Case cases[] = {
            {"one entry listed 1,023 times",
             [&]
             {
                 Tests::ZipBytes zip;
                 zip.AddStored("World.xml", validWorld);
                 // Method 8 is deflate. The data is stored once and the index returned for it is
                 // used in 1,023 directory records below, so the archive stays small while its
                 // listing promises 1,023 files. The overlap is recognized and reported as such.
                 std::size_t big = zip.AddRaw("big.dat", 8, packed, crc, Game::ZipArchive::RatioFreeSize);
                 zip.Record(0);
                 for (int i = 0; i < 1023; ++i)
                     zip.Record(big, "Regions/big" + std::to_string(i) + ".dat");
                 return zip.Finish();
             },
             Game::ZipArchive::OverlapMessage},
            {"1,023 entries of a megabyte each",
             [&]
             {
                 Tests::ZipBytes zip;
                 zip.AddStored("World.xml", validWorld);
                 // Here the entries have data of their own, so nothing overlaps and each is small.
                 // It is their sum, 1,023 MB against the limit of 512 MB, that gets the archive
                 // refused.
                 for (int i = 0; i < 1023; ++i)
                     zip.AddRaw("Regions/p" + std::to_string(i) + ".dat", 8, packed, crc,
                                Game::ZipArchive::RatioFreeSize);
                 return zip.Finish();
             },
             nullptr},
            {"compressed sizes the file does not hold",
             [&]
             {
                 Tests::ZipBytes zip;
                 zip.AddStored("World.xml", validWorld);
                 std::size_t big = zip.AddRaw("big.dat", 8, packed, crc, claimed);
                 zip.Record(0);
                 // The directory record claims 2,097,152 compressed bytes, which makes the ratio a
                 // modest 100 to 1. The archive does not hold that many bytes, so a ratio check
                 // that trusted the claim would be misled. Without a name of its own the record
                 // keeps "big.dat".
                 zip.Record(big, std::nullopt, claimed / 100);
                 return zip.Finish();
             },
             "A ZIP entry claims more compressed bytes than the archive holds: big.dat"},
            {"three entries of 200 MB, each packed within the ratio",
             [&]
             {
                 Tests::ZipBytes zip;
                 zip.AddStored("World.xml", validWorld);
                 // Each entry is below the 256 MB allowed for one file, but 3 * 200 = 600 MB
                 // exceeds the 512 MB allowed for all.
                 for (int i = 0; i < 3; ++i)
                     zip.AddRaw("Regions/r" + std::to_string(i), 8, claimBytes, 0, claimed);
                 return zip.Finish();
             },
             nullptr},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            std::stringstream archive(c.make());
            try
            {
                // Caught by hand because the message is compared as well: it tells which of the
                // checks refused the archive, something the exception type alone would not show.
                WorldStore::ImportWorld(archive);
                ADD_FAILURE() << "imported";
            }
            catch (const std::exception& e)
            {
                EXPECT_EQ(std::string(e.what()),
                          c.message ? std::string(c.message) : WorldStore::ImportTooLargeMessage());
            }
            EXPECT_TRUE(FileStorage::ListDirectoryNames("data:Worlds").empty());
        }
        EXPECT_EQ(
            WorldStore::ImportTooLargeMessage(),
            "The world is larger than the game imports (512 MB at most, 256 MB a file), or packed to hide its size; "
            "nothing was imported.");

        // Two of the entries keep within the total: the import goes on to unpack them, and the data that
        // does not inflate fails it whole.
        Tests::ZipBytes two;
        // 2 * 200 = 400 MB passes the size checks, so this failure comes after unpacking has
        // begun, and the empty listing below proves that the staging folder is removed again.
        two.AddStored("World.xml", validWorld);
        for (int i = 0; i < 2; ++i)
            two.AddRaw("Regions/r" + std::to_string(i), 8, claimBytes, 0, claimed);
        std::stringstream archive(two.Finish());
        EXPECT_THROW(WorldStore::ImportWorld(archive), Engine::Exception);
        EXPECT_TRUE(FileStorage::ListDirectoryNames("data:Worlds").empty());
    }

    // A pack comes in only with its world: an archive whose world fails installs none of its packs,
    // wherever they stand in it.
    TEST_F(WorldStoreTest, AnArchiveWhoseWorldFailsInstallsNoneOfItsPacks)
    {
        FileStorage::CreateDirectory("data:Worlds");
        std::vector<std::string> imported;
        WorldStore::Content().ImportItem = [&](std::istream&, const std::string& extension, const std::string& name)
        { imported.push_back(name + extension); };
        auto make = [&](const std::string& world, bool breakWorld)
        {
            Tests::ZipBytes zip;
            // The pack stands before the world file, so an import that handled entries as they
            // come would have installed it before noticing the failure.
            zip.AddStored("Content/Autumn.cwtex", "texture bytes");
            if (breakWorld)
                zip.AddRaw("World.xml", 0, world, Tests::ZipBytes::Crc(world) ^ 1,
                           static_cast<std::uint32_t>(world.size()));
            else
                zip.AddStored("World.xml", world);
            return zip.Finish();
        };
        {
            std::stringstream archive(make(validWorld, true));
            EXPECT_THROW(WorldStore::ImportWorld(archive), Engine::FormatException);
        }
        {
            std::stringstream archive(make("<Settings/>", false));
            // The checksum is right this time and the content is wrong, which gives a different
            // exception type than damaged data does.
            EXPECT_THROW(WorldStore::ImportWorld(archive), Engine::InvalidOperationException);
        }
        EXPECT_TRUE(imported.empty());
        EXPECT_TRUE(FileStorage::ListDirectoryNames("data:Worlds").empty());
        // The counterpart: the same archive with a sound world does install the pack, so the empty
        // list above was not due to a hook that is never called.
        std::stringstream archive(make(validWorld, false));
        WorldStore::ImportWorld(archive);
        EXPECT_EQ(imported, std::vector<std::string>{"Autumn.cwtex"});
    }

    TEST_F(WorldStoreTest, ImportStopsAtThirtyWorlds)
    {
        FileStorage::CreateDirectory("data:Worlds");
        // 29 folders plus one import make 30, which shows that the limit lets the thirtieth world
        // in and refuses the next.
        for (int i = 0; i < 29; ++i)
        {
            std::string folder = "data:Worlds/Filler" + std::to_string(i);
            FileStorage::CreateDirectory(folder);
            // A folder without files is not listed as a world, so each filler needs one. It does
            // not need a world file to count toward the limit.
            FileStorage::WriteAllText(folder + "/Notes.txt", "x");
        }
        WorldStore::RefreshWorldList();
        auto archive = Archive({{"World.xml", validWorld}});
        WorldStore::ImportWorld(archive);
        WorldStore::RefreshWorldList();
        ASSERT_EQ(WorldStore::WorldInfos().size(), 30u);
        // The first import has read the stream, so it is rewound. Otherwise the second one could
        // fail for want of data and not because of the limit.
        archive.seekg(0);
        std::size_t folders = FileStorage::ListDirectoryNames("data:Worlds").size();
        EXPECT_THROW(WorldStore::ImportWorld(archive), Engine::InvalidOperationException);
        EXPECT_EQ(FileStorage::ListDirectoryNames("data:Worlds").size(), folders);
    }

    // The store knows packs through its hooks alone: one gives the file for a texture name on
    // export, another takes in the content entries on import.
    TEST_F(WorldStoreTest, ContentPacksTravelThroughTheHooks)
    {
        Game::WorldSettings settings = Settings("Packs");
        settings.BlocksTextureName = "Autumn.png";
        std::string world = WorldStore::CreateWorld(settings)->DirectoryName;
        FileStorage::CreateDirectory("data:Packs");
        // The encoding is given explicitly to keep the byte-order mark out, as the bytes are
        // compared exactly after the import.
        FileStorage::WriteAllText("data:Packs/Autumn.png", "texture bytes", Engine::TextEncoding::Utf8);

        // Without the pack managers the pack is left out with a warning and the export succeeds.
        {
            GameTests::LogCapture log;
            std::stringstream archive;
            WorldStore::ExportWorld(world, archive);
            EXPECT_TRUE(log.Contains("Autumn.png was left out"));
        }

        WorldStore::Content().TexturePackFile = [](const std::string& name) { return "data:Packs/" + name; };
        std::stringstream archive;
        WorldStore::ExportWorld(world, archive);
        std::vector<std::string> names = EntryNames(archive);
        // The extension of the file is exchanged for the one of its pack kind, so Autumn.png
        // travels as Autumn.cwtex.
        EXPECT_NE(std::find(names.begin(), names.end(), "Content/Autumn.cwtex"), names.end());

        // Importing hands each content entry to the pack managers; one that fails is skipped.
        std::vector<std::string> imported;
        WorldStore::Content().ImportItem =
            [&](std::istream& stream, const std::string& extension, const std::string& name)
        {
            // The handler refuses by throwing. The import catches that for the single entry and
            // logs it, so an unknown pack does not cost the player the world.
            if (extension != WorldStore::TexturePackExtension)
                throw Engine::InvalidOperationException("unknown kind");
            std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
            imported.push_back(name + extension + "=" + bytes);
        };
        archive.seekg(0);
        WorldStore::RefreshWorldList();
        std::string copy = WorldStore::ImportWorld(archive);
        EXPECT_EQ(imported, (std::vector<std::string>{"Autumn.cwtex=texture bytes"}));
        // Content entries go to the handler and are not unpacked into the world folder, where a
        // later export would pack them a second time.
        EXPECT_FALSE(FileStorage::DirectoryExists(copy + "/Content"));

        GameTests::LogCapture log;
        // A backslash in the name still marks the entry as content, and the handler above throws
        // for its extension.
        auto odd = Archive({{"World.xml", validWorld}, {"Content\\Strange.thing", "?"}});
        WorldStore::ImportWorld(odd);
        EXPECT_TRUE(log.Contains("Strange.thing of the world archive was not imported"));
    }

    // The same trip as with the hand-made hooks, this time with the game's own managers connected,
    // so it also covers the names and paths the two sides agree on.
    TEST_F(WorldStoreTest, TheGamesPackManagersSendAWorldsPacksAlongAndTakeThemBack)
    {
        // The folder has to exist before a pack can be written into it.
        FileStorage::CreateDirectory(Game::TexturePackManager::FolderName);
        Game::SkinPackManager::Initialize();
        Game::ExternalContentManager::ConnectWorldArchives();
        std::ostringstream png;
        Engine::ImageFile::Save(Engine::Image(64, 64, Engine::Color(200, 120, 40, 255)), png,
                                Engine::ImageFileFormat::Png, true);
        std::istringstream source(png.str());
        // The returned name, and not the one passed in, is what the settings and the later file
        // lookups must use.
        std::string pack = Game::TexturePackManager::ImportPack("Autumn", source);
        Game::WorldSettings settings = Settings("Packed");
        settings.BlocksTextureName = pack;
        std::string world = WorldStore::CreateWorld(settings)->DirectoryName;

        std::stringstream archive;
        WorldStore::ExportWorld(world, archive);
        std::vector<std::string> names = EntryNames(archive);
        EXPECT_NE(std::find(names.begin(), names.end(), "Content/Autumn.cwtex"), names.end());
        // Built-in skins have no file and travel by name only.
        EXPECT_EQ(WorldStore::Content().SkinFile("$WalkerMoss"), "");

        // Opened on a device without the pack, the archive installs it.
        Game::TexturePackManager::DeletePack(pack);
        ASSERT_FALSE(FileStorage::FileExists(Game::TexturePackManager::GetFileName(pack)));
        WorldStore::ImportWorld(archive);
        std::vector<std::uint8_t> bytes = FileStorage::ReadAllBytes(Game::TexturePackManager::GetFileName(pack));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), png.str());

        // An archive brings packs along, never a world inside the world.
        GameTests::LogCapture log;
        auto nested = Archive({{"World.xml", validWorld}, {"Content/Inner.cwworld", validWorld}});
        std::size_t folders = FileStorage::ListDirectoryNames("data:Worlds").size();
        WorldStore::ImportWorld(nested);
        // Exactly one folder more: the outer world came in, and the inner one neither became a
        // world nor stopped the import.
        EXPECT_EQ(FileStorage::ListDirectoryNames("data:Worlds").size(), folders + 1);
        EXPECT_TRUE(log.Contains("Inner.cwworld of the world archive was not imported"));
    }

    // Backups live inside the world folder that a restore replaces, so they have to be carried
    // over, including those made later than the one restored.
    TEST_F(WorldStoreTest, RestoringABackupKeepsEveryBackup)
    {
        std::string world = Create("Restore");
        FileStorage::WriteAllText(world + "/Data.txt", "old");
        WorldStore::CreateBackup(world, "One");
        WorldStore::CreateBackup(world, "Two");
        FileStorage::WriteAllText(world + "/Data.txt", "new");
        FileStorage::WriteAllText(world + "/Extra.txt", "extra");
        FileStorage::CreateDirectory(world + "/Sub");

        // An unknown backup name changes nothing and does not throw; the file still holds the
        // newer text.
        WorldStore::RestoreBackup(world, "Missing");
        EXPECT_EQ(FileStorage::ReadAllText(world + "/Data.txt"), "new");

        WorldStore::RestoreBackup(world, "One");
        EXPECT_EQ(FileStorage::ReadAllText(world + "/Data.txt"), "old");
        // A restore puts back the state of the backup instead of copying over the present one, so
        // files and folders added since then disappear, empty folders included.
        EXPECT_FALSE(FileStorage::FileExists(world + "/Extra.txt"));
        EXPECT_FALSE(FileStorage::DirectoryExists(world + "/Sub"));
        EXPECT_TRUE(WorldStore::BackupExists(world, "One"));
        EXPECT_TRUE(WorldStore::BackupExists(world, "Two"));
        WorldStore::DeleteBackup(world, "Two");
        EXPECT_FALSE(WorldStore::BackupExists(world, "Two"));
    }

    TEST_F(WorldStoreTest, DefaultWorldNamesComeFromTheContent)
    {
        Tests::AddShippedContent();
        // The store already started in SetUp, before the shipped content was added, so it starts
        // again to read the names from there.
        WorldStore::Initialize();
        // Stops at an empty list, for which the loop below would pass without checking anything.
        ASSERT_FALSE(WorldStore::DefaultWorldNames().empty());
        for (const std::string& name : WorldStore::DefaultWorldNames())
            EXPECT_TRUE(WorldStore::IsWorldNameValid(name)) << name;
    }

    TEST_F(WorldStoreTest, ADamagedBackupIsRefusedAndTheWorldStaysAsItWas)
    {
        std::string world = Create("Careful");
        FileStorage::CreateDirectory(world + "/Regions");
        FileStorage::WriteAllText(world + "/Regions/Region.0.0", std::string(3000, 'b'));
        WorldStore::CreateBackup(world, "Good");
        const auto good = FileStorage::ReadAllBytes(WorldStore::GetBackupPath(world, "Good"));
        // The world now differs from its good backup, so a restore that got part of the way before
        // failing would change the snapshot.
        FileStorage::WriteAllText(world + "/Regions/Region.0.0", "played since");

        struct Case
        {
            const char* What;
            std::vector<std::uint8_t> Bytes;
        };
        // Half of the file is missing, and with it the archive's directory, which stands at the
        // end.
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
        std::vector<std::uint8_t> flipped = good;
        // An entry starts with a 30-byte header and its name. For a name of 18 characters such as
        // "Regions/Region.0.0" and no extra field, the data begins at byte 48, so byte 60 falls
        // within it.
        flipped[60] ^= 0x55; // inside the first entry's data: its CRC-32 no longer matches
        std::stringstream noWorld = Archive({{"Regions/Region.0.0", "only chunks"}});
        std::string noWorldText = noWorld.str();
        const Case cases[] = {
            {"cut short", cut},
            {"a flipped byte", flipped},
            {"no world file", std::vector<std::uint8_t>(noWorldText.begin(), noWorldText.end())},
            {"empty", {}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.What);
            // The damaged backup is written before the snapshot is taken, so it belongs to the
            // state that must stay unchanged.
            FileStorage::WriteAllBytes(WorldStore::GetBackupPath(world, "Damaged"), c.Bytes);
            auto before = Snapshot(Platform(world));
            EXPECT_ANY_THROW(WorldStore::RestoreBackup(world, "Damaged"));
            // Compares names and contents of the whole folder, so neither a lost backup nor a
            // single altered byte can slip through.
            EXPECT_EQ(Snapshot(Platform(world)), before);
            EXPECT_TRUE(StagingEntries().empty());
            EXPECT_EQ(WorldStore::GetWorldInfo(world)->WorldSettings.Name, "Careful");
        }

        // The whole backup is restored, and every backup stays.
        WorldStore::RestoreBackup(world, "Good");
        EXPECT_EQ(FileStorage::ReadAllText(world + "/Regions/Region.0.0"), std::string(3000, 'b'));
        // A restore must not rewrite the backup it reads, so the bytes are compared with those
        // taken at the start.
        EXPECT_EQ(FileStorage::ReadAllBytes(WorldStore::GetBackupPath(world, "Good")), good);
        EXPECT_TRUE(WorldStore::BackupExists(world, "Damaged"));
        EXPECT_TRUE(StagingEntries().empty());
        EXPECT_EQ(Names(), (std::vector<std::string>{"Careful"}));
    }

    // A link inside a world is removed as a link. Following it while deleting would destroy files
    // that belong to something else.
    TEST_F(WorldStoreTest, DeletingFollowsNoLinkOutOfTheWorld)
    {
        // A folder and a file outside the worlds, and worlds holding links to them.
        FileStorage::CreateDirectory("data:Elsewhere/Inner");
        FileStorage::WriteAllText("data:Elsewhere/Inner/Keep.txt", "keep");
        FileStorage::WriteAllText("data:Elsewhere/File.txt", "keep too");
        const fs::path elsewhere = Platform("data:Elsewhere");
        const auto outside = Snapshot(elsewhere);
        auto addLinks = [&](const std::string& world)
        {
            FileStorage::CreateDirectory(world + "/Regions");
            // Three links, because each can go wrong in its own way: a linked folder at the top,
            // one further down that is met during the descent, and a linked file.
            fs::create_directory_symlink(elsewhere, Platform(world) + "/Linked");
            fs::create_directory_symlink(elsewhere / "Inner", Platform(world) + "/Regions/Nested");
            fs::create_symlink(elsewhere / "File.txt", Platform(world) + "/LinkedFile.txt");
        };

        struct Case
        {
            const char* What;
            std::function<void(const std::string&)> Delete;
            bool FolderStays;
        };
        // DeleteWorld takes the folder away too, while DeleteFiles empties it and leaves it
        // standing.
        const Case cases[] = {
            {"deleting the world", [](const std::string& w) { WorldStore::DeleteWorld(w); }, false},
            {"deleting its files", [](const std::string& w) { WorldStore::DeleteFiles(w, nullptr); }, true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.What);
            std::string world = Create("Linked");
            addLinks(world);
            c.Delete(world);
            EXPECT_EQ(Snapshot(elsewhere), outside);
            EXPECT_EQ(fs::exists(Platform(world)), c.FolderStays);
            if (c.FolderStays)
            {
                EXPECT_TRUE(fs::is_empty(Platform(world)));
            }
            // Clears the folder that DeleteFiles left. After the first case the world is already
            // gone, which DeleteWorld accepts.
            WorldStore::DeleteWorld(world);
        }

        // The files of a world described, packed and restored leave the linked folders out, and the
        // restore removes the links alone.
        std::string world = Create("Packed");
        addLinks(world);
        std::stringstream archive;
        WorldStore::ExportWorld(world, archive);
        // A linked file is packed as an entry under its own name, but linked folders are not
        // entered: nothing below Linked or Regions/Nested appears.
        EXPECT_EQ(EntryNames(archive), (std::vector<std::string>{"LinkedFile.txt", "World.xml"}));
        WorldStore::CreateBackup(world, "Plain");
        WorldStore::RestoreBackup(world, "Plain");
        EXPECT_EQ(Snapshot(elsewhere), outside);
        // fs::exists follows links, and the target was just shown to be intact, so false can only
        // mean that the link itself is gone.
        EXPECT_FALSE(fs::exists(Platform(world) + "/Linked"));

        // A world folder that is itself a link loses the link only.
        fs::create_directory_symlink(elsewhere, Platform("data:Worlds/Pointer"));
        WorldStore::DeleteWorld("data:Worlds/Pointer");
        // symlink_status looks at the link and not at its target, so a link left dangling would
        // still be noticed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Platform("data:Worlds/Pointer"))));
        EXPECT_EQ(Snapshot(elsewhere), outside);
    }

    TEST_F(WorldStoreTest, AnImportShowsAsAWorldOnlyOnceWhole)
    {
        // While the archive's content packs are taken in, the world's own files are already unpacked:
        // the world list and the worlds folder show nothing of it yet.
        Create("Existing");
        std::vector<std::string> listed;
        std::vector<std::string> folders;
        // The hook serves as a window into the running import: it is called while the world is
        // still in staging and records what the list and the folder show at that moment.
        WorldStore::Content().ImportItem = [&](std::istream&, const std::string&, const std::string&)
        {
            WorldStore::RefreshWorldList();
            for (const auto& info : WorldStore::WorldInfos())
                listed.push_back(info->WorldSettings.Name);
            // The staging folder is there and is skipped here by its prefix; a folder without the
            // prefix would look like a finished world.
            for (const std::string& name : FileStorage::ListDirectoryNames(WorldStore::WorldsFolder))
                if (!name.starts_with(WorldStore::StagingPrefix))
                    folders.push_back(name);
        };
        auto archive = Archive({{"World.xml", validWorld}, {"Content/Skin.cwskin", "skin"}});
        std::string imported = WorldStore::ImportWorld(archive);
        EXPECT_EQ(listed, (std::vector<std::string>{"Existing"}));
        // One content entry means one call of the hook, and the single name recorded is the folder
        // of "Existing".
        EXPECT_EQ(folders.size(), 1u);
        EXPECT_TRUE(StagingEntries().empty());
        EXPECT_EQ(Names(), (std::vector<std::string>{"Existing", "Imported"}));
        EXPECT_EQ(WorldStore::GetWorldInfo(imported)->WorldSettings.Name, "Imported");
    }

    // A stopped program leaves marked names behind, and starting the store decides for each
    // whether to delete it or to put it back.
    TEST_F(WorldStoreTest, LeftoversOfStoppedImportsAndRestoresAreClearedWhenTheStoreStarts)
    {
        const std::string worlds = WorldStore::WorldsFolder;
        auto writeWorld = [](const std::string& folder, const std::string& name)
        {
            FileStorage::CreateDirectory(folder);
            std::string xml = validWorld;
            // "Imported" has 8 characters, which is the length replaced, so the new name may be
            // shorter or longer.
            xml.replace(xml.find("Imported"), 8, name);
            FileStorage::WriteAllText(folder + "/" + WorldFile::FileName, xml);
        };
        const std::string kept = Create("Kept");
        // An import stopped half way: a whole world file already, in its staging folder.
        writeWorld(worlds + "/.partial-import-0a1b2c3d", "Half import");
        FileStorage::WriteAllText(worlds + "/.partial-import-0a1b2c3d/Regions.partial-12345678", "cut");
        // A restore stopped before the swap: the unpacked backup.
        writeWorld(worlds + "/.partial-restore-89abcdef", "Half restore");
        // A restore stopped between its two moves: the world moved aside, its replacement not yet in.
        writeWorld(worlds + "/.partial-replaced-Aside", "Aside");
        // A world imported in place by an earlier version, stopped while a file was being extracted.
        FileStorage::CreateDirectory(worlds + "/Broken/Regions");
        FileStorage::WriteAllText(worlds + "/Broken/Regions/Region.0.0", "r");
        FileStorage::WriteAllText(worlds + "/Broken/World.xml.partial-0badf00d", "<Wor");
        // A whole world with a file whose extraction was stopped.
        writeWorld(worlds + "/Whole", "Whole");
        FileStorage::CreateDirectory(worlds + "/Whole/Regions");
        FileStorage::WriteAllText(worlds + "/Whole/Regions/Region.1.1.partial-deadbeef", "cut");
        FileStorage::WriteAllText(worlds + "/Whole/Regions/Region.0.0", "whole");

        // Unfinished work counts as no world.
        EXPECT_EQ(Names(), (std::vector<std::string>{"", "Kept", "Whole"}));
        EXPECT_EQ(WorldStore::WorldInfos().size(), 3u);

        // Starting the store again plays the part of the next launch of the game.
        WorldStore::Initialize();
        EXPECT_TRUE(StagingEntries().empty());
        // Aside is back under the name that follows the prefix, because no folder of that name had
        // taken its place. Without this step, a restore stopped between its two moves would cost
        // the player the world.
        EXPECT_EQ(Names(), (std::vector<std::string>{"Aside", "Kept", "Whole"}));
        EXPECT_TRUE(FileStorage::DirectoryExists(worlds + "/Aside"));
        // Broken has an unfinished file and no world file, so it goes as a whole. Whole does have
        // its world file and loses just the cut-off region file.
        EXPECT_FALSE(FileStorage::DirectoryExists(worlds + "/Broken"));
        EXPECT_FALSE(FileStorage::FileExists(worlds + "/Whole/Regions/Region.1.1.partial-deadbeef"));
        EXPECT_EQ(FileStorage::ReadAllText(worlds + "/Whole/Regions/Region.0.0"), "whole");

        // A world moved aside whose replacement did take its place is deleted.
        writeWorld(worlds + "/.partial-replaced-" + FileStorage::GetFileName(kept), "Old kept");
        WorldStore::Initialize();
        EXPECT_TRUE(StagingEntries().empty());
        EXPECT_EQ(Names(), (std::vector<std::string>{"Aside", "Kept", "Whole"}));
    }
} // namespace WorldStoreTests
