#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine
{
    // Opens a web address in the desktop's browser: `xdg-open` started with an argument vector (never
    // through a shell), and only for absolute http and https addresses without control characters.
    class UrlLauncher
    {
    public:
        // True when the address may be handed to the browser.
        static bool IsOpenable(const std::string& url);
        // Starts the browser for the address; false when the address is refused or nothing started.
        static bool Open(const std::string& url);

        // Starts a program from its argument vector (the first entry is looked up in PATH) and does
        // not wait for it; false when it could not be started. Tests put a recorder in its place so
        // that no browser ever starts.
        static inline std::function<bool(const std::vector<std::string>& arguments)> Launcher;
        // The default launcher: posix_spawnp, with the child reaped in the background.
        static bool Spawn(const std::vector<std::string>& arguments);
    };
}
