#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Event.h"
#include "game/worlds/WorldVersionManager.h"

namespace Game
{
    class WorldInfo;
    class WorldSettings;

    // The worlds kept on this machine: one folder per world inside the worlds folder, each holding
    // the world file, the chunk data and the world's named backups. Lists, creates, changes, deletes,
    // describes, archives and backs up worlds. The world screens call it on the main thread; the
    // content transfers may describe, export and import worlds on a background task, each touching
    // only its own folder.
    class WorldStore
    {
    public:
        static constexpr const char* WorldsFolder = "data:Worlds";
        // The world list holds at most this many worlds: creation and import stop there.
        static constexpr int MaxWorldCount = 30;
        // What an imported world archive may hold: entries, the bytes of one entry and of all
        // together once unpacked, the most uncompressed bytes per compressed byte of a large entry
        // (and of the whole archive), and the bytes of one content pack it brings. The largest world
        // a player brings is a download of at most 256 MB of chunk blobs, which are deflated already,
        // or an old world whose one raw chunk file is at most an entry; with its world file and a
        // few packs either stays well inside the total.
        static constexpr std::uint32_t ImportMaxEntryCount = 4096;
        static constexpr std::uint32_t ImportMaxEntrySize = 256u << 20;
        static constexpr std::uint64_t ImportMaxTotalSize = 512ull << 20;
        static constexpr std::uint32_t ImportMaxCompressionRatio = 200;
        static constexpr std::uint32_t ImportMaxPackSize = 32u << 20;
        // A seed text that makes seed 0.
        static constexpr const char* ZeroSeedText = "0";
        // The errors of an import whose archive holds no world, or more than the limits above allow.
        static constexpr const char* NoWorldMessage = "The archive holds no world.";
        static std::string ImportTooLargeMessage();
        static constexpr const char* DefaultWorldNamesContent = "Worlds/DefaultWorldNames";
        // A world file to start from when a world folder has lost its world file and its backup.
        static constexpr const char* WorldTemplateContent = "Worlds/WorldTemplate";
        // The backup that a world in checkpoint mode keeps.
        static constexpr const char* CheckpointBackupName = "Checkpoint";
        // Named backups: "<name>.backup" inside the world folder.
        static constexpr const char* BackupExtension = ".backup";
        // World archives carry the world's content packs under this folder.
        static constexpr const char* ArchiveContentFolder = "Content";
        static constexpr const char* TexturePackExtension = ".cwtex";
        static constexpr const char* SkinExtension = ".cwskin";
        // Names of work not yet whole: a staging folder of an import or a restore in the worlds
        // folder, a file being extracted inside a world. Never a world; cleared when the store starts.
        static constexpr const char* StagingPrefix = ".partial-";

        using FileFilter = std::function<bool(const std::string& path)>;

        // The content packs a world archive carries. The content-pack managers set these; until one
        // is set, exports leave that kind of pack out and imports skip its entries, each with a
        // warning, while the world itself is exported and imported whole.
        struct ContentHooks
        {
            // The file of a block-texture pack or of a skin (storage paths); empty for a built-in one.
            std::function<std::string(const std::string& name)> TexturePackFile;
            std::function<std::string(const std::string& name)> SkinFile;
            // Imports a pack from an archive's content entry, by its extension and its name.
            std::function<void(std::iostream& stream, const std::string& extension, const std::string& name)> ImportItem;
        };
        static ContentHooks& Content();

        // Raised with the folder of a deleted world.
        static inline Engine::Event<const std::string&> WorldDeleted;

        // Creates the worlds folder (kept out of cloud backups), clears the leftovers of work a stop
        // cut short (ClearLeftovers) and reads the default world names. Never fails: problems are
        // logged.
        static void Initialize();
        // Deletes the staging folders of imports and restores (putting back a world that a restore
        // had moved aside and not replaced), the half-extracted files inside worlds, and the folders
        // of worlds an earlier version imported in place and that were cut short (no world file, no
        // backup). Problems are logged.
        static void ClearLeftovers();
        static const std::vector<std::string>& DefaultWorldNames();
        // The world list as last refreshed.
        static const std::vector<std::unique_ptr<WorldInfo>>& WorldInfos();
        // Rebuilds the world list from the sub-folders of the worlds folder, in listing order;
        // staging folders are passed over.
        static void RefreshWorldList();

