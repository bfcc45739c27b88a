#pragma once

#include "game/screens/KeyboardFocus.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenManager.h"

#include <functional>
#include <string>

namespace Engine
{
    struct Matrix;
}

namespace Game
{
    // The game's home screen, shown once start-up has finished: the version line, the gently pulsing
    // logo, the news panel and four buttons, each named after the screen it opens (the world list,
    // the help, the content menu and the settings menu). A button whose screen is not in the game
    // does nothing but write so to the log. The buttons can be reached with the keyboard alone
    // (KeyboardFocus). Escape asks the window to close.
    class TitleMenuScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/TitleMenuScreen";
        // The name of the settings button, which is that of the settings menu.
        static constexpr const char* SettingsMenuScreenName = ScreenManager::SettingsMenuScreenName;
        // How many entries to the screen, counted across runs, call FirstVisitsAction.
        static constexpr int FirstVisits = 3;

        TitleMenuScreen();

        void Enter(const ScreenParameters& parameters) override;
        void Leave() override;
        void Update() override;

        KeyboardFocus& Focus() { return focus; }

        const std::string& VersionText() const { return versionText; }

        // The logo's scale at that frame time: 1 + 0.02 sin(1.5 t), t taken modulo 10000 s.
        static float LogoScale(double frameTime);
        // The logo's transform for that scale: about the centre of a logo of that size.
        static Engine::Matrix LogoTransform(float scale, float width, float height);
        // The scale of the buttons on a screen of that height in interface units: 1 up to a 4:3
        // screen's height, larger on taller ones (a window narrower than it is high shows the
        // interface's whole width small), at most 1.6.
        static float ButtonsScale(float height);

        // Called on each of the first three entries ever made to the screen; nothing by default.
        static inline std::function<void()> FirstVisitsAction;

    private:
        std::string versionText;
        KeyboardFocus focus;
    };
} // namespace Game
