#pragma once

#include "engine/math/Color.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"
#include "game/terrain/TerrainRaycastHit.h"

#include <memory>
#include <optional>
#include <string>

namespace Game
{
    class AudioSubsystem;
    class BlockBehaviourRegistry;
    class ButtonWidget;
    class ContainerWidget;
    class Dialog;
    class HotBarWidget;
    class LabelWidget;
    struct PlayerInput;
    class ReversibleStackPanelWidget;
    class SkySubsystem;
    class TerrainSubsystem;
    class TimeOfDaySubsystem;
    class ValueBarWidget;
    class WeatherSubsystem;
    class WorldInfoSubsystem;
    class PlayerComponent;
    class MessageStackWidget;
    class MovePadWidget;
    class TouchInputWidget;
    class WidgetBase;

    // A player's heads-up display: the layout of the player's interface inside the player's view, the
    // small messages every player component shows through it, the large centred message, the modal
    // panel (inventory and the like) that fades in and out, the quick-access bar, the health, food
    // and temperature bars and the level, and the on-screen controls that slide away while a pointer
    // or keyboard plays. Its buttons, and their keys, open the inventory, crouch, fly, edit the held
    // item, switch the camera, take a photo, change the weather and the time of day (creative), open
    // the controls pages and the game menu; the left-handed layout swaps its sides. The game clock
    // asks it whether the player's own dialog is open.
    class PlayerGuiComponent : public Entities::Component, public Updatable
    {
    public:
        // The layout loaded into the player's interface container.
        static constexpr const char* LayoutPath = "Widgets/PlayerGuiWidget";
        // The notification of a small message.
        static constexpr const char* MessageSoundName = "Audio/UI/Click";

        struct LargeMessage
        {
            std::string LargeText;
            std::string SmallText;
            // Real time.
            double StartTime = 0.0;
            float Duration = 0.0f;
        };

        struct ModalPanelTransition
        {
            std::shared_ptr<WidgetBase> NewWidget;
            std::shared_ptr<WidgetBase> OldWidget;
            float Progress = 0.0f;
        };

        // Finds the audio and the player's control (required) and reads the hint flags; the widgets are
        // bound once the player's view exists.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;
        void Dispose() override;
        void OnEntityRemoved() override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // Loads the layout into the interface container (when it is still empty) and binds its named
        // widgets; a missing widget is an error.
        void BindWidgets(ContainerWidget& guiRoot);
        bool AreWidgetsBound() const { return modalContainer != nullptr; }

        // A short message; the sound is the notification sound.
        void DisplaySmallMessage(const std::string& text, Engine::Color color, bool blinking,
                                 bool playNotificationSound);
        // Replaces the large message; it starts after the delay and fades in and out over half a second.
        void DisplayLargeMessage(const std::string& largeText, const std::string& smallText, float duration,
                                 float delay);
        const std::optional<LargeMessage>& CurrentLargeMessage() const { return largeMessage; }

        // The open panel, null when none is open. Setting another panel fades the old one out and the
        // new one in; setting the open one does nothing.
        WidgetBase* ModalPanelWidget() const;
        void ModalPanelWidget(std::shared_ptr<WidgetBase> widget);
        const std::optional<ModalPanelTransition>& Transition() const { return transition; }
        // The clothing panel is open.
        bool IsClothingVisible() const;
        bool IsInventoryVisible() const { return ModalPanelWidget() != nullptr && !IsClothingVisible(); }
        // The held item's block can be edited.
        bool IsActiveSlotEditable() const;
        // The cell of an editable block under the crosshair of the player's view, within reach.
        std::optional<TerrainRaycastHit> TargetedCell() const;
        // A dialog is shown over the player's interface.
        virtual bool IsPlayerDialogShown() const;

        // 0 = the on-screen controls in place, 1 = slid out.
        float ControlsSlideFactor() const { return controlsSlideFactor; }
        bool FirstHintShown() const { return firstHintShown; }
        void FirstHintShown(bool value) { firstHintShown = value; }
        bool SecondHintShown() const { return secondHintShown; }
        void SecondHintShown(bool value) { secondHintShown = value; }

        ContainerWidget* ModalContainer() const { return modalContainer; }
        ContainerWidget* GuiRoot() const { return guiRoot; }
        MessageStackWidget* MessageWidget() const { return messageWidget; }
        // The touch areas of the interface: over the 3-D view, the floating move pad and the look pad.
        // Any may be null.
        TouchInputWidget* ViewTouchWidget() const { return viewTouchWidget; }
        void ViewTouchWidget(TouchInputWidget* value) { viewTouchWidget = value; }
        TouchInputWidget* MovePadWidget() const { return movePadWidget; }
        void MovePadWidget(TouchInputWidget* value) { movePadWidget = value; }
        TouchInputWidget* LookPadWidget() const { return lookPadWidget; }
        // The direction pad of the second move control mode; may be null.
        Game::MovePadWidget* MoveButtonsWidget() const { return moveButtonsWidget; }
        void LookPadWidget(TouchInputWidget* value) { lookPadWidget = value; }
        ContainerWidget* ControlsPanel() const { return controlsPanel; }
        ValueBarWidget* HealthBar() const { return healthBar; }
        ButtonWidget* EditButton() const { return editButton; }
        void HealthBar(ValueBarWidget* value) { healthBar = value; }
        ValueBarWidget* FoodBar() const { return foodBar; }
        void FoodBar(ValueBarWidget* value) { foodBar = value; }
        ValueBarWidget* TemperatureBar() const { return temperatureBar; }
        void TemperatureBar(ValueBarWidget* value) { temperatureBar = value; }
        LabelWidget* StatLabel() const { return statLabel; }
        void StatLabel(LabelWidget* value) { statLabel = value; }
        HotBarWidget* ShortcutInventoryWidget() const { return shortcutInventoryWidget; }
        void ShortcutInventoryWidget(HotBarWidget* value) { shortcutInventoryWidget = value; }
        // The controls pages of the keyboard (A) and the game pad (B), made on first use and kept.
        const std::shared_ptr<Dialog>& DialogA() const { return dialogA; }
        const std::shared_ptr<Dialog>& DialogB() const { return dialogB; }

