#pragma once

#include "engine/core/Exceptions.h"
#include "engine/math/Color.h"
#include "game/screens/Screen.h"
#include "game/ui/controls/BusyIndicatorWidget.h"

#include <map>
#include <memory>
#include <string>

namespace Game
{
    class CanvasWidget;

    // Owns the root of the interface's widget tree and the full-screen screens by name. A switch
    // fades the current screen out and the new one in, 0.125 s each; the new screen enters at the
    // midpoint, right after the old one left, and no widget is updated during the fade-out half.
    // Once per frame it advances the switch and updates the tree (Update), then lays the tree out at
    // a resolution-independent size (850 units across at interface scale 1) and draws it (Draw).
    // Main thread only.
    class ScreenManager
    {
    public:
        // Fades per second: each half of a switch takes 1 / (2 x 4) s.
        static constexpr float TransitionSpeed = 4.0f;
        // What the screen is cleared to where nothing else is drawn: during a switch, and under the
        // game's view.
        static constexpr Engine::Color ClearColor = ClearWidget::DefaultClearColor;
        // The interface width in units at interface scale 1.
        static constexpr float InterfaceWidth = 850.0f;

        // The screen names, shared by every caller that switches screens.
        static constexpr const char* LoadingScreenName = "Loading";
        static constexpr const char* WorldListScreenName = "WorldList";
        static constexpr const char* WorldCreationScreenName = "WorldCreation";
        static constexpr const char* WorldLoadingScreenName = "WorldLoading";
        static constexpr const char* GameScreenName = "Game";
        // The help index and its pages.
        static constexpr const char* HelpScreenName = "Help";
        static constexpr const char* HelpPageScreenName = "HelpPage";
        // The reference screens; the help index hides its way to one that is not registered.
        static constexpr const char* BlockCatalogScreenName = "BlockCatalog";
        static constexpr const char* CreatureListScreenName = "CreatureList";
        // The menu of extra content and the list of installed content.
        static constexpr const char* ContentMenuScreenName = "ContentMenu";
        static constexpr const char* InstalledContentScreenName = "InstalledContent";
        // The content browsers: the content menu offers them once they are registered.
        static constexpr const char* CommunityContentScreenName = "CommunityContent";
        static constexpr const char* CloudBrowserScreenName = "CloudBrowser";
        // The home screen, shown once start-up has finished.
        static constexpr const char* TitleScreenName = "TitleMenu";
        // The settings hub and the six screens it opens.
        static constexpr const char* SettingsMenuScreenName = "SettingsMenu";
        static constexpr const char* GraphicsSettingsScreenName = "GraphicsSettings";
        static constexpr const char* ViewSettingsScreenName = "ViewSettings";
        static constexpr const char* InterfaceSettingsScreenName = "InterfaceSettings";
        static constexpr const char* TerrainThreadSettingsScreenName = "TerrainThreadSettings";
        static constexpr const char* SoundSettingsScreenName = "SoundSettings";
        static constexpr const char* ControlsSettingsScreenName = "ControlsSettings";
        // A stored world's properties, and the options of a new or stored world.
        static constexpr const char* WorldPropertiesScreenName = "WorldProperties";
        static constexpr const char* WorldOptionsScreenName = "WorldOptions";
        // The players of the world being played, and one player.
        static constexpr const char* PlayerListScreenName = "PlayerList";
        static constexpr const char* PlayerEditScreenName = "PlayerEdit";

        static CanvasWidget* RootWidget();
        static Screen* CurrentScreen();
        static void CurrentScreen(Screen* value);
        static Screen* PreviousScreen();
        static void PreviousScreen(Screen* value);
        static bool IsTransitioning();

        // The registered screen of that name as a T; null for an unregistered name. A screen of
        // another class is an InvalidCastException.
        template <typename T> static T* FindScreen(const std::string& name)
        {
            Screen* screen = FindScreenBase(name);
            if (!screen)
                return nullptr;
            T* typed = dynamic_cast<T*>(screen);
            if (!typed)
                throw Engine::InvalidCastException("The screen \"" + name + "\" is of another class.");
            return typed;
        }
        // ArgumentException for an empty name or one already registered.
        static void AddScreen(const std::string& name, std::shared_ptr<Screen> screen);
        // An empty or unregistered name switches to no screen.
        static void SwitchScreen(const std::string& name, const ScreenParameters& parameters = {});
        static void SwitchScreenTo(Screen* screen, const ScreenParameters& parameters = {});
        // Empty for a screen that is not registered.
        static std::string GetScreenName(const Screen* screen);

        // Builds the root with its input state, adds the loading screen, queues the start-up tasks
        // that create the other screens and shows the loading screen. Once.
        static void Initialize();
        // Only the root with its input state (the first part of Initialize). Once.
        static void CreateRoot();
        static void Update();
        // Lays the tree out over the viewport of the bound target, as Draw does before it draws.
        static void Layout();
        static void Draw();

        // The size of the interface in units for a render target of that many pixels, and the
        // scale from units to pixels.
        static Engine::Vector2 InterfaceSize(float width, float height, float& scale);

        // Drops the root, the screens and any switch (tests, a restarted interface).
        static void Reset();

    private:
        static Screen* FindScreenBase(const std::string& name);
    };
} // namespace Game
