// The device readers of the player's input: keyboard and mouse, game pads, head-mounted controllers
// and the touch areas of the interface.

#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/platform/Key.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/VrManager.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/MovePadWidget.h"
#include "game/ui/controls/TouchInputWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"

#include <algorithm>
#include <cmath>

namespace Game
{
    using Engine::Key;
    using Engine::MathHelpers;
    using Engine::Ray3;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        // The settings file keeps the controls under the names of its own table: the look and move
        // sensitivities, the touch look mode and the mirrored controls.
        float LookSensitivity() { return SettingsManager::PointerSensitivity(); }
        // The exponents built from this value and from LookSensitivity subtract 0.5, so 0.5 is the
        // neutral setting that gives a multiplier of exactly 1.
        float MoveSensitivity() { return SettingsManager::InputSensitivity(); }
        int DeviceTouchLookMode()
        {
            // UpdateFromTouch compares this number with 1 and 2 only; with another value a drag on
            // the view area does not turn the view.
            return SettingsManager::ControlsModeB();
        }
        bool DeviceMirroredControls()
        {
            return SettingsManager::ControlsSwitchB();
        }

        // The crosshair ray of the player's view: from the active camera's eye along its direction.
        Ray3 CrosshairRay(PlayerComponent& player)
        {
            // Neither pointer is tested, so a view widget with an active camera must exist
            // whenever the keyboard or pad reader runs, also while a panel is open, because both
            // build the ray before they look at the mode.
            GameViewWidget* view = player.ViewWidget();
            Camera* camera = view->ActiveCamera();
            return Ray3(camera->ViewPosition(), camera->ViewDirection());
        }

        // A drag or an offset is a difference between two points, so the matrix may scale and turn
        // it but its translation must not be added.
        Vector2 TransformDirection(Vector2 v, const Engine::Matrix& m) { return Vector2::TransformNormal(v, m); }

