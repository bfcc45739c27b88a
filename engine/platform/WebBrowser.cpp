/*
 * Opens http and https addresses by starting OpenerProgram with the address as its argument.
 * OpenUrl checks the address, copies the launcher under its mutex and calls it, or Spawn when none
 * is set. A refused address and a failed start are both logged and return false.
 */
#include "engine/platform/WebBrowser.h"

#include "engine/platform/Log.h"

#include <cctype>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Engine
{
    namespace
    {
        // Starts the program found on the path and reaps it on a thread of its own once it ends.
        bool Spawn(const std::vector<std::string>& arguments)
        {
            std::vector<char*> argv;
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            pid_t pid = 0;
            if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
                return false;
            std::thread([pid] {
                int status = 0;
                waitpid(pid, &status, 0);
            }).detach();
            return true;
        }

        std::mutex launcherMutex;
        WebBrowser::Launcher launcher;

        bool StartsWith(const std::string& text, const char* prefix)
        {
            std::size_t i = 0;
            for (; prefix[i]; ++i)
                if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
                    return false;
            return true;
        }
    }

    bool WebBrowser::IsOpenable(const std::string& url)
    {
        std::size_t hostStart = 0;
        if (StartsWith(url, "https://"))
            hostStart = 8;
        else if (StartsWith(url, "http://"))
            hostStart = 7;
        else
            return false;
        if (hostStart >= url.size() || url[hostStart] == '/')
            return false;
        for (char c : url)
        {
            auto u = static_cast<unsigned char>(c);
            // Refuses spaces as well as control characters; bytes of 0x80 and above pass.
            if (u <= 0x20 || u == 0x7F)
                return false;
        }
        return true;
    }

    bool WebBrowser::OpenUrl(const std::string& url)
    {
        if (!IsOpenable(url))
        {
            Log::Warning("Not opening \"" + url + "\": only http and https addresses are opened.");
            return false;
        }
        Launcher start;
        {
            // The lock covers only the copy, so a launcher may call SetLauncher without
            // deadlocking.
            std::lock_guard lock(launcherMutex);
            start = launcher;
        }
        std::vector<std::string> arguments = {OpenerProgram, url};
        bool started = start ? start(arguments) : Spawn(arguments);
        if (!started)
            Log::Warning("Could not start " + std::string(OpenerProgram) + " to open \"" + url + "\".");
        return started;
    }

    // An empty value brings back the default, Spawn. A call already under way keeps the copy it
    // took.
    void WebBrowser::SetLauncher(Launcher value)
    {
        std::lock_guard lock(launcherMutex);
        launcher = std::move(value);
    }
}
