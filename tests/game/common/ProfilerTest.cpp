/*
 * Checks the text form of measured times and the life of named samples. A profiler object starts
 * and stops a section, while the samples it feeds are static and outlive it; they add up until
 * Update hands the counts to the averages and clears them. The sections test relies on no other
 * samples existing in the process.
 */
#include "game/common/Profiler.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ProfilerTests
{
    using Game::Profiler;

    TEST(Profiler, AppendTime)
    {
        struct Case
        {
            float seconds;
            const char* text;
        };
        // Three significant digits, with the unit chosen by size: 0.0123 s becomes "12.3 ms" and
        // 0.00025 s becomes "250 us". Zero falls through to the smallest unit.
        for (const Case& c : std::vector<Case>{{0.5f, "500 ms"},
                                               {0.0123f, "12.3 ms"},
                                               {2.5f, "2.50 s"},
                                               {0.00000005f, "50.0 ns"},
                                               {0.0025f, "2.50 ms"},
                                               {0.00025f, "250 us"},
                                               {0.000001f, "1.00 us"},
                                               {0.0f, "0.00 ns"}})
        {
            std::string b;
            Profiler::AppendTime(b, c.seconds);
            EXPECT_EQ(b, c.text) << c.seconds;
        }
        std::string b;
        Profiler::AppendMilliseconds(b, 0.0125f);
        EXPECT_EQ(b, "12.500 ms");
    }

    TEST(Profiler, SectionsAccumulateAndReportInColumns)
    {
        Profiler p;
        EXPECT_THROW(p.Stop(), Engine::InvalidOperationException);
        p.Start("Terrain");
        auto& first = p.Stop();
        p.Start("Terrain");
        // Guarantees that one call lasts long enough for a nonzero tick count.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        auto& sample = p.Stop();
        EXPECT_EQ(&first, &sample);
        EXPECT_EQ(sample.Calls, 2);
        EXPECT_GE(sample.TotalTicks, sample.MaxTicks);
        EXPECT_GT(sample.MaxTicks, 0);
        p.Start("UI");
        p.Stop();
        EXPECT_EQ(Profiler::MaxNameLength(), 7);
        ASSERT_EQ(Profiler::Samples().size(), 2u);
        EXPECT_EQ(Profiler::Samples()[0]->Name, "Terrain");

        std::string current;
        Profiler::AppendCurrent(current);
        // The name column is the longest name plus two: 7 + 2 = 9.
        size_t ui = current.find("UI");
        ASSERT_NE(ui, std::string::npos);
        EXPECT_EQ(current.substr(ui, 9), "UI......."); // dots fill columns 3 to 9
        EXPECT_NE(current[ui + 9], '.');

        Profiler::Update();
        // Update clears the sample in place, so the reference taken earlier is still valid here.
        EXPECT_EQ(sample.Calls, 0);
        EXPECT_EQ(sample.TotalTicks, 0);
        EXPECT_EQ(sample.CallsMeter.Average(), 2.0f); // the first sample is averaged at once
        std::string averages;
        Profiler::AppendAverages(averages);
        EXPECT_NE(averages.find("Terrain..2.00 calls"), std::string::npos) << averages;

        Profiler::Enabled = false;
        Profiler off;
        off.Start("Other");
        // While disabled, Start attaches no sample, so Stop fails as it does without a Start.
        EXPECT_EQ(off.Sample, nullptr);
        EXPECT_THROW(off.Stop(), Engine::InvalidOperationException);
        // The flag is static; left off, it would stop later tests in this process from measuring.
        Profiler::Enabled = true;
    }
} // namespace ProfilerTests
