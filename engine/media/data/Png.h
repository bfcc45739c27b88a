#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

namespace Engine
{
    class Image;

    enum class PngPixelFormat : std::int32_t
    {
        Rgba8 = 0,
        Rgb8 = 1,
        LuminanceAlpha8 = 2,
        Luminance8 = 3,
        // Palette indices; read only.
        Indexed8 = 4,
    };

    struct PngInfo
    {
        std::int32_t Width = 0;
        std::int32_t Height = 0;
        PngPixelFormat Format = PngPixelFormat::Rgba8;
    };

    // PNG through libpng. Only 8-bit images are handled: other depths are InvalidOperationException;
    // damaged data is FormatException. Transparency, gamma and colour-profile chunks are not applied.
    // The caller's stream stays open.
    class Png
    {
    public:
        // Reads the 8-byte signature and restores the position.
        static bool IsPngStream(std::istream& stream);
        static PngInfo GetInfo(std::istream& stream);
        static std::shared_ptr<Image> Load(std::istream& stream);
        // Writes an 8-bit non-interlaced PNG; grey levels are (R + G + B) / 3, truncated. Indexed8 and
        // values outside the enumeration are InvalidOperationException.
        static void Save(const Image& image, std::ostream& stream, PngPixelFormat format);
    };
}
