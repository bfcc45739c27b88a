#pragma once

// Work run in a child process that the test may kill (SIGKILL) at a chosen moment.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace GameTests
{
    // Runs the work in a child process and kills it after the time given (never when negative);
    // answers how long it ran.
    inline std::chrono::microseconds RunInChild(const std::function<void()>& work, std::int64_t killAfter)
    {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        pid_t child = fork();
        if (child == 0)
        {
            alarm(120);
            close(ready[0]);
            char byte = 1;
            (void)!write(ready[1], &byte, 1);
            try
            {
                work();
            }
            catch (...)
            {
                _exit(3);
            }
            _exit(0);
        }
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        auto start = std::chrono::steady_clock::now();
        if (killAfter >= 0)
        {
            std::this_thread::sleep_for(std::chrono::microseconds(killAfter));
            ::kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status))
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the work failed in the child";
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    }
} // namespace GameTests
