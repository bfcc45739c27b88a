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
            std::atomic<std::size_t> count{1};
            std::atomic<int> minimum{static_cast<int>(LogType::Information)};
        };

        LogState& State()
        {
            static LogState state;
            return state;
        }
    }

    void Log::Write(LogType type, std::string_view message)
    {
        LogState& state = State();
        if (state.count.load(std::memory_order_relaxed) == 0)
            return;
        if (static_cast<int>(type) < state.minimum.load(std::memory_order_relaxed))
            return;
        std::string text(message);
        std::lock_guard lock(state.lock);
        for (const auto& sink : state.sinks)
        {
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
        return static_cast<LogType>(State().minimum.load(std::memory_order_relaxed));
    }

    void Log::MinimumLogType(LogType value)
    {
        State().minimum.store(static_cast<int>(value), std::memory_order_relaxed);
    }

    void Log::AddLogSink(std::shared_ptr<ILogSink> sink)
    {
        LogState& state = State();
        std::lock_guard lock(state.lock);
        if (std::find(state.sinks.begin(), state.sinks.end(), sink) == state.sinks.end())
            state.sinks.push_back(std::move(sink));
        state.count.store(state.sinks.size(), std::memory_order_relaxed);
    }

    void Log::RemoveLogSink(const std::shared_ptr<ILogSink>& sink)
    {
        LogState& state = State();
        std::lock_guard lock(state.lock);
        auto found = std::find(state.sinks.begin(), state.sinks.end(), sink);
        if (found != state.sinks.end())
            state.sinks.erase(found);
        state.count.store(state.sinks.size(), std::memory_order_relaxed);
    }

    void Log::RemoveAllLogSinks()
    {
        LogState& state = State();
        std::lock_guard lock(state.lock);
        state.sinks.clear();
        state.count.store(0, std::memory_order_relaxed);
    }
}
