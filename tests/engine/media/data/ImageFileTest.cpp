/*
 * Checks that images survive saving and loading in each supported format, and that the format is
 * recognised from the leading bytes without losing them. Detection on a seekable stream puts the
 * position back, while a forward-only stream depends on PeekStream, which buffers a head and
 * replays it before reading on. The path overloads are tested through FileStorage with its data
 * folder redirected to a temporary one. PatternImage provides the pictures, with alpha below 255
 * nearly everywhere so that lost alpha is noticed.
 */
#include "ImageFileTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/media/data/PeekStream.h"
#include "engine/media/data/Png.h"
#include "engine/platform/FileStorage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

namespace ImageFileTests
{
    using namespace Engine;
    using namespace Tests;

    TEST(ImageFileTest, FormatsComeFromExtensionsWithoutRegardToCase)
    {
        struct Case
        {
            const char* extension;
            ImageFileFormat format;
        };
        for (Case c : {Case{".bmp", ImageFileFormat::Bmp}, Case{".PNG", ImageFileFormat::Png},
                       Case{".Raw", ImageFileFormat::Raw}, Case{".jpg", ImageFileFormat::Jpg},
                       Case{".JPEG", ImageFileFormat::Jpg}})
            EXPECT_EQ(ImageFile::FormatFromExtension(c.extension), c.format) << c.extension;
        // The whole extension must match, dot included, so a missing dot, a trailing dot and a
        // mere prefix such as ".jp" are refused.
        for (const char* bad : {"", ".gif", "png", ".png.", ".jp"})
            EXPECT_THROW(ImageFile::FormatFromExtension(bad), InvalidOperationException) << bad;
    }

    TEST(ImageFileTest, EveryFormatIsDetectedAndLoadedFromItsBytes)
    {
        Image image = PatternImage(6, 5);
        for (ImageFileFormat format :
             {ImageFileFormat::Bmp, ImageFileFormat::Png, ImageFileFormat::Raw, ImageFileFormat::Jpg})
        {
            std::stringstream stream;
            ImageFile::Save(image, stream, format, true);
            stream.seekg(0);
            EXPECT_EQ(ImageFile::DetectFormat(stream), format);
            // Detection must leave the position where it was, because Load then reads the file
            // from its first byte.
            EXPECT_EQ(stream.tellg(), 0);
            auto back = ImageFile::Load(stream);
            ASSERT_EQ(back->Width, 6);
            ASSERT_EQ(back->Height, 5);
            // JPEG is lossy, so for that format only the size can be compared.
            if (format != ImageFileFormat::Jpg)
            {
                EXPECT_EQ(back->Pixels, image.Pixels) << static_cast<int>(format);
            }
            // Without alpha every lossless format loads opaque.
            std::stringstream opaque;
            ImageFile::Save(image, opaque, format, false);
            auto noAlpha = ImageFile::Load(opaque, format);
            // The pattern's alpha at (3, 2) is 255 - 3 - 2 = 250, so reading 255 proves that alpha
            // was dropped and not just copied.
            EXPECT_EQ(noAlpha->GetPixel(3, 2).A(), 255);
        }
        auto unknown = StreamOf({'G', 'I', 'F', '8', '9', 'a'});
        EXPECT_THROW(ImageFile::DetectFormat(unknown), InvalidOperationException);
        // The position is restored even when detection fails, so the caller can try something else
        // with the same stream.
        EXPECT_EQ(unknown.tellg(), 0);
        EXPECT_THROW(ImageFile::Load(unknown), InvalidOperationException);
        std::stringstream any;
        // The values 4 and -1 name no format, and both loading and saving refuse them.
        EXPECT_THROW(ImageFile::Load(any, static_cast<ImageFileFormat>(4)), InvalidOperationException);
        EXPECT_THROW(ImageFile::Save(image, any, static_cast<ImageFileFormat>(-1), true), InvalidOperationException);
    }

