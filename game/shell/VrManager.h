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
    // VR-aware code runs unchanged against it. Matrices answer all zeros (not the identity), so a
    // caller that multiplies with one sees zeros rather than an unchanged value.
    class VrManager
    {
    public:
        // The state of one controller: twelve raw 32-bit values (packet number, buttons, axes).
        struct ControllerState
        {
            std::array<std::uint32_t, 12> Values{};
        };

        static bool IsVrAvailable() { return false; }
        static bool IsVrStarted() { return false; }
        static std::shared_ptr<Engine::RenderTarget> VrRenderTarget() { return nullptr; }

        static Engine::Matrix HmdMatrix() { return Engine::Matrix::Zero; }
        static Engine::Matrix HmdMatrixInverted() { return Engine::Matrix::Zero; }
        static Engine::Vector3 HmdPosition() { return Engine::Vector3(0.0f); }
        static Engine::Matrix HmdLastMatrix() { return Engine::Matrix::Zero; }
        static Engine::Matrix HmdLastMatrixInverted() { return Engine::Matrix::Zero; }
        static Engine::Vector3 HmdLastPosition() { return Engine::Vector3(0.0f); }
        static Engine::Vector2 HmdMatrixYpr() { return Engine::Vector2(0.0f, 0.0f); }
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
        static Engine::Vector2 GetStickPosition(int, float) { return Engine::Vector2(0.0f, 0.0f); }
        // Present even without a runtime: callers that test presence see a touchpad at rest.
        static std::optional<Engine::Vector2> GetTouchpadPosition(int, float) { return Engine::Vector2(0.0f, 0.0f); }
        static float GetTriggerPosition(int, float) { return 0.0f; }
        static bool IsButtonDown(int, int) { return false; }
        static bool IsButtonDownOnce(int, int) { return false; }
        static ControllerState GetControllerState(int) { return ControllerState{}; }
    };
} // namespace Game
