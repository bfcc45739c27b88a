// Bevelled rectangles from a layout, drawn: a raised panel lit from above with its shadow, a sunken
// one lit from below, and a textured one tiled with its texture.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "entity/XmlHelpers.h"
#include "game/ui/controls/BevelledRectangleWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/WidgetList.h"
#include "tests/game/ui/gl/UiGlTestSupport.h"

namespace BevelledRectangleGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector2;

    namespace
    {
        constexpr int Width = 200;
        constexpr int Height = 70;
        const Color Background(50, 50, 50, 255);

        const char* Layout = R"(<Layout xmlns="widgets:Game">
  <BevelledRectangleWidget Name="raised" Size="50,40" CanvasWidget.Position="10,10"/>
  <BevelledRectangleWidget Name="sunken" Size="50,40" BevelSize="-3" CanvasWidget.Position="75,10"/>
  <BevelledRectangleWidget Name="textured" Size="50,40" CornerStyle="0" TextureScale="2" CanvasWidget.Position="140,10"/>
</Layout>)";

        int Brightness(Color c)
        {
            return c.R() + c.G() + c.B();
        }

        class BevelledRectangleGlTest : public UiGlTests::WidgetTreeGlTest
        {
        protected:
            BevelledRectangleGlTest() : WidgetTreeGlTest(Width, Height) {}
        };
    } // namespace

    TEST_F(BevelledRectangleGlTest, RaisedSunkenAndTexturedPanelsFromALayout)
    {
        auto root = std::make_shared<CanvasWidget>();
        auto document = Entities::XmlHelpers::LoadXmlFromString(Layout, false);
        WidgetBase::LoadContents(*root, document.Root());
        // A checker of red and blue squares of 2 x 2 texels, shown at twice the size.
        auto texture = std::make_shared<Engine::Texture>(4, 4, 1, Engine::TextureFormat::Rgba8888);
        std::vector<Color> texels(16);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                texels[static_cast<size_t>(y * 4 + x)] = (x / 2 + y / 2) % 2 ? Color(0, 0, 255) : Color(255, 0, 0);
        texture->SetData(0, texels);
        FindChild<BevelledRectangleWidget>(root->Children(), "textured")->Texture(texture);

        auto image = DrawTree(*root, Background);
        UiGlTests::SavePng(*image, "bevelled_rectangles.png");

        // Raised: the face in the ambient light, the top bevel lit, the bottom one in shade, a shadow to
        // the right and below, and rounded corners.
        EXPECT_EQ(image->GetPixel(35, 30), Color(108, 103, 92));
        EXPECT_GT(Brightness(image->GetPixel(35, 10)), Brightness(image->GetPixel(35, 30)));
        EXPECT_LT(Brightness(image->GetPixel(35, 49)), Brightness(image->GetPixel(35, 30)));
        EXPECT_LT(Brightness(image->GetPixel(35, 51)), Brightness(Background));
        EXPECT_LT(Brightness(image->GetPixel(61, 30)), Brightness(Background));
        EXPECT_EQ(image->GetPixel(10, 10), Background);
        // Sunken: lit from below, and no shadow.
        EXPECT_LT(Brightness(image->GetPixel(100, 11)), Brightness(image->GetPixel(100, 48)));
        EXPECT_EQ(image->GetPixel(100, 52), Background);
        EXPECT_EQ(image->GetPixel(126, 30), Background);
        // Textured: the face tiled with both texture colours, tinted by the face's light.
        bool red = false, blue = false;
        for (int x = 150; x < 180; ++x)
        {
            Color c = image->GetPixel(x, 30);
            red = red || c == Color(108, 0, 0);
            blue = blue || c == Color(0, 0, 92);
        }
        EXPECT_TRUE(red);
        EXPECT_TRUE(blue);
    }

    TEST_F(BevelledRectangleGlTest, UnderAnOpaqueFaceOnlyTheShadowsRimIsDrawnAndThePictureStaysTheSame)
    {
        // Raised panels with shadows of several sizes and a dark shadow colour, so that a pixel of the
        // shadow left out would show: the default (a button's), a dialog's (bevel 3, shadow 4), one
        // with wide round corners, one rounded tighter than its rim (drawn whole), and a translucent
        // one, whose face shows the whole shadow through it.
        const char* layout = R"(<Layout xmlns="widgets:Game">
  <BevelledRectangleWidget Size="60,36" ShadowColor="0,0,0,200" CanvasWidget.Position="4,4"/>
  <BevelledRectangleWidget Size="50,40" BevelSize="3" ShadowSize="4" ShadowColor="0,0,0,160" CanvasWidget.Position="72,4"/>
  <BevelledRectangleWidget Size="56,30" CornerRadius="14" CornerStyle="-1" ShadowSize="3" ShadowColor="0,0,0,200" CanvasWidget.Position="134,4"/>
  <BevelledRectangleWidget Size="40,20" CornerRadius="4" ShadowSize="3" ShadowColor="0,0,0,200" CanvasWidget.Position="4,46"/>
  <BevelledRectangleWidget Size="40,20" CenterColor="90,86,77,153" BevelColor="60,57,51,84" ShadowSize="3" ShadowColor="0,0,0,200" CanvasWidget.Position="60,46"/>
</Layout>)";
        auto root = std::make_shared<CanvasWidget>();
        auto document = Entities::XmlHelpers::LoadXmlFromString(layout, false);
        WidgetBase::LoadContents(*root, document.Root());
        auto trianglesOf = [&](bool rims)
        {
            BevelledRectangleWidget::ShadowRimsAllowed = rims;
            const long long before = Engine::GraphicsDevice::Statistics().PrimitivesCount;
            auto image = DrawTree(*root, Background);
            return std::make_pair(image, Engine::GraphicsDevice::Statistics().PrimitivesCount - before);
        };
        auto [whole, wholeTriangles] = trianglesOf(false);
        auto [rims, rimTriangles] = trianglesOf(true);
        BevelledRectangleWidget::ShadowRimsAllowed = true;
        UiGlTests::SavePng(*rims, "bevelled_rectangle_shadow_rims.png");
        int differing = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                differing += rims->GetPixel(x, y) != whole->GetPixel(x, y);
        EXPECT_EQ(differing, 0);
        // The rims are drawn with more triangles than the fills they replace, but over far fewer
        // pixels: the first three panels' shadows are drawn as rims.
        EXPECT_NE(rimTriangles, wholeTriangles);
        // The shadow is there where it shows: below and to the right of the first panel.
        EXPECT_LT(Brightness(rims->GetPixel(34, 41)), Brightness(Background));
        EXPECT_LT(Brightness(rims->GetPixel(65, 22)), Brightness(Background));
    }
} // namespace BevelledRectangleGlTests