    TEST(ImageFileTest, DetectionWorksOnForwardOnlyStreams)
    {
        // A PNG much longer than the detection head: the decoder must still see the whole file.
        Image image = PatternImage(50, 40);
        std::stringstream png;
        Png::Save(image, png, PngPixelFormat::Rgba8);
        ASSERT_GT(png.str().size(), 200u);
        // This stream cannot rewind after detection, so the decoder depends on the buffered head
        // being replayed and then continued from the stream.
        ForwardOnlyStream forward(BytesOf(png));
        EXPECT_EQ(ImageFile::Load(forward)->Pixels, image.Pixels);

        // A file shorter than the head.
        Image tiny(1, 1, Color(1, 2, 3, 4));
        std::stringstream raw;
        ImageFile::Save(tiny, raw, ImageFileFormat::Raw, true);
        // The file must be under 64 bytes so that filling the head runs into the end of the
        // stream, which must not count as a failure.
        ASSERT_LT(raw.str().size(), 64u);
        ForwardOnlyStream shortForward(BytesOf(raw));
        EXPECT_EQ(ImageFile::Load(shortForward)->GetPixel(0, 0), Color(1, 2, 3, 4));
    }

    TEST(ImageFileTest, PeekStreamReplaysItsHeadAndSeeksPastIt)
    {
        std::vector<std::uint8_t> bytes(200);
        // Each byte holds its own position, so a value read back tells where it came from; 200
        // bytes keep the values within 8 bits.
        std::iota(bytes.begin(), bytes.end(), 0);
        auto inner = StreamOf(bytes);
        PeekStream peek(inner, 64);
        EXPECT_EQ(peek.BufferedCount(), 64);
        // The head is read at once by the constructor, which moves the inner stream to 64.
        EXPECT_EQ(inner.tellg(), 64);
        // The buffer stream reads from the stored head, so using it does not move the inner
        // stream.
        auto head = peek.GetBufferStream();
        char first[3];
        head->read(first, 3);
        EXPECT_EQ(first[2], 2);
        EXPECT_EQ(inner.tellg(), 64);

        // Position 10 lies inside the head, so this seek leaves the inner stream alone.
        peek.seekg(10);
        EXPECT_EQ(inner.tellg(), 64);
        std::vector<char> got(100);
        // The read crosses the end of the head: positions 10 to 63 come from the buffer and 64 to
        // 109 from the inner stream, with no gap or repeat.
        peek.read(got.data(), 100);
        for (int i = 0; i < 100; i++)
            ASSERT_EQ(static_cast<std::uint8_t>(got[i]), 10 + i);
        EXPECT_EQ(peek.tellg(), 110);
        peek.seekg(150);
        EXPECT_EQ(peek.get(), 150);
        // Seeking from the end uses the length of the whole stream, not of the head, so one before
        // the end is byte 199.
        peek.seekg(-1, std::ios_base::end);
        EXPECT_EQ(peek.get(), 199);
        EXPECT_EQ(peek.get(), std::char_traits<char>::eof());

        // A forward-only inner stream cannot seek, and a short one fills only part of the head.
        ForwardOnlyStream forward({1, 2, 3});
        PeekStream shortPeek(forward, 64);
        EXPECT_EQ(shortPeek.BufferedCount(), 3);
        EXPECT_FALSE(shortPeek.CanSeek());
        EXPECT_TRUE(shortPeek.seekg(1).fail());
        EXPECT_THROW(PeekStream(inner, -1), ArgumentOutOfRangeException);
    }

    TEST(ImageFileTest, PathOverloadsGoThroughStorage)
    {
        TempFolder folder;
        // This has to be set before the first "data:" path is used, so that the files land in the
        // temporary folder and not in the user's own data.
        setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
        Image image = PatternImage(4, 4);
        ImageFile::Save(image, "data:picture.png", ImageFileFormat::Png, true);
        EXPECT_EQ(ImageFile::Load("data:picture.png")->Pixels, image.Pixels);
        // Here the caller picks the format from the path's extension; the overload above finds it
        // from the content.
        EXPECT_EQ(ImageFile::Load("data:picture.png",
                                  ImageFile::FormatFromExtension(FileStorage::GetExtension("data:picture.png")))
                      ->Pixels,
                  image.Pixels);
        EXPECT_THROW(ImageFile::Load("data:missing.png"), FileNotFoundException);
        // A file that is not an image is still closed after the error and can be replaced.
        FileStorage::WriteAllText("data:picture.png", "not an image");
        EXPECT_THROW(ImageFile::Load("data:picture.png"), InvalidOperationException);
        // A BMP is stored under a .png name on purpose: loading by path alone goes by the bytes
        // and not by the extension.
        ImageFile::Save(image, "data:picture.png", ImageFileFormat::Bmp, true);
        EXPECT_EQ(ImageFile::Load("data:picture.png")->Pixels, image.Pixels);
        unsetenv("XDG_DATA_HOME");
    }
} // namespace ImageFileTests
