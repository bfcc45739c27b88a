/*
 * Reports Linux as the fixed platform and maps it to its text name, with an empty fallback.
 */
#include "engine/platform/RunningPlatform.h"

namespace Engine
{
    Platform RunningPlatform()
    {
        return Platform::Linux;
    }

    std::string PlatformName()
    {
        switch (RunningPlatform())
        {
        case Platform::Linux:
            return "Linux";
        }
        return std::string();
    }
} // namespace Engine
