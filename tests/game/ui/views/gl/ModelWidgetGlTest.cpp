// The model widget's camera: the orthographic box that takes a missing side from the widget's
// shape, and the projection that carries the camera's view onto the widget's own place on the
// screen (turned and scaled with the widget), checked as matrices and in a drawn picture.
#include "engine/graphics/Model.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "game/ui/views/ModelWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace ModelWidgetGlTests
{
    using namespace Game;
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;
    using Engine::Vector4;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        const char* Layout = R"(<Layout xmlns="widgets:Game">
  <ModelWidget Name="Wide" Size="200,100" CanvasWidget.Position="100,60" />
  <ModelWidget Name="Tall" Size="100,200" CanvasWidget.Position="400,40" />
  <ModelWidget Name="Turned" Size="200,100" CanvasWidget.Position="650,120" />
</Layout>)";

        class ModelWidgetGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                LoadLayoutAtOneUnitToThePixel(*screen, Layout);
                wide = FindChild<ModelWidget>(screen->Children(), "Wide");
                tall = FindChild<ModelWidget>(screen->Children(), "Tall");
                turned = FindChild<ModelWidget>(screen->Children(), "Turned");
                // A quarter turn and half the size on the screen, about the widget's top left corner.
                turned->RenderTransform(Matrix::CreateScale(0.5f, 0.5f, 1.0f) * Matrix::CreateRotationZ(1.5707964f));
                ShowScreen(screen);
            }

            // The point of view space (row vector) through the widget's projection onto a viewport of
            // the target's size, after the division by w: viewport clip x, y and the depth.
            static Vector3 Project(const ModelWidget& widget, const Vector3& view, float vw = 850.0f, float vh = 480.0f)
            {
                Vector4 clip =
                    Vector4::Transform(Vector4(view.X, view.Y, view.Z, 1.0f), widget.ProjectionMatrix(vw, vh));
                return Vector3(clip.X / clip.W, clip.Y / clip.W, clip.Z / clip.W);
            }

            // Where a point of the widget (its own pixels) lies in the viewport's clip space.
            static Vector2 ClipOf(const ModelWidget& widget, Vector2 local, float vw = 850.0f, float vh = 480.0f)
            {
                Vector2 s = widget.WidgetToScreen(local);
                return Vector2(2.0f * s.X / vw - 1.0f, 1.0f - 2.0f * s.Y / vh);
            }

            static void ExpectMatricesNear(const Matrix& a, const Matrix& b, const std::string& what)
            {
                const float* x = &a.M11;
                const float* y = &b.M11;
                for (int i = 0; i < 16; ++i)
                    EXPECT_NEAR(x[i], y[i], 1e-5f) << what << ", element " << i;
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            ModelWidget* wide = nullptr;
            ModelWidget* tall = nullptr;
            ModelWidget* turned = nullptr;
        };
    } // namespace

    TEST_F(ModelWidgetGlTest, ANewWidgetLooksThroughAPerspectiveCameraFromFiveInFront)
    {
        ModelWidget fresh;
        EXPECT_TRUE(fresh.IsPerspective());
        EXPECT_EQ(fresh.ViewPosition(), Vector3(0.0f, 0.0f, -5.0f));
        EXPECT_EQ(fresh.ViewTarget(), Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(fresh.ViewFov(), 1.0f);
        EXPECT_EQ(fresh.OrthographicSize(), Vector3(0.0f, 10.0f, 10.0f));
        ExpectMatricesNear(wide->CameraProjection(), Matrix::CreatePerspectiveFieldOfView(1.0f, 2.0f, 0.1f, 100.0f),
                           "the perspective of a widget twice as wide as high");
    }

    TEST_F(ModelWidgetGlTest, TheOrthographicBoxTakesAMissingWidthOrHeightFromTheWidgetsShape)
    {
        struct Case
        {
            const char* what;
            ModelWidget* widget;
            Vector3 size;
            float width, height, far;
        };
        const Case cases[] = {
            {"no width, twice as wide: the height divided", wide, {-1.0f, 8.0f, 20.0f}, 4.0f, 8.0f, 20.0f},
            {"no width, twice as high: the height divided", tall, {-1.0f, 8.0f, 20.0f}, 16.0f, 8.0f, 20.0f},
            {"no height, twice as wide: the width multiplied", wide, {6.0f, -1.0f, 30.0f}, 6.0f, 12.0f, 30.0f},
            {"no height, twice as high: the width multiplied", tall, {6.0f, -2.0f, 30.0f}, 6.0f, 3.0f, 30.0f},
            {"both given: as they are", tall, {3.0f, 5.0f, 7.0f}, 3.0f, 5.0f, 7.0f},
            {"both missing: the width is derived", wide, {-1.0f, -4.0f, 9.0f}, -2.0f, -4.0f, 9.0f},
        };
        for (const Case& c : cases)
        {
            c.widget->IsPerspective(false);
            c.widget->OrthographicSize(c.size);
            ExpectMatricesNear(c.widget->CameraProjection(), Matrix::CreateOrthographic(c.width, c.height, 0.0f, c.far),
                               c.what);
            EXPECT_EQ(c.widget->OrthographicSize(), c.size) << c.what << ": the setting itself stays";
        }
        // (-1, 8, 20) twice as wide: a point 2 right, 4 up and 15 ahead is the box's top right corner, three
        // quarters deep (near plane at the eye).
        wide->OrthographicSize(Vector3(-1.0f, 8.0f, 20.0f));
        Vector4 clip = Vector4::Transform(Vector4(2.0f, 4.0f, -15.0f, 1.0f), wide->CameraProjection());
        EXPECT_NEAR(clip.X, 1.0f, 1e-6f);
        EXPECT_NEAR(clip.Y, 1.0f, 1e-6f);
        EXPECT_NEAR(clip.Z, 0.75f, 1e-6f);
    }

    TEST_F(ModelWidgetGlTest, TheCamerasViewFillsTheWidgetsOwnRectangleOnTheViewport)
    {
        // An orthographic box as wide and high as the widgets' 2 : 1 shape: (x, y) of view space is
        // ((x + 2) / 4, (1 - y) / 2) of the widget's rectangle. The depth passes through unchanged.
        struct Case
        {
            Vector3 view;
            Vector2 share;
            float depth;
        };
        const Case cases[] = {
            {{-2.0f, 1.0f, -1.0f}, {0.0f, 0.0f}, 0.1f},    {{2.0f, -1.0f, -9.0f}, {1.0f, 1.0f}, 0.9f},
            {{0.0f, 0.0f, -5.0f}, {0.5f, 0.5f}, 0.5f},     {{1.0f, 0.5f, -2.5f}, {0.75f, 0.25f}, 0.25f},
            {{-3.0f, -2.0f, -4.0f}, {-0.25f, 1.5f}, 0.4f},
        };
        for (ModelWidget* widget : {wide, turned})
        {
            widget->IsPerspective(false);
            widget->OrthographicSize(Vector3(4.0f, 2.0f, 10.0f));
            Vector2 size = widget->ActualSize();
            for (const Case& c : cases)
            {
                Vector3 got = Project(*widget, c.view);
                Vector2 expected = ClipOf(*widget, Vector2(c.share.X * size.X, c.share.Y * size.Y));
                std::string what =
                    widget->Name() + " at (" + std::to_string(c.share.X) + ", " + std::to_string(c.share.Y) + ")";
                EXPECT_NEAR(got.X, expected.X, 1e-4f) << what;
                EXPECT_NEAR(got.Y, expected.Y, 1e-4f) << what;
                EXPECT_NEAR(got.Z, c.depth, 1e-5f) << what;
            }
        }
        // On a viewport of another size the same widget point lands on that viewport's clip space.
        Vector3 got = Project(*wide, Vector3(2.0f, 1.0f, -5.0f), 1700.0f, 960.0f);
        Vector2 expected = ClipOf(*wide, Vector2(200.0f, 0.0f), 1700.0f, 960.0f);
        EXPECT_NEAR(got.X, expected.X, 1e-4f);
        EXPECT_NEAR(got.Y, expected.Y, 1e-4f);

        // Through the perspective camera, the view axis is the widget's centre at every depth between
        // the planes, and the top edge of the field of view its top edge.
        wide->IsPerspective(true);
        wide->ViewFov(0.8f);
        for (float d : {0.5f, 4.0f, 60.0f})
        {
            Vector3 centre = Project(*wide, Vector3(0.0f, 0.0f, -d));
            Vector2 c = ClipOf(*wide, Vector2(100.0f, 50.0f));
            EXPECT_NEAR(centre.X, c.X, 1e-4f) << d;
            EXPECT_NEAR(centre.Y, c.Y, 1e-4f) << d;
            EXPECT_GT(centre.Z, 0.0f);
            EXPECT_LT(centre.Z, 1.0f);
            Vector3 top = Project(*wide, Vector3(0.0f, d * std::tan(0.4f), -d));
            EXPECT_NEAR(top.Y, ClipOf(*wide, Vector2(100.0f, 0.0f)).Y, 1e-4f) << d;
        }
    }

    TEST_F(ModelWidgetGlTest, AModelIsDrawnIntoItsWidgetAndTurnsAndShrinksWithIt)
    {
        auto model = Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>("Models/Creatures/Meadowbuck");
        std::vector<Matrix> bones(static_cast<std::size_t>(model->Bones().Count()));
        model->CopyAbsoluteBoneTransformsTo(bones);
        Engine::BoundingBox box = model->CalculateAbsoluteBoundingBox(bones);
        Vector3 centre = (box.Min + box.Max) * 0.5f;
        for (ModelWidget* widget : {wide, turned})
        {
            widget->Model(model);
            widget->TextureOverride(
                Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>("Textures/Creatures/Meadowbuck"));
            // From the side, in a box of the widgets' shape that the model fills.
            float side = 1.1f * std::max(box.Max.Y - box.Min.Y, 0.5f * (box.Max.Z - box.Min.Z));
            widget->IsPerspective(false);
            widget->OrthographicSize(Vector3(2.0f * side, side, 40.0f));
            widget->ViewPosition(centre + Vector3(20.0f, 0.0f, 0.0f));
            widget->ViewTarget(centre);
        }
        Frames(2);
        auto picture = Picture();
        Save(*picture, "model_widget_placed.png");

        // The lit pixels of a screen rectangle: their bounds and count.
        struct Lit
        {
            int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, count = 0;
        };
        auto lit = [&](int left, int top, int right, int bottom)
        {
            Lit l;
            for (int y = std::max(top, 0); y < std::min(bottom, picture->Height); ++y)
                for (int x = std::max(left, 0); x < std::min(right, picture->Width); ++x)
                {
                    Engine::Color c = picture->GetPixel(x, y);
                    if (c.R() + c.G() + c.B() > 30)
                    {
                        l.x0 = std::min(l.x0, x), l.y0 = std::min(l.y0, y), l.x1 = std::max(l.x1, x),
                        l.y1 = std::max(l.y1, y);
                        ++l.count;
                    }
                }
            return l;
        };
        // The plain widget: the model stands in its rectangle (100..300 x 60..160), filling most of it,
        // about its centre.
        Lit in = lit(100, 60, 300, 160);
        ASSERT_GT(in.count, 1000);
        int h = in.y1 - in.y0 + 1, w = in.x1 - in.x0 + 1;
        EXPECT_GT(std::max(static_cast<float>(h) / 100.0f, static_cast<float>(w) / 200.0f), 0.85f);
        EXPECT_NEAR(0.5f * static_cast<float>(in.y0 + in.y1), 110.0f, 3.0f);
        EXPECT_NEAR(0.5f * static_cast<float>(in.x0 + in.x1), 200.0f, 3.0f);

        // The turned widget: half the size and a quarter turn, so the model's width is down the screen
        // and its height across, each halved, about the widget's own centre on the screen.
        Vector2 c = turned->WidgetToScreen(turned->ActualSize() / 2.0f);
        Lit t = lit(static_cast<int>(c.X) - 60, static_cast<int>(c.Y) - 60, static_cast<int>(c.X) + 60,
                    static_cast<int>(c.Y) + 60);
        ASSERT_GT(t.count, 100);
        EXPECT_EQ(lit(0, 0, 850, 480).count, in.count + t.count) << "drawn outside the widgets";
        EXPECT_NEAR(static_cast<float>(t.x1 - t.x0 + 1), 0.5f * static_cast<float>(h), 3.0f);
        EXPECT_NEAR(static_cast<float>(t.y1 - t.y0 + 1), 0.5f * static_cast<float>(w), 3.0f);
        EXPECT_NEAR(0.5f * static_cast<float>(t.x0 + t.x1), c.X, 3.0f);
        EXPECT_NEAR(0.5f * static_cast<float>(t.y0 + t.y1), c.Y, 3.0f);
    }
} // namespace ModelWidgetGlTests
