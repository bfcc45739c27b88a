/*
 * Chooses the codec for an image from its extension, its leading bytes or an explicit format, and
 * passes loading, saving and size queries on to the BMP, PNG, raw and JPEG classes. The path
 * overloads open a file and hand it to their stream counterparts, so the choice of codec is made
 * in the stream versions. The switches have no default case: a value outside the enumeration falls
 * through to the exception after them. A new format therefore needs a case in each switch, a probe
 * in DetectFormat, an entry in the extension table and a wider range check in the path version of
 * Save.
 */
#include "engine/media/data/ImageFileFormat.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/Bmp.h"
#include "engine/media/data/FileFormatHelpers.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/Jpg.h"
#include "engine/media/data/Png.h"
#include "engine/media/data/RawImageFormat.h"
#include "engine/media/data/StreamBytes.h"
#include "engine/serialization/TextForms.h"

#include <array>
#include <cstdint>
#include <utility>

namespace Engine
{
    namespace
    {
        const char* const UnknownExtension = "Unsupported image file extension.";
        const char* const UndetectedFormat = "Unsupported image file format.";
        const char* const InvalidFormat = "Invalid image file format.";
    }

    // Takes 64-bit sizes so that callers can pass header values before narrowing them. The sides
    // are tested first, and the short-circuit means the product is computed only when both are
    // within MaxSide.
    void ImageLimits::Check(std::int64_t width, std::int64_t height)
    {
        if (width < 0 || height < 0)
            throw FormatException("Negative image size.");
        if (width > MaxSide || height > MaxSide || width * height > MaxPixels)
            throw FormatException("Image too large.");
    }

    // Compares the whole extension without regard to case, so the argument has to be written the
    // way the extension constants are. Two spellings lead to JPEG.
    ImageFileFormat ImageFile::FormatFromExtension(std::string_view extension)
    {
        const std::array<std::pair<std::string_view, ImageFileFormat>, 5> table{{
            {BmpExtension, ImageFileFormat::Bmp},
            {PngExtension, ImageFileFormat::Png},
            {RawExtension, ImageFileFormat::Raw},
            {JpgExtension, ImageFileFormat::Jpg},
            {JpegExtension, ImageFileFormat::Jpg},
        }};
        for (const auto& [text, format] : table)
            if (TextForms::EqualsIgnoreCase(extension, text))
                return format;
        throw InvalidOperationException(UnknownExtension);
    }

    // The probes run one after another on the same stream and the first match wins. This relies on
    // each probe leaving the stream where it found it, as the next probe, and in ReadSize the
    // header reader, starts from that position.
    ImageFileFormat ImageFile::DetectFormat(std::istream& stream)
    {
        if (Bmp::IsBmpStream(stream))
            return ImageFileFormat::Bmp;
        if (Png::IsPngStream(stream))
            return ImageFileFormat::Png;
        if (RawImageFormat::IsRawStream(stream))
            return ImageFileFormat::Raw;
        if (Jpg::IsJpgStream(stream))
            return ImageFileFormat::Jpg;
        throw InvalidOperationException(UndetectedFormat);
    }

