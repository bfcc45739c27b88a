// The image widget's rectangle: the default black fill with a white one-pixel frame, nothing at all
// when both are off, the outline's rings counted in screen pixels (at least one, halves to even) and
// growing inwards, and a tinted texture flipped both ways turned half round.
#include "game/shell/Subtexture.h"
#include "game/shell/TextureAtlas.h"
#include "game/ui/WidgetTypes.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "tests/game/ui/gl/UiGlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace ImageWidgetGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector2;

    namespace
    {
        class ImageWidgetGlTest : public UiGlTests::WidgetTreeGlTest
        {
        protected:
            ImageWidgetGlTest() : WidgetTreeGlTest(400, 200) {}

            void SetUp() override
            {
                WidgetTreeGlTest::SetUp();
                WidgetTypes::EnsureRegistered();
            }

            // An image of 100 x 60 at (20, 20); the picture.
            std::shared_ptr<Engine::Image> Draw(const std::shared_ptr<ImageWidget>& image)
            {
                auto root = std::make_shared<CanvasWidget>();
                image->Size(Vector2(100, 60));
                root->Children().Add(image);
                root->SetWidgetPosition(*image, Vector2(20, 20));
                return DrawTree(*root, Color(0, 0, 255, 255));
            }

            // How many white pixels run in from the image's left edge along its middle row. Lines on
            // the edge itself fall on the pixels just outside it, by the rule of line drawing.
            static int Rings(const Engine::Image& picture, int x0, int y)
            {
                int n = 0;
                while (picture.GetPixel(x0 + n, y) == Color::White)
                    ++n;
                return n;
            }
        };
    } // namespace

    TEST_F(ImageWidgetGlTest, ADefaultImageIsBlackInAOnePixelWhiteFrameAndNothingWhenBothAreOff)
    {
        auto image = std::make_shared<ImageWidget>();
        EXPECT_FALSE(image->IsHitTestVisible()) << "taps pass through";
        auto picture = Draw(image);
        UiGlTests::SavePng(*picture, "image_default.png");
        EXPECT_EQ(picture->GetPixel(19, 50), Color::White);
        EXPECT_EQ(picture->GetPixel(20, 50), Color::Black);
        EXPECT_EQ(picture->GetPixel(70, 19), Color::White);
        EXPECT_EQ(picture->GetPixel(70, 50), Color::Black);
        EXPECT_EQ(picture->GetPixel(18, 50), Color(0, 0, 255, 255));

        auto none = std::make_shared<ImageWidget>();
        none->FillColor(Color(0, 0, 0, 0));
        none->OutlineThickness(0.0f);
        auto empty = Draw(none);
        EXPECT_FALSE(none->IsDrawRequired());
        EXPECT_EQ(empty->GetPixel(20, 50), Color(0, 0, 255, 255));
        EXPECT_EQ(empty->GetPixel(70, 50), Color(0, 0, 255, 255));
    }

    TEST_F(ImageWidgetGlTest, TheOutlineHasAtLeastOneRingAndAsManyAsItsScreenPixelsHalvesToEven)
    {
        struct Case
        {
            float thickness;
            float scale;
            int rings;
        };
        for (const Case& c : {Case{0.3f, 1, 1}, Case{3, 1, 3}, Case{2.5f, 1, 2}, Case{3.5f, 1, 4}, Case{3, 2, 6}})
        {
            auto image = std::make_shared<ImageWidget>();
            image->OutlineThickness(c.thickness);
            image->RenderTransform(Engine::Matrix::CreateScale(c.scale, c.scale, 1.0f));
            auto picture = Draw(image);
            // The widget at (20, 20), scaled about its own origin.
            EXPECT_EQ(Rings(*picture, 19, 20 + static_cast<int>(30 * c.scale)), c.rings)
                << c.thickness << " at scale " << c.scale;
        }
    }

    TEST_F(ImageWidgetGlTest, ATintedTextureFlippedBothWaysIsTurnedHalfRound)
    {
        auto texture = TextureAtlas::GetSubtexture("Textures/Gui/ScreenLayouts/TwoSideBySide");
        ASSERT_TRUE(texture && texture->Texture);
        auto plain = std::make_shared<ImageWidget>();
        plain->Subtexture(texture);
        plain->FillColor(Color::White);
        plain->OutlineThickness(0.0f);
        auto upright = Draw(plain);
        auto turned = std::make_shared<ImageWidget>();
        turned->Subtexture(texture);
        turned->FillColor(Color::White);
        turned->OutlineThickness(0.0f);
        turned->FlipHorizontal(true);
        turned->FlipVertical(true);
        auto flipped = Draw(turned);
        UiGlTests::SavePng(*flipped, "image_flipped.png");
        int same = 0, total = 0;
        for (int y = 24; y < 76; y += 4)
            for (int x = 24; x < 116; x += 4)
            {
                Color a = upright->GetPixel(x, y), b = flipped->GetPixel(139 - x, 99 - y);
                same += std::abs(a.R() - b.R()) + std::abs(a.G() - b.G()) + std::abs(a.B() - b.B()) < 40 ? 1 : 0;
                ++total;
            }
        EXPECT_GT(same, total * 9 / 10);

        // Black tints the texture black.
        plain->FillColor(Color::Black);
        EXPECT_EQ(Draw(plain)->GetPixel(70, 50), Color::Black);
    }
} // namespace ImageWidgetGlTests
