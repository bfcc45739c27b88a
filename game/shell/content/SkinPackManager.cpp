/*
 * Lists, imports, deletes and loads player skins, and finds the models they are worn on. A name
 * that starts with the marker stands for shipped content and has no file: GetFileName turns it
 * into an empty path, and deleting and loading branch on that. The name list is filled on the
 * first PackNames call; importing and deleting leave it as it is, so a caller runs UpdatePackList
 * to see the change. Looked-up models stay in the same shared state until ResetModels.
 */
#include "game/shell/content/SkinPackManager.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/FileStorage.h"
#include "entity/ValueTree.h"
#include "game/components/models/ModelComponent.h"
#include "game/shell/content/ContentPackManager.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/subsystems/world/PlayerData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <istream>
#include <map>

namespace Game
{
    namespace
    {
        struct BuiltInSkin
        {
            const char* Name;
            const char* DisplayName;
        };

        // The first four are of the first player class ("walker"), the others of the second
        // ("climber"); the class markers are part of the names.
        constexpr std::array<BuiltInSkin, 8> builtInSkins{{{"$WalkerMoss", "Moss"},
                                                            {"$WalkerAmber", "Amber"},
                                                            {"$WalkerSlate", "Slate"},
                                                            {"$WalkerFern", "Fern"},
                                                            {"$ClimberRowan", "Rowan"},
                                                            {"$ClimberWren", "Wren"},
                                                            {"$ClimberHazel", "Hazel"},
                                                            {"$ClimberBirch", "Birch"}}};
        // Both marker lists must stay in lower case, because IsFirstPlayerClass searches for them
        // in a lower-cased copy of the name; a capital letter here would never match.
        constexpr std::array<const char*, 3> firstClassMarkers{"walker", "strider", "rambler"};
        constexpr std::array<const char*, 3> secondClassMarkers{"climber", "scaler", "vaulter"};

        struct State
        {
            std::vector<std::string> names;
            // Keyed by player class, 0 or 1; an entry appears only after its lookup has succeeded.
            std::map<int, std::shared_ptr<Engine::Model>> models;
            std::map<int, std::shared_ptr<Engine::Model>> secondModels;
        };

        // The state is built on the first call, so it doesn't depend on the order in which the
        // statics of different files are initialized.
        State& S()
        {
            static State state;
            return state;
        }

        // Returns the kept model, or reads the model's name from the class's template and gets it
        // from the content cache. The component key is not part of the map's key, so each
        // component needs a map of its own.
        std::shared_ptr<Engine::Model> ModelOf(std::map<int, std::shared_ptr<Engine::Model>>& models, int playerClass,
                                               const char* componentKey)
        {
            auto found = models.find(playerClass);
            if (found != models.end())
                return found->second;
            if (playerClass != 0 && playerClass != 1)
                throw Engine::InvalidOperationException("There are only two player classes.");
            auto values = ContentTableManager::FindTemplate(PlayerData::TemplateNameOfClass(playerClass), true);
            const Entities::ValueTree& component = values->GetTree(componentKey);
            auto model = Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>(
                component.GetValue<std::string>(ModelComponent::ModelNameKey));
            // Stored last, so a lookup that throws leaves no entry behind and the next call tries
            // again.
            models[playerClass] = model;
            return model;
        }
    } // namespace

    void SkinPackManager::Initialize()
    {
        ContentPackManager::CreateFolder(FolderName);
    }

    const std::vector<std::string>& SkinPackManager::PackNames()
    {
        // UpdatePackList adds the built-in skins whatever the folder holds, so an empty list can
        // only mean that it was never filled. Later calls return it without looking at the folder.
        if (S().names.empty())
            UpdatePackList();
        return S().names;
    }

    void SkinPackManager::UpdatePackList()
    {
        // The list is rebuilt in place: a reference from PackNames stays valid and shows the new
        // content, but iterators and references to single names do not survive.
        std::vector<std::string>& names = S().names;
        names.clear();
        for (const BuiltInSkin& skin : builtInSkins)
            names.emplace_back(skin.Name);
        // Before Initialize (or without user data) only the built-in skins are there.
        if (!Engine::FileStorage::DirectoryExists(FolderName))
            return;
        for (std::string& file : ContentPackManager::ListPackFiles(FolderName, Extension))
            names.push_back(std::move(file));
    }

    bool SkinPackManager::IsBuiltIn(std::string_view name)
    {
        // The emptiness test must come first, since front() on an empty view is undefined.
        return !name.empty() && name.front() == BuiltInMarker;
    }

