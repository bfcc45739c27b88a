/*
 * Supplies streams and a test picture for the image file tests. ForwardOnlyStream owns its bytes
 * and serves them through a private buffer that cannot seek, BytesOf and StreamOf convert between
 * bytes and string streams, and PatternImage draws a repeatable picture.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/media/data/Image.h"

#include <cstdint>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace Tests
{
    // A stream over bytes that can only be read forward (seeking fails), like a network or pipe.
    class ForwardOnlyStream : public std::istream
    {
    public:
        explicit ForwardOnlyStream(std::vector<std::uint8_t> bytes) : std::istream(nullptr), data(std::move(bytes)), buf(data)
        {
            // The base class starts with a null buffer because buf is not yet constructed at that
            // point. Setting the real one here also clears the bad state that the null buffer
            // caused.
            rdbuf(&buf);
        }

    private:
        class Buf : public std::streambuf
        {
        public:
            explicit Buf(std::vector<std::uint8_t>& bytes)
            {
                char* p = reinterpret_cast<char*>(bytes.data());
                // The buffer reads the vector in place. It overrides no seek function, and the
                // standard defaults report failure.
                setg(p, p, p + bytes.size());
            }
        };
        // This must stay declared before buf, whose constructor takes pointers into it.
        std::vector<std::uint8_t> data;
        Buf buf;
    };

    inline std::vector<std::uint8_t> BytesOf(const std::stringstream& stream)
    {
        std::string s = stream.str();
        return std::vector<std::uint8_t>(s.begin(), s.end());
    }

    inline std::stringstream StreamOf(const std::vector<std::uint8_t>& bytes)
    {
        return std::stringstream(std::string(bytes.begin(), bytes.end()), std::ios_base::in | std::ios_base::out | std::ios_base::binary);
    }

    // A picture with every channel varying, alpha included.
    inline Engine::Image PatternImage(int width, int height)
    {
        Engine::Image image(width, height);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                image.SetPixel(x, y, Engine::Color(x * 37 + y, y * 53 + 7, (x ^ y) * 11, 255 - x - y));
        return image;
    }
}
