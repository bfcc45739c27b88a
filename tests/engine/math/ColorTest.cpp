/*
 * Pins down the byte layout, rounding and overflow behaviour of the packed colour type, mainly
 * through tables of inputs and exact results. Red sits in the lowest byte and alpha in the
 * highest. Floats are scaled by 255 and truncated, not rounded, and that choice explains many of
 * the expected numbers. Blending and scaling operations build on these conversions, so a change in
 * one constructor can break tables in several tests.
 */
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

#include <any>
#include <bit>
#include <cmath>
#include <limits>
#include <tuple>

namespace ColorTests
{
    using namespace Engine;

    namespace
    {
        // The int parameters make sure that expected values go through the integer constructor, so
        // they do not depend on the float scaling under test.
        Color Rgba(int r, int g, int b, int a)
        {
            return Color(r, g, b, a);
        }
    } // namespace

    TEST(Color, PackingAndChannels)
    {
        // Reads as alpha, blue, green, red from the high byte down: 4, 3, 2, 1.
        EXPECT_EQ(Color(1, 2, 3, 4).PackedValue, 0x04030201u);
        EXPECT_EQ(Color(uint8_t{1}, uint8_t{2}, uint8_t{3}).PackedValue, 0xFF030201u);
        // Integers are clamped and not wrapped: 300 becomes 255 and -5 becomes 0. Alpha defaults
        // to 255.
        EXPECT_EQ(Color(300, -5, 128), Rgba(255, 0, 128, 255));
        // 0.5 * 255 = 127.5 is cut to 127. In the next check 0.999 gives 254.745 and so 254, and
        // NaN becomes 0.
        EXPECT_EQ(Color(0.5f, 1.5f, -1.0f), Rgba(127, 255, 0, 255));
        EXPECT_EQ(Color(0.999f, 1.0f, std::nanf(""), 0.0f), Rgba(254, 255, 0, 0));
        EXPECT_EQ(Color(Vector4(0.5f, 0.25f, 2.0f, 0.5f)), Rgba(127, 63, 255, 127));
        EXPECT_EQ(Color(Vector3(1.0f, 0.0f, 0.5f)), Rgba(255, 0, 127, 255));
        // The type of the second argument decides its meaning: an int is clamped to a byte, a
        // uint8_t is taken as it is and a float is scaled by 255. Changing a literal's type can
        // therefore change the result.
        EXPECT_EQ(Color(Color::Red, 500), Rgba(255, 0, 0, 255));
        EXPECT_EQ(Color(Color::Red, uint8_t{7}), Rgba(255, 0, 0, 7));
        EXPECT_EQ(Color(Color::Red, 0.5f), Rgba(255, 0, 0, 127));
        EXPECT_EQ(Color(std::tuple<int, int, int, int>(1, 2, 3, 4)), Rgba(1, 2, 3, 4));
        EXPECT_EQ(Color(std::tuple<float, float, float>(1.0f, 0.0f, 0.0f)), Color::Red);

        Color c(0x11223344u);
        EXPECT_EQ(c.R(), 0x44);
        EXPECT_EQ(c.G(), 0x33);
        EXPECT_EQ(c.B(), 0x22);
        EXPECT_EQ(c.A(), 0x11);
        // Replaces the second byte, 0x33, and must leave the other three as they were.
        c.G(0xAB);
        EXPECT_EQ(c.PackedValue, 0x1122AB44u);

        Color white = Color::White;
        white.A(0);
        EXPECT_EQ(white.PackedValue, 0x00FFFFFFu);
        // Reading Rgb gives an opaque colour although alpha was just set to 0. Writing Rgb, in
        // contrast, keeps the alpha of the receiver, so blue ends up with 0 in the top byte.
        EXPECT_EQ(white.Rgb(), Color::White);
        white.Rgb(Color::Blue);
        EXPECT_EQ(white.PackedValue, 0x00FF0000u);
    }

    TEST(Color, FloatVectorsFromColor)
    {
        EXPECT_EQ(Vector3(Color(0xFF8040FFu)), Vector3(1.0f, 0.2509804f, 0.5019608f));
        // Blue is the full byte and alpha is 0x80, so the vector order X, Y, Z, W follows R, G, B,
        // A and not the order of the hex digits.
        EXPECT_EQ(Vector4(Color(0x80FF0000u)), Vector4(0.0f, 0.0f, 1.0f, 128.0f / 255.0f));
        EXPECT_EQ(Vector4(Color::Transparent), Vector4::Zero);
        EXPECT_EQ(Vector4(Color::White), Vector4::One);

        // Each byte is divided by 255: for these bytes the product with the float 1/255 is one bit higher.
        struct Case
        {
            uint8_t byte;
            uint32_t bits;
        };
        const Case cases[] = {{3, 0x3C40C0C1u}, {7, 0x3CE0E0E1u}, {25, 0x3DC8C8C9u}};
        for (const Case& c : cases)
        {
            // The same byte in all four channels lets one expected pattern check every component
            // of both vectors.
            Color color(c.byte, c.byte, c.byte, c.byte);
            const Vector3 v3(color);
            const Vector4 v4(color);
            // Comparing bits makes a difference of one unit in the last place fail, and shows it
            // in the message.
            for (float f : {v3.X, v3.Y, v3.Z, v4.X, v4.Y, v4.Z, v4.W})
                EXPECT_EQ(std::bit_cast<uint32_t>(f), c.bits) << int{c.byte};
        }
    }

