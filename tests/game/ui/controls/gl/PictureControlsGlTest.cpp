// The bitmap button, the vector shape, the busy indicator and the clear widget in the running
// interface: what each draws and when it changes.
#include "engine/core/Exceptions.h"
#include "game/shell/Subtexture.h"
#include "game/shell/TextureAtlas.h"
#include "game/ui/controls/BevelledButtonWidget.h"
#include "game/ui/controls/BitmapButtonWidget.h"
#include "game/ui/controls/BusyIndicatorWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/VectorShapeWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace PictureControlsGlTests
{
    using namespace Game;
    using Engine::Vector2;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // Turns a point in the widget's own units into a whole screen pixel, used both to aim the
        // mouse and to read the picture. The casts drop the fraction, so 10.9 becomes 10, and a
        // point on a shape's very edge may land on the neighbouring pixel; sample well inside the
        // shape.
        Engine::Point2 PixelOf(WidgetBase& widget, Vector2 local)
        {
            Vector2 p = widget.WidgetToScreen(local);
            return Engine::Point2(static_cast<int>(p.X), static_cast<int>(p.Y));
        }

        Engine::Color PixelAt(const Engine::Image& image, Engine::Point2 p)
        {
            return image.GetPixel(p.X, p.Y);
        }
    } // namespace

    // Follows one button through a held press, a release, a check, a missing picture and a
    // disabled parent. Each stage starts from the state the one before left, so the order of the
    // stages matters.
    TEST_F(InterfaceGlTest, ABitmapButtonShowsItsPressedPictureWhilePressedOrCheckedAndGreysWhenDisabled)
    {
        auto screen = std::make_shared<Screen>();
        auto button = std::make_shared<BitmapButtonWidget>();
        auto normal = TextureAtlas::GetSubtexture("Textures/Gui/Background");
        auto pressed = TextureAtlas::GetSubtexture("Textures/Gui/Star");
        button->NormalSubtexture(normal);
        button->PressedSubtexture(pressed);
        button->Text("Go");
        button->Color(Engine::Color(255, 220, 120));
        screen->Children().Add(button);
        ShowScreen(screen);
        // The label is the button's own child, found by name; the colour given to the button is
        // expected on it as well as the text.
        auto* label = FindChild<LabelWidget>(button->Children(), "Button.Label");
        EXPECT_EQ(button->Face().Subtexture(), normal);
        EXPECT_EQ(label->Color(), Engine::Color(255, 220, 120));

        // ActualSize comes from layout, so the centre can only be worked out once the screen is
        // shown.
        Engine::Point2 at = PixelOf(*button, button->ActualSize() / 2.0f);
        // The move comes before the press so that the pointer is already over the button when it
        // goes down.
        Frame(
            [at]
            {
                Engine::Mouse::ProcessMouseMove(at);
                Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, at);
            });
        // The held press gets one more frame before the face is looked at.
        Frame();
        EXPECT_EQ(button->Face().Subtexture(), pressed) << "held down";
        Save(*Picture(), "bitmap_button_pressed.png");
        Frame([at] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, at); });
        // The click is read straight after the frame that took the release, before another frame
        // runs.
        EXPECT_TRUE(button->IsClicked());
        Frame();
        EXPECT_EQ(button->Face().Subtexture(), normal) << "let go";

        // Checked, it stays in, with or without the pointer; a click flips it with auto checking.
        button->IsChecked(true);
        Frame();
        EXPECT_EQ(button->Face().Subtexture(), pressed);
        button->IsChecked(false);
        button->IsAutoCheckingEnabled(true);
        // The click starts from unchecked, so one flip leaves the button checked, and the pressed
        // picture asserted next no longer depends on the mouse being held.
        Click(*button);
        EXPECT_TRUE(button->IsChecked());
        Frame();
        EXPECT_EQ(button->Face().Subtexture(), pressed);

        // No pressed picture: nothing is drawn for the face while pressed.
        button->PressedSubtexture(nullptr);
        // The button is still checked from the click above, so it counts as pressed here without
        // any input.
        Frame();
        EXPECT_EQ(button->Face().Subtexture(), nullptr);
        EXPECT_FALSE(button->Face().IsVisible());

        // The screen is disabled, not the button, so this also shows that the state reaches down
        // from a parent. The grey replaces the label's own colour.
        screen->IsEnabled(false);
        Frame();
        EXPECT_EQ(label->Color(), BevelledButtonWidget::DisabledColor);
        EXPECT_EQ(button->Image().FillColor(), BevelledButtonWidget::DisabledColor);
    }

    TEST_F(InterfaceGlTest, AVectorShapeMitresItsLineAndEndsInItsArrow)
    {
        // Triangles holds the expected corners in threes, in the order they are produced: two
        // triangles for each line segment, then one for the arrow. Size and Offset are what
        // measuring should give.
        struct Case
        {
            const char* Points;
            float Thickness;
            float ArrowWidth;
            bool Absolute;
            std::vector<Vector2> Triangles;
            Vector2 Size;
            Vector2 Offset;
        };
        // Thickness 6 puts the edges 3 either side of the line, at y -3 and 3. Relative
        // coordinates shift the shape by Offset (0, 3) so its top lands on 0 and its height is 6;
        // absolute ones keep the points, so the size is just the furthest reach, (100, 3). An
        // arrow 10 wide spans y -5 to 5 and its tip lies 5 past the end, at 105. With no arrow
        // width the last triangle collapses onto the end point. A single point gives no triangles
        // and no size, even with an arrow width.
        const Case cases[] = {
            {"0,0;100,0",
             6.0f,
             0.0f,
             false,
             {{0, 3}, {0, -3}, {100, -3}, {100, -3}, {100, 3}, {0, 3}, {100, 0}, {100, 0}, {100, 0}},
             {100, 6},
             {0, 3}},
            {"0,0;100,0",
             6.0f,
             0.0f,
             true,
             {{0, 3}, {0, -3}, {100, -3}, {100, -3}, {100, 3}, {0, 3}, {100, 0}, {100, 0}, {100, 0}},
             {100, 3},
             {0, 0}},
            {"0,0;100,0",
             6.0f,
             10.0f,
             false,
             {{0, 3}, {0, -3}, {100, -3}, {100, -3}, {100, 3}, {0, 3}, {100, -5}, {100, 5}, {105, 0}},
             {105, 10},
             {0, 5}},
            // A right-angle turn: both quads meet at the mitred corner (100 - 3, 0 + 3) and (103, -3).
            {"0,0;100,0;100,50",
             6.0f,
             0.0f,
             false,
             {{0, 3},
              {0, -3},
              {103, -3},
              {103, -3},
              {97, 3},
              {0, 3},
              {97, 3},
              {103, -3},
              {103, 50},
              {103, 50},
              {97, 50},
              {97, 3},
              {100, 50},
              {100, 50},
              {100, 50}},
             {103, 53},
             {0, 3}},
            {"5,5", 6.0f, 10.0f, false, {}, {0, 0}, {0, 0}},
        };
        for (const Case& c : cases)
        {
            // The shape belongs to no screen: its triangles and size are worked out from its
            // properties alone.
            VectorShapeWidget shape;
            shape.Points(c.Points);
            shape.Thickness(c.Thickness);
            shape.ArrowWidth(c.ArrowWidth);
            shape.UseAbsoluteCoordinates(c.Absolute);
            const std::vector<Vector2>& got = shape.Triangles();
            // A wrong count must stop the test here, since the loop below indexes the expected
            // list by the size of the actual one.
            ASSERT_EQ(got.size(), c.Triangles.size()) << c.Points;
            for (size_t i = 0; i < got.size(); ++i)
            {
                EXPECT_NEAR(got[i].X, c.Triangles[i].X, 1e-3f) << c.Points << " vertex " << i;
                EXPECT_NEAR(got[i].Y, c.Triangles[i].Y, 1e-3f) << c.Points << " vertex " << i;
            }
            // Measured by a direct call with ample room; the size and offset are read only after
            // it.
            shape.MeasureOverride(Vector2(1000.0f, 1000.0f));
            EXPECT_NEAR(shape.DesiredSize().X, c.Size.X, 1e-3f) << c.Points;
            EXPECT_NEAR(shape.DesiredSize().Y, c.Size.Y, 1e-3f) << c.Points;
            EXPECT_NEAR(shape.Offset().X, c.Offset.X, 1e-3f) << c.Points;
            EXPECT_NEAR(shape.Offset().Y, c.Offset.Y, 1e-3f) << c.Points;
        }
        // An empty item (a trailing ';' or no text) is a format error; a clear colour or no thickness
        // turns drawing off but keeps the shape.
        for (const char* bad : {"0,0;100,0;", "", "0,0;;1,1"})
        {
            // Setting the text is outside the expectation, so it must not throw; the error is due
            // when the triangles are asked for.
            VectorShapeWidget shape;
            shape.Points(bad);
            EXPECT_THROW(shape.Triangles(), Engine::Exception) << bad;
        }
        VectorShapeWidget clear;
        clear.Points("0,0;100,0");
        clear.Color(Engine::Color(0, 0, 0, 0));
        // Measured before each look at IsDrawRequired. The size stays 100 by 6 although nothing
        // will be drawn.
        clear.MeasureOverride(Vector2(1000.0f, 1000.0f));
        EXPECT_FALSE(clear.IsDrawRequired());
        EXPECT_EQ(clear.DesiredSize(), Vector2(100.0f, 6.0f));
        // The visible colour is put back so that the zero thickness alone accounts for the next
        // result.
        clear.Color(Engine::Color::White);
        clear.Thickness(0.0f);
        clear.MeasureOverride(Vector2(1000.0f, 1000.0f));
        EXPECT_FALSE(clear.IsDrawRequired());

        // Drawn in a layout: the line in its colour, the arrow's tip, nothing beside them.
        auto screen = std::make_shared<Screen>();
        auto canvas = std::make_shared<CanvasWidget>();
        screen->Children().Add(canvas);
        auto arrow = std::make_shared<VectorShapeWidget>();
        arrow->Points("0,0;200,0;200,120");
        arrow->Thickness(8.0f);
        arrow->ArrowWidth(30.0f);
        arrow->Color(Engine::Color(255, 60, 40));
        canvas->Children().Add(arrow);
        CanvasWidget::SetPosition(*arrow, Vector2(100.0f, 100.0f));
        ShowScreen(screen);
        Frames(2);
        auto picture = Picture();
        Save(*picture, "vector_shape_arrow.png");
        // Points are given relative to the line's start, so Offset is added to reach the widget's
        // own units. Here the top edge is at y -4, half of the thickness 8.
        Vector2 o = arrow->Offset();
        Engine::Color red = PixelAt(*picture, PixelOf(*arrow, o + Vector2(100.0f, 0.0f)));
        EXPECT_GT(red.R(), 200);
        EXPECT_LT(red.G(), 100);
        // The line ends at y 120 and the arrow's tip is 15 further, at 135. A point at 126 is past
        // the line, so only the arrowhead can colour it.
        EXPECT_GT(PixelAt(*picture, PixelOf(*arrow, o + Vector2(200.0f, 126.0f))).R(), 200) << "in the arrowhead";
        EXPECT_LT(PixelAt(*picture, PixelOf(*arrow, o + Vector2(100.0f, 60.0f))).R(), 100) << "inside the bend";
    }

    TEST_F(InterfaceGlTest, TheBusyIndicatorStepsEveryQuarterSecondOnlyWhileDrawn)
    {
        auto screen = std::make_shared<Screen>();
        auto busy = std::make_shared<BusyIndicatorWidget>();
        screen->Children().Add(busy);
        busy->HorizontalAlignment(WidgetAlignment::Center);
        busy->VerticalAlignment(WidgetAlignment::Center);
        ShowScreen(screen);
        EXPECT_EQ(busy->DesiredSize(), Vector2(120.0f, 12.0f));
        int steps = busy->Step();
        // Frames within a quarter second of the last step do not step (checked only when the machine
        // was quick enough to draw them in that time).
        double start = Engine::Time::RealTime();
        Frame();
        // The 0.2 limit leaves 0.05 of the quarter second for time that passed between the last
        // step and the start of the measurement.
        if (Engine::Time::RealTime() - start < 0.2)
        {
            EXPECT_EQ(busy->Step(), steps);
        }
        // Read again, because on a slow machine the frame above may have stepped.
        steps = busy->Step();
        // 300 ms is past the quarter second, so exactly one step is due at the next draw.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Frame();
        EXPECT_EQ(busy->Step(), steps + 1) << "one step a frame at most";
        steps = busy->Step();

        // The lit square fills the whole height, the others leave 2 units above and below.
        auto picture = Picture();
        Save(*picture, "busy_indicator.png");
        // The step counter is not wrapped to the row, so the remainder gives the lit square.
        int lit = busy->Step() % BusyIndicatorWidget::SquaresCount;
        for (int i = 0; i < BusyIndicatorWidget::SquaresCount; ++i)
        {
            // Squares are 24 units apart in a row 12 high: square 2 has its middle at (2.5 x 24,
            // 6) = (60, 6). Five units higher is y 1, inside the 2 unit margin that only the lit
            // square fills.
            Vector2 centre((static_cast<float>(i) + 0.5f) * 24.0f, 6.0f);
            Engine::Color middle = PixelAt(*picture, PixelOf(*busy, centre));
            Engine::Color nearTop = PixelAt(*picture, PixelOf(*busy, centre + Vector2(0.0f, -5.0f)));
            if (i == lit)
            {
                EXPECT_EQ(middle, Engine::Color(16, 140, 0)) << i;
                EXPECT_EQ(nearTop, Engine::Color(16, 140, 0)) << i;
            }
            else
            {
                EXPECT_EQ(middle, Engine::Color(48, 48, 48)) << i;
                // Only the square's grey is ruled out here, whatever the ground behind the row
                // looks like.
                EXPECT_NE(nearTop, Engine::Color(48, 48, 48)) << i;
            }
        }

        // Hidden, it does not step however long; shown again, its first draw steps once.
        busy->IsVisible(false);
        // The wait is long enough for a step to fall due, so an unchanged counter shows that being
        // hidden is what holds it back.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Frames(2);
        EXPECT_EQ(busy->Step(), steps);
        busy->IsVisible(true);
        Frame();
        EXPECT_EQ(busy->Step(), steps + 1);
    }

    TEST_F(InterfaceGlTest, AClearWidgetWipesWhatWasDrawnBeforeItAndNothingWithAllFlagsOff)
    {
        auto screen = std::make_shared<Screen>();
        auto under = std::make_shared<ImageWidget>();
        under->FillColor(Engine::Color(200, 40, 40));
        under->OutlineThickness(0.0f);
        auto clear = std::make_shared<ClearWidget>();
        clear->ClearColor(Engine::Color(10, 80, 200));
        auto over = std::make_shared<ImageWidget>();
        over->FillColor(Engine::Color(40, 200, 40));
        over->OutlineThickness(0.0f);
        over->Size(Vector2(100.0f, 100.0f));
        // Children are drawn in the order they are added, so the clear must sit between the two
        // images: it wipes the first and leaves the second.
        screen->Children().Add(under);
        screen->Children().Add(clear);
        screen->Children().Add(over);
        ShowScreen(screen);
        Frames(2);
        auto picture = Picture();
        Save(*picture, "clear_widget.png");
        // A point 20 units in from the bottom right corner, which the red image covers and the
        // small green one does not reach.
        EXPECT_EQ(PixelAt(*picture, PixelOf(*screen, screen->ActualSize() - Vector2(20.0f, 20.0f))),
                  Engine::Color(10, 80, 200))
            << "the red under it is cleared";
        EXPECT_EQ(PixelAt(*picture, PixelOf(*over, Vector2(50.0f, 50.0f))), Engine::Color(40, 200, 40))
            << "what comes after is drawn over the clear";

        clear->IsColorCleared(false);
        clear->IsDepthCleared(false);
        clear->IsStencilCleared(false);
        Frame();
        // The earlier picture still holds the cleared frame, so a new one is taken after the flags
        // change.
        picture = Picture();
        EXPECT_EQ(PixelAt(*picture, PixelOf(*screen, screen->ActualSize() - Vector2(20.0f, 20.0f))),
                  Engine::Color(200, 40, 40));
        // A newly made widget is used because the one above had its colour set.
        EXPECT_EQ(ClearWidget().ClearColor(), ScreenManager::ClearColor);
    }
} // namespace PictureControlsGlTests
