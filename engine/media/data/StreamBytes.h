#pragma once

#include <algorithm>
#include <cstdint>
#include <ios>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

namespace Engine::StreamBytes
{
    // Little-endian numbers in a byte array.
    inline std::uint16_t UInt16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

    inline std::uint32_t UInt32At(const std::uint8_t* p)
    {
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }

    inline void PutUInt16(std::uint8_t* p, std::uint32_t v)
    {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
    }

    inline void PutUInt32(std::uint8_t* p, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    // Byte-level access through a stream's buffer, so that the stream's state flags never matter.

    // Up to count bytes; fewer only at the end of the stream.
    inline std::int64_t Read(std::istream& stream, void* buffer, std::int64_t count)
    {
        auto* b = stream.rdbuf();
        if (!b || count <= 0)
            return 0;
        return static_cast<std::int64_t>(b->sgetn(static_cast<char*>(buffer), static_cast<std::streamsize>(count)));
    }

    // One byte, or -1 at the end of the stream.
    inline int ReadByte(std::istream& stream)
    {
        auto* b = stream.rdbuf();
        if (!b)
            return -1;
        auto c = b->sbumpc();
        return c == std::char_traits<char>::eof() ? -1 : static_cast<int>(static_cast<unsigned char>(c));
    }

    // True when all count bytes were written.
    inline bool Write(std::ostream& stream, const void* bytes, std::int64_t count)
    {
        auto* b = stream.rdbuf();
        if (!b)
            return false;
        return count <= 0 || b->sputn(static_cast<const char*>(bytes), static_cast<std::streamsize>(count)) == count;
    }

    // The current read position, or nothing for a stream that cannot seek.
    inline std::optional<std::int64_t> Tell(std::istream& stream)
    {
        auto* b = stream.rdbuf();
        if (!b)
            return std::nullopt;
        auto p = b->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
        if (p == std::streampos(-1))
            return std::nullopt;
        return static_cast<std::int64_t>(p);
    }

    // Moves to an absolute read position; false when the stream refuses.
    inline bool SeekTo(std::istream& stream, std::int64_t position)
    {
        auto* b = stream.rdbuf();
        if (!b || position < 0)
            return false;
        return b->pubseekpos(std::streampos(position), std::ios_base::in) != std::streampos(-1);
    }

    inline bool CanSeek(std::istream& stream) { return Tell(stream).has_value(); }

    // The length of a seekable stream (the read position is kept), or nothing.
    inline std::optional<std::int64_t> Length(std::istream& stream)
    {
        auto here = Tell(stream);
        if (!here)
            return std::nullopt;
        auto* b = stream.rdbuf();
        auto end = b->pubseekoff(0, std::ios_base::end, std::ios_base::in);
        b->pubseekpos(std::streampos(*here), std::ios_base::in);
        if (end == std::streampos(-1))
            return std::nullopt;
        return static_cast<std::int64_t>(end);
    }

    // The bytes left after the read position of a seekable stream (the position is kept), or nothing.
    inline std::optional<std::int64_t> Remaining(std::istream& stream)
    {
        auto here = Tell(stream);
        if (!here)
            return std::nullopt;
        auto end = Length(stream);
        if (!end || *end < *here)
            return std::nullopt;
        return *end - *here;
    }

    // Everything up to the end of the stream.
    inline std::vector<std::uint8_t> ReadAll(std::istream& stream)
    {
        std::vector<std::uint8_t> bytes;
        std::uint8_t chunk[65536];
        for (;;)
        {
            std::int64_t n = Read(stream, chunk, sizeof(chunk));
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

    // Exactly count bytes, or false when the stream ends first. The buffer grows with the bytes that
    // actually arrive, so a size claimed by hostile data costs no more memory than the data holds.
    inline bool ReadExact(std::istream& stream, std::int64_t count, std::vector<std::uint8_t>& bytes)
    {
        bytes.clear();
        if (count <= 0)
            return count == 0;
        auto remaining = Remaining(stream);
        if (remaining && *remaining < count)
            return false;
        constexpr std::int64_t chunk = std::int64_t{1} << 20;
        if (remaining)
            bytes.reserve(static_cast<std::size_t>(count));
        std::int64_t done = 0;
        while (done < count)
        {
            std::int64_t step = remaining ? count - done : std::min(chunk, count - done);
            bytes.resize(static_cast<std::size_t>(done + step));
            std::int64_t got = Read(stream, bytes.data() + done, step);
            done += got;
            if (got < step)
                return false;
        }
        return true;
    }
}
