/*
 * Edits the control settings directly in SettingsManager, which holds the values while the widgets
 * only mirror them. Each Update first applies clicks and slider drags to the settings, then writes
 * the stored values back to the buttons, sliders and labels. That order lets a change show in the
 * same update that made it.
 */
#include "game/screens/settings/ControlsSettingsScreen.h"

#include "engine/platform/TextFormat.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/SliderWidget.h"

namespace Game
{
    namespace
    {
        using Getter = float (*)();
        using Setter = void (*)(float);

        // One slider and the setting it edits.
        struct SliderSetting
        {
            SliderWidget* Slider;
            // The accessors in SettingsManager are overloads of one name, and these two pointer
            // types select between them: no argument reads, one float writes.
            Getter Get;
            Setter Set;
        };

        std::string Formatted(const char* key, float value)
        {
            return Engine::TextFormat::Format(TextTable::Get(key), value);
        }

        // Separate from the float overload so that whole numbers reach the formatter as int,
        // without a conversion to float.
        std::string Formatted(const char* key, int value)
        {
            return Engine::TextFormat::Format(TextTable::Get(key), value);
        }
    } // namespace

    // The base class is given the layout and has to have built the children by the time the body
    // looks them up by name.
    ControlsSettingsScreen::ControlsSettingsScreen() : SettingsScreen(LayoutName)
    {
        lookModeButton = FindChild<ButtonWidget>(Children(), "LookModeButton");
        moveModeButton = FindChild<ButtonWidget>(Children(), "MoveModeButton");
        leftHandedButton = FindChild<ButtonWidget>(Children(), "LeftHandedButton");
        invertLookButton = FindChild<ButtonWidget>(Children(), "InvertLookButton");
        bodyControlButton = FindChild<ButtonWidget>(Children(), "BodyControlButton");
        bodyMotionButton = FindChild<ButtonWidget>(Children(), "BodyMotionButton");
        hiddenControlsPanel = FindChild<ContainerWidget>(Children(), "HiddenControlsPanel");
        moveSensitivitySlider = FindChild<SliderWidget>(Children(), "MoveSensitivitySlider");
        lookSensitivitySlider = FindChild<SliderWidget>(Children(), "LookSensitivitySlider");
        pointerSpeedSlider = FindChild<SliderWidget>(Children(), "PointerSpeedSlider");
        padDeadZoneSlider = FindChild<SliderWidget>(Children(), "PadDeadZoneSlider");
        creativeDigTimeSlider = FindChild<SliderWidget>(Children(), "CreativeDigTimeSlider");
        creativeReachSlider = FindChild<SliderWidget>(Children(), "CreativeReachSlider");
        holdDurationSlider = FindChild<SliderWidget>(Children(), "HoldDurationSlider");
        dragThresholdSlider = FindChild<SliderWidget>(Children(), "DragThresholdSlider");
        // Hidden once here; Update does not touch the panel's visibility.
        hiddenControlsPanel->IsVisible(false);
    }

    void ControlsSettingsScreen::Update()
    {
        using S = SettingsManager;
        UpdateFocus();
        // The look mode is the one the touch input reads (which of the touch areas looks around); the
        // move mode chooses between the move pad and move buttons.
        if (lookModeButton->IsClicked())
            S::ControlsModeB(NextValue(S::ControlsModeB(), LookModesCount));
        if (moveModeButton->IsClicked())
            S::ControlsModeA(NextValue(S::ControlsModeA(), MoveModesCount));
        // The letters run crosswise: look mode is ControlsModeB and move mode is ControlsModeA, so
        // a click and its label must use the same one. Reading the setting after the clicks makes
        // the label show the new value at once.
        lookModeButton->Text(ValueText("Controls.LookMode", S::ControlsModeB()));
        moveModeButton->Text(ValueText("Controls.MoveMode", S::ControlsModeA()));
        Toggle(*leftHandedButton, &S::ControlsSwitchB, &S::ControlsSwitchB);
        Toggle(*invertLookButton, &S::ControlsSwitchC, &S::ControlsSwitchC);
        Toggle(*bodyControlButton, &S::ControlsSwitchD, &S::ControlsSwitchD);
        Toggle(*bodyMotionButton, &S::ControlsSwitchE, &S::ControlsSwitchE);

        // Each row names the same accessor twice, once resolved as the getter and once as the
        // setter. A new slider needs a row here as well as its own label line below.
        const SliderSetting sliders[] = {
            {moveSensitivitySlider, &S::InputSensitivity, &S::InputSensitivity},
            {lookSensitivitySlider, &S::PointerSensitivity, &S::PointerSensitivity},
            {pointerSpeedSlider, &S::GamePadCursorSpeed, &S::GamePadCursorSpeed},
            {padDeadZoneSlider, &S::GamePadDeadZone, &S::GamePadDeadZone},
            {creativeDigTimeSlider, &S::ControlsValueA, &S::ControlsValueA},
            {creativeReachSlider, &S::ControlsValueB, &S::ControlsValueB},
            {holdDurationSlider, &S::HoldDuration, &S::HoldDuration},
            {dragThresholdSlider, &S::DragDistance, &S::DragDistance},
        };
        for (const SliderSetting& s : sliders)
        {
            // The setting takes the slider's value only during a drag. At other times the slider
            // follows the setting, so a value changed elsewhere is not overwritten by an old
            // slider position.
            if (s.Slider->IsSliding())
                s.Set(s.Slider->Value());
            // Reading back through the getter, even during a drag, makes the slider show what the
            // setting actually holds rather than what was asked for.
            s.Slider->Value(s.Get());
        }
        // Labels come after the loop so that they describe the values just stored. The factors
        // change only the display: a sensitivity of 0.5 is shown as 5, and a dead zone of 0.25 as
        // 25.
        moveSensitivitySlider->Text(Formatted("Controls.SensitivityFormat", S::InputSensitivity() * 10.0f));
        lookSensitivitySlider->Text(Formatted("Controls.SensitivityFormat", S::PointerSensitivity() * 10.0f));
        pointerSpeedSlider->Text(Formatted("Controls.PointerSpeedFormat", S::GamePadCursorSpeed()));
        padDeadZoneSlider->Text(Formatted("Settings.Percent", S::GamePadDeadZone() * 100.0f));
        // The stored value is scaled by 1000 and then rounded, so 0.25 is shown as 250; rounding
        // before scaling would lose the fraction.
        creativeDigTimeSlider->Text(Formatted("Settings.Milliseconds", Rounded(S::ControlsValueA() * 1000.0f)));
        creativeReachSlider->Text(Formatted("Controls.ReachFormat", S::ControlsValueB()));
        holdDurationSlider->Text(Formatted("Settings.Milliseconds", Rounded(S::HoldDuration() * 1000.0f)));
        dragThresholdSlider->Text(Formatted("Controls.ThresholdFormat", Rounded(S::DragDistance())));

        // Changes were stored as they were made, so going back has nothing left to apply.
        if (IsBackRequested())
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
    }
} // namespace Game
