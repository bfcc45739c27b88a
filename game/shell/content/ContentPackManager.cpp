#include "game/shell/content/ContentPackManager.h"

#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/TextFormat.h"
#include "game/shell/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <iterator>
#include <sstream>
#include <vector>

namespace Game
{
    std::optional<InvalidItemNameException> ValidateItemName(std::string_view name)
    {
        if (name.empty())
            return InvalidItemNameException("The name must not be empty.");
        if (name.size() > 50)
            return InvalidItemNameException("The name must not be longer than 50 characters.");
        if (name.front() == ' ' || name.back() == ' ')
            return InvalidItemNameException("The name must not start or end with a blank.");
        for (char c : name)
        {
            unsigned char u = static_cast<unsigned char>(c);
            bool allowed = (u < 0x80 && std::isalnum(u)) || c == ' ' || c == '-' || c == '.' || c == '_';
            if (!allowed)
                return InvalidItemNameException(
                    "The name may hold only letters A to Z, digits, blanks, '-', '.' and '_'.");
        }
        return std::nullopt;
    }

    namespace ContentPackManager
    {
        std::chrono::system_clock::time_point BuiltInDate()
        {
            // 2000-01-01 00:00 UTC.
            return std::chrono::system_clock::time_point(std::chrono::seconds(946684800));
        }

        std::string WithExtension(std::string_view name, std::string_view extension)
        {
            if (Engine::FileStorage::GetExtension(name) == extension)
                return std::string(name);
            return std::string(name) + std::string(extension);
        }

        void CheckImageSize(const Engine::Image& image, int limit)
        {
            CheckImageSize(image.Width, image.Height, limit);
        }

        std::shared_ptr<Engine::Image> LoadImage(std::istream& stream, int limit)
        {
            Engine::ImageSize size = Engine::ImageFile::ReadSize(stream);
            CheckImageSize(size.Width, size.Height, limit);
            std::shared_ptr<Engine::Image> image = Engine::ImageFile::Load(stream);
            CheckImageSize(*image, limit);
            return image;
        }

        void CheckImageSize(int w, int h, int limit)
        {
            if (w > limit || h > limit)
                throw Engine::InvalidOperationException(Engine::TextFormat::Format(
                    "The image is {0} x {1} pixels; it may be at most {2} x {2}.", w, h, limit));
            bool powers = w > 0 && (w & (w - 1)) == 0 && h > 0 && (h & (h - 1)) == 0;
            if (!powers)
                throw Engine::InvalidOperationException(Engine::TextFormat::Format(
                    "The image is {0} x {1} pixels; both sides must be powers of two.", w, h));
        }

        void CreateFolder(const std::string& folder)
        {
            Engine::FileStorage::CreateDirectory(folder);
        }

        void CopyToFile(std::istream& stream, const std::string& path)
        {
            // Piece by piece: a pack never needs to fit in memory whole.
            AtomicFile::Write(path, stream);
        }

        std::vector<std::string> ListPackFiles(const std::string& folder, std::string_view extension)
        {
            std::vector<std::string> names;
            for (std::string& name : Engine::FileStorage::ListFileNames(folder))
            {
                // Half-written files of an import that was cut short are not packs.
                if (Engine::FileStorage::GetExtension(name) == AtomicFile::TemporarySuffix)
                    continue;
                std::string lower = Engine::FileStorage::GetExtension(name);
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (extension.empty() || lower == extension)
                    names.push_back(std::move(name));
            }
            return names;
        }
    } // namespace ContentPackManager
} // namespace Game
