#include "engine/media/data/Bmp.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/media/data/StreamBytes.h"

#include <climits>
#include <cstring>
#include <vector>

namespace Engine
{
    namespace
    {
        const char* const NotBmp = "Not a BMP image.";
        const char* const Compressed = "Compressed BMP images are not supported.";
        const char* const UnsupportedBits = "Unsupported BMP bit count.";

        std::int32_t Int32At(const std::uint8_t* b, int offset)
        {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8) |
                                             (static_cast<std::uint32_t>(b[offset + 2]) << 16) | (static_cast<std::uint32_t>(b[offset + 3]) << 24));
        }

        std::int16_t Int16At(const std::uint8_t* b, int offset)
        {
            return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8)));
        }

        void PutInt32(std::uint8_t* b, int offset, std::int32_t value)
        {
            auto v = static_cast<std::uint32_t>(value);
            for (int i = 0; i < 4; i++)
                b[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }

        void PutInt16(std::uint8_t* b, int offset, std::int16_t value)
        {
            auto v = static_cast<std::uint16_t>(value);
            b[offset] = static_cast<std::uint8_t>(v);
            b[offset + 1] = static_cast<std::uint8_t>(v >> 8);
        }

        std::int64_t RowSize(std::int64_t width, int bits)
        {
            return bits == 32 ? width * 4 : ((width * 3 + 3) / 4) * 4;
        }
    }

    std::array<std::uint8_t, BmpHeader::Size> BmpHeader::ToBytes() const
    {
        std::array<std::uint8_t, Size> b{};
        b[0] = 'B';
        b[1] = 'M';
        PutInt32(b.data(), 2, FileSize);
        PutInt32(b.data(), 10, PixelDataOffset);
        PutInt32(b.data(), 14, InfoHeaderSize);
        PutInt32(b.data(), 18, Width);
        PutInt32(b.data(), 22, Height);
        PutInt16(b.data(), 26, Planes);
        PutInt16(b.data(), 28, BitsPerPixel);
        PutInt32(b.data(), 30, Compression);
        PutInt32(b.data(), 34, ImageSize);
        PutInt32(b.data(), 38, HorizontalResolution);
        PutInt32(b.data(), 42, VerticalResolution);
        PutInt32(b.data(), 46, ColorsUsed);
        PutInt32(b.data(), 50, ImportantColors);
        return b;
    }

    bool Bmp::IsBmpStream(std::istream& stream)
    {
        auto position = StreamBytes::Tell(stream);
        if (!position)
            throw NotSupportedException("The stream cannot seek.");
        int b = StreamBytes::ReadByte(stream);
        int m = StreamBytes::ReadByte(stream);
        StreamBytes::SeekTo(stream, *position);
        return b == 'B' && m == 'M';
    }

    BmpHeader Bmp::ReadHeader(std::istream& stream)
    {
        std::uint8_t b[BmpHeader::Size];
        if (StreamBytes::Read(stream, b, BmpHeader::Size) != BmpHeader::Size || b[0] != 'B' || b[1] != 'M')
            throw InvalidOperationException(NotBmp);
        BmpHeader h;
        h.FileSize = Int32At(b, 2);
        h.PixelDataOffset = Int32At(b, 10);
        h.InfoHeaderSize = Int32At(b, 14);
        h.Width = Int32At(b, 18);
        h.Height = Int32At(b, 22);
        h.Planes = Int16At(b, 26);
        h.BitsPerPixel = Int16At(b, 28);
        h.Compression = Int32At(b, 30);
        h.ImageSize = Int32At(b, 34);
        h.HorizontalResolution = Int32At(b, 38);
        h.VerticalResolution = Int32At(b, 42);
        h.ColorsUsed = Int32At(b, 46);
        h.ImportantColors = Int32At(b, 50);
        if (h.Compression != 0)
            throw InvalidOperationException(Compressed);
        return h;
    }

    BmpInfo Bmp::GetInfo(std::istream& stream)
    {
        BmpHeader h = ReadHeader(stream);
        if (h.BitsPerPixel != 32 && h.BitsPerPixel != 24)
            throw InvalidOperationException(UnsupportedBits);
        return BmpInfo{h.Width, h.Height, h.BitsPerPixel == 32 ? BmpPixelFormat::Rgba8 : BmpPixelFormat::Rgb8};
    }

    std::shared_ptr<Image> Bmp::Load(std::istream& stream)
    {
        BmpHeader h = ReadHeader(stream);
        if (h.BitsPerPixel != 32 && h.BitsPerPixel != 24)
            throw InvalidOperationException(UnsupportedBits);
        if (h.Height == INT_MIN)
            throw FormatException("Invalid BMP height.");
        std::int64_t width = h.Width;
        std::int64_t height = h.Height < 0 ? -std::int64_t{h.Height} : h.Height;
        ImageLimits::Check(width, height);
        int bits = h.BitsPerPixel;
        std::int64_t rowSize = RowSize(width, bits);
        std::vector<std::uint8_t> rows;
        if (!StreamBytes::ReadExact(stream, rowSize * height, rows))
            throw FormatException("Truncated BMP image.");
        auto image = std::make_shared<Image>(static_cast<int>(width), static_cast<int>(height));
        for (std::int64_t r = 0; r < height; r++)
        {
            const std::uint8_t* s = rows.data() + r * rowSize;
            std::int64_t y = h.Height < 0 ? r : height - 1 - r;
            Color* d = image->Pixels.data() + y * width;
            if (bits == 32)
                for (std::int64_t x = 0; x < width; x++, s += 4)
                    d[x] = Color(s[2], s[1], s[0], s[3]);
            else
                for (std::int64_t x = 0; x < width; x++, s += 3)
                    d[x] = Color(s[2], s[1], s[0], std::uint8_t{255});
        }
        return image;
    }

    void Bmp::Save(const Image& image, std::ostream& stream, BmpPixelFormat format)
    {
        int bits = format == BmpPixelFormat::Rgba8 ? 32 : 24;
        std::int64_t rowSize = RowSize(image.Width, bits);
        std::int64_t fileSize = BmpHeader::Size + rowSize * image.Height;
        if (fileSize > INT32_MAX)
            throw ArgumentOutOfRangeException("image");
        BmpHeader h;
        h.FileSize = static_cast<std::int32_t>(fileSize);
        h.Width = image.Width;
        h.Height = -image.Height;
        h.BitsPerPixel = static_cast<std::int16_t>(bits);
        auto header = h.ToBytes();
        if (!StreamBytes::Write(stream, header.data(), BmpHeader::Size))
            throw IOException("Cannot write the BMP image.");
        std::vector<std::uint8_t> row(static_cast<std::size_t>(rowSize), 0);
        for (int y = 0; y < image.Height; y++)
        {
            const Color* s = image.Pixels.data() + static_cast<std::size_t>(y) * image.Width;
            std::uint8_t* d = row.data();
            for (int x = 0; x < image.Width; x++)
            {
                Color c = s[x];
                *d++ = c.B(), *d++ = c.G(), *d++ = c.R();
                if (bits == 32)
                    *d++ = c.A();
            }
            if (!StreamBytes::Write(stream, row.data(), rowSize))
                throw IOException("Cannot write the BMP image.");
        }
    }
}
