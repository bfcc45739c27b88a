#pragma once

#include <memory>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/view/Camera.h"

namespace Engine
{
    class BatchRenderer2D;
}

namespace Game
{
    // Flies where the keys and the mouse send it (A and D sideways, W and S ahead and back, Shift
    // faster, Control slower) and draws a crosshair in the middle of the view. No view makes one by
    // itself: it is there to look around the world while working on the game.
    class DebugFlyCamera : public PerspectiveCamera
    {
    public:
        explicit DebugFlyCamera(GameViewWidget& gameWidget);
        ~DebugFlyCamera() override;

        void Activate(Camera& previousCamera) override;
        void Update(float dt) override;
        bool UsesMovementControls() override { return true; }
        bool IsEntityControlEnabled() override { return false; }

    private:
        std::unique_ptr<Engine::BatchRenderer2D> primitives;
        Engine::Vector3 position;
        Engine::Vector3 direction;
    };

    // Flies with the player's camera controls like a glider: its speed eases toward the controls',
    // turning banks it and looking up or down pitches it.
    class FlyCamera : public PerspectiveCamera
    {
    public:
        explicit FlyCamera(GameViewWidget& gameWidget);

        void Activate(Camera& previousCamera) override;
        void Update(float dt) override;
        bool UsesMovementControls() override { return true; }
        bool IsEntityControlEnabled() override { return false; }

        Engine::Vector3 Velocity() const { return velocity; }
        void Velocity(const Engine::Vector3& value) { velocity = value; }

    private:
        Engine::Vector3 position;
        Engine::Vector3 direction;
        Engine::Vector3 velocity;
        float rollRate = 0.0f;
        float pitchRate = 0.0f;
        float bank = 0.0f;
    };

    // Cruises by itself at height 120 toward +X, swinging from side to side along Z with the time.
    class FlyoverCamera : public PerspectiveCamera
    {
    public:
        explicit FlyoverCamera(GameViewWidget& gameWidget);

        void Activate(Camera& previousCamera) override;
        void Update(float dt) override;
        bool UsesMovementControls() override { return false; }
        bool IsEntityControlEnabled() override { return false; }

    private:
        Engine::Vector3 position;
    };

    // Jumps at random moments to a random place above the first player's spawn point and looks in a
    // random direction; now and then it also moves the time of day to a random point and saves the
    // world.
    class RandomHopCamera : public PerspectiveCamera
    {
    public:
        explicit RandomHopCamera(GameViewWidget& gameWidget);

        void Activate(Camera& previousCamera) override;
        void Update(float dt) override;
        bool UsesMovementControls() override { return false; }
        bool IsEntityControlEnabled() override { return false; }

        Engine::RandomGenerator& Random() { return random; }
        // Hops a second, on average.
        float HopRate() const { return hopRate; }

    private:
        bool Chance(float p) { return random.Float(0.0f, 1.0f) < p; }

        Engine::RandomGenerator random;
        float hopRate = 0.5f;
    };
} // namespace Game
