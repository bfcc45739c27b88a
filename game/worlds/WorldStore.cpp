/*
 * Keeps the worlds of the user as folders below one worlds folder: it lists, creates, changes,
 * repairs, packs, imports, backs up and deletes them. A world is known by its folder path, and
 * most methods read the disk afresh; the shared state is one static record with the last listing,
 * the default names and the content hooks. Import and restore build their result in a staging
 * folder beside the worlds and move it into place once checked, so a failure leaves existing
 * worlds alone. Initialize runs first, since it clears what stopped work left; RefreshWorldList
 * must run before WorldInfos shows anything.
 */
#include "game/worlds/WorldStore.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/math/Vector3.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/serialization/TextForms.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/EntityNames.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"
#include "game/common/DataSizeFormat.h"
#include "game/common/ZipArchive.h"
#include "game/shell/AtomicFile.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/ChunkFile.h"
#include "game/terrain/RegionChunkStore.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"

using Engine::FileStorage;

namespace Game
{
    namespace
    {
        // State shared by the static methods. Nothing here takes a lock, so callers on several
        // threads have to keep their own order.
        struct Statics
        {
            // Held by pointer so that an entry keeps its address while the vector grows;
            // RefreshWorldList destroys the entries, so no pointer to one may be kept across it.
            std::vector<std::unique_ptr<WorldInfo>> WorldInfos;
            std::vector<std::string> DefaultWorldNames;
            WorldStore::ContentHooks Content;
        };

        // The record is built on the first call, not at program start, so static code elsewhere
        // can reach the hooks without depending on the order in which files are initialized.
        Statics& StoreStatics()
        {
            static Statics statics;
            return statics;
        }

        // The stream is closed when this returns, which lets a caller such as ChangeWorld replace
        // the same file while it still works with the loaded document.
        Entities::XmlDocument LoadXmlFile(const std::string& path)
        {
            std::unique_ptr<std::fstream> stream = FileStorage::OpenFile(path, 0);
            return Entities::XmlHelpers::LoadXml(*stream);
        }

        // Changes ASCII letters only, whatever the locale; the bytes of other UTF-8 characters lie
        // outside 'A' to 'Z' and pass through unchanged.
        std::string Lower(std::string text)
        {
            for (char& c : text)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            return text;
        }

        // Ignores case, so a backup whose extension was written in capitals is still kept out of
        // new backups and carried along by a restore.
        bool IsBackupFile(const std::string& path)
        {
            return Lower(FileStorage::GetExtension(path)) == WorldStore::BackupExtension;
        }

        // Written out by range because the standard character functions depend on the locale and
        // could let accented letters into a world name.
        bool IsAsciiLetterOrDigit(char16_t c)
        {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        }

        // Looks at direct children only and returns the first match, or an empty node if there is
        // none. An element without a name attribute reads as an empty string and is passed over
        // when a real name is sought.
        pugi::xml_node FindValuesNamed(pugi::xml_node parent, const char* name)
        {
            for (pugi::xml_node child = parent.child(Entities::Names::ValuesElement); child;
                 child = child.next_sibling(Entities::Names::ValuesElement))
                if (std::string_view(child.attribute(Entities::Names::NameAttribute).as_string()) == name)
                    return child;
            return pugi::xml_node();
        }

        // Steps from the root to the container section and then to the named tree. A missing
        // section and a missing tree end in the same exception, whose text the caller supplies, so
        // the returned node is never empty.
        pugi::xml_node FindSubsystemTree(pugi::xml_node root, const char* name, const char* missing)
        {
            pugi::xml_node section = root.child(Entities::Names::ContainerValuesElement);
            pugi::xml_node tree = section ? FindValuesNamed(section, name) : pugi::xml_node();
            if (!tree)
                throw Engine::InvalidOperationException(missing);
            return tree;
        }

        // Meant for use inside a catch block: an exception leaving here would replace the one the
        // caller is about to rethrow.
        void DeleteSilently(const std::string& directory)
        {
            try
            {
                if (FileStorage::DirectoryExists(directory))
                    FileStorage::DeleteDirectoryRecursive(directory);
            }
            catch (const std::exception&)
            {
                // The import's own error is the one to report.
            }
        }

        // True for a link of any kind, which is deleted itself and never followed.
        bool IsLink(const std::string& path)
        {
            // With an error code, a path that does not exist or cannot be read answers false
            // instead of throwing. symlink_status looks at the link itself, so a link whose target
            // is gone still counts as one.
            std::error_code error;
            std::string mapped = FileStorage::MapPath(path, false);
            return std::filesystem::symlink_status(mapped, error).type() == std::filesystem::file_type::symlink;
        }

        // The one test that separates unfinished work from worlds. The listing and the start-up
        // clearing both rely on it, so a world folder must not begin with this prefix.
        bool IsStagingName(std::string_view name)
        {
            return name.starts_with(WorldStore::StagingPrefix);
        }

        // A folder beside the worlds for work that must not show as a world until it is whole:
        // "<prefix><kind>-<random>".
        std::string NewStagingFolder(const std::string& parent, const char* kind)
        {
            static constexpr char digits[] = "0123456789abcdef";
            // The loop draws again until the name is free of a folder, a file and a link, the last
            // also when it points to nothing. The folder is created before the path is returned,
            // so the caller owns it and must move or delete it.
            std::random_device random;
            for (;;)
            {
                std::string name = std::string(WorldStore::StagingPrefix) + kind + "-";
                // Eight hex digits come from one 32-bit draw, lowest four bits first: 0x1234abcd
                // gives "dcba4321".
                for (uint32_t bits = random(), i = 0; i < 8; ++i, bits >>= 4)
                    name += digits[bits & 15];
                std::string path = FileStorage::CombinePaths(parent, name);
                if (!FileStorage::DirectoryExists(path) && !FileStorage::FileExists(path) && !IsLink(path))
                {
                    FileStorage::CreateDirectory(path);
                    return path;
                }
            }
        }

