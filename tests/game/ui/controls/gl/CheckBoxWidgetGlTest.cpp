// The check box in the running interface: with automatic checking every click on its box or its
// text flips it, without it only the owner does; its tick shows exactly while it is checked, and a
// disabled box draws its text, tick and frame grey.
#include "game/ui/controls/BevelledButtonWidget.h"
#include "game/ui/controls/CheckBoxWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CheckBoxWidgetGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;

    // The state changes three times, by a click on the box, a click on the text and an assignment,
    // so the tick is checked going both on and off.
    TEST_F(InterfaceGlTest, ACheckBoxFlipsOnEveryClickAndShowsItsTickWhileChecked)
    {
        auto screen = std::make_shared<Screen>();
        auto box = std::make_shared<CheckBoxWidget>();
        box->Text("Offensive words");
        // The tag is read back with any_cast, which needs the exact stored type: a bare literal
        // would be kept as a const char* and the cast to std::string would throw.
        box->Tag(std::string("words"));
        box->IsAutoCheckingEnabled(true);
        screen->Children().Add(box);
        ShowScreen(screen);
        auto* label = FindChild<LabelWidget>(box->Children(), "CheckBox.Label");
        EXPECT_EQ(label->Text(), "Offensive words");
        EXPECT_FALSE(box->IsChecked());
        EXPECT_FALSE(box->Tick().IsVisible());

        Click(*box);
        EXPECT_TRUE(box->IsChecked());
        EXPECT_TRUE(box->Tick().IsVisible());
        // Tick and text follow the widget's own colour, while the frame is expected in a plain
        // grey of 128.
        EXPECT_EQ(box->Tick().FillColor(), box->Color());
        EXPECT_EQ(label->Color(), box->Color());
        EXPECT_EQ(box->BoxRectangle().OutlineColor(), Engine::Color(128, 128, 128, 255));
        Save(*Picture(), "check_box.png");
        // A click on the text flips it as well.
        Click(*label);
        EXPECT_FALSE(box->IsChecked());
        EXPECT_FALSE(box->Tick().IsVisible());

        box->IsChecked(true);
        Frame();
        EXPECT_TRUE(box->Tick().IsVisible());
        EXPECT_EQ(std::any_cast<std::string>(box->Tag()), "words");
    }

    TEST_F(InterfaceGlTest, ACheckBoxWithoutAutomaticCheckingLeavesItToItsOwnerAndGreysWhenDisabled)
    {
        auto screen = std::make_shared<Screen>();
        auto box = std::make_shared<CheckBoxWidget>();
        box->Text("Sea of magma");
        screen->Children().Add(box);
        ShowScreen(screen);
        // Automatic checking is off unless switched on, and the click below relies on that
        // default.
        EXPECT_FALSE(box->IsAutoCheckingEnabled());
        EXPECT_EQ(box->Color(), Engine::Color::White) << "the layout's own attributes give the colour";

        bool clickedSeen = false;
        // The middle of the box in screen coordinates. It needs the laid-out size, so it is taken
        // after ShowScreen, and is cut to whole pixels for the mouse events.
        Engine::Vector2 c = box->WidgetToScreen(box->ActualSize() / 2.0f);
        Engine::Point2 at(static_cast<int>(c.X), static_cast<int>(c.Y));
        // Press and release go into separate frames, so that the pressed state can be seen between
        // them.
        Frame(
            [at]
            {
                Engine::Mouse::ProcessMouseMove(at);
                Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, at);
            });
        EXPECT_TRUE(box->IsPressed());
        Frame([at] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, at); });
        // Read before another Frame runs, because the next one clears the click.
        clickedSeen = box->IsClicked();
        EXPECT_TRUE(clickedSeen);
        EXPECT_FALSE(box->IsChecked()) << "the owner decides";
        Frame();
        EXPECT_FALSE(box->IsClicked()) << "a click lasts one frame";

        // Checked first, so that there is a tick to turn grey. The screen is disabled rather than
        // the box, so the state has to reach the box from its parent.
        box->IsChecked(true);
        screen->IsEnabled(false);
        Frame();
        EXPECT_EQ(FindChild<LabelWidget>(box->Children(), "CheckBox.Label")->Color(),
                  BevelledButtonWidget::DisabledColor);
        EXPECT_EQ(box->Tick().FillColor(), BevelledButtonWidget::DisabledColor);
        EXPECT_EQ(box->BoxRectangle().OutlineColor(), BevelledButtonWidget::DisabledColor);
        // Only the outline turns grey; the inside is black at alpha 128.
        EXPECT_EQ(box->BoxRectangle().FillColor(), Engine::Color(0, 0, 0, 128));
        Save(*Picture(), "check_box_disabled.png");
    }
} // namespace CheckBoxWidgetGlTests
