#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

namespace Engine
{
    class Image;

    struct JpgInfo
    {
        std::int32_t Width = 0;
        std::int32_t Height = 0;
    };

    // JPEG through libjpeg. Images load opaque in RGB whatever the file's colour model; damaged data is
    // FormatException.
    class Jpg
    {
    public:
        // Reads three bytes (FF D8 FF) and restores the position.
        static bool IsJpgStream(std::istream& stream);
        // The picture's width and height from its header, without decoding it.
        static JpgInfo GetInfo(std::istream& stream);
        static std::shared_ptr<Image> Load(std::istream& stream);
        // A baseline RGB JPEG (alpha dropped) with the IJG quality scaling; quality outside 0..100 is
        // ArgumentOutOfRangeException before anything is written.
        static void Save(const Image& image, std::ostream& stream, int quality);
    };
}
