/*
 * Encodes values into the buffer of a std::ostream. Each write ends in WriteRaw, which refuses a
 * disposed writer and reports a short write. Composite types are split into fixed-size fields in
 * the order the reader takes them, and strings carry their byte count in front. Dispose flushes
 * the stream, then closes or releases it as ownership demands.
 */
#include "engine/serialization/EngineBinaryWriter.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"

#include <fstream>
#include <limits>

namespace Engine
{
    EngineBinaryWriter::EngineBinaryWriter(std::ostream& stream, bool leaveOpen) : stream(&stream), leaveOpen(leaveOpen) {}

    // The raw pointer is copied into stream before the move empties the parameter, which holds
    // because the class declares stream ahead of owned.
    EngineBinaryWriter::EngineBinaryWriter(std::unique_ptr<std::ostream> owned)
        : stream(owned.get()), owned(std::move(owned)), leaveOpen(false)
    {
        if (!stream)
            throw ArgumentNullException("stream");
    }

    // Does not call Dispose, so a borrowed stream is neither flushed nor closed here.
    EngineBinaryWriter::~EngineBinaryWriter() = default;

    void EngineBinaryWriter::Dispose()
    {
        if (!stream)
            return;
        // Happens with leaveOpen true as well, so a caller who keeps the stream finds the data
        // pushed out of its buffer.
        stream->flush();
        if (!leaveOpen && !owned)
            if (auto* file = dynamic_cast<std::ofstream*>(stream))
                file->close();
        owned.reset();
        stream = nullptr;
    }

    void EngineBinaryWriter::WriteRaw(const void* data, std::size_t count)
    {
        if (!stream)
            throw InvalidOperationException("The writer is disposed");
        // An empty vector may come with a null data pointer, so nothing is passed on for zero
        // bytes.
        if (count == 0)
            return;
        auto put = stream->rdbuf()->sputn(static_cast<const char*>(data), static_cast<std::streamsize>(count));
        // Bytes taken before the failure stay in the stream, so part of a value may already be
        // written.
        if (put != static_cast<std::streamsize>(count))
            throw IOException("The stream did not take the bytes written");
    }

    void EngineBinaryWriter::Write(char16_t value)
    {
        // No length is written, since ReadChar works out the size from the first byte.
        std::string text = TextForms::FormatChar(value);
        WriteRaw(text.data(), text.size());
    }

    void EngineBinaryWriter::Write(std::string_view value)
    {
        if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw ArgumentOutOfRangeException("value");
        // The prefix counts bytes, not characters. The reader takes it as a signed 32-bit number,
        // hence the limit above.
        Write7BitInt(static_cast<std::int32_t>(value.size()));
        WriteRaw(value.data(), value.size());
    }

    // Sends seven bits per byte, lowest first, with the top bit set on all but the last. For 300
    // the low bits 0x2C become 0xAC, and 300 >> 7 = 2 ends the number with 0x02.
    void EngineBinaryWriter::Write7BitInt(std::int32_t value)
    {
        std::uint8_t bytes[5];
        int n = 0;
        // Unsigned, so the shift brings in zeros and a negative value ends after five bytes: -1
        // becomes four bytes of 0xFF and one of 0x0F.
        auto v = static_cast<std::uint32_t>(value);
        while (v >= 0x80)
        {
            bytes[n++] = static_cast<std::uint8_t>((v & 0x7F) | 0x80);
            v >>= 7;
        }
        bytes[n++] = static_cast<std::uint8_t>(v);
        WriteRaw(bytes, static_cast<std::size_t>(n));
    }

    void EngineBinaryWriter::WritePoint2(const Point2& p)
    {
        // The casts select the four-byte overload, the counterpart of ReadInt32.
        Write(static_cast<std::int32_t>(p.X));
        Write(static_cast<std::int32_t>(p.Y));
    }

    void EngineBinaryWriter::WritePoint3(const Point3& p)
    {
        Write(static_cast<std::int32_t>(p.X));
        Write(static_cast<std::int32_t>(p.Y));
        Write(static_cast<std::int32_t>(p.Z));
    }

    void EngineBinaryWriter::WriteRectangle(const Rectangle& r)
    {
        Write(static_cast<std::int32_t>(r.Left));
        Write(static_cast<std::int32_t>(r.Top));
        Write(static_cast<std::int32_t>(r.Width));
        Write(static_cast<std::int32_t>(r.Height));
    }

    void EngineBinaryWriter::WriteBox(const Box& b)
    {
        for (int v : {b.X, b.Y, b.Z, b.Width, b.Height, b.Depth})
            Write(static_cast<std::int32_t>(v));
    }

    void EngineBinaryWriter::WriteVector2(const Vector2& v)
    {
        Write(v.X);
        Write(v.Y);
    }

    void EngineBinaryWriter::WriteVector3(const Vector3& v)
    {
        Write(v.X);
        Write(v.Y);
        Write(v.Z);
    }

    void EngineBinaryWriter::WriteVector4(const Vector4& v)
    {
        Write(v.X);
        Write(v.Y);
        Write(v.Z);
        Write(v.W);
    }

    void EngineBinaryWriter::WriteRay2(const Ray2& r)
    {
        WriteVector2(r.Position);
        WriteVector2(r.Direction);
    }

    void EngineBinaryWriter::WriteRay3(const Ray3& r)
    {
        WriteVector3(r.Position);
        WriteVector3(r.Direction);
    }

    void EngineBinaryWriter::WritePlane(const Plane& p)
    {
        WriteVector3(p.Normal);
        Write(p.D);
    }

    void EngineBinaryWriter::WriteQuaternion(const Quaternion& q)
    {
        Write(q.X);
        Write(q.Y);
        Write(q.Z);
        Write(q.W);
    }

    void EngineBinaryWriter::WriteMatrix(const Matrix& m)
    {
        // ReadMatrix hands the floats to the Matrix constructor in this same order, so a change
        // here needs one there.
        for (float f : {m.M11, m.M12, m.M13, m.M14, m.M21, m.M22, m.M23, m.M24, m.M31, m.M32, m.M33, m.M34, m.M41, m.M42, m.M43, m.M44})
            Write(f);
    }
}
