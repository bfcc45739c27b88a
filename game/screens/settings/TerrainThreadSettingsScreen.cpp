/*
 * Switches the terrain update setting, explains it in a dialog and can restore it to on. Enter
 * clears the description, and Update applies the clicks before it refreshes the two buttons that
 * depend on the setting.
 */
#include "game/screens/settings/TerrainThreadSettingsScreen.h"

#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"

namespace Game
{
    TerrainThreadSettingsScreen::TerrainThreadSettingsScreen() : SettingsScreen(LayoutName)
    {
        backgroundTerrainButton = FindChild<ButtonWidget>(Children(), "BackgroundTerrainButton");
        infoDialogButton = FindChild<ButtonWidget>(Children(), "InfoDialogButton");
        restoreButton = FindChild<ButtonWidget>(Children(), "RestoreButton");
        descriptionLabel = FindChild<LabelWidget>(Children(), "DescriptionLabel");
    }

    void TerrainThreadSettingsScreen::Enter(const ScreenParameters& parameters)
    {
        SettingsScreen::Enter(parameters);
        // The notice set by a click stays up for the rest of the visit, so it is cleared here for
        // the next one.
        descriptionLabel->Text(std::string());
    }

    void TerrainThreadSettingsScreen::Update()
    {
        using S = SettingsManager;
        UpdateFocus();
        if (backgroundTerrainButton->IsClicked())
        {
            S::TerrainUpdateSwitch(!S::TerrainUpdateSwitch());
            // Shown after a click in either direction, on or off. Restoring the setting below
            // leaves the description as it is.
            descriptionLabel->Text(TextTable::Get("Terrain.Notice"));
        }
        // The dialog only informs: it has no second button text and no completion handler, and the
        // setting is untouched.
        if (infoDialogButton->IsClicked())
            DialogManager::ShowDialog(nullptr, std::make_shared<MessageDialog>(TextTable::Get("Terrain.InfoTitle"),
                                                                               TextTable::Get("Terrain.InfoText"),
                                                                               TextTable::Get("Common.Ok"),
                                                                               std::string(), nullptr));
        // Sets a fixed value instead of flipping, and runs after the toggle, so it wins if both
        // buttons report a click in one frame.
        if (restoreButton->IsClicked())
            S::TerrainUpdateSwitch(true);
        backgroundTerrainButton->Text(OnOffText(S::TerrainUpdateSwitch()));
        // Restoring is offered only while the setting is off. Reading it after the edits enables
        // or disables the button in the same frame as the change.
        restoreButton->IsEnabled(!S::TerrainUpdateSwitch());

        if (IsBackRequested())
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
    }
} // namespace Game
