/*
 * Offers a set of overloads in which the static type of the argument decides how many bytes go
 * out. Numbers are copied as their memory image, while characters and strings have encodings of
 * their own, and all of them end in WriteRaw. No type marks are written, so the reading side must
 * call the matching methods in the same order.
 */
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
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine
{
    // Writes what EngineBinaryReader reads. A write the stream does not take is an I/O error.
    class EngineBinaryWriter
    {
    public:
        // The caller's stream must stay alive until the writer is done with it. With leaveOpen
        // false, Dispose closes it if it is a std::ofstream.
        EngineBinaryWriter(std::ostream& stream, bool leaveOpen);
        // Takes ownership; a null pointer is refused with an exception.
        explicit EngineBinaryWriter(std::unique_ptr<std::ostream> stream);
        ~EngineBinaryWriter();
        EngineBinaryWriter(const EngineBinaryWriter&) = delete;
        EngineBinaryWriter& operator=(const EngineBinaryWriter&) = delete;

        void Dispose();
        // Null after Dispose. The writer keeps no buffer of its own, so direct writes to the
        // stream fall in order between its calls.
        std::ostream* Stream() const { return stream; }

        // The type is spelled out because the conditional yields an int, which would go out as
        // four bytes.
        void Write(bool value) { WriteFixed<std::uint8_t>(value ? 1 : 0); }
        void Write(std::uint8_t value) { WriteFixed(value); }
        void Write(std::int8_t value) { WriteFixed(value); }
        void Write(std::int16_t value) { WriteFixed(value); }
        void Write(std::uint16_t value) { WriteFixed(value); }
        void Write(std::int32_t value) { WriteFixed(value); }
        void Write(std::uint32_t value) { WriteFixed(value); }
        void Write(std::int64_t value) { WriteFixed(value); }
        void Write(std::uint64_t value) { WriteFixed(value); }
        void Write(float value) { WriteFixed(value); }
        void Write(double value) { WriteFixed(value); }
        void Write(char16_t value);
        void Write(std::string_view value);
        void Write(const std::string& value) { Write(std::string_view(value)); }
        // Without this overload a string literal would turn into a bool, a conversion preferred to
        // building a string_view. The pointer must not be null, and the text ends at the first
        // zero byte.
        void Write(const char* value) { Write(std::string_view(value)); }
        // No count is written, so the reading side must know how many bytes to ask for.
        void Write(const std::vector<std::uint8_t>& bytes) { WriteRaw(bytes.data(), bytes.size()); }
        // The caller must pass an offset and a count, neither negative, that lie inside the array.
        void Write(const std::uint8_t* bytes, std::int32_t offset, std::int32_t count) { WriteRaw(bytes + offset, static_cast<std::size_t>(count)); }
        void Write7BitInt(std::int32_t value);
        void WriteRaw(const void* data, std::size_t count);

        void WriteColor(Color value) { Write(value.PackedValue); }
        void WritePoint2(const Point2& value);
        void WritePoint3(const Point3& value);
        void WriteRectangle(const Rectangle& value);
        void WriteBox(const Box& value);
        void WriteVector2(const Vector2& value);
        void WriteVector3(const Vector3& value);
        void WriteVector4(const Vector4& value);
        void WriteRay2(const Ray2& value);
        void WriteRay3(const Ray3& value);
        void WritePlane(const Plane& value);
        void WriteQuaternion(const Quaternion& value);
        void WriteMatrix(const Matrix& value);

        // Copies the whole object, padding included, so the reading side needs a type with the
        // same layout.
        template <typename T>
        void WriteStruct(const T& value)
        {
            static_assert(std::is_trivially_copyable_v<T> && std::endian::native == std::endian::little);
            WriteRaw(&value, sizeof(T));
        }

    private:
        // Copies the value in host byte order, which the assertion limits to little-endian.
        template <typename T>
        void WriteFixed(T value)
        {
            static_assert(std::endian::native == std::endian::little);
            WriteRaw(&value, sizeof(T));
        }

        // Null marks a disposed writer. Must stay ahead of owned, as the owning constructor fills
        // it before moving the pointer.
        std::ostream* stream;
        // Empty when the stream is borrowed, which is how Dispose tells the two cases apart.
        std::unique_ptr<std::ostream> owned;
        bool leaveOpen;
    };
}
