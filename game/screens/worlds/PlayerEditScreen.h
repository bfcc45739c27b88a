#pragma once

#include "game/screens/KeyboardFocus.h"
#include "game/screens/Screen.h"
#include "game/shell/content/TexturePackCache.h"
#include "game/ui/controls/LabelWidget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Entities
{
    class EntityContainer;
}

namespace Game
{
    class ButtonWidget;
    class PlayerData;
    class PlayerModelWidget;
    class TextBoxWidget;

    // How the player edit screen was opened.
    enum class PlayerEditMode : std::int32_t
    {
        // The first players of a world that has none: play adds the player and enters the game.
        FirstPlayers = 0,
        // A player added from the player list.
        AddPlayer = 1,
        // A registered player edited from the player list.
        EditPlayer = 2,
    };

    // Creates or edits one player of the world being played: class, name, skin and input devices,
    // with the figure shown as it will look. Opened for a world without players (mode 0: play or
    // add another; back saves and closes the world) and from the player list (add, or edit and
    // delete). A name that is not valid stops every way out with a message.
    class PlayerEditScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/PlayerEditScreen";
        static constexpr const char* SkinItemLayoutName = "Screens/SkinItem";
        // The device groups of the device picker (WidgetInputDevices masks): keyboard with mouse, the
        // four game pads and the VR controllers.
        static constexpr std::array<std::int32_t, 6> InputDeviceChoices{0x21, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};

        // A label that shows a device's name, and follows it being connected or disconnected.
        class DeviceLabelWidget : public LabelWidget
        {
        public:
            explicit DeviceLabelWidget(std::int32_t device);
            std::int32_t Device() const { return device; }
            void Update() override;

        private:
            std::int32_t device;
        };

        PlayerEditScreen();

        // parameters: the mode (PlayerEditMode); then the player (mode 2, a PlayerData shared
        // pointer) or the world's entity container (modes 0 and 1, a pointer).
        void Enter(const ScreenParameters& parameters) override;
        void Leave() override;
        void Update() override;

        // The display text of a device mask, with the not-connected suffix for a device that is not.
        static std::string GetInputDeviceName(std::int32_t device);
        // What the player plays with, as the player list and this screen name it: its own devices
        // and, for the first player, those nobody else claimed (a player not yet added counts as
        // the last one); game pads only while connected. The no-device text when there is none.
        static std::string GetPlayedDevicesText(const PlayerData& player);

        PlayerEditMode Mode() const { return mode; }
        const std::shared_ptr<PlayerData>& Player() const { return player; }
        KeyboardFocus& Focus() { return focus; }
        TextBoxWidget& NameTextBox() const { return *nameTextBox; }
        PlayerModelWidget& PlayerModel() const { return *playerModel; }

        // What the pickers call with the chosen item.
        void OnSkinChosen(const std::string& skin);
        void OnDeviceChosen(std::int32_t device);

    private:
        bool ValidateName();
        void ApplyName();
        std::string TrimmedName() const;
        std::shared_ptr<WidgetBase> CreateSkinItem(const std::string& skin);

        std::shared_ptr<PlayerData> player;
        SkinTextureCache skinCache;
        PlayerModelWidget* playerModel;
        ButtonWidget* playerClassButton;
        TextBoxWidget* nameTextBox;
        LabelWidget* skinLabel;
        ButtonWidget* skinButton;
        LabelWidget* deviceLabel;
        ButtonWidget* deviceButton;
        LabelWidget* descriptionLabel;
        ButtonWidget* addButton;
        ButtonWidget* addAnotherButton;
        ButtonWidget* deleteButton;
        ButtonWidget* playButton;
        PlayerEditMode mode = PlayerEditMode::FirstPlayers;
        bool nameCheckFailed = false;
        KeyboardFocus focus;
    };
} // namespace Game
