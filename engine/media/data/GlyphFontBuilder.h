#pragma once

#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
    class GlyphFont;
    class Image;
    class Texture;

    // Parameters of automatic kerning.
    class GlyphFontKerningSettings
    {
    public:
        // The largest kerning amount, in pixels.
        std::int32_t Limit = 5;
        // How many rows of a pair may overlap after kerning.
        std::int32_t Tolerance = 1;
        // Rows looked at above and below when widening a glyph's outline.
        std::int32_t Radius = 1;
        // Margin added per row of distance when widening; negative slopes are refused.
        float Slope = 1.0f;
    };

    // Counts of row gaps of one glyph pair, reused for every pair.
    class GapHistogram
    {
    public:
        std::vector<std::int16_t> Counts = std::vector<std::int16_t>(32);
        std::int32_t MaxGap = -1;

        void Add(std::int32_t gap);
        void Clear();
        std::int16_t Read(std::int32_t gap) const { return Counts[static_cast<std::size_t>(gap)]; }
    };

    // Turns a glyph sheet into a GlyphFont. The sheet draws glyph cells of any colour separated by
    // opaque magenta; cells are numbered in reading order of their top-left corners and cell n draws
    // code firstCode + n. Pixels with alpha above 0 are ink.
    class GlyphFontBuilder
    {
    public:
        struct Parameters
        {
            char16_t FirstCode = 32;
            char16_t FallbackCode = 95;
            Vector2 Spacing{};
            float Scale = 1.0f;
            float MinimumWidth = 0.0f;
            Vector2 Offset{};
            std::optional<GlyphFontKerningSettings> Kerning;
            int MipLevels = 1;
            bool Premultiply = true;
        };

        // Builds with a texture (which needs the graphics module's TextureCreator).
        static std::shared_ptr<GlyphFont> Create(const std::shared_ptr<Image>& sheet, const Parameters& parameters);
        // Loads the sheet with format detection first.
        static std::shared_ptr<GlyphFont> Create(std::istream& stream, const Parameters& parameters);
        // Opens the storage file for reading and always closes it.
        static std::shared_ptr<GlyphFont> Create(const std::string& path, const Parameters& parameters);
        // Without createTexture the font keeps its picture in GlyphFont::GetImage and has no texture.
        // A sheet without cells is an invalid-operation error.
        static std::shared_ptr<GlyphFont> Build(const std::shared_ptr<Image>& sheet, const Parameters& parameters,
                                                bool createTexture);

        // The cells in reading order.
        static std::vector<Rectangle> FindGlyphCells(const Image& sheet);
        // The smallest rectangle holding the cell's ink; (cell.Left, cell.Top, 0, 0) without ink.
        static Rectangle FindInkBounds(const Image& image, const Rectangle& cell);
        // Per row of r: distance from r.Left to the first ink pixel, and from the last ink pixel to the
        // right edge; r.Width for rows without ink.
        static std::pair<std::vector<int>, std::vector<int>> ComputeProfiles(const Image& image, const Rectangle& r);
        // result[i] = min over |i - j| <= radius of p[j] + round(slope * |i - j|), halves to even.
        static std::vector<int> DilateProfile(const std::vector<int>& profile, int radius, float slope);

        // Installed by the graphics side: makes a texture from an image with the given levels.
        static inline std::shared_ptr<Texture> (*TextureCreator)(const std::shared_ptr<Image>&, int) = nullptr;
    };
} // namespace Engine
