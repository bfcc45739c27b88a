// The day cycle: the phases by the time of the year, the time of day and day count from the world's
// total game time, and the fixed modes of the world settings.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "entity/ValueTree.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/ShippedContent.h"

namespace TimeOfDaySubsystemTests
{
    using namespace Game;

    namespace
    {
        class TimeOfDaySubsystemTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                world = GameTests::BuildWorld({"UpdateSubsystem", "PlayerRegistrySubsystem", "GameClockSubsystem",
                                               "WorldInfoSubsystem", "SeasonSubsystem", "TimeOfDaySubsystem"});
                info = world->FindSubsystem<WorldInfoSubsystem>(true);
                day = world->FindSubsystem<TimeOfDaySubsystem>(true);
            }

            void TearDown() override { world->Dispose(); }

            void SetTimeOfYear(float timeOfYear)
            {
                info->WorldSettings->TimeOfYear = timeOfYear;
                day->UpdateDayPhases();
            }

            std::unique_ptr<Entities::EntityContainer> world;
            WorldInfoSubsystem* info = nullptr;
            TimeOfDaySubsystem* day = nullptr;
        };
    } // namespace

    TEST_F(TimeOfDaySubsystemTest, PhasesFollowTheTimeOfTheYear)
    {
        // The longest day, in the middle of the first season.
        SetTimeOfYear(0.125f);
        EXPECT_NEAR(day->DawnStart(), 0.2f, 1e-6f);
        EXPECT_NEAR(day->DayStart(), 0.3f, 1e-6f);
        EXPECT_NEAR(day->DuskStart(), 0.7f, 1e-6f);
        EXPECT_NEAR(day->NightStart(), 0.8f, 1e-6f);
        EXPECT_NEAR(day->Midday(), 0.5f, 1e-6f);
        EXPECT_NEAR(day->Middawn(), 0.25f, 1e-6f);
        EXPECT_NEAR(day->Middusk(), 0.75f, 1e-6f);
        // 0.8 + 0.2 wraps round to the start of the day circle.
        EXPECT_NEAR(std::fmod(day->Midnight() + 0.5f, 1.0f), 0.5f, 1e-6f);
        EXPECT_NEAR(day->DayInterval(), 0.4f, 1e-6f);
        EXPECT_NEAR(day->NightInterval(), 0.4f, 1e-6f);

        // The shortest day, half a year later: the twilights take what the day gives up.
        SetTimeOfYear(0.625f);
        EXPECT_NEAR(day->DawnStart(), 0.1f, 1e-6f);
        EXPECT_NEAR(day->DayStart(), 0.3f, 1e-6f);
        EXPECT_NEAR(day->DuskStart(), 0.5f, 1e-6f);
        EXPECT_NEAR(day->NightStart(), 0.7f, 1e-6f);
        EXPECT_NEAR(day->DawnInterval(), 0.2f, 1e-6f);
        EXPECT_NEAR(day->DuskInterval(), 0.2f, 1e-6f);

        // Every time of the year: the night is 0.4, each twilight 0.1 to 0.2, dawn ends at 0.3.
        for (float y = 0.0f; y < 1.0f; y += 0.05f)
        {
            SetTimeOfYear(y);
            EXPECT_NEAR(day->NightInterval(), 0.4f, 1e-5f) << y;
            EXPECT_NEAR(day->DawnInterval(), day->DuskInterval(), 1e-5f) << y;
            EXPECT_GE(day->DawnInterval(), 0.1f - 1e-5f);
            EXPECT_LE(day->DawnInterval(), 0.2f + 1e-5f);
            EXPECT_NEAR(day->DawnInterval() + day->DayInterval() + day->DuskInterval() + day->NightInterval(), 1.0f,
                        1e-5f);
        }
    }

    TEST_F(TimeOfDaySubsystemTest, TheCycleRunsOnTheWorldsTotalGameTime)
    {
        SetTimeOfYear(0.125f);
        // A new world starts where dawn ends.
        EXPECT_NEAR(day->TimeOfDay(), 0.3f, 1e-6f);
        EXPECT_NEAR(day->Day(), 0.3, 1e-6);
        info->TotalGameTime(600.0);
        EXPECT_NEAR(day->TimeOfDay(), 0.8f, 1e-6f);
        EXPECT_NEAR(day->Day(), 0.8, 1e-6);
        info->TotalGameTime(1200.0 * 3 + 240.0);
        EXPECT_NEAR(day->TimeOfDay(), 0.5f, 1e-5f);
        EXPECT_NEAR(day->Day(), 3.5, 1e-6);
        // The offset shifts the clock by whole or partial days.
        day->TimeOfDayOffset(0.25);
        EXPECT_NEAR(day->TimeOfDay(), 0.75f, 1e-5f);
        // Before the start of the world the time of day is still within the day.
        for (double time : {-1.0, -600.0, -1200.0, -123456.7})
        {
            float t = day->CalculateTimeOfDay(time);
            EXPECT_GE(t, 0.0f) << time;
            EXPECT_LE(t, 1.0f) << time;
        }
        EXPECT_NEAR(day->CalculateTimeOfDay(-1200.0 * 0.55 - 1200.0 * 2.5), 0.5f, 1e-5f);

        // The update of the world information advances the total game time.
        info->Update(2.5f);
        EXPECT_NEAR(info->TotalGameTime(), 1200.0 * 3 + 242.5, 1e-6);
    }

    TEST_F(TimeOfDaySubsystemTest, FixedModesHoldTheTimeOfDayWhileTheDaysGoOn)
    {
        SetTimeOfYear(0.625f);
        struct Case
        {
            int Mode;
            float Expected;
        };
        const Case cases[] = {
            {1, day->Midday()}, {2, day->Midnight()}, {3, day->Middawn()}, {4, day->Middusk()}, {7, day->Midday()}};
        for (const Case& c : cases)
        {
            info->WorldSettings->TimeOfDayMode = static_cast<Game::TimeOfDayMode>(c.Mode);
            for (double time : {0.0, 517.0, 9000.0})
            {
                info->TotalGameTime(time);
                EXPECT_EQ(day->TimeOfDay(), c.Expected) << c.Mode;
                EXPECT_NEAR(day->Day(), (time + 0.3 * 1200.0) / 1200.0, 1e-6);
            }
        }
        EXPECT_NEAR(day->Midnight(), 0.9f, 1e-6f);
    }

    TEST_F(TimeOfDaySubsystemTest, TheOffsetIsSavedWithTheWorld)
    {
        day->TimeOfDayOffset(0.375);
        Entities::ValueTree saved;
        day->Save(saved);
        day->TimeOfDayOffset(0.0);
        day->Load(saved);
        EXPECT_EQ(day->TimeOfDayOffset(), 0.375);
    }

    TEST(TimeOfDayPeriodsTest, TheQuartersOfTheDayAndTheirWords)
    {
        struct Case
        {
            float Time;
            int Period;
            float Fraction;
            const char* Text;
        };
        const Case cases[] = {
            {0.25f, 1, 0.0f, "Early Morning"}, {0.99f, 3, 0.96f, "Late Evening"}, {0.3f, 1, 0.2f, "Early Morning"},
            {0.45f, 1, 0.8f, "Late Morning"},  {0.35f, 1, 0.4f, "Morning"},       {0.0f, 0, 0.0f, "Early Night"},
            {0.6f, 2, 0.4f, "Afternoon"},      {1.0f, 0, 0.0f, "Early Night"},
        };
        for (const Case& c : cases)
        {
            int period = -1;
            float fraction = -1.0f;
            Game::TimeOfDaySubsystem::GetPeriod(c.Time, period, fraction);
            EXPECT_EQ(period, c.Period) << c.Time;
            EXPECT_NEAR(fraction, c.Fraction, 1e-4f) << c.Time;
            EXPECT_EQ(Game::TimeOfDaySubsystem::TimeText(c.Time), c.Text) << c.Time;
        }
    }

    TEST_F(TimeOfDaySubsystemTest, EachUpdateNotesTheQuarterOfTheDayAndHowFarIntoItTheTimeOfDayLies)
    {
        struct Case
        {
            float TimeOfYear;
            int Mode;
            double TotalGameTime;
            int Period;
            float Fraction;
        };
        // A new world's clock stands at 0.3, the end of dawn; a day lasts 1200 game seconds. At 0.625 of
        // the year midday is at 0.4 and middusk at 0.6.
        const Case cases[] = {
            {0.125f, 0, 0.0, 1, 0.2f},    {0.125f, 0, 240.0, 2, 0.0f}, {0.125f, 0, 540.0, 3, 0.0f},
            {0.125f, 0, 840.0, 0, 0.0f},  {0.125f, 0, 960.0, 0, 0.4f}, {0.125f, 0, 1140.0, 1, 0.0f},
            {0.625f, 1, 9000.0, 1, 0.6f}, {0.625f, 4, 0.0, 2, 0.4f},
        };
        for (const Case& c : cases)
        {
            SetTimeOfYear(c.TimeOfYear);
            info->WorldSettings->TimeOfDayMode = static_cast<Game::TimeOfDayMode>(c.Mode);
            info->TotalGameTime(c.TotalGameTime);
            day->Period(-1);
            day->Update(0.0f);
            EXPECT_EQ(day->Period(), c.Period) << c.TotalGameTime << " mode " << c.Mode;
            EXPECT_NEAR(day->PeriodFraction(), c.Fraction, 1e-4f) << c.TotalGameTime << " mode " << c.Mode;
        }
    }

    TEST(TimeOfDayColorsTest, TheColourOfATimeIsTheNearestPixelOfTheDaysColourImage)
    {
        Tests::AddShippedContent();
        auto image =
            Engine::ContentCache::Get<std::shared_ptr<Engine::Image>>(Game::TimeOfDaySubsystem::TimeColorsName);
        ASSERT_NE(image, nullptr);
        const std::vector<Engine::Color>& pixels = image->Pixels;
        const int n = static_cast<int>(pixels.size());
        ASSERT_EQ(n, 64);
        struct Case
        {
            float Time;
            int Pixel;
        };
        // t x 64 rounded (halves to even), then held within the image.
        const Case cases[] = {{0.0f, 0},      {1.0f, n - 1},   {0.5f, 32}, {0.49f, 31},   {0.5f / 64, 0},
                              {1.5f / 64, 2}, {0.995f, n - 1}, {-0.2f, 0}, {2.0f, n - 1}, {std::nanf(""), 0}};
        for (const Case& c : cases)
            EXPECT_EQ(Game::TimeOfDaySubsystem::TimeColor(c.Time), pixels[static_cast<std::size_t>(c.Pixel)]) << c.Time;

        // The day is bright and blue, the night dark, the evening red.
        auto brightness = [](Engine::Color c) { return c.R() + c.G() + c.B(); };
        Engine::Color midnight = Game::TimeOfDaySubsystem::TimeColor(0.0f);
        Engine::Color noon = Game::TimeOfDaySubsystem::TimeColor(0.5f);
        Engine::Color dusk = Game::TimeOfDaySubsystem::TimeColor(0.75f);
        EXPECT_GT(brightness(noon), 3 * brightness(midnight));
        EXPECT_GT(noon.B(), noon.R());
        EXPECT_GT(dusk.R(), dusk.B());
        EXPECT_EQ(Game::TimeOfDaySubsystem::TimeColor(1.0f), Game::TimeOfDaySubsystem::TimeColor(63.0f / 64));
    }

    // A world file whose offset is -1e308: the sum of the offset and the day's start overflowed to an
    // infinity and the time of day became a NaN, which the sky's light table was indexed with. The
    // offset is brought inside the days the game can count, and the time of day is a time of day.
    TEST(TimeOfDayLoadTest, AnOffsetFarOutOfRangeIsBoundedAndTheTimeOfDayStaysInsideTheDay)
    {
        for (const char* offset : {"-1e308", "1e308", "-1.7976931348623157e308"})
        {
            auto world = GameTests::BuildWorld(
                {"UpdateSubsystem", "PlayerRegistrySubsystem", "GameClockSubsystem", "WorldInfoSubsystem",
                 "SeasonSubsystem", "TimeOfDaySubsystem"},
                "data:Worlds/Test", "", nullptr,
                std::string(R"(<World Name="World"><Subsystems><Values Name="TimeOfDaySubsystem">)"
                            R"(<Value Name="TimeOfDayOffset" Type="double" Value=")") +
                    offset + R"("/></Values></Subsystems><Entities/></World>)");
            auto* day = world->FindSubsystem<TimeOfDaySubsystem>(true);
            EXPECT_EQ(std::fabs(day->TimeOfDayOffset()), WorldLimits::MaxDayOffset) << offset;
            float t = day->TimeOfDay();
            EXPECT_TRUE(t >= 0.0f && t <= 1.0f) << offset << ": " << t;
            EXPECT_TRUE(std::isfinite(day->Day())) << offset;
            world->Dispose();
        }
    }

    TEST_F(TimeOfDaySubsystemTest, AnOffsetSetOutOfRangeStillGivesATimeOfDay)
    {
        day->TimeOfDayOffset(-1.0e308);
        float t = day->TimeOfDay();
        EXPECT_TRUE(t >= 0.0f && t <= 1.0f) << t;
        day->TimeOfDayOffset(std::numeric_limits<double>::quiet_NaN());
        t = day->TimeOfDay();
        EXPECT_TRUE(t >= 0.0f && t <= 1.0f) << t;
    }
} // namespace TimeOfDaySubsystemTests
