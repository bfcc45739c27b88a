/*
 * Checks writing, reading and refusing BMP files entirely in memory. Some tests save an Image into
 * a string stream, inspect the raw bytes and load the same stream back. Others build a BmpHeader
 * by hand, join pixel bytes to it with File and feed the result to Bmp::Load, which reaches
 * layouts that the save tests do not produce. Loading starts at the stream's current position, so
 * a stream that has already been read must be rewound first.
 */
#include "ImageFileTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/Bmp.h"

#include <gtest/gtest.h>

#include <climits>

namespace BmpTests
{
    using namespace Engine;
    using namespace Tests;

    namespace
    {
        // Reads a little-endian value: bytes FE FF FF FF give -2. The top byte is widened to
        // unsigned first, because shifting a value of 128 or more by 24 would overflow a signed
        // int.
        std::int32_t Int32At(const std::vector<std::uint8_t>& b, int offset)
        {
            return static_cast<std::int32_t>(b[offset] | (b[offset + 1] << 8) | (b[offset + 2] << 16) |
                                             (static_cast<std::uint32_t>(b[offset + 3]) << 24));
        }

        // Pixel bytes follow the header unchanged, so callers must supply row padding themselves,
        // and the header may claim sizes that the data does not back up.
        std::vector<std::uint8_t> File(BmpHeader header, std::vector<std::uint8_t> pixels)
        {
            auto bytes = header.ToBytes();
            std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
            file.insert(file.end(), pixels.begin(), pixels.end());
            return file;
        }
    } // namespace

    TEST(BmpTest, TwentyFourBitRowsArePaddedToFourBytes)
    {
        // Three pixels of 3 bytes make 9, padded to 12, so two rows after the 54 header bytes end
        // at 54 + 2 * 12 = 78. The negative height marks rows stored from the top down.
        Image image = PatternImage(3, 2);
        std::stringstream out;
        Bmp::Save(image, out, BmpPixelFormat::Rgb8);
        auto b = BytesOf(out);
        ASSERT_EQ(b.size(), 78u);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(Int32At(b, 2), 78);
        EXPECT_EQ(Int32At(b, 10), 54);
        EXPECT_EQ(Int32At(b, 14), 40);
        EXPECT_EQ(Int32At(b, 18), 3);
        EXPECT_EQ(Int32At(b, 22), -2);
        EXPECT_EQ(b[28], 24);
        EXPECT_EQ(Int32At(b, 38), 3780);
        for (int row = 0; row < 2; row++)
        {
            Color first = image.GetPixel(0, row);
            EXPECT_EQ(b[54 + row * 12], first.B());
            EXPECT_EQ(b[54 + row * 12 + 2], first.R());
            for (int pad = 9; pad < 12; pad++)
                EXPECT_EQ(b[54 + row * 12 + pad], 0);
        }
        // Three bytes per pixel leave no room for alpha, so the loaded pixels must come back fully
        // opaque whatever alpha the source had.
        auto back = Bmp::Load(out);
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(back->Pixels[i], Color(image.Pixels[i], std::uint8_t{255}));
    }

    TEST(BmpTest, ThirtyTwoBitFilesKeepAlpha)
    {
        // One pixel takes 4 bytes, which is already a multiple of four: 54 + 4 = 58 with no
        // padding.
        Image one(1, 1, Color(10, 20, 30, 40));
        std::stringstream out;
        Bmp::Save(one, out, BmpPixelFormat::Rgba8);
        EXPECT_EQ(BytesOf(out).size(), 58u);
        auto back = Bmp::Load(out);
        EXPECT_EQ(back->GetPixel(0, 0), Color(10, 20, 30, 40));

        Image image = PatternImage(7, 5);
        std::stringstream big;
        Bmp::Save(image, big, BmpPixelFormat::Rgba8);
        BmpInfo info = Bmp::GetInfo(big);
        EXPECT_EQ(info.Width, 7);
        EXPECT_EQ(info.Height, -5);
        EXPECT_EQ(info.Format, BmpPixelFormat::Rgba8);
        // GetInfo has moved the read position past the header, so Load needs the rewind.
        big.seekg(0);
        EXPECT_EQ(Bmp::Load(big)->Pixels, image.Pixels);
    }

