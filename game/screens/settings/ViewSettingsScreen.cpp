/*
 * Copies slider moves into SettingsManager, then refreshes the controls from the stored settings
 * on each Update. Writing comes before reading, so the controls show what was stored in that same
 * pass, not the raw slider position.
 */
#include "game/screens/settings/ViewSettingsScreen.h"

#include "engine/platform/TextFormat.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/SliderWidget.h"

namespace Game
{
    ViewSettingsScreen::ViewSettingsScreen() : SettingsScreen(LayoutName)
    {
        viewModeButton = FindChild<ButtonWidget>(Children(), "ViewModeButton");
        brightnessSlider = FindChild<SliderWidget>(Children(), "BrightnessSlider");
        viewAngleSlider = FindChild<SliderWidget>(Children(), "ViewAngleSlider");
        hiddenViewPanel = FindChild<ContainerWidget>(Children(), "HiddenViewPanel");
        // Nothing in this class shows the panel again.
        hiddenViewPanel->IsVisible(false);
    }

    void ViewSettingsScreen::Update()
    {
        using S = SettingsManager;
        UpdateFocus();
        if (viewModeButton->IsClicked())
            S::GraphicsSwitchA(!S::GraphicsSwitchA());
        // The setting is written only while the slider is being moved; at other times the slider
        // just follows the stored value below.
        if (brightnessSlider->IsSliding())
            S::Brightness(brightnessSlider->Value());
        if (viewAngleSlider->IsSliding())
            S::ViewAngleFactor(viewAngleSlider->Value());

        viewModeButton->IsEnabled(false);
        viewModeButton->Text(OnOffText(S::GraphicsSwitchA()));
        brightnessSlider->Value(S::Brightness());
        // A brightness of 0.5 reads as 5, and a view angle factor of 0.9 as 90 in its format text.
        brightnessSlider->Text(std::to_string(Rounded(S::Brightness() * 10.0f)));
        viewAngleSlider->Value(S::ViewAngleFactor());
        viewAngleSlider->Text(
            Engine::TextFormat::Format(TextTable::Get("View.AngleFormat"), Rounded(S::ViewAngleFactor() * 100.0f)));

        if (IsBackRequested())
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
    }
} // namespace Game
