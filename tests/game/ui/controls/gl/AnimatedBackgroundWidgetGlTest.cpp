// The menus' moving backdrop: the tiled texture's window drifting slowly and staying in range, the
// grid of shaded cells over it changing with time, two instances moving apart, and nothing drawn
// under a transparent colour transform.
#include "engine/platform/Time.h"
#include "game/ui/WidgetTypes.h"
#include "game/ui/controls/AnimatedBackgroundWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "tests/game/ui/gl/UiGlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace AnimatedBackgroundWidgetGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector2;

    namespace
    {
        class AnimatedBackgroundWidgetGlTest : public UiGlTests::WidgetTreeGlTest
        {
        protected:
            AnimatedBackgroundWidgetGlTest() : WidgetTreeGlTest(600, 340) {}

            void SetUp() override
            {
                WidgetTreeGlTest::SetUp();
                WidgetTypes::EnsureRegistered();
                savedStart = Engine::Time::FrameStartTime;
                savedDuration = Engine::Time::FrameDuration;
                Engine::Time::FrameDuration = 1.0f / 60.0f;
                background = std::make_shared<AnimatedBackgroundWidget>();
                root->Children().Add(background);
            }

            void TearDown() override
            {
                Engine::Time::FrameStartTime = savedStart;
                Engine::Time::FrameDuration = savedDuration;
                WidgetTreeGlTest::TearDown();
            }

            std::shared_ptr<Engine::Image> DrawAt(double time)
            {
                Engine::Time::FrameStartTime = time;
                return DrawTree(*root, Color(255, 0, 255, 255));
            }

            // The same frame drawn, its picture not read back.
            void DrawOnlyAt(double time)
            {
                Engine::Time::FrameStartTime = time;
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Color(255, 0, 255, 255), 1.0f);
                Game::WidgetBase::LayoutWidgetsHierarchy(*root, Vector2(600, 340));
                Game::WidgetBase::DrawWidgetsHierarchy(*root);
                Engine::GraphicsDevice::RenderTarget(nullptr);
            }

            std::shared_ptr<CanvasWidget> root = std::make_shared<CanvasWidget>();
            std::shared_ptr<AnimatedBackgroundWidget> background;
            double savedStart = 0.0;
            float savedDuration = 0.0f;
        };

        // The sum of the absolute differences of two pictures' red channels.
        long Difference(const Engine::Image& a, const Engine::Image& b)
        {
            long sum = 0;
            for (int y = 0; y < a.Height; ++y)
                for (int x = 0; x < a.Width; ++x)
                    sum += std::abs(a.GetPixel(x, y).R() - b.GetPixel(x, y).R());
            return sum;
        }
    } // namespace

    TEST_F(AnimatedBackgroundWidgetGlTest, TheBackdropCoversTheWidgetAndItsCellsShadeAndChangeWithTime)
    {
        auto first = DrawAt(100.0);
        UiGlTests::SavePng(*first, "animated_background.png");
        // Covered: no pixel of the clear colour; shaded: the cells differ in brightness.
        int darkest = 255, brightest = 0;
        for (int y = 0; y < first->Height; y += 3)
            for (int x = 0; x < first->Width; x += 3)
            {
                Color c = first->GetPixel(x, y);
                ASSERT_FALSE(c.R() == 255 && c.G() == 0 && c.B() == 255) << x << ", " << y;
                darkest = std::min<int>(darkest, c.B());
                brightest = std::max<int>(brightest, c.B());
            }
        EXPECT_GT(brightest - darkest, 12) << "some cells shaded more than others";

        // Two seconds later the pattern has moved on; a later frame of the same time is the same but for
        // the texture's drift of one frame.
        auto later = DrawAt(102.0);
        UiGlTests::SavePng(*later, "animated_background_later.png");
        EXPECT_GT(Difference(*first, *later), 600L * 340L / 4);
    }

    TEST_F(AnimatedBackgroundWidgetGlTest, TheTexturesWindowDriftsAtMostItsSpeedPerFrameAndStaysInRange)
    {
        DrawAt(10.0);
        // A long frame counts as a tenth of a second.
        Engine::Time::FrameDuration = 2.0f;
        Vector2 before = background->TextureOffset();
        DrawAt(12.0);
        Vector2 step = background->TextureOffset() - before;
        EXPECT_LE(std::abs(step.X), 0.006f + 1e-6f);
        EXPECT_LE(std::abs(step.Y), 0.006f + 1e-6f);
        // A long run keeps the offset within (-1, 1).
        Engine::Time::FrameDuration = 0.1f;
        for (int i = 0; i < 300; ++i)
        {
            DrawOnlyAt(12.0 + 0.1 * i);
            Vector2 offset = background->TextureOffset();
            ASSERT_LT(std::abs(offset.X), 1.0f);
            ASSERT_LT(std::abs(offset.Y), 1.0f);
        }
    }

    TEST_F(AnimatedBackgroundWidgetGlTest, TwoBackdropsMoveApartAndATransparentOneDrawsNothing)
    {
        // Two instances side by side, drawn at the same time, show different patterns.
        auto other = std::make_shared<AnimatedBackgroundWidget>();
        background->DesiredSize(Vector2(300, 340));
        other->DesiredSize(Vector2(300, 340));
        root->Children().Add(other);
        root->SetWidgetPosition(*other, Vector2(300, 0));
        auto both = DrawAt(50.0);
        long apart = 0;
        for (int y = 0; y < 340; ++y)
            for (int x = 0; x < 300; ++x)
                apart += std::abs(both->GetPixel(x, y).R() - both->GetPixel(x + 300, y).R());
        EXPECT_GT(apart, 300L * 340L / 8);

        background->ColorTransform(Color(0, 0, 0, 0));
        other->ColorTransform(Color(0, 0, 0, 0));
        auto none = DrawAt(51.0);
        for (int y = 0; y < 340; y += 2)
            for (int x = 0; x < 600; x += 2)
                ASSERT_EQ(none->GetPixel(x, y), Color(255, 0, 255, 255)) << x << ", " << y;
    }
} // namespace AnimatedBackgroundWidgetGlTests
