#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Game
{
    class ContainerWidget;
    class ExternalContentProvider;
    class Subtexture;
    struct WebLimits;

    // The kinds of item that can be exchanged with an external content provider.
    enum class ExternalContentType : std::int32_t
    {
        Unknown = 0,
        Directory = 1,
        World = 2,
        TexturePack = 3,
        Skin = 4,
        DesignPack = 5,
    };

    // The front of the exchange of worlds and content packs with the outside: the providers, the
    // kinds of entry with their icons, names and file extensions, the import and deletion of an item
    // by kind, and the export of an item to a provider the user picks.
    // Imported content is hostile: world archives go through the world import, which keeps every
    // entry inside the new world's folder, and packs through their managers' name and content
    // checks; a world is deleted only inside the worlds folder.
    class ExternalContentManager
    {
    public:
        // The two extensions of world archives.
        static constexpr const char* WorldExtension = ".cwworld";
        static constexpr const char* WorldZipExtension = ".zip";

        // The icon of a kind (a region of the interface atlas); the unknown icon for other values.
        static std::shared_ptr<Subtexture> GetEntryTypeIcon(ExternalContentType type);
        // The display name of a kind; empty for values outside 1..5.
        static std::string GetEntryTypeDescription(ExternalContentType type);
        // Worlds and the three kinds of pack.
        static bool IsTransferable(ExternalContentType type);
        // The three kinds of pack, each one file.
        static bool IsPackFile(ExternalContentType type);
        // Two for worlds, one for each kind of pack, none otherwise.
        static std::vector<std::string> GetEntryTypeExtensions(ExternalContentType type);
        // The first kind, in value order, one of whose extensions is the lower-cased text; Unknown
        // when none is.
        static ExternalContentType ContentTypeFromExtension(std::string_view extension);

        // A world: its folder with everything in it (only a folder directly inside the worlds
        // folder); a pack: its manager's deletion. Other kinds are an invalid-operation error.
        static void DeleteItem(ExternalContentType type, const std::string& name);
        // A world archive becomes a new world (its folder is returned), under the name when that is a
        // valid world name; a pack is imported under the name (its stored name is returned). Other
        // kinds are an invalid-operation error.
        static std::string ImportItem(std::iostream& stream, ExternalContentType type, const std::string& name);
        // The same on a background thread; the success callback gets the result, the failure callback
        // every error of the import or of the success callback. Both run on that thread.
        static void ImportItemAsync(std::shared_ptr<std::iostream> stream, ExternalContentType type, std::string name,
                                    std::function<void(const std::string&)> success,
                                    std::function<void(const std::exception_ptr&)> failure);

        // The same for a file at a storage path (a finished download), opened on the background
        // thread and deleted once the import is over, whichever way it ends.
        static void ImportFileAsync(std::string path, ExternalContentType type, std::string name,
                                    std::function<void(const std::string&)> success,
                                    std::function<void(const std::exception_ptr&)> failure);
        // The name the player sees for an imported item (ImportItem's result): a world's name, a
        // pack's name without its extension.
        static std::string ItemDisplayName(ExternalContentType type, const std::string& item);
        // Tells the player, in a message box over the parent, that the item of that name is installed.
        static void ShowInstalled(ContainerWidget* parent, const std::string& title, const std::string& name);
        // What a download of the kind may take: a world's limits, or a pack's.
        static WebLimits DownloadLimits(ExternalContentType type);
        // A new file in the user data folder for a download to go to.
        static std::string NewDownloadPath();
        // Deletes the download files that a game stopped midway left (at start-up, before any
        // download).
        static void ClearLeftoverDownloads();

        // Lets world archives carry the block-texture pack and the skins their world uses: exports
        // find the packs' files, imports install the packs an archive brings (packs only).
        static void ConnectWorldArchives();

        // The message of an error a provider or an import reported ("Unknown error." for one that is
        // no standard exception); the error must not be null.
        static std::string ErrorText(const std::exception_ptr& error);

        // The providers, made on first use: the exports folder in the user data, then the cloud storage.
        static const std::vector<std::unique_ptr<ExternalContentProvider>>& Providers();
        // The first provider, or null.
        static ExternalContentProvider* DefaultProvider();
        // Puts other providers in place of the list (tests).
        static void ReplaceProviders(std::vector<std::unique_ptr<ExternalContentProvider>> providers);
        // Puts the game's own providers back in place of the list (tests).
        static void RestoreProviders();

        // Runs the action once the user is signed in to the provider: at once when no sign-in is needed
        // or the user is signed in; else after a sign-in behind a busy dialog, first asking the user
        // when ask is set. A failed or refused sign-in runs nothing (a failure's message is shown).
        static void RunAfterSignIn(ExternalContentProvider* provider, bool ask, std::function<void()> action);
        // The export of a world (its folder) or a pack (its name): the user picks a provider, signs in
        // when needed, and the item is uploaded in the background behind a busy dialog; a dialog tells
        // the result. A world is first written into a temporary archive, which is deleted afterwards
        // whichever way the export ends. Returns once the provider list is shown.
        static void ExportItem(ExternalContentType type, const std::string& name);

        // The title of the dialog shown while a sign-in is under way.
        static constexpr const char* SigningInText = "Signing in...";
        // The downloads of content go to files named so in the user data folder.
        static constexpr const char* DownloadPathPrefix = "data:Download-";
        // The world archive written for an export.
        static constexpr const char* ExportTemporaryPath = "data:Export.tmp";
    };
} // namespace Game
