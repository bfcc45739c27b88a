#pragma once

#include "game/screens/settings/SettingsScreen.h"

namespace Game
{
    class ButtonWidget;
    class ContainerWidget;
    class LabelWidget;
    class SliderWidget;

    // The interface settings: the window mode, the interface size, the upside-down display, hiding
    // the touch buttons, two options of the pictures the game takes, their size, and the community
    // content mode. The interface size is applied when the player lets go of its slider, so that the
    // interface is not rescaled under the pointer while it drags.
    class InterfaceSettingsScreen : public SettingsScreen
    {
    public:
        static constexpr const char* LayoutName = "Screens/InterfaceSettingsScreen";
        static constexpr int WindowModesCount = 2;
        static constexpr int ScreenshotSizesCount = 2;
        static constexpr int CommunityContentModesCount = 3;

        InterfaceSettingsScreen();

        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

        ButtonWidget& WindowModeButton() const { return *windowModeButton; }
        SliderWidget& InterfaceScaleSlider() const { return *interfaceScaleSlider; }
        ButtonWidget& UpsideDownButton() const { return *upsideDownButton; }
        ButtonWidget& HudButtonsButton() const { return *hudButtonsButton; }
        ButtonWidget& ScreenshotOptionButton() const { return *screenshotOptionButton; }
        ButtonWidget& InterfaceOptionButton() const { return *interfaceOptionButton; }
        ButtonWidget& ScreenshotSizeButton() const { return *screenshotSizeButton; }
        ButtonWidget& CommunityContentButton() const { return *communityContentButton; }
        // What the chosen community mode does.
        LabelWidget& CommunityHelpLabel() const { return *communityHelpLabel; }

    private:
        ContainerWidget* hiddenInterfacePanel;
        ButtonWidget* windowModeButton;
        SliderWidget* interfaceScaleSlider;
        ButtonWidget* upsideDownButton;
        ButtonWidget* hudButtonsButton;
        ButtonWidget* screenshotOptionButton;
        ButtonWidget* interfaceOptionButton;
        ButtonWidget* screenshotSizeButton;
        ButtonWidget* communityContentButton;
        LabelWidget* communityHelpLabel;
    };
} // namespace Game
