/*
 * Checks that an address is an absolute http or https URI with a host, then hands it to xdg-open.
 * Open builds the argument vector and passes it to Launcher when one is set, otherwise to Spawn. A
 * true result from Spawn means that the program started, not that a page opened.
 */
#include "engine/platform/UrlLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/platform/Uri.h"

extern char** environ;

namespace Engine
{
    bool UrlLauncher::IsOpenable(const std::string& url)
    {
        for (char c : url)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return false;
        std::optional<Uri> uri = Uri::TryCreate(url);
        if (!uri || !uri->IsAbsoluteUri())
            return false;
        return (uri->Scheme() == "http" || uri->Scheme() == "https") && !uri->Host().empty();
    }

    bool UrlLauncher::Open(const std::string& url)
    {
        if (!IsOpenable(url))
            return false;
        std::vector<std::string> arguments{"xdg-open", url};
        if (auto launcher = Launcher)
            return launcher(arguments);
        return Spawn(arguments);
    }

    bool UrlLauncher::Spawn(const std::vector<std::string>& arguments)
    {
        if (arguments.empty())
            return false;
        std::vector<char*> argv;
        // The pointers refer to the caller's strings, which must stay unchanged until posix_spawnp
        // returns.
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // The argument array must end with a null pointer.
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        // The child is reaped when it ends so that it leaves no zombie behind.
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
        return true;
    }
}
