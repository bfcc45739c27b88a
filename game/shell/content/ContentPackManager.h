#pragma once

#include "engine/core/Exceptions.h"

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    class Image;
}

namespace Game
{
    // The error of a user item name that breaks the naming rule.
    class InvalidItemNameException : public Engine::ArgumentException
    {
    public:
        explicit InvalidItemNameException(const std::string& message) : Engine::ArgumentException(message) {}
    };

    // The rule for names of user items (worlds aside): not empty, at most 50 characters, no blank at
    // either end, only A-Z, a-z, 0-9, blank, '-', '.' and '_'. None for a good name, else the error
    // for the caller to throw (one message per broken rule, tested in this order).
    std::optional<InvalidItemNameException> ValidateItemName(std::string_view name);

    // What the content pack managers (texture packs, skins, design packs) share: each keeps its items
    // as files in a folder of the user data, lists them, imports a new one from a stream after
    // checking its content, and deletes one. Imports never write anything for content that fails
    // its check, and a damaged pack file never breaks the installed ones.
    namespace ContentPackManager
    {
        // The creation date of built-in items and of texture packs whose date cannot be read.
        std::chrono::system_clock::time_point BuiltInDate();
        // The name with the extension appended when its extension differs (case counts).
        std::string WithExtension(std::string_view name, std::string_view extension);
        // Rejects images over the limit, then images whose sides are not both powers of two; the
        // messages give the width and height.
        void CheckImageSize(const Engine::Image& image, int limit);
        void CheckImageSize(int width, int height, int limit);
        // The image of a pack's stream (from its current position), refused by CheckImageSize on
        // its header's size before a pixel is decoded.
        std::shared_ptr<Engine::Image> LoadImage(std::istream& stream, int limit);
        // Creates the folder; the game has no cloud backup to keep it out of.
        void CreateFolder(const std::string& folder);
        // Writes the stream from its current position into the file, replacing one of that name.
        void CopyToFile(std::istream& stream, const std::string& path);
        // The file names of the folder whose lower-cased extension is the given one (every file for an
        // empty extension), in the storage's listing order.
        std::vector<std::string> ListPackFiles(const std::string& folder, std::string_view extension);
    } // namespace ContentPackManager
} // namespace Game
