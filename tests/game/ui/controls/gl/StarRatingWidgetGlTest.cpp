// The star rating in the running interface: the rating kept within 0..5, a touch on a star setting a
// whole-star rating (the right edge giving 5), a touch that lands on a widget above it changing
// nothing, and the row drawn in the active colour up to the rating and the inactive one after it.
#include "game/ui/controls/StarRatingWidget.h"
#include "game/ui/WidgetInputState.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace StarRatingWidgetGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector2;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        const char* Layout = R"(<Layout xmlns="widgets:Game">
  <StarRatingWidget Name="Stars" StarSize="40" CanvasWidget.Position="100,100" />
  <StarRatingWidget Name="Covered" StarSize="40" CanvasWidget.Position="100,200" />
  <BevelledButtonWidget Name="Cover" Size="100,40" CanvasWidget.Position="100,200" />
</Layout>)";

        class StarRatingWidgetGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                LoadLayoutAtOneUnitToThePixel(*screen, Layout);
                stars = FindChild<StarRatingWidget>(screen->Children(), "Stars");
                covered = FindChild<StarRatingWidget>(screen->Children(), "Covered");
                ShowScreen(screen);
            }

            // A press and release of the mouse at a point of the widget (in its own units).
            void ClickAt(StarRatingWidget& widget, Vector2 point)
            {
                Vector2 c = widget.WidgetToScreen(point);
                Engine::Point2 at(static_cast<int>(std::lround(c.X)), static_cast<int>(std::lround(c.Y)));
                Frame(
                    [at]
                    {
                        Engine::Mouse::ProcessMouseMove(at);
                        Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, at);
                    });
                Frame([at] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, at); });
            }

            // The drawn pixel at a point of the widget (in its own units).
            Color PixelAt(StarRatingWidget& widget, Vector2 point)
            {
                Vector2 c = widget.WidgetToScreen(point);
                return Picture()->GetPixel(static_cast<int>(c.X), static_cast<int>(c.Y));
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            StarRatingWidget* stars = nullptr;
            StarRatingWidget* covered = nullptr;
        };

        bool Near(Color a, Color b)
        {
            return std::abs(a.R() - b.R()) <= 12 && std::abs(a.G() - b.G()) <= 12 && std::abs(a.B() - b.B()) <= 12;
        }
    } // namespace

    TEST_F(StarRatingWidgetGlTest, TheRatingIsKeptWithinNoneAndFiveStars)
    {
        struct Case
        {
            float set;
            float kept;
        };
        const Case cases[] = {{7.0f, 5.0f}, {-1.0f, 0.0f}, {2.5f, 2.5f},
                              {5.0f, 5.0f}, {0.0f, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
        for (const Case& c : cases)
        {
            stars->Rating(c.set);
            EXPECT_EQ(stars->Rating(), c.kept) << c.set;
        }
        EXPECT_EQ(stars->DesiredSize(), Vector2(200.0f, 40.0f)) << "five stars by one";
    }

    TEST_F(StarRatingWidgetGlTest, ATouchSetsTheStarUnderItAndTheRightEdgeGivesFive)
    {
        ASSERT_EQ(stars->ActualSize(), Vector2(200.0f, 40.0f));
        struct Case
        {
            float x;
            float rating;
        };
        // The first fifth of the row is one star, the last fifth five.
        // The right edge itself gives floor(5 x 1 + 1) = 6, which is kept at 5.
        const Case cases[] = {{2.0f, 1.0f},   {39.0f, 1.0f},  {41.0f, 2.0f},
                              {119.0f, 3.0f}, {161.0f, 5.0f}, {200.0f, 5.0f}};
        for (const Case& c : cases)
        {
            stars->Rating(0.0f);
            ClickAt(*stars, Vector2(c.x, 20.0f));
            EXPECT_EQ(stars->Rating(), c.rating) << c.x;
        }
        // Dragging along the row follows the pointer while it is held.
        Engine::Point2 from(100 + 10, 120), to(100 + 130, 120);
        Frame(
            [from]
            {
                Engine::Mouse::ProcessMouseMove(from);
                Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, from);
            });
        EXPECT_EQ(stars->Rating(), 1.0f);
        Frame([to] { Engine::Mouse::ProcessMouseMove(to); });
        EXPECT_EQ(stars->Rating(), 4.0f);
        Frame([to] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, to); });
    }

    TEST_F(StarRatingWidgetGlTest, ATouchOnAWidgetAboveTheStarsChangesNothing)
    {
        // The cover lies over the first two and a half stars.
        ClickAt(*covered, Vector2(20.0f, 20.0f));
        EXPECT_EQ(covered->Rating(), 0.0f);
        ClickAt(*covered, Vector2(180.0f, 20.0f));
        EXPECT_EQ(covered->Rating(), 5.0f) << "uncovered stars still take touches";
    }

    TEST_F(StarRatingWidgetGlTest, TheRowShowsTheRatingInTheActiveColourAndTheRestInTheInactiveOne)
    {
        const Color active(255, 192, 0);
        const Color inactive(96, 96, 96);
        // The middle of each star's body, and a point just left and right of the middle of the third.
        auto star = [](int i) { return Vector2(40.0f * static_cast<float>(i) + 20.0f, 22.0f); };

        stars->Rating(2.5f);
        Frame();
        Save(*Picture(), "star_rating.png");
        EXPECT_TRUE(Near(PixelAt(*stars, star(0)), active));
        EXPECT_TRUE(Near(PixelAt(*stars, star(1)), active));
        EXPECT_TRUE(Near(PixelAt(*stars, star(2) - Vector2(3.0f, 0.0f)), active));
        EXPECT_TRUE(Near(PixelAt(*stars, star(2) + Vector2(3.0f, 0.0f)), inactive));
        EXPECT_TRUE(Near(PixelAt(*stars, star(4)), inactive));
        // Between the points of two stars the ground shows through.
        EXPECT_TRUE(Near(PixelAt(*stars, Vector2(40.0f, 2.0f)), Color(0, 0, 0)));

        for (float rating : {0.0f, 5.0f})
        {
            stars->Rating(rating);
            Frame();
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(Near(PixelAt(*stars, star(i)), rating == 0.0f ? inactive : active)) << rating << " " << i;
        }
    }
} // namespace StarRatingWidgetGlTests