        // Deletes the files below the folder that pass the filter (a link is deleted, never what it
        // points to), and every sub-folder, deepest first; the folder itself stays.
        void DeleteBelow(const std::string& directory, const WorldStore::FileFilter& filter)
        {
            // Read from the file system itself: a link (to a folder, to a file or to nothing) is an
            // entry of its own, never the thing it names.
            std::vector<std::pair<std::string, bool>> entries;
            // The entries are gathered before anything is deleted, because removing files during a
            // directory walk may or may not show up in that walk.
            std::error_code error;
            std::filesystem::directory_iterator it(FileStorage::MapPath(directory, false), error);
            for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
            {
                // An entry whose kind cannot be read is taken as a file, so it is not descended
                // into.
                std::error_code kindError;
                bool folder = it->symlink_status(kindError).type() == std::filesystem::file_type::directory;
                entries.emplace_back(it->path().filename().string(), folder);
            }
            // An error also ends the loop early, so it is checked here: a partial list must not
            // pass for a whole one. Nothing directly in this folder has been deleted at this
            // point.
            if (error)
                throw Engine::IOException("Could not list the folder " + directory + ": " + error.message());
            for (const auto& [name, folder] : entries)
            {
                std::string path = FileStorage::CombinePaths(directory, name);
                if (folder)
                {
                    // The contents go first, since the folder itself is removed by the plain,
                    // non-recursive delete.
                    DeleteBelow(path, filter);
                    FileStorage::DeleteDirectory(path);
                }
                else if (!filter || filter(path))
                    FileStorage::DeleteFile(path);
            }
        }

        // The two folders trade places in one step where the file system can do it; elsewhere the
        // first folder is moved aside under the second's parent as "<prefix>replaced-<name>" while the
        // second takes its place, which the store's start puts back should the process stop between
        // the two moves.
        void SwapFolders(const std::string& staged, const std::string& directory)
        {
            std::string from = FileStorage::MapPath(staged, true);
            std::string to = FileStorage::MapPath(directory, true);
            // RENAME_EXCHANGE swaps two existing paths on one file system atomically, so at no
            // moment is the world folder missing. A refusal of any kind leads to the three moves
            // below.
            if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0)
                return;
            std::string aside = FileStorage::CombinePaths(FileStorage::GetDirectoryName(directory),
                                                          std::string(WorldStore::StagingPrefix) + "replaced-" +
                                                              FileStorage::GetFileName(directory));
            // Frees the name for the move. The world itself still stands at its own path here, so
            // what lies under this name is left from an earlier swap.
            if (FileStorage::DirectoryExists(aside))
                FileStorage::DeleteDirectoryRecursive(aside);
            FileStorage::MoveDirectory(directory, aside);
            try
            {
                FileStorage::MoveDirectory(staged, directory);
            }
            catch (...)
            {
                // Puts the world back before the error goes on; without this the caller would
                // report a failed restore and the world would be gone from its path until the next
                // start.
                FileStorage::MoveDirectory(aside, directory);
                throw;
            }
            // The new folder is already in place. This move gives both ways the same result: the
            // replaced files end up at the staged path, where the caller deletes them.
            FileStorage::MoveDirectory(aside, staged);
        }

        // Files below the folder whose names hold the staging prefix: what an extraction stopped
        // half way leaves.
        void ListStagingLeftovers(const std::string& directory, std::vector<std::string>& found)
        {
            for (const std::string& name : FileStorage::ListDirectoryNames(directory))
            {
                std::string sub = FileStorage::CombinePaths(directory, name);
                // Looks for the prefix anywhere in the name, not just at its start. A matching
                // folder is reported whole and not entered, so no path in the result lies below
                // another one.
                if (name.find(WorldStore::StagingPrefix) != std::string::npos)
                    found.push_back(sub);
                else if (!IsLink(sub))
                    ListStagingLeftovers(sub, found);
            }
            for (const std::string& name : FileStorage::ListFileNames(directory))
                if (name.find(WorldStore::StagingPrefix) != std::string::npos)
                    found.push_back(FileStorage::CombinePaths(directory, name));
        }

        // The path of a file below the world folder, as an archive entry name.
        std::string EntryName(const std::string& directory, const std::string& path)
        {
            // The path must start with the folder text exactly as ListFiles built it. For folder
            // "a/World" the file "a/World/x/y" leaves "/x/y", and dropping the leading slash gives
            // the entry name "x/y".
            if (path.compare(0, directory.size(), directory) != 0)
                throw Engine::InvalidOperationException("File lies outside the world folder: " + path);
            std::string name = path.substr(directory.size());
            name.erase(0, name.find_first_not_of('/'));
            return name;
        }

