/*
 * Stores the interface options as they are clicked and refreshes their texts, with the size slider
 * handled apart from the rest. Update first takes the edits, then writes the display from the
 * settings, and last checks for leaving. The size slider holds its own value during a drag, and
 * the setting takes over again once the drag ends.
 */
#include "game/screens/settings/InterfaceSettingsScreen.h"

#include "engine/platform/TextFormat.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/SliderWidget.h"

namespace Game
{
    InterfaceSettingsScreen::InterfaceSettingsScreen() : SettingsScreen(LayoutName)
    {
        hiddenInterfacePanel = FindChild<ContainerWidget>(Children(), "HiddenInterfacePanel");
        windowModeButton = FindChild<ButtonWidget>(Children(), "WindowModeButton");
        interfaceScaleSlider = FindChild<SliderWidget>(Children(), "InterfaceScaleSlider");
        upsideDownButton = FindChild<ButtonWidget>(Children(), "UpsideDownButton");
        hudButtonsButton = FindChild<ButtonWidget>(Children(), "HudButtonsButton");
        screenshotOptionButton = FindChild<ButtonWidget>(Children(), "ScreenshotOptionButton");
        interfaceOptionButton = FindChild<ButtonWidget>(Children(), "InterfaceOptionButton");
        screenshotSizeButton = FindChild<ButtonWidget>(Children(), "ScreenshotSizeButton");
        communityContentButton = FindChild<ButtonWidget>(Children(), "CommunityContentButton");
        communityHelpLabel = FindChild<LabelWidget>(Children(), "CommunityHelpLabel");
    }

    void InterfaceSettingsScreen::Enter(const ScreenParameters& parameters)
    {
        SettingsScreen::Enter(parameters);
        // Done on every entry, after the base class has reset the keyboard focus.
        hiddenInterfacePanel->IsVisible(false);
    }

    void InterfaceSettingsScreen::Update()
    {
        using S = SettingsManager;
        UpdateFocus();
        if (windowModeButton->IsClicked())
            S::WindowMode(NextValue(S::WindowMode(), WindowModesCount));
        // This must come before the slider is refreshed below. Otherwise the old scale would
        // overwrite the chosen one before it was stored.
        if (interfaceScaleSlider->SlidingCompleted())
            S::UIScale(interfaceScaleSlider->Value());
        // Getter and setter share one name, and Toggle's parameter types select the right overload
        // for each argument. Toggle also writes the button's text, so these four have no line in
        // the display part below.
        Toggle(*upsideDownButton, &S::DisplaySwitch, &S::DisplaySwitch);
        Toggle(*hudButtonsButton, &S::ControlsSwitchA, &S::ControlsSwitchA);
        Toggle(*screenshotOptionButton, &S::ScreenshotKeepsControls, &S::ScreenshotKeepsControls);
        Toggle(*interfaceOptionButton, &S::ScreenshotStamp, &S::ScreenshotStamp);
        if (screenshotSizeButton->IsClicked())
            S::ScreenshotSizeMode(NextValue(S::ScreenshotSizeMode(), ScreenshotSizesCount));
        if (communityContentButton->IsClicked())
            S::CommunityContentMode(NextValue(S::CommunityContentMode(), CommunityContentModesCount));

        windowModeButton->Text(ValueText("Interface.WindowMode", S::WindowMode()));
        // During a drag the setting still holds the old scale, and writing it back would pull the
        // thumb away from the pointer.
        if (!interfaceScaleSlider->IsSliding())
            interfaceScaleSlider->Value(S::UIScale());
        // Reads the slider rather than the setting, so the percentage follows the drag: a value of
        // 0.75 is passed on as 75.
        interfaceScaleSlider->Text(
            Engine::TextFormat::Format(TextTable::Get("Settings.Percent"), interfaceScaleSlider->Value() * 100.0f));
        screenshotSizeButton->Text(ValueText("Interface.ScreenshotSize", S::ScreenshotSizeMode()));
        communityContentButton->Text(ValueText("Interface.Community", S::CommunityContentMode()));
        // The mode's number sits in the middle of the key: mode 1 looks up
        // "Interface.Community1.Help".
        communityHelpLabel->Text(
            TextTable::Get("Interface.Community" + std::to_string(S::CommunityContentMode()) + ".Help"));

        if (IsBackRequested())
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
    }
} // namespace Game
