#pragma once

#include "engine/core/Event.h"

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    class Model;
    class Texture;
} // namespace Engine

namespace Game
{
    // The player appearances (skins): eight built-in ones, whose names begin with the marker '$',
    // and the player's own skin images kept as files in the user data. A skin that cannot be read
    // is an error for the caller (the screens show it). Main thread only.
    class SkinPackManager
    {
    public:
        static constexpr char BuiltInMarker = '$';
        static constexpr const char* FolderName = "data:Skins";
        static constexpr const char* Extension = ".cwskin";
        // Built-in skins are textures under this prefix.
        static constexpr const char* SkinContentPrefix = "Textures/Skins/";
        static constexpr const char* DefaultSkinName = "Textures/Skins/WalkerMoss";
        static constexpr int MaximumSize = 256;
        // The keys of the two model components of the player classes' templates: the figure, and
        // the outer layer drawn over it.
        static constexpr const char* ModelComponentKey = "Model";
        static constexpr const char* SecondModelComponentKey = "OuterModel";

        // Creates the folder.
        static void Initialize();
        // Built-in names first, in their fixed order (the first is the default appearance), then the
        // folder's skin files in listing order.
        static const std::vector<std::string>& PackNames();
        static void UpdatePackList();
        static bool IsBuiltIn(std::string_view name);
        // The storage path of the skin's file; empty for a built-in skin.
        static std::string GetFileName(std::string_view name);
        // The default player name of an appearance.
        static std::string GetDisplayName(std::string_view name);
        // The file's last write time (errors propagate); 2000-01-01 for a built-in skin.
        static std::chrono::system_clock::time_point GetCreationDate(std::string_view name);
        // Checks the name and the image (at most 256 x 256, sides powers of two) and stores the
        // stream's bytes as a skin; returns its name (with the extension appended when missing).
        static std::string ImportPack(std::string_view name, std::istream& stream);
        // Deletes the skin's file and raises PackDeleted; nothing for a built-in skin.
        static void DeletePack(std::string_view name);
        // The skin's texture; read errors propagate.
        static std::shared_ptr<Engine::Texture> LoadTexture(std::string_view name);
        // True, or an invalid-operation error naming the size; the stream is read from its position.
        static bool ValidateSkin(std::istream& stream);
        // True for an appearance of the first player class, false for the second, none when the name
        // tells neither.
        static std::optional<bool> IsFirstPlayerClass(std::string_view name);
        // The figure of a player class (0 or 1) from its entity template, and its outer layer; other
        // classes are an invalid-operation error.
        static std::shared_ptr<Engine::Model> GetModelForClass(int playerClass);
        static std::shared_ptr<Engine::Model> GetSecondModelForClass(int playerClass);
        // Forgets the looked-up models (tests).
        static void ResetModels();

        static inline Engine::Event<const std::string&> PackDeleted;
    };
} // namespace Game
