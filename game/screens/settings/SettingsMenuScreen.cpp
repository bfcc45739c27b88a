/*
 * Routes clicks to the individual settings screens and saves the settings when the player leaves
 * the hub. The return screen is set by Enter, kept while the player moves between the hub and its
 * screens, and cleared by Update on the way out.
 */
#include "game/screens/settings/SettingsMenuScreen.h"

#include "engine/platform/Log.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/controls/ButtonWidget.h"

#include <exception>
#include <string>
#include <utility>

namespace Game
{
    SettingsMenuScreen::SettingsMenuScreen() : SettingsScreen(LayoutName)
    {
        graphicsButton = FindChild<ButtonWidget>(Children(), "GraphicsButton");
        viewButton = FindChild<ButtonWidget>(Children(), "ViewButton");
        interfaceButton = FindChild<ButtonWidget>(Children(), "InterfaceButton");
        terrainThreadButton = FindChild<ButtonWidget>(Children(), "TerrainThreadButton");
        soundButton = FindChild<ButtonWidget>(Children(), "SoundButton");
        controlsButton = FindChild<ButtonWidget>(Children(), "ControlsButton");
    }

    void SettingsMenuScreen::Enter(const ScreenParameters& parameters)
    {
        SettingsScreen::Enter(parameters);
        // Filled only when empty. Coming back from the sound screen, for example, the previous
        // screen is the sound screen, and storing that would make the hub's back button lead
        // there.
        if (!returnScreen)
            returnScreen = ScreenManager::PreviousScreen();
    }

    void SettingsMenuScreen::Update()
    {
        UpdateFocus();
        // A new settings screen needs its button found in the constructor and a row here.
        const std::pair<ButtonWidget*, const char*> targets[] = {
            {graphicsButton, ScreenManager::GraphicsSettingsScreenName},
            {viewButton, ScreenManager::ViewSettingsScreenName},
            {interfaceButton, ScreenManager::InterfaceSettingsScreenName},
            {terrainThreadButton, ScreenManager::TerrainThreadSettingsScreenName},
            {soundButton, ScreenManager::SoundSettingsScreenName},
            {controlsButton, ScreenManager::ControlsSettingsScreenName},
        };
        for (const auto& [button, name] : targets)
            if (button->IsClicked())
                ScreenManager::SwitchScreen(name);

        if (IsBackRequested())
        {
            // A failed save is logged and must not keep the player in the menu, so the switch
            // below runs either way. The new values stay in SettingsManager.
            try
            {
                SettingsManager::Save();
            }
            catch (const std::exception& e)
            {
                Engine::Log::Warning(std::string("The settings could not be saved: ") + e.what());
            }
            // Opened with nothing before it (the first screen of a test or a restarted interface),
            // the hub goes home.
            if (returnScreen)
                ScreenManager::SwitchScreenTo(returnScreen);
            else
                ScreenManager::SwitchScreen(ScreenManager::TitleScreenName);
            // Ends the visit. Without this the next Enter would keep the old screen and return to
            // it, wherever the hub was opened from.
            returnScreen = nullptr;
        }
    }
} // namespace Game
