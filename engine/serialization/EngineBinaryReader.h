#pragma once

#include "engine/math/Box.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Plane.h"
#include "engine/math/Point2.h"
#include "engine/math/Point3.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray2.h"
#include "engine/math/Ray3.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine
{
    // Reads little-endian primitives, 7-bit encoded integers, length-prefixed UTF-8 strings and the
    // engine's value types from a stream. Fixed-size reads past the end are end-of-stream errors.
    class EngineBinaryReader
    {
    public:
        // Reads from a stream the caller keeps; with leaveOpen false a file stream is closed by Dispose.
        EngineBinaryReader(std::istream& stream, bool leaveOpen);
        // Reads from a stream the reader owns and destroys in Dispose.
        explicit EngineBinaryReader(std::unique_ptr<std::istream> stream);
        ~EngineBinaryReader();
        EngineBinaryReader(const EngineBinaryReader&) = delete;
        EngineBinaryReader& operator=(const EngineBinaryReader&) = delete;

        void Dispose();
        std::istream* Stream() const { return stream; }

        bool ReadBool() { return ReadUInt8() != 0; }
        std::uint8_t ReadUInt8()
        {
            if (!stream)
                ThrowDisposed();
            auto c = stream->rdbuf()->sbumpc();
            if (c == std::char_traits<char>::eof())
                ThrowEndOfStream();
            return static_cast<std::uint8_t>(c);
        }
        std::int8_t ReadInt8() { return static_cast<std::int8_t>(ReadUInt8()); }
        std::int16_t ReadInt16() { return ReadFixed<std::int16_t>(); }
        std::uint16_t ReadUInt16() { return ReadFixed<std::uint16_t>(); }
        std::int32_t ReadInt32() { return ReadFixed<std::int32_t>(); }
        std::uint32_t ReadUInt32() { return ReadFixed<std::uint32_t>(); }
        std::int64_t ReadInt64() { return ReadFixed<std::int64_t>(); }
        std::uint64_t ReadUInt64() { return ReadFixed<std::uint64_t>(); }
        float ReadFloat() { return ReadFixed<float>(); }
        double ReadDouble() { return ReadFixed<double>(); }
        // One UTF-16 code unit from its UTF-8 form (1 to 3 bytes).
        char16_t ReadChar();
        // 7-bit length, then that many UTF-8 bytes; a negative length is a format error, a length beyond
        // what the stream still holds an end-of-stream error (checked before anything is allocated).
        std::string ReadString();
        std::int32_t Read7BitInt();

        // Up to count bytes; fewer only at the end of the stream.
        std::vector<std::uint8_t> ReadBytes(std::int32_t count);
        // Bytes actually read into buffer[offset ..].
        std::int32_t Read(std::uint8_t* buffer, std::int32_t offset, std::int32_t count);
        // Exactly count bytes, else an end-of-stream error.
        void ReadExact(void* buffer, std::size_t count);

        // Bytes left in the stream when the stream can tell (seekable streams), else nothing.
        std::optional<std::uint64_t> Remaining() const;
        // Fails with an end-of-stream error when the stream is known to hold fewer than count bytes.
        void CheckAvailable(std::uint64_t count) const;

        Color ReadColor() { return Color(ReadUInt32()); }
        Point2 ReadPoint2();
        Point3 ReadPoint3();
        Rectangle ReadRectangle();
        Box ReadBox();
        Vector2 ReadVector2();
        Vector3 ReadVector3();
        Vector4 ReadVector4();
        Ray2 ReadRay2();
        Ray3 ReadRay3();
        Plane ReadPlane();
        Quaternion ReadQuaternion();
        Matrix ReadMatrix();

        // A plain record read as its exact in-memory image (little-endian hosts).
        template <typename T>
        T ReadStruct()
        {
            static_assert(std::is_trivially_copyable_v<T> && std::endian::native == std::endian::little);
            T value;
            ReadExact(&value, sizeof(T));
            return value;
        }

    private:
        [[noreturn]] static void ThrowDisposed();
        [[noreturn]] static void ThrowEndOfStream();

        template <typename T>
        T ReadFixed()
        {
            static_assert(std::endian::native == std::endian::little);
            T value;
            ReadExact(&value, sizeof(T));
            return value;
        }

        std::istream* stream;
        std::unique_ptr<std::istream> owned;
        bool leaveOpen;
    };
}
