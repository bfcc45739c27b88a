/*
 * Registers a text form for the engine's math types and, except for the rays, a serializer that
 * handles them by named members. RegisterMathTypes gives each type a block with its own
 * TypeRegistration and passes the callbacks to it. All types but Color get their text form from
 * ComponentText, which goes through a fixed array of numbers. MemberSerializer covers the named
 * members, with hand-written versions for Color and Plane. The names and component orders listed
 * here shape the stored data, so changing one affects data already written.
 */
#include "engine/core/Exceptions.h"
#include "engine/math/BoundingBox.h"
#include "engine/math/BoundingCircle.h"
#include "engine/math/BoundingRectangle.h"
#include "engine/math/BoundingSphere.h"
#include "engine/math/Box.h"
#include "engine/math/Color.h"
#include "engine/math/Interval.h"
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
#include "engine/serialization/ReadArchive.h"
#include "engine/serialization/TypeRegistration.h"
#include "engine/serialization/ValueTextConverter.h"
#include "engine/serialization/WriteArchive.h"

#include <array>

namespace Engine::Detail
{
    namespace
    {
        // Components joined by ',' in their number type's text form; reading demands exactly N of them.
        template <typename Number, size_t N, typename T>
        void ComponentText(TypeRegistration<T>& registration, std::array<Number, N> (*get)(const T&),
            T (*make)(const std::array<Number, N>&))
        {
            // The callbacks hold copies of the two function pointers, so they stay usable after
            // this function returns.
            registration.Text(
                [get](const T& value)
                {
                    auto components = get(value);
                    // The span carries the element type Number, the same type that SplitFromText
                    // is asked for when the text is read.
                    return ValueTextConverter::JoinToText(',', std::span<const Number>(components));
                },
                [make](std::string_view text)
                {
                    auto parts = ValueTextConverter::SplitFromText<Number>(',', text);
                    // Must come before the copy: more than N parts would run past the array, and
                    // fewer would leave elements unset. For a Vector3 the text 1,2 gives two parts
                    // and is refused.
                    if (parts.size() != N)
                        throw FormatException("Wrong number of components");
                    std::array<Number, N> components;
                    std::copy(parts.begin(), parts.end(), components.begin());
                    return make(components);
                });
        }

        // Accepts both letter cases and throws on any other character, so callers need no test of
        // the result. For 'B' it gives 66 - 65 + 10 = 11.
        int HexDigit(char c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            throw FormatException("Not a hexadecimal digit");
        }

        // Writes decimal components and leaves alpha out when it is 255: 255,128,0 has full alpha,
        // while 255,128,0,64 does not.
        std::string ColorToText(const Color& c)
        {
            std::string text = std::to_string(c.R()) + ',' + std::to_string(c.G()) + ',' + std::to_string(c.B());
            if (c.A() != 255)
                text += ',' + std::to_string(c.A());
            return text;
        }

