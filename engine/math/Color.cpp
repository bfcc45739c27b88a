/*
 * Does the colour arithmetic that needs floats or vectors. Each operation unpacks the channels,
 * computes them one by one and packs a new Color, leaving its arguments as they were. Results
 * return to bytes through a few local helpers, and the choice of helper is what separates a
 * clamped operation from its unclamped twin. The two HSV conversions work on plain float vectors
 * and never touch the packed form.
 */
#include "engine/math/Color.h"

#include "engine/math/IntArithmetic.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/ValueText.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine
{
    namespace
    {
        // Float channel of a constructor: saturated to 0..1, times 255, truncated.
        uint8_t FromUnit(float x)
        {
            // Truncation, not rounding: 0.5 becomes 127.5 and is stored as 127; only 1 and above
            // reach 255.
            return static_cast<uint8_t>(IntArithmetic::SaturatingToUInt(MathHelpers::Saturate(x) * 255.0f));
        }

        // Clamped result: clamped to 0..255, truncated (NaN gives 0).
        uint8_t Clamped(float x)
        {
            return static_cast<uint8_t>(IntArithmetic::SaturatingToUInt(MathHelpers::Clamp(x, 0.0f, 255.0f)));
        }

        // Unclamped result: truncated to an unsigned integer, low 8 bits kept.
        uint8_t Unclamped(float x)
        {
            // The mask wraps large results: 400 is 256 + 144 and comes out as 144.
            return static_cast<uint8_t>(IntArithmetic::SaturatingToUInt(x) & 0xFFu);
        }

        // Widens a channel so that the products and differences below are computed in float.
        float F(uint8_t channel)
        {
            return static_cast<float>(channel);
        }
    } // namespace

    // The alpha is spelled as a uint8_t so that the byte constructor is chosen; a plain int 255
    // beside three bytes would be ambiguous with the int overload.
    Color::Color(float r, float g, float b) : Color(FromUnit(r), FromUnit(g), FromUnit(b), uint8_t{255}) {}

    Color::Color(float r, float g, float b, float a) : Color(FromUnit(r), FromUnit(g), FromUnit(b), FromUnit(a)) {}

    Color::Color(Color rgb, float a) : Color(rgb, FromUnit(a)) {}

    Color::Color(const Vector3& v) : Color(v.X, v.Y, v.Z) {}

    Color::Color(const Vector4& v) : Color(v.X, v.Y, v.Z, v.W) {}

    bool Color::Equals(const std::any& other) const
    {
        const Color* c = std::any_cast<Color>(&other);
        return c != nullptr && Equals(*c);
    }

    std::string Color::ToString() const
    {
        // Each byte is widened to int32_t so that it is passed on as a number and not as a
        // character type.
        return ValueText::Join(int32_t{R()}, int32_t{G()}, int32_t{B()}, int32_t{A()});
    }

    // t is not limited to 0..1: values outside it extrapolate, and each channel then stops at 0 or
    // 255. Halfway from 0 to 255 is 127.5, truncated to 127. Alpha is blended like the other
    // channels.
    Color Color::Lerp(Color c1, Color c2, float t)
    {
        auto channel = [t](uint8_t a, uint8_t b)
        {
            int v = IntArithmetic::SaturatingToInt(F(a) + (F(b) - F(a)) * t);
            return static_cast<uint8_t>(MathHelpers::Clamp(v, 0, 255));
        };
        return Color(channel(c1.R(), c2.R()), channel(c1.G(), c2.G()), channel(c1.B(), c2.B()),
                     channel(c1.A(), c2.A()));
    }

    // Differs from Lerp once a channel leaves the byte range: from 0 to 200 with t = 2 gives 400,
    // which wraps to 144, while a negative result gives 0.
    Color Color::LerpUnclamped(Color c1, Color c2, float t)
    {
        auto channel = [t](uint8_t a, uint8_t b) { return Unclamped(F(a) + (F(b) - F(a)) * t); };
        return Color(channel(c1.R(), c2.R()), channel(c1.G(), c2.G()), channel(c1.B(), c2.B()),
                     channel(c1.A(), c2.A()));
    }

    // Scales R, G and B by alpha / 255 and keeps alpha. The result carries no mark of it, so a
    // second call darkens the colour again. With alpha 128, a channel of 200 gives 25600 / 255,
    // truncated to 100.
    Color Color::Premultiply(Color col)
    {
        int a = col.A();
        auto channel = [a](uint8_t c)
        { return static_cast<uint8_t>(IntArithmetic::SaturatingToUInt(static_cast<float>(c * a) / 255.0f)); };
        return Color(channel(col.R()), channel(col.G()), channel(col.B()), col.A());
    }

    // The float counterpart of Premultiply: alpha is used as a plain factor, and nothing is
    // clamped or rounded to bytes.
    Vector4 Color::PremultiplyAlpha(const Vector4& v)
    {
        return Vector4(v.X * v.W, v.Y * v.W, v.Z * v.W, v.W);
    }

    // Alpha 128 times 3 is 384 and stops at 255 here; the unclamped version below keeps the low 8
    // bits and gives 128.
    Color Color::MultiplyAlpha(Color col, float f)
    {
        return Color(col, Clamped(F(col.A()) * f));
    }

    Color Color::MultiplyAlphaUnclamped(Color col, float f)
    {
        return Color(col, Unclamped(F(col.A()) * f));
    }

    Color Color::MultiplyRgb(Color col, float f)
    {
        return Color(Clamped(F(col.R()) * f), Clamped(F(col.G()) * f), Clamped(F(col.B()) * f), col.A());
    }

    Color Color::MultiplyRgbUnclamped(Color col, float f)
    {
        return Color(Unclamped(F(col.R()) * f), Unclamped(F(col.G()) * f), Unclamped(F(col.B()) * f), col.A());
    }

    Color Color::MultiplyRgbUnclamped(Color col, const Vector3& v)
    {
        return Color(Unclamped(F(col.R()) * v.X), Unclamped(F(col.G()) * v.Y), Unclamped(F(col.B()) * v.Z), col.A());
    }

    Color Color::MultiplyRgbaUnclamped(Color col, float f)
    {
        return Color(Unclamped(F(col.R()) * f), Unclamped(F(col.G()) * f), Unclamped(F(col.B()) * f),
                     Unclamped(F(col.A()) * f));
    }

    Color Color::MultiplyRgbaUnclamped(Color col, const Vector4& v)
    {
        return Color(Unclamped(F(col.R()) * v.X), Unclamped(F(col.G()) * v.Y), Unclamped(F(col.B()) * v.Z),
                     Unclamped(F(col.A()) * v.W));
    }

    // Finds the hue from the largest channel, in sixths of a circle: red starts at 0, green at 2,
    // blue at 4, and the difference of the other two channels shifts it by up to one. For (1, 0.5,
    // 0) that is 0.5, so 30 degrees.
    Vector3 Color::RgbToHsv(const Vector3& rgb)
    {
        float r = rgb.X;
        float g = rgb.Y;
        float b = rgb.Z;
        float max = MathHelpers::Max(r, g, b);
        float min = MathHelpers::Min(r, g, b);
        float delta = max - min;
        // Must come before the division by max; the hue of -1 marks that black has none.
        if (max == 0.0f)
            return Vector3(-1.0f, 0.0f, 0.0f);
        float s = delta / max;
        float v = max;
        float h;
        // Greys have no dominant channel; handling them first keeps the hue divisions away from a
        // zero delta. The exact comparisons with max work because max is one of the three values.
        if (delta == 0.0f)
            h = 0.0f;
        else if (r == max)
            h = (g - b) / delta;
        else if (g == max)
            h = 2.0f + (b - r) / delta;
        else
            h = 4.0f + (r - g) / delta;
        h = h * 60.0f;
        // Only the red branch can go negative: (1, 0, 0.5) gives -30 degrees, stored as 330.
        if (h < 0.0f)
            h += 360.0f;
        return Vector3(h, s, v);
    }

    Vector3 Color::HsvToRgb(const Vector3& hsv)
    {
        float h = hsv.X;
        float s = hsv.Y;
        float v = hsv.Z;
        // Without saturation the hue is ignored, so the (-1, 0, 0) that RgbToHsv returns for black
        // comes back as black.
        if (s == 0.0f)
            return Vector3(v, v, v);
        // Splits the hue into a sector i and the fraction f within it. p is the lowest channel, q
        // falls across the sector and t rises. Hue 30 with s and v of 1 gives i = 0, f = 0.5, p =
        // 0, t = 0.5, hence (1, 0.5, 0).
        float x = h / 60.0f;
        int i = IntArithmetic::SaturatingToInt(MathHelpers::Floor(x));
        float f = x - static_cast<float>(i);
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (i)
        {
        case 0:
            return Vector3(v, t, p);
        case 1:
            return Vector3(q, v, p);
        case 2:
            return Vector3(p, v, t);
        case 3:
            return Vector3(p, q, v);
        case 4:
            return Vector3(t, p, v);
        default:
            return Vector3(v, p, q);
        }
    }

    Color operator*(Color col, float f)
    {
        return Color(Clamped(F(col.R()) * f), Clamped(F(col.G()) * f), Clamped(F(col.B()) * f),
                     Clamped(F(col.A()) * f));
    }

    Color operator*(float f, Color col)
    {
        return col * f;
    }

    Color operator*(Color col, const Vector4& v)
    {
        return Color(Clamped(F(col.R()) * v.X), Clamped(F(col.G()) * v.Y), Clamped(F(col.B()) * v.Z),
                     Clamped(F(col.A()) * v.W));
    }

    Color operator*(const Vector4& v, Color col)
    {
        return col * v;
    }

    Color operator/(Color col, float f)
    {
        // With f = +0 the inverse is infinite: channels above 0 end at 255, and 0 times infinity
        // is NaN, which Clamped turns into 0.
        float inv = 1.0f / f;
        return col * inv;
    }

    Color operator/(Color col, const Vector4& v)
    {
        return col * (Vector4::One / v);
    }

    Color operator+(Color c1, Color c2)
    {
        // The bytes promote to int before the sum, so 200 + 100 is a true 300 and is cut to 255
        // without wrapping.
        auto channel = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(MathHelpers::Min(a + b, 255)); };
        return Color(channel(c1.R(), c2.R()), channel(c1.G(), c2.G()), channel(c1.B(), c2.B()),
                     channel(c1.A(), c2.A()));
    }

    // Alpha is subtracted as well, so the difference of two opaque colours has alpha 0.
    Color operator-(Color c1, Color c2)
    {
        auto channel = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(MathHelpers::Max(a - b, 0)); };
        return Color(channel(c1.R(), c2.R()), channel(c1.G(), c2.G()), channel(c1.B(), c2.B()),
                     channel(c1.A(), c2.A()));
    }

    Color operator*(Color c1, Color c2)
    {
        // 255 acts as the neutral factor, since a * 255 / 255 is a again; 128 by 128 gives 16384 /
        // 255, truncated to 64.
        auto channel = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b) / 255); };
        return Color(channel(c1.R(), c2.R()), channel(c1.G(), c2.G()), channel(c1.B(), c2.B()),
                     channel(c1.A(), c2.A()));
    }
} // namespace Engine
