#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

namespace Engine
{
    class Image;

    enum class RawPixelFormat : std::int32_t
    {
        Rgba8 = 0,
        Rgb8 = 1,
        LuminanceAlpha8 = 2,
        Luminance8 = 3,
    };

    struct RawImageHeader
    {
        std::uint16_t Width = 0;
        std::uint16_t Height = 0;
        RawPixelFormat Format = RawPixelFormat::Rgba8;
    };

    // The engine's raw image file: 'R' 'A' 'W', the pixel format byte, width and height as
    // little-endian uint16, then the pixels row after row from the top, nothing else.
    class RawImageFormat
    {
    public:
        static int BytesPerPixel(RawPixelFormat format);

        // False (and a zero header) when the first four bytes are not a raw signature; an end of the
        // stream inside the sizes is EndOfStreamException. The stream is left after the header.
        static bool ReadHeader(std::istream& stream, RawImageHeader& header);
        // Reads the header and restores the position.
        static bool IsRawStream(std::istream& stream);
        static RawImageHeader GetInfo(std::istream& stream);
        static std::shared_ptr<Image> Load(std::istream& stream);
        // Grey levels are (R + G + B + 1) / 3. An image wider or taller than 65535 is
        // ArgumentOutOfRangeException before anything is written; a format outside the enumeration is
        // InvalidOperationException after the header.
        static void Save(const Image& image, std::ostream& stream, RawPixelFormat format);
        static void WriteHeader(std::ostream& stream, const RawImageHeader& header);
    };
}
