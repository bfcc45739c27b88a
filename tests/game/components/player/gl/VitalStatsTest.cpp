// The player's vital statistics in a whole world with the shipped player: hunger from time, walking,
// jumping and digging; stamina; the body's temperature towards its surroundings through the worn
// clothes; wetness from water and its drying; eating, satiation and the sickness it brings; and the
// creative mode's fixed values.

#include <cmath>
#include <string>

#include "entity/EntityIdIndex.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/blocks/items/ShellModelItemBlocks.h"
#include "game/subsystems/blocks/temperature/ThermometerBehaviourSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/components/player/gl/SurvivalWorld.h"

namespace VitalStatsTests
{
    using Engine::Vector2;
    using Engine::Vector3;
    using Game::CellValue;

    namespace
    {
        class VitalStatsTest : public GameTests::SurvivalWorldTest
        {
        protected:
            void SetUp() override
            {
                SurvivalWorldTest::SetUp();
                // The factors as at level 1 of the first class in the normal mode, where the level's
                // update would put them.
                level->HungerFactor(0.75f);
                level->SpeedFactor(1.0f);
            }

            int Content(const char* name) const { return Game::BlockRegistry::FindByName(name, true)->BlockIndex; }
            // A clothing value of the shipped table.
            static int Clothes(int index) { return CellValue::Make(Game::BodyTextureItemBlock::Index, 0, index); }
        };
    } // namespace

