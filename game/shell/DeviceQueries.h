#pragma once

#include <string>

namespace Game
{
    // What the game asks about the machine it runs on.
    class DeviceQueries
    {
    public:
        // The hardware model identifier (the machine's architecture name, such as "x86_64"); the
        // empty text when the system cannot tell. Read once.
        static const std::string& DeviceModel();
        // The operating system's name and version, such as "Linux 6.1.0".
        static std::string SystemVersion();
    };

    // The state of two keys that some screens treat as one.
    class KeyboardState
    {
    public:
        // True while the engine key 15 or the engine key 0 (the back button) is down.
        static bool IsEitherKeyDown();
    };
} // namespace Game
