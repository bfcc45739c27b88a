/*
 * Copies each volume from its slider while it is being moved, then sets slider and number from the
 * stored volume.
 */
#include "game/screens/settings/SoundSettingsScreen.h"

#include "game/screens/ScreenManager.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/controls/SliderWidget.h"

namespace Game
{
    SoundSettingsScreen::SoundSettingsScreen() : SettingsScreen(LayoutName)
    {
        soundVolumeSlider = FindChild<SliderWidget>(Children(), "SoundVolumeSlider");
        musicVolumeSlider = FindChild<SliderWidget>(Children(), "MusicVolumeSlider");
    }

    void SoundSettingsScreen::Update()
    {
        UpdateFocus();
        if (soundVolumeSlider->IsSliding())
            SettingsManager::SoundsVolume(soundVolumeSlider->Value());
        if (musicVolumeSlider->IsSliding())
            SettingsManager::MusicVolume(musicVolumeSlider->Value());
        // Reads the setting back instead of reusing the slider's value, so thumb and number show
        // what the setter accepted.
        soundVolumeSlider->Value(SettingsManager::SoundsVolume());
        // Only the number is rounded: a volume of 0.75 shows as 8 while the thumb stays at 0.75.
        soundVolumeSlider->Text(std::to_string(Rounded(SettingsManager::SoundsVolume() * 10.0f)));
        musicVolumeSlider->Value(SettingsManager::MusicVolume());
        musicVolumeSlider->Text(std::to_string(Rounded(SettingsManager::MusicVolume() * 10.0f)));
        if (IsBackRequested())
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
    }
} // namespace Game
