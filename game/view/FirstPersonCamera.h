#pragma once

#include "game/view/Camera.h"

namespace Game
{
    // Looks through the eyes of the creature the view follows: the view the player plays with.
    class FirstPersonCamera : public PerspectiveCamera
    {
    public:
        explicit FirstPersonCamera(GameViewWidget& gameWidget);

        // Starts from the previous camera's view.
        void Activate(Camera& previousCamera) override;
        // The creature model's eye position and orientation; without a target the view stays.
        void Update(float dt) override;
        bool UsesMovementControls() override { return false; }
        bool IsEntityControlEnabled() override { return true; }
    };
} // namespace Game
