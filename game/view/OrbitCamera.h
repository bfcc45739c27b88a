#pragma once

#include "engine/math/Vector2.h"
#include "game/view/Camera.h"

namespace Game
{
    // Looks at the creature the view follows from a point on a sphere around it, which the player
    // turns and zooms with the camera controls; pulled in front of walls.
    class OrbitCamera : public PerspectiveCamera
    {
    public:
        // Lowest and highest elevation above the horizontal, radians (-20 and 70 degrees).
        static constexpr float MinElevation = -0.34906587f;
        static constexpr float MaxElevation = 1.2217306f;

        explicit OrbitCamera(GameViewWidget& gameWidget);

        // Starts from the previous camera's view; the orbit itself is kept from the last activation.
        void Activate(Camera& previousCamera) override;
        // Needs the view's player input and a target; without them the view stays.
        void Update(float dt) override;
        bool UsesMovementControls() override { return true; }
        bool IsEntityControlEnabled() override { return true; }

        // X the azimuth, Y the elevation, radians.
        Engine::Vector2 Angles() const { return angles; }
        // 2..16 from the target's eye point.
        float Distance() const { return distance; }

    private:
        // The glided position before the wall test.
        Engine::Vector3 position;
        Engine::Vector2 angles{0.0f, 0.5235988f};
        float distance = 6.0f;
    };
} // namespace Game
