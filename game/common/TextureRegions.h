#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{
    class Texture;
}

namespace Game
{
    // Named rectangles of one packed texture, read from a text with one region a line:
    // "name x y width height" (fields separated by spaces, numbers in decimal; later fields are
    // ignored). Keys are the prefix followed by the name; a later line with the same key replaces
    // the earlier one.
    class TextureRegions
    {
    public:
        struct Region
        {
            int32_t X = 0, Y = 0, Width = 0, Height = 0;
        };

        // Calls add for every line of a description, in order, with the line's name and rectangle.
        // InvalidOperationException for a line with fewer than five fields; FormatException for a
        // number that is not a decimal integer; lines before the bad one have been added.
        static void ParseDescription(std::string_view description,
                                     const std::function<void(std::string_view name, const Region& region)>& add);

        // The errors of ParseDescription.
        TextureRegions(std::shared_ptr<Engine::Texture> texture, std::string_view description,
                       const std::string& keyPrefix);

        const std::shared_ptr<Engine::Texture>& Texture() const { return texture; }
        bool Contains(const std::string& key) const { return regions.count(key) != 0; }
        // (left, top, right, bottom) in texture coordinates 0..1, or none for an unknown key.
        std::optional<std::array<float, 4>> TryGetTextureCoordinates(const std::string& key) const;

    private:
        std::shared_ptr<Engine::Texture> texture;
        std::unordered_map<std::string, Region> regions;
    };
} // namespace Game
