#pragma once

#include "game/view/Camera.h"

namespace Game
{
    // Keeps the view of the camera it replaced, unchanged, while the player keeps control of the
    // creature.
    class FrozenCamera : public PerspectiveCamera
    {
    public:
        explicit FrozenCamera(GameViewWidget& gameWidget);

        void Activate(Camera& previousCamera) override;
        void Update(float dt) override;
        bool UsesMovementControls() override { return false; }
        bool IsEntityControlEnabled() override { return true; }
    };
} // namespace Game
