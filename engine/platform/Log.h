#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/TextFormat.h"

namespace Engine
{
    enum class LogType : int
    {
        Debug = 0,
        Verbose = 1,
        Information = 2,
        Warning = 3,
        Error = 4,
    };

    // A destination of log messages. Sinks are always called under the log's lock, one message at a
    // time; a sink must not log from inside `Log`.
    class ILogSink
    {
    public:
        virtual ~ILogSink() = default;
        virtual void Log(LogType type, const std::string& message) = 0;
    };

    // The engine's static logger. Any thread may log. Messages below `MinimumLogType` are dropped,
    // the rest go to every sink in registration order. The default sink writes to the console.
    class Log
    {
    public:
        static void Write(LogType type, std::string_view message);

        static LogType MinimumLogType();
        static void MinimumLogType(LogType value);

        // Appends the sink unless it is already registered.
        static void AddLogSink(std::shared_ptr<ILogSink> sink);
        // Removes the sink's first occurrence; the sink is not released.
        static void RemoveLogSink(const std::shared_ptr<ILogSink>& sink);
        static void RemoveAllLogSinks();

        // The latest lines written, as the sinks format them with the date, at most that many bytes
        // of them (whole lines only, newest last); the log keeps the last 256 KiB or so.
        static std::string RecentText(std::size_t maxCharacters);
        static std::vector<std::string> RecentLines(std::size_t maxCharacters);

#define CW_LOG_LEVEL(Name)                                                                                             \
    static void Name(std::string_view message)                                                                         \
    {                                                                                                                  \
        Write(LogType::Name, message);                                                                                 \
    }                                                                                                                  \
    static void Name(const char* message)                                                                              \
    {                                                                                                                  \
        Write(LogType::Name, message);                                                                                 \
    }                                                                                                                  \
    static void Name(const std::string& message)                                                                       \
    {                                                                                                                  \
        Write(LogType::Name, message);                                                                                 \
    }                                                                                                                  \
    template <typename T>                                                                                              \
    requires(!std::is_convertible_v<const T&, std::string_view>) static void Name(const T& object)                     \
    {                                                                                                                  \
        Write(LogType::Name, TextFormat::ToText(object));                                                              \
    }                                                                                                                  \
    template <typename A0, typename... A> static void Name(std::string_view format, const A0& arg0, const A&... args)  \
    {                                                                                                                  \
        Write(LogType::Name, TextFormat::Format(format, arg0, args...));                                               \
    }

        CW_LOG_LEVEL(Debug)
        CW_LOG_LEVEL(Verbose)
        CW_LOG_LEVEL(Information)
        CW_LOG_LEVEL(Warning)
        CW_LOG_LEVEL(Error)
#undef CW_LOG_LEVEL
    };
} // namespace Engine
