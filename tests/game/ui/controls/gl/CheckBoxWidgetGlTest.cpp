// The check box in the running interface: every click on its box or its text flips it, its tick
// shows exactly while it is checked, and its tag stays what its owner put there.
#include "game/ui/controls/CheckBoxWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Game;
using InterfaceTests::InterfaceGlTest;

TEST_F(InterfaceGlTest, ACheckBoxFlipsOnEveryClickAndShowsItsTickWhileChecked)
{
    auto screen = std::make_shared<Screen>();
    auto box = std::make_shared<CheckBoxWidget>();
    box->Text("Offensive words");
    box->Tag(std::string("words"));
    screen->Children().Add(box);
    ShowScreen(screen);
    auto* tick = FindChild<WidgetBase>(box->Children(), "CheckBox.Tick");
    auto* label = FindChild<LabelWidget>(box->Children(), "CheckBox.Label");
    EXPECT_EQ(label->Text(), "Offensive words");
    EXPECT_FALSE(box->IsChecked());
    EXPECT_FALSE(tick->IsVisible());

    Click(*box);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(tick->IsVisible());
    Save(*Picture(), "check_box.png");
    // A click on the text flips it as well.
    Click(*label);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_FALSE(tick->IsVisible());

    box->IsChecked(true);
    EXPECT_TRUE(tick->IsVisible());
    EXPECT_EQ(std::any_cast<std::string>(box->Tag()), "words");
}
