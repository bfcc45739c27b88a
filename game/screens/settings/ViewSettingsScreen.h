#pragma once

#include "game/screens/settings/SettingsScreen.h"

namespace Game
{
    class ButtonWidget;
    class ContainerWidget;
    class SliderWidget;

    // The view settings: the brightness of the world's light and the field of view, and a switch that
    // shows the alternative view setting but stays disabled.
    class ViewSettingsScreen : public SettingsScreen
    {
    public:
        static constexpr const char* LayoutName = "Screens/ViewSettingsScreen";

        ViewSettingsScreen();

        void Update() override;

        ButtonWidget& ViewModeButton() const { return *viewModeButton; }
        SliderWidget& BrightnessSlider() const { return *brightnessSlider; }
        SliderWidget& ViewAngleSlider() const { return *viewAngleSlider; }

    private:
        ButtonWidget* viewModeButton;
        SliderWidget* brightnessSlider;
        SliderWidget* viewAngleSlider;
        ContainerWidget* hiddenViewPanel;
    };
} // namespace Game