    TEST(Color, NamedColors)
    {
        struct Case
        {
            Color color;
            uint32_t packed;
        };
        // The packed values read as alpha, blue, green, red, so orange, with red 255 and green
        // 128, is 0xFF0080FF. Transparent has all four bytes zero and equals a default colour.
        const Case cases[] = {
            {Color::Black, 0xFF000000u},      {Color::DarkGray, 0xFF404040u},
            {Color::Gray, 0xFF808080u},       {Color::LightGray, 0xFFC0C0C0u},
            {Color::White, 0xFFFFFFFFu},      {Color::Red, 0xFF0000FFu},
            {Color::Green, 0xFF00FF00u},      {Color::Yellow, 0xFF00FFFFu},
            {Color::Blue, 0xFFFF0000u},       {Color::Magenta, 0xFFFF00FFu},
            {Color::Cyan, 0xFFFFFF00u},       {Color::DarkRed, 0xFF000080u},
            {Color::DarkGreen, 0xFF008000u},  {Color::DarkYellow, 0xFF008080u},
            {Color::DarkBlue, 0xFF800000u},   {Color::DarkMagenta, 0xFF800080u},
            {Color::DarkCyan, 0xFF808000u},   {Color::LightRed, 0xFF8080FFu},
            {Color::LightGreen, 0xFF80FF80u}, {Color::LightYellow, 0xFF80FFFFu},
            {Color::LightBlue, 0xFFFF8080u},  {Color::LightMagenta, 0xFFFF80FFu},
            {Color::LightCyan, 0xFFFFFF80u},  {Color::Orange, 0xFF0080FFu},
            {Color::Pink, 0xFF8000FFu},       {Color::Chartreuse, 0xFF00FF80u},
            {Color::Violet, 0xFFFF0080u},     {Color::SpringGreen, 0xFF80FF00u},
            {Color::Azure, 0xFFFF8000u},      {Color::DarkOrange, 0xFF004080u},
            {Color::DarkPink, 0xFF400080u},   {Color::DarkChartreuse, 0xFF008040u},
            {Color::DarkViolet, 0xFF800040u}, {Color::DarkSpringGreen, 0xFF408000u},
            {Color::DarkAzure, 0xFF804000u},  {Color::Transparent, 0x00000000u},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.color.PackedValue, c.packed) << c.color.ToString();
        EXPECT_EQ(Color().PackedValue, 0u);
    }

