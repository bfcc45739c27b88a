/*
 * Routes items that players move in and out of the game to the code that stores their kind: worlds
 * to WorldStore, texture and skin packs to their managers. The type decides the route, and it can
 * be found from a file's extension. Design packs are recognised by type and extension, but
 * deleting or importing one throws. ImportItemAsync runs the same ImportItem on a thread of its
 * own and hands the outcome to callbacks.
 */
#include "game/shell/ExternalContentManager.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "game/shell/SkinPackManager.h"
#include "game/shell/Subtexture.h"
#include "game/shell/TextureAtlas.h"
#include "game/shell/TexturePackManager.h"
#include "game/worlds/WorldStore.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <thread>

namespace Game
{
    namespace
    {
        constexpr const char* UnsupportedTypeMessage = "This kind of item cannot be transferred.";

        // The design packs' extension, for recognising downloaded files; the packs themselves come
        // with the design store.
        constexpr const char* DesignPackExtension = ".cwdesigns";

        bool IsDesignPack(ExternalContentType type) { return type == ExternalContentType::DesignPack; }

        [[noreturn]] void DesignPacksMissing()
        {
            throw Engine::NotSupportedException("Design packs cannot be transferred yet.");
        }

        // A world named by its folder must lie directly in the worlds folder.
        void CheckWorldFolder(const std::string& directory)
        {
            std::string parent = Engine::FileStorage::GetDirectoryName(directory);
            std::string name = Engine::FileStorage::GetFileName(directory);
            // The parent must equal the worlds folder exactly, so a path nested deeper is refused.
            // The name is checked too, because the worlds folder followed by "/.." has the right
            // parent yet leads out of it.
            if (parent != WorldStore::WorldsFolder || name.empty() || name == "." || name == "..")
                throw Engine::InvalidOperationException("The world folder lies outside the worlds folder.");
        }
    } // namespace

    std::shared_ptr<Subtexture> ExternalContentManager::GetEntryTypeIcon(ExternalContentType type)
    {
        // Stays in use for values the switch does not list, so there is still an icon name to look
        // up.
        const char* icon = "Unknown";
        switch (type)
        {
        case ExternalContentType::Directory: icon = "Folder"; break;
        case ExternalContentType::World: icon = "World"; break;
        case ExternalContentType::TexturePack: icon = "TexturePack"; break;
        case ExternalContentType::Skin: icon = "Skin"; break;
        case ExternalContentType::DesignPack: icon = "DesignPack"; break;
        default: break;
        }
        return TextureAtlas::GetSubtexture(std::string(TextureAtlas::AtlasPrefix) + icon);
    }

    std::string ExternalContentManager::GetEntryTypeDescription(ExternalContentType type)
    {
        switch (type)
        {
        case ExternalContentType::Directory: return "Folder";
        case ExternalContentType::World: return "World";
        case ExternalContentType::TexturePack: return "Texture pack";
        case ExternalContentType::Skin: return "Skin";
        case ExternalContentType::DesignPack: return "Design pack";
        default: return std::string();
        }
    }

    bool ExternalContentManager::IsTransferable(ExternalContentType type)
    {
        // Relies on the numeric order of the enum; reordering or inserting values changes what
        // counts as transferable. IsPackFile uses the same range without its first value, 2.
        auto value = static_cast<std::int32_t>(type);
        return value >= 2 && value <= 5;
    }

    bool ExternalContentManager::IsPackFile(ExternalContentType type)
    {
        auto value = static_cast<std::int32_t>(type);
        return value >= 3 && value <= 5;
    }

    std::vector<std::string> ExternalContentManager::GetEntryTypeExtensions(ExternalContentType type)
    {
        switch (type)
        {
        case ExternalContentType::World: return {WorldExtension, WorldZipExtension};
        case ExternalContentType::TexturePack: return {TexturePackManager::Extension};
        case ExternalContentType::Skin: return {SkinPackManager::Extension};
        case ExternalContentType::DesignPack: return {DesignPackExtension};
        default: return {};
        }
    }

    ExternalContentType ExternalContentManager::ContentTypeFromExtension(std::string_view extension)
    {
        // Lowercased first, so ".CWDESIGNS" is compared as ".cwdesigns". The candidates are
        // compared as they stand and therefore have to be lowercase, with their leading dot.
        std::string lower(extension);
        // Taken as unsigned char because tolower is undefined for negative values other than EOF,
        // which a plain char above 127 can become.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Goes through the enum by number, so a new type beyond 5 is not found until this bound
        // grows. Types without extensions, such as Directory, give an empty list and cannot match;
        // if two types shared an extension, the lower number would win.
        for (std::int32_t value = 1; value <= 5; value++)
        {
            auto type = static_cast<ExternalContentType>(value);
            for (const std::string& candidate : GetEntryTypeExtensions(type))
                if (candidate == lower)
                    return type;
        }
        return ExternalContentType::Unknown;
    }

    void ExternalContentManager::DeleteItem(ExternalContentType type, const std::string& name)
    {
        switch (type)
        {
        case ExternalContentType::World:
            // Must precede the recursive delete, which removes whatever folder it is given. For a
            // world the name is its folder path; for packs it is the name their manager knows.
            CheckWorldFolder(name);
            Engine::FileStorage::DeleteDirectoryRecursive(name);
            return;
        case ExternalContentType::TexturePack: TexturePackManager::DeletePack(name); return;
        case ExternalContentType::Skin: SkinPackManager::DeletePack(name); return;
        default:
            // Design packs get an error of their own, NotSupportedException, so a caller can tell
            // them from types that cannot be transferred at all, which raise
            // InvalidOperationException.
            if (IsDesignPack(type))
                DesignPacksMissing();
            throw Engine::InvalidOperationException(UnsupportedTypeMessage);
        }
    }

    std::string ExternalContentManager::ImportItem(std::iostream& stream, ExternalContentType type,
                                                   const std::string& name)
    {
        switch (type)
        {
        // The given name is not used for a world; WorldStore gets the stream alone. Packs pass
        // theirs on, and in each case the text returned is whatever the import reports.
        case ExternalContentType::World: return WorldStore::ImportWorld(stream);
        case ExternalContentType::TexturePack: return TexturePackManager::ImportPack(name, stream);
        case ExternalContentType::Skin: return SkinPackManager::ImportPack(name, stream);
        default:
            if (IsDesignPack(type))
                DesignPacksMissing();
            throw Engine::InvalidOperationException(UnsupportedTypeMessage);
        }
    }

    void ExternalContentManager::ImportItemAsync(std::shared_ptr<std::iostream> stream, ExternalContentType type,
                                                 std::string name, std::function<void(const std::string&)> success,
                                                 std::function<void(const std::exception_ptr&)> failure)
    {
        // The lambda owns everything it needs, since the thread is detached and may outlive the
        // caller; the shared pointer keeps the stream alive until the import ends. Nothing can
        // join or wait for this thread, so the callbacks are the one sign that it finished.
        std::thread(
            [stream = std::move(stream), type, name = std::move(name), success = std::move(success),
             failure = std::move(failure)]
            {
                // An exception leaving a thread's function would end the process, so whatever the
                // import throws is caught here.
                try
                {
                    std::string result = ImportItem(*stream, type, name);
                    // Both callbacks run on the worker thread, so a callback that touches state of
                    // the main thread has to hand the work over itself. An empty callback is
                    // skipped.
                    if (success)
                        success(result);
                }
                catch (...)
                {
                    if (failure)
                        failure(std::current_exception());
                }
            })
            .detach();
    }
} // namespace Game
