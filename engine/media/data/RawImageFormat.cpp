/*
 * Reads and writes uncompressed images as an 8-byte header followed by packed rows. ReadHeader
 * does the parsing for the probe, the info query and the loader, which differ in how they treat
 * its two failures, a false result and an EndOfStreamException. Loading expands the stored pixels
 * to four-channel colours, and saving packs them again one row at a time. BytesPerPixel sizes the
 * buffers on both sides, so its values must match the pointer steps in the two pixel switches.
 */
#include "engine/media/data/RawImageFormat.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/media/data/StreamBytes.h"

#include <vector>

namespace Engine
{
    namespace
    {
        const char* const NotRaw = "Not a raw image.";
        const char* const InvalidPixelFormat = "Invalid raw pixel format.";

        void WriteBytes(std::ostream& stream, const void* bytes, std::int64_t count)
        {
            if (!StreamBytes::Write(stream, bytes, count))
                throw IOException("Cannot write the raw image.");
        }
    }

    int RawImageFormat::BytesPerPixel(RawPixelFormat format)
    {
        // A value outside the enumeration matches no case and reaches the throw below. Save relies
        // on this to reject a bad format before it packs a pixel.
        switch (format)
        {
        case RawPixelFormat::Rgba8:
            return 4;
        case RawPixelFormat::Rgb8:
            return 3;
        case RawPixelFormat::LuminanceAlpha8:
            return 2;
        case RawPixelFormat::Luminance8:
            return 1;
        }
        throw InvalidOperationException(InvalidPixelFormat);
    }

    bool RawImageFormat::ReadHeader(std::istream& stream, RawImageHeader& header)
    {
        header = RawImageHeader{};
        int r = StreamBytes::ReadByte(stream);
        int a = StreamBytes::ReadByte(stream);
        int w = StreamBytes::ReadByte(stream);
        int format = StreamBytes::ReadByte(stream);
        // ReadByte gives -1 at the end of the stream, so fewer than four bytes also return false
        // here instead of throwing. The range test keeps the later cast to RawPixelFormat within
        // the enumeration. The bytes read so far stay consumed.
        if (r != 'R' || a != 'A' || w != 'W' || format < 0 || format > 3)
            return false;
        std::uint8_t sizes[4];
        if (StreamBytes::Read(stream, sizes, 4) != 4)
            throw EndOfStreamException("Unexpected end of the raw image header.");
        // Low byte first: 0x80 0x02 gives 128 | (2 << 8) = 640.
        header.Width = static_cast<std::uint16_t>(sizes[0] | (sizes[1] << 8));
        header.Height = static_cast<std::uint16_t>(sizes[2] | (sizes[3] << 8));
        header.Format = static_cast<RawPixelFormat>(format);
        return true;
    }

    bool RawImageFormat::IsRawStream(std::istream& stream)
    {
        auto position = StreamBytes::Tell(stream);
        if (!position)
            throw NotSupportedException("The stream cannot seek.");
        RawImageHeader header;
        bool result;
        // A header cut off inside the sizes throws, so the position has to be restored on that
        // path too before the exception goes on.
        try
        {
            result = ReadHeader(stream, header);
        }
        catch (...)
        {
            StreamBytes::SeekTo(stream, *position);
            throw;
        }
        StreamBytes::SeekTo(stream, *position);
        return result;
    }

    // Leaves the stream after the header. A header cut off inside the sizes reaches the caller as
    // EndOfStreamException, unlike in Load.
    RawImageHeader RawImageFormat::GetInfo(std::istream& stream)
    {
        RawImageHeader header;
        if (!ReadHeader(stream, header))
            throw InvalidOperationException(NotRaw);
        return header;
    }

