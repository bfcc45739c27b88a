/*
 * Builds one input record per frame from the player's view and then narrows it by the player's
 * state. The device readers add to a freshly cleared record, double jumps are detected, and
 * unrestricted copies of look and movement are kept for the camera. Only then are controls removed
 * for an unready, dead, sleeping or camera-bound player, and the remaining movements limited in
 * length. The order matters, since each stage works on what the one before left in the record.
 */
#include "game/components/player/PlayerInputComponent.h"

#include "engine/math/MathHelpers.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/ui/controls/TouchInputWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/view/Camera.h"

#include <cmath>

namespace Game
{
    void PlayerInputComponent::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        // The other methods use the interface and player pointers without null checks, so these
        // required lookups must come before the first update.
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        gui = Entity()->FindComponent<PlayerGuiComponent>(true);
        player = Entity()->FindComponent<PlayerComponent>(true);
    }

    float PlayerInputComponent::DeadZone(float value, float min, float max)
    {
        // Values inside the dead zone give a negative quotient, which saturates to 0. With min 0.2
        // and max 1.0, -0.6 becomes -(0.4 / 0.8) = -0.5.
        return Engine::MathHelpers::Sign(value) *
               Engine::MathHelpers::Saturate((std::abs(value) - min) / (max - min));
    }

    bool PlayerInputComponent::IsDialogShown() const
    {
        GameViewWidget* view = player->ViewWidget();
        // Without a view, UI mode depends on the modal panel alone.
        if (view == nullptr)
            return false;
        // Dialogs go over the view or over the player's interface inside it.
        return DialogManager::HasDialogs(view) ||
               (view->GuiWidget() != nullptr && DialogManager::HasDialogs(view->GuiWidget()));
    }

    bool PlayerInputComponent::IsInUiMode() const
    {
        return gui->ModalPanelWidget() != nullptr || IsDialogShown();
    }

    Engine::Vector2 PlayerInputComponent::ViewCentreOnScreen() const
    {
        const WidgetBase* area = gui->ViewTouchWidget();
        if (area == nullptr)
            area = player->ViewWidget();
        if (area == nullptr)
            return Engine::Vector2();
        // The centre is taken in the widget's own coordinates, (400, 300) for an 800 by 600 area,
        // and then carried to the screen by its global transform.
        return Engine::Vector2::Transform(area->ActualSize() / 2.0f, area->GlobalTransform());
    }

    void PlayerInputComponent::DropEmptyLink()
    {
        if (linkedInventory != nullptr && linkedInventory->GetSlotCount(linkedSlotIndex) == 0)
        {
            linkedInventory = nullptr;
            linkedSlotIndex = -1;
        }
    }

    void PlayerInputComponent::Update(float)
    {
        // The readers accumulate into the record, so anything left from the last frame would be
        // counted again. Without a view it stays empty.
        input = PlayerInput();
        GameViewWidget* view = player->ViewWidget();
        if (view != nullptr)
        {
            WidgetInputState& inputState = view->Input();
            UpdateFromKeyboardAndMouse(inputState);
            UpdateFromGamepad(inputState);
            UpdateFromVrControllers(inputState);
            UpdateFromTouch(inputState);
        }

        // Two jumps in quick succession switch flying; the time is forgotten so that a third press
        // does not switch back.
        if (input.Jump)
        {
            double now = Engine::Time::RealTime();
            // Presses at 10.0 and 10.2 toggle flying; one at 10.35 is then compared with 0 and
            // merely starts a new pair.
            if (now - lastJumpTime < 0.3)
            {
                input.ToggleFly = true;
                lastJumpTime = 0.0;
            }
            else
                lastJumpTime = now;
        }

        // These copies escape the length limit below, so they may be longer than 1.
        input.CameraMove = input.Move;
        input.CameraCrouchMove = input.CrouchMove;
        input.CameraLook = input.Look;

        Camera* camera = view != nullptr ? view->ActiveCamera() : nullptr;
        HealthComponent* health = player->Health();
        SleepComponent* sleep = player->SleepControl();
        Game::PlayerData* data = player->PlayerData();
        // The first matching case wins. This one clears even the camera's input; missing player
        // data counts as ready.
        if (!Engine::Window::IsActive() || (data != nullptr && !data->IsReady()))
            input = PlayerInput();
        else if ((health != nullptr && health->Health() <= 0.0f) || (sleep != nullptr && sleep->SleepFactor() > 0.0f) ||
                 (camera != nullptr && !camera->IsEntityControlEnabled()))
        {
            // A dead or sleeping player, or one watched through a camera that does not follow the
            // controls, keeps only the camera's own input and the world, camera and dialog toggles.
            // The camera switch stays so that a player with a captured pointer can leave the free
            // camera by key.
            PlayerInput kept;
            kept.SwitchCamera = input.SwitchCamera;
            kept.CameraLook = input.CameraLook;
            kept.CameraMove = input.CameraMove;
            kept.CameraCrouchMove = input.CameraCrouchMove;
            kept.TakePhoto = input.TakePhoto;
            kept.SkipTimeOfDay = input.SkipTimeOfDay;
            kept.ToggleWeatherA = input.ToggleWeatherA;
            kept.ToggleWeatherB = input.ToggleWeatherB;
            kept.ToggleKeyboardDialog = input.ToggleKeyboardDialog;
            kept.OpenHelp = input.OpenHelp;
            // Any field not copied above is dropped, including one newly added to the record.
            input = kept;
        }
        else if (camera != nullptr && camera->UsesMovementControls())
        {
            // The camera copies, rays and slot choices survive here.
            input.Move = Engine::Vector3();
            input.CrouchMove = Engine::Vector3();
            input.Look = Engine::Vector2();
            input.Jump = false;
            input.ToggleCrouch = false;
            input.ToggleFly = false;
        }

        // Shorter movements keep their length, so a half-tilted stick stays slow; (1, 0, 1)
        // becomes about (0.71, 0, 0.71).
        if (input.Move.Length() > 1.0f)
            input.Move = Engine::Vector3::Normalize(input.Move);
        if (input.CrouchMove.Length() > 1.0f)
            input.CrouchMove = Engine::Vector3::Normalize(input.CrouchMove);

        DropEmptyLink();
    }
} // namespace Game