        // Reads more forms than ColorToText writes: besides three or four decimal numbers it takes
        // # followed by six or eight hexadecimal digits.
        Color ColorFromText(std::string_view text)
        {
            // Has to precede the look at text[0]. Empty text gets an exception type of its own,
            // apart from the format errors below.
            if (text.empty())
                throw IndexOutOfRangeException("Index was outside the bounds of the array");
            if (text[0] == '#')
            {
                // One sign plus six or eight digits. This test also keeps the index i + 1 in the
                // lambda below inside the text.
                if (text.size() != 7 && text.size() != 9)
                    throw FormatException("Wrong colour length");
                // Joins two digits into a byte. In #FF8000, byte(3) reads 8 and 0 and gives 8 * 16
                // + 0 = 128.
                auto byte = [&](size_t i) { return static_cast<std::uint8_t>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])); };
                // The pairs start at 1, 3, 5 and 7, after the sign; with six digits there is no
                // fourth pair, and alpha becomes 255.
                return Color(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : std::uint8_t{255});
            }
            // The parts are parsed as 32-bit integers and handed to the Color constructor as they
            // are, with no range test at this point.
            auto parts = ValueTextConverter::SplitFromText<std::int32_t>(',', text);
            if (parts.size() == 3)
                return Color(parts[0], parts[1], parts[2]);
            if (parts.size() == 4)
                return Color(parts[0], parts[1], parts[2], parts[3]);
            throw FormatException("Wrong number of components");
        }

        // One named member of a value.
        template <typename T, typename M> struct Field
        {
            // A bare pointer that is copied into the callbacks, so the text must live as long as
            // they do. The string literals passed below last for the whole program.
            const char* Name;
            // Names a direct member of T; together with a value, the .* operator turns it into a
            // reference to that field.
            M T::*Member;
        };

        // Lets the compiler work out T and M from the member pointer, so the lists below need not
        // spell them.
        template <typename T, typename M> Field<T, M> Member(const char* name, M T::*member)
        {
            return Field<T, M>{name, member};
        }

        // Serializes the named members of a value in their order: read into a fresh value that then
        // replaces the target, written from the value as it is.
        template <typename T, typename... M>
        void MemberSerializer(TypeRegistration<T>& registration, Field<T, M>... fields)
        {
            // Both callbacks capture the fields by value, because the parameters are gone by the
            // time an archive calls them.
            registration.Serialize(
                [fields...](ReadArchive& archive, T& target)
                {
                    // The fold over the comma operator below runs from left to right, so members
                    // are visited in the order they were passed.
                    T value;
                    (archive.Serialize(fields.Name, value.*fields.Member), ...);
                    // Assigned last, so an exception while a member is being read leaves target as
                    // it was.
                    target = value;
                },
                [fields...](WriteArchive& archive, const T& value)
                { (archive.Serialize(fields.Name, value.*fields.Member), ...); });
        }
    }

    // Each block is a scope of its own, so one registration object is destroyed before the next
    // type's is made. A new type needs a block with its name, its text form and, if archives are
    // to handle it by members, a serializer.
    void RegisterMathTypes()
    {
        {
            TypeRegistration<Color> r("Engine::Color");
            r.Text(&ColorToText, &ColorFromText);
            r.Serialize(
                [](ReadArchive& a, Color& c)
                {
                    // Color keeps its components packed in one number, so there are no separate
                    // members for MemberSerializer to point at. The bytes start at 0, which is
                    // what a component keeps if the archive leaves it untouched.
                    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
                    a.Serialize("R", red);
                    a.Serialize("G", green);
                    a.Serialize("B", blue);
                    a.Serialize("A", alpha);
                    // The colour is put together only after all four reads, so a failed read does
                    // not change c.
                    c = Color(red, green, blue, alpha);
                },
                [](WriteArchive& a, const Color& c)
                {
                    // Red sits in the lowest byte and alpha in the highest: a PackedValue of
                    // 0x40FF8000 gives R 0, G 128, B 255 and A 64.
                    a.Serialize("R", static_cast<std::uint8_t>(c.PackedValue & 255));
                    a.Serialize("G", static_cast<std::uint8_t>((c.PackedValue >> 8) & 255));
                    a.Serialize("B", static_cast<std::uint8_t>((c.PackedValue >> 16) & 255));
                    a.Serialize("A", static_cast<std::uint8_t>((c.PackedValue >> 24) & 255));
                });
        }
        {
            TypeRegistration<Point2> r("Engine::Point2");
            // The template arguments are written out because a lambda's parameters cannot be
            // deduced through a function pointer type. The lambdas capture nothing, which is what
            // lets them convert to such pointers. The two must agree on the order: index 0 is X
            // and index 1 is Y.
            ComponentText<std::int32_t, 2, Point2>(r, [](const Point2& p) { return std::array<std::int32_t, 2>{p.X, p.Y}; },
                [](const std::array<std::int32_t, 2>& c) { return Point2(c[0], c[1]); });
            // These strings are the names the archive sees, separate from the C++ member names, so
            // renaming a member in code does not rename it in stored data.
            MemberSerializer(r, Member("X", &Point2::X), Member("Y", &Point2::Y));
        }
        {
            TypeRegistration<Point3> r("Engine::Point3");
            // Uses integers as Point2 does, where the vectors below use float; the number type
            // decides how each part is formatted and parsed.
            ComponentText<std::int32_t, 3, Point3>(r, [](const Point3& p) { return std::array<std::int32_t, 3>{p.X, p.Y, p.Z}; },
                [](const std::array<std::int32_t, 3>& c) { return Point3(c[0], c[1], c[2]); });
            MemberSerializer(r, Member("X", &Point3::X), Member("Y", &Point3::Y), Member("Z", &Point3::Z));
        }
        {
            TypeRegistration<Vector2> r("Engine::Vector2");
            ComponentText<float, 2, Vector2>(r, [](const Vector2& v) { return std::array<float, 2>{v.X, v.Y}; },
                [](const std::array<float, 2>& c) { return Vector2(c[0], c[1]); });
            MemberSerializer(r, Member("X", &Vector2::X), Member("Y", &Vector2::Y));
        }
        {
            TypeRegistration<Vector3> r("Engine::Vector3");
            ComponentText<float, 3, Vector3>(r, [](const Vector3& v) { return std::array<float, 3>{v.X, v.Y, v.Z}; },
                [](const std::array<float, 3>& c) { return Vector3(c[0], c[1], c[2]); });
            MemberSerializer(r, Member("X", &Vector3::X), Member("Y", &Vector3::Y), Member("Z", &Vector3::Z));
        }
        {
            TypeRegistration<Vector4> r("Engine::Vector4");
            ComponentText<float, 4, Vector4>(r, [](const Vector4& v) { return std::array<float, 4>{v.X, v.Y, v.Z, v.W}; },
                [](const std::array<float, 4>& c) { return Vector4(c[0], c[1], c[2], c[3]); });
            MemberSerializer(r, Member("X", &Vector4::X), Member("Y", &Vector4::Y), Member("Z", &Vector4::Z),
                             Member("W", &Vector4::W));
        }
        {
            TypeRegistration<Quaternion> r("Engine::Quaternion");
            // W goes last, as in Vector4. The array, the constructor call and the member list all
            // keep this order.
            ComponentText<float, 4, Quaternion>(r, [](const Quaternion& v) { return std::array<float, 4>{v.X, v.Y, v.Z, v.W}; },
                [](const std::array<float, 4>& c) { return Quaternion(c[0], c[1], c[2], c[3]); });
            MemberSerializer(r, Member("X", &Quaternion::X), Member("Y", &Quaternion::Y), Member("Z", &Quaternion::Z),
                             Member("W", &Quaternion::W));
        }
        {
            TypeRegistration<Matrix> r("Engine::Matrix");
            ComponentText<float, 16, Matrix>(r,
                [](const Matrix& m)
                {
                    // The array runs through M11 to M14, then M21 to M24 and so on, so M23 has
                    // index 4 * 1 + 2 = 6. The constructor call below takes the elements by the
                    // same indexes.
                    return std::array<float, 16>{m.M11, m.M12, m.M13, m.M14, m.M21, m.M22, m.M23, m.M24, m.M31, m.M32, m.M33,
                        m.M34, m.M41, m.M42, m.M43, m.M44};
                },
                [](const std::array<float, 16>& c)
                {
                    return Matrix(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12], c[13], c[14], c[15]);
                });
            // All sixteen elements are listed one by one, each under its own name; an element
            // dropped from this list would keep its default value after a read.
            MemberSerializer(r, Member("M11", &Matrix::M11), Member("M12", &Matrix::M12), Member("M13", &Matrix::M13),
                             Member("M14", &Matrix::M14), Member("M21", &Matrix::M21), Member("M22", &Matrix::M22),
                             Member("M23", &Matrix::M23), Member("M24", &Matrix::M24), Member("M31", &Matrix::M31),
                             Member("M32", &Matrix::M32), Member("M33", &Matrix::M33), Member("M34", &Matrix::M34),
                             Member("M41", &Matrix::M41), Member("M42", &Matrix::M42), Member("M43", &Matrix::M43),
                             Member("M44", &Matrix::M44));
        }
        {
            TypeRegistration<Plane> r("Engine::Plane");
            // Flattens the normal and D into four numbers, so the text does not show that the
            // first three belong to a vector.
            ComponentText<float, 4, Plane>(r, [](const Plane& p) { return std::array<float, 4>{p.Normal.X, p.Normal.Y, p.Normal.Z, p.D}; },
                [](const std::array<float, 4>& c) { return Plane(c[0], c[1], c[2], c[3]); });
            // Written by hand because X, Y and Z lie inside Normal, while a Field reaches direct
            // members only. The archive thus sees four names on one level, not a nested Normal.
            // Reader and writer must use the same names.
            r.Serialize(
                [](ReadArchive& a, Plane& p)
                {
                    Plane v;
                    a.Serialize("X", v.Normal.X);
                    a.Serialize("Y", v.Normal.Y);
                    a.Serialize("Z", v.Normal.Z);
                    a.Serialize("D", v.D);
                    // As in MemberSerializer, the target changes only once all members are read.
                    p = v;
                },
                [](WriteArchive& a, const Plane& p)
                { a.Serialize("X", p.Normal.X); a.Serialize("Y", p.Normal.Y); a.Serialize("Z", p.Normal.Z); a.Serialize("D", p.D); });
        }
        {
            TypeRegistration<Rectangle> r("Engine::Rectangle");
            // Holds a corner and a size, not two corners: an area from 10 to 15 across has Left 10
            // and Width 5.
            ComponentText<std::int32_t, 4, Rectangle>(r,
                [](const Rectangle& v) { return std::array<std::int32_t, 4>{v.Left, v.Top, v.Width, v.Height}; },
                [](const std::array<std::int32_t, 4>& c) { return Rectangle(c[0], c[1], c[2], c[3]); });
            MemberSerializer(r, Member("Left", &Rectangle::Left), Member("Top", &Rectangle::Top),
                             Member("Width", &Rectangle::Width), Member("Height", &Rectangle::Height));
        }
        {
            TypeRegistration<Box> r("Engine::Box");
            ComponentText<std::int32_t, 6, Box>(r,
                [](const Box& v) { return std::array<std::int32_t, 6>{v.X, v.Y, v.Z, v.Width, v.Height, v.Depth}; },
                [](const std::array<std::int32_t, 6>& c) { return Box(c[0], c[1], c[2], c[3], c[4], c[5]); });
            // The stored names differ from the C++ members here: X, Y and Z are stored as Left,
            // Top and Near. Renaming these strings to fit the code would change the stored form.
            MemberSerializer(r, Member("Left", &Box::X), Member("Top", &Box::Y), Member("Near", &Box::Z),
                             Member("Width", &Box::Width), Member("Height", &Box::Height),
                             Member("Depth", &Box::Depth));
        }
        {
            TypeRegistration<Interval> r("Engine::Interval");
            // Min goes first in the text, and the constructor receives the two numbers in that
            // order.
            ComponentText<float, 2, Interval>(r, [](const Interval& v) { return std::array<float, 2>{v.Min, v.Max}; },
                [](const std::array<float, 2>& c) { return Interval(c[0], c[1]); });
            MemberSerializer(r, Member("Min", &Interval::Min), Member("Max", &Interval::Max));
        }
        {
            TypeRegistration<BoundingCircle> r("Engine::BoundingCircle");
            // The text is flat, with three numbers for centre and radius, while the member form
            // below has two entries and passes Center to the archive as a value of its own.
            ComponentText<float, 3, BoundingCircle>(r,
                [](const BoundingCircle& v) { return std::array<float, 3>{v.Center.X, v.Center.Y, v.Radius}; },
                [](const std::array<float, 3>& c) { return BoundingCircle(c[0], c[1], c[2]); });
            MemberSerializer(r, Member("Center", &BoundingCircle::Center), Member("Radius", &BoundingCircle::Radius));
        }
        {
            TypeRegistration<BoundingSphere> r("Engine::BoundingSphere");
            // One number more than the circle, since the centre has a Z; the radius is therefore
            // at index 3, not 2.
            ComponentText<float, 4, BoundingSphere>(r,
                [](const BoundingSphere& v) { return std::array<float, 4>{v.Center.X, v.Center.Y, v.Center.Z, v.Radius}; },
                [](const std::array<float, 4>& c) { return BoundingSphere(c[0], c[1], c[2], c[3]); });
            MemberSerializer(r, Member("Center", &BoundingSphere::Center), Member("Radius", &BoundingSphere::Radius));
        }
        {
            TypeRegistration<BoundingRectangle> r("Engine::BoundingRectangle");
            // Stores two corners, Min before Max, unlike Rectangle, whose last two numbers are
            // sizes. The text of one read as the other would parse as a different area.
            ComponentText<float, 4, BoundingRectangle>(r,
                [](const BoundingRectangle& v) { return std::array<float, 4>{v.Min.X, v.Min.Y, v.Max.X, v.Max.Y}; },
                [](const std::array<float, 4>& c) { return BoundingRectangle(c[0], c[1], c[2], c[3]); });
            MemberSerializer(r, Member("Min", &BoundingRectangle::Min), Member("Max", &BoundingRectangle::Max));
        }
        {
            TypeRegistration<BoundingBox> r("Engine::BoundingBox");
            // Indexes 0 to 2 are the Min corner and 3 to 5 the Max corner. Box also has six
            // components, but its last three are sizes.
            ComponentText<float, 6, BoundingBox>(r,
                [](const BoundingBox& v) { return std::array<float, 6>{v.Min.X, v.Min.Y, v.Min.Z, v.Max.X, v.Max.Y, v.Max.Z}; },
                [](const std::array<float, 6>& c) { return BoundingBox(c[0], c[1], c[2], c[3], c[4], c[5]); });
            MemberSerializer(r, Member("Min", &BoundingBox::Min), Member("Max", &BoundingBox::Max));
        }
        // Rays have a text form but no serializer.
        {
            TypeRegistration<Ray2> r("Engine::Ray2");
            // Position comes first, so indexes 2 and 3 are the direction.
            ComponentText<float, 4, Ray2>(r,
                [](const Ray2& v) { return std::array<float, 4>{v.Position.X, v.Position.Y, v.Direction.X, v.Direction.Y}; },
                [](const std::array<float, 4>& c) { return Ray2(Vector2(c[0], c[1]), Vector2(c[2], c[3])); });
        }
        {
            TypeRegistration<Ray3> r("Engine::Ray3");
            // A ray from 1, 2, 3 along 0, 0, 1 becomes the six components 1, 2, 3, 0, 0, 1;
            // indexes 3 to 5 rebuild the direction.
            ComponentText<float, 6, Ray3>(r,
                [](const Ray3& v)
                { return std::array<float, 6>{v.Position.X, v.Position.Y, v.Position.Z, v.Direction.X, v.Direction.Y, v.Direction.Z}; },
                [](const std::array<float, 6>& c) { return Ray3(Vector3(c[0], c[1], c[2]), Vector3(c[3], c[4], c[5])); });
        }
    }
}
