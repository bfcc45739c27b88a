// The slider: its range kept in order by either end, values clamped and rounded to the step, a drag
// of the thumb (not the track) setting the value even beyond the slider, the sliding flags over the
// drag and after it, an empty range, and the thumb drawn where the value puts it.
#include "game/ui/controls/SliderWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace SliderWidgetGlTests
{
    using namespace Game;
    using Engine::Vector2;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        const char* Layout = R"(<Layout xmlns="widgets:Game">
  <SliderWidget Name="Slider" CanvasWidget.Position="100,100" />
</Layout>)";

        class SliderWidgetGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                LoadLayoutAtOneUnitToThePixel(*screen, Layout);
                slider = FindChild<SliderWidget>(screen->Children(), "Slider");
                ShowScreen(screen);
            }

            // The thumb's left edge along the track.
            float ThumbAt()
            {
                return slider->Thumb().WidgetToScreen(Vector2(0, 0)).X -
                       slider->Track().WidgetToScreen(Vector2(0, 0)).X;
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            SliderWidget* slider = nullptr;
        };
    } // namespace

    TEST_F(SliderWidgetGlTest, EitherEndKeepsTheRangeInOrderAndValuesAreClampedAndRounded)
    {
        slider->Granularity(0.0f);
        slider->MinValue(0.0f);
        slider->MaxValue(10.0f);
        slider->Value(7.0f);
        slider->MinValue(12.0f);
        EXPECT_EQ(slider->MaxValue(), 12.0f) << "a low end above the high end raises it";
        EXPECT_EQ(slider->Value(), 12.0f);
        slider->MaxValue(-3.0f);
        EXPECT_EQ(slider->MinValue(), -3.0f) << "a high end below the low end lowers it";
        EXPECT_EQ(slider->Value(), -3.0f);

        slider->MaxValue(1.0f);
        slider->MinValue(0.0f);
        slider->Granularity(-1.0f);
        EXPECT_EQ(slider->Granularity(), 0.0f);
        slider->Value(0.123f);
        EXPECT_EQ(slider->Value(), 0.123f) << "continuous";
        slider->Value(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(slider->Value(), 0.0f) << "not a number takes the low end";
        slider->Granularity(0.25f);
        EXPECT_EQ(slider->Value(), 0.0f);
        slider->Value(0.3f);
        EXPECT_EQ(slider->Value(), 0.25f);
        slider->Value(5.0f);
        EXPECT_EQ(slider->Value(), 1.0f);
        // A step that would pass the end stays on the last step within the range.
        slider->Granularity(0.6f);
        slider->Value(1.0f);
        EXPECT_NEAR(slider->Value(), 0.6f, 1e-6f);
    }

    TEST_F(SliderWidgetGlTest, DraggingTheThumbSetsTheValueAndTheFlagsFollowTheDrag)
    {
        slider->MinValue(0.0f);
        slider->MaxValue(10.0f);
        slider->Granularity(1.0f);
        slider->Value(0.0f);
        Frame();
        EXPECT_NEAR(ThumbAt(), 0.0f, 0.5f);
        Save(*Picture(), "slider_start.png");

        // Pressed on the thumb and carried to the middle: sliding while held.
        Vector2 from = slider->Thumb().WidgetToScreen(slider->Thumb().ActualSize() / 2.0f);
        Vector2 middle = slider->Track().WidgetToScreen(slider->Track().ActualSize() / 2.0f);
        auto point = [](Vector2 v) { return Engine::Point2(static_cast<int>(v.X), static_cast<int>(v.Y)); };
        Frame(
            [&]
            {
                Engine::Mouse::ProcessMouseMove(point(from));
                Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, point(from));
            });
        Frame([&] { Engine::Mouse::ProcessMouseMove(point(middle)); });
        EXPECT_TRUE(slider->IsSliding());
        EXPECT_FALSE(slider->SlidingCompleted());
        EXPECT_EQ(slider->Value(), 5.0f);
        Frame();
        Save(*Picture(), "slider_middle.png");
        float track = slider->Track().ActualSize().X - slider->Thumb().ActualSize().X;
        EXPECT_NEAR(ThumbAt(), track / 2.0f, 1.0f) << "the thumb where the value puts it";
        // Carried past the slider's end: the value stops at the high end.
        Vector2 beyond = middle + Vector2(400.0f, 60.0f);
        Frame([&] { Engine::Mouse::ProcessMouseMove(point(beyond)); });
        EXPECT_EQ(slider->Value(), 10.0f);
        Frame([&] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, point(beyond)); });
        EXPECT_FALSE(slider->IsSliding());
        EXPECT_TRUE(slider->SlidingCompleted()) << "on the update that ends the drag";
        Frame();
        EXPECT_FALSE(slider->SlidingCompleted()) << "and on that one only";

        // A press on the track beside the thumb moves nothing.
        slider->Value(0.0f);
        Frame();
        Vector2 end = slider->Track().WidgetToScreen(
            Vector2(slider->Track().ActualSize().X - 4.0f, slider->Track().ActualSize().Y / 2.0f));
        Frame(
            [&]
            {
                Engine::Mouse::ProcessMouseMove(point(end));
                Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, point(end));
            });
        Frame([&] { Engine::Mouse::ProcessMouseMove(point(end - Vector2(20.0f, 0.0f))); });
        EXPECT_FALSE(slider->IsSliding());
        EXPECT_EQ(slider->Value(), 0.0f);
        Frame([&] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, point(end)); });

        // An empty range: the thumb at the start, and any drag gives the one value.
        slider->MinValue(3.0f);
        slider->MaxValue(3.0f);
        Frame();
        EXPECT_NEAR(ThumbAt(), 0.0f, 0.5f);
        Drag(*slider, 1.0f);
        EXPECT_EQ(slider->Value(), 3.0f);
    }
} // namespace SliderWidgetGlTests
