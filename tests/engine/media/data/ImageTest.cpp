/*
 * Checks the in-memory image: bounds checks, copying, premultiplied alpha and mipmap chains.
 * Pixels lie row by row in one vector, and the tests compare that vector directly. Mipmap levels
 * are produced lazily, so errors appear while the sequence is being advanced, not when it is
 * requested. The expected colours pin down rounding, which differs: premultiplying truncates,
 * while mipmap averages round halves up.
 */
#include "engine/core/Exceptions.h"
#include "engine/media/data/Image.h"

#include <gtest/gtest.h>

namespace ImageTests
{
    using namespace Engine;

    TEST(ImageTest, ConstructionAndPixelAccessAreChecked)
    {
        // A side of zero is allowed and gives an image without pixels, where every access is out
        // of range. Negative sides are refused.
        Image empty(0, 5);
        EXPECT_TRUE(empty.Pixels.empty());
        EXPECT_THROW(empty.GetPixel(0, 0), ArgumentOutOfRangeException);
        EXPECT_THROW(Image(-1, 2), ArgumentOutOfRangeException);
        EXPECT_THROW(Image(2, -1), ArgumentOutOfRangeException);

        Image image(3, 2, Color(1, 2, 3, 4));
        EXPECT_EQ(image.GetPixel(2, 1), Color(1, 2, 3, 4));
        image.SetPixel(2, 1, Color(9, 9, 9, 9));
        // The index is x + y * width, here 2 + 1 * 3 = 5, the last pixel.
        EXPECT_EQ(image.Pixels[2 + 1 * 3], Color(9, 9, 9, 9));
        try
        {
            // Both coordinates are wrong, so the message shows that x is checked first.
            image.GetPixel(-1, -1);
            FAIL();
        }
        catch (const ArgumentOutOfRangeException& e)
        {
            EXPECT_EQ(std::string(e.what()).substr(0, 2), "x:");
        }
        // With a height of 2, a y of 2 is the first row outside.
        EXPECT_THROW(image.SetPixel(0, 2, Color()), ArgumentOutOfRangeException);

        Image copy(image);
        // Writing to the copy must leave the original alone, so the pixels may not be shared.
        copy.SetPixel(0, 0, Color(5, 5, 5, 5));
        EXPECT_EQ(image.GetPixel(0, 0), Color(1, 2, 3, 4));
        EXPECT_THROW(Image::Copy(nullptr), ArgumentNullException);
    }

