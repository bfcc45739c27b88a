#include "engine/platform/LogSinks.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"

namespace Engine
{
    namespace
    {
        const char* Prefix(LogType type)
        {
            switch (static_cast<int>(type))
            {
            case 0:
                return "DEBUG: ";
            case 1:
            case 2:
                return "INFO: ";
            case 3:
                return "WARNING: ";
            case 4:
                return "ERROR: ";
            default:
                return "";
            }
        }

        const char* const separator = " ";

        // The local date and time; the console shows the time of day only.
        std::string Timestamp(bool withDate)
        {
            auto now = std::chrono::system_clock::now();
            std::time_t seconds = std::chrono::system_clock::to_time_t(now);
            int milliseconds = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
            std::tm local{};
            localtime_r(&seconds, &local);
            char buffer[64];
            if (withDate)
                std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                              local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds);
            else
                std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                              local.tm_sec, milliseconds);
            return buffer;
        }
    }

    std::string FormatLogLine(LogType type, const std::string& message, bool withDate)
    {
        std::string line = Timestamp(withDate);
        line += separator;
        line += Prefix(type);
        line += message;
        line += '\n';
        return line;
    }

    void ConsoleLogSink::Log(LogType type, const std::string& message)
    {
        if (type < MinimumLogType)
            return;
        std::string line = FormatLogLine(type, message, false);
        // Each line goes out at once, also where the output is a pipe or a file, so that what was
        // logged is there to read while the game runs and after a crash.
        std::FILE* out = type == LogType::Error ? stderr : stdout;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fflush(out);
    }

    StreamLogSink::StreamLogSink(std::unique_ptr<std::iostream> stream) : stream(std::move(stream))
    {
        if (!this->stream)
            throw ArgumentNullException("stream");
        this->stream->seekp(0, std::ios::end);
        if (!*this->stream)
            throw IOException("The log stream cannot seek.");
    }

    StreamLogSink::~StreamLogSink() = default;

    void StreamLogSink::Log(LogType type, const std::string& message)
    {
        if (type < MinimumLogType)
            return;
        if (!stream)
            throw InvalidOperationException("The log stream is closed.");
        std::string line = FormatLogLine(type, message, true);
        stream->write(line.data(), static_cast<std::streamsize>(line.size()));
        stream->flush();
        if (!*stream)
            throw IOException("Writing to the log stream failed.");
    }

    void StreamLogSink::Dispose()
    {
        stream.reset();
    }

    FileLogSink::FileLogSink(std::string path) : path(std::move(path))
    {
    }

    FileLogSink::~FileLogSink() = default;

    void FileLogSink::Open()
    {
        streamSink.reset();
        streamSink = std::make_unique<StreamLogSink>(FileStorage::OpenFile(path, 3));
    }

    void FileLogSink::Log(LogType type, const std::string& message)
    {
        try
        {
            // An open file that was deleted takes writes without failing here, so a vanished file
            // is noticed before writing and created again.
            if (!streamSink || !FileStorage::FileExists(path))
                Open();
            streamSink->Log(type, message);
        }
        catch (...)
        {
            try
            {
                if (!FileStorage::FileExists(path))
                {
                    Open();
                    streamSink->Log(type, message);
                }
            }
            catch (...)
            {
            }
        }
    }

    void FileLogSink::Dispose()
    {
        streamSink.reset();
    }
}