    TEST(BmpTest, BottomUpFilesStoreTheLastRowFirst)
    {
        // A positive height means bottom-up. The first stored row 1, 2, 3 plus one padding byte is
        // blue, green, red and belongs to row 1, hence Color(3, 2, 1).
        BmpHeader header;
        header.Width = 1;
        header.Height = 2;
        header.BitsPerPixel = 24;
        header.InfoHeaderSize = 124;
        auto stream = StreamOf(File(header, {1, 2, 3, 0, 4, 5, 6, 0}));
        auto image = Bmp::Load(stream);
        EXPECT_EQ(image->GetPixel(0, 0), Color(6, 5, 4, 255));
        EXPECT_EQ(image->GetPixel(0, 1), Color(3, 2, 1, 255));
    }

    TEST(BmpTest, UnsupportedAndHostileFilesAreRefused)
    {
        BmpHeader good;
        good.Width = 2;
        good.Height = 2;
        good.BitsPerPixel = 32;
        std::vector<std::uint8_t> pixels(16, 9);

        struct Case
        {
            const char* what;
            BmpHeader header;
            bool format;
        };
        std::vector<Case> cases;
        // Works on a copy of the good header, so a case differs from a loadable file in just the
        // fields its lambda sets.
        auto with = [&](const char* what, auto change, bool format)
        {
            BmpHeader h = good;
            change(h);
            cases.push_back({what, h, format});
        };
        with(
            "16 bits", [](BmpHeader& h) { h.BitsPerPixel = 16; }, false);
        with(
            "8-bit palette", [](BmpHeader& h) { h.BitsPerPixel = 8; }, false);
        with(
            "run-length", [](BmpHeader& h) { h.Compression = 1; }, false);
        with(
            "negative width", [](BmpHeader& h) { h.Width = -2; }, true);
        // INT_MIN has no positive counterpart in an int, so this height cannot simply be negated
        // to get a row count.
        with(
            "lowest height", [](BmpHeader& h) { h.Height = INT_MIN; }, true);
        // 30000 * 30000 * 4 is 3.6 billion, more than a signed 32-bit size can hold.
        with(
            "huge", [](BmpHeader& h) { h.Width = 30000, h.Height = 30000; }, true);
        with(
            "more rows than data", [](BmpHeader& h) { h.Height = 3; }, true);
        for (const Case& c : cases)
        {
            auto stream = StreamOf(File(c.header, pixels));
            if (c.format)
                EXPECT_THROW(Bmp::Load(stream), FormatException) << c.what;
            else
                EXPECT_THROW(Bmp::Load(stream), InvalidOperationException) << c.what;
        }
        auto shortHeader = StreamOf({'B', 'M', 0, 0});
        EXPECT_THROW(Bmp::ReadHeader(shortHeader), InvalidOperationException);
        // 20000 * 20000 * 4 is 1.6 billion, which does fit in 32 bits, so an overflow check alone
        // would let it through although only 16 pixel bytes follow.
        ForwardOnlyStream forward(File(
            [&]
            {
                BmpHeader h = good;
                h.Width = 20000, h.Height = 20000;
                return h;
            }(),
            pixels));
        EXPECT_THROW(Bmp::Load(forward), FormatException);
    }

    TEST(BmpTest, SignatureTestKeepsThePosition)
    {
        // Looking for a second byte runs into the end of the stream. As tellg returns -1 on a
        // failed stream, the 0 below requires the error state to be cleared as well as the
        // position restored.
        auto one = StreamOf({'B'});
        EXPECT_FALSE(Bmp::IsBmpStream(one));
        EXPECT_EQ(one.tellg(), 0);
        auto bm = StreamOf({'B', 'M', 1});
        EXPECT_TRUE(Bmp::IsBmpStream(bm));
        EXPECT_EQ(bm.tellg(), 0);
    }
} // namespace BmpTests
