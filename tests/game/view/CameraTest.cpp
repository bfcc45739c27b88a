// The camera base: the projection's field of view for the view's shape, the once-per-frame matrices,
// the placement of the world in the view's rectangle on the window and the screen conversions.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/math/Frustum.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Vector4.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/views/WorldViewWidget.h"
#include "game/view/FrozenCamera.h"
#include "tests/game/support/TestView.h"
#include "tests/game/view/ViewTestSupport.h"

namespace CameraTests
{
    using namespace Game;
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;
    using ViewTests::ExpectNear;

    namespace
    {
        // The vertical field of view of a perspective projection, degrees.
        float VerticalDegrees(const Matrix& projection)
        {
            return 2.0f * std::atan(1.0f / projection.M22) * 180.0f / 3.14159265f;
        }

        class PerspectiveCameraTest : public ::testing::Test, private GameTests::WithShippedContent
        {
        protected:
            void SetUp() override
            {
                savedScale = SettingsManager::ViewAngleFactor();
                savedViewport = Engine::GraphicsDevice::Viewport();
                Engine::GraphicsDevice::Viewport(Engine::Viewport(0, 0, 1600, 900, 0.0f, 1.0f));
            }

            void TearDown() override
            {
                SettingsManager::ViewAngleFactor(savedScale);
                Engine::GraphicsDevice::Viewport(savedViewport);
            }

            // A view of 400 x 300 layout units shown at twice the size with its corner at (200, 100) of
            // the window: the rectangle (200, 100) .. (1000, 700).
            void PlaceView()
            {
                GameTests::PlaceView(view, Vector2(400.0f, 300.0f),
                                     Matrix::CreateScale(2.0f, 2.0f, 1.0f) *
                                         Matrix::CreateTranslation(200.0f, 100.0f, 0.0f));
            }

            ViewTests::ScopedWindow window{1600, 900};
            GameViewWidget view{nullptr, 1};
            FrozenCamera camera{view};
            float savedScale = 1.0f;
            Engine::Viewport savedViewport;
        };
    } // namespace

    TEST_F(PerspectiveCameraTest, VerticalFieldOfViewKeepsTheHorizontalOneWithin90To175Degrees)
    {
        struct Case
        {
            float Width, Height, Scale, Vertical;
        };
        const Case cases[] = {
            // 16:9 at scale 1: 80 degrees upright, about 142 across, no correction.
            {1600.0f, 900.0f, 1.0f, 80.0f},
            // Half of a 16:9 window: 80 x 0.89 would be only 63 across, so widened to 90 across.
            {800.0f, 900.0f, 1.0f, 101.25f},
            // Scale 1.2 on 19.5:9: 96 upright would be 208 across, narrowed to 175 across.
            {1950.0f, 900.0f, 1.2f, 96.0f * 175.0f / 208.0f},
            // Taller than 1:2: 90 across would need more than 180 upright; the view keeps 175.
            {300.0f, 900.0f, 1.0f, 175.0f},
            // A view that has no area yet is treated as square.
            {400.0f, 0.0f, 1.0f, 90.0f},
        };
        for (const Case& c : cases)
        {
            SettingsManager::ViewAngleFactor(c.Scale);
            GameTests::PlaceView(view, Vector2(c.Width, c.Height));
            Matrix projection = camera.CalculateBaseProjection();
            EXPECT_NEAR(VerticalDegrees(projection), c.Vertical, 2e-3f) << c.Width << " x " << c.Height;
            float aspect = c.Height > 0.0f ? c.Width / c.Height : 1.0f;
            EXPECT_NEAR(projection.M22 / projection.M11, aspect, 1e-5f);
            // Near 0.1 and far 2048, right-handed.
            EXPECT_FLOAT_EQ(projection.M33, 2048.0f / (0.1f - 2048.0f));
            EXPECT_EQ(projection.M34, -1.0f);
        }
    }

