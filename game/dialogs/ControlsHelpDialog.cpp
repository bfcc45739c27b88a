/*
 * Runs a help dialog that closes on its button, on cancel or on an input of the derived class, and
 * can lead on to the help screen. The base class loads the layout and handles both buttons; the
 * keyboard and gamepad classes supply a layout name and override IsClosingInputPressed, which
 * Update calls.
 */
#include "game/dialogs/ControlsHelpDialog.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Key.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenManager.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

namespace Game
{
    ControlsHelpDialog::ControlsHelpDialog(const char* layoutName)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(layoutName));
        closeButton = FindChild<ButtonWidget>(Children(), "CloseButton");
        helpButton = FindChild<ButtonWidget>(Children(), "HelpButton");
    }

    void ControlsHelpDialog::Update()
    {
        // The help button leads nowhere from the help screen itself, nor while the game has none.
        Screen* help = ScreenManager::FindScreen<Screen>(ScreenManager::HelpScreenName);
        helpButton->IsVisible(help != nullptr && ScreenManager::CurrentScreen() != help);
        if (closeButton->IsClicked() || Input().Cancel() || IsClosingInputPressed())
            DialogManager::HideDialog(this);
        // The visibility test stops a click from switching to a help screen that was not found or
        // is already current.
        if (helpButton->IsClicked() && helpButton->IsVisible())
        {
            DialogManager::HideDialog(this);
            ScreenManager::SwitchScreen(ScreenManager::HelpScreenName);
        }
    }

    // A virtual call from the base constructor would not reach this class, so the layout name is
    // passed as an argument.
    KeyboardHelpDialog::KeyboardHelpDialog() : ControlsHelpDialog(LayoutName) {}

    bool KeyboardHelpDialog::IsClosingInputPressed()
    {
        return Input().IsKeyDownOnce(Engine::Key::H);
    }

    GamepadHelpDialog::GamepadHelpDialog() : ControlsHelpDialog(LayoutName) {}

    bool GamepadHelpDialog::IsClosingInputPressed()
    {
        return Input().IsPadButtonDownOnce(5);
    }
} // namespace Game
