/*
 * Decodes values by going straight to the stream's buffer, so the istream's own state flags are
 * neither consulted nor set. Fixed-size values go through ReadExact, and composite types are put
 * together from them in stream order. Strings and byte blocks are first held against the bytes
 * known to be left, then grown in chunks. A reader borrows or owns its stream; Dispose sets the
 * stream pointer to null, and reads after that throw.
 */
#include "engine/serialization/EngineBinaryReader.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"

#include <algorithm>
#include <fstream>

namespace Engine
{
    namespace
    {
        // Whether the stream's buffer already holds count bytes: then no look at the stream's end is
        // needed, and a file stream keeps its buffer (seeking would drop it and read it again).
        bool IsBuffered(std::istream& stream, std::uint64_t count)
        {
            // A result of 0 or -1 says nothing certain about what follows, so both give false and
            // the caller goes on to Remaining.
            std::streamsize buffered = stream.rdbuf()->in_avail();
            return buffered > 0 && count <= static_cast<std::uint64_t>(buffered);
        }

        // Reads up to count bytes into the container (a string or a byte vector), growing it a chunk
        // at a time as the bytes arrive, so that a huge count in a stream that cannot tell its size
        // costs no more memory than the stream holds. Whether all of them came; the container keeps
        // those that did.
        template <typename TContainer> bool ReadGrowing(std::streambuf& buffer, TContainer& target, std::size_t count)
        {
            // A count of 150,000 grows the target to 65,536, then 131,072, then 150,000 bytes.
            constexpr std::size_t chunk = 1 << 16;
            while (target.size() < count)
            {
                std::size_t at = target.size();
                std::size_t step = std::min(chunk, count - at);
                target.resize(at + step);
                auto got = buffer.sgetn(reinterpret_cast<char*>(target.data() + at), static_cast<std::streamsize>(step));
                if (got < static_cast<std::streamsize>(step))
                {
                    // Cuts off the part of the last chunk that was never filled; max keeps a
                    // negative result from turning into a huge size in the cast.
                    target.resize(at + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
                    return false;
                }
            }
            return true;
        }
    }

    EngineBinaryReader::EngineBinaryReader(std::istream& stream, bool leaveOpen) : stream(&stream), leaveOpen(leaveOpen) {}

    // Members are initialized in declaration order, so stream takes the raw pointer before the
    // unique_ptr is moved from. With the two fields swapped in the class, stream would be null
    // here.
    EngineBinaryReader::EngineBinaryReader(std::unique_ptr<std::istream> owned)
        : stream(owned.get()), owned(std::move(owned)), leaveOpen(false)
    {
        if (!stream)
            throw ArgumentNullException("stream");
    }

    // Does not call Dispose: an owned stream is destroyed with the reader, but a borrowed file
    // stream stays open unless Dispose was called.
    EngineBinaryReader::~EngineBinaryReader() = default;

    void EngineBinaryReader::Dispose()
    {
        // A second call finds the null pointer and does nothing.
        if (!stream)
            return;
        // Closing applies to a borrowed std::ifstream alone; other borrowed streams are simply let
        // go.
        if (!leaveOpen && !owned)
            if (auto* file = dynamic_cast<std::ifstream*>(stream))
                file->close();
        owned.reset();
        // The null pointer is the mark of a disposed reader that the read methods test.
        stream = nullptr;
    }

    void EngineBinaryReader::ThrowDisposed()
    {
        throw InvalidOperationException("The reader is disposed");
    }

    void EngineBinaryReader::ThrowEndOfStream()
    {
        throw EndOfStreamException("Unable to read beyond the end of the stream");
    }