    // Ordinary operations limit each channel to 0..255. The Unclamped ones let large results wrap
    // modulo 256, while negative results become 0: white scaled past black gives -255 and ends at
    // 0, not at 1.
    TEST(Color, BlendsAndScales)
    {
        struct Case
        {
            // Evaluated while the table is being built, so all operations have run before the
            // first comparison.
            Color actual;
            Color expected;
        };
        // Lerp limits its factor, so 2 acts as 1; unclamped, 0 + 255 * 2 = 510 wraps to 254.
        // Likewise 200 * 1.5 = 300 wraps to 44 and 128 * 2.5 = 320 to 64. Dividing by zero gives
        // infinity and so 255, except that 0 / 0 is NaN and so 0. Colour times colour divides by
        // 255 and truncates: 1 * 254 / 255 becomes 0.
        const Case cases[] = {
            {Color::Lerp(Color::Black, Color::White, 0.5f), Rgba(127, 127, 127, 255)},
            {Color::Lerp(Color::Black, Color::White, 2.0f), Color::White},
            {Color::Lerp(Color::White, Color::Black, 2.0f), Rgba(0, 0, 0, 255)},
            {Color::LerpUnclamped(Color::Black, Color::White, 2.0f), Rgba(254, 254, 254, 255)},
            {Color::LerpUnclamped(Color::White, Color::Black, 2.0f), Rgba(0, 0, 0, 255)},
            {Color::White * 0.5f, Rgba(127, 127, 127, 127)},
            {0.5f * Color::White, Rgba(127, 127, 127, 127)},
            {Color::Gray * 3.0f, Color::White},
            {Color::Gray * -1.0f, Color::Transparent},
            {Color::White / 2.0f, Rgba(127, 127, 127, 127)},
            {Rgba(10, 0, 20, 255) / 0.0f, Rgba(255, 0, 255, 255)},
            {Color::White * Vector4(0.5f, 1.0f, 0.0f, 2.0f), Rgba(127, 255, 0, 255)},
            {Rgba(100, 100, 0, 100) / Vector4(2.0f, 0.5f, 0.0f, 4.0f), Rgba(50, 200, 0, 25)},
            {Color::Gray + Color::Gray, Rgba(255, 255, 255, 255)},
            {Color::Black - Color::White, Color::Transparent},
            {Rgba(200, 10, 0, 255) - Rgba(50, 20, 0, 5), Rgba(150, 0, 0, 250)},
            {Rgba(255, 128, 1, 255) * Rgba(255, 255, 254, 0), Rgba(255, 128, 0, 0)},
            {Color::Premultiply(Rgba(255, 255, 255, 128)), Rgba(128, 128, 128, 128)},
            {Color::Premultiply(Rgba(100, 3, 0, 0)), Rgba(0, 0, 0, 0)},
            {Color::MultiplyAlpha(Rgba(10, 20, 30, 200), 2.0f), Rgba(10, 20, 30, 255)},
            {Color::MultiplyAlphaUnclamped(Rgba(10, 20, 30, 200), 1.5f), Rgba(10, 20, 30, 44)},
            {Color::MultiplyRgb(Rgba(100, 200, 50, 9), 1.5f), Rgba(150, 255, 75, 9)},
            {Color::MultiplyRgbUnclamped(Rgba(100, 200, 50, 9), 1.5f), Rgba(150, 44, 75, 9)},
            {Color::MultiplyRgbUnclamped(Rgba(100, 200, 50, 9), Vector3(-1.0f, 1.28f, 2.0f)), Rgba(0, 0, 100, 9)},
            {Color::MultiplyRgbaUnclamped(Rgba(100, 200, 50, 128), 2.0f), Rgba(200, 144, 100, 0)},
            {Color::MultiplyRgbaUnclamped(Rgba(100, 200, 50, 128), Vector4(1.0f, 0.5f, 0.0f, 2.5f)),
             Rgba(100, 100, 0, 64)},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.actual, c.expected) << c.actual.ToString() << " vs " << c.expected.ToString();
        // Works on floats without going through bytes, so the products are exact; alpha itself is
        // not multiplied.
        EXPECT_EQ(Color::PremultiplyAlpha(Vector4(1.0f, 0.5f, 0.25f, 0.5f)), Vector4(0.5f, 0.25f, 0.125f, 0.5f));
    }

    TEST(Color, RgbToHsv)
    {
        struct Case
        {
            Vector3 rgb;
            Vector3 hsv;
        };
        // Hue is in degrees. Black reports hue -1 and grey hue 0, both with saturation 0, so a
        // caller cannot expect every hue to lie in 0..360. Magenta comes out as 300 and not -60,
        // and (1, 0.5, 0) lies halfway through the first 60-degree sector, at 30.
        const Case cases[] = {
            {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f}},   {{0.0f, 0.0f, 1.0f}, {240.0f, 1.0f, 1.0f}},
            {{0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},  {{1.0f, 0.0f, 1.0f}, {300.0f, 1.0f, 1.0f}},
            {{0.0f, 1.0f, 0.0f}, {120.0f, 1.0f, 1.0f}}, {{0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.5f}},
            {{1.0f, 0.5f, 0.0f}, {30.0f, 1.0f, 1.0f}},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Color::RgbToHsv(c.rgb), c.hsv) << c.rgb.ToString();
    }

    TEST(Color, HsvToRgb)
    {
        struct Case
        {
            Vector3 hsv;
            Vector3 rgb;
        };
        // The hue is split into 60-degree sectors and a fraction f. Hue 30 is sector 0 with f =
        // 0.5, so green has risen to 0.5. Hue 360 gives magenta where hue 0 gives red, so callers
        // have to wrap the hue themselves. With saturation 0 the hue is irrelevant and all
        // channels equal the value.
        const Case cases[] = {
            {{240.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
            {{300.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}},
            // The hue is not wrapped: 360 falls to the last sector with f = 0.
            {{360.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}},
            {{-60.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}},
            {{123.0f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.5f}},
            {{0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f}},
            {{120.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
            {{30.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.0f}},
            {{180.0f, 0.5f, 1.0f}, {0.5f, 1.0f, 1.0f}},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Color::HsvToRgb(c.hsv), c.rgb) << c.hsv.ToString();
    }

    TEST(Color, EqualityHashAndText)
    {
        EXPECT_TRUE(Color::Red.Equals(std::any(Color(0xFF0000FFu))));
        // The any holds the same packed number as an integer, not as a colour; the stored type has
        // to match. An empty any is unequal too.
        EXPECT_FALSE(Color::Red.Equals(std::any(0xFF0000FFu)));
        EXPECT_FALSE(Color::Red.Equals(std::any()));
        EXPECT_NE(Color::Red, Color::Blue);
        EXPECT_EQ(Color(0xFF0000FFu).GetHashCode(), Color::Red.GetHashCode());
        // Text lists the channels as R, G, B, A, the reverse of the hex digits.
        EXPECT_EQ(Rgba(1, 2, 3, 4).ToString(), "1, 2, 3, 4");
    }
} // namespace ColorTests
