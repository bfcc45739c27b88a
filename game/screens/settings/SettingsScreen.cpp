/*
 * Loads a settings screen's layout and supplies the focus handling, back test, texts and value
 * stepping that the derived screens call from their Update.
 */
#include "game/screens/settings/SettingsScreen.h"

#include "engine/media/ContentCache.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"

#include <pugixml.hpp>

#include <cmath>

namespace Game
{
    SettingsScreen::SettingsScreen(const char* layoutName)
    {
        // Builds the child widgets. This base constructor runs before the derived constructors'
        // bodies, so they can look up their widgets at once.
        LoadContents(*this, this, Engine::ContentCache::GetXml(layoutName));
        FindChild<ButtonWidget>(Children(), BackButtonName);
    }

    void SettingsScreen::Enter(const ScreenParameters&)
    {
        // Reset on entry as well as on leaving, so no focus carries over between visits.
        focus.Reset();
    }

    void SettingsScreen::Leave()
    {
        focus.Reset();
    }

    void SettingsScreen::UpdateFocus()
    {
        focus.Update(*this, Input());
    }

    bool SettingsScreen::IsBackRequested()
    {
        WidgetInputState& input = Input();
        return input.Back() || input.Cancel() || FindChild<ButtonWidget>(Children(), BackButtonName)->IsClicked();
    }

    const std::string& SettingsScreen::OnOffText(bool on)
    {
        return TextTable::Get(on ? "Settings.On" : "Settings.Off");
    }

    const std::string& SettingsScreen::ShownHiddenText(bool on)
    {
        return TextTable::Get(on ? "Settings.Shown" : "Settings.Hidden");
    }

    const std::string& SettingsScreen::ValueText(std::string_view prefix, int value)
    {
        return TextTable::Get(std::string(prefix) + std::to_string(value));
    }

    int SettingsScreen::NextValue(int value, int count)
    {
        // A stored value outside the enumeration starts it again at its first value.
        if (value < 0 || value >= count)
            return 0;
        return (value + 1) % count;
    }

    void SettingsScreen::Toggle(ButtonWidget& button, bool (*get)(), void (*set)(bool))
    {
        if (button.IsClicked())
            set(!get());
        // The getter is called again after the possible change, so the button shows the new state
        // in the same frame.
        button.Text(OnOffText(get()));
    }

    int SettingsScreen::Rounded(float value)
    {
        // A plain cast would cut 6.6 down to 6; this gives 7.
        return static_cast<int>(std::lround(value));
    }
} // namespace Game
