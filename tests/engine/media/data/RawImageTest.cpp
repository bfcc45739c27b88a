/*
 * Checks the engine's raw image format, an 8-byte header followed by unpacked pixels of one to
 * four bytes. Images are saved to a string stream and compared byte by byte or after loading, and
 * hand-written byte lists cover wrong signatures, missing sizes and short pixel data. The tests
 * also fix which exception each failure raises and what is left in the stream or header
 * afterwards.
 */
#include "ImageFileTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/RawImageFormat.h"

#include <gtest/gtest.h>

namespace RawImageTests
{
    using namespace Engine;
    using namespace Tests;

    TEST(RawImageTest, ThreeByTwoRgbFileHasHeaderAndEighteenPixelBytes)
    {
        Image image = PatternImage(3, 2);
        std::stringstream out;
        RawImageFormat::Save(image, out, RawPixelFormat::Rgb8);
        auto bytes = BytesOf(out);
        ASSERT_EQ(bytes.size(), 8u + 18u);
        // Three letters and the format byte come first, then width and height as 16-bit numbers
        // with the low byte first: 3, 0 means 3 and 2, 0 means 2.
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
                  (std::vector<std::uint8_t>{'R', 'A', 'W', 1, 3, 0, 2, 0}));
        // Pixel (1, 1) has index 1 * 3 + 1 = 4, and at three bytes each it starts 12 bytes after
        // the header.
        Color c = image.GetPixel(1, 1);
        EXPECT_EQ(bytes[8 + 12], c.R());
        EXPECT_EQ(bytes[8 + 13], c.G());
        EXPECT_EQ(bytes[8 + 14], c.B());
    }

    TEST(RawImageTest, EveryPixelFormatRoundTrips)
    {
        Image image = PatternImage(5, 4);
        struct Case
        {
            RawPixelFormat format;
            int bytesPerPixel;
        };
        for (Case c : {Case{RawPixelFormat::Rgba8, 4}, Case{RawPixelFormat::Rgb8, 3},
                       Case{RawPixelFormat::LuminanceAlpha8, 2}, Case{RawPixelFormat::Luminance8, 1}})
        {
            std::stringstream stream;
            RawImageFormat::Save(image, stream, c.format);
            // The 20 pixels follow 8 header bytes, which makes 88 bytes in total for Rgba8 and 28
            // for Luminance8.
            EXPECT_EQ(BytesOf(stream).size(), 8u + 20u * c.bytesPerPixel);
            RawImageHeader header = RawImageFormat::GetInfo(stream);
            EXPECT_EQ(header.Width, 5);
            EXPECT_EQ(header.Height, 4);
            EXPECT_EQ(header.Format, c.format);
            stream.seekg(0);
            auto back = RawImageFormat::Load(stream);
            ASSERT_EQ(back->Width, 5);
            ASSERT_EQ(back->Height, 4);
            for (int i = 0; i < 20; i++)
            {
                Color a = image.Pixels[i], b = back->Pixels[i];
                // Adding 1 before the division rounds to the nearest level, so a channel sum of 5
                // gives 2. The PNG codec truncates instead, and the two expectations must not be
                // swapped.
                int grey = (a.R() + a.G() + a.B() + 1) / 3;
                switch (c.format)
                {
                case RawPixelFormat::Rgba8:
                    EXPECT_EQ(b, a);
                    break;
                case RawPixelFormat::Rgb8:
                    EXPECT_EQ(b, Color(a.R(), a.G(), a.B(), std::uint8_t{255}));
                    break;
                case RawPixelFormat::LuminanceAlpha8:
                    EXPECT_EQ(b, Color(grey, grey, grey, static_cast<int>(a.A())));
                    break;
                case RawPixelFormat::Luminance8:
                    EXPECT_EQ(b, Color(grey, grey, grey, 255));
                    break;
                }
            }
        }
    }

    TEST(RawImageTest, GreyLevelsRoundTheThirdUp)
    {
        // The sums are 4 and 5, so the stored levels are (4 + 1) / 3 = 1 and (5 + 1) / 3 = 2.
        Image image(2, 1);
        image.SetPixel(0, 0, Color(1, 1, 2, 255));
        image.SetPixel(1, 0, Color(2, 2, 1, 255));
        std::stringstream out;
        RawImageFormat::Save(image, out, RawPixelFormat::Luminance8);
        auto bytes = BytesOf(out);
        ASSERT_EQ(bytes.size(), 10u);
        EXPECT_EQ(bytes[8], 1);
        EXPECT_EQ(bytes[9], 2);
    }

    TEST(RawImageTest, SignatureTestKeepsThePosition)
    {
        // The leading byte puts the signature at offset 1, so simply rewinding to 0 after the test
        // would not pass.
        auto stream = StreamOf({'x', 'R', 'A', 'W', 3, 1, 0, 1, 0, 9});
        stream.seekg(1);
        EXPECT_TRUE(RawImageFormat::IsRawStream(stream));
        EXPECT_EQ(stream.tellg(), 1);

        auto badFormat = StreamOf({'R', 'A', 'W', 4, 1, 0, 1, 0});
        EXPECT_FALSE(RawImageFormat::IsRawStream(badFormat));
        auto shortStream = StreamOf({'R', 'A'});
        EXPECT_FALSE(RawImageFormat::IsRawStream(shortStream));
        EXPECT_EQ(shortStream.tellg(), 0);
        // The signature matches but the sizes are missing.
        auto noSizes = StreamOf({'R', 'A', 'W', 3, 1});
        // With a matching signature and missing sizes the test throws instead of returning false,
        // and even then the position must be restored.
        EXPECT_THROW(RawImageFormat::IsRawStream(noSizes), EndOfStreamException);
        EXPECT_EQ(noSizes.tellg(), 0);

        // Starting from 7 x 7 makes the zeros below prove that ReadHeader clears the sizes when it
        // fails.
        RawImageHeader header{7, 7, RawPixelFormat::Rgb8};
        auto notRaw = StreamOf({'P', 'N', 'G', 0, 0, 0, 0, 0});
        EXPECT_FALSE(RawImageFormat::ReadHeader(notRaw, header));
        EXPECT_EQ(header.Width, 0);
        EXPECT_EQ(header.Height, 0);
        EXPECT_THROW(RawImageFormat::GetInfo(notRaw), InvalidOperationException);
    }

    TEST(RawImageTest, DamagedFilesAreRefusedBeforeAllocating)
    {
        // 65535 x 65535 RGBA claimed, ten bytes present.
        auto huge = StreamOf({'R', 'A', 'W', 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        EXPECT_THROW(RawImageFormat::Load(huge), FormatException);
        // The bytes 0x00, 0x10 mean 4096, so 4096 * 4096 * 4 bytes, or 64 MiB, are claimed. A
        // stream that cannot seek must end in the same exception as a seekable one.
        ForwardOnlyStream hugeForward({'R', 'A', 'W', 0, 0x00, 0x10, 0x00, 0x10, 1, 2, 3});
        EXPECT_THROW(RawImageFormat::Load(hugeForward), FormatException);
        // One byte short of a 2 x 2 grey image.
        auto truncated = StreamOf({'R', 'A', 'W', 3, 2, 0, 2, 0, 1, 2, 3});
        EXPECT_THROW(RawImageFormat::Load(truncated), FormatException);
        // The width is present but the height is not. Load reports this as a FormatException,
        // where IsRawStream lets an EndOfStreamException out.
        auto noSizes = StreamOf({'R', 'A', 'W', 3, 2, 0});
        EXPECT_THROW(RawImageFormat::Load(noSizes), FormatException);
    }

    TEST(RawImageTest, SizesBeyondTheHeaderAreRefusedBeforeWriting)
    {
        // 65536 is one more than the 16-bit size field can hold.
        Image wide(65536, 1);
        std::stringstream out;
        EXPECT_THROW(RawImageFormat::Save(wide, out, RawPixelFormat::Rgba8), ArgumentOutOfRangeException);
        EXPECT_TRUE(out.str().empty());
        Image small(1, 1);
        std::stringstream bad;
        // An unknown pixel format is noticed only after the header has been written, so unlike the
        // size check this failure leaves 8 bytes in the stream.
        EXPECT_THROW(RawImageFormat::Save(small, bad, static_cast<RawPixelFormat>(9)), InvalidOperationException);
        EXPECT_EQ(bad.str().size(), 8u);
    }
} // namespace RawImageTests
