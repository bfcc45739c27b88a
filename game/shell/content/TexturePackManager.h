#pragma once

#include "engine/core/Event.h"

#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    class Image;
    class Texture;
} // namespace Engine

namespace Game
{
    // The player's texture packs: images that replace the block atlas a world is drawn with, kept as
    // files in the user data. The built-in pack (the empty name) is the shipped atlas. A pack that
    // cannot be loaded at draw time is logged and replaced by the shipped atlas, so a damaged or
    // removed pack never stops a world from loading. Main thread only.
    class TexturePackManager
    {
    public:
        static constexpr const char* FolderName = "data:TexturePacks";
        static constexpr const char* Extension = ".cwtex";
        static constexpr const char* DefaultTextureName = "Textures/Blocks";
        static constexpr const char* DefaultDisplayName = "Default";
        static constexpr int MaximumSize = 1024;

        // Creates the folder and takes the shipped atlas as the default texture.
        static void Initialize();
        static const std::vector<std::string>& PackNames();
        // The built-in pack first, then the folder's files.
        static void UpdatePackList();
        static bool IsBuiltIn(std::string_view name) { return name.empty(); }
        // The storage path of the pack's file; empty for the built-in pack.
        static std::string GetFileName(std::string_view name);
        static std::string GetDisplayName(std::string_view name);
        // The file's last write time; 2000-01-01 for the built-in pack or an unreadable file.
        static std::chrono::system_clock::time_point GetCreationDate(std::string_view name);
        // Checks the name and the image (at most 1024 x 1024, sides powers of two) and stores the
        // stream's bytes as a pack; returns its name (with the extension appended when missing).
        static std::string ImportPack(std::string_view name, std::istream& stream);
        // Deletes the pack's file and raises PackDeleted; nothing for the built-in pack.
        static void DeletePack(std::string_view name);
        // The pack's texture (the image kept as its tag), or the default texture when it cannot be
        // loaded. Never null after Initialize.
        static std::shared_ptr<Engine::Texture> LoadTexture(std::string_view name);
        // True, or an invalid-operation error naming the size.
        static bool ValidateImage(const Engine::Image& image);

        static const std::shared_ptr<Engine::Texture>& DefaultTexture();
        static void DefaultTexture(std::shared_ptr<Engine::Texture> value);

        static inline Engine::Event<const std::string&> PackDeleted;
    };
} // namespace Game
