/*
 * Serves bytes in memory as a seekable input stream whose get area spans the vector itself, so
 * reading needs no refill. The stream shares ownership of the bytes, which keeps them alive while
 * the buffer points into them. GetInMemoryBytes passes them on, so that another stream can read
 * the same content with its own position.
 */
#include "engine/media/data/MemoryReadStream.h"

#include "engine/core/Exceptions.h"

#include <sstream>

namespace Engine
{
    MemoryReadStream::Buffer::Buffer(const std::vector<std::uint8_t>& bytes)
    {
        // setg takes non-const pointers; nothing here writes through them.
        auto* begin = reinterpret_cast<char*>(const_cast<std::uint8_t*>(bytes.data()));
        setg(begin, begin, begin + bytes.size());
    }

    MemoryReadStream::Buffer::pos_type MemoryReadStream::Buffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                                         std::ios_base::openmode which)
    {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        off_type base = 0;
        if (direction == std::ios_base::cur)
            base = gptr() - eback();
        else if (direction == std::ios_base::end)
            base = egptr() - eback();
        off_type target = base + offset;
        // The end itself is a valid target: with 10 bytes, 10 succeeds and 11 fails, leaving the
        // position unchanged.
        if (target < 0 || target > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + target, egptr());
        return pos_type(target);
    }

    MemoryReadStream::Buffer::pos_type MemoryReadStream::Buffer::seekpos(pos_type position, std::ios_base::openmode which)
    {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

    MemoryReadStream::MemoryReadStream(std::shared_ptr<const std::vector<std::uint8_t>> shared)
        : std::istream(nullptr), bytes(shared ? std::move(shared) : throw ArgumentNullException("bytes")), buffer(*bytes)
    {
        // Building the istream on a null buffer set badbit; rdbuf attaches the buffer and clears
        // that state.
        rdbuf(&buffer);
    }

    MemoryReadStream::MemoryReadStream(std::vector<std::uint8_t> content)
        : MemoryReadStream(std::make_shared<const std::vector<std::uint8_t>>(std::move(content)))
    {
    }

    MemoryReadStream::~MemoryReadStream() = default;

    std::shared_ptr<const std::vector<std::uint8_t>> MemoryReadStream::GetInMemoryBytes(std::istream& stream)
    {
        if (auto* memory = dynamic_cast<MemoryReadStream*>(&stream))
            return memory->bytes;
        std::string text;
        if (auto* s = dynamic_cast<std::istringstream*>(&stream))
            text = s->str();
        else if (auto* s2 = dynamic_cast<std::stringstream*>(&stream))
            text = s2->str();
        else
            return nullptr;
        // String streams are copied here, whereas a MemoryReadStream shares its bytes.
        return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
    }
}
