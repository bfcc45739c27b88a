#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

namespace Engine
{
    class Image;

    enum class BmpPixelFormat : std::int32_t
    {
        // 32 bits a pixel, stored B, G, R, A.
        Rgba8 = 0,
        // 24 bits a pixel, stored B, G, R, rows padded to 4 bytes.
        Rgb8 = 1,
    };

    struct BmpInfo
    {
        std::int32_t Width = 0;
        // As stored: negative for top-down rows.
        std::int32_t Height = 0;
        BmpPixelFormat Format = BmpPixelFormat::Rgba8;
    };

    // The 54 bytes at the start of a BMP file (file header and BITMAPINFOHEADER), little-endian.
    struct BmpHeader
    {
        static constexpr int Size = 54;
        std::int32_t FileSize = 0;
        std::int32_t PixelDataOffset = 54;
        std::int32_t InfoHeaderSize = 40;
        std::int32_t Width = 0;
        std::int32_t Height = 0;
        std::int16_t Planes = 1;
        std::int16_t BitsPerPixel = 0;
        std::int32_t Compression = 0;
        std::int32_t ImageSize = 0;
        std::int32_t HorizontalResolution = 3780;
        std::int32_t VerticalResolution = 3780;
        std::int32_t ColorsUsed = 0;
        std::int32_t ImportantColors = 0;

        std::array<std::uint8_t, Size> ToBytes() const;
    };

    // Uncompressed 32-bit and 24-bit Windows bitmaps. Rows are read right after the 54-byte header;
    // files are written top-down with that header.
    class Bmp
    {
    public:
        // Reads two bytes ('B' 'M') and restores the position.
        static bool IsBmpStream(std::istream& stream);
        // InvalidOperationException for a short header, a wrong signature or compression.
        static BmpHeader ReadHeader(std::istream& stream);
        static BmpInfo GetInfo(std::istream& stream);
        static std::shared_ptr<Image> Load(std::istream& stream);
        // Format Rgba8 writes 32 bits, any other value 24 bits. The stream is neither flushed nor closed.
        static void Save(const Image& image, std::ostream& stream, BmpPixelFormat format);
    };
}
