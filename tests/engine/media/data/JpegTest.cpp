/*
 * Checks how Jpg encodes, recognises and decodes JPEG streams, and how ImageFile forwards to it.
 * Inputs come from gradient pictures saved by the engine and from tiny files that libjpeg writes
 * directly in a colour model chosen per case. Because JPEG is lossy, colours are compared by an
 * average error or a small tolerance, while sizes and alpha must match exactly.
 */
#include "ImageFileTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/media/data/Jpg.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdlib>

namespace JpegTests
{
    using namespace Engine;
    using namespace Tests;

    namespace
    {
        // Soft gradients with a half-transparent alpha, which a JPEG must drop.
        Image SmoothImage(int size)
        {
            // The divisor size - 1 requires a size of at least 2. It stretches the ramps over the
            // whole byte range: at size 64, x = 63 gives 63 * 255 / 63 = 255. Blue swings by 60
            // around 128 and so stays between 68 and 188.
            Image image(size, size);
            for (int y = 0; y < size; y++)
                for (int x = 0; x < size; x++)
                    image.SetPixel(x, y,
                                   Color(x * 255 / (size - 1), y * 255 / (size - 1),
                                         128 + static_cast<int>(60 * std::sin((x + y) * 0.05)), 128));
            return image;
        }

        // An 8 x 8 JPEG written by libjpeg itself from one colour in the given model.
        std::vector<std::uint8_t> UniformJpeg(J_COLOR_SPACE space, int components,
                                              const std::vector<std::uint8_t>& pixel, bool progressive)
        {
            jpeg_compress_struct info;
            jpeg_error_mgr errors;
            info.err = jpeg_std_error(&errors);
            jpeg_create_compress(&info);
            // A null buffer with size 0 makes jpeg_mem_dest allocate with malloc and grow as
            // needed; the memory then belongs to this function.
            unsigned char* buffer = nullptr;
            unsigned long size = 0;
            jpeg_mem_dest(&info, &buffer, &size);
            info.image_width = 8;
            info.image_height = 8;
            info.input_components = components;
            info.in_color_space = space;
            // The defaults derive the stored colour space from in_color_space, so that field is
            // set first. They also reset quality and scan layout, so those calls must follow.
            jpeg_set_defaults(&info);
            jpeg_set_quality(&info, 95, TRUE);
            if (progressive)
                jpeg_simple_progression(&info);
            jpeg_start_compress(&info, TRUE);
            std::vector<std::uint8_t> row;
            for (int x = 0; x < 8; x++)
                row.insert(row.end(), pixel.begin(), pixel.end());
            while (info.next_scanline < 8)
            {
                JSAMPROW r = row.data();
                jpeg_write_scanlines(&info, &r, 1);
            }
            // Finishing flushes the last bytes and settles buffer and size, so neither may be read
            // earlier. Destroying the compressor leaves the buffer alone, hence the copy and the
            // free below.
            jpeg_finish_compress(&info);
            jpeg_destroy_compress(&info);
            std::vector<std::uint8_t> bytes(buffer, buffer + size);
            free(buffer);
            return bytes;
        }

        // Averages the absolute differences of red, green and blue and leaves alpha out. One pixel
        // that is off by 3, 0 and 3 gives 2.0. Both images need the same number of pixels, and at
        // least one, because the index runs over the first image and its count is the divisor.
        double MeanError(const Image& a, const Image& b)
        {
            double sum = 0;
            for (std::size_t i = 0; i < a.Pixels.size(); i++)
                sum += std::abs(a.Pixels[i].R() - b.Pixels[i].R()) + std::abs(a.Pixels[i].G() - b.Pixels[i].G()) +
                       std::abs(a.Pixels[i].B() - b.Pixels[i].B());
            return sum / (3.0 * static_cast<double>(a.Pixels.size()));
        }
    } // namespace

    TEST(JpegTest, QualityTradesSizeForFidelity)
    {
        Image image = SmoothImage(64);
        // Starting from 0 only asks the first file to be non-empty; after that, each step up in
        // quality must give a strictly larger file.
        std::size_t previousSize = 0;
        for (int quality : {0, 10, 25, 50, 75, 90, 100})
        {
            std::stringstream stream;
            Jpg::Save(image, stream, quality);
            std::size_t size = stream.str().size();
            EXPECT_GT(size, previousSize) << "quality " << quality;
            previousSize = size;
            EXPECT_TRUE(Jpg::IsJpgStream(stream));
            // No seek comes between the two calls, so this load also depends on the signature test
            // keeping the read position.
            auto back = Jpg::Load(stream);
            ASSERT_EQ(back->Width, 64);
            ASSERT_EQ(back->Height, 64);
            for (Color c : back->Pixels)
                ASSERT_EQ(c.A(), 255);
            double error = MeanError(image, *back);
            if (quality >= 90)
                EXPECT_LT(error, 2.0) << "quality " << quality;
            else if (quality >= 50)
                EXPECT_LT(error, 4.0) << "quality " << quality;
            else
                EXPECT_LT(error, 40.0) << "quality " << quality;
        }
    }

