/*
 * Answers small questions about the system and the keyboard, using uname for the former and the
 * engine's key state for the latter.
 */
#include "game/shell/DeviceQueries.h"

#include <sys/utsname.h>

#include <mutex>

#include "engine/platform/Key.h"
#include "engine/platform/Keyboard.h"

namespace Game
{
    const std::string& DeviceQueries::DeviceModel()
    {
        // The static's initializer runs once, even with several threads calling, so the returned
        // reference stays valid.
        static const std::string model = []
        {
            utsname name{};
            return ::uname(&name) == 0 ? std::string(name.machine) : std::string();
        }();
        return model;
    }

    std::string DeviceQueries::SystemVersion()
    {
        utsname name{};
        if (::uname(&name) != 0)
            return std::string();
        return std::string(name.sysname) + " " + name.release;
    }

    bool KeyboardState::IsEitherKeyDown()
    {
        return Engine::Keyboard::IsKeyDown(static_cast<Engine::Key>(15)) ||
               Engine::Keyboard::IsKeyDown(static_cast<Engine::Key>(0));
    }
} // namespace Game