    void EngineBinaryReader::ReadExact(void* buffer, std::size_t count)
    {
        // Comes before the test for zero bytes, so an empty read on a disposed reader still
        // throws.
        if (!stream)
            ThrowDisposed();
        if (count == 0)
            return;
        auto got = stream->rdbuf()->sgetn(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
        // Bytes that did arrive are already consumed and sit in the caller's buffer when this
        // throws.
        if (got != static_cast<std::streamsize>(count))
            ThrowEndOfStream();
    }

    // Measures by seeking to the end and back, which can cost a file stream its buffer; that is
    // why callers try IsBuffered first.
    std::optional<std::uint64_t> EngineBinaryReader::Remaining() const
    {
        if (!stream)
            return std::nullopt;
        auto* buffer = stream->rdbuf();
        auto here = buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
        if (here == std::streampos(-1))
            return std::nullopt;
        auto end = buffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
        // Goes back before end is judged, so the read position is restored even when the end could
        // not be found.
        buffer->pubseekpos(here, std::ios_base::in);
        if (end == std::streampos(-1) || end < here)
            return std::nullopt;
        return static_cast<std::uint64_t>(end - here);
    }

    void EngineBinaryReader::CheckAvailable(std::uint64_t count) const
    {
        // Zero bytes need no look at the stream, and buffered bytes spare the seek. A disposed
        // reader gets no error here, since Remaining then returns nothing.
        if (count == 0 || (stream && IsBuffered(*stream, count)))
            return;
        auto remaining = Remaining();
        // An unknown size passes, so the caller must still handle a short read.
        if (remaining && *remaining < count)
            ThrowEndOfStream();
    }

    // Takes seven bits from each byte, lowest group first, for as long as the top bit is set. The
    // bytes 0xAC 0x02 give 0x2C | (2 << 7) = 44 + 256 = 300.
    std::int32_t EngineBinaryReader::Read7BitInt()
    {
        std::uint32_t result = 0;
        for (int shift = 0; shift < 35; shift += 7)
        {
            std::uint8_t b = ReadUInt8();
            // The fifth byte supplies bits 28 to 31, so it may hold no more than 0x0F; a further
            // continuation bit is rejected by the same test.
            if (shift == 28 && b > 0x0F)
                throw FormatException("Bad 7-bit encoded integer");
            result |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
                return static_cast<std::int32_t>(result);
        }
        throw FormatException("Bad 7-bit encoded integer");
    }

    // The lead byte tells how many bytes follow, and each of those adds six bits. For 0xE2 0x82
    // 0xAC the value goes from 2 to 2 * 64 + 2 = 130 and then to 130 * 64 + 44 = 8364, which is
    // U+20AC.
    char16_t EngineBinaryReader::ReadChar()
    {
        std::uint8_t first = ReadUInt8();
        if (first < 0x80)
            return first;
        // Lead bytes of four-byte forms end up as -1, because their values do not fit in one
        // UTF-16 unit; a stray continuation byte does too.
        int extra = (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2 : -1;
        if (extra < 0)
            throw FormatException("Bad UTF-8 character");
        std::uint32_t value = first & (extra == 1 ? 0x1F : 0x0F);
        for (int i = 0; i < extra; ++i)
        {
            std::uint8_t next = ReadUInt8();
            if ((next & 0xC0) != 0x80)
                throw FormatException("Bad UTF-8 character");
            value = (value << 6) | (next & 0x3F);
        }
        return static_cast<char16_t>(value);
    }

    std::string EngineBinaryReader::ReadString()
    {
        std::int32_t length = Read7BitInt();
        // A five-byte integer can set bit 31, which makes the length negative.
        if (length < 0)
            throw FormatException("Negative string length");
        if (length == 0)
            return {};
        CheckAvailable(static_cast<std::uint64_t>(length));
        if (!stream)
            ThrowDisposed();
        std::string text;
        if (!ReadGrowing(*stream->rdbuf(), text, static_cast<std::size_t>(length)))
            ThrowEndOfStream();
        return text;
    }

    std::vector<std::uint8_t> EngineBinaryReader::ReadBytes(std::int32_t count)
    {
        if (count < 0)
            throw ArgumentOutOfRangeException("count");
        if (!stream)
            ThrowDisposed();
        // Lowers the request to what a seekable stream still holds: asking for 100 bytes with 40
        // left returns 40. Callers that need them all must compare the size.
        std::size_t limit = static_cast<std::size_t>(count);
        if (!IsBuffered(*stream, limit))
            if (auto remaining = Remaining())
                limit = static_cast<std::size_t>(std::min<std::uint64_t>(limit, *remaining));
        std::vector<std::uint8_t> bytes;
        // The result is ignored on purpose, as a short block is allowed here.
        ReadGrowing(*stream->rdbuf(), bytes, limit);
        return bytes;
    }

    // Makes one sgetn call and returns 0 at the end of the stream instead of throwing. The caller
    // must supply a buffer with room for offset + count bytes.
    std::int32_t EngineBinaryReader::Read(std::uint8_t* buffer, std::int32_t offset, std::int32_t count)
    {
        if (!buffer)
            throw ArgumentNullException("buffer");
        if (offset < 0 || count < 0)
            throw ArgumentOutOfRangeException(offset < 0 ? "offset" : "count");
        if (!stream)
            ThrowDisposed();
        return static_cast<std::int32_t>(stream->rdbuf()->sgetn(reinterpret_cast<char*>(buffer + offset), count));
    }

    // As in the other composite readers, the order of the reads is the format and has to match the
    // writer's method for the same type.
    Point2 EngineBinaryReader::ReadPoint2()
    {
        Point2 p;
        p.X = ReadInt32();
        p.Y = ReadInt32();
        return p;
    }

    Point3 EngineBinaryReader::ReadPoint3()
    {
        Point3 p;
        p.X = ReadInt32();
        p.Y = ReadInt32();
        p.Z = ReadInt32();
        return p;
    }

    Rectangle EngineBinaryReader::ReadRectangle()
    {
        Rectangle r;
        r.Left = ReadInt32();
        r.Top = ReadInt32();
        r.Width = ReadInt32();
        r.Height = ReadInt32();
        return r;
    }

    // Six integers, 24 bytes: the position first, then the three sizes, as WriteBox sends them.
    Box EngineBinaryReader::ReadBox()
    {
        Box b;
        b.X = ReadInt32();
        b.Y = ReadInt32();
        b.Z = ReadInt32();
        b.Width = ReadInt32();
        b.Height = ReadInt32();
        b.Depth = ReadInt32();
        return b;
    }

    Vector2 EngineBinaryReader::ReadVector2()
    {
        Vector2 v;
        v.X = ReadFloat();
        v.Y = ReadFloat();
        return v;
    }

    Vector3 EngineBinaryReader::ReadVector3()
    {
        Vector3 v;
        v.X = ReadFloat();
        v.Y = ReadFloat();
        v.Z = ReadFloat();
        return v;
    }

    Vector4 EngineBinaryReader::ReadVector4()
    {
        Vector4 v;
        v.X = ReadFloat();
        v.Y = ReadFloat();
        v.Z = ReadFloat();
        v.W = ReadFloat();
        return v;
    }

    Ray2 EngineBinaryReader::ReadRay2()
    {
        Ray2 r;
        r.Position = ReadVector2();
        r.Direction = ReadVector2();
        return r;
    }

    Ray3 EngineBinaryReader::ReadRay3()
    {
        Ray3 r;
        r.Position = ReadVector3();
        r.Direction = ReadVector3();
        return r;
    }

    Plane EngineBinaryReader::ReadPlane()
    {
        Plane p;
        p.Normal = ReadVector3();
        p.D = ReadFloat();
        return p;
    }

    Quaternion EngineBinaryReader::ReadQuaternion()
    {
        Quaternion q;
        q.X = ReadFloat();
        q.Y = ReadFloat();
        q.Z = ReadFloat();
        q.W = ReadFloat();
        return q;
    }

    Matrix EngineBinaryReader::ReadMatrix()
    {
        // The floats go into an array first because the order in which constructor arguments are
        // evaluated is unspecified; calls to ReadFloat inside the argument list could land in the
        // wrong elements.
        float m[16];
        for (float& f : m)
            f = ReadFloat();
        return Matrix(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15]);
    }
}
