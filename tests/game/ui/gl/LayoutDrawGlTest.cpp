// A small layout loaded from XML and drawn offscreen through real GL ES 2.0: clipping, the order of
// overlapping widgets, a label in the shipped font, a stack panel and the soft mouse cursor above
// everything. The picture is saved as layout_draw.png beside the test binary.
#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/serialization/TypeRegistration.h"
#include "entity/XmlHelpers.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/DrawContext.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/WidgetTypes.h"
#include "tests/game/ui/gl/UiGlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace LayoutDrawGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector2;

    namespace LayoutWidgets
    {
        // Fills its box with one colour.
        class FilledWidget : public WidgetBase
        {
        public:
            FilledWidget() { IsDrawRequired(true); }

            Engine::Color Color() const { return color; }
            void Color(Engine::Color value) { color = value; }

            void Draw(DrawContext& dc) override
            {
                Engine::SolidBatch2D* batch = dc.Renderer2D().GetSolidBatch(0);
                int start = batch->TriangleVertices.Count();
                batch->QueueQuad(Vector2(0.0f, 0.0f), ActualSize(), 0.0f, color * GlobalColorTransform());
                batch->TransformTriangles(GlobalTransform(), start);
            }

        private:
            Engine::Color color = Engine::Color::White;
        };

        void Register()
        {
            static const bool registered = []
            {
                WidgetTypes::EnsureRegistered();
                Engine::TypeRegistration<FilledWidget> r("UiGlTests::FilledWidget");
                r.Base<WidgetBase>();
                r.Property<Engine::Color>(
                    "Color", [](const FilledWidget& w) { return w.Color(); },
                    [](FilledWidget& w, const Engine::Color& c) { w.Color(c); });
                return true;
            }();
            (void)registered;
        }
    } // namespace LayoutWidgets

    namespace
    {
        constexpr int Size = 256;

        const char* Layout =
            R"(<Layout xmlns="widgets:Game" xmlns:t="widgets:UiGlTests" xmlns:g="widgets:Game" Name="root">
  <t:FilledWidget Color="60,60,60"/>
  <!-- Attached properties take the namespace of their element unless they name their own. -->
  <CanvasWidget Name="clip" Size="100,60" ClampToBounds="true" CanvasWidget.Position="20,20">
    <t:FilledWidget Color="220,30,30" DesiredSize="200,200" g:CanvasWidget.Position="-10,-10"/>
  </CanvasWidget>
  <t:FilledWidget Name="blue" Color="30,60,220" DesiredSize="60,60" g:CanvasWidget.Position="150,20"/>
  <t:FilledWidget Name="green" Color="30,200,60" DesiredSize="60,60" g:CanvasWidget.Position="180,50"/>
  <LabelWidget Name="title" Text="Cellworld" FontScale="2" DropShadow="true" CanvasWidget.Position="20,150"/>
  <StackPanelWidget Name="bar" VerticalAlignment="Far" Margin="0,8">
    <t:FilledWidget Color="240,220,40" DesiredSize="Infinity,30" Margin="4,0"/>
    <t:FilledWidget Color="40,220,220" DesiredSize="Infinity,30" Margin="4,0"/>
    <t:FilledWidget Color="220,40,220" DesiredSize="Infinity,30" Margin="4,0"/>
  </StackPanelWidget>
</Layout>)";

        class LayoutDrawGlTest : public UiGlTests::WidgetTreeGlTest
        {
        protected:
            LayoutDrawGlTest() : WidgetTreeGlTest(Size, Size) {}

            void SetUp() override
            {
                WidgetTreeGlTest::SetUp();
                LayoutWidgets::Register();
            }

            std::shared_ptr<Engine::Image> Draw(WidgetBase& root)
            {
                return DrawTree(root, Color(0, 0, 0, 255), &scissorAfter);
            }

            Engine::Rectangle scissorAfter;
        };
    } // namespace

    TEST_F(LayoutDrawGlTest, LayoutFromXmlDrawsClippedLayeredAndLabelled)
    {
        auto root = std::make_shared<CanvasWidget>();
        auto document = Entities::XmlHelpers::LoadXmlFromString(Layout, false);
        WidgetBase::LoadContents(*root, document.Root());
        // The soft mouse cursor, partly over the clipped panel and partly beside it.
        auto input = std::make_shared<WidgetInputState>(WidgetInputDevices::Mouse);
        input->IsSoftMouseCursor(true);
        root->OwnInput(input);
        WidgetBase::LayoutWidgetsHierarchy(*root, Vector2(Size, Size));
        input->MousePosition(Vector2(115.0f, 30.0f));

        auto image = Draw(*root);
        UiGlTests::SavePng(*image, "layout_draw.png");
        auto at = [&](int x, int y) { return image->GetPixel(x, y); };

        const Color grey(60, 60, 60, 255), red(220, 30, 30, 255), blue(30, 60, 220, 255), green(30, 200, 60, 255);
        EXPECT_PRED3(Near, at(8, 8), grey, 2);
        // The red square reaches from 10 to 210 but shows only inside its clamping parent (20..120, 20..80).
        EXPECT_PRED3(Near, at(25, 25), red, 2);
        EXPECT_PRED3(Near, at(100, 75), red, 2);
        EXPECT_PRED3(Near, at(15, 50), grey, 2);
        EXPECT_PRED3(Near, at(130, 50), grey, 2);
        EXPECT_PRED3(Near, at(60, 90), grey, 2);
        // Green was loaded after blue and covers it where they overlap.
        EXPECT_PRED3(Near, at(160, 30), blue, 2);
        EXPECT_PRED3(Near, at(195, 65), green, 2);
        EXPECT_PRED3(Near, at(230, 100), green, 2);
        EXPECT_PRED3(Near, at(160, 100), grey, 2);
        // The stack panel's three cells along the bottom, with a gap between them.
        EXPECT_PRED3(Near, at(40, 230), Color(240, 220, 40, 255), 2);
        EXPECT_PRED3(Near, at(128, 230), Color(40, 220, 220, 255), 2);
        EXPECT_PRED3(Near, at(210, 230), Color(220, 40, 220, 255), 2);
        EXPECT_PRED3(Near, at(85, 230), grey, 2);
        EXPECT_PRED3(Near, at(128, 215), grey, 2);
        // The label: white text with a black shadow on the grey, inside its measured box.
        auto* title = FindChild<LabelWidget>(root->Children(), "title");
        Engine::BoundingRectangle box = title->GlobalBounds();
        EXPECT_GT(box.Size().X, 100.0f);
        int white = 0, black = 0, outside = 0;
        for (int y = 140; y < 200; ++y)
            for (int x = 10; x < 250; ++x)
            {
                Color c = at(x, y);
                bool text = c.R() > 200 && c.G() > 200 && c.B() > 200;
                bool shadow = c.R() < 30 && c.G() < 30 && c.B() < 30;
                white += text;
                black += shadow;
                if ((text || shadow) && !box.Contains(Vector2(x + 0.5f, y + 0.5f)))
                    ++outside;
            }
        EXPECT_GT(white, 100);
        EXPECT_GT(black, 50);
        EXPECT_LT(outside, 20);
        // The cursor is drawn above everything and clipped by nothing: its tip lies over the red panel,
        // its body reaches beyond the panel's edge.
        EXPECT_GT(at(116, 33).R(), 200);
        EXPECT_GT(at(121, 37).G(), 200);
        EXPECT_TRUE(scissorAfter.Equals(Engine::Rectangle(0, 0, Size, Size))) << "the starting scissor is restored";
    }

    TEST_F(LayoutDrawGlTest, TurnedLabelReadsUpwardsInsideItsBox)
    {
        auto root = std::make_shared<CanvasWidget>();
        auto document = Entities::XmlHelpers::LoadXmlFromString(
            R"(<Layout xmlns="widgets:Game"><LabelWidget Name="side" Text="Upwards\nturned" TextOrientation="1" FontScale="2"
             TextAnchor="HorizontalCenter" CanvasWidget.Position="40,20"/></Layout>)",
            false);
        WidgetBase::LoadContents(*root, document.Root());
        auto image = Draw(*root);
        UiGlTests::SavePng(*image, "layout_turned_label.png");
        auto* label = FindChild<LabelWidget>(root->Children(), "side");
        Engine::BoundingRectangle box = label->GlobalBounds();
        ASSERT_EQ(label->Lines().size(), 2u);
        // Two lines side by side: the box is as wide as two lines and as high as the longer line.
        EXPECT_GT(box.Size().Y, box.Size().X);
        int minX = Size, minY = Size, maxX = -1, maxY = -1;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if (image->GetPixel(x, y).R() > 128)
                {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        ASSERT_GE(maxX, 0);
        EXPECT_GT(maxY - minY, 3 * (maxX - minX) / 2) << "the text runs up the screen";
        EXPECT_GE(minX + 1, static_cast<int>(box.Min.X));
        EXPECT_LE(maxX, static_cast<int>(box.Max.X) + 1);
        EXPECT_GE(minY + 1, static_cast<int>(box.Min.Y));
        EXPECT_LE(maxY, static_cast<int>(box.Max.Y) + 1);
    }
} // namespace LayoutDrawGlTests
