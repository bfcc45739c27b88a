/*
 * Checks a piecewise linear curve with its text form, and the lookup of enum names and values
 * through registered type records. Types have to be registered before the converter or the enum
 * helpers are asked about them, so the tests that need this register first. The local enum is
 * built to tell position, value and name apart.
 */
#include "game/common/Curve.h"
#include "game/common/EnumHelpers.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TypeRegistration.h"
#include "engine/serialization/ValueTextConverter.h"

#include <gtest/gtest.h>

#include <thread>

namespace CurveAndEnumTests
{
    using Engine::Vector2;
    using Game::Curve;

    namespace
    {
        enum class Weather
        {
            Clear = 0,
            Rain = 1,
            // Shares its value with Rain, so a lookup by value has two candidate names.
            Drizzle = 1,
            // The gap makes the value 5 differ from the position 3, which would expose code that
            // mixes them up.
            Snow = 5,
        };

        void RegisterWeather()
        {
            // The flag lets the helper be called repeatedly without registering the enum twice.
            static std::once_flag once;
            std::call_once(once,
                           []
                           {
                               Engine::TypeRegistration<Weather>("Tests::Weather")
                                   .Members({{"Clear", Weather::Clear},
                                             {"Rain", Weather::Rain},
                                             {"Drizzle", Weather::Drizzle},
                                             {"Snow", Weather::Snow}});
                           });
        }
    } // namespace

    TEST(Curve, EvaluatesPiecewiseLinearly)
    {
        Curve curve({Vector2(0, 0), Vector2(1, 10), Vector2(3, 30)});
        struct Case
        {
            float x, y;
        };
        // Outside the points the end values hold: -5 gives 0 and 9 gives 30. Between them, x = 2
        // lies halfway from (1, 10) to (3, 30) and gives 20.
        for (const Case& c :
             {Case{-5, 0}, Case{0, 0}, Case{0.5f, 5}, Case{1, 10}, Case{2, 20}, Case{3, 30}, Case{9, 30}})
            EXPECT_FLOAT_EQ(curve.Evaluate(c.x), c.y) << c.x;
        EXPECT_EQ(Curve().Evaluate(1), 0.0f);
    }

    TEST(Curve, TextFormRoundTripsThroughTheConverter)
    {
        Curve::RegisterType();
        Curve curve({Vector2(0, 0.5f), Vector2(2, -1)});
        std::string text = Engine::ValueTextConverter::ToText(curve);
        EXPECT_EQ(text, "0,0.5|2,-1");
        Curve back = Engine::ValueTextConverter::FromText<Curve>(text);
        // ASSERT rather than EXPECT, since the next line indexes the second point.
        ASSERT_EQ(back.Points.size(), 2u);
        EXPECT_EQ(back.Points[1], Vector2(2, -1));
        EXPECT_TRUE(Curve::ConvertFromString("").Points.empty());
        EXPECT_THROW(Engine::ValueTextConverter::FromText<Curve>("1, 2|oops"), Engine::InvalidOperationException);
    }

    TEST(EnumHelpers, NamesAndValuesInMemberOrder)
    {
        RegisterWeather();
        // Needed by the last check: RequireType must find Curve so that the refusal comes from
        // GetRecord, for a type that is not an enum.
        Curve::RegisterType();
        auto names = Game::EnumHelpers::GetNames<Weather>();
        auto values = Game::EnumHelpers::GetValues<Weather>();
        ASSERT_EQ(names.Count(), 4);
        EXPECT_EQ(names[3], "Snow");
        EXPECT_EQ(values[3], 5);
        EXPECT_EQ(Game::EnumHelpers::GetName(Weather::Drizzle), "Rain"); // first of the shared value
        EXPECT_EQ(Game::EnumHelpers::GetName(static_cast<Weather>(42)), Game::EnumHelpers::UnknownName);

        // Every thread sees the same record.
        const Game::EnumHelpers::Record* seen[4] = {};
        std::vector<std::thread> threads;
        // Each thread writes only its own slot, and t is captured by value because the loop
        // changes it. The pointers are compared after the joins, so equality means one shared
        // record rather than equal copies.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] { seen[t] = &Game::EnumHelpers::GetRecord(Engine::RequireType<Weather>()); });
        for (auto& t : threads)
            t.join();
        for (auto* r : seen)
            EXPECT_EQ(r, seen[0]);
        EXPECT_THROW(Game::EnumHelpers::GetRecord(Engine::RequireType<Game::Curve>()), Engine::ArgumentException);
    }
} // namespace CurveAndEnumTests
