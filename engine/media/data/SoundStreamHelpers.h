#pragma once

#include <cstdint>
#include <ios>
#include <istream>
#include <optional>

namespace Engine::SoundStreamHelpers
{
    // Byte-level access through the stream buffer, so that the stream's state flags never matter.

    // Up to count bytes; fewer only at the end of the stream.
    inline std::int64_t ReadSome(std::istream& stream, void* buffer, std::int64_t count)
    {
        if (count <= 0)
            return 0;
        auto* b = stream.rdbuf();
        if (!b)
            return 0;
        return static_cast<std::int64_t>(b->sgetn(static_cast<char*>(buffer), static_cast<std::streamsize>(count)));
    }

    // The current position, or nothing for a stream that cannot seek.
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

    inline bool CanSeek(std::istream& stream) { return Tell(stream).has_value(); }

    // Moves to an absolute position; false when the stream refuses.
    inline bool SeekTo(std::istream& stream, std::int64_t position)
    {
        auto* b = stream.rdbuf();
        if (!b || position < 0)
            return false;
        return b->pubseekpos(std::streampos(position), std::ios_base::in) != std::streampos(-1);
    }

    // The length of a seekable stream (the position is kept), or nothing.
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
}