    std::string SkinPackManager::GetFileName(std::string_view name)
    {
        if (IsBuiltIn(name))
            return std::string();
        return Engine::FileStorage::CombinePaths(FolderName, std::string(name));
    }

    std::string SkinPackManager::GetDisplayName(std::string_view name)
    {
        // The comparison is exact, marker and case included: "$WalkerFern" gives "Fern", while
        // "Blue Coat.cwskin" matches no entry and gives "Blue Coat".
        for (const BuiltInSkin& skin : builtInSkins)
            if (name == skin.Name)
                return skin.DisplayName;
        // A skin of the user's own is shown by its file name without the extension.
        return Engine::FileStorage::GetFileNameWithoutExtension(name);
    }

    std::chrono::system_clock::time_point SkinPackManager::GetCreationDate(std::string_view name)
    {
        if (IsBuiltIn(name))
            return ContentPackManager::BuiltInDate();
        return Engine::FileStorage::GetFileTime(GetFileName(name));
    }

    // The name and the image are both checked before anything is written, so a rejected import
    // leaves no file. What is stored is the stream's own bytes, not the decoded image.
    std::string SkinPackManager::ImportPack(std::string_view name, std::istream& stream)
    {
        if (auto error = ValidateItemName(name))
            throw *error;
        std::string stored = ContentPackManager::WithExtension(name, Extension);
        // The skin may begin anywhere in the stream, so its start is remembered rather than taken
        // as zero.
        std::streampos start = stream.tellg();
        ValidateSkin(stream);
        // Decoding may have run into the end of the stream. The error flags have to be cleared
        // before seeking, because seekg does nothing on a stream in a failed state, and the copy
        // would then miss the data.
        stream.clear();
        stream.seekg(start);
        ContentPackManager::CopyToFile(stream, GetFileName(stored));
        return stored;
    }

    void SkinPackManager::DeletePack(std::string_view name)
    {
        std::string path = GetFileName(name);
        if (path.empty())
            return;
        Engine::FileStorage::DeleteFile(path);
        // Raised after the deletion, so handlers find the file gone, and not at all when the
        // deletion throws. Handlers get a copy of the name, which stays valid even if one of them
        // rebuilds the list that the view points into.
        PackDeleted.Raise(std::string(name));
    }

    std::shared_ptr<Engine::Texture> SkinPackManager::LoadTexture(std::string_view name)
    {
        std::shared_ptr<Engine::Texture> texture;
        std::string path = GetFileName(name);
        // An empty path means a built-in name, which has at least the marker, so substr(1) below
        // cannot go out of range.
        if (path.empty())
        {
            // "$WalkerMoss" is the content "Textures/Skins/WalkerMoss".
            texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(SkinContentPrefix +
                                                                                  std::string(name.substr(1)));
        }
        else
        {
            auto stream = Engine::FileStorage::OpenFile(path, 0);
            texture = Engine::Texture::FromImage(ContentPackManager::LoadImage(*stream, MaximumSize), 1);
        }
        if (!texture)
            texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(DefaultSkinName);
        return texture;
    }

    // The decoded image is thrown away; only whether LoadImage throws matters. The result is
    // therefore never false, and the stream is left wherever decoding stopped.
    bool SkinPackManager::ValidateSkin(std::istream& stream)
    {
        ContentPackManager::LoadImage(stream, MaximumSize);
        return true;
    }

    std::optional<bool> SkinPackManager::IsFirstPlayerClass(std::string_view name)
    {
        std::string lower(name);
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes of non-ASCII names can be where char is signed.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The first class is tried first and wins when a name holds markers of both. "$WalkerMoss"
        // gives true, "My Scaler.cwskin" false, and "Blue Coat.cwskin" no value.
        for (const char* marker : firstClassMarkers)
            if (lower.find(marker) != std::string::npos)
                return true;
        for (const char* marker : secondClassMarkers)
            if (lower.find(marker) != std::string::npos)
                return false;
        return std::nullopt;
    }

    std::shared_ptr<Engine::Model> SkinPackManager::GetModelForClass(int playerClass)
    {
        return ModelOf(S().models, playerClass, ModelComponentKey);
    }

    std::shared_ptr<Engine::Model> SkinPackManager::GetSecondModelForClass(int playerClass)
    {
        return ModelOf(S().secondModels, playerClass, SecondModelComponentKey);
    }

    // Drops only the kept models; the name list stays, and the next request reads the class's
    // template again.
    void SkinPackManager::ResetModels()
    {
        S().models.clear();
        S().secondModels.clear();
    }
} // namespace Game
