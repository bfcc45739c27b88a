/*
 * Times named code sections and writes the results as text. Start and Stop add elapsed ticks to a
 * per-name record in one shared registry, and Update feeds those sums to the averaging meters and
 * then zeroes them. AppendCurrent reads the raw sums, so it must run before Update to show the
 * frame just timed, while AppendAverages reads the meters and can run on either side of it.
 * Nothing here locks the registry.
 */
#include "game/common/Profiler.h"

#include "game/common/TextBuilderNumbers.h"

#include "engine/core/Exceptions.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_map>

namespace Game
{
    namespace
    {
        // The high-resolution timestamp: ticks of the monotonic clock, which counts from boot.
        int64_t Timestamp()
        {
            return static_cast<int64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        }
        // Inverts the clock's period: a period of 1/1000000000 s gives 1000000000 ticks per
        // second.
        constexpr int64_t TicksPerSecond =
            std::chrono::steady_clock::period::den / std::chrono::steady_clock::period::num;

        // inOrder owns the samples; the other two containers hold plain pointers to them. The
        // samples sit behind unique_ptr so that their addresses stay put when the vector grows,
        // which running profilers rely on.
        struct Registry
        {
            std::unordered_map<std::string, ProfilerSample*> byName;
            std::vector<std::unique_ptr<ProfilerSample>> inOrder; // creation order
            std::vector<ProfilerSample*> sorted;
            int32_t maxNameLength = 0;
            bool sortNeeded = false;
        };

        // Built on the first call, so it is ready whenever the first section starts.
        Registry& GetRegistry()
        {
            static Registry registry;
            return registry;
        }

        // Pads the current line up to a column counted from lineStart. With column 12 and 4
        // characters written it adds 8 dots; text at or past the column still gets one dot, which
        // also keeps a negative count out of the size_t cast.
        void AppendDots(std::string& builder, size_t lineStart, int32_t column)
        {
            int32_t length = static_cast<int32_t>(builder.size() - lineStart);
            builder.append(static_cast<size_t>(std::max(column - length, 1)), '.');
        }
    } // namespace

    bool Profiler::Enabled = true;

    // LastTime starts at 0, so once the clock reads at least Period the first sample closes a
    // period by itself.
    AverageMeter::AverageMeter(float periodSeconds)
        : Period(static_cast<int64_t>(periodSeconds * static_cast<float>(TicksPerSecond)))
    {
    }

    void AverageMeter::AddSample(float value)
    {
        // The sample is added before the time check, so Count is at least 1 when the average is
        // taken.
        Total += value;
        Count += 1;
        int64_t now = Timestamp();
        if (now < LastTime + Period)
            return;
        average = Total / static_cast<float>(Count);
        Total = 0.0f;
        Count = 0;
        LastTime = now;
    }

    // Starting again before Stop replaces the earlier start, whose time is then not counted.
    void Profiler::Start(const std::string& name)
    {
        if (!Enabled)
        {
            StartTime = 0;
            Sample = nullptr;
            return;
        }
        Registry& r = GetRegistry();
        auto it = r.byName.find(name);
        if (it == r.byName.end())
        {
            r.inOrder.push_back(std::make_unique<ProfilerSample>(name));
            it = r.byName.emplace(name, r.inOrder.back().get()).first;
            r.sorted.push_back(it->second);
            r.maxNameLength = std::max(r.maxNameLength, static_cast<int32_t>(name.size()));
            // Sorting waits until Samples is called, so a new section costs no sort while it is
            // being timed.
            r.sortNeeded = true;
        }
        Sample = it->second;
        // Read last, so that the lookup and a first-use allocation stay out of the measured time.
        StartTime = Timestamp();
    }

    ProfilerSample& Profiler::Stop()
    {
        if (Sample == nullptr)
            throw Engine::InvalidOperationException("Profiler was not started.");
        // The clock is read before the totals are updated, which keeps that work out of the
        // result.
        int64_t elapsed = Timestamp() - StartTime;
        ProfilerSample& sample = *Sample;
        sample.TotalTicks += elapsed;
        sample.MaxTicks = std::max(sample.MaxTicks, elapsed);
        sample.Calls += 1;
        // Each Start allows one Stop; a second one finds null and throws.
        Sample = nullptr;
        return sample;
    }

