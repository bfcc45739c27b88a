/*
 * A four-channel colour held in a single 32-bit word, which is the only state: accessors, equality
 * and hash all read or rewrite that word. Constructors for bytes, ints, floats, vectors and tuples
 * end in the same packed layout after bringing their input into byte range. Work on whole bytes is
 * constexpr and stays in the header, which lets the named colours be compile-time constants, while
 * float and vector work is only declared here.
 */
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <tuple>

namespace Engine
{
    // Declarations are enough, as the header uses both types only by reference or as the return
    // type of declared functions.
    struct Vector3;
    struct Vector4;

    // An RGBA colour, 8 bits a channel, packed into one word: R | G<<8 | B<<16 | A<<24 (so the bytes
    // in memory are R, G, B, A). Not premultiplied unless made so. The default is transparent black.
    //
    // Channel conversions: an int channel is clamped to 0..255; a float channel given to a
    // constructor is saturated to 0..1, times 255 and truncated; the results of the operators and of
    // the clamped operations are clamped to 0..255 and truncated; the unclamped operations truncate
    // to an unsigned integer (negative and NaN give 0) and keep its low 8 bits.
    struct Color
    {
        uint32_t PackedValue = 0;

        // Declared without a value because Color is incomplete until its closing brace; the
        // constexpr definitions stand after the struct, and a new name needs an entry in both
        // places.
        static const Color Black;
        static const Color DarkGray;
        static const Color Gray;
        static const Color LightGray;
        static const Color White;
        static const Color Red;
        static const Color Green;
        static const Color Yellow;
        static const Color Blue;
        static const Color Magenta;
        static const Color Cyan;
        static const Color DarkRed;
        static const Color DarkGreen;
        static const Color DarkYellow;
        static const Color DarkBlue;
        static const Color DarkMagenta;
        static const Color DarkCyan;
        static const Color LightRed;
        static const Color LightGreen;
        static const Color LightYellow;
        static const Color LightBlue;
        static const Color LightMagenta;
        static const Color LightCyan;
        static const Color Orange;
        static const Color Pink;
        static const Color Chartreuse;
        static const Color Violet;
        static const Color SpringGreen;
        static const Color Azure;
        static const Color DarkOrange;
        static const Color DarkPink;
        static const Color DarkChartreuse;
        static const Color DarkViolet;
        static const Color DarkSpringGreen;
        static const Color DarkAzure;
        static const Color Transparent;

        constexpr Color() = default;
        // Explicit, so that a bare integer never turns into a colour unnoticed; the value is taken
        // as the packed word, alpha in the top byte.
        constexpr explicit Color(uint32_t packed) : PackedValue(packed) {}
        constexpr Color(uint8_t r, uint8_t g, uint8_t b) : Color(r, g, b, uint8_t{255}) {}
        constexpr Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : PackedValue(Pack(r, g, b, a)) {}
        // Plain integer literals land here and not in the byte overload, so they are clamped:
        // (300, -5, 10) becomes 255, 0, 10.
        constexpr Color(int r, int g, int b) : Color(r, g, b, 255) {}
        constexpr Color(int r, int g, int b, int a)
            : PackedValue(Pack(ClampByte(r), ClampByte(g), ClampByte(b), ClampByte(a)))
        {
        }
        // The argument type picks the scale: (1.0f, 1.0f, 1.0f) is white, whereas (1, 1, 1) takes
        // the int overload and is almost black.
        Color(float r, float g, float b);
        Color(float r, float g, float b, float a);
        // Replaces the alpha and keeps the other three bytes. The alpha is widened to uint32_t
        // before the shift, since a promoted int shifted by 24 would run into the sign bit.
        constexpr Color(Color rgb, uint8_t a) : PackedValue((rgb.PackedValue & 0x00FFFFFFu) | (uint32_t{a} << 24)) {}
        constexpr Color(Color rgb, int a) : Color(rgb, ClampByte(a)) {}
        // Here alpha runs from 0 to 1, unlike the byte and int overloads: 1.0f is opaque, while an
        // int 1 is nearly transparent.
        Color(Color rgb, float a);
        // The vector forms are explicit and read components as 0..1 floats; the three-component
        // one gives an opaque colour.
        explicit Color(const Vector3& v);
        explicit Color(const Vector4& v);
        // The tuple constructors are implicit, so a tuple can stand where a Color is expected. The
        // element type decides the scale just as with separate arguments, and three elements give
        // an opaque colour.
        constexpr Color(const std::tuple<uint8_t, uint8_t, uint8_t>& t)
            : Color(std::get<0>(t), std::get<1>(t), std::get<2>(t))
        {
        }
        constexpr Color(const std::tuple<uint8_t, uint8_t, uint8_t, uint8_t>& t)
            : Color(std::get<0>(t), std::get<1>(t), std::get<2>(t), std::get<3>(t))
        {
        }
        constexpr Color(const std::tuple<int, int, int>& t) : Color(std::get<0>(t), std::get<1>(t), std::get<2>(t)) {}
        constexpr Color(const std::tuple<int, int, int, int>& t)
            : Color(std::get<0>(t), std::get<1>(t), std::get<2>(t), std::get<3>(t))
        {
        }
        Color(const std::tuple<float, float, float>& t) : Color(std::get<0>(t), std::get<1>(t), std::get<2>(t)) {}
        Color(const std::tuple<float, float, float, float>& t)
            : Color(std::get<0>(t), std::get<1>(t), std::get<2>(t), std::get<3>(t))
        {
        }

