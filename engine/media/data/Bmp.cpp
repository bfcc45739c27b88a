/*
 * Converts between uncompressed BMP streams and Image objects. One pair of field tables drives
 * both the parsing and the writing of the header, so the two directions cannot drift apart.
 * Loading checks the header, then the dimensions, then reads all rows at once before it builds the
 * image. Saving works row by row and stores a negative height, which marks rows that run from top
 * to bottom.
 */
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

        // Where each header field lies in the 54 bytes.
        struct Int32Field
        {
            // Byte position of the field, counted from the start of the file.
            int Offset;
            std::int32_t BmpHeader::*Member;
        };
        struct Int16Field
        {
            int Offset;
            std::int16_t BmpHeader::*Member;
        };
        // Bytes 6 to 9 belong to no entry, so they are ignored on reading and stay zero on
        // writing. A field added to BmpHeader is neither read nor written until it has an entry in
        // one of these tables.
        constexpr Int32Field Int32Fields[] = {
            {2, &BmpHeader::FileSize},
            {10, &BmpHeader::PixelDataOffset},
            {14, &BmpHeader::InfoHeaderSize},
            {18, &BmpHeader::Width},
            {22, &BmpHeader::Height},
            {30, &BmpHeader::Compression},
            {34, &BmpHeader::ImageSize},
            {38, &BmpHeader::HorizontalResolution},
            {42, &BmpHeader::VerticalResolution},
            {46, &BmpHeader::ColorsUsed},
            {50, &BmpHeader::ImportantColors},
        };
        constexpr Int16Field Int16Fields[] = {{26, &BmpHeader::Planes}, {28, &BmpHeader::BitsPerPixel}};

        // The header of a file whose pixel layout is one of the two supported ones.
        BmpHeader ReadSupportedHeader(std::istream& stream)
        {
            // ReadHeader rejects compression first, so a compressed file with an odd bit count is
            // reported as compressed.
            BmpHeader h = Bmp::ReadHeader(stream);
            if (h.BitsPerPixel != 32 && h.BitsPerPixel != 24)
                throw InvalidOperationException(UnsupportedBits);
            return h;
        }

        // Bytes one row takes in the file. 24-bit rows are rounded up to a multiple of 4: width 5
        // gives 15 bytes, and (15 + 3) / 4 * 4 = 16. The 64-bit width keeps the product from
        // overflowing.
        std::int64_t RowSize(std::int64_t width, int bits)
        {
            return bits == 32 ? width * 4 : ((width * 3 + 3) / 4) * 4;
        }
    }

    // The array starts zeroed and each table entry places its member at its offset. The casts to
    // unsigned keep the bit pattern, so a negative height is stored in two's complement.
    std::array<std::uint8_t, BmpHeader::Size> BmpHeader::ToBytes() const
    {
        std::array<std::uint8_t, Size> b{};
        b[0] = 'B';
        b[1] = 'M';
        for (const Int32Field& f : Int32Fields)
            StreamBytes::PutUInt32(b.data() + f.Offset, static_cast<std::uint32_t>(this->*f.Member));
        for (const Int16Field& f : Int16Fields)
            StreamBytes::PutUInt16(b.data() + f.Offset, static_cast<std::uint16_t>(this->*f.Member));
        return b;
    }

    bool Bmp::IsBmpStream(std::istream& stream)
    {
        auto position = StreamBytes::Tell(stream);
        // Without a known position the two bytes could not be given back, so such a stream is
        // refused before anything is read.
        if (!position)
            throw NotSupportedException("The stream cannot seek.");
        int b = StreamBytes::ReadByte(stream);
        int m = StreamBytes::ReadByte(stream);
        StreamBytes::SeekTo(stream, *position);
        return b == 'B' && m == 'M';
    }

    // Consumes exactly the header and leaves the stream at byte 54, where Load goes on reading.
    // The bit count is not checked here but in ReadSupportedHeader.
    BmpHeader Bmp::ReadHeader(std::istream& stream)
    {
        std::uint8_t b[BmpHeader::Size];
        if (StreamBytes::Read(stream, b, BmpHeader::Size) != BmpHeader::Size || b[0] != 'B' || b[1] != 'M')
            throw InvalidOperationException(NotBmp);
        BmpHeader h;
        for (const Int32Field& f : Int32Fields)
            h.*f.Member = static_cast<std::int32_t>(StreamBytes::UInt32At(b + f.Offset));
        for (const Int16Field& f : Int16Fields)
            h.*f.Member = static_cast<std::int16_t>(StreamBytes::UInt16At(b + f.Offset));
        if (h.Compression != 0)
            throw InvalidOperationException(Compressed);
        return h;
    }

    BmpInfo Bmp::GetInfo(std::istream& stream)
    {
        BmpHeader h = ReadSupportedHeader(stream);
        return BmpInfo{h.Width, h.Height, h.BitsPerPixel == 32 ? BmpPixelFormat::Rgba8 : BmpPixelFormat::Rgb8};
    }

    std::shared_ptr<Image> Bmp::Load(std::istream& stream)
    {
        BmpHeader h = ReadSupportedHeader(stream);
        // The smallest int has no positive counterpart, so its row count would not fit the int
        // that Image takes.
        if (h.Height == INT_MIN)
            throw FormatException("Invalid BMP height.");
        std::int64_t width = h.Width;
        std::int64_t height = h.Height < 0 ? -std::int64_t{h.Height} : h.Height;
        // Must come before the row buffer is sized, since both numbers are taken straight from the
        // file.
        ImageLimits::Check(width, height);
        int bits = h.BitsPerPixel;
        std::int64_t rowSize = RowSize(width, bits);
        std::vector<std::uint8_t> rows;
        // All rows are read before the image is created, so a truncated file never yields a partly
        // filled one.
        if (!StreamBytes::ReadExact(stream, rowSize * height, rows))
            throw FormatException("Truncated BMP image.");
        auto image = std::make_shared<Image>(static_cast<int>(width), static_cast<int>(height));
        for (std::int64_t r = 0; r < height; r++)
        {
            // Computed anew from the row number, which skips the padding that the 24-bit loop
            // leaves unread.
            const std::uint8_t* s = rows.data() + r * rowSize;
            // A negative height means that the first stored row is the top one. Otherwise rows are
            // stored bottom-up: with height 3, stored rows 0, 1, 2 go to image rows 2, 1, 0.
            std::int64_t y = h.Height < 0 ? r : height - 1 - r;
            Color* d = image->Pixels.data() + y * width;
            // The file stores blue first, hence the reversed indices. 24-bit pixels carry no alpha
            // and become fully opaque.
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
        // A 2 x 2 image at 24 bits has rows of 8 bytes and gives 54 + 16 = 70.
        std::int64_t fileSize = BmpHeader::Size + rowSize * image.Height;
        // The size field is a signed 32-bit number. The test comes before the first write, so a
        // refused image leaves the stream as it was.
        if (fileSize > INT32_MAX)
            throw ArgumentOutOfRangeException("image");
        BmpHeader h;
        h.FileSize = static_cast<std::int32_t>(fileSize);
        h.Width = image.Width;
        // Negative, so that rows can be written in the order the image holds them, and Load then
        // takes them without flipping.
        h.Height = -image.Height;
        h.BitsPerPixel = static_cast<std::int16_t>(bits);
        auto header = h.ToBytes();
        if (!StreamBytes::Write(stream, header.data(), BmpHeader::Size))
            throw IOException("Cannot write the BMP image.");
        // Reused for every row. Pixels never reach the padding at its end, so those bytes keep the
        // zeros set here.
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