    std::shared_ptr<Image> RawImageFormat::Load(std::istream& stream)
    {
        RawImageHeader header;
        try
        {
            if (!ReadHeader(stream, header))
                throw InvalidOperationException(NotRaw);
        }
        catch (const EndOfStreamException&)
        {
            // Only the cut-off header is translated. A wrong signature still leaves as
            // InvalidOperationException, so callers can tell another kind of file from a damaged
            // one.
            throw FormatException("Truncated raw image.");
        }
        ImageLimits::Check(header.Width, header.Height);
        int bpp = BytesPerPixel(header.Format);
        // Widened before multiplying, because 65535 x 65535 = 4294836225 does not fit a 32-bit
        // int. A 640 x 480 Rgb8 image has 307200 pixels and needs 921600 bytes.
        std::int64_t count = std::int64_t{header.Width} * header.Height;
        std::vector<std::uint8_t> b;
        if (!StreamBytes::ReadExact(stream, count * bpp, b))
            throw FormatException("Truncated raw image.");
        // The image is created only once all its pixel bytes have arrived.
        auto image = std::make_shared<Image>(header.Width, header.Height);
        Color* p = image->Pixels.data();
        const std::uint8_t* s = b.data();
        switch (header.Format)
        {
        case RawPixelFormat::Rgba8:
            for (std::int64_t i = 0; i < count; i++, s += 4)
                p[i] = Color(s[0], s[1], s[2], s[3]);
            break;
        case RawPixelFormat::Rgb8:
            // Formats without stored alpha load as fully opaque.
            for (std::int64_t i = 0; i < count; i++, s += 3)
                p[i] = Color(s[0], s[1], s[2], std::uint8_t{255});
            break;
        case RawPixelFormat::LuminanceAlpha8:
            for (std::int64_t i = 0; i < count; i++, s += 2)
                p[i] = Color(s[0], s[0], s[0], s[1]);
            break;
        case RawPixelFormat::Luminance8:
            for (std::int64_t i = 0; i < count; i++, s += 1)
                p[i] = Color(s[0], s[0], s[0], std::uint8_t{255});
            break;
        }
        return image;
    }

    void RawImageFormat::WriteHeader(std::ostream& stream, const RawImageHeader& header)
    {
        const std::uint8_t bytes[8] = {
            'R', 'A', 'W', static_cast<std::uint8_t>(header.Format),
            static_cast<std::uint8_t>(header.Width), static_cast<std::uint8_t>(header.Width >> 8),
            static_cast<std::uint8_t>(header.Height), static_cast<std::uint8_t>(header.Height >> 8),
        };
        WriteBytes(stream, bytes, 8);
    }

    void RawImageFormat::Save(const Image& image, std::ostream& stream, RawPixelFormat format)
    {
        // The header fields are 16 bits wide, so a width of 65536 would otherwise be stored as 0.
        if (image.Width > 65535 || image.Height > 65535)
            throw ArgumentOutOfRangeException("image");
        WriteHeader(stream, RawImageHeader{static_cast<std::uint16_t>(image.Width), static_cast<std::uint16_t>(image.Height), format});
        int bpp = BytesPerPixel(format);
        // One buffer serves all rows. The write pointer returns to its start for each row, and the
        // pixel switch fills it exactly.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width) * bpp);
        for (int y = 0; y < image.Height; y++)
        {
            const Color* p = image.Pixels.data() + static_cast<std::size_t>(y) * image.Width;
            std::uint8_t* d = row.data();
            for (int x = 0; x < image.Width; x++)
            {
                Color c = p[x];
                // Adding 1 rounds to the nearest level: a sum of 5 gives 2, a sum of 4 gives 1.
                // White gives 766 / 3 = 255, so the result fits a byte.
                int l = (c.R() + c.G() + c.B() + 1) / 3;
                switch (format)
                {
                case RawPixelFormat::Rgba8:
                    *d++ = c.R(), *d++ = c.G(), *d++ = c.B(), *d++ = c.A();
                    break;
                case RawPixelFormat::Rgb8:
                    *d++ = c.R(), *d++ = c.G(), *d++ = c.B();
                    break;
                case RawPixelFormat::LuminanceAlpha8:
                    *d++ = static_cast<std::uint8_t>(l), *d++ = c.A();
                    break;
                case RawPixelFormat::Luminance8:
                    *d++ = static_cast<std::uint8_t>(l);
                    break;
                }
            }
            WriteBytes(stream, row.data(), static_cast<std::int64_t>(row.size()));
        }
    }
}
