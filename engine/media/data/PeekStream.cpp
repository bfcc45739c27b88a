/*
 * Presents another stream with its first bytes already read into memory. Fill stores them in head
 * and points the stream buffer at that vector; once they are used up, underflow and xsgetn carry
 * on with the inner stream, in chunks or directly. The reading code relies on the inner stream
 * standing where the current get area ends, so code that moves one must move the other. Positions
 * are worked out from areaStart and the get pointer, which lets tellg work even when the inner
 * stream cannot seek.
 */
#include "engine/media/data/PeekStream.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/StreamBytes.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

namespace Engine
{
    PeekStream::PeekStream(std::istream& inner, int count) : std::istream(nullptr), inner(&inner), buf(*this)
    {
        Fill(count);
    }

    PeekStream::PeekStream(std::unique_ptr<std::istream> stream, int count)
        : std::istream(nullptr), owned(std::move(stream)), inner(owned.get()), buf(*this)
    {
        if (!inner)
            throw ArgumentNullException("stream");
        Fill(count);
    }

    PeekStream::~PeekStream() = default;

    void PeekStream::Fill(int count)
    {
        if (!inner->rdbuf())
            throw ArgumentException("The stream cannot be read.");
        if (count < 0)
            throw ArgumentOutOfRangeException("count");
        // Noted before the read below moves the inner stream on. Without a position it becomes -1,
        // which makes CanSeek false.
        innerStart = StreamBytes::Tell(*inner).value_or(-1);
        head.resize(static_cast<std::size_t>(count));
        // A short stream shrinks head to what arrived: with a count of 16 and 10 bytes available,
        // BufferedCount is 10.
        head.resize(static_cast<std::size_t>(StreamBytes::Read(*inner, head.data(), count)));
        char* begin = reinterpret_cast<char*>(head.data());
        buf.setg(begin, begin, begin + head.size());
        buf.areaStart = 0;
        buf.inHead = true;
        // The base class was built with a null buffer, which sets badbit; rdbuf installs buf and
        // clears that state. From here on head must keep its storage, as buf points into it.
        rdbuf(&buf);
    }

    std::unique_ptr<std::istream> PeekStream::GetBufferStream() const
    {
        return std::make_unique<std::istringstream>(std::string(head.begin(), head.end()), std::ios_base::in | std::ios_base::binary);
    }

    std::streambuf::int_type PeekStream::Buf::underflow()
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        // Must be read before setg replaces the pointers it is computed from.
        std::int64_t position = Position();
        inHead = false;
        if (chunk.empty())
            chunk.resize(16384);
        std::int64_t got = StreamBytes::Read(*owner.inner, chunk.data(), static_cast<std::int64_t>(chunk.size()));
        areaStart = position;
        setg(chunk.data(), chunk.data(), chunk.data() + got);
        // to_int_type turns a 0xFF byte into 255, so it is not mistaken for eof.
        return got > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

    std::streamsize PeekStream::Buf::xsgetn(char* s, std::streamsize n)
    {
        std::streamsize done = 0;
        std::streamsize ready = std::min<std::streamsize>(n, egptr() - gptr());
        if (ready > 0)
        {
            std::memcpy(s, gptr(), static_cast<std::size_t>(ready));
            gbump(static_cast<int>(ready));
            done = ready;
        }
        if (done == n)
            return done;
        // Past the buffered bytes: large requests go straight to the inner stream.
        if (n - done >= static_cast<std::streamsize>(std::max<std::size_t>(chunk.size(), 4096)))
        {
            // With a 16-byte head, a first read of 10000 bytes copies 16 from memory and asks the
            // inner stream for 9984. The position then goes from 16 to 10000, and the empty get
            // area makes the next read call the inner stream again.
            std::int64_t position = Position();
            std::int64_t got = StreamBytes::Read(*owner.inner, s + done, n - done);
            done += got;
            inHead = false;
            areaStart = position + got;
            setg(chunk.data(), chunk.data(), chunk.data());
            return done;
        }
        while (done < n)
        {
            if (underflow() == traits_type::eof())
                break;
            std::streamsize step = std::min<std::streamsize>(n - done, egptr() - gptr());
            std::memcpy(s + done, gptr(), static_cast<std::size_t>(step));
            gbump(static_cast<int>(step));
            done += step;
        }
        return done;
    }

    void PeekStream::Buf::SetPosition(std::int64_t position)
    {
        auto buffered = static_cast<std::int64_t>(owner.head.size());
        if (position < buffered)
        {
            char* begin = reinterpret_cast<char*>(owner.head.data());
            setg(begin, begin + position, begin + buffered);
            areaStart = 0;
            inHead = true;
        }
        else
        {
            setg(chunk.data(), chunk.data(), chunk.data());
            areaStart = position;
            inHead = false;
        }
        // The inner stream goes to the end of the new get area, never back into the head. With an
        // inner start of 100 and a 16-byte head, position 5 puts it at 116 and position 40 at 140.
        StreamBytes::SeekTo(*owner.inner, owner.innerStart + std::max(position, buffered));
    }

    std::streambuf::pos_type PeekStream::Buf::seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which)
    {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        // A plain tell is answered before the CanSeek test, so it needs no seekable inner stream.
        if (direction == std::ios_base::cur && offset == 0)
            return pos_type(Position());
        if (!owner.CanSeek())
            return pos_type(off_type(-1));
        std::int64_t target;
        if (direction == std::ios_base::beg)
            target = offset;
        else if (direction == std::ios_base::cur)
            target = Position() + offset;
        else
        {
            auto* b = owner.inner->rdbuf();
            auto end = b->pubseekoff(0, std::ios_base::end, std::ios_base::in);
            if (end == pos_type(off_type(-1)))
                return pos_type(off_type(-1));
            // The inner end is absolute and is made relative to the start: start 100, end 500 and
            // offset -20 give 380.
            target = static_cast<std::int64_t>(end) - owner.innerStart + offset;
        }
        if (target < 0)
            return pos_type(off_type(-1));
        SetPosition(target);
        return pos_type(target);
    }

    std::streambuf::pos_type PeekStream::Buf::seekpos(pos_type position, std::ios_base::openmode which)
    {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

    int PeekStream::Buf::sync() { return owner.inner->rdbuf() ? owner.inner->rdbuf()->pubsync() : -1; }
}