        // The health bar's colour of a healthy, a sick and a feverish player.
        // The gap between an open panel and the rows and messages around it, and the height of a
        // message's line, in interface units.
        static constexpr float PanelGap = 4.0f;
        static constexpr float MessageLineHeight = 18.0f;
        static constexpr Engine::Color HealthColor = Engine::Color(224, 24, 0);
        static constexpr Engine::Color SickHealthColor = Engine::Color(166, 175, 103);
        static constexpr Engine::Color FluHealthColor = Engine::Color(0, 48, 255);

        void OnEntityAdded() override;

    private:
        void RefreshWidgets();
        // Names the held item when the player picks another slot of the bar.
        void NameNewlyHeldItem();
        // What the world's mode and the user's settings show of the interface.
        void KeepPanelsAboveTheBar();
        // Messages stand clear of an open panel: in the band above it, between the buttons and the
        // bars when the band is only as high as they are, the older ones left out where it is full.
        void KeepMessagesClearOfThePanel();
        void RefreshVisibility(bool touch);
        void HandleInput();
        // The buttons' actions, or their keys' in the frame's record.
        void HandleButtons(const PlayerInput& input);
        void ToggleInventory();
        void ToggleClothing();
        void ToggleCrouch();
        void EditItem();
        void ToggleFlight();
        // Gets off what the player rides, or onto the nearest thing to ride; tells which.
        void ToggleMount();
        void SwitchCamera();
        void TakePhoto();
        void StrikeLightning();
        void ToggleWeather(bool fog);
        void SkipTimeOfDay();
        void ToggleDialog(std::shared_ptr<Dialog>& dialog, bool keyboard);
        void RefreshStateButtons();
        void ShowMessage(const std::string& textName);
        // Advances the running transition by the step; finishes it at 1.
        void StepTransition(float step);

        AudioSubsystem* audio = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        TimeOfDaySubsystem* timeOfDay = nullptr;
        TerrainSubsystem* terrain = nullptr;
        // The held slot last seen; -1 before the first look.
        int namedSlotIndex = -1;
        SkySubsystem* visibilitySettings = nullptr;
        WeatherSubsystem* weather = nullptr;
        BlockBehaviourRegistry* blockBehaviours = nullptr;
        PlayerComponent* player = nullptr;
        ContainerWidget* guiRoot = nullptr;
        ContainerWidget* leftControlsContainer = nullptr;
        ContainerWidget* rightControlsContainer = nullptr;
        ContainerWidget* modalContainer = nullptr;
        ContainerWidget* largeMessageContainer = nullptr;
        MessageStackWidget* messageWidget = nullptr;
        // Where the layout puts the messages while no panel is open.
        Engine::Vector2 messagesMargin;
        ContainerWidget* controlsPanel = nullptr;
        ContainerWidget* leftSideContainer = nullptr;
        ContainerWidget* rightSideContainer = nullptr;
        ReversibleStackPanelWidget* leftSideSwitch = nullptr;
        ReversibleStackPanelWidget* rightSideSwitch = nullptr;
        // The touch pads (A: moving, B: looking), the move pad (C), the look pad (D) and the move
        // buttons (E).
        ContainerWidget* controlsContainers[5] = {};
        WidgetBase* morePanel = nullptr;
        ButtonWidget* backButton = nullptr;
        ButtonWidget* menuButton = nullptr;
        ButtonWidget* moreButton = nullptr;
        ButtonWidget* cameraButton = nullptr;
        ButtonWidget* timeOfDayButton = nullptr;
        ButtonWidget* flyButton = nullptr;
        ButtonWidget* crouchButton = nullptr;
        ButtonWidget* inventoryButton = nullptr;
        ButtonWidget* clothingButton = nullptr;
        ButtonWidget* lightningButton = nullptr;
        ButtonWidget* weatherButtonA = nullptr;
        ButtonWidget* weatherButtonB = nullptr;
        ButtonWidget* photoButton = nullptr;
        ButtonWidget* mountButton = nullptr;
        // Real time of the last look for something to ride near the player.
        double lastMountSearchTime = -1000.0;
        ButtonWidget* editButton = nullptr;
        ValueBarWidget* healthBar = nullptr;
        ValueBarWidget* foodBar = nullptr;
        ValueBarWidget* temperatureBar = nullptr;
        LabelWidget* statLabel = nullptr;
        HotBarWidget* shortcutInventoryWidget = nullptr;
        std::shared_ptr<Dialog> dialogA;
        std::shared_ptr<Dialog> dialogB;
        // Cleared on destruction, so that a photo that finishes later finds the component gone.
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
        TouchInputWidget* viewTouchWidget = nullptr;
        TouchInputWidget* movePadWidget = nullptr;
        TouchInputWidget* lookPadWidget = nullptr;
        Game::MovePadWidget* moveButtonsWidget = nullptr;
        std::optional<ModalPanelTransition> transition;
        std::optional<LargeMessage> largeMessage;
        // 1: the on-screen controls are out of sight, as at the start, until a touch brings them in.
        float controlsSlideFactor = 1.0f;
        bool firstHintShown = false;
        bool secondHintShown = false;
    };
} // namespace Game