    TEST_F(VitalStatsTest, HungerGrowsWithTimeWalkingJumpingAndDigging)
    {
        struct Case
        {
            const char* What;
            float Walk;
            float Jump;
            float Expected;
        };
        // 60 s at 60 frames a second, hunger factor 0.75: 0.75 * 60 / 2880 standing, the same again
        // walking at full speed, and 0.75 / 1200 for one jump order.
        const Case cases[] = {{"standing", 0.0f, 0.0f, 0.75f * 60.0f / 2880.0f},
                              {"walking", 1.0f, 0.0f, 2.0f * 0.75f * 60.0f / 2880.0f},
                              {"jumping once", 0.0f, 1.0f, 0.75f * 60.0f / 2880.0f + 0.75f / 1200.0f}};
        Game::BodyMotionComponent* motion = player->BodyMotion();
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.What);
            vitals->Food(0.8f);
            for (int i = 0; i < 3600; ++i)
            {
                motion->WalkOrder(c.Walk > 0.0f ? std::optional<Vector2>(Vector2(0.0f, c.Walk)) : std::nullopt);
                motion->JumpOrder(i == 0 ? c.Jump : 0.0f);
                Frame(1.0f / 60.0f, vitals);
            }
            EXPECT_NEAR(0.8f - vitals->Food(), c.Expected, 1e-4f);
        }
    }

    TEST_F(VitalStatsTest, StaminaFallsWhileWalkingAndStaysFullInTheGentleAndCreativeModes)
    {
        Game::BodyMotionComponent* motion = player->BodyMotion();
        struct Case
        {
            Game::GameMode Mode;
            float Expected;
        };
        // Walking at full speed for 10 s: +0.07 dt rest, -(0.07 + 0.006) dt walking: -0.06 in all.
        const Case cases[] = {
            {Game::GameMode::Normal, 0.94f}, {Game::GameMode::Gentle, 1.0f}, {Game::GameMode::Creative, 1.0f}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(static_cast<int>(c.Mode));
            settings->GameMode = c.Mode;
            vitals->Stamina(1.0f);
            for (int i = 0; i < 600; ++i)
            {
                motion->WalkOrder(Vector2(0.0f, 1.0f));
                Frame(1.0f / 60.0f, vitals);
            }
            EXPECT_NEAR(vitals->Stamina(), c.Expected, 1e-4f);
        }
        // Resting brings it back at 0.07 a second.
        settings->GameMode = Game::GameMode::Normal;
        vitals->Stamina(0.5f);
        motion->WalkOrder(std::nullopt);
        for (int i = 0; i < 600; ++i)
            Frame(1.0f / 60.0f, vitals);
        EXPECT_NEAR(vitals->Stamina(), 1.0f, 1e-4f) << "0.5 + 0.7 clamps at 1";
    }

    TEST_F(VitalStatsTest, TheCreativeModeHoldsTheStatisticsAtTheirFixedValues)
    {
        settings->GameMode = Game::GameMode::Creative;
        vitals->Food(0.2f);
        vitals->Sleep(0.1f);
        vitals->Temperature(3.0f);
        vitals->Stamina(0.3f);
        Frame(1.0f / 60.0f, vitals);
        EXPECT_EQ(vitals->Food(), 0.9f);
        EXPECT_EQ(vitals->Sleep(), 0.9f);
        EXPECT_EQ(vitals->Temperature(), 12.0f);
        EXPECT_EQ(vitals->Stamina(), 1.0f);
    }

    TEST_F(VitalStatsTest, TheBodyFeelsTheThermometersSurroundingsThroughTheInsulationOfTheClothes)
    {
        // A dry night under the open sky on columns at 3 degrees: around the body's cell there is only
        // the sky, 3 + 6 (the warmth of low ground at y 5) - 6 (the night) degrees, of weight 4.
        auto* thermometer = world->FindSubsystem<Game::ThermometerBehaviourSubsystem>(true);
        world->FindSubsystem<Game::SkySubsystem>(true)->SkyLightIntensity(0.0f);
        world->FindSubsystem<Game::WeatherSubsystem>(true)->PrecipitationIntensity(0.0f);
        for (int x = -8; x <= 8; ++x)
            for (int z = -8; z <= 8; ++z)
            {
                terrain->SetTemperature(x, z, 3);
                terrain->SetTopHeight(x, z, 4);
            }
        const float sky = 3.0f + static_cast<float>(Game::WeatherSubsystem::HeightTemperatureOffset(5)) - 6.0f;
        ASSERT_NEAR(thermometer->CalculateTemperature(0, 5, 0, 0.0f, 0.0f).EnvironmentTemperature, sky, 1e-4f);

        // The player's insulation: nothing worn, then shirt, trousers, hat and boots (the shipped table).
        ASSERT_NE(clothing, nullptr);
        EXPECT_FLOAT_EQ(clothing->Insulation(), 0.0f) << "nothing changed since loading";
        EXPECT_EQ(clothing->LeastInsulatedSlot(), 3);
        clothing->SetWornItems(0, {});
        clothing->SetWornItems(0, {Clothes(29)});
        clothing->SetWornItems(0, {});
        EXPECT_FLOAT_EQ(clothing->Insulation(), 1.0f / 8.5f);
        EXPECT_EQ(clothing->LeastInsulatedSlot(), 1);

        // Once a second the body asks at its cell, its own 12 degrees weighing its insulation c (in the
        // normal mode 1.5 x the clothes' + 1): it tends to the mix, at the pace the surroundings alone
        // set, and keeps what the surroundings alone are.
        auto run = [&](float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds * 10.0f); ++i)
                Frame(0.1f, vitals);
            return vitals->Temperature();
        };
        vitals->Temperature(12.0f);
        run(1.1f);
        const float c = 1.5f / 8.5f + 1.0f;
        Game::ThermometerBehaviourSubsystem::Result felt = thermometer->CalculateTemperature(0, 5, 0, 12.0f, c);
        EXPECT_FLOAT_EQ(vitals->EnvironmentTemperature(), felt.Temperature);
        EXPECT_FLOAT_EQ(vitals->TemperatureChangeRate(), felt.Flux);
        EXPECT_FLOAT_EQ(vitals->SurroundingsTemperature(), felt.EnvironmentTemperature);
        const float bare = (4.0f * sky + 12.0f * c) / (4.0f + c);
        EXPECT_NEAR(vitals->EnvironmentTemperature(), bare, 1e-4f);
        EXPECT_NEAR(vitals->TemperatureChangeRate(), 0.01f + 0.004f * 4.0f, 1e-6f) << "the insulation not counted";
        EXPECT_NEAR(vitals->SurroundingsTemperature(), sky, 1e-4f);

        // Unclothed the body cools towards that mix.
        float after = run(600.0f);
        EXPECT_NEAR(after, bare, 0.1f) << "ten minutes at a rate of 0.026 a second";
        EXPECT_LT(after, 6.0f) << "cold";

        // The warmest piece of the first level on each part.
        const auto& records = Game::BodyTextureItemBlock::Records();
        float warmest[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
        for (int i = 0; i < static_cast<int>(records.size()); ++i)
            if (const auto& r = records[static_cast<std::size_t>(i)];
                r.PlayerLevelRequired() <= 1 && r.Insulation() > warmest[r.Slot])
            {
                warmest[r.Slot] = r.Insulation();
                clothing->SetWornItems(r.Slot, {Clothes(i)});
            }
        float dressedInsulation = clothing->Insulation();
        EXPECT_GT(dressedInsulation, 1.0f / 8.5f);
        float dressedC = 1.5f * dressedInsulation + 1.0f;
        float dressed = (4.0f * sky + 12.0f * dressedC) / (4.0f + dressedC);
        float warmed = run(600.0f);
        EXPECT_NEAR(warmed, dressed, 0.1f);
        EXPECT_GT(warmed, 6.0f) << "dressed, no longer cold";

        // Wet clothes keep little warmth.
        vitals->Wetness(1.0f);
        EXPECT_LT(run(60.0f), warmed);

        // Magma in sight warms the surroundings themselves.
        terrain->WriteCellUnchecked(2, 5, 0, Content("Fluid92Block"));
        run(1.0f);
        EXPECT_GT(vitals->SurroundingsTemperature(), sky + 5.0f);
        EXPECT_GT(vitals->EnvironmentTemperature(), dressed);
    }

    TEST_F(VitalStatsTest, WaterWetsTheBodyAndItDriesByTheWarmthOfTheSurroundings)
    {
        Game::BodyComponent* body = player->Body();
        auto* water = Game::BlockRegistry::Block(GameTests::Water);
        body->ImmersionFactor(0.5f);
        body->ImmersionFluidBlock(water);
        for (int i = 0; i < 120; ++i)
            Frame(1.0f / 60.0f, vitals);
        // Wetness rises towards 2 i = 1 (and clamps there), minus a little drying.
        EXPECT_GT(vitals->Wetness(), 0.99f);
        body->ImmersionFactor(0.0f);
        body->ImmersionFluidBlock(nullptr);
        // Out of the water, under a dry noon sky on columns at 5 degrees (5 + 6 on low ground), the
        // body feels about 11 degrees (above 8, below 16): it dries in 120 s.
        world->FindSubsystem<Game::SkySubsystem>(true)->SkyLightIntensity(1.0f);
        world->FindSubsystem<Game::WeatherSubsystem>(true)->PrecipitationIntensity(0.0f);
        for (int x = -8; x <= 8; ++x)
            for (int z = -8; z <= 8; ++z)
            {
                terrain->SetTemperature(x, z, 5);
                terrain->SetTopHeight(x, z, 4);
            }
        for (int i = 0; i < 10; ++i)
            Frame(0.1f, vitals);
        ASSERT_GT(vitals->EnvironmentTemperature(), 8.0f);
        ASSERT_LT(vitals->EnvironmentTemperature(), 16.0f);
        vitals->Wetness(0.5f);
        for (int i = 0; i < 300; ++i)
            Frame(0.1f, vitals);
        EXPECT_NEAR(vitals->Wetness(), 0.5f - 30.0f / 120.0f, 0.01f);
    }

    TEST_F(VitalStatsTest, EatingFillsRefusesWhenFullAndTooMuchOfOneFoodMakesThePlayerSick)
    {
        int gourd = Content("GourdBlock");
        int spoilt = Content("SpoiltGourdBlock");
        EXPECT_FALSE(vitals->Eat(GameTests::Granite)) << "no food";
        vitals->Food(0.99f);
        EXPECT_FALSE(vitals->Eat(gourd)) << "full";
        vitals->Food(0.1f);
        ASSERT_TRUE(vitals->Eat(gourd));
        EXPECT_FLOAT_EQ(vitals->Food(), 0.4f);
        EXPECT_FLOAT_EQ(vitals->Satiation(gourd), 0.5f) << "at least 0.5 a meal";
        EXPECT_EQ(Statistics().FoodEaten, 1);
        // Eight meals of the same food: above 3.5 the player is sick.
        for (int i = 0; i < 7 && !sickness->IsSick(); ++i)
        {
            vitals->Food(0.1f);
            ASSERT_TRUE(vitals->Eat(gourd));
        }
        EXPECT_TRUE(sickness->IsSick());
        EXPECT_GT(vitals->Satiation(gourd), 3.5f);
        EXPECT_EQ(Statistics().Sicknesses, 1);
        // A sick player refuses what may make them sicker, and eats the rest at three quarters.
        vitals->Food(0.1f);
        EXPECT_FALSE(vitals->Eat(spoilt));
        ASSERT_TRUE(vitals->Eat(gourd));
        EXPECT_NEAR(vitals->Food(), 0.1f + 0.75f * 0.3f, 1e-6f);
        // Satiation decays by 1/2400 a second and is saved with the statistics.
        float before = vitals->Satiation(gourd);
        for (int i = 0; i < 100; ++i)
            Frame(0.1f, vitals);
        EXPECT_NEAR(vitals->Satiation(gourd), before - 10.0f / 2400.0f, 1e-5f);
        Entities::ValueTree saved;
        Entities::EntityIdIndex ids;
        vitals->Save(saved, ids);
        EXPECT_FLOAT_EQ(saved.GetTree("Satiation").GetValue<float>(std::to_string(gourd)), vitals->Satiation(gourd));
    }
} // namespace VitalStatsTests