    TEST_F(PerspectiveCameraTest, SetupViewNormalisesAndMatricesStayForTheFrame)
    {
        PlaceView();
        camera.SetupView(Vector3(1, 2, 3), Vector3(0, 0, -5), Vector3(0, 3, 0));
        ExpectNear(camera.ViewDirection(), Vector3(0, 0, -1), 1e-6f);
        ExpectNear(camera.ViewUp(), Vector3(0, 1, 0), 1e-6f);
        ExpectNear(camera.ViewRight(), Vector3(1, 0, 0), 1e-6f);

        camera.PrepareForDrawing(std::nullopt);
        Matrix first = camera.ViewMatrix();
        Matrix firstProjection = camera.ProjectionMatrix();
        const Engine::Frustum* frustum = &camera.ViewFrustum();
        EXPECT_TRUE(frustum->Contains(Vector3(1, 2, -10)));
        EXPECT_FALSE(frustum->Contains(Vector3(1, 2, 10)));

        // A new view within the frame: the vectors change at once, the matrices with the next frame.
        camera.SetupView(Vector3(1, 2, 3), Vector3(0, 0, 1), Vector3(0, 1, 0));
        EXPECT_EQ(camera.ViewDirection(), Vector3(0, 0, 1));
        EXPECT_EQ(camera.ViewMatrix(), first);
        EXPECT_FALSE(camera.ViewFrustum().Contains(Vector3(1, 2, 10)));

        GameTests::PlaceView(view, Vector2(200.0f, 300.0f));
        camera.PrepareForDrawing(std::nullopt);
        EXPECT_NE(camera.ViewMatrix(), first);
        EXPECT_NE(camera.ProjectionMatrix(), firstProjection);
        EXPECT_EQ(&camera.ViewFrustum(), frustum) << "one frustum, re-aimed";
        EXPECT_TRUE(camera.ViewFrustum().Contains(Vector3(1, 2, 10)));
        EXPECT_EQ(camera.ViewProjectionMatrix(), camera.ViewMatrix() * camera.ProjectionMatrix());
        EXPECT_EQ(camera.InvertedViewMatrix(), Matrix::Invert(camera.ViewMatrix()));
        EXPECT_EQ(camera.InvertedProjectionMatrix(), Matrix::Invert(camera.ProjectionMatrix()));
        ExpectNear(camera.InvertedViewMatrix().Translation(), Vector3(1, 2, 3), 1e-5f);
    }

    TEST_F(PerspectiveCameraTest, TheWorldIsDrawnInsideTheViewsRectangle)
    {
        PlaceView();
        camera.SetupView(Vector3(5, 70, 5), Vector3(1, 0, 0), Vector3(0, 1, 0));
        camera.PrepareForDrawing(std::nullopt);
        EXPECT_EQ(camera.ViewportSize(), Vector2(800.0f, 600.0f));
        Matrix viewport = camera.ViewportMatrix();
        EXPECT_FLOAT_EQ(viewport.M11, 1.0f) << "the placement without the scale";
        EXPECT_FLOAT_EQ(viewport.M22, 1.0f);
        EXPECT_EQ(viewport.Translation(), Vector3(200.0f, 100.0f, 0.0f));

        // Through the projection onto the device's viewport (the whole 1600 x 900 window): the view's
        // centre and the middle of its top edge, which lies half the vertical field of view (80 degrees
        // for a 4:3 view) above the view direction.
        auto toPixels = [&](const Vector3& p)
        {
            Engine::Vector4 clip = Engine::Vector4::Transform(Engine::Vector4(p, 1.0f), camera.ViewProjectionMatrix());
            return Vector2((clip.X / clip.W + 1.0f) * 800.0f, (1.0f - clip.Y / clip.W) * 450.0f);
        };
        Vector2 centre = toPixels(Vector3(15, 70, 5));
        EXPECT_NEAR(centre.X, 600.0f, 0.01f);
        EXPECT_NEAR(centre.Y, 400.0f, 0.01f);
        float up = std::tan(40.0f * 3.14159265f / 180.0f);
        Vector2 top = toPixels(Vector3(15, 70 + 10 * up, 5));
        EXPECT_NEAR(top.X, 600.0f, 0.01f);
        EXPECT_NEAR(top.Y, 100.0f, 0.05f);

        // The screen conversions use the window and agree with the drawing.
        Vector3 screenCentre = camera.WorldToScreen(camera.ViewPosition() + camera.ViewDirection(), Matrix::Identity);
        EXPECT_NEAR(screenCentre.X, 600.0f, 0.01f);
        EXPECT_NEAR(screenCentre.Y, 400.0f, 0.01f);
        Vector3 nearPoint = camera.ScreenToWorld(Vector3(600.0f, 100.0f, 0.0f), Matrix::Identity);
        Vector3 farPoint = camera.ScreenToWorld(Vector3(600.0f, 100.0f, 1.0f), Matrix::Identity);
        Vector3 ray = Vector3::Normalize(farPoint - nearPoint);
        ExpectNear(ray, Vector3::Normalize(Vector3(1.0f, up, 0.0f)), 1e-3f);
        EXPECT_NEAR(Vector3::Distance(nearPoint, camera.ViewPosition()), 0.1f / std::cos(40.0f * 3.14159265f / 180.0f),
                    1e-3f);
        // The far plane, within the precision of single floats so far out.
        EXPECT_NEAR(farPoint.X - camera.ViewPosition().X, 2048.0f, 16.0f);
    }

