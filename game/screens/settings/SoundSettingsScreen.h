#pragma once

#include "game/screens/settings/SettingsScreen.h"

namespace Game
{
    class SliderWidget;

    // The two volumes, of sounds and of music, each on a slider shown as a whole number from 0 to 10.
    // The volumes' setters keep them within 0..1 whatever the sliders' ranges are.
    class SoundSettingsScreen : public SettingsScreen
    {
    public:
        static constexpr const char* LayoutName = "Screens/SoundSettingsScreen";

        SoundSettingsScreen();

        void Update() override;

        SliderWidget& SoundVolumeSlider() const { return *soundVolumeSlider; }
        SliderWidget& MusicVolumeSlider() const { return *musicVolumeSlider; }

    private:
        SliderWidget* soundVolumeSlider;
        SliderWidget* musicVolumeSlider;
    };
} // namespace Game
