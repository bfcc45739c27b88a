#pragma once

#include <optional>

#include "game/view/Camera.h"

namespace Game
{
    class TerrainSubsystem;

    // Looks at the body of the creature the view follows from a spot with a clear line of sight about
    // 6 away, chosen once per activation, towards which it glides.
    class ObserverCamera : public PerspectiveCamera
    {
    public:
        explicit ObserverCamera(GameViewWidget& gameWidget);

        // Starts at the previous camera's position and chooses the spot.
        void Activate(Camera& previousCamera) override;
        void Update(float dt) override;
        bool UsesMovementControls() override { return false; }
        bool IsEntityControlEnabled() override { return false; }

        // Of 36 directions around the target, rising at about 27 degrees, the one that lets the camera
        // farthest away (up to the distance) before a cell that cannot be seen through; the earliest of
        // equally far ones.
        Engine::Vector3 FindGoodCameraPosition(const Engine::Vector3& target, float distance) const;

        std::optional<Engine::Vector3> ChosenSpot() const { return chosenSpot; }

    private:
        // The centre of the target's body, or without a target the camera's own position.
        Engine::Vector3 TargetPoint() const;

        Engine::Vector3 position;
        std::optional<Engine::Vector3> chosenSpot;
    };
} // namespace Game
