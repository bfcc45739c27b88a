#pragma once

#include "game/screens/settings/SettingsScreen.h"

namespace Game
{
    class ButtonWidget;
    class LabelWidget;

    // Whether the terrain is built, lit and meshed on a background task or in slices of each frame.
    // A change shows a notice; a button opens a dialog that explains the choice, and another switches
    // background updates back on.
    class TerrainThreadSettingsScreen : public SettingsScreen
    {
    public:
        static constexpr const char* LayoutName = "Screens/TerrainThreadSettingsScreen";

        TerrainThreadSettingsScreen();

        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

        ButtonWidget& BackgroundTerrainButton() const { return *backgroundTerrainButton; }
        ButtonWidget& InfoDialogButton() const { return *infoDialogButton; }
        ButtonWidget& RestoreButton() const { return *restoreButton; }
        LabelWidget& DescriptionLabel() const { return *descriptionLabel; }

    private:
        ButtonWidget* backgroundTerrainButton;
        ButtonWidget* infoDialogButton;
        ButtonWidget* restoreButton;
        LabelWidget* descriptionLabel;
    };
} // namespace Game
