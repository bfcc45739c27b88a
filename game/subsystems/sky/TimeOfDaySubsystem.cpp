/*
 * Computes where in its cycle the world's day stands and answers questions about it for other
 * code. Load derives the four phase starts from the time of the year, and the interval and
 * midpoint methods work from those starts on demand. TimeOfDay reads the game clock, or takes a
 * phase midpoint if the settings hold the time, and Update feeds the result to GetPeriod to store
 * the current quarter. The methods that use the clock or the settings go through gameInfo, so Load
 * has to run before them. The text and colour lookups are static and depend only on the time
 * passed in.
 */
#include "game/subsystems/sky/TimeOfDaySubsystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"

#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/common/IntervalUtils.h"
#include "game/subsystems/sky/SeasonSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        constexpr const char* OffsetKey = "TimeOfDayOffset";
    }

    void TimeOfDaySubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        gameInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        // The seasons belong to every world that has a day cycle.
        Container()->FindSubsystem<SeasonSubsystem>(true);
        timeOfDayOffset = values.GetBoundedValue(OffsetKey, 0.0, -WorldLimits::MaxDayOffset, WorldLimits::MaxDayOffset);
        // Needs gameInfo from above, because the time of the year is read through it. The phase
        // starts are not saved but derived again at each load.
        UpdateDayPhases();
    }

    void TimeOfDaySubsystem::Save(Entities::ValueTree& values)
    {
        Entities::Subsystem::Save(values);
        values.SetValue(OffsetKey, timeOfDayOffset);
    }

    void TimeOfDaySubsystem::Update(float)
    {
        // Recomputed from the clock rather than advanced by the step, so values given to the
        // Period setters last only until the next update.
        GetPeriod(TimeOfDay(), period, periodFraction);
    }

    float TimeOfDaySubsystem::DayInterval() const
    {
        return IntervalUtils::Interval(dayStart, duskStart);
    }

    float TimeOfDaySubsystem::DuskInterval() const
    {
        return IntervalUtils::Interval(duskStart, nightStart);
    }

    float TimeOfDaySubsystem::NightInterval() const
    {
        return IntervalUtils::Interval(nightStart, dawnStart);
    }

    float TimeOfDaySubsystem::DawnInterval() const
    {
        return IntervalUtils::Interval(dawnStart, dayStart);
    }

    float TimeOfDaySubsystem::Midday() const
    {
        return IntervalUtils::Interpolate(dayStart, duskStart, 0.5f);
    }

    float TimeOfDaySubsystem::Middusk() const
    {
        return IntervalUtils::Interpolate(duskStart, nightStart, 0.5f);
    }

    float TimeOfDaySubsystem::Midnight() const
    {
        // The night runs across the end of the day: from 0.8 to 0.2 its middle is the turn of the
        // day, not 0.5.
        return IntervalUtils::Interpolate(nightStart, dawnStart, 0.5f);
    }

    float TimeOfDaySubsystem::Middawn() const
    {
        return IntervalUtils::Interpolate(dawnStart, dayStart, 0.5f);
    }

    double TimeOfDaySubsystem::CalculateDay(double time) const
    {
        // Equals time / 1200 + offset + dayStart. With no offset and dayStart at 0.3, time 600
        // gives day 0.8.
        return (time + (timeOfDayOffset + static_cast<double>(dayStart)) * DayDuration) / DayDuration;
    }

    float TimeOfDaySubsystem::CalculateTimeOfDay(double time) const
    {
        double day = CalculateDay(time);
        // floor rounds down for negative days too, so day -0.25 gives 0.75 and not -0.25.
        double fraction = day - std::floor(day);
        // The loaded times and offsets keep the day finite; were it not, the time of day would be
        // a NaN that no period, light level or sky colour can be found for.
        return std::isfinite(fraction) ? static_cast<float>(fraction) : 0.0f;
    }

    double TimeOfDaySubsystem::Day() const
    {
        return CalculateDay(gameInfo->TotalGameTime());
    }

    float TimeOfDaySubsystem::TimeOfDay() const
    {
        switch (gameInfo->WorldSettings->TimeOfDayMode)
        {
        case TimeOfDayMode::Cycle:
            return CalculateTimeOfDay(gameInfo->TotalGameTime());
        case TimeOfDayMode::Night:
            return Midnight();
        case TimeOfDayMode::Sunrise:
            return Middawn();
        case TimeOfDayMode::Sunset:
            return Middusk();
        default:
            return Midday();
        }
    }

    void TimeOfDaySubsystem::UpdateDayPhases()
    {
        // The day is longest in the middle of the first season.
        float longestDay =
            IntervalUtils::Interpolate(SeasonSubsystem::SeasonStarts[0], SeasonSubsystem::SeasonStarts[1], 0.5f);
        float y = gameInfo->WorldSettings->TimeOfYear;
        // The cosine is scaled from -1..1 to 0..1 and then to 0.2..0.4, so the day peaks when y
        // equals longestDay and is shortest half a year away.
        float day =
            (std::cos(2.0f * 3.1415927f * IntervalUtils::Normalize(y - longestDay)) * 0.5f + 0.5f) * 0.2f + 0.2f;
        // What the day and the fixed 0.4 of night leave is split evenly. A day of 0.4 gives
        // twilights of 0.1: dawn at 0.2, day at 0.3, dusk at 0.7, night at 0.8.
        float twilight = (1.0f - (day + 0.4f)) / 2.0f;
        dayStart = 0.3f;
        dawnStart = IntervalUtils::Add(dayStart, -twilight);
        duskStart = IntervalUtils::Add(dayStart, day);
        nightStart = IntervalUtils::Add(duskStart, twilight);
    }
    void TimeOfDaySubsystem::GetPeriod(float t, int& period, float& fraction)
    {
        // The last quarter is the fallback, since it has no following entry in PeriodStarts to
        // test against.
        period = 3;
        for (int k = 0; k < 3; ++k)
            if (IntervalUtils::IsBetween(t, PeriodStarts[k], PeriodStarts[k + 1]))
            {
                period = k;
                break;
            }
        // For t = 0.6 the period is 2 and the fraction (0.6 - 0.5) / 0.25 = 0.4.
        fraction = IntervalUtils::Interval(PeriodStarts[period], t) / 0.25f;
    }

    std::string TimeOfDaySubsystem::TimeText(float t)
    {
        static constexpr const char* names[4] = {"Night", "Morning", "Afternoon", "Evening"};
        int period = 0;
        float fraction = 0.0f;
        GetPeriod(t, period, fraction);
        // The middle half of a quarter gets no prefix: 0.05 is "Early Night", 0.6 plain
        // "Afternoon" and 0.95 "Late Evening".
        std::string prefix = fraction < 0.25f ? "Early " : fraction >= 0.75f ? "Late " : "";
        return prefix + names[period];
    }

    Engine::Color TimeOfDaySubsystem::TimeColor(float t)
    {
        // Read on first use; a failed read is tried again at the next call.
        static const std::vector<Engine::Color> colors = []
        {
            auto image = Engine::ContentCache::Get<std::shared_ptr<Engine::Image>>(TimeColorsName);
            if (!image || image->Pixels.empty())
                throw Engine::FormatException("The colour image of the times of the day has no pixels.");
            return image->Pixels;
        }();
        const int n = static_cast<int>(colors.size());
        // Rounding can reach n itself: with 4 pixels, t = 0.9 gives 4, which the clamp below
        // brings back to 3.
        const float index = Engine::MathHelpers::Round(t * static_cast<float>(n));
        // Clamped as a float, so that no time (not even a NaN) converts out of range.
        if (!(index > 0.0f))
            return colors.front();
        return colors[static_cast<std::size_t>(std::min(index, static_cast<float>(n - 1)))];
    }

} // namespace Game
