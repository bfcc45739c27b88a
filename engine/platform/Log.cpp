/*
 * Passes each message that reaches the minimum level to the registered sinks and keeps the latest
 * formatted lines in memory for `RecentText` and `RecentLines`. One mutex guards the sink list and
 * the kept text. The sink count and the minimum level are atomics, so `Write` can turn a message
 * away without taking the lock.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "engine/platform/LogSinks.h"

namespace Engine
{
    namespace
    {
        struct LogState
        {
            std::mutex lock;
            std::vector<std::shared_ptr<ILogSink>> sinks{std::make_shared<ConsoleLogSink>()};
            // Mirrors `sinks.size()` for the check made without the lock; it starts at 1 for the
            // console sink and is stored again after every change to the list.
            std::atomic<std::size_t> count{1};
            std::atomic<int> minimum{static_cast<int>(LogType::Information)};
            // The latest formatted lines; trimmed back to RecentKept once it holds twice as much.
            std::string recent;
        };

        constexpr std::size_t RecentKept = 0x40000;

        LogState& LogData()
        {
            static LogState state;
            return state;
        }
    } // namespace

    void Log::Write(LogType type, std::string_view message)
    {
        LogState& state = LogData();
        // With no sinks the message is not kept in the recent text either.
        if (state.count.load(std::memory_order_relaxed) == 0)
            return;
        if (static_cast<int>(type) < state.minimum.load(std::memory_order_relaxed))
            return;
        std::string text(message);
        std::string line = FormatLogLine(type, text, true);
        std::lock_guard lock(state.lock);
        state.recent += line;
        // Trimming only at twice the kept size means the front is erased once per 0x40000 or so
        // characters, not on every write.
        if (state.recent.size() > 2 * RecentKept)
            state.recent.erase(0, state.recent.size() - RecentKept);
        // Sinks run with the lock held, so they are called one at a time and must not call back
        // into `Write` or the sink functions, which would lock the same mutex again.
        for (const auto& sink : state.sinks)
        {
            // An error in one sink is swallowed so that the others still get the message and the
            // caller is not disturbed.
            try
            {
                sink->Log(type, text);
            }
            catch (...)
            {
            }
        }
    }

    LogType Log::MinimumLogType()
    {
        return static_cast<LogType>(LogData().minimum.load(std::memory_order_relaxed));
    }

    void Log::MinimumLogType(LogType value)
    {
        LogData().minimum.store(static_cast<int>(value), std::memory_order_relaxed);
    }

    void Log::AddLogSink(std::shared_ptr<ILogSink> sink)
    {
        LogState& state = LogData();
        std::lock_guard lock(state.lock);
        // Compares pointers, so adding the same sink twice does not log twice.
        if (std::find(state.sinks.begin(), state.sinks.end(), sink) == state.sinks.end())
            state.sinks.push_back(std::move(sink));
        state.count.store(state.sinks.size(), std::memory_order_relaxed);
    }

    void Log::RemoveLogSink(const std::shared_ptr<ILogSink>& sink)
    {
        LogState& state = LogData();
        std::lock_guard lock(state.lock);
        auto found = std::find(state.sinks.begin(), state.sinks.end(), sink);
        if (found != state.sinks.end())
            state.sinks.erase(found);
        state.count.store(state.sinks.size(), std::memory_order_relaxed);
    }

    void Log::RemoveAllLogSinks()
    {
        LogState& state = LogData();
        std::lock_guard lock(state.lock);
        state.sinks.clear();
        state.count.store(0, std::memory_order_relaxed);
    }

    std::string Log::RecentText(std::size_t maxCharacters)
    {
        LogState& state = LogData();
        std::lock_guard lock(state.lock);
        const std::string& recent = state.recent;
        if (recent.size() <= maxCharacters)
            return recent;
        // Whole lines: from the first line that starts within the last maxCharacters.
        std::size_t start = recent.size() - maxCharacters;
        // Starting inside a line, skip to the next one. For "ab\ncd\n" and a limit of 4, the start
        // 2 follows 'b', so it moves to 3 and "cd\n" is returned. If no further line starts, the
        // result is empty.
        if (start > 0 && recent[start - 1] != '\n')
        {
            std::size_t next = recent.find('\n', start);
            start = next == std::string::npos ? recent.size() : next + 1;
        }
        return recent.substr(start);
    }

    std::vector<std::string> Log::RecentLines(std::size_t maxCharacters)
    {
        std::string text = RecentText(maxCharacters);
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size())
        {
            // Blank lines are kept as empty strings, but a final newline adds none: "a\n\nb\n"
            // gives "a", "" and "b".
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
} // namespace Engine
