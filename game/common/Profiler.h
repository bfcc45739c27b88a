#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Game
{
    // Averages samples over a period of timestamp ticks: each AddSample accumulates, and once the
    // period since the last average has passed the average is taken and the sums reset.
    class AverageMeter
    {
    public:
        explicit AverageMeter(float periodSeconds);
        void AddSample(float value);
        float Average() const { return average; }

        int64_t LastTime = 0;
        int64_t Period = 0;
        float Total = 0.0f;
        int32_t Count = 0;

    private:
        float average = 0.0f;
    };

    // The accumulated timings of one named section.
    class ProfilerSample
    {
    public:
        explicit ProfilerSample(std::string name) : Name(std::move(name)) {}

        std::string Name;
        AverageMeter CallsMeter{5.0f};
        AverageMeter TimeMeter{5.0f};
        int32_t Calls = 0;
        int64_t TotalTicks = 0;
        int64_t MaxTicks = 0;
    };

    // Times one code section: Start looks the section's sample up by name (creating it on first
    // use), Stop adds the elapsed ticks. The static members hold every sample and write the report.
    // Main thread only.
    struct Profiler
    {
        int64_t StartTime = 0;
        ProfilerSample* Sample = nullptr;

        static bool Enabled;

        void Start(const std::string& name);
        // InvalidOperationException when not started (or started while disabled).
        ProfilerSample& Stop();

        static int32_t MaxNameLength();
        // The samples sorted by name.
        static const std::vector<ProfilerSample*>& Samples();
        // Once per frame: feeds the meters and resets the per-frame counters.
        static void Update();
        static void AppendAverages(std::string& builder);
        static void AppendCurrent(std::string& builder);
        // Three significant digits and a unit (s, ms, us, ns).
        static void AppendTime(std::string& builder, float seconds);
        static void AppendMilliseconds(std::string& builder, float seconds);

        static constexpr const char* SecondsUnit = " s";
        static constexpr const char* MillisecondsUnit = " ms";
        static constexpr const char* MicrosecondsUnit = " us";
        static constexpr const char* NanosecondsUnit = " ns";
        static constexpr const char* CallsUnit = " calls";
    };
} // namespace Game
