/*
 * Keeps the frame values on a monotonic clock, runs delayed actions and limits the frame rate.
 * BeginFrame shifts the current values to the previous ones, takes a new start time and then runs
 * the due actions; EndFrame measures the work since that start, advances FrameIndex and sleeps if
 * a limit is set. The queued actions, sampling sums and limiter budget are shared between these
 * calls without a lock, while the clock's zero is set under a once flag.
 */
#include "engine/platform/Time.h"

#include <chrono>
#include <climits>
#include <mutex>
#include <cmath>
#include <thread>
#include <vector>

namespace Engine
{
    namespace
    {
        using Clock = std::chrono::steady_clock;

        struct DelayedAction
        {
            double Time;
            int FrameIndex;
            std::function<void()> Action;
        };

        std::int64_t firstTimestamp = 0;
        std::once_flag firstTimestampOnce;

        double sampleTime = 0.0;
        int sampleFrameIndex = 0;
        float cpuTimeSum = 0.0f;
        float limiterBudget = 0.0f;
        std::vector<DelayedAction>& DelayedActions()
        {
            static std::vector<DelayedAction> actions;
            return actions;
        }

        std::int64_t Timestamp()
        {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
        }
    }

    std::int64_t Time::RealTimeTicks()
    {
        // Read before call_once, so that the call which sets the zero returns exactly 0.
        std::int64_t now = Timestamp();
        std::call_once(firstTimestampOnce, [now] {
            firstTimestamp = now;
        });
        return now - firstTimestamp;
    }

    std::int64_t Time::TicksPerSecond()
    {
        return 1000000000;
    }

    double Time::RealTime()
    {
        return static_cast<double>(RealTimeTicks()) / static_cast<double>(TicksPerSecond());
    }

    bool Time::IsTimeCrossed(double time)
    {
        return PreviousFrameStartTime < time && time <= FrameStartTime;
    }

    // Compares m, the last boundary at or before this frame's start, with the start of the frame
    // before. With period 0.5, offset 0, start 1.02 and duration 0.03, m is 1.0 and 0.99 < 1.0
    // gives true. A period of 0 makes m NaN, which the negated test turns into false.
    bool Time::PeriodicEvent(double period, double offset)
    {
        double d = FrameStartTime - offset;
        double m = std::floor(d / period) * period;
        if (!(d >= m))
            return false;
        return d - FrameDuration < m;
    }

    void Time::QueueTimeDelayedExecution(double time, std::function<void()> action)
    {
        // The -1 marks the trigger that is not in use; BeginFrame tests for values of at least 0.
        DelayedActions().push_back({time, -1, std::move(action)});
    }

    void Time::QueueFrameIndexDelayedExecution(int frameIndex, std::function<void()> action)
    {
        DelayedActions().push_back({-1.0, frameIndex, std::move(action)});
    }

    void Time::Sleep(double seconds)
    {
        // Whole units of 100 ns, clamped to 0..2^63 (NaN gives 0).
        double t = std::trunc(seconds * 10000000.0);
        if (!(t > 0.0))
            return;
        // Converting 2^63 or more to a signed 64-bit integer is undefined, so the limit is tested
        // first.
        std::int64_t units = t >= 9223372036854775808.0 ? INT64_MAX : static_cast<std::int64_t>(t);
        // Whole seconds and the rest, so that the largest values do not overflow the duration.
        std::int64_t wholeSeconds = units / 10000000;
        std::int64_t rest = units % 10000000;
        if (wholeSeconds > 0)
            std::this_thread::sleep_for(std::chrono::seconds(wholeSeconds));
        if (rest > 0)
            std::this_thread::sleep_for(std::chrono::nanoseconds(rest * 100));
    }

    float Time::LimiterBudget()
    {
        return limiterBudget;
    }

    void Time::LimiterBudget(float value)
    {
        limiterBudget = value;
    }

    void Time::BeginFrame()
    {
        double now = RealTime();
        PreviousFrameDuration = FrameDuration;
        FrameDuration = static_cast<float>(now - FrameStartTime);
        PreviousFrameStartTime = FrameStartTime;
        FrameStartTime = now;

        // The averages divide by the frames since the last sample: 60 frames in 1.02 seconds give
        // 0.017.
        if (FrameStartTime >= sampleTime + 1.0)
        {
            float n = static_cast<float>(FrameIndex - sampleFrameIndex);
            AverageFrameDuration = static_cast<float>(FrameStartTime - sampleTime) / n;
            AverageCpuFrameDuration = cpuTimeSum / n;
            sampleTime = FrameStartTime;
            cpuTimeSum = 0.0f;
            sampleFrameIndex = FrameIndex;
        }

        auto& actions = DelayedActions();
        for (std::size_t i = 0; i < actions.size();)
        {
            const DelayedAction& record = actions[i];
            bool due = (record.Time >= 0.0 && FrameStartTime >= record.Time) ||
                       (record.FrameIndex >= 0 && FrameIndex >= record.FrameIndex);
            if (!due)
            {
                ++i;
                continue;
            }
            // The action is moved out and its record erased before the call, because the action
            // may queue more and reallocate the vector. The index stays, as the next record slides
            // into this slot. Records added by the action are reached by this same loop.
            std::function<void()> action = std::move(actions[i].Action);
            actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(i));
            action();
        }
    }

    void Time::EndFrame()
    {
        CpuFrameDuration = static_cast<float>(RealTime() - FrameStartTime);
        cpuTimeSum += CpuFrameDuration;
        FrameIndex += 1;

        if (MinimumFrameDuration > 0.0f)
        {
            float c = MinimumFrameDuration > 1.0f ? 1.0f : MinimumFrameDuration;
            // Frames longer than the limit shrink the budget and shorter ones grow it. With limit
            // 0.02, budget 0.02 and a last frame of 0.025 the new budget is 0.015; after 0.005 of
            // work the sleep is 0.010.
            float budget = (limiterBudget + c) - FrameDuration;
            if (budget < 0.0f)
                budget = 0.0f;
            else if (budget > 2.0f * c)
                budget = 2.0f * c;
            limiterBudget = budget;
            float elapsed = static_cast<float>(RealTime() - FrameStartTime);
            Sleep(static_cast<double>(budget - elapsed));
        }
    }
}
