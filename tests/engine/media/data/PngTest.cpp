/*
 * Checks Png against three sources of files: images it saved itself, files assembled chunk by
 * chunk with chosen depth, colour type and filters, and an interlaced file written by libpng. PNG
 * is lossless, so pixels are compared exactly, after the grey or opaque conversion that the format
 * implies. Damaged files and valid but unsupported ones are told apart by exception type. The last
 * test pins down where the stream stands after a load.
 */
#include "ImageFileTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/Png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <string>

namespace PngTests
{
    using namespace Engine;
    using namespace Tests;

    namespace
    {
        // Writes the high byte first, as PNG stores its integers: 13 becomes 0, 0, 0, 13.
        void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v)
        {
            for (int shift = 24; shift >= 0; shift -= 8)
                out.push_back(static_cast<std::uint8_t>(v >> shift));
        }

        // Appends one PNG chunk. The length counts the data alone, while the checksum covers the
        // four type letters as well, which is why both are joined in body first. An empty chunk
        // such as IEND still gets a checksum.
        void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
        {
            PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
            std::vector<std::uint8_t> body(type, type + 4);
            body.insert(body.end(), data.begin(), data.end());
            out.insert(out.end(), body.begin(), body.end());
            PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
        }

        // A PNG assembled byte by byte: signature, IHDR, the extra chunks, one zlib-compressed IDAT of the
        // given filtered scanlines, IEND.
        std::vector<std::uint8_t>
        HandMadePng(std::uint32_t width, std::uint32_t height, int depth, int colorType,
                    const std::vector<std::uint8_t>& scanlines,
                    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>>& extra = {})
        {
            std::vector<std::uint8_t> out{137, 80, 78, 71, 13, 10, 26, 10};
            std::vector<std::uint8_t> ihdr;
            PutBigEndian(ihdr, width);
            PutBigEndian(ihdr, height);
            // The three zeros are the compression method, the filter method and the interlace
            // method, so files made here are never interlaced.
            ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colorType), 0, 0, 0});
            Chunk(out, "IHDR", ihdr);
            // Extra chunks go between IHDR and IDAT because a palette must come before the pixels.
            for (const auto& [type, data] : extra)
                Chunk(out, type, data);
            // compressBound gives the worst-case size. compress2 then replaces size with the true
            // length, and the buffer is cut to it so that no padding ends up in the chunk.
            uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
            std::vector<std::uint8_t> packed(size);
            compress2(packed.data(), &size, scanlines.data(), static_cast<uLong>(scanlines.size()), 9);
            packed.resize(size);
            Chunk(out, "IDAT", packed);
            Chunk(out, "IEND", {});
            return out;
        }

        std::shared_ptr<Image> LoadBytes(const std::vector<std::uint8_t>& bytes)
        {
            auto stream = StreamOf(bytes);
            return Png::Load(stream);
        }
    } // namespace

    TEST(PngTest, EachPixelFormatRoundTrips)
    {
        Image image = PatternImage(9, 6);
        for (PngPixelFormat format :
             {PngPixelFormat::Rgba8, PngPixelFormat::Rgb8, PngPixelFormat::LuminanceAlpha8, PngPixelFormat::Luminance8})
        {
            std::stringstream stream;
            Png::Save(image, stream, format);
            EXPECT_TRUE(Png::IsPngStream(stream));
            // Follows the signature test without a seek, so that test must have kept the position.
            // The seek after the checks gives the load the whole file again.
            PngInfo info = Png::GetInfo(stream);
            EXPECT_EQ(info.Width, 9);
            EXPECT_EQ(info.Height, 6);
            EXPECT_EQ(info.Format, format);
            stream.seekg(0);
            auto back = Png::Load(stream);
            ASSERT_EQ(back->Width, 9);
            ASSERT_EQ(back->Height, 6);
            for (std::size_t i = 0; i < image.Pixels.size(); i++)
            {
                Color a = image.Pixels[i];
                // Integer division drops the remainder. Alpha survives only in Rgba8 and
                // LuminanceAlpha8; the other two formats must come back opaque.
                int grey = (a.R() + a.G() + a.B()) / 3;
                Color expected = format == PngPixelFormat::Rgba8  ? a
                                 : format == PngPixelFormat::Rgb8 ? Color(a, std::uint8_t{255})
                                 : format == PngPixelFormat::LuminanceAlpha8
                                     ? Color(grey, grey, grey, static_cast<int>(a.A()))
                                     : Color(grey, grey, grey, 255);
                ASSERT_EQ(back->Pixels[i], expected) << static_cast<int>(format) << " pixel " << i;
            }
        }
    }

    TEST(PngTest, GreyLevelsTruncateTheThird)
    {
        // The channel sums are 4 and 5, and both give 1 when divided by three. Rounding to the
        // nearest level would turn the second pixel into 2.
        Image image(2, 1);
        image.SetPixel(0, 0, Color(1, 1, 2, 255));
        image.SetPixel(1, 0, Color(2, 2, 1, 255));
        std::stringstream stream;
        Png::Save(image, stream, PngPixelFormat::Luminance8);
        auto back = Png::Load(stream);
        EXPECT_EQ(back->GetPixel(0, 0), Color(1, 1, 1, 255));
        EXPECT_EQ(back->GetPixel(1, 0), Color(1, 1, 1, 255));
        std::stringstream bad;
        EXPECT_THROW(Png::Save(image, bad, PngPixelFormat::Indexed8), InvalidOperationException);
    }

    TEST(PngTest, HandMadeFilesDecode)
    {
        // Grey with alpha, L = 10, A = 20, filter byte 0.
        auto greyAlpha = HandMadePng(1, 1, 8, 4, {0, 10, 20});
        auto stream = StreamOf(greyAlpha);
        EXPECT_EQ(Png::GetInfo(stream).Format, PngPixelFormat::LuminanceAlpha8);
        EXPECT_EQ(LoadBytes(greyAlpha)->GetPixel(0, 0), Color(10, 10, 10, 20));

        // A palette image with a transparency chunk loads opaque; the second row uses the Sub filter.
        auto palette =
            HandMadePng(2, 2, 8, 3, {0, 0, 1, 1, 1, 0}, {{"PLTE", {255, 0, 0, 0, 0, 255}}, {"tRNS", {0, 0}}});
        // The palette holds red at 0 and blue at 1. The second row stores 1, 0 after its filter
        // byte; Sub adds the left neighbour, which gives indices 1, 1 and two blue pixels. The
        // tRNS bytes mark both entries as fully transparent, yet alpha must be 255.
        auto image = LoadBytes(palette);
        EXPECT_EQ(image->GetPixel(0, 0), Color(255, 0, 0, 255));
        EXPECT_EQ(image->GetPixel(1, 0), Color(0, 0, 255, 255));
        EXPECT_EQ(image->GetPixel(0, 1), Color(0, 0, 255, 255));
        EXPECT_EQ(image->GetPixel(1, 1), Color(0, 0, 255, 255));

        // RGB with the Up filter on the second row.
        auto rgb = HandMadePng(1, 2, 8, 2, {0, 10, 20, 30, 2, 1, 2, 3});
        // Filter byte 2 adds the row above: 1 + 10, 2 + 20 and 3 + 30 give 11, 22 and 33.
        image = LoadBytes(rgb);
        EXPECT_EQ(image->GetPixel(0, 1), Color(11, 22, 33, 255));
    }

    TEST(PngTest, InterlacedFilesDecode)
    {
        Image source = PatternImage(13, 11);
        std::vector<std::uint8_t> bytes;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng hands the file over in pieces, and the callback appends each one to the vector
        // registered as the io pointer.
        png_set_write_fn(
            png, &bytes,
            [](png_structp p, png_bytep data, size_t n)
            {
                auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
                out->insert(out->end(), data, data + n);
            },
            nullptr);
        png_set_IHDR(png, info, 13, 11, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        // The entries point straight into the pixel array, 13 colours per row. This needs Color to
        // be four bytes in the order red, green, blue, alpha, and source must not be resized until
        // the write is done.
        std::vector<png_bytep> rows;
        for (int y = 0; y < 11; y++)
            rows.push_back(reinterpret_cast<png_bytep>(source.Pixels.data() + y * 13));
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct(&png, &info);
        EXPECT_EQ(LoadBytes(bytes)->Pixels, source.Pixels);
    }

    // A valid file of an unhandled kind raises InvalidOperationException, not the FormatException
    // of a damaged one. The 16-bit RGB pixel takes six bytes and the eight 1-bit pixels share one,
    // each after a filter byte 0.
    TEST(PngTest, UnsupportedDepthsAreRefused)
    {
        auto sixteen = HandMadePng(1, 1, 16, 2, {0, 1, 2, 3, 4, 5, 6});
        EXPECT_THROW(LoadBytes(sixteen), InvalidOperationException);
        auto stream = StreamOf(sixteen);
        EXPECT_THROW(Png::GetInfo(stream), InvalidOperationException);
        auto oneBit = HandMadePng(8, 1, 1, 0, {0, 0xAA});
        EXPECT_THROW(LoadBytes(oneBit), InvalidOperationException);
    }

    TEST(PngTest, DamagedFilesEndInAFormatError)
    {
        Image image = PatternImage(40, 30);
        std::stringstream stream;
        Png::Save(image, stream, PngPixelFormat::Rgba8);
        auto good = BytesOf(stream);

        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
        cases.push_back(
            {"truncated in the pixels", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)});
        // Twenty bytes cover the signature, the chunk length and type, and the width, so the
        // header ends before the height.
        cases.push_back({"truncated in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)});
        auto badCrc = good;
        // Index 29 is the first checksum byte of IHDR: 8 signature bytes, 4 of length, 4 of type
        // and 13 of data come before it.
        badCrc[29] ^= 0xFF;
        cases.push_back({"header checksum", badCrc});
        auto badData = good;
        // The range begins after the IHDR chunk, which ends at index 32, so the header stays
        // intact. XOR with a nonzero value changes each byte it touches.
        for (std::size_t i = 60; i < 90; i++)
            badData[i] ^= 0x5A;
        cases.push_back({"scrambled pixels", badData});
        // Claims 100000 * 100000 * 4, or 40 billion, bytes of pixels with five bytes of scanline
        // data behind them.
        cases.push_back({"huge claimed size", HandMadePng(100000, 100000, 8, 6, {0, 1, 2, 3, 4})});
        cases.push_back({"palette index past the palette", HandMadePng(1, 1, 8, 3, {0, 5}, {{"PLTE", {1, 2, 3}}})});
        cases.push_back({"palette image without palette", HandMadePng(1, 1, 8, 3, {0, 0})});
        // The header promises three rows, but the data holds one filter byte and one pixel.
        cases.push_back({"too few rows", HandMadePng(1, 3, 8, 0, {0, 9})});
        for (const auto& [what, bytes] : cases)
        {
            // Caught by hand instead of with EXPECT_THROW, because one case may end in a second
            // exception type. A type not listed here leaves the test body and fails the test.
            try
            {
                LoadBytes(bytes);
                ADD_FAILURE() << what << " loaded";
            }
            catch (const FormatException&)
            {
            }
            catch (const InvalidOperationException& e)
            {
                // Only the missing palette is a kind of file the codec does not handle.
                EXPECT_EQ(what, "palette image without palette") << e.what();
            }
        }
    }

    TEST(PngTest, SignatureTestKeepsThePosition)
    {
        auto notPng = StreamOf({137, 80, 78, 71, 13, 10, 26, 11});
        EXPECT_FALSE(Png::IsPngStream(notPng));
        EXPECT_EQ(notPng.tellg(), 0);
        auto shortStream = StreamOf({137, 80});
        EXPECT_FALSE(Png::IsPngStream(shortStream));
        // tellg gives -1 on a failed stream, so 0 also shows that the short read left no error
        // state behind.
        EXPECT_EQ(shortStream.tellg(), 0);
    }

    TEST(PngTest, LoadingStopsRightAfterTheImage)
    {
        // Content items store images one after another: each load must leave the stream at the next.
        Image first = PatternImage(7, 5);
        Image second = PatternImage(3, 4);
        std::stringstream stream;
        Png::Save(first, stream, PngPixelFormat::Rgba8);
        Png::Save(second, stream, PngPixelFormat::Rgba8);
        // The extra byte exposes a decoder that reads ahead past the end chunk of the second
        // image.
        stream.put('!');
        EXPECT_EQ(Png::Load(stream)->Width, 7);
        EXPECT_EQ(Png::Load(stream)->Width, 3);
        EXPECT_EQ(stream.get(), '!');

        // An end chunk that is damaged after complete pixels leaves the pixels as they are.
        std::vector<std::uint8_t> bytes = HandMadePng(1, 1, 8, 2, {0, 10, 20, 30});
        // The end chunk takes 12 bytes, 4 each for length, type and checksum. Cutting 6 leaves the
        // length and half of the type, while the pixel data stays whole.
        bytes.resize(bytes.size() - 6);
        auto image = LoadBytes(bytes);
        EXPECT_EQ(image->GetPixel(0, 0), Color(10, 20, 30, 255));
    }
} // namespace PngTests
