#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace Engine
{
    class Image;

    // The image file formats. Content files store the value in one byte, so the values never change.
    enum class ImageFileFormat : std::int32_t
    {
        Bmp = 0,
        Png = 1,
        Raw = 2,
        Jpg = 3,
    };

    // An image's width and height in pixels.
    struct ImageSize
    {
        std::int32_t Width = 0;
        std::int32_t Height = 0;
    };

    // Loading and saving images by format, by file extension and by detection from the first bytes.
    // Unknown extensions, undetectable streams and format values outside the enumeration are
    // InvalidOperationException. Damaged or hostile data is FormatException; a file that is well
    // formed but of a kind a codec does not handle (a 16-bit PNG, a palette BMP) is
    // InvalidOperationException.
    class ImageFile
    {
    public:
        // The extensions, with their dot, compared without regard to case.
        static constexpr std::string_view BmpExtension = ".bmp";
        static constexpr std::string_view PngExtension = ".png";
        static constexpr std::string_view RawExtension = ".raw";
        static constexpr std::string_view JpgExtension = ".jpg";
        static constexpr std::string_view JpegExtension = ".jpeg";
        // How many head bytes Load(stream) reads for detection.
        static constexpr int DetectionHeadSize = 64;

        static ImageFileFormat FormatFromExtension(std::string_view extension);
        // Tries the signatures in value order; the stream position is kept (the stream must seek).
        static ImageFileFormat DetectFormat(std::istream& stream);

        // The image's width and height as its header gives them, read without decoding a pixel, so
        // that a caller with limits of its own can refuse a large image before it is decoded. The
        // format is detected; the stream must seek, and its position is kept.
        static ImageSize ReadSize(std::istream& stream);

        static std::shared_ptr<Image> Load(std::istream& stream, ImageFileFormat format);
        // Opens the storage file for reading and always closes it.
        static std::shared_ptr<Image> Load(const std::string& path, ImageFileFormat format);
        // Detects the format on the first 64 bytes (the stream need not seek) and loads from the start.
        static std::shared_ptr<Image> Load(std::istream& stream);
        static std::shared_ptr<Image> Load(const std::string& path);

        // Bmp, Png and Raw write RGBA with saveAlpha, RGB without; Jpg writes RGB at quality 95.
        static void Save(const Image& image, std::ostream& stream, ImageFileFormat format, bool saveAlpha);
        // Creates or replaces the storage file and always closes it.
        static void Save(const Image& image, const std::string& path, ImageFileFormat format, bool saveAlpha);
    };

    // Size limits of the decoders: a file claiming a larger image is refused before anything is
    // allocated for it.
    namespace ImageLimits
    {
        constexpr std::int64_t MaxSide = 32768;
        constexpr std::int64_t MaxPixels = std::int64_t{1} << 26;
        // FormatException for a negative side, a side above MaxSide or more than MaxPixels pixels.
        void Check(std::int64_t width, std::int64_t height);
    }
}
