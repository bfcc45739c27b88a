#pragma once

#include "game/screens/settings/SettingsScreen.h"

namespace Game
{
    class ButtonWidget;
    class ContainerWidget;
    class SliderWidget;

    // The player-input settings: how the on-screen controls look and move, four switches, and eight
    // numbers (move and look speeds, the pad cursor's speed and dead zone, the digging time and reach
    // of creative play, the hold time and the drag distance of touches). Every edit goes into the
    // settings at once, and the player's input reads them from there.
    class ControlsSettingsScreen : public SettingsScreen
    {
    public:
        static constexpr const char* LayoutName = "Screens/ControlsSettingsScreen";
        static constexpr int LookModesCount = 3;
        static constexpr int MoveModesCount = 2;

        ControlsSettingsScreen();

        void Update() override;

        ButtonWidget& LookModeButton() const { return *lookModeButton; }
        ButtonWidget& MoveModeButton() const { return *moveModeButton; }
        ButtonWidget& LeftHandedButton() const { return *leftHandedButton; }
        ButtonWidget& InvertLookButton() const { return *invertLookButton; }
        ButtonWidget& BodyControlButton() const { return *bodyControlButton; }
        ButtonWidget& BodyMotionButton() const { return *bodyMotionButton; }
        SliderWidget& MoveSensitivitySlider() const { return *moveSensitivitySlider; }
        SliderWidget& LookSensitivitySlider() const { return *lookSensitivitySlider; }
        SliderWidget& PointerSpeedSlider() const { return *pointerSpeedSlider; }
        SliderWidget& PadDeadZoneSlider() const { return *padDeadZoneSlider; }
        SliderWidget& CreativeDigTimeSlider() const { return *creativeDigTimeSlider; }
        SliderWidget& CreativeReachSlider() const { return *creativeReachSlider; }
        SliderWidget& HoldDurationSlider() const { return *holdDurationSlider; }
        SliderWidget& DragThresholdSlider() const { return *dragThresholdSlider; }

    private:
        ButtonWidget* lookModeButton;
        ButtonWidget* moveModeButton;
        ButtonWidget* leftHandedButton;
        ButtonWidget* invertLookButton;
        ButtonWidget* bodyControlButton;
        ButtonWidget* bodyMotionButton;
        ContainerWidget* hiddenControlsPanel;
        SliderWidget* moveSensitivitySlider;
        SliderWidget* lookSensitivitySlider;
        SliderWidget* pointerSpeedSlider;
        SliderWidget* padDeadZoneSlider;
        SliderWidget* creativeDigTimeSlider;
        SliderWidget* creativeReachSlider;
        SliderWidget* holdDurationSlider;
        SliderWidget* dragThresholdSlider;
    };
} // namespace Game