        // 1 to 14 ASCII letters, digits and inner spaces.
        static bool IsWorldNameValid(std::string_view name);
        // The number a seed text makes: the clock for an empty text, 0 for ZeroSeedText, else a
        // weighted sum of the text's UTF-16 code units.
        static int32_t SeedFromText(std::string_view seed);
        // A folder path in the worlds folder that names nothing yet.
        static std::string GetUniqueWorldDirectory();
        // A new world folder with a world file of the current format for the settings.
        static std::unique_ptr<WorldInfo> CreateWorld(const WorldSettings& settings);
        // Stores the adjustable settings (a new name among them) into a world's file; entering or
        // leaving checkpoint mode makes or drops the checkpoint backup.
        static void ChangeWorld(const std::string& directory, const WorldSettings& settings);
        // Deletes the world folder with everything in it and raises WorldDeleted. Links are deleted,
        // never what they point to.
        static void DeleteWorld(const std::string& directory);
        // Whether this process may make, change and delete files in the world folder and in its
        // region folder where that exists, as the kernel answers for this thread: a folder on
        // read-only storage (EROFS) or one the player may not write (EACCES) is not writable; one
        // that is not there yet is.
        static bool IsWorldWritable(const std::string& directory);
        // Makes sure that the world folder has a readable world file: the backup world file, else one
        // made from the world template for an old world that still has its chunks file.
        static void RepairWorldFile(const std::string& directory);
        // Copies the world file to the backup world file.
        static void BackupWorldFile(const std::string& directory);
        // Deletes the temporary files that a stopped save of the world file or of its backup left
        // beside them: whole or not, they never replaced the files the world is read from.
        static void DeleteSaveLeftovers(const std::string& directory);
        // The game information and players trees of a loaded world file.
        static pugi::xml_node GetGameInfoValues(pugi::xml_node root);
        static pugi::xml_node GetPlayersValues(pugi::xml_node root);
        // The file exists, parses as XML and its root element has that name.
        static bool IsXmlFileWithRoot(const std::string& path, const char* rootName);
        // Every file below the folder (deepest folders first) and every sub-folder (each after its own
        // sub-folders); either list may be null. Links to folders are passed over.
        static void ListFiles(const std::string& directory, std::vector<std::string>* files,
                              std::vector<std::string>* folders, const FileFilter& filter);
        // Deletes the files that pass the filter and the sub-folders; the folder itself stays. A link
        // (to a file or a folder) is deleted itself, never what it points to.
        static void DeleteFiles(const std::string& directory, const FileFilter& filter);

        // The description of a stored world; null for a folder that holds no file at all. A damaged
        // world file is logged and gives a partly filled description.
        static std::unique_ptr<WorldInfo> GetWorldInfo(const std::string& directory);
        static std::unique_ptr<WorldInfo> GetWorldInfo(const std::string& directory,
                                                       const WorldVersionManager::ConverterList& converters);
        // A new world from a world archive; its folder. The archive is unpacked into a staging
        // folder that becomes the world in one move once it holds a world file.
        static std::string ImportWorld(std::iostream& stream);
        // The same under the name the player knew the world by (a community listing's): a valid world
        // name takes the place of the archive's own, made unique as that one would be.
        static std::string ImportWorld(std::iostream& stream, const std::string& name);
        // The name, or when another world has it, the name shortened as needed with " 2", " 3"...
        // added: the first of them that no world has (a valid name stays valid).
        static std::string UniqueWorldName(const std::string& name, const std::vector<std::string>& taken);
        // The world folder and its content packs as a world archive.
        static void ExportWorld(const std::string& directory, std::iostream& stream);
        static void PackDirectory(const std::string& directory, std::iostream& stream, const FileFilter& filter,
                                  bool withContent);
        // Extracts a world archive into an existing folder. Entries whose names would leave the
        // folder are refused.
        static void UnpackArchive(const std::string& directory, std::iostream& stream, bool importContent);

        static std::string GetBackupPath(const std::string& directory, const std::string& name);
        static bool BackupExists(const std::string& directory, const std::string& name);
        static void CreateBackup(const std::string& directory, const std::string& name);
        // Replaces every other file of the world by the backup's; every backup stays. The backup is
        // unpacked and checked first: a damaged one is an error and leaves the world as it was.
        static void RestoreBackup(const std::string& directory, const std::string& name);
        static void DeleteBackup(const std::string& directory, const std::string& name);
    };
} // namespace Game