        // The shift brings the channel to the lowest byte and the cast drops the rest: 0xFF804020
        // reads as R 0x20, G 0x40, B 0x80, A 0xFF.
        constexpr uint8_t R() const { return static_cast<uint8_t>(PackedValue); }
        constexpr uint8_t G() const { return static_cast<uint8_t>(PackedValue >> 8); }
        constexpr uint8_t B() const { return static_cast<uint8_t>(PackedValue >> 16); }
        constexpr uint8_t A() const { return static_cast<uint8_t>(PackedValue >> 24); }
        // Each setter clears its own byte first, because OR alone could only add bits to the old
        // value; the other channels are untouched.
        constexpr void R(uint8_t value) { PackedValue = (PackedValue & 0xFFFFFF00u) | value; }
        constexpr void G(uint8_t value) { PackedValue = (PackedValue & 0xFFFF00FFu) | (uint32_t{value} << 8); }
        constexpr void B(uint8_t value) { PackedValue = (PackedValue & 0xFF00FFFFu) | (uint32_t{value} << 16); }
        constexpr void A(uint8_t value) { PackedValue = (PackedValue & 0x00FFFFFFu) | (uint32_t{value} << 24); }
        // This colour made opaque; setting it takes R, G, B from the value and keeps this alpha.
        constexpr Color Rgb() const { return Color(PackedValue | 0xFF000000u); }
        constexpr void Rgb(Color value)
        {
            PackedValue = (value.PackedValue & 0x00FFFFFFu) | (PackedValue & 0xFF000000u);
        }

        // One word comparison covers all four channels, so two fully transparent colours with
        // different R, G or B are not equal.
        constexpr bool Equals(const Color& other) const { return PackedValue == other.PackedValue; }
        // True only if the std::any holds a Color itself; a packed uint32_t inside it does not
        // match.
        bool Equals(const std::any& other) const;
        // The packed word read as an int: equal colours hash alike.
        constexpr int GetHashCode() const { return static_cast<int>(PackedValue); }
        std::string ToString() const;

        // In neither version is t limited to 0..1; they differ in how a channel outside the byte
        // range is brought back.
        static Color Lerp(Color c1, Color c2, float t);
        static Color LerpUnclamped(Color c1, Color c2, float t);
        static Color Premultiply(Color col);
        static Vector4 PremultiplyAlpha(const Vector4& v);
        // Of the multiplying functions, the Alpha ones leave R, G and B alone, the Rgb ones leave
        // alpha alone, and the Rgba ones scale all four. None of them treats the colour as
        // premultiplied.
        static Color MultiplyAlpha(Color col, float f);
        static Color MultiplyAlphaUnclamped(Color col, float f);
        static Color MultiplyRgb(Color col, float f);
        static Color MultiplyRgbUnclamped(Color col, float f);
        static Color MultiplyRgbUnclamped(Color col, const Vector3& v);
        static Color MultiplyRgbaUnclamped(Color col, float f);
        static Color MultiplyRgbaUnclamped(Color col, const Vector4& v);
        // (hue in degrees, saturation, value) from (r, g, b); black gives (-1, 0, 0).
        static Vector3 RgbToHsv(const Vector3& rgb);
        // (r, g, b) from (hue in degrees, saturation, value). The hue is not wrapped: 360 and above and
        // negative hues fall to the last sector.
        static Vector3 HsvToRgb(const Vector3& hsv);

