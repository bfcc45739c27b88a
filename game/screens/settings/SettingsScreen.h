#pragma once

#include "game/screens/KeyboardFocus.h"
#include "game/screens/Screen.h"

#include <string>
#include <string_view>

namespace Game
{
    class ButtonWidget;

    // What the settings screens share. Each edits SettingsManager's properties in place, with no
    // apply step, and rewrites its whole display from them every frame; each can be worked with the
    // keyboard alone (KeyboardFocus), and Escape, the back command or the top bar's back button
    // leaves it.
    class SettingsScreen : public Screen
    {
    public:
        // The name every top bar gives its back button.
        static constexpr const char* BackButtonName = "TopBar.Back";

        void Enter(const ScreenParameters& parameters) override;
        void Leave() override;

        KeyboardFocus& Focus() { return focus; }

        // The texts of the settings screens' two on/off pairs: on/off, and shown/hidden.
        static const std::string& OnOffText(bool on);
        static const std::string& ShownHiddenText(bool on);
        // The text of the key made of the prefix and the number ("Graphics.Sky" and 2: "Graphics.Sky2").
        static const std::string& ValueText(std::string_view prefix, int value);
        // The value after the current one in an enumeration of that many values, wrapping to 0.
        static int NextValue(int value, int count);
        // Rounded half away from zero.
        static int Rounded(float value);
        // A yes/no setting on a button: a click flips it, and the button shows it as on or off.
        static void Toggle(ButtonWidget& button, bool (*get)(), void (*set)(bool));

    protected:
        explicit SettingsScreen(const char* layoutName);

        // The keyboard's turn: call first in every Update.
        void UpdateFocus();
        // The input's back or cancel command, or the top bar's back button, this frame.
        bool IsBackRequested();

    private:
        KeyboardFocus focus;
    };
} // namespace Game