        // A drag turns the view in proportion to its speed, a little more for fast drags.
        Vector2 DragLook(Vector2 d, float sensitivity, float dt)
        {
            // Dividing by dt makes a speed of the distance, so dt must be above zero. The power is
            // the extra for fast drags: a length of 1 gives a factor of 1, a length of 256 gives
            // 2. Y is negated because screen Y grows downwards while a positive look goes up.
            return Vector2(0.0006f * d.X, -0.0006f * d.Y) * (sensitivity / dt) * MathHelpers::Pow(d.Length(), 0.125f);
        }
    } // namespace

    // Adds this frame's keys and mouse to the shared input: sums grow with += and flags with |=,
    // so other devices can contribute to the same frame. The rays are assigned instead, so the
    // device read last decides them. Movement, looking and digging need a captured pointer; the
    // toggles further down also work with a panel open.
    void PlayerInputComponent::UpdateFromKeyboardAndMouse(WidgetInputState& inputState)
    {
        Ray3 ray = CrosshairRay(*player);
        // Alt held frees the pointer too, for the buttons on the screen: captured, it only turns the
        // view.
        if (IsInUiMode() || inputState.IsKeyDown(Key::Alt))
        {
            // A panel or dialog is open: the pointer is free, at the middle of the view once.
            if (!inputState.IsMouseCursorVisible())
            {
                // Centring happens only on the change from hidden to visible. Done each frame, it
                // would hold the pointer in the middle and no button could be reached.
                inputState.IsMouseCursorVisible(true);
                inputState.MousePosition(ViewCentreOnScreen());
            }
        }
        else
        {
            inputState.IsMouseCursorVisible(false);
            Vector2 look;
            int notches = 0;
            float dt = Engine::Time::FrameDuration;
            // Without the test on dt, the divisions below would break on a frame of no duration.
            // In an inactive window look and notches stay zero, so the mouse turns nothing there.
            if (Engine::Window::IsActive() && dt > 0.0f)
            {
                Engine::Point2 m = inputState.MouseMovement();
                int wheel = inputState.MouseWheelMovement();
                // An exponential scale makes equal steps of the setting feel alike: 0.5 gives 1,
                // 1.0 gives 1.4^5, about 5.4, and 0.0 gives about 0.19.
                float s = MathHelpers::Pow(1.4f, 10.0f * (LookSensitivity() - 0.5f));
                // Pixels become a speed, so the turn does not depend on the frame rate. With s =
                // 1, 10 pixels in a frame of 1/60 s give 0.02 * 10 = 0.2, and 20 pixels in a frame
                // of 1/30 s give the same.
                look.X = 0.02f * s * static_cast<float>(m.X) / dt / 60.0f;
                look.Y = -0.02f * s * static_cast<float>(m.Y) / dt / 60.0f;
                // Integer division drops the remainder: a wheel movement of 240 gives 2 notches
                // and one of 100 gives 0, and the remainder is not carried to the next frame.
                notches = wheel / 120;
                // Only real movement takes control back from touch; a mouse lying still must not
                // clear the flag that the touch reader sets.
                if (m.X != 0 || m.Y != 0)
                    isControlledByTouch = false;
            }
            // Opposite keys cancel out, and diagonals are longer than 1: W with D gives (1, 0, 1).
            // Space and Shift appear here as held keys for up and down, and again below as single
            // presses for Jump and ToggleCrouch.
            Vector3 keys = Vector3(1, 0, 0) * (inputState.IsKeyDown(Key::D) ? 1.0f : 0.0f) +
                           Vector3(0, 0, -1) * (inputState.IsKeyDown(Key::S) ? 1.0f : 0.0f) +
                           Vector3(0, 0, 1) * (inputState.IsKeyDown(Key::W) ? 1.0f : 0.0f) +
                           Vector3(-1, 0, 0) * (inputState.IsKeyDown(Key::A) ? 1.0f : 0.0f) +
                           Vector3(0, 1, 0) * (inputState.IsKeyDown(Key::Space) ? 1.0f : 0.0f) +
                           Vector3(0, -1, 0) * (inputState.IsKeyDown(Key::Shift) ? 1.0f : 0.0f);
            // The limit of 15 on each axis keeps a jerk of the mouse or a very short frame from
            // spinning the view. It covers the mouse's share only, not what is already in Look.
            input.Look += Vector2(MathHelpers::Clamp(look.X, -15.0f, 15.0f), MathHelpers::Clamp(look.Y, -15.0f, 15.0f));
            input.Move += keys;
            input.CrouchMove += keys;
            input.Jump |= inputState.IsKeyDownOnce(Key::Space);
            // Subtracted, so a positive wheel movement lowers the slot scroll.
            input.SlotScroll -= notches;
            // Each button feeds two rays: the held state sets DigRay or AimRay every frame, while
            // the first frame of the press also sets HitRay or InteractRay.
            if (inputState.IsMouseButtonDown(0))
                input.DigRay = ray;
            if (inputState.IsMouseButtonDownOnce(0))
                input.HitRay = ray;
            if (inputState.IsMouseButtonDown(1))
                input.AimRay = ray;
            if (inputState.IsMouseButtonDownOnce(1))
                input.InteractRay = ray;
            input.ToggleCrouch |= inputState.IsKeyDownOnce(Key::Shift);
            input.ToggleMount |= inputState.IsKeyDownOnce(Key::R);
            input.ToggleFly |= inputState.IsKeyDownOnce(Key::F);
            if (inputState.IsMouseButtonDownOnce(2))
                input.PickRay = ray;
        }
        // The toggles from here on stay live in UI mode, so the key that opened a panel can close
        // it again. Only a dialog blocks them.
        if (IsDialogShown())
            return;
        input.ToggleInventory |= inputState.IsKeyDownOnce(Key::E) || inputState.IsKeyDownOnce(Key::I);
        input.ToggleClothing |= inputState.IsKeyDownOnce(Key::C);
        input.TakePhoto |= inputState.IsKeyDownOnce(Key::P);
        input.SwitchCamera |= inputState.IsKeyDownOnce(Key::V);
        input.SkipTimeOfDay |= inputState.IsKeyDownOnce(Key::T);
        input.Lightning |= inputState.IsKeyDownOnce(Key::L);
        input.ToggleWeatherA |= inputState.IsKeyDownOnce(Key::K);
        input.ToggleWeatherB |= inputState.IsKeyDownOnce(Key::J);
        input.Drop |= inputState.IsKeyDownOnce(Key::Q);
        input.EditItem |= inputState.IsKeyDownOnce(Key::G);
        input.ToggleKeyboardDialog |= inputState.IsKeyDownOnce(Key::H);
        input.OpenHelp |= inputState.IsKeyDownOnce(Key::F1);
        static constexpr Key digits[10] = {Key::Number1, Key::Number2, Key::Number3, Key::Number4, Key::Number5,
                                           Key::Number6, Key::Number7, Key::Number8, Key::Number9, Key::Number0};
        // The index in the table is the slot: key 1 selects slot 0 and key 0 selects slot 9. If
        // two digits go down in the same frame, the later one in the table wins.
        for (int i = 0; i < 10; ++i)
            if (inputState.IsKeyDownOnce(digits[i]))
                input.SelectSlot = i;
    }

    // Follows the same pattern as the keyboard reader, with its own cursor for UI mode. The
    // triggers are analogue, so their presses are found here by comparing with the position of the
    // previous frame.
    void PlayerInputComponent::UpdateFromGamepad(WidgetInputState& inputState)
    {
        Ray3 ray = CrosshairRay(*player);
        if (IsInUiMode())
        {
            if (!inputState.IsPadCursorVisible())
            {
                inputState.IsPadCursorVisible(true);
                inputState.PadCursorPosition(ViewCentreOnScreen());
            }
        }
        else
        {
            inputState.IsPadCursorVisible(false);
            Vector2 left = inputState.GetPadStickPosition(0, SettingsManager::GamePadDeadZone());
            Vector2 right = inputState.GetPadStickPosition(1, SettingsManager::GamePadDeadZone());
            float lt = inputState.GetPadTriggerPosition(0, 0.0f);
            float rt = inputState.GetPadTriggerPosition(1, 0.0f);
            float s = MathHelpers::Pow(1.4f, 10.0f * (LookSensitivity() - 0.5f));
            // A full stick asks for twice the unit speed; the update limits the sum to length 1.
            Vector3 k = Vector3(2.0f * left.X, 0.0f, 2.0f * left.Y) +
                        Vector3(0, 1, 0) * (inputState.IsPadButtonDown(0) ? 1.0f : 0.0f) +
                        Vector3(0, -1, 0) * (inputState.IsPadButtonDown(9) ? 1.0f : 0.0f);
            input.Move += k;
            input.CrouchMove += k;
            // The power softens small deflections for fine aiming. With s = 1 a full stick gives
            // 0.75, and half a stick gives 0.5 * 0.75 * 0.84, about 0.32 instead of 0.375.
            input.Look += right * (0.75f * s) * MathHelpers::Pow(right.Length(), 0.25f);
            input.Jump |= inputState.IsPadButtonDownOnce(0);
            if (rt >= 0.5f)
                input.DigRay = ray;
            // A pull counts once, on the frame in which the trigger crosses 0.5: from 0.3 to 0.6
            // sets HitRay, from 0.6 to 0.9 only keeps DigRay.
            if (rt >= 0.5f && previousRightTrigger < 0.5f)
                input.HitRay = ray;
            if (lt >= 0.5f)
                input.AimRay = ray;
            if (lt >= 0.5f && previousLeftTrigger < 0.5f)
                input.InteractRay = ray;
            input.Drop |= inputState.IsPadButtonDownOnce(1);
            input.ToggleMount |= inputState.IsPadButtonDownOnce(6) || inputState.IsPadButtonDownOnce(11);
            input.EditItem |= inputState.IsPadButtonDownOnce(8);
            input.ToggleCrouch |= inputState.IsPadButtonDownOnce(9);
            input.SwitchCamera |= inputState.IsPadButtonDownOnce(7) || inputState.IsPadButtonDownOnce(13);
            if (inputState.IsPadButtonDownRepeat(10))
                input.SlotScroll -= 1;
            if (inputState.IsPadButtonDownRepeat(12))
                input.SlotScroll += 1;
            if (left != Vector2() || right != Vector2())
                isControlledByTouch = false;
            // Stored after both comparisons above; stored earlier, no crossing would ever be seen.
            // The values stand still in UI mode, so a trigger held from before a panel opened
            // until after it closes is not taken for a new pull.
            previousLeftTrigger = lt;
            previousRightTrigger = rt;
        }
        if (IsDialogShown())
            return;
        input.ToggleInventory |= inputState.IsPadButtonDownOnce(2);
        input.ToggleClothing |= inputState.IsPadButtonDownOnce(3);
        input.ToggleGamepadDialog |= inputState.IsPadButtonDownOnce(5);
    }

    bool PlayerInputComponent::IsControlledByVr() const
    {
        return VrManager::IsVrStarted();
    }

    // Does nothing until VR has started. From then on it clears the touch flag on every call,
    // without waiting for a stick or button to move.
    void PlayerInputComponent::UpdateFromVrControllers(WidgetInputState& inputState)
    {
        if (!IsControlledByVr())
            return;
        isControlledByTouch = false;
        if (IsInUiMode())
        {
            if (!inputState.IsVrCursorVisible())
                inputState.IsVrCursorVisible(true);
        }
        else
        {
            inputState.IsVrCursorVisible(false);
            float dt = MathHelpers::Clamp(gameClock->FrameDelta(), 0.0f, 0.1f);
            float ls = MathHelpers::Pow(1.4f, 10.0f * (LookSensitivity() - 0.5f));
            // The body's horizontal right and forward.
            Engine::Matrix orientation = Engine::Matrix::CreateFromQuaternion(player->Body()->Rotation());
            // Height is dropped and the rest normalised, so a tilted body does not shorten the
            // axes onto which the head's lean is projected.
            Vector2 r2 = Vector2::Normalize(Vector2(orientation.Right().X, orientation.Right().Z));
            Vector2 f2 = Vector2::Normalize(Vector2(orientation.Forward().X, orientation.Forward().Z));
            Vector2 s0 = inputState.GetVrStickPosition(0, 0.2f);
            Vector2 s1 = inputState.GetVrStickPosition(1, 0.2f);
            // Leaning the head moves the player; the left stick walks and strafes, the right one
            // pushed forward or back asks for up or down.
            Vector3 head = (VrManager::HmdMatrix() * orientation).Translation();
            Vector2 h(head.X, head.Z);
            // The dot products split the horizontal lean into sideways and forward parts relative
            // to the body, at half weight. A lean of 0.2 along the body's right adds 0.1 to X, and
            // a left stick at full right adds 2.
            Vector3 k = Vector3(Vector2::Dot(h, r2), 0.0f, Vector2::Dot(h, f2)) * 0.5f +
                        Vector3(2.0f * s0.X, 2.0f * s1.Y, 2.0f * s0.Y);
            input.Move += k;
            input.CrouchMove += k;
            input.VrMove = head;
            input.Look += s1 * 0.5f * MathHelpers::Pow(s1.Length(), 0.25f);
            input.VrLook = VrManager::HmdMatrixYpr();
            // The turn below divides by dt, so a frame without game time is skipped.
            if (dt > 0.0f)
            {
                // No controller here reports a drag of its touch pad: the filter settles on nothing.
                vrLookFilter = Vector2::Lerp(vrLookFilter, Vector2::Zero, 14.0f * dt);
                input.Look += Vector2(0.25f * vrLookFilter.X, 0.25f * vrLookFilter.Y) * (ls / dt) *
                              MathHelpers::Pow(vrLookFilter.Length(), 0.3f);
            }
            input.ToggleMount |= inputState.IsVrButtonDownOnce(0, 7);
            input.ToggleCrouch |= inputState.IsVrButtonDownOnce(0, 8);
            input.EditItem |= inputState.IsVrButtonDownOnce(0, 1);
            input.ToggleFly |= inputState.IsVrButtonDownOnce(1, 7);
            if (inputState.IsVrButtonDownOnce(1, 5))
                input.SlotScroll -= 1;
            if (inputState.IsVrButtonDownOnce(1, 6))
                input.SlotScroll += 1;
            input.Drop |= inputState.IsVrButtonDownOnce(1, 1);
        }
        if (!IsDialogShown())
            input.ToggleInventory |= inputState.IsVrButtonDownOnce(1, 2);
    }

    // Reads up to four touch areas, each of which may be absent, and adds their gestures to the
    // same input. The view area looks, digs and aims; the pads and the move buttons walk, turn and
    // jump.
    void PlayerInputComponent::UpdateFromTouch(WidgetInputState& inputState)
    {
        float ms = MathHelpers::Pow(1.25f, 10.0f * (MoveSensitivity() - 0.5f));
        float ls = MathHelpers::Pow(1.25f, 10.0f * (LookSensitivity() - 0.5f));
        float dt = MathHelpers::Clamp(gameClock->FrameDelta(), 0.0f, 0.1f);
        TouchInputWidget* viewArea = gui->ViewTouchWidget();
        TouchInputWidget* movePad = gui->MovePadWidget();
        TouchInputWidget* lookPad = gui->LookPadWidget();
        // A higher move sensitivity makes a smaller pad; kept up to date also while a panel is open.
        if (movePad != nullptr)
            movePad->AnchorRange(std::max(1.0f, (30.0f / ms) * movePad->GlobalScale()));
        // Also guards each division by dt below. The clamp above treats a frame of 0.5 s as 0.1 s,
        // which overstates the drag speed after a hitch but keeps it finite.
        if (gui->ModalPanelWidget() != nullptr || gameClock->TimeSpeed() <= 0.0f || dt <= 0.0f)
            return;

        // Aiming goes through a point up and to the side of the finger, so that the finger does not
        // hide the target.
        Engine::Matrix screen = inputState.Widget() != nullptr ? inputState.Widget()->GlobalTransform() : Engine::Matrix::Identity;
        // The offset is given in the interface's units and turned into screen units by the root
        // transform. Without scaling, a finger at (500, 400) aims through (404, 304), or through
        // (596, 304) with mirrored controls.
        Vector2 aimOffset =
            TransformDirection(DeviceMirroredControls() ? Vector2(96.0f, -96.0f) : Vector2(-96.0f, -96.0f), screen);
        int lookMode = DeviceTouchLookMode();
        // Drags arrive in screen units; through this inverse they are measured in the view area's
        // own units, so the same stroke acts alike at different interface scales.
        Engine::Matrix viewInverse = viewArea != nullptr ? viewArea->InvertedGlobalTransform() : Engine::Matrix::Identity;

        std::optional<TouchGesture> u = viewArea != nullptr ? viewArea->TouchInput() : std::nullopt;
        if (u)
        {
            isControlledByTouch = true;
            Camera* camera = player->ViewWidget()->ActiveCamera();
            Vector3 p = camera->ViewPosition();
            Vector3 d = camera->ViewDirection();
            // Unprojecting the touched point at depth 1 and subtracting the eye gives the
            // direction of the ray through the finger.
            Vector3 f = Vector3::Normalize(
                camera->ScreenToWorld(Vector3(u->Position.X, u->Position.Y, 1.0f), Engine::Matrix::Identity) - p);
            Vector2 aimPoint = u->Position + aimOffset;
            Vector3 g = Vector3::Normalize(
                camera->ScreenToWorld(Vector3(aimPoint.X, aimPoint.Y, 1.0f), Engine::Matrix::Identity) - p);
            // In mode 2 taps and digging go along the middle of the view, wherever the finger is.
            // AimRay keeps the offset point in every mode.
            Ray3 atFinger = lookMode == 2 ? Ray3(p, d) : Ray3(p, f);
            switch (u->InputType)
            {
            case TouchInputType::Tap:
                // A tap cannot tell using from hitting, so both rays are offered and the consumer
                // of the input has to choose.
                input.InteractRay = atFinger;
                input.HitRay = atFinger;
                break;
            case TouchInputType::Move:
                // A finger must rest for more than one frame and more than 0.2 s before it digs,
                // so that a short tap does not start digging.
                if (u->Frames > 1 && u->Time > 0.2f)
                {
                    input.DigRay = atFinger;
                    input.AimRay = Ray3(p, g);
                    touchHoldActive = true;
                }
                break;
            case TouchInputType::Drag:
                if (lookMode == 1 || lookMode == 2)
                    input.Look += DragLook(TransformDirection(u->Move, viewInverse), ls, dt);
                // Once a hold has begun, digging and aiming follow the finger even when the
                // gesture turns into a drag. A drag without a hold before it only looks.
                if (touchHoldActive)
                {
                    input.DigRay = atFinger;
                    input.AimRay = Ray3(p, g);
                }
                break;
            }
        }
        else
            touchHoldActive = false;

        std::optional<TouchGesture> v = movePad != nullptr ? movePad->TouchInput() : std::nullopt;
        if (v)
        {
            isControlledByTouch = true;
            float r = movePad->AnchorRange();
            if (v->InputType == TouchInputType::Tap)
                input.Jump = true;
            else
            {
                Vector2 d = TransformDirection(v->Move, viewInverse);
                // CrouchMove follows the speed of the finger and stops when it stops, while Move
                // below follows the distance from the anchor and goes on while the finger rests
                // off-centre.
                Vector2 c = Vector2(0.003f * d.X, -0.003f * d.Y) * (ms / dt) * MathHelpers::Pow(d.Length(), 0.175f);
                input.CrouchMove.X += c.X;
                input.CrouchMove.Z += c.Y;
                Vector2 o = TransformDirection(v->AnchorOffset, viewInverse);
                float k = viewArea != nullptr ? viewArea->GlobalScale() : 1.0f;
                // The inner and outer limits are 20% and 100% of the range: with r = 30 they are 6
                // and 30. Y is negated because down on the screen means backwards.
                input.Move.X += DeadZone(o.X * k, 0.2f * r, r);
                input.Move.Z += DeadZone(-o.Y * k, 0.2f * r, r);
            }
        }

        if (Game::MovePadWidget* buttons = gui->MoveButtonsWidget())
        {
            Vector3 direction = buttons->Direction();
            bool jump = buttons->IsCenterTapped();
            // The flag changes only on actual use, since the widget may be present while another
            // device is playing.
            if (direction != Vector3(0.0f, 0.0f, 0.0f) || jump)
                isControlledByTouch = true;
            input.Move += direction;
            input.CrouchMove += direction;
            input.Jump = input.Jump || jump;
        }

        std::optional<TouchGesture> w = lookPad != nullptr ? lookPad->TouchInput() : std::nullopt;
        if (w)
        {
            isControlledByTouch = true;
            // Unlike the view area, this pad turns the view in every look mode, and a tap on it
            // jumps.
            if (w->InputType == TouchInputType::Tap)
                input.Jump = true;
            else if (w->InputType == TouchInputType::Drag)
                input.Look += DragLook(TransformDirection(w->Move, viewInverse), ls, dt);
        }
    }
} // namespace Game
