#include "ImageFileTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/media/data/Jpg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace Engine;
using namespace Tests;

namespace
{
    // Soft gradients with a half-transparent alpha, which a JPEG must drop.
    Image SmoothImage(int size)
    {
        Image image(size, size);
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++)
                image.SetPixel(x, y, Color(x * 255 / (size - 1), y * 255 / (size - 1), 128 + static_cast<int>(60 * std::sin((x + y) * 0.05)), 128));
        return image;
    }

    double MeanError(const Image& a, const Image& b)
    {
        double sum = 0;
        for (std::size_t i = 0; i < a.Pixels.size(); i++)
            sum += std::abs(a.Pixels[i].R() - b.Pixels[i].R()) + std::abs(a.Pixels[i].G() - b.Pixels[i].G()) +
                   std::abs(a.Pixels[i].B() - b.Pixels[i].B());
        return sum / (3.0 * static_cast<double>(a.Pixels.size()));
    }
}

TEST(JpegTest, QualityTradesSizeForFidelity)
{
    Image image = SmoothImage(64);
    std::size_t previousSize = 0;
    for (int quality : {0, 10, 25, 50, 75, 90, 100})
    {
        std::stringstream stream;
        Jpg::Save(image, stream, quality);
        std::size_t size = stream.str().size();
        EXPECT_GT(size, previousSize) << "quality " << quality;
        previousSize = size;
        EXPECT_TRUE(Jpg::IsJpgStream(stream));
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
    cases.push_back({"truncated in the scan", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() * 2 / 3)});
    cases.push_back({"truncated in the tables", std::vector<std::uint8_t>(good.begin(), good.begin() + 100)});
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
    auto stream = StreamOf({0xFF, 0xD8, 0xFE});
    EXPECT_FALSE(Jpg::IsJpgStream(stream));
    EXPECT_EQ(stream.tellg(), 0);
    auto shortStream = StreamOf({0xFF});
    EXPECT_FALSE(Jpg::IsJpgStream(shortStream));
}
