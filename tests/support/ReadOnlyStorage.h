#pragma once

// Storage mounted read-only, as a test sees it: the work runs on a thread of its own that sees the
// folder through a read-only bind mount in a mount namespace of that thread alone, which goes with
// the thread (no other thread or process sees it). Writes there fail as they do on read-only media
// (EROFS).

#include <sched.h>
#include <sys/mount.h>

#include <filesystem>
#include <functional>
#include <thread>

namespace Tests
{
    // False, with nothing run, where the process may not make such a mount (it needs the right to
    // mount).
    inline bool OnReadOnlyStorage(const std::filesystem::path& folder, const std::function<void()>& work)
    {
        bool mounted = false;
        std::thread thread(
            [&]
            {
                // The thread's own copy of the mounts, none of whose changes reach the others.
                if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                    return;
                if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                    mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                    return;
                mounted = true;
                work();
            });
        thread.join();
        return mounted;
    }
} // namespace Tests
