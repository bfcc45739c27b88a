#pragma once

#include <array>
#include <cstdint>

namespace Game
{
    // The screen that creates or edits a player of the world being played. For now only the input
    // devices a player can choose from, which the game views also hand out; the screen itself comes
    // with the player.
    class PlayerEditScreen
    {
    public:
        // The device groups of the device picker (WidgetInputDevices masks): keyboard with mouse, the
        // four game pads and the VR controllers.
        static constexpr std::array<std::int32_t, 6> InputDeviceChoices{0x21, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};
    };
} // namespace Game
