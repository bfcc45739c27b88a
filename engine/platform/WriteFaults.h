#pragma once

#include <functional>
#include <string>

namespace Engine
{
    // A way for tests to make the device refuse writes, as a full disk or a read-only folder does:
    // the savers of the game's files (the chunk store files and the atomically replaced files) ask
    // it before each write and each flush to the disk. The answer is an errno value (ENOSPC, EROFS,
    // ...) that the write then fails with, or 0 to let it through. Nothing is injected unless a
    // test sets a rule; the rule may be called from any thread.
    class WriteFaults
    {
    public:
        using Rule = std::function<int(const std::string& storagePath)>;

        // Replaces the rule; an empty rule injects nothing.
        static void Set(Rule rule);
        // The errno value that a write to the file at the storage path fails with, or 0.
        static int Check(const std::string& storagePath);
    };
} // namespace Engine