    TEST_F(PerspectiveCameraTest, AViewTurnedAQuarterShowsTheWorldTurned)
    {
        // Turned by a quarter about its corner: the widget's right runs down the window and its up to the
        // right of the window.
        GameTests::PlaceView(view, Vector2(400.0f, 300.0f),
                             Matrix::CreateRotationZ(3.14159265f / 2.0f) *
                                 Matrix::CreateTranslation(900.0f, 100.0f, 0.0f));
        camera.SetupView(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
        camera.PrepareForDrawing(std::nullopt);
        EXPECT_NEAR(camera.ViewportSize().X, 400.0f, 1e-3f);
        EXPECT_NEAR(camera.ViewportSize().Y, 300.0f, 1e-3f);
        // The widget covers (600, 100) .. (900, 500) of the window, its centre at (750, 300).
        Vector3 centre = camera.WorldToScreen(Vector3(0, 0, -10), Matrix::Identity);
        EXPECT_NEAR(centre.X, 750.0f, 0.01f);
        EXPECT_NEAR(centre.Y, 300.0f, 0.01f);
        Vector3 above = camera.WorldToScreen(Vector3(0, 1, -10), Matrix::Identity);
        EXPECT_GT(above.X, centre.X + 1.0f);
        EXPECT_NEAR(above.Y, centre.Y, 0.01f);
        Vector3 right = camera.WorldToScreen(Vector3(1, 0, -10), Matrix::Identity);
        EXPECT_NEAR(right.X, centre.X, 0.01f);
        EXPECT_GT(right.Y, centre.Y + 1.0f);
    }

    TEST_F(PerspectiveCameraTest, StereoEyesAndAMissingWindowAreRefused)
    {
        PlaceView();
        EXPECT_THROW(camera.PrepareForDrawing(0), Engine::NotSupportedException);
        EXPECT_EQ(camera.Eye(), std::nullopt);
        EXPECT_EQ(camera.PlayerIndex(), 1);
        EXPECT_EQ(camera.GameWidget(), &view);
        EXPECT_THROW(GameViewWidget(nullptr, 4), Engine::ArgumentOutOfRangeException);
    }

    TEST(PerspectiveCameraWithoutWindowTest, ScreenConversionsNeedTheWindow)
    {
        Tests::AddShippedContent();
        GameViewWidget view(nullptr, 0);
        GameTests::PlaceView(view, Vector2(400.0f, 300.0f));
        FrozenCamera camera(view);
        camera.SetupView(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
        camera.PrepareForDrawing(std::nullopt);
        EXPECT_THROW(camera.WorldToScreen(Vector3(0, 0, -1), Matrix::Identity), Engine::InvalidOperationException);
        EXPECT_THROW(camera.ScreenProjectionMatrix(), Engine::InvalidOperationException);
        // Drawing needs only the device's viewport.
        EXPECT_NO_THROW(camera.ViewProjectionMatrix());
    }
} // namespace CameraTests
