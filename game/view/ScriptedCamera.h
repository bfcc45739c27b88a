#pragma once

#include "game/view/Camera.h"

namespace Game
{
    // Looks at a set point from a position that glides straight towards a destination at a set speed,
    // never overshooting it. Its users set the four values together with its activation.
    class ScriptedCamera : public PerspectiveCamera
    {
    public:
        explicit ScriptedCamera(GameViewWidget& gameWidget);

        // Shows the previous view until the first update jumps to Position.
        void Activate(Camera& previousCamera) override;
        void Update(float dt) override;
        bool UsesMovementControls() override { return false; }
        bool IsEntityControlEnabled() override { return false; }

        Engine::Vector3 Position;
        // The point looked at; kept apart from Position by the users.
        Engine::Vector3 TargetPosition;
        Engine::Vector3 Destination;
        // Units per second; 0 holds a still shot.
        float Speed = 1.0f;
    };
} // namespace Game
