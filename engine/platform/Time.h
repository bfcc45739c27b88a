#pragma once

#include <cstdint>
#include <functional>

namespace Engine
{
    // The engine's frame clock. `BeginFrame` (a before-frame step of the window) and `EndFrame` (an
    // after-frame step) update the frame values; everything else reads them between the two, on the
    // main thread. `RealTime` may be read from any thread once the clock has started.
    class Time
    {
    public:
        // Index of the current frame; `EndFrame` adds 1.
        static inline int FrameIndex = 0;
        // `RealTime` at the start of the current and of the previous frame.
        static inline double FrameStartTime = 0.0;
        static inline double PreviousFrameStartTime = 0.0;
        // Seconds between the starts of the last two frames, and the same of the frame before.
        static inline float FrameDuration = 0.0f;
        static inline float PreviousFrameDuration = 0.0f;
        // Seconds from the start of the current frame to its `EndFrame`.
        static inline float CpuFrameDuration = 0.0f;
        // Means over the last sampling period of about one second.
        static inline float AverageFrameDuration = 0.0f;
        static inline float AverageCpuFrameDuration = 0.0f;
        // Frame-rate limit in seconds: 0 or less (or NaN) = no limit; values above 1 act as 1.
        static inline float MinimumFrameDuration = 0.0f;

        // Ticks since the clock's zero, which is the first query.
        static std::int64_t RealTimeTicks();
        static std::int64_t TicksPerSecond();
        // Seconds since the clock's zero.
        static double RealTime();

        // True when PreviousFrameStartTime < time <= FrameStartTime.
        static bool IsTimeCrossed(double time);
        // True in the frame in which a boundary offset + k * period was reached.
        static bool PeriodicEvent(double period, double offset);

        // Runs the action at the start of the first frame whose start time is at least `time`
        // (absolute, on RealTime's scale). Main thread only; the action must not be empty.
        static void QueueTimeDelayedExecution(double time, std::function<void()> action);
        // Runs the action at the start of the first frame whose index is at least `frameIndex`.
        static void QueueFrameIndexDelayedExecution(int frameIndex, std::function<void()> action);

        // Blocks the calling thread; zero, negative and NaN return at once.
        static void Sleep(double seconds);

        // The frame-rate limiter's sleep target in seconds, kept in 0..2 * limit.
        static float LimiterBudget();
        static void LimiterBudget(float value);

        static void BeginFrame();
        static void EndFrame();
    };
}
