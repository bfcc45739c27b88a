#pragma once

#include "engine/math/Ray3.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

#include <cstdint>
#include <optional>

namespace Game
{
    class GameClockSubsystem;
    class InventorySlots;
    class PlayerComponent;
    class PlayerGuiComponent;
    class WidgetInputState;

    // What the user asked of the player in one frame, gathered from every device. It interprets
    // nothing: the player's control and interface read it and act. Every field is zero, false or
    // absent after clearing.
    struct PlayerInput
    {
        // x to the right, y upwards; the sum of every device.
        Engine::Vector2 Look;
        // In the player's own frame: x right, y up, z forward; at most length 1 after the update.
        Engine::Vector3 Move;
        // The movement used while crouching; same axes and limit.
        Engine::Vector3 CrouchMove;
        // Head-mounted devices only: where the head is in its tracking space, and where it looks.
        std::optional<Engine::Vector3> VrMove;
        std::optional<Engine::Vector2> VrLook;
        // Look and movements as gathered, before the player's restrictions.
        Engine::Vector2 CameraLook;
        Engine::Vector3 CameraMove;
        Engine::Vector3 CameraCrouchMove;
        bool ToggleFly = false;
        bool ToggleCrouch = false;
        bool ToggleMount = false;
        bool EditItem = false;
        bool Jump = false;
        // Relative change of the active slot; positive towards higher slots.
        std::int32_t SlotScroll = 0;
        bool ToggleInventory = false;
        bool ToggleClothing = false;
        bool TakePhoto = false;
        bool SwitchCamera = false;
        bool SkipTimeOfDay = false;
        bool Lightning = false;
        bool ToggleWeatherA = false;
        bool ToggleWeatherB = false;
        bool ToggleKeyboardDialog = false;
        bool ToggleGamepadDialog = false;
        // The help pages, as the interface's help button opens them.
        bool OpenHelp = false;
        // Primary action held / pressed this frame, secondary action held / pressed this frame, and
        // the pick. Every ray starts at the active camera's eye and has a unit direction.
        std::optional<Engine::Ray3> DigRay;
        std::optional<Engine::Ray3> HitRay;
        std::optional<Engine::Ray3> AimRay;
        std::optional<Engine::Ray3> InteractRay;
        std::optional<Engine::Ray3> PickRay;
        bool Drop = false;
        // 0..9.
        std::optional<std::int32_t> SelectSlot;
    };

    // Turns everything the user does on the player's view (keyboard and mouse, game pads, the touch
    // areas of the interface) into the player's input record once per frame, before the player's other
    // components read it. Saves nothing.
    class PlayerInputComponent : public Entities::Component, public Updatable
    {
    public:
        PlayerInputComponent() = default;

        // Finds the game clock, the player's interface and the player's control (each required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        int UpdateOrder() const override { return -10; }
        // Clears the record, asks the four readers, finds double jumps, applies the player's
        // restrictions and limits the movements to length 1.
        void Update(float dt) override;

        PlayerInput& Input() { return input; }
        const PlayerInput& Input() const { return input; }
        void Input(const PlayerInput& value) { input = value; }

        // The latest input came from the touch areas: false until a touch arrives, and again once a
        // mouse or a stick moves.
        bool IsControlledByTouch() const { return isControlledByTouch; }
        void IsControlledByTouch(bool value) { isControlledByTouch = value; }
        // A head-mounted device runs (never on this platform without a runtime).
        bool IsControlledByVr() const;
        bool IsVrActive() const { return IsControlledByVr(); }
        std::optional<Engine::Ray3> GetVrControllerRay() const { return std::nullopt; }

        // An inventory slot that other components remember; the link is dropped (slot -1) once the
        // slot is empty.
        InventorySlots* LinkedInventory() const { return linkedInventory; }
        void LinkedInventory(InventorySlots* value) { linkedInventory = value; }
        std::int32_t LinkedSlotIndex() const { return linkedSlotIndex; }
        void LinkedSlotIndex(std::int32_t value) { linkedSlotIndex = value; }
        void SetLinkedSlot(InventorySlots* inventory, std::int32_t slotIndex)
        {
            linkedInventory = inventory;
            linkedSlotIndex = slotIndex;
        }

        // sign(value) x saturate((|value| - min) / (max - min)): nothing up to min, full at max.
        static float DeadZone(float value, float min, float max);

        // The device readers, in the order Update calls them. Each only adds to the look and the
        // movements, ORs flags in and overwrites a ray or the slot it produces.
        void UpdateFromKeyboardAndMouse(WidgetInputState& inputState);
        void UpdateFromGamepad(WidgetInputState& inputState);
        void UpdateFromVrControllers(WidgetInputState& inputState);
        void UpdateFromTouch(WidgetInputState& inputState);

    private:
        // A panel or a dialog is open over the player's view: the pointer is freed and the player's
        // own controls rest.
        bool IsDialogShown() const;
        bool IsInUiMode() const;
        // The screen position of the middle of the view's touch area (the middle of the view while
        // the layout has none).
        Engine::Vector2 ViewCentreOnScreen() const;
        // Forgets the remembered slot once it is empty.
        void DropEmptyLink();

        GameClockSubsystem* gameClock = nullptr;
        PlayerGuiComponent* gui = nullptr;
        PlayerComponent* player = nullptr;
        InventorySlots* linkedInventory = nullptr;
        PlayerInput input;
        bool touchHoldActive = false;
        double lastJumpTime = 0.0;
        float previousLeftTrigger = 0.0f;
        float previousRightTrigger = 0.0f;
        Engine::Vector2 vrLookFilter;
        // The controls made for touch stay hidden until a touch arrives.
        bool isControlledByTouch = false;
        std::int32_t linkedSlotIndex = 0;
    };
} // namespace Game
