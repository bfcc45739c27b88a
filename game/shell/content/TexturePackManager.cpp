/*
 * Lists, imports, deletes and loads block-texture packs, with one shared default texture to fall
 * back on. Initialize comes first, as it fetches that default; UpdatePackList must run before
 * PackNames has anything to return, and again after an import or deletion. The built-in pack has
 * an empty path, which DeletePack uses to leave it alone. Importing reports errors to the caller,
 * while loading logs them and falls back.
 */
#include "game/shell/content/TexturePackManager.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "game/shell/content/ContentPackManager.h"

#include <istream>

namespace Game
{
    namespace
    {
        struct TexturePackState
        {
            std::vector<std::string> names;
            std::shared_ptr<Engine::Texture> defaultTexture;
        };

        TexturePackState& Packs()
        {
            static TexturePackState state;
            return state;
        }
    } // namespace

    void TexturePackManager::Initialize()
    {
        ContentPackManager::CreateFolder(FolderName);
        Packs().defaultTexture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(DefaultTextureName);
    }

    const std::vector<std::string>& TexturePackManager::PackNames()
    {
        return Packs().names;
    }

    void TexturePackManager::UpdatePackList()
    {
        std::vector<std::string>& names = Packs().names;
        names.clear();
        // The default-constructed name is the one IsBuiltIn accepts, so the built-in pack is at
        // index 0 even when the folder has no files.
        names.emplace_back();
        for (std::string& file : ContentPackManager::ListPackFiles(FolderName, ""))
            names.push_back(std::move(file));
    }

    std::string TexturePackManager::GetFileName(std::string_view name)
    {
        if (IsBuiltIn(name))
            return std::string();
        return Engine::FileStorage::CombinePaths(FolderName, std::string(name));
    }

    std::string TexturePackManager::GetDisplayName(std::string_view name)
    {
        if (IsBuiltIn(name))
            return DefaultDisplayName;
        return Engine::FileStorage::GetFileNameWithoutExtension(name);
    }

    std::chrono::system_clock::time_point TexturePackManager::GetCreationDate(std::string_view name)
    {
        if (IsBuiltIn(name))
            return ContentPackManager::BuiltInDate();
        // A file that vanished after the list was made gets the built-in date instead of an error,
        // so one bad entry can't break a listing by date.
        try
        {
            return Engine::FileStorage::GetFileTime(GetFileName(name));
        }
        catch (const std::exception&)
        {
            return ContentPackManager::BuiltInDate();
        }
    }

    std::string TexturePackManager::ImportPack(std::string_view name, std::istream& stream)
    {
        if (auto error = ValidateItemName(name))
            throw *error;
        std::string stored = Engine::FileStorage::WithExtension(name, Extension);
        std::streampos start = stream.tellg();
        // Called for its checks alone: it throws on an unusable image before any file is written,
        // and the decoded result is dropped.
        ContentPackManager::LoadImage(stream, MaximumSize);
        // Flags first, then the seek: seekg has no effect while the stream is in a failed state,
        // which reading to its end can cause.
        stream.clear();
        stream.seekg(start);
        ContentPackManager::CopyToFile(stream, GetFileName(stored));
        return stored;
    }

    void TexturePackManager::DeletePack(std::string_view name)
    {
        std::string path = GetFileName(name);
        if (path.empty())
            return;
        Engine::FileStorage::DeleteFile(path);
        // Comes after the deletion, so a failed deletion raises nothing and handlers see the
        // folder without the file.
        PackDeleted.Raise(std::string(name));
    }

    std::shared_ptr<Engine::Texture> TexturePackManager::LoadTexture(std::string_view name)
    {
        std::shared_ptr<Engine::Texture> texture;
        if (!IsBuiltIn(name))
        {
            // Opening, decoding and creating the texture share one try block, so a failure in any
            // of them leaves the texture null and leads to the default below.
            try
            {
                auto stream = Engine::FileStorage::OpenFile(GetFileName(name), 0);
                auto image = ContentPackManager::LoadImage(*stream, MaximumSize);
                texture = Engine::Texture::FromImage(image, 1);
                texture->Tag = image;
            }
            catch (const std::exception& e)
            {
                Engine::Log::Warning("The texture pack \"{0}\" could not be loaded: {1}", std::string(name), e.what());
            }
        }
        // Several names can yield this same default object, so a caller must not dispose the
        // result as if it were its own.
        return texture ? texture : Packs().defaultTexture;
    }

    bool TexturePackManager::ValidateImage(const Engine::Image& image)
    {
        ContentPackManager::CheckImageSize(image, MaximumSize);
        return true;
    }

    const std::shared_ptr<Engine::Texture>& TexturePackManager::DefaultTexture()
    {
        return Packs().defaultTexture;
    }

    // Affects later LoadTexture calls only; textures already handed out stay as they are.
    void TexturePackManager::DefaultTexture(std::shared_ptr<Engine::Texture> value)
    {
        Packs().defaultTexture = std::move(value);
    }
} // namespace Game
