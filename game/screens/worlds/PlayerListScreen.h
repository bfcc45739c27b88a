#pragma once

#include "game/screens/KeyboardFocus.h"
#include "game/screens/Screen.h"
#include "game/shell/content/TexturePackCache.h"

#include <cstdint>
#include <vector>

namespace Game
{
    class ButtonWidget;
    class ContainerWidget;
    class PlayerData;
    class PlayerRegistrySubsystem;

    // The players of the world being played, one item each with its figure and an edit button; a
    // player is added (up to four, not in the harsh and checkpoint modes) and the split of the screen
    // between the players is chosen. Follows the registry while shown; back returns to the game.
    class PlayerListScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/PlayerListScreen";
        static constexpr int MaxPlayers = 4;
        // A split's picture: the prefix and the split's name.
        static constexpr const char* LayoutPicturePrefix = "Textures/Gui/ScreenLayouts/";

        PlayerListScreen();

        // parameters: the world's PlayerRegistrySubsystem (a pointer).
        void Enter(const ScreenParameters& parameters) override;
        void Leave() override;
        void Update() override;

        // The layouts offered for that many players (ScreenLayout values); empty for other counts.
        static std::vector<std::int32_t> LayoutChoices(int playerCount);
        // The layout the settings keep for that many players; -1 for other counts.
        static std::int32_t LayoutInUse(int playerCount);
        // Stores the layout for the registry's present number of players.
        void OnLayoutChosen(std::int32_t layout);

        PlayerRegistrySubsystem* PlayerRegistry() const { return playerRegistry; }
        ContainerWidget& PlayersPanel() const { return *playersPanel; }
        ButtonWidget& AddPlayerButton() const { return *addPlayerButton; }
        ButtonWidget& ScreenLayoutButton() const { return *screenLayoutButton; }
        KeyboardFocus& Focus() { return focus; }

    private:
        void RebuildPlayers();

        SkinTextureCache skinCache;
        ContainerWidget* playersPanel;
        ButtonWidget* addPlayerButton;
        ButtonWidget* screenLayoutButton;
        PlayerRegistrySubsystem* playerRegistry = nullptr;
        std::uint64_t addedToken = 0;
        std::uint64_t removedToken = 0;
        KeyboardFocus focus;
    };
} // namespace Game
