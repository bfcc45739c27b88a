#include "game/shell/VrManager.h"

#include "engine/math/MathHelpers.h"

#include <algorithm>
#include <cmath>

namespace Game
{
    namespace
    {
        std::optional<VrManager::SimulatedDevice>& Device()
        {
            static std::optional<VrManager::SimulatedDevice> device;
            return device;
        }

        bool ValidController(int controller)
        {
            return controller == 0 || controller == 1;
        }

        bool Bit(std::uint32_t mask, int button)
        {
            return button >= 0 && button < 32 && (mask >> button & 1u) != 0;
        }

        float CutDeadZone(float value, float deadZone)
        {
            float magnitude = std::fabs(value);
            if (magnitude <= deadZone || deadZone >= 1.0f)
                return 0.0f;
            return std::copysign(Engine::MathHelpers::Saturate((magnitude - deadZone) / (1.0f - deadZone)), value);
        }
    } // namespace

    void VrManager::Simulate(std::optional<SimulatedDevice> device)
    {
        Device() = device;
    }

    VrManager::SimulatedDevice* VrManager::Simulated()
    {
        return Device() ? &*Device() : nullptr;
    }

    Engine::Matrix VrManager::HmdMatrix()
    {
        return Simulated() ? Simulated()->HeadPose : Engine::Matrix::Zero;
    }

    Engine::Vector2 VrManager::HmdMatrixYpr()
    {
        if (!Simulated())
            return Engine::Vector2(0.0f, 0.0f);
        Engine::Vector3 f = Simulated()->HeadPose.Forward();
        return Engine::Vector2(std::atan2(-f.X, -f.Z), std::asin(std::clamp(f.Y, -1.0f, 1.0f)));
    }

    Engine::Vector2 VrManager::GetStickPosition(int controller, float deadZone)
    {
        if (!Simulated() || !ValidController(controller))
            return Engine::Vector2(0.0f, 0.0f);
        Engine::Vector2 s = Simulated()->Sticks[static_cast<std::size_t>(controller)];
        return Engine::Vector2(CutDeadZone(s.X, deadZone), CutDeadZone(s.Y, deadZone));
    }

    bool VrManager::IsButtonDown(int controller, int button)
    {
        return Simulated() && ValidController(controller) &&
               Bit(Simulated()->Held[static_cast<std::size_t>(controller)], button);
    }

    bool VrManager::IsButtonDownOnce(int controller, int button)
    {
        return Simulated() && ValidController(controller) &&
               Bit(Simulated()->Pressed[static_cast<std::size_t>(controller)], button);
    }
} // namespace Game