        void AddFileEntry(ZipArchive& archive, const std::string& entryName, const std::string& path)
        {
            std::unique_ptr<std::fstream> file = FileStorage::OpenFile(path, 0);
            archive.AddEntry(entryName, *file);
        }
    } // namespace

    // Returns the live record, so the hooks are set by assigning through it. A hook left unset
    // does not stop an export or import: its packs are left out with a warning and the world still
    // goes through.
    WorldStore::ContentHooks& WorldStore::Content()
    {
        return StoreStatics().Content;
    }

    // Each part handles its own failure with a warning, so a missing name list or a folder that
    // cannot be made does not stop the others. The folder comes first because the clearing step
    // returns at once without it.
    void WorldStore::Initialize()
    {
        try
        {
            // Desktop systems have no cloud backup of the user data folder to keep the worlds out of.
            if (!FileStorage::DirectoryExists(WorldsFolder))
                FileStorage::CreateDirectory(WorldsFolder);
        }
        catch (const std::exception& e)
        {
            Engine::Log::Warning(std::string("The worlds folder could not be prepared: ") + e.what());
        }
        ClearLeftovers();
        std::vector<std::string> names;
        try
        {
            std::string text = Engine::ContentCache::Get<std::string>(DefaultWorldNamesContent);
            std::size_t start = 0;
            while (start <= text.size())
            {
                // Splits at either line-end character and drops empty pieces, so both styles of
                // line end work. "Alpha\r\nBeta" gives "Alpha" at 0 to 5, an empty piece at 6 that
                // is skipped, then "Beta" from 7 to 11.
                std::size_t end = text.find_first_of("\r\n", start);
                if (end == std::string::npos)
                    end = text.size();
                if (end > start)
                    names.push_back(text.substr(start, end - start));
                start = end + 1;
            }
        }
        catch (const std::exception& e)
        {
            Engine::Log::Warning(std::string("The default world names could not be read: ") + e.what());
        }
        // Stored even after a failure, in which case the list is empty; code that picks a name
        // from it has to allow for that.
        StoreStatics().DefaultWorldNames = std::move(names);
    }

    // Works in two passes: first the staging folders beside the worlds, then leftovers inside the
    // worlds. It must run while no import or restore is under way, because it cannot tell a
    // staging folder in use from an abandoned one.
    void WorldStore::ClearLeftovers()
    {
        if (!FileStorage::DirectoryExists(WorldsFolder))
            return;
        // Wraps each piece of work on its own, so that one folder that cannot be read or deleted
        // costs a warning and the rest are still handled.
        auto attempt = [](const std::string& what, const std::function<void()>& action)
        {
            try
            {
                action();
            }
            catch (const std::exception& e)
            {
                Engine::Log::Warning("Could not clear " + what + ": " + e.what());
            }
        };
        std::vector<std::string> names;
        attempt(WorldsFolder, [&] { names = FileStorage::ListDirectoryNames(WorldsFolder); });
        const std::string replaced = std::string(StagingPrefix) + "replaced-";
        for (const std::string& name : names)
        {
            std::string path = FileStorage::CombinePaths(WorldsFolder, name);
            if (!IsStagingName(name))
                continue;
            attempt(path,
                    [&]
                    {
                        // A world moved aside by a restore that stopped before its replacement took
                        // its place goes back; any other staging folder is an unfinished import or
                        // restore, or a replaced world.
                        std::string world = FileStorage::CombinePaths(WorldsFolder, name.substr(replaced.size()));
                        // The world goes back only if nothing stands at its old path. If "World"
                        // exists, the second move of the swap had succeeded and the folder set
                        // aside is the replaced version, so it falls through to the deletion
                        // below.
                        if (name.starts_with(replaced) && name.size() > replaced.size() &&
                            !FileStorage::DirectoryExists(world) && !FileStorage::FileExists(world) && !IsLink(path))
                        {
                            Engine::Log::Warning("Putting back the world " + world + " that a restore had moved aside.");
                            // A rename keeps the files as they are. The second pass then sees the
                            // world like any other, because the folder is listed again after this
                            // loop.
                            FileStorage::MoveDirectory(path, world);
                            return;
                        }
                        Engine::Log::Information("Clearing the unfinished world work " + path + ".");
                        FileStorage::DeleteDirectoryRecursive(path);
                    });
        }
        // Listed again because the first pass may have put worlds back under their own names.
        attempt(WorldsFolder, [&] { names = FileStorage::ListDirectoryNames(WorldsFolder); });
        for (const std::string& name : names)
        {
            std::string directory = FileStorage::CombinePaths(WorldsFolder, name);
            if (IsStagingName(name) || IsLink(directory))
                continue;
            attempt(directory,
                    [&]
                    {
                        std::vector<std::string> leftovers;
                        ListStagingLeftovers(directory, leftovers);
                        // A world without leftovers is not examined further, so a damaged one is
                        // never deleted here just for being damaged.
                        if (leftovers.empty())
                            return;
                        // A world that an earlier version imported in place and that stopped half
                        // way: files cut short, no world file and nothing to keep.
                        std::vector<std::string> files;
                        ListFiles(directory, &files, nullptr, nullptr);
                        // One of three things is enough to keep the folder: a readable world file,
                        // a readable copy of it, or at least one backup archive. With any of them
                        // the world can still be opened, repaired or restored, so only the
                        // leftovers go.
                        bool keep = IsXmlFileWithRoot(FileStorage::CombinePaths(directory, WorldFile::FileName),
                                                      WorldFile::RootElement) ||
                                    IsXmlFileWithRoot(FileStorage::CombinePaths(directory, WorldFile::BackupFileName),
                                                      WorldFile::RootElement) ||
                                    std::any_of(files.begin(), files.end(), IsBackupFile);
                        if (!keep)
                        {
                            Engine::Log::Information("Clearing the half imported world " + directory + ".");
                            FileStorage::DeleteDirectoryRecursive(directory);
                            return;
                        }
                        for (const std::string& leftover : leftovers)
                        {
                            // The link test matters because a link to a folder also passes for a
                            // folder; it is sent to the file delete so that only the link goes.
                            if (FileStorage::DirectoryExists(leftover) && !IsLink(leftover))
                                FileStorage::DeleteDirectoryRecursive(leftover);
                            else
                                FileStorage::DeleteFile(leftover);
                        }
                    });
        }
    }

    const std::vector<std::string>& WorldStore::DefaultWorldNames()
    {
        return StoreStatics().DefaultWorldNames;
    }

    // Shows the listing as RefreshWorldList last left it. Creating or importing a world does not
    // add to it here, so a caller that needs the new entry has to refresh.
    const std::vector<std::unique_ptr<WorldInfo>>& WorldStore::WorldInfos()
    {
        return StoreStatics().WorldInfos;
    }

    // Rebuilds the list from disk and destroys the old entries first, so references taken from
    // WorldInfos end here. A folder without files yields no entry, while one whose world file
    // cannot be read still appears with its size and time.
    void WorldStore::RefreshWorldList()
    {
        auto& list = StoreStatics().WorldInfos;
        list.clear();
        if (!FileStorage::DirectoryExists(WorldsFolder))
            return;
        for (const std::string& name : FileStorage::ListDirectoryNames(WorldsFolder))
        {
            // Imports and restores under way, or stopped, are no worlds.
            if (IsStagingName(name))
                continue;
            if (std::unique_ptr<WorldInfo> info = GetWorldInfo(FileStorage::CombinePaths(WorldsFolder, name)))
                list.push_back(std::move(info));
        }
    }

    // Accepts 1 to 14 UTF-16 units of ASCII letters, digits and spaces, with a letter or digit at
    // both ends. "New World 2" passes with 11 units; "World " fails on its last unit. The empty
    // test must come first, because front and back need at least one unit.
    bool WorldStore::IsWorldNameValid(std::string_view name)
    {
        std::u16string units = Engine::TextForms::Utf8ToUtf16(name);
        if (units.empty() || units.size() > 14)
            return false;
        if (!IsAsciiLetterOrDigit(units.front()) || !IsAsciiLetterOrDigit(units.back()))
            return false;
        return std::all_of(units.begin(), units.end(), [](char16_t c) { return IsAsciiLetterOrDigit(c) || c == u' '; });
    }

    // Turns the typed seed into a number. The same text gives the same number each time, whereas
    // an empty text takes the clock in milliseconds and so cannot be repeated. One special text
    // stands for the seed 0.
    int32_t WorldStore::SeedFromText(std::string_view seed)
    {
        if (seed.empty())
            return static_cast<int32_t>(std::trunc(Engine::Time::RealTime() * 1000.0));
        if (seed == ZeroSeedText)
            return 0;
        std::u16string units = Engine::TextForms::Utf8ToUtf16(seed);
        uint32_t sum = 0;
        // Each unit is weighted by its position, 1, 30, 59 and so on, so order counts: "AB" gives
        // 65 + 66 * 30 = 2045 and "BA" gives 66 + 65 * 30 = 2016. The sum is unsigned so that long
        // texts wrap around instead of overflowing. Changing the formula would change the land
        // that existing seed texts produce.
        for (std::size_t i = 0; i < units.size(); ++i)
            sum += static_cast<uint32_t>(units[i]) * (1u + 29u * static_cast<uint32_t>(i));
        return static_cast<int32_t>(sum);
    }

    // Returns the first free path among "World", "World1" up to "World999", so the number of a
    // deleted world is used again. Nothing is reserved: the caller has to create or move a folder
    // there right away, before asking for another.
    std::string WorldStore::GetUniqueWorldDirectory()
    {
        const std::string base = FileStorage::CombinePaths(WorldsFolder, "World");
        std::string stem = FileStorage::CombinePaths(FileStorage::GetDirectoryName(base),
                                                     FileStorage::GetFileNameWithoutExtension(base));
        std::string extension = FileStorage::GetExtension(base);
        for (int n = 0; n < 1000; ++n)
        {
            std::string candidate = stem + (n == 0 ? std::string() : std::to_string(n)) + extension;
            if (!FileStorage::DirectoryExists(candidate) && !FileStorage::FileExists(candidate))
                return candidate;
        }
        throw Engine::InvalidOperationException("No free world folder name is left at " + base);
    }

    std::unique_ptr<WorldInfo> WorldStore::CreateWorld(const WorldSettings& settings)
    {
        std::string directory = GetUniqueWorldDirectory();
        FileStorage::CreateDirectory(directory);
        if (!IsWorldNameValid(settings.Name))
            throw Engine::InvalidOperationException("Invalid world name: " + settings.Name);
        int32_t seed = SeedFromText(settings.Seed);

        // The settings are saved first and the folder and seed are added to the same tree, so the
        // number worked out above is stored under its own key for later reading.
        Entities::ValueTree gameInfo;
        settings.Save(gameInfo, false);
        gameInfo.SetValue(WorldInfoSubsystem::DirectoryKey, directory);
        gameInfo.SetValue(WorldInfoSubsystem::SeedKey, seed);
        Entities::ValueTree players;
        // GetWorldInfo treats a missing player list as an error, so a new world starts with an
        // empty one.
        players.SetValue(WorldFile::PlayersListKey, std::make_shared<Entities::ValueTree>());

        const Entities::TemplateTypeSet& types = *ContentTableManager::Database();
        const Entities::TemplateObject* project =
            types.Database()->FindObjectByName(WorldFile::ProjectTemplateName, types.ContainerTemplateType(), true);
        // Builds the same layout that the readers walk: root, container section, then one named
        // values element each for game information and players. GetGameInfoValues and
        // GetPlayersValues throw if either is absent.
        pugi::xml_document document;
        pugi::xml_node root = document.append_child(WorldFile::RootElement);
        Entities::XmlHelpers::SetAttributeValue<Engine::Guid>(root, Entities::Names::IdAttribute, project->Id());
        Entities::XmlHelpers::SetAttributeText(root, Entities::Names::NameAttribute, project->Name());
        Entities::XmlHelpers::SetAttributeText(root, WorldFile::VersionAttribute,
                                               WorldVersionManager::CurrentWorldFormatVersion());
        pugi::xml_node section = root.append_child(Entities::Names::ContainerValuesElement);
        pugi::xml_node gameInfoElement = section.append_child(Entities::Names::ValuesElement);
        gameInfoElement.append_attribute(Entities::Names::NameAttribute).set_value(WorldFile::GameInfoName);
        gameInfo.Save(gameInfoElement);
        pugi::xml_node playersElement = section.append_child(Entities::Names::ValuesElement);
        playersElement.append_attribute(Entities::Names::NameAttribute).set_value(WorldFile::PlayersName);
        players.Save(playersElement);
        AtomicFile::WriteXml(FileStorage::CombinePaths(directory, WorldFile::FileName), root);
        // Read back from disk instead of built from the settings, so the caller gets exactly what
        // a later listing would show.
        return GetWorldInfo(directory);
    }

    // Lays new settings over the stored ones and keeps the checkpoint backup in step with the game
    // mode. A folder without a world file is left alone without an error.
    void WorldStore::ChangeWorld(const std::string& directory, const WorldSettings& settings)
    {
        std::string path = FileStorage::CombinePaths(directory, WorldFile::FileName);
        if (!FileStorage::FileExists(path))
            return;
        Entities::XmlDocument document = LoadXmlFile(path);
        pugi::xml_node element = GetGameInfoValues(document.Root());
        Entities::ValueTree tree;
        // The whole tree is loaded and the settings are saved into it, so values that the settings
        // do not write, such as those of other code, survive the change.
        tree.Load(element);
        // Has to be read before the next line overwrites it in the tree.
        int32_t oldMode = WorldSettings::ReadEnumerationValue(tree, WorldSettings::Keys::GameMode);
        settings.Save(tree, true);
        // Emptied first, because saving adds elements; the old values would otherwise stand beside
        // the new ones.
        while (pugi::xml_node child = element.first_child())
            element.remove_child(child);
        tree.Save(element);
        AtomicFile::WriteXml(path, document.Root());
        // Runs after the world file is written, so a new checkpoint already holds the new mode. An
        // unchanged mode leaves the checkpoint as it is; a change between two other modes ends in
        // DeleteBackup, which does nothing without a file.
        if (static_cast<int32_t>(settings.GameMode) != oldMode)
        {
            if (settings.GameMode == GameMode::Checkpoint)
                CreateBackup(directory, CheckpointBackupName);
            else
                DeleteBackup(directory, CheckpointBackupName);
        }
    }

    bool WorldStore::IsWorldWritable(const std::string& directory)
    {
        // A folder not made yet is made where its parents are (and fails there if it cannot be).
        auto writable = [](const std::string& folder)
        {
            // AT_EACCESS asks for the effective user, the one file operations will really run as.
            // A missing folder sets ENOENT and counts as writable; other failures, such as a
            // read-only file system, count as not writable.
            return faccessat(AT_FDCWD, FileStorage::MapPath(folder, false).c_str(), W_OK, AT_EACCESS) == 0 ||
                   errno == ENOENT;
        };
        if (!writable(directory))
            return false;
        // The region folder has permissions of its own, so a writable world folder says nothing
        // about it. The permissions of single files are not looked at.
        std::string regions = FileStorage::CombinePaths(directory, std::string(RegionChunkStore::FolderName));
        return !FileStorage::DirectoryExists(regions) || writable(regions);
    }

    void WorldStore::DeleteWorld(const std::string& directory)
    {
        // Links inside are deleted, never followed; a world folder that is itself a link loses just
        // the link.
        if (FileStorage::DirectoryExists(directory) || IsLink(directory))
            FileStorage::DeleteDirectoryRecursive(directory);
        // Raised after the deletion, so listeners find the folder gone. It is also raised when
        // there was nothing to delete, but not when the deletion throws.
        WorldDeleted.Raise(directory);
    }

    // Tries three sources in order: the world file if it is readable, its backup copy, and last a
    // fresh file from the template. The last way brings back a start position only; the name, seed
    // and other settings are then those of the template. It throws when no source works.
    void WorldStore::RepairWorldFile(const std::string& directory)
    {
        std::string worldPath = FileStorage::CombinePaths(directory, WorldFile::FileName);
        if (IsXmlFileWithRoot(worldPath, WorldFile::RootElement))
            return;
        Engine::Log::Warning("The world file is damaged or missing: " + worldPath);
        std::string backupPath = FileStorage::CombinePaths(directory, WorldFile::BackupFileName);
        if (IsXmlFileWithRoot(backupPath, WorldFile::RootElement))
        {
            AtomicFile::Copy(backupPath, worldPath);
            return;
        }
        std::string chunksPath = FileStorage::CombinePaths(directory, std::string(ChunkFileV2::FileName));
        // Without chunks there is no land to attach a new world file to, so a rebuilt one would
        // only hide that the world is lost.
        if (!FileStorage::FileExists(chunksPath))
            throw Engine::InvalidOperationException(
                "The world cannot be repaired: no world file, no backup and no chunks.");
        try
        {
            pugi::xml_document document;
            // The cached template is shared by its users, so it is copied into a document of its
            // own before the position is changed.
            document.append_copy(Engine::ContentCache::GetXml(WorldTemplateContent));
            ChunkFile::DirectoryEntry entry;
            {
                std::unique_ptr<std::fstream> chunks = FileStorage::OpenFile(chunksPath, 0);
                entry = ChunkFile::ReadDirectoryEntry(*chunks);
            }
            // The first chunk of the file is land the world had: a player starts above it.
            Engine::Vector3 position(16.0f * static_cast<float>(entry.X), 255.0f, 16.0f * static_cast<float>(entry.Z));
            // Takes the first value of the first values element, whatever its name, so the
            // template must keep the position in that place. pugixml hands on empty nodes, so one
            // test at the end covers each missing level.
            pugi::xml_node value = document.document_element()
                                       .child(Entities::Names::ContainerValuesElement)
                                       .child(Entities::Names::ValuesElement)
                                       .child(Entities::Names::ValueElement);
            if (!value)
                throw Engine::InvalidOperationException("The world template has no value to hold a position.");
            Entities::XmlHelpers::SetAttributeText(value, Entities::Names::ValueAttribute,
                                                   Engine::ValueTextConverter::ToText(position));
            AtomicFile::WriteXml(worldPath, document.document_element());
        }
        catch (const std::exception&)
        {
            throw Engine::InvalidOperationException("The world file could not be rebuilt.");
        }
    }

    // Copies the world file without looking at it. It belongs after a check such as
    // RepairWorldFile, since a damaged file would otherwise replace the good copy that a repair
    // depends on.
    void WorldStore::BackupWorldFile(const std::string& directory)
    {
        std::string worldPath = FileStorage::CombinePaths(directory, WorldFile::FileName);
        if (FileStorage::FileExists(worldPath))
            AtomicFile::Copy(worldPath, FileStorage::CombinePaths(directory, WorldFile::BackupFileName));
    }

    // Removes the temporary files that a stopped write leaves beside the world file and its copy.
    // The link test also catches a link that points to nothing, which does not count as an
    // existing file.
    void WorldStore::DeleteSaveLeftovers(const std::string& directory)
    {
        for (const char* name : {WorldFile::FileName, WorldFile::BackupFileName})
        {
            std::string path = FileStorage::CombinePaths(directory, std::string(name) + AtomicFile::TemporarySuffix);
            if (FileStorage::FileExists(path) || IsLink(path))
                FileStorage::DeleteFile(path);
        }
    }

    // The node belongs to the document of the given root and is valid only as long as that
    // document lives; the same holds for the players below.
    pugi::xml_node WorldStore::GetGameInfoValues(pugi::xml_node root)
    {
        return FindSubsystemTree(root, WorldFile::GameInfoName, "The world file holds no game information.");
    }

    pugi::xml_node WorldStore::GetPlayersValues(pugi::xml_node root)
    {
        return FindSubsystemTree(root, WorldFile::PlayersName, "The world file holds no players.");
    }

    // Used as the test for a usable world file. Anything thrown while opening or parsing gives
    // false, the same as a missing file. Only the root name is compared, so true does not promise
    // that game information or players are present.
    bool WorldStore::IsXmlFileWithRoot(const std::string& path, const char* rootName)
    {
        if (!FileStorage::FileExists(path))
            return false;
        try
        {
            Entities::XmlDocument document = LoadXmlFile(path);
            return std::string_view(document.Root().name()) == rootName;
        }
        catch (const std::exception&)
        {
            return false;
        }
    }

    // Adds to the two lists without clearing them; either may be null when it is not wanted. The
    // filter applies to files alone, and an empty one accepts them all. The start folder itself is
    // not listed.
    void WorldStore::ListFiles(const std::string& directory, std::vector<std::string>* files,
                               std::vector<std::string>* folders, const FileFilter& filter)
    {
        for (const std::string& name : FileStorage::ListDirectoryNames(directory))
        {
            std::string sub = FileStorage::CombinePaths(directory, name);
            // A link to a folder is not part of the world: its files are not listed, sized, packed
            // or deleted.
            if (IsLink(sub))
                continue;
            ListFiles(sub, files, folders, filter);
            if (folders)
                folders->push_back(sub);
        }
        if (!files)
            return;
        for (const std::string& name : FileStorage::ListFileNames(directory))
        {
            std::string path = FileStorage::CombinePaths(directory, name);
            if (!filter || filter(path))
                files->push_back(path);
        }
    }

    // An empty filter removes every file and sub-folder but leaves the folder itself standing.
    void WorldStore::DeleteFiles(const std::string& directory, const FileFilter& filter)
    {
        DeleteBelow(directory, filter);
    }

    std::unique_ptr<WorldInfo> WorldStore::GetWorldInfo(const std::string& directory)
    {
        return GetWorldInfo(directory, WorldVersionManager::Converters());
    }

    // Returns null only for a folder without files. Later trouble is logged and the information
    // gathered so far is returned, so a damaged world still shows up with its size and time. The
    // converters are a parameter so that a caller can supply a list of its own.
    std::unique_ptr<WorldInfo> WorldStore::GetWorldInfo(const std::string& directory,
                                                        const WorldVersionManager::ConverterList& converters)
    {
        auto info = std::make_unique<WorldInfo>();
        info->DirectoryName = directory;
        std::vector<std::string> files;
        ListFiles(directory, &files, nullptr, nullptr);
        if (files.empty())
            return nullptr;
        for (const std::string& file : files)
        {
            try
            {
                // The newest file time stands for the last save. The size counts every listed
                // file, backups included, since no filter was given. A file that fails here is
                // skipped and the rest are still counted.
                auto time = FileStorage::GetFileTime(file);
                if (time > info->LastSaveTime)
                    info->LastSaveTime = time;
                info->Size += FileStorage::GetFileSize(file);
            }
            catch (const std::exception& e)
            {
                Engine::Log::Error("Could not read the file " + file + ": " + e.what());
            }
        }
        std::string path = FileStorage::CombinePaths(directory, WorldFile::FileName);
        if (!FileStorage::FileExists(path))
            return info;
        try
        {
            Entities::XmlDocument document = LoadXmlFile(path);
            pugi::xml_node root = document.Root();
            // Read before the upgrade, so it tells the version on disk and not the one the upgrade
            // arrives at.
            info->FormatVersion = WorldVersionManager::VersionOf(root);
            // Changes only the document in memory; nothing is written back, so listing a world
            // leaves an old one untouched. It must come before the reads below, which expect the
            // current layout.
            WorldVersionManager::UpgradeWorldXml(root, converters);
            Entities::ValueTree tree;
            tree.Load(GetGameInfoValues(root));
            info->WorldSettings.Load(tree);
            if (tree.ContainsKey(WorldInfoSubsystem::SeedKey))
                info->SeedNumber = tree.GetValue<int32_t>(WorldInfoSubsystem::SeedKey, 0);
            pugi::xml_node list = FindValuesNamed(GetPlayersValues(root), WorldFile::PlayersListKey);
            if (!list)
                throw Engine::InvalidOperationException("The world file holds no player list.");
            for (pugi::xml_node record = list.first_child(); record; record = record.next_sibling())
            {
                if (record.type() != pugi::node_element)
                    continue;
                // Each record gets an entry even if it holds no skin value, so the number of
                // entries matches the number of stored players.
                PlayerInfo& player = info->PlayerInfos.emplace_back();
                for (pugi::xml_node value = record.child(Entities::Names::ValueElement); value;
                     value = value.next_sibling(Entities::Names::ValueElement))
                {
                    if (std::string_view(value.attribute(Entities::Names::NameAttribute).as_string()) ==
                        WorldFile::SkinKey)
                    {
                        player.CharacterSkinName = value.attribute(Entities::Names::ValueAttribute).as_string();
                        break;
                    }
                }
            }
        }
        catch (const std::exception& e)
        {
            Engine::Log::Error("Could not read the world file " + path + ": " + e.what());
        }
        return info;
    }

    // Writes the listed files under names relative to the world folder, and on request the content
    // the world uses. Problems with the world's files throw, while those with content only warn.
    // The stream stays open for the caller, as CreateBackup needs it to check the result.
    void WorldStore::PackDirectory(const std::string& directory, std::iostream& stream, const FileFilter& filter,
                                   bool withContent)
    {
        std::unique_ptr<WorldInfo> info = GetWorldInfo(directory);
        if (!info)
            throw Engine::InvalidOperationException("There is no world to pack in " + directory + ".");
        std::vector<std::string> files;
        ListFiles(directory, &files, nullptr, filter);
        std::unique_ptr<ZipArchive> archive = ZipArchive::Create(stream, true);
        for (const std::string& file : files)
            AddFileEntry(*archive, EntryName(directory, file), file);
        if (withContent)
        {
            const ContentHooks& hooks = Content();
            // An empty path from the hook means there is no file to pack. For a skin that is
            // normal and passes silently; for a texture pack it ends as a warning.
            auto addContent = [&](const std::string& name, const char* extension,
                                  const std::function<std::string(const std::string&)>& fileOf, bool skipBuiltIn)
            {
                try
                {
                    if (!fileOf)
                        throw Engine::InvalidOperationException("Content packs are not available.");
                    std::string file = fileOf(name);
                    if (file.empty())
                    {
                        if (skipBuiltIn)
                            return;
                        throw Engine::InvalidOperationException("The pack has no file.");
                    }
                    AddFileEntry(*archive,
                                 std::string(ArchiveContentFolder) + "/" +
                                     FileStorage::GetFileNameWithoutExtension(name) + extension,
                                 file);
                }
                catch (const std::exception& e)
                {
                    Engine::Log::Warning("Content " + name + " was left out of the world archive: " + e.what());
                }
            };
            if (!info->WorldSettings.BlocksTextureName.empty())
                addContent(info->WorldSettings.BlocksTextureName, TexturePackExtension, hooks.TexturePackFile, false);
            for (const PlayerInfo& player : info->PlayerInfos)
                addContent(player.CharacterSkinName, SkinExtension, hooks.SkinFile, true);
        }
        archive->Close();
    }

    void WorldStore::ExportWorld(const std::string& directory, std::iostream& stream)
    {
        // With no filter the backups inside the world folder go along, unlike in CreateBackup,
        // which leaves them out.
        PackDirectory(directory, stream, nullptr, true);
    }

    // Unpacks into an existing folder and writes entry by entry, so a failure leaves files behind;
    // both callers therefore pass a staging folder and delete it on error. The flag stands for an
    // archive from outside: it turns on the limits and the content import. A restore passes false,
    // and content entries are then skipped.
    void WorldStore::UnpackArchive(const std::string& directory, std::iostream& stream, bool importContent)
    {
        if (!FileStorage::DirectoryExists(directory))
            throw Engine::InvalidOperationException("The world folder does not exist: " + directory);
        std::unique_ptr<ZipArchive> archive = ZipArchive::Open(stream, true);
        if (importContent)
        {
            // An archive from outside gets the limits of a world: what it claims is checked before
            // anything is written.
            archive->MaxEntryCount = ImportMaxEntryCount;
            archive->MaxEntrySize = ImportMaxEntrySize;
            archive->MaxTotalSize = ImportMaxTotalSize;
            archive->MaxCompressionRatio = ImportMaxCompressionRatio;
        }
        std::vector<ZipArchiveEntry> entries = archive->ReadEntries();
        if (importContent)
        {
            try
            {
                archive->CheckLimits(entries);
            }
            catch (const Engine::InvalidOperationException&)
            {
                // Whichever limit was broken, the player gets the one message that names the
                // limits.
                throw Engine::InvalidOperationException(ImportTooLargeMessage());
            }
        }
        const std::string contentPrefix = std::string(ArchiveContentFolder) + "/";
        // Works on a copy with backslashes turned to slashes, since some archivers write them. The
        // slash at the end of the prefix keeps a folder whose name merely starts the same way from
        // counting as content.
        auto isContent = [&](std::string name)
        {
            std::replace(name.begin(), name.end(), '\\', '/');
            return name.compare(0, contentPrefix.size(), contentPrefix) == 0 || name == ArchiveContentFolder;
        };
        // The world's own files come first: an archive whose world fails installs none of its packs.
        std::stable_partition(entries.begin(), entries.end(),
                              [&](const ZipArchiveEntry& entry) { return !isContent(entry.Name); });
        bool worldChecked = false;
        for (const ZipArchiveEntry& entry : entries)
        {
            std::string name = entry.Name;
            std::replace(name.begin(), name.end(), '\\', '/');
            if (isContent(name))
            {
                if (!importContent)
                    continue;
                // Checked once, at the first pack. The sorting above has put the world's files on
                // disk by then, so a missing or damaged world file stops the import before any
                // pack is installed. An archive without packs does not get here, which is why
                // ImportWorld checks again.
                if (!worldChecked &&
                    !IsXmlFileWithRoot(FileStorage::CombinePaths(directory, WorldFile::FileName), WorldFile::RootElement))
                    throw Engine::InvalidOperationException(NoWorldMessage);
                worldChecked = true;
                // A pack goes through a file of its own beside the world's files, never whole into memory.
                std::string item = FileStorage::CombinePaths(directory, ".content-import");
                try
                {
                    const ContentHooks& hooks = Content();
                    if (!hooks.ImportItem)
                        throw Engine::InvalidOperationException("Content packs are not available.");
                    // Tested on the size the entry declares, before extraction, so an oversized
                    // pack costs no disk space. It is skipped with a warning and the world is
                    // still imported.
                    if (entry.UncompressedSize > ImportMaxPackSize)
                        throw Engine::InvalidOperationException("The pack is larger than " +
                                                                FormatDataSize(ImportMaxPackSize, 3) + ".");
                    archive->ExtractEntryToFile(entry, item);
                    std::unique_ptr<std::fstream> file = FileStorage::OpenFile(item, 0);
                    hooks.ImportItem(*file, Lower(FileStorage::GetExtension(name)),
                                     FileStorage::GetFileNameWithoutExtension(name));
                }
                catch (const std::exception& e)
                {
                    Engine::Log::Warning("Content " + name + " of the world archive was not imported: " + e.what());
                }
                // Runs after success and failure alike, once the stream above is closed. The
                // folder is about to become the world, so a file left here would end up in it, and
                // the next pack uses the same name.
                if (FileStorage::FileExists(item))
                    FileStorage::DeleteFile(item);
                continue;
            }
            // The world's own files, relative to the world folder: a name that would leave it is
            // refused, and the whole import with it.
            name.erase(0, std::min(name.size(), name.find_first_not_of('/')));
            if (!ZipArchive::IsSafeEntryName(name))
                throw Engine::InvalidOperationException("The world archive holds an entry outside the world: " + name);
            std::string target = FileStorage::CombinePaths(directory, name);
            // A name ending in a slash is a folder entry in a zip and holds no data.
            if (name.back() == '/')
            {
                if (!FileStorage::DirectoryExists(target))
                    FileStorage::CreateDirectory(target);
                continue;
            }
            // Archives need not list folders, or may list them after their files, so the parent is
            // made on demand.
            std::string folder = FileStorage::GetDirectoryName(target);
            if (!FileStorage::DirectoryExists(folder))
                FileStorage::CreateDirectory(folder);
            archive->ExtractEntryToFile(entry, target);
        }
        archive->Close();
    }

    std::string WorldStore::ImportTooLargeMessage()
    {
        return "The world is larger than the game imports (" +
               FormatDataSize(static_cast<std::int64_t>(ImportMaxTotalSize), 3) + " at most, " +
               std::to_string(ImportMaxEntrySize >> 20) + " MB a file), or packed to hide its size; nothing was imported.";
    }

    // No name is asked for, so the name stored in the archive is used, with a number added if it
    // is taken.
    std::string WorldStore::ImportWorld(std::iostream& stream)
    {
        return ImportWorld(stream, std::string());
    }

    // Returns the folder of the new world. A wanted name that is not valid is passed over without
    // an error in favour of the one in the archive.
    std::string WorldStore::ImportWorld(std::iostream& stream, const std::string& wantedName)
    {
        // Counts the list as last refreshed, not the folders on disk, so the caller should have an
        // up-to-date list.
        if (WorldInfos().size() >= static_cast<std::size_t>(MaxWorldCount))
            throw Engine::InvalidOperationException("There can be no more than " + std::to_string(MaxWorldCount) +
                                                    " worlds.");
        // The world is unpacked into a staging folder of its own, which the world list passes over,
        // and becomes the world in one move once whole.
        if (!FileStorage::DirectoryExists(WorldsFolder))
            FileStorage::CreateDirectory(WorldsFolder);
        std::string staging = NewStagingFolder(WorldsFolder, "import");
        try
        {
            UnpackArchive(staging, stream, true);
            if (!IsXmlFileWithRoot(FileStorage::CombinePaths(staging, WorldFile::FileName), WorldFile::RootElement))
                throw Engine::InvalidOperationException(NoWorldMessage);
            // A world imported again, or another of the same name, gets a name of its own in the list.
            if (std::unique_ptr<WorldInfo> imported = GetWorldInfo(staging))
            {
                std::vector<std::string> taken;
                for (const std::string& folder : FileStorage::ListDirectoryNames(WorldsFolder))
                    if (!folder.starts_with(StagingPrefix))
                        if (std::unique_ptr<WorldInfo> world = GetWorldInfo(FileStorage::CombinePaths(WorldsFolder, folder)))
                            taken.push_back(world->WorldSettings.Name);
                // If "Island" is wanted and a world of that name exists, this gives "Island 2".
                // When the result equals the stored name, the world file is not rewritten.
                std::string name =
                    UniqueWorldName(IsWorldNameValid(wantedName) ? wantedName : imported->WorldSettings.Name, taken);
                if (name != imported->WorldSettings.Name)
                {
                    // Only the name's value changes, so that a world of an older format stays as it
                    // was for its upgrade.
                    std::string path = FileStorage::CombinePaths(staging, WorldFile::FileName);
                    Entities::XmlDocument document = LoadXmlFile(path);
                    for (pugi::xml_node value : GetGameInfoValues(document.Root()).children())
                        if (std::string_view(value.attribute(Entities::Names::NameAttribute).as_string()) ==
                            WorldSettings::Keys::Name)
                        {
                            value.attribute(Entities::Names::ValueAttribute).set_value(name.c_str());
                            AtomicFile::WriteXml(path, document.Root());
                            break;
                        }
                }
            }
            // Picked only now, directly before the move, because the path is not reserved. Staging
            // and target share a parent folder, so the move can be a plain rename.
            std::string directory = GetUniqueWorldDirectory();
            FileStorage::MoveDirectory(staging, directory);
            return directory;
        }
        catch (...)
        {
            // Covers every failure since the staging folder was made. The bare throw passes on the
            // original exception with its message and type.
            DeleteSilently(staging);
            throw;
        }
    }

    // Returns the name itself if it is free, else the first free one with " 2", " 3" up to " 999"
    // added. Should all of those be taken, the name comes back unchanged, so the result is not
    // certain to be unique. The comparison is exact, so names that differ in case count as
    // different.
    std::string WorldStore::UniqueWorldName(const std::string& name, const std::vector<std::string>& taken)
    {
        auto free = [&](const std::string& candidate)
        { return std::find(taken.begin(), taken.end(), candidate) == taken.end(); };
        if (free(name))
            return name;
        std::u16string units = Engine::TextForms::Utf8ToUtf16(name);
        for (int n = 2; n < 1000; ++n)
        {
            std::u16string suffix = Engine::TextForms::Utf8ToUtf16(" " + std::to_string(n));
            // The base is cut so that base and suffix fit the 14 units a valid name may have.
            // "Green Hills AB" has 14, so " 2" leaves 12 of them, "Green Hills ".
            std::u16string base = units.substr(0, units.size() + suffix.size() > 14 ? 14 - std::min<std::size_t>(14, suffix.size())
                                                                                     : units.size());
            // A cut can end on a space, which would stand next to the one in the suffix; without
            // it the example becomes "Green Hills 2".
            while (!base.empty() && base.back() == u' ')
                base.pop_back();
            std::string candidate = Engine::TextForms::Utf16ToUtf8(base + suffix);
            if (free(candidate))
                return candidate;
        }
        return name;
    }

    // Backups lie directly in the world folder, one file for each name, so they are deleted
    // together with the world and a second backup of the same name replaces the first.
    std::string WorldStore::GetBackupPath(const std::string& directory, const std::string& name)
    {
        return FileStorage::CombinePaths(directory, name + BackupExtension);
    }

    bool WorldStore::BackupExists(const std::string& directory, const std::string& name)
    {
        return FileStorage::FileExists(GetBackupPath(directory, name));
    }

    // On failure the half-written archive is removed and the error passed on; an earlier backup of
    // the same name is untouched, because its path is not written to before the final move.
    void WorldStore::CreateBackup(const std::string& directory, const std::string& name)
    {
        std::string path = GetBackupPath(directory, name);
        // The archive is written beside the backup and takes its place once whole.
        std::string temporary = path + AtomicFile::TemporarySuffix;
        try
        {
            {
                std::unique_ptr<std::fstream> file = FileStorage::OpenFile(temporary, 2);
                // Other backups are left out so that archives do not contain each other and grow
                // with each one made. The temporary file needs its own test, since it lies in the
                // folder being packed and would be read while it is written.
                PackDirectory(
                    directory, *file, [&](const std::string& p) { return !IsBackupFile(p) && p != temporary; }, false);
                // Buffered data may reach the file only on closing, so an error such as a full
                // disk can first show here. The test has to follow the close and come before the
                // move.
                file->close();
                if (file->fail())
                    throw Engine::IOException("Writing the backup failed.");
            }
            FileStorage::MoveFile(temporary, path);
        }
        catch (...)
        {
            if (FileStorage::FileExists(temporary))
                FileStorage::DeleteFile(temporary);
            throw;
        }
    }

    // Without a backup of that name it returns quietly, so a caller that must know asks
    // BackupExists first.
    void WorldStore::RestoreBackup(const std::string& directory, const std::string& name)
    {
        if (!BackupExists(directory, name))
            return;
        // The backup is unpacked and checked beside the world first; a damaged one throws and leaves
        // the world as it was. Whole, it trades places with the world folder in one step, and the
        // replaced files are deleted after.
        std::string staging = NewStagingFolder(FileStorage::GetDirectoryName(directory), "restore");
        try
        {
            {
                std::unique_ptr<std::fstream> file = FileStorage::OpenFile(GetBackupPath(directory, name), 0);
                UnpackArchive(staging, *file, false);
            }
            if (!IsXmlFileWithRoot(FileStorage::CombinePaths(staging, WorldFile::FileName), WorldFile::RootElement))
                throw Engine::InvalidOperationException("The backup " + name + " holds no world.");
            // Every backup stays with the world.
            for (const std::string& backup : FileStorage::ListFileNames(directory))
            {
                std::string path = FileStorage::CombinePaths(directory, backup);
                if (!IsBackupFile(path))
                    continue;
                std::string copy = FileStorage::CombinePaths(staging, backup);
                std::error_code error;
                // A hard link gives the file a second name without copying its data, and deleting
                // the replaced folder later removes only the old name. File systems that cannot
                // link get a real copy.
                std::filesystem::create_hard_link(FileStorage::MapPath(path, false), FileStorage::MapPath(copy, true),
                                                  error);
                if (error)
                    FileStorage::CopyFile(path, copy);
            }
            // Last step that can still fail the restore. Until it succeeds the world folder has
            // only been read, and the replaced files are deleted only after it.
            SwapFolders(staging, directory);
        }
        catch (...)
        {
            DeleteSilently(staging);
            throw;
        }
        // The staging folder now holds the replaced files; a failure here only leaves them for the
        // store's next start to clear.
        try
        {
            FileStorage::DeleteDirectoryRecursive(staging);
        }
        catch (const std::exception& e)
        {
            Engine::Log::Warning("The replaced files of " + directory + " could not be deleted: " + e.what());
        }
    }

    // A backup that does not exist is no error; ChangeWorld relies on this when the world had no
    // checkpoint.
    void WorldStore::DeleteBackup(const std::string& directory, const std::string& name)
    {
        std::string path = GetBackupPath(directory, name);
        if (FileStorage::FileExists(path))
            FileStorage::DeleteFile(path);
    }
} // namespace Game
