#pragma once

#include <string>

#include "engine/math/Color.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class WorldInfoSubsystem;

    // The day cycle: the world's total game time turned into a time of day (a fraction 0..1 of a day
    // of 1200 game seconds) and a day count, with dawn, day, dusk and night whose lengths follow the
    // time of the year. Phase positions are fractions of the day on a circle, 0 and 1 being the same
    // moment. The world settings can hold the time of day at the middle of one phase. Each update
    // also notes the quarter of the day the time of day lies in (night, morning, afternoon, evening)
    // and how far into it.
    class TimeOfDaySubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        // The content name of the image whose pixels, in row order, are the colours of the day from
        // midnight round to the next.
        static constexpr const char* TimeColorsName = "Textures/Sky/TimeOfDay";

        // Game seconds of one day.
        static constexpr double DayDuration = 1200.0;

        // Finds the world information and the seasons (required), reads the offset and computes the
        // phases from the time of the year; a later change of the time of the year takes effect at
        // the next load.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

        int UpdateOrder() const override { return 0; }
        // The quarter of the day and the fraction of it for the time of day now.
        void Update(float dt) override;
        // The quarter (0..3) of the last update, and how far into it (0..1).
        int Period() const { return period; }
        void Period(int value) { period = value; }
        float PeriodFraction() const { return periodFraction; }
        void PeriodFraction(float value) { periodFraction = value; }

        float DawnStart() const { return dawnStart; }
        void DawnStart(float value) { dawnStart = value; }
        float DayStart() const { return dayStart; }
        void DayStart(float value) { dayStart = value; }
        float DuskStart() const { return duskStart; }
        void DuskStart(float value) { duskStart = value; }
        float NightStart() const { return nightStart; }
        void NightStart(float value) { nightStart = value; }
        // Days added to the clock; saved with the world.
        double TimeOfDayOffset() const { return timeOfDayOffset; }
        void TimeOfDayOffset(double value) { timeOfDayOffset = value; }

        float DayInterval() const;
        float DuskInterval() const;
        float NightInterval() const;
        float DawnInterval() const;
        float Midday() const;
        float Middusk() const;
        float Midnight() const;
        float Middawn() const;

        // The day count at a total game time; time 0 with no offset is the start of the day phase.
        double CalculateDay(double time) const;
        // Its fractional part, 0..1 (also for negative times).
        float CalculateTimeOfDay(double time) const;
        // The day count now.
        double Day() const;
        // The time of day now: the running cycle, or the middle of the phase that the world settings
        // hold it at (1 midday, 2 midnight, 3 middawn, 4 middusk; other values midday).
        float TimeOfDay() const;

        // The four quarters of the day, from midnight: the quarter (0..3) that holds t and how far
        // into it t lies (0..1).
        static constexpr float PeriodStarts[4] = {0.0f, 0.25f, 0.5f, 0.75f};
        static void GetPeriod(float t, int& period, float& fraction);
        // The time of day in words: the quarter's name, "Early" in its first quarter and "Late" in
        // its last.
        static std::string TimeText(float t);
        // The colour of the time of day t: the pixel of the day's colour image nearest t times the
        // number of its pixels (the last one for t = 1). The image is read once, from the content.
        static Engine::Color TimeColor(float t);

        // The phases for the world settings' time of the year: the night always lasts 0.4 of a day,
        // the day 0.2 to 0.4 (longest at 0.125 of the year), the two twilights share the rest, and
        // dawn ends at 0.3.
        void UpdateDayPhases();

    private:
        WorldInfoSubsystem* gameInfo = nullptr;
        float dawnStart = 0.0f;
        float dayStart = 0.0f;
        float duskStart = 0.0f;
        float nightStart = 0.0f;
        double timeOfDayOffset = 0.0;
        int period = 0;
        float periodFraction = 0.0f;
    };
} // namespace Game
