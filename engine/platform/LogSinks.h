#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "engine/platform/Log.h"

namespace Engine
{
    // One log line as the sinks write it: the local time ("2026-12-16 19:40:00.123" with the date,
    // the time of day alone without), a space, the level's prefix ("DEBUG: ", "INFO: ", "WARNING: ",
    // "ERROR: "; none for other values), the message and a line feed.
    std::string FormatLogLine(LogType type, const std::string& message, bool withDate);

    // Timestamped lines to standard output; `Error` to standard error; each line flushed.
    class ConsoleLogSink : public ILogSink
    {
    public:
        void Log(LogType type, const std::string& message) override;
        void Dispose() {}

        LogType MinimumLogType = LogType::Debug;
    };

    // Timestamped UTF-8 lines appended to a stream, flushed after every line. The sink owns the
    // stream; the constructor positions it at its end and fails on a stream that cannot seek.
    class StreamLogSink : public ILogSink
    {
    public:
        explicit StreamLogSink(std::unique_ptr<std::iostream> stream);
        ~StreamLogSink() override;
        void Log(LogType type, const std::string& message) override;
        // Closes the stream.
        void Dispose();

        LogType MinimumLogType = LogType::Debug;

    private:
        std::unique_ptr<std::iostream> stream;
    };

    // Writes to a file given by a storage path, opened on the first message and opened again when
    // the file vanished. Never reports a failure: a message that cannot be written is dropped.
    class FileLogSink : public ILogSink
    {
    public:
        explicit FileLogSink(std::string path);
        ~FileLogSink() override;
        void Log(LogType type, const std::string& message) override;
        void Dispose();

    private:
        void Open();

        std::string path;
        std::unique_ptr<StreamLogSink> streamSink;
    };

    // Writes nothing.
    class NullLogSink : public ILogSink
    {
    public:
        void Log(LogType, const std::string&) override {}
        void Dispose() {}

        LogType MinimumLogType = LogType::Debug;
    };
}
