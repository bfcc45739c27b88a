#pragma once

#include <cstdint>

namespace Engine
{
    // The buttons of both pointer devices (the single mouse and the indexed mice).
    enum class MouseButton : std::int32_t
    {
        Left = 0,
        Right = 1,
        Middle = 2,
        Extra1 = 3,
        Extra2 = 4,
    };

    // The number of members of MouseButton: the length of every per-button table.
    inline constexpr int MouseButtonCount = 5;
}
