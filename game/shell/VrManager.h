#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace Engine
{
    class RenderTarget;
}

namespace Game
{
    // The game's front to a head-mounted display and its two hand controllers. This platform has no
    // VR runtime, so every query answers that nothing is there and every operation does nothing;
    // VR-aware code runs unchanged against it, and tests drive it with a simulated device. Matrices answer all zeros
    // (not the identity), so a caller that multiplies with one sees zeros rather than an unchanged value.
    class VrManager
    {
    public:
        // The state of one controller: twelve raw 32-bit values (packet number, buttons, axes).
        struct ControllerState
        {
            std::array<std::uint32_t, 12> Values{};
        };

        // A headset and two controllers that tests stand in for a runtime: while one is set, VR counts
        // as available and started and the queries answer its state.
        struct SimulatedDevice
        {
            // The head's pose in the tracking space.
            Engine::Matrix HeadPose = Engine::Matrix::Identity;
            std::array<Engine::Vector2, 2> Sticks{};
            // One bit per button index: held now, and pressed in this frame.
            std::array<std::uint32_t, 2> Held{};
            std::array<std::uint32_t, 2> Pressed{};
        };
        // None: no VR, as on this platform without a runtime.
        static void Simulate(std::optional<SimulatedDevice> device);
        static SimulatedDevice* Simulated();

        static bool IsVrAvailable() { return Simulated() != nullptr; }
        static bool IsVrStarted() { return Simulated() != nullptr; }
        static std::shared_ptr<Engine::RenderTarget> VrRenderTarget() { return nullptr; }

        static Engine::Matrix HmdMatrix();
        static Engine::Matrix HmdMatrixInverted() { return Engine::Matrix::Zero; }
        static Engine::Vector3 HmdPosition() { return HmdMatrix().Translation(); }
        static Engine::Matrix HmdLastMatrix() { return Engine::Matrix::Zero; }
        static Engine::Matrix HmdLastMatrixInverted() { return Engine::Matrix::Zero; }
        static Engine::Vector3 HmdLastPosition() { return Engine::Vector3(0.0f); }
        // The head's yaw and pitch in radians.
        static Engine::Vector2 HmdMatrixYpr();
        static Engine::Vector2 HmdLastMatrixYpr() { return Engine::Vector2(0.0f, 0.0f); }

        static void Initialize() {}
        static void StartVr() {}
        static void StopVr() {}
        static void WaitGetPoses() {}
        static void SubmitEyeTexture(const Engine::RenderTarget&, const Engine::RenderTarget&) {}

        static Engine::Matrix GetEyeToHeadTransform(int) { return Engine::Matrix::Zero; }
        static Engine::Matrix GetProjectionMatrix(int, float, float) { return Engine::Matrix::Zero; }
        static bool IsControllerPresent(int) { return false; }
        static Engine::Matrix GetControllerMatrix(int) { return Engine::Matrix::Zero; }
        // Each axis with the dead zone cut off and the rest stretched to the full range.
        static Engine::Vector2 GetStickPosition(int controller, float deadZone);
        // Present even without a runtime: callers that test presence see a touchpad at rest.
        static std::optional<Engine::Vector2> GetTouchpadPosition(int, float) { return Engine::Vector2(0.0f, 0.0f); }
        static float GetTriggerPosition(int, float) { return 0.0f; }
        static bool IsButtonDown(int controller, int button);
        static bool IsButtonDownOnce(int controller, int button);
        static ControllerState GetControllerState(int) { return ControllerState{}; }
    };
} // namespace Game
