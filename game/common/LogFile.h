#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Game
{
    // The game's log in one text file of the user's storage. Opened once; each line gets a time
    // stamp and a level prefix and is flushed at once; a file that has passed 10 MiB is started
    // afresh when opened. Every operation may be called from any thread.
    class LogFile
    {
    public:
        static constexpr const char* FolderName = "data:Logs";
        static constexpr const char* FileName = "Game.log";
        static constexpr int64_t MaxLength = 10485760;

        // InvalidOperationException when already open. A folder that cannot be prepared is logged
        // and does not stop the file from opening; errors opening the file reach the caller.
        static void Open();
        // Closes the file; Write and the reads then do nothing until the next Open.
        static void Close();
        static bool IsOpen();
        // Appends one line at the level (0..4; other levels get no prefix); nothing when not open.
        static void Write(int32_t level, const std::string& message);
        // The last byteCount bytes (possibly from the middle of a line); empty when not open.
        static std::string ReadTail(int32_t byteCount);
        static std::vector<std::string> ReadTailLines(int32_t byteCount);

        static std::string Path();
    };
} // namespace Game