    // Reads only the header information and puts the stream back where it was, on success and on
    // failure, so the caller can go on to load the image from the same stream.
    ImageSize ImageFile::ReadSize(std::istream& stream)
    {
        // The position is taken before anything is read; without one there would be no way back,
        // so such a stream is refused at once.
        auto position = StreamBytes::Tell(stream);
        if (!position)
            throw NotSupportedException("The stream cannot seek.");
        auto read = [&]
        {
            switch (DetectFormat(stream))
            {
            case ImageFileFormat::Bmp:
            {
                // The height is signed here. INT32_MIN has no positive 32-bit counterpart, so it
                // must be refused before the negation below, which turns -480 into 480.
                BmpInfo info = Bmp::GetInfo(stream);
                // Rows stored top-down give a negative height.
                if (info.Height == INT32_MIN)
                    throw FormatException("Invalid BMP height.");
                return ImageSize{info.Width, info.Height < 0 ? -info.Height : info.Height};
            }
            case ImageFileFormat::Png:
            {
                PngInfo info = Png::GetInfo(stream);
                return ImageSize{info.Width, info.Height};
            }
            case ImageFileFormat::Raw:
            {
                RawImageHeader header = RawImageFormat::GetInfo(stream);
                return ImageSize{header.Width, header.Height};
            }
            case ImageFileFormat::Jpg:
            {
                JpgInfo info = Jpg::GetInfo(stream);
                return ImageSize{info.Width, info.Height};
            }
            }
            throw InvalidOperationException(InvalidFormat);
        };
        try
        {
            ImageSize size = read();
            // Reading a short stream can leave the end or fail flag set, and a failed stream
            // refuses to seek, so the flags are cleared first.
            stream.clear();
            StreamBytes::SeekTo(stream, *position);
            return size;
        }
        catch (...)
        {
            // Restores the stream in the same order as above and then passes on the original
            // exception unchanged.
            stream.clear();
            StreamBytes::SeekTo(stream, *position);
            throw;
        }
    }

    std::shared_ptr<Image> ImageFile::Load(std::istream& stream, ImageFileFormat format)
    {
        switch (format)
        {
        case ImageFileFormat::Bmp:
            return Bmp::Load(stream);
        case ImageFileFormat::Png:
            return Png::Load(stream);
        case ImageFileFormat::Raw:
            return RawImageFormat::Load(stream);
        case ImageFileFormat::Jpg:
            return Jpg::Load(stream);
        }
        throw InvalidOperationException(InvalidFormat);
    }

    std::shared_ptr<Image> ImageFile::Load(const std::string& path, ImageFileFormat format)
    {
        auto file = FileStorage::OpenFile(path, 0);
        return Load(*file, format);
    }

    // Decodes from the stream that the helper hands to the second callback, not from the captured
    // one, so both callbacks must use only their own parameter.
    std::shared_ptr<Image> ImageFile::Load(std::istream& stream)
    {
        return FileFormatHelpers::LoadDetected(
            stream, DetectionHeadSize, [](std::istream& head) { return DetectFormat(head); },
            [](std::istream& peek, ImageFileFormat format) { return Load(peek, format); });
    }

    std::shared_ptr<Image> ImageFile::Load(const std::string& path)
    {
        auto file = FileStorage::OpenFile(path, 0);
        return Load(*file);
    }

    // The saveAlpha flag picks between the 32-bit and 24-bit pixel layouts of BMP, PNG and raw
    // files. It has no effect on JPEG.
    void ImageFile::Save(const Image& image, std::ostream& stream, ImageFileFormat format, bool saveAlpha)
    {
        switch (format)
        {
        case ImageFileFormat::Bmp:
            Bmp::Save(image, stream, saveAlpha ? BmpPixelFormat::Rgba8 : BmpPixelFormat::Rgb8);
            return;
        case ImageFileFormat::Png:
            Png::Save(image, stream, saveAlpha ? PngPixelFormat::Rgba8 : PngPixelFormat::Rgb8);
            return;
        case ImageFileFormat::Raw:
            RawImageFormat::Save(image, stream, saveAlpha ? RawPixelFormat::Rgba8 : RawPixelFormat::Rgb8);
            return;
        case ImageFileFormat::Jpg:
            Jpg::Save(image, stream, 95);
            return;
        }
        throw InvalidOperationException(InvalidFormat);
    }

    void ImageFile::Save(const Image& image, const std::string& path, ImageFileFormat format, bool saveAlpha)
    {
        // The format is checked before the helper is given the path, so a bad value fails without
        // a file being written. Left to the stream overload, the same error would come only once
        // the helper had a stream to write to.
        if (static_cast<std::int32_t>(format) < 0 || static_cast<std::int32_t>(format) > 3)
            throw InvalidOperationException(InvalidFormat);
        FileFormatHelpers::SaveToFile(path, "Cannot write the image file.",
                                      [&](std::ostream& file) { Save(image, file, format, saveAlpha); });
    }
}
