#pragma once

#include "game/view/Camera.h"

namespace Game
{
    class CreatureHub;
    class TerrainSubsystem;

    // Looks at the creature the view follows from behind and above it, gliding after it and pulled in
    // front of walls.
    class ThirdPersonCamera : public PerspectiveCamera
    {
    public:
        explicit ThirdPersonCamera(GameViewWidget& gameWidget);

        // Glides from the previous camera's position.
        void Activate(Camera& previousCamera) override;
        // Without a target the view stays.
        void Update(float dt) override;
        bool UsesMovementControls() override { return false; }
        bool IsEntityControlEnabled() override { return true; }

        // The point 0.9 of the body's height above the body's position.
        static Engine::Vector3 TargetEyePoint(const CreatureHub& target);
        // The camera position on the way from the eye point towards the position, pulled in front of
        // the first opaque cell that lies on the way or within 0.6 beyond it, but never nearer to the
        // eye point than 0.2; the position itself when nothing is in the way.
        static Engine::Vector3 PullInFrontOfWalls(const TerrainSubsystem& terrain, const Engine::Vector3& eyePoint,
                                                  const Engine::Vector3& position);

    private:
        // The glided position before the wall test.
        Engine::Vector3 position;
    };
} // namespace Game
