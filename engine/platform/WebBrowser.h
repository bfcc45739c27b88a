#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine
{
    // Opens a web address in the system's browser: only http and https addresses, handed to
    // xdg-open as one argument of an argument vector (never through a shell), without waiting for
    // it. Anything else is refused and written to the log.
    class WebBrowser
    {
    public:
        // The program that opens addresses.
        static constexpr const char* OpenerProgram = "xdg-open";

        // Whether the address may be opened: http:// or https:// (in any case) with a host, and no
        // white space or control characters anywhere in it.
        static bool IsOpenable(const std::string& url);
        // True when the opener was started for the address.
        static bool OpenUrl(const std::string& url);

        // Starts a program with its argument vector (the program's name first); true when it
        // started. Tests put their own in place of the real one; null restores it.
        using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;
        static void SetLauncher(Launcher launcher);
    };
}
