#pragma once

// Work run in a child process that the test may kill (SIGKILL) at a chosen moment.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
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
        {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the work failed in the child";
        }
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    }

    // Whether a system call of the process (at its entry) changes files: it writes, truncates,
    // flushes to the disk, creates, renames or deletes. Writes to the standard streams, pipes and
    // sockets (the log, wake-ups of the game's threads) do not count.
    inline bool ChangesFiles(pid_t process, const __ptrace_syscall_info& call)
    {
        const auto& args = call.entry.args;
        auto opensForChange = [](std::uint64_t flags)
        { return (flags & (O_CREAT | O_TRUNC)) != 0 || (flags & O_ACCMODE) != O_RDONLY; };
        switch (call.entry.nr)
        {
            case SYS_write:
            case SYS_pwrite64:
            case SYS_writev:
            case SYS_pwritev:
            case SYS_pwritev2:
            case SYS_ftruncate:
            case SYS_fsync:
            case SYS_fdatasync:
            case SYS_fallocate:
            case SYS_sync_file_range:
            case SYS_sendfile:
            case SYS_copy_file_range:
            {
                const std::uint64_t written = call.entry.nr == SYS_copy_file_range ? args[2] : args[0];
                if (written <= 2)
                    return false;
                struct stat target{};
                const std::string link = "/proc/" + std::to_string(process) + "/fd/" + std::to_string(written);
                return stat(link.c_str(), &target) == 0 && (S_ISREG(target.st_mode) || S_ISDIR(target.st_mode));
            }
            case SYS_truncate:
            case SYS_renameat:
            case SYS_renameat2:
            case SYS_unlinkat:
            case SYS_mkdirat:
            case SYS_linkat:
#ifdef SYS_rename
            // The older calls that some machines still have beside the *at forms.
            case SYS_rename:
            case SYS_unlink:
            case SYS_rmdir:
            case SYS_mkdir:
            case SYS_creat:
            case SYS_link:
#endif
                return true;
#ifdef SYS_open
            case SYS_open:
                return opensForChange(args[1]);
#endif
            case SYS_openat:
                return opensForChange(args[2]);
            default:
                return false;
        }
    }

    // Runs the work in a child process, counting the system calls by which it changes files
    // (ChangesFiles), and kills it (SIGKILL) just before the one that would follow the first
    // killAfter of them: the work has then done exactly killAfter file operations. Never kills when
    // killAfter is negative. Answers how many file operations the child did, so that a run without
    // a kill gives the length of the whole chain of operations. The kill point depends only on what
    // the work does, never on how fast it runs.
    inline std::int64_t RunInChildUntilFileOperation(const std::function<void()>& work, std::int64_t killAfter)
    {
        pid_t child = fork();
        if (child == 0)
        {
            alarm(120);
            if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                _exit(4);
            raise(SIGSTOP);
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
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        if (!WIFSTOPPED(status))
        {
            ADD_FAILURE() << "the child could not be traced";
            return 0;
        }
        EXPECT_EQ(ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL), 0);
        std::int64_t operations = 0;
        int deliver = 0;
        for (;;)
        {
            if (ptrace(PTRACE_SYSCALL, child, nullptr, deliver) != 0)
            {
                ADD_FAILURE() << "the traced child could not be resumed";
                ::kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return operations;
            }
            deliver = 0;
            if (waitpid(child, &status, 0) != child)
            {
                ADD_FAILURE() << "the traced child was lost";
                return operations;
            }
            if (WIFEXITED(status) || WIFSIGNALED(status))
                break;
            if (!WIFSTOPPED(status))
                continue;
            if (WSTOPSIG(status) != (SIGTRAP | 0x80))
            {
                // A signal meant for the child (its alarm, a fault): passed on.
                deliver = WSTOPSIG(status);
                continue;
            }
            __ptrace_syscall_info call{};
            if (ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof call), &call) <= 0 ||
                call.op != PTRACE_SYSCALL_INFO_ENTRY || !ChangesFiles(child, call))
                continue;
            if (operations == killAfter)
            {
                // Stopped at the entry: the operation never runs.
                ::kill(child, SIGKILL);
                while (waitpid(child, &status, 0) == child && !WIFEXITED(status) && !WIFSIGNALED(status))
                    ptrace(PTRACE_CONT, child, nullptr, 0);
                return operations;
            }
            ++operations;
        }
        if (WIFEXITED(status))
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the work failed in the child";
        else
            ADD_FAILURE() << "the child died of signal " << WTERMSIG(status);
        return operations;
    }
} // namespace GameTests
