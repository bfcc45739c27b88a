#pragma once

#include <cstdint>
#include <string>

namespace Engine
{
    // The platforms that data (for example the platform filters of layouts) can tell apart. The
    // member names are the platforms' text forms.
    enum class Platform : std::int32_t
    {
        Linux = 0,
    };

    // The platform the program runs on, and its text form.
    Platform RunningPlatform();
    std::string PlatformName();
} // namespace Engine