    // The two values lie one step outside 0 to 100, whose ends the quality test accepts. The empty
    // stream shows that the check comes before the first byte is written.
    TEST(JpegTest, QualityOutsideTheRangeWritesNothing)
    {
        Image image = SmoothImage(8);
        for (int quality : {-1, 101})
        {
            std::stringstream stream;
            EXPECT_THROW(Jpg::Save(image, stream, quality), ArgumentOutOfRangeException);
            EXPECT_TRUE(stream.str().empty());
        }
    }

    // A direct save at 95 must give the same bytes as the dispatcher, although the dispatcher gets
    // true as its last argument and the source has alpha 128.
    TEST(JpegTest, TheDispatcherWritesQualityNinetyFiveWithoutAlpha)
    {
        Image image = SmoothImage(32);
        std::stringstream viaDispatcher, direct;
        ImageFile::Save(image, viaDispatcher, ImageFileFormat::Jpg, true);
        Jpg::Save(image, direct, 95);
        EXPECT_EQ(viaDispatcher.str(), direct.str());
        auto back = ImageFile::Load(viaDispatcher);
        EXPECT_EQ(back->GetPixel(5, 5).A(), 255);
        EXPECT_LT(MeanError(image, *back), 2.0);
    }

    TEST(JpegTest, DamagedFilesEndInAFormatError)
    {
        Image image = SmoothImage(48);
        std::stringstream stream;
        Jpg::Save(image, stream, 80);
        auto good = BytesOf(stream);
        std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases;
        cases.push_back(
            {"truncated in the scan", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() * 2 / 3)});
        cases.push_back({"truncated in the tables", std::vector<std::uint8_t>(good.begin(), good.begin() + 100)});
        // The scan cut short by the end marker: libjpeg would fill the rest of the picture with grey.
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() * 9 / 10);
        // 0xFF 0xD9 is the end-of-image marker, so this file looks properly closed although a
        // tenth of its bytes is gone.
        cut.push_back(0xFF);
        cut.push_back(0xD9);
        cases.push_back({"scan ended early by a marker", cut});
        cases.push_back({"signature only", {0xFF, 0xD8, 0xFF}});
        cases.push_back({"garbage after the signature", {0xFF, 0xD8, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05}});
        for (const auto& [what, bytes] : cases)
        {
            auto s = StreamOf(bytes);
            EXPECT_THROW(Jpg::Load(s), FormatException) << what;
        }
    }

    TEST(JpegTest, SignatureTestKeepsThePosition)
    {
        // The first two bytes match and only the third differs from 0xFF, so comparing two bytes
        // would not be enough.
        auto stream = StreamOf({0xFF, 0xD8, 0xFE});
        EXPECT_FALSE(Jpg::IsJpgStream(stream));
        EXPECT_EQ(stream.tellg(), 0);
        auto shortStream = StreamOf({0xFF});
        EXPECT_FALSE(Jpg::IsJpgStream(shortStream));
    }

    TEST(JpegTest, OtherColourModelsLoadAsOpaqueRgb)
    {
        // Pairs a uniform input with the colour it must decode to. For inverted CMYK each colour
        // byte is scaled by the black byte over 255: 200 with 255 stays 200, while 255 with 128
        // becomes 128.
        struct Case
        {
            const char* what;
            J_COLOR_SPACE space;
            int components;
            std::vector<std::uint8_t> pixel;
            bool progressive;
            Color expected;
        };
        // CMYK is stored inverted, as Adobe writes it: each byte is 255 minus the ink.
        std::vector<Case> cases = {
            {"grey", JCS_GRAYSCALE, 1, {90}, false, Color(90, 90, 90, 255)},
            {"progressive", JCS_RGB, 3, {200, 40, 120}, true, Color(200, 40, 120, 255)},
            {"inverted cmyk", JCS_CMYK, 4, {200, 100, 50, 255}, false, Color(200, 100, 50, 255)},
            {"inverted cmyk with black", JCS_CMYK, 4, {255, 255, 255, 128}, false, Color(128, 128, 128, 255)},
        };
        for (const Case& c : cases)
        {
            auto stream = StreamOf(UniformJpeg(c.space, c.components, c.pixel, c.progressive));
            auto image = Jpg::Load(stream);
            ASSERT_EQ(image->Width, 8) << c.what;
            // Any pixel would do in a uniform picture. The tolerance of 3 absorbs the coding loss;
            // alpha is not stored at all and is compared exactly.
            Color got = image->GetPixel(3, 4);
            EXPECT_NEAR(got.R(), c.expected.R(), 3) << c.what;
            EXPECT_NEAR(got.G(), c.expected.G(), 3) << c.what;
            EXPECT_NEAR(got.B(), c.expected.B(), 3) << c.what;
            EXPECT_EQ(got.A(), 255) << c.what;
        }
    }
} // namespace JpegTests
