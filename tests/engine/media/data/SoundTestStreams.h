#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <vector>

namespace Tests
{
    // A forward-only stream over bytes, read one byte at a time: it refuses every seek, like a pipe.
    class ForwardOnlyByteStream : public std::istream
    {
    public:
        explicit ForwardOnlyByteStream(std::vector<std::uint8_t> bytes)
            : std::istream(nullptr), buffer(std::move(bytes))
        {
            rdbuf(&buffer);
        }

    private:
        class Buffer : public std::streambuf
        {
        public:
            explicit Buffer(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {}

        protected:
            int_type underflow() override
            {
                if (next >= data.size())
                    return traits_type::eof();
                // One byte at a time, so that nothing can be reread.
                current = static_cast<char>(data[next++]);
                setg(&current, &current, &current + 1);
                return traits_type::to_int_type(current);
            }

        private:
            std::vector<std::uint8_t> data;
            std::size_t next = 0;
            char current = 0;
        };
        Buffer buffer;
    };
} // namespace Tests
