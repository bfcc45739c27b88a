// The direction pad of the touch controls: the sector a finger in the ring gives, the centre tap and
// the up and down it turns the next pushes into, what it reports hidden, disabled or under a widget,
// and the triangle of the direction drawn pressed.
#include "engine/platform/TouchInput.h"
#include "game/ui/controls/MovePadWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace MovePadWidgetGlTests
{
    using namespace Game;
    using Engine::TouchInput;
    using Engine::Vector2;
    using Engine::Vector3;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // A pad 280 across at (100, 100), and one under a button; one interface unit to the pixel.
        const char* Layout = R"(<Layout xmlns="widgets:Game">
  <MovePadWidget Name="Pad" DesiredSize="280,280" CanvasWidget.Position="100,100" />
  <MovePadWidget Name="Covered" DesiredSize="280,280" CanvasWidget.Position="500,100" />
  <BevelledButtonWidget Name="Cover" Size="280,80" CanvasWidget.Position="500,300" />
</Layout>)";

        constexpr float R = 140.0f;
        constexpr float Inner = R / 3.5f;

        class MovePadWidgetGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                LoadLayoutAtOneUnitToThePixel(*screen, Layout);
                pad = FindChild<MovePadWidget>(screen->Children(), "Pad");
                covered = FindChild<MovePadWidget>(screen->Children(), "Covered");
                ShowScreen(screen);
            }

            // The screen point at a distance from the pad's centre, at an angle from up (positive to the
            // right, in degrees).
            static Vector2 At(const MovePadWidget& widget, float distance, float degrees)
            {
                float a = degrees * 3.14159265f / 180.0f;
                return widget.WidgetToScreen(Vector2(R + distance * std::sin(a), R - distance * std::cos(a)));
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            MovePadWidget* pad = nullptr;
            MovePadWidget* covered = nullptr;
        };
    } // namespace

    TEST_F(MovePadWidgetGlTest, APushInTheRingGivesTheDirectionOfItsSector)
    {
        struct Case
        {
            float distance;
            float degrees;
            Vector3 direction;
        };
        const Vector3 none(0, 0, 0);
        for (const Case& c :
             {Case{100, 0, Vector3(0, 0, 1)}, Case{100, 90, Vector3(1, 0, 0)}, Case{100, 180, Vector3(0, 0, -1)},
              Case{100, -90, Vector3(-1, 0, 0)}, Case{100, 34, Vector3(0, 0, 1)}, Case{100, 40, none},
              Case{100, -140, none}, Case{R, 0, Vector3(0, 0, 1)}, Case{R * 1.3f, 45, none},
              Case{Inner + 1, 180, Vector3(0, 0, -1)}})
        {
            Vector2 p = At(*pad, c.distance, c.degrees);
            Frame([p] { TouchInput::ProcessTouchPressed(1, p); });
            EXPECT_EQ(pad->Direction(), c.direction) << c.distance << " at " << c.degrees;
            EXPECT_FALSE(pad->IsCenterTapped());
            Frame([p] { TouchInput::ProcessTouchMoved(1, p); });
            EXPECT_EQ(pad->Direction(), c.direction) << "held " << c.distance << " at " << c.degrees;
            Frame([p] { TouchInput::ProcessTouchReleased(1, p); });
            Frame();
            EXPECT_EQ(pad->Direction(), none);
        }
    }

    TEST_F(MovePadWidgetGlTest, ACentreTapIsReportedOnceAndItsFingerTurnsForwardAndBackIntoUpAndDown)
    {
        Vector2 edge = At(*pad, Inner, 0);
        Frame([edge] { TouchInput::ProcessTouchPressed(1, edge); });
        EXPECT_TRUE(pad->IsCenterTapped()) << "the circle's edge is the centre";
        EXPECT_EQ(pad->Direction(), Vector3(0, 0, 0));
        // The finger slides up into the ring: up instead of forward; down instead of back.
        Vector2 up = At(*pad, 100, 0), down = At(*pad, 100, 180), side = At(*pad, 100, 90);
        Frame([up] { TouchInput::ProcessTouchMoved(1, up); });
        EXPECT_FALSE(pad->IsCenterTapped()) << "once";
        EXPECT_EQ(pad->Direction(), Vector3(0, 1, 0));
        Frame([down] { TouchInput::ProcessTouchMoved(1, down); });
        EXPECT_EQ(pad->Direction(), Vector3(0, -1, 0));
        Frame([side] { TouchInput::ProcessTouchMoved(1, side); });
        EXPECT_EQ(pad->Direction(), Vector3(1, 0, 0)) << "sideways stays sideways";

        // A second finger: the later one in the list decides.
        Vector2 left = At(*pad, 100, -90);
        Frame(
            [side, left]
            {
                TouchInput::ProcessTouchMoved(1, side);
                TouchInput::ProcessTouchPressed(2, left);
            });
        EXPECT_EQ(pad->Direction(), Vector3(-1, 0, 0));
        Frame(
            [side, left]
            {
                TouchInput::ProcessTouchReleased(1, side);
                TouchInput::ProcessTouchReleased(2, left);
            });
        Frame();
        // Released over the pad: a new push upwards is forward again.
        Frame([up] { TouchInput::ProcessTouchPressed(3, up); });
        EXPECT_EQ(pad->Direction(), Vector3(0, 0, 1));
        Frame([up] { TouchInput::ProcessTouchReleased(3, up); });
        Frame();
    }

    TEST_F(MovePadWidgetGlTest, AHiddenDisabledOrCoveredPadReportsNothing)
    {
        Vector2 up = At(*pad, 100, 0);
        Frame([up] { TouchInput::ProcessTouchPressed(1, up); });
        ASSERT_EQ(pad->Direction(), Vector3(0, 0, 1));
        pad->IsEnabled(false);
        EXPECT_EQ(pad->Direction(), Vector3(0, 0, 0)) << "whatever its fields hold";
        pad->IsEnabled(true);
        screen->IsVisible(false);
        EXPECT_EQ(pad->Direction(), Vector3(0, 0, 0));
        screen->IsVisible(true);
        Frame([up] { TouchInput::ProcessTouchReleased(1, up); });
        Frame();

        // The part of the other pad under the button takes no touch; the rest does.
        Vector2 under = At(*covered, 100, 180), open = At(*covered, 100, 0);
        Frame([under] { TouchInput::ProcessTouchPressed(1, under); });
        EXPECT_EQ(covered->Direction(), Vector3(0, 0, 0));
        Frame([under] { TouchInput::ProcessTouchReleased(1, under); });
        Frame();
        Frame([open] { TouchInput::ProcessTouchPressed(2, open); });
        EXPECT_EQ(covered->Direction(), Vector3(0, 0, 1));
        Frame([open] { TouchInput::ProcessTouchReleased(2, open); });
        Frame();
    }

    TEST_F(MovePadWidgetGlTest, TheTriangleOfTheDirectionIsDrawnPressed)
    {
        auto brightness = [this](Vector2 p)
        {
            Engine::Color c = Picture()->GetPixel(static_cast<int>(p.X), static_cast<int>(p.Y));
            return c.R() + c.G() + c.B();
        };
        // Points inside the top and right triangles, off their arrows.
        Vector2 top = At(*pad, 62, 22), right = At(*pad, 62, 112);
        Frame();
        int topIdle = brightness(top), rightIdle = brightness(right);
        Save(*Picture(), "move_pad_idle.png");
        EXPECT_GT(topIdle, 0) << "the pad is drawn";
        EXPECT_EQ(topIdle, rightIdle) << "every triangle alike at rest";

        Vector2 push = At(*pad, 100, 0);
        Frame([push] { TouchInput::ProcessTouchPressed(1, push); });
        Frame([push] { TouchInput::ProcessTouchMoved(1, push); });
        Save(*Picture(), "move_pad_forward.png");
        EXPECT_GT(brightness(top), topIdle + 60) << "forward lights the top triangle";
        EXPECT_EQ(brightness(right), rightIdle);
        Frame([push] { TouchInput::ProcessTouchReleased(1, push); });
        Frame();
    }
} // namespace MovePadWidgetGlTests
