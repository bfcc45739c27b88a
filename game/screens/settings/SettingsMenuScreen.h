#pragma once

#include "game/screens/settings/SettingsScreen.h"

namespace Game
{
    class ButtonWidget;

    // The hub of the settings: six buttons, each opening one settings screen, and a way back to the
    // screen the hub was opened from. The settings screens go back to the previous screen, which is
    // the hub, so the hub remembers on the first entry of a visit where to return and keeps that
    // through the visits to its screens. Leaving the hub writes the settings file, so that what was
    // set survives a crash as well as a restart.
    class SettingsMenuScreen : public SettingsScreen
    {
    public:
        static constexpr const char* LayoutName = "Screens/SettingsMenuScreen";

        SettingsMenuScreen();

        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

        Screen* ReturnScreen() const { return returnScreen; }
        ButtonWidget& GraphicsButton() const { return *graphicsButton; }
        ButtonWidget& ViewButton() const { return *viewButton; }
        ButtonWidget& InterfaceButton() const { return *interfaceButton; }
        ButtonWidget& TerrainThreadButton() const { return *terrainThreadButton; }
        ButtonWidget& SoundButton() const { return *soundButton; }
        ButtonWidget& ControlsButton() const { return *controlsButton; }

    private:
        Screen* returnScreen = nullptr;
        ButtonWidget* graphicsButton;
        ButtonWidget* viewButton;
        ButtonWidget* interfaceButton;
        ButtonWidget* terrainThreadButton;
        ButtonWidget* soundButton;
        ButtonWidget* controlsButton;
    };
} // namespace Game
