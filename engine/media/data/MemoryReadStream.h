#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <vector>

namespace Engine
{
    // A read-only, seekable stream over bytes in memory. The bytes are shared, so several streams can
    // read one array independently (a duplicate is a new stream over the same bytes).
    class MemoryReadStream : public std::istream
    {
    public:
        explicit MemoryReadStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
        explicit MemoryReadStream(std::vector<std::uint8_t> bytes);
        ~MemoryReadStream() override;

        const std::shared_ptr<const std::vector<std::uint8_t>>& Bytes() const { return bytes; }

        // The bytes of an in-memory stream (this type, or a standard string stream) for a new stream
        // over the same content; null for any other stream.
        static std::shared_ptr<const std::vector<std::uint8_t>> GetInMemoryBytes(std::istream& stream);

    private:
        class Buffer : public std::streambuf
        {
        public:
            explicit Buffer(const std::vector<std::uint8_t>& bytes);

        protected:
            pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
            pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
        };

        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        Buffer buffer;
    };
}
