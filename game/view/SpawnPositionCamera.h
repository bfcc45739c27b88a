#pragma once

#include "game/view/Camera.h"

namespace Game
{
    // Looks from the player's spawn position horizontally along +X: the view before the player's
    // creature exists, which needs neither a target nor values set from outside.
    class SpawnPositionCamera : public PerspectiveCamera
    {
    public:
        explicit SpawnPositionCamera(GameViewWidget& gameWidget);

        void Activate(Camera& previousCamera) override;
        // Reads the spawn position anew every time; a view without a player record stays.
        void Update(float dt) override;
        bool UsesMovementControls() override { return false; }
        bool IsEntityControlEnabled() override { return false; }
    };
} // namespace Game