    TEST(ImageTest, SubImagesCopyInsideTheBounds)
    {
        Image image(4, 3);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++)
                image.SetPixel(x, y, Color(x, y, 0, 255));
        auto whole = image.GetSubImage(Rectangle(0, 0, 4, 3));
        EXPECT_EQ(whole->Pixels, image.Pixels);
        // Even a rectangle covering the whole image gets its own storage.
        EXPECT_NE(whole->Pixels.data(), image.Pixels.data());
        auto part = image.GetSubImage(Rectangle(1, 1, 2, 2));
        // Pixel (1, 1) of the part is (1 + 1, 1 + 1) = (2, 2) in the source.
        EXPECT_EQ(part->GetPixel(1, 1), Color(2, 2, 0, 255));
        EXPECT_EQ(image.GetSubImage(Rectangle(2, 0, 0, 3))->Width, 0);
        // The height fits, but 1 + 4 passes the width of 4; the rectangle is refused, not clipped.
        EXPECT_THROW(image.GetSubImage(Rectangle(1, 0, 4, 3)), ArgumentOutOfRangeException);
    }

    TEST(ImageTest, PremultiplicationScalesByAlphaAndTruncates)
    {
        Image image(2, 1);
        image.Pixels = {Color(255, 128, 10, 128), Color(200, 100, 50, 0)};
        image.PremultiplyAlpha();
        // With alpha 128, 128 * 128 / 255 = 64.25 becomes 64 and 10 * 128 / 255 = 5.02 becomes 5.
        // Alpha itself is kept, and at alpha 0 the colour is lost.
        EXPECT_EQ(image.Pixels[0], Color(128, 64, 5, 128));
        EXPECT_EQ(image.Pixels[1], Color(0, 0, 0, 0));
        // Not idempotent: a second pass darkens again.
        image.PremultiplyAlpha();
        // Blue shows the truncation: 5 * 128 / 255 = 2.51 becomes 2, not 3.
        EXPECT_EQ(image.Pixels[0], Color(64, 32, 2, 128));
    }

    TEST(ImageTest, MipmapChainsHalveUntilOneByOne)
    {
        auto image = std::make_shared<Image>(4, 2);
        auto chain = Image::GenerateMipmaps(image, 10).ToVector();
        // The sizes run 4 x 2, 2 x 1, 1 x 1 and then stop, although 10 levels were allowed. A side
        // that has reached 1 stays 1.
        ASSERT_EQ(chain.size(), 3u);
        // The first level is the source image itself, not a copy, and it counts toward the limit.
        EXPECT_EQ(chain[0], image);
        EXPECT_EQ(chain[1]->Width, 2);
        EXPECT_EQ(chain[1]->Height, 1);
        EXPECT_EQ(chain[2]->Width, 1);
        EXPECT_EQ(Image::GenerateMipmaps(image, 2).ToVector().size(), 2u);
        EXPECT_TRUE(Image::GenerateMipmaps(image, 0).ToVector().empty());

        // Odd sizes fail on the advance that would halve them, after the earlier levels.
        auto odd = Image::GenerateMipmaps(std::make_shared<Image>(6, 6), 5);
        auto it = odd.begin();
        EXPECT_EQ((*it)->Width, 6);
        ++it;
        EXPECT_EQ((*it)->Width, 3);
        // A side of 3 cannot be halved evenly, so the levels 6 and 3 are delivered before the
        // error.
        EXPECT_THROW(++it, InvalidOperationException);

        // Argument errors come on the first advance, not when the sequence is made.
        auto nullChain = Image::GenerateMipmaps(nullptr, 1);
        EXPECT_THROW(nullChain.begin(), ArgumentNullException);
        auto negative = Image::GenerateMipmaps(image, -1);
        EXPECT_THROW(negative.begin(), ArgumentOutOfRangeException);
    }

    TEST(ImageTest, MipmapAveragesRoundHalvesUp)
    {
        auto square = std::make_shared<Image>(2, 2);
        square->Pixels = {Color(0, 10, 255, 255), Color(0, 11, 255, 255), Color(1, 10, 255, 0), Color(1, 10, 254, 0)};
        auto chain = Image::GenerateMipmaps(square, 2).ToVector();
        // (0 + 0 + 1 + 1 + 2) / 4 = 1; (41 + 2) / 4 = 10; channels are averaged alone, not by alpha.
        EXPECT_EQ(chain[1]->Pixels[0], Color(1, 10, 255, 128));

        auto row = std::make_shared<Image>(2, 1);
        row->Pixels = {Color(0, 0, 0, 0), Color(1, 2, 3, 4)};
        // With two pixels the sum plus 1 is halved: green (0 + 2 + 1) / 2 = 1 and alpha (0 + 4 +
        // 1) / 2 = 2.
        EXPECT_EQ(Image::GenerateMipmaps(row, 2).ToVector()[1]->Pixels[0], Color(1, 1, 2, 2));
        auto column = std::make_shared<Image>(1, 2);
        column->Pixels = {Color(10, 0, 0, 0), Color(13, 0, 0, 0)};
        // A column is averaged the same way: (10 + 13 + 1) / 2 = 12.
        EXPECT_EQ(Image::GenerateMipmaps(column, 2).ToVector()[1]->Pixels[0], Color(12, 0, 0, 0));
    }
} // namespace ImageTests
