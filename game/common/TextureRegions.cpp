/*
 * Turns a text of named pixel rectangles into a lookup table and converts a rectangle to texture
 * coordinates on request. The constructor hands the text to ParseDescription, which cuts it up
 * with Split, reads the numbers with ParseInt and passes the regions to a callback that stores
 * them. Lookups read that table and the texture's current size.
 */
#include "game/common/TextureRegions.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/Texture.h"

#include <charconv>
#include <vector>

namespace Game
{
    namespace
    {
        // Runs of separators give no empty pieces: "a\r\n\r\nb" split at line ends gives "a" and
        // "b". The pieces are views into text and must not outlive it.
        std::vector<std::string_view> Split(std::string_view text, std::string_view separators)
        {
            std::vector<std::string_view> pieces;
            size_t start = 0;
            while (start <= text.size())
            {
                size_t end = text.find_first_of(separators, start);
                if (end == std::string_view::npos)
                    end = text.size();
                if (end > start)
                    pieces.push_back(text.substr(start, end - start));
                start = end + 1;
            }
            return pieces;
        }

        int32_t ParseInt(std::string_view text)
        {
            int32_t value = 0;
            const char* begin = text.data();
            const char* end = begin + text.size();
            // from_chars accepts a leading minus but no plus, so a plus is stepped over first.
            if (begin != end && *begin == '+')
                ++begin;
            auto [ptr, error] = std::from_chars(begin, end, value);
            // ptr != end rejects trailing characters, as in "12px"; a number beyond 32 bits sets
            // error.
            if (error != std::errc() || ptr != end || begin == end)
                throw Engine::FormatException("Input string was not in a correct format: " + std::string(text));
            return value;
        }
    } // namespace

    void TextureRegions::ParseDescription(std::string_view description,
                                          const std::function<void(std::string_view name, const Region& region)>& add)
    {
        for (std::string_view line : Split(description, "\n\r"))
        {
            std::vector<std::string_view> fields = Split(line, " ");
            if (fields.size() < 5)
                throw Engine::InvalidOperationException("Texture region line needs a name, x, y, width and height: " +
                                                        std::string(line));
            add(fields[0], Region{ParseInt(fields[1]), ParseInt(fields[2]), ParseInt(fields[3]), ParseInt(fields[4])});
        }
    }

    TextureRegions::TextureRegions(std::shared_ptr<Engine::Texture> texture, std::string_view description,
                                   const std::string& keyPrefix)
        : texture(std::move(texture))
    {
        // The parameter of the same name has been moved from, so the member is tested.
        if (!this->texture)
            throw Engine::ArgumentNullException("texture");
        ParseDescription(description, [&](std::string_view name, const Region& region)
                         { regions[keyPrefix + std::string(name)] = region; });
    }

    std::optional<std::array<float, 4>> TextureRegions::TryGetTextureCoordinates(const std::string& key) const
    {
        auto it = regions.find(key);
        if (it == regions.end())
            return std::nullopt;
        const Region& r = it->second;
        float width = static_cast<float>(texture->Width()), height = static_cast<float>(texture->Height());
        // The casts to float avoid integer division: x 64, y 32, width 64, height 32 in a 256 x
        // 128 texture gives 0.25, 0.25, 0.5, 0.5.
        return std::array<float, 4>{static_cast<float>(r.X) / width, static_cast<float>(r.Y) / height,
                                    static_cast<float>(r.X + r.Width) / width,
                                    static_cast<float>(r.Y + r.Height) / height};
    }
} // namespace Game
