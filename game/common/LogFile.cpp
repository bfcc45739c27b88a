/*
 * Keeps one file stream behind one mutex, used both for appending log lines and for reading them
 * back. Open prepares the stream and stores it last; Write appends to it, ReadTail copies its
 * final bytes, and ReadTailLines splits that copy. The methods that touch the stream take the lock
 * themselves, while the helper Tail relies on its caller holding it.
 */
#include "game/common/LogFile.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/LogSinks.h"

#include <fstream>
#include <memory>
#include <mutex>

namespace Game
{
    namespace
    {
        std::mutex logLock;
        std::unique_ptr<std::fstream> stream;

        int64_t Length(std::fstream& s)
        {
            // A seek on a stream in a failed state does nothing, so the state is cleared first.
            // The position is left at the end.
            s.clear();
            s.seekg(0, std::ios::end);
            return static_cast<int64_t>(s.tellg());
        }

        // Reads from max(length - n, 0) to the end, then puts the position back at the end.
        std::string Tail(int32_t byteCount)
        {
            int64_t length = Length(*stream);
            int64_t start = length - byteCount;
            // With 100 bytes in the file, a count of 30 starts at 70 and a count of 200 starts at
            // 0; a negative count starts at 100 and so yields an empty text.
            if (start < 0 || byteCount < 0)
                start = byteCount < 0 ? length : 0;
            std::string text(static_cast<size_t>(length - start), '\0');
            stream->seekg(start);
            stream->read(text.data(), static_cast<std::streamsize>(text.size()));
            text.resize(static_cast<size_t>(stream->gcount()));
            // A short read sets the end and fail flags, which would make the following seek fail.
            stream->clear();
            stream->seekp(0, std::ios::end);
            return text;
        }
    } // namespace

    std::string LogFile::Path()
    {
        return Engine::FileStorage::CombinePaths(FolderName, FileName);
    }

    void LogFile::Open()
    {
        std::lock_guard<std::mutex> guard(logLock);
        if (stream)
            throw Engine::InvalidOperationException("The log file is already open.");
        try
        {
            Engine::FileStorage::CreateDirectory(FolderName);
        }
        catch (const std::exception& e)
        {
            Engine::Log::Error(std::string("Could not prepare the log folder: ") + e.what());
        }
        std::unique_ptr<std::fstream> file = Engine::FileStorage::OpenFile(Path(), 3);
        // A file of exactly MaxLength bytes is kept. For a longer one, the first handle is
        // released before the path is opened again.
        if (Length(*file) > MaxLength)
        {
            file.reset();
            file = Engine::FileStorage::OpenFile(Path(), 2);
        }
        file->clear();
        file->seekp(0, std::ios::end);
        // Stored last, so an exception from opening leaves the log closed and Open can be called
        // again.
        stream = std::move(file);
    }

    void LogFile::Close()
    {
        std::lock_guard<std::mutex> guard(logLock);
        stream.reset();
    }

    bool LogFile::IsOpen()
    {
        std::lock_guard<std::mutex> guard(logLock);
        return stream != nullptr;
    }

    void LogFile::Write(int32_t level, const std::string& message)
    {
        std::lock_guard<std::mutex> guard(logLock);
        if (!stream)
            return;
        // The engine's file sinks' line format; levels outside 0..4 get no prefix.
        std::string line = Engine::FormatLogLine(static_cast<Engine::LogType>(level), message, true);
        stream->clear();
        // A file stream has one position for reading and writing, so each line is explicitly
        // placed at the end.
        stream->seekp(0, std::ios::end);
        stream->write(line.data(), static_cast<std::streamsize>(line.size()));
        stream->flush();
    }

    std::string LogFile::ReadTail(int32_t byteCount)
    {
        std::lock_guard<std::mutex> guard(logLock);
        if (!stream)
            return std::string();
        return Tail(byteCount);
    }

    std::vector<std::string> LogFile::ReadTailLines(int32_t byteCount)
    {
        std::vector<std::string> lines;
        // ReadTail locks the mutex itself; holding it here too would lock a non-recursive mutex
        // twice. The splitting then works on a private copy.
        std::string text = ReadTail(byteCount);
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(std::move(line));
            // "a\r\n\r\nb\n" gives "a", "" and "b": blank lines are kept, but a final line break
            // adds no empty line.
            start = end + 1;
        }
        return lines;
    }
} // namespace Game