        friend constexpr bool operator==(Color a, Color b) { return a.PackedValue == b.PackedValue; }
        friend constexpr bool operator!=(Color a, Color b) { return a.PackedValue != b.PackedValue; }
        // The operators scale alpha together with the colour and clamp at 255; MultiplyRgb is the
        // one to use when opacity must stay.
        friend Color operator*(Color col, float f);
        friend Color operator*(float f, Color col);
        friend Color operator*(Color col, const Vector4& v);
        friend Color operator*(const Vector4& v, Color col);
        // Multiplies by the reciprocal, so truncation applies to that product.
        friend Color operator/(Color col, float f);
        // Each channel is divided by its own component, again through a reciprocal and the clamped
        // product.
        friend Color operator/(Color col, const Vector4& v);
        // Saturating channel sum and difference.
        friend Color operator+(Color c1, Color c2);
        friend Color operator-(Color c1, Color c2);
        // The tint of a colour by another: each channel (c1 * c2) / 255.
        friend Color operator*(Color c1, Color c2);

    private:
        static constexpr uint32_t Pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
        {
            // Each byte is widened before its shift, so all the work is unsigned 32-bit and the
            // alpha byte can fill the top bits.
            return uint32_t{r} | (uint32_t{g} << 8) | (uint32_t{b} << 16) | (uint32_t{a} << 24);
        }
        // The range check has to precede the cast: casting 300 directly would keep 44.
        static constexpr uint8_t ClampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
    };

    // These literals are ints and pass through ClampByte, which is constexpr like Pack. Every
    // named colour but Transparent is opaque.
    inline constexpr Color Color::Black{0, 0, 0, 255};
    inline constexpr Color Color::DarkGray{64, 64, 64, 255};
    inline constexpr Color Color::Gray{128, 128, 128, 255};
    inline constexpr Color Color::LightGray{192, 192, 192, 255};
    inline constexpr Color Color::White{255, 255, 255, 255};
    inline constexpr Color Color::Red{255, 0, 0, 255};
    inline constexpr Color Color::Green{0, 255, 0, 255};
    inline constexpr Color Color::Yellow{255, 255, 0, 255};
    inline constexpr Color Color::Blue{0, 0, 255, 255};
    inline constexpr Color Color::Magenta{255, 0, 255, 255};
    inline constexpr Color Color::Cyan{0, 255, 255, 255};
    // Apart from DarkGray, a Dark colour halves its base: 255 becomes 128 and, further down, 128
    // becomes 64, as from Orange to DarkOrange.
    inline constexpr Color Color::DarkRed{128, 0, 0, 255};
    inline constexpr Color Color::DarkGreen{0, 128, 0, 255};
    inline constexpr Color Color::DarkYellow{128, 128, 0, 255};
    inline constexpr Color Color::DarkBlue{0, 0, 128, 255};
    inline constexpr Color Color::DarkMagenta{128, 0, 128, 255};
    inline constexpr Color Color::DarkCyan{0, 128, 128, 255};
    // The Light colours keep the 255 channels of their base and raise its zeros to 128; LightGray
    // above does not follow this.
    inline constexpr Color Color::LightRed{255, 128, 128, 255};
    inline constexpr Color Color::LightGreen{128, 255, 128, 255};
    inline constexpr Color Color::LightYellow{255, 255, 128, 255};
    inline constexpr Color Color::LightBlue{128, 128, 255, 255};
    inline constexpr Color Color::LightMagenta{255, 128, 255, 255};
    inline constexpr Color Color::LightCyan{128, 255, 255, 255};
    inline constexpr Color Color::Orange{255, 128, 0, 255};
    inline constexpr Color Color::Pink{255, 0, 128, 255};
    inline constexpr Color Color::Chartreuse{128, 255, 0, 255};
    inline constexpr Color Color::Violet{128, 0, 255, 255};
    inline constexpr Color Color::SpringGreen{0, 255, 128, 255};
    inline constexpr Color Color::Azure{0, 128, 255, 255};
    inline constexpr Color Color::DarkOrange{128, 64, 0, 255};
    inline constexpr Color Color::DarkPink{128, 0, 64, 255};
    inline constexpr Color Color::DarkChartreuse{64, 128, 0, 255};
    inline constexpr Color Color::DarkViolet{64, 0, 128, 255};
    inline constexpr Color Color::DarkSpringGreen{0, 128, 64, 255};
    inline constexpr Color Color::DarkAzure{0, 64, 128, 255};
    // The unsigned literal selects the packed-word constructor; the result equals a
    // default-constructed Color.
    inline constexpr Color Color::Transparent{0u};
} // namespace Engine
