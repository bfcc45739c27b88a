#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"

namespace Game
{
    // What the user asked of the player in one frame. For now only the camera controls, which the
    // orbit camera turns and zooms with; the movement, actions and toggles come with the player.
    struct PlayerInput
    {
        // The look as gathered from every device, before the player's restrictions.
        Engine::Vector2 CameraLook;
        // The movement as gathered, before the restrictions.
        Engine::Vector3 CameraMove;
        // The crouching movement as gathered, before the restrictions.
        Engine::Vector3 CameraCrouchMove;
    };

    // Turns the user's devices into the player's input record once per frame. For now only the
    // record itself; the device readers come with the player.
    class PlayerInputComponent : public Entities::Component
    {
    public:
        PlayerInput& Input() { return input; }
        const PlayerInput& Input() const { return input; }
        void Input(const PlayerInput& value) { input = value; }
        // Whether head-mounted stereo input is in use. No such device exists on this platform.
        bool IsVrActive() const { return false; }

    private:
        PlayerInput input;
    };
} // namespace Game