    int32_t Profiler::MaxNameLength()
    {
        return GetRegistry().maxNameLength;
    }

    // Returns the live list, not a copy: a section started later for the first time is appended to
    // it, unsorted until the next call.
    const std::vector<ProfilerSample*>& Profiler::Samples()
    {
        Registry& r = GetRegistry();
        if (r.sortNeeded)
        {
            std::sort(r.sorted.begin(), r.sorted.end(),
                      [](const ProfilerSample* a, const ProfilerSample* b) { return a->Name < b->Name; });
            r.sortNeeded = false;
        }
        return r.sorted;
    }

    // A section that did not run still feeds zeros, so its averages fall instead of keeping the
    // last busy value. MaxTicks therefore covers just the time since the previous Update.
    void Profiler::Update()
    {
        float ticksPerSecond = static_cast<float>(TicksPerSecond);
        for (const auto& sample : GetRegistry().inOrder)
        {
            sample->CallsMeter.AddSample(static_cast<float>(sample->Calls));
            sample->TimeMeter.AddSample(static_cast<float>(sample->TotalTicks) / ticksPerSecond);
            sample->Calls = 0;
            sample->TotalTicks = 0;
            sample->MaxTicks = 0;
        }
    }

    void Profiler::AppendAverages(std::string& builder)
    {
        int32_t w = MaxNameLength();
        for (const auto& sample : GetRegistry().inOrder)
        {
            size_t lineStart = builder.size();
            builder += sample->Name;
            AppendDots(builder, lineStart, w + 2);
            TextBuilderNumbers::AppendFloat(builder, sample->CallsMeter.Average(), 2);
            builder += CallsUnit;
            AppendDots(builder, lineStart, w + 11);
            AppendTime(builder, sample->TimeMeter.Average());
            builder += '\n';
        }
    }

    void Profiler::AppendCurrent(std::string& builder)
    {
        int32_t w = MaxNameLength();
        float ticksPerSecond = static_cast<float>(TicksPerSecond);
        for (const auto& sample : GetRegistry().inOrder)
        {
            size_t lineStart = builder.size();
            builder += sample->Name;
            AppendDots(builder, lineStart, w + 2);
            AppendTime(builder, static_cast<float>(sample->TotalTicks) / ticksPerSecond);
            builder += '\n';
        }
    }

    void Profiler::AppendTime(std::string& builder, float t)
    {
        struct Row
        {
            float threshold, multiplier;
            int decimals;
            const char* unit;
        };
        // Ordered from the largest threshold down, because the first match wins. For example
        // 0.0456 s fails 1 and 0.1, passes 0.01 and is written as 45.6 with one decimal in ms.
        static const Row rows[] = {
            {1.0f, 1.0f, 2, SecondsUnit},
            {0.1f, 1000.0f, 0, MillisecondsUnit},
            {0.01f, 1000.0f, 1, MillisecondsUnit},
            {0.001f, 1000.0f, 2, MillisecondsUnit},
            {0.0001f, 1e6f, 0, MicrosecondsUnit},
            {0.00001f, 1e6f, 1, MicrosecondsUnit},
            {0.000001f, 1e6f, 2, MicrosecondsUnit},
            {0.0000001f, 1e9f, 0, NanosecondsUnit},
            {0.00000001f, 1e9f, 1, NanosecondsUnit},
        };
        for (const Row& row : rows)
        {
            if (t >= row.threshold)
            {
                TextBuilderNumbers::AppendFloat(builder, t * row.multiplier, row.decimals);
                builder += row.unit;
                return;
            }
        }
        // Times below 0.00000001 s, zero and negative ones included, match no row and end up here.
        TextBuilderNumbers::AppendFloat(builder, t * 1e9f, 2);
        builder += NanosecondsUnit;
    }

    // Keeps to one unit whatever the size, unlike AppendTime, so values can be compared directly:
    // 0.0125 s is 12.5 ms.
    void Profiler::AppendMilliseconds(std::string& builder, float seconds)
    {
        TextBuilderNumbers::AppendFloat(builder, seconds * 1000.0f, 3);
        builder += MillisecondsUnit;
    }
} // namespace Game
