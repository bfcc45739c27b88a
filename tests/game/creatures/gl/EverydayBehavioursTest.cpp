// The everyday behaviours on a granite floor: eating food lying about, staring, approaching and
// avoiding players, strolling, stepping aside, coming when called, laying eggs, flying about, howling
// at night and hiding from threats.

#include <cmath>

#include "entity/Entity.h"
#include "game/blocks/items/TemplateDefinedItemBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/behaviours/AnswerCallBehaviour.h"
#include "game/components/creatures/behaviours/AvoidCellsBehaviour.h"
#include "game/components/creatures/behaviours/AvoidPlayerBehaviour.h"
#include "game/components/creatures/behaviours/EatBehaviour.h"
#include "game/components/creatures/behaviours/IdleBehaviours.h"
#include "game/components/creatures/behaviours/OutdoorBehaviours.h"
#include "game/components/creatures/behaviours/StareBehaviour.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/MarkedCellsSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/creatures/gl/CreatureWorld.h"

namespace EverydayBehavioursTests
{
    using Engine::Vector3;
    using GameTests::ExtraComponent;

    namespace
    {
        constexpr int TallGrass = 19;
        constexpr int Egg = 118;

        class EverydayBehavioursTest : public GameTests::CreatureWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                auto with = [](std::vector<ExtraComponent> extra)
                {
                    std::vector<ExtraComponent> parts = GameTests::MovingParts();
                    parts.insert(parts.end(), extra.begin(), extra.end());
                    parts.push_back({"Game::BehaviourSelector", {}});
                    return parts;
                };
                const std::map<std::string, std::string> grazer{{"Category", "2"}, {"BoxSize", "0.8, 1.2, 0.8"}};
                // The eater's food factors are a nested set of parameters.
                std::string eater =
                    GameTests::CreatureWithComponents("Eater", 0x500, with({{"Game::EatBehaviour", {}}}), grazer);
                std::string anchor = "Value=\"Game::EatBehaviour\" Type=\"string\"/>";
                eater.insert(eater.find(anchor) + anchor.size(),
                             "<ParameterSet Name=\"FoodFactors\" Guid=\"" + GameTests::TemplateId(0x57f) +
                                 "\"><Parameter Name=\"Grass\" Value=\"1\" Type=\"float\"/></ParameterSet>");
                return eater +
                       GameTests::CreatureWithComponents(
                           "Watcher", 0x580,
                           with({{"Game::StareBehaviour", {{"StareRange", "float", "8"}}},
                                 {"Game::ApproachPlayerBehaviour",
                                  {{"DayRange", "float", "12"},
                                   {"NightRange", "float", "6"},
                                   {"StopDistance", "float", "3"}}},
                                 {"Game::AvoidPlayerBehaviour",
                                  {{"DayRange", "float", "10"}, {"NightRange", "float", "6"}}}}),
                           grazer) +
                       GameTests::CreatureWithComponents("Stroller", 0x600,
                                                         with({{"Game::RandomWalkBehaviour", {}},
                                                               {"Game::StepAsideBehaviour", {}},
                                                               {"Game::LookAroundBehaviour", {}}}),
                                                         grazer) +
                       GameTests::CreatureWithComponents(
                           "Pony", 0x680, with({{"Game::AnswerCallBehaviour", {{"AnswersCalls", "bool", "true"}}}}),
                           grazer) +
                       // The egg kinds of the shipped table name this template.
                       GameTests::CreatureWithComponents(
                           "Marshhen", 0x700, with({{"Game::LayEggBehaviour", {{"LayFrequency", "float", "10"}}}}),
                           {{"Category", "2"}, {"BoxSize", "0.5, 0.6, 0.5"}}) +
                       GameTests::CreatureWithComponents(
                           "Flyer", 0x780, with({{"Game::FlyAroundBehaviour", {}}}),
                           {{"Category", "16"}, {"BoxSize", "0.5, 0.5, 0.5"}, {"FlySpeed", "6"}}) +
                       GameTests::CreatureWithComponents(
                           "Howler", 0x800,
                           with({{"Game::HowlBehaviour", {{"HowlSoundName", "string", "Audio/Creatures/Howl"}}}}),
                           {{"Category", "1"}}) +
                       GameTests::CreatureWithComponents("Shy", 0x880, with({{"Game::HideBehaviour", {}}}), grazer) +
                       GameTests::CreatureWithComponents(
                           "Wary", 0xa80,
                           with({{"Game::AvoidCellsBehaviour",
                                  {{"DayRange", "float", "10"}, {"NightRange", "float", "0"}}}}),
                           grazer) +
                       GameTests::CreatureWithComponents("Wolf", 0x900, with({}), {{"Category", "1"}}) +
                       GameTests::CreatureWithComponents("Looker", 0xb00, with({{"Game::LookAroundBehaviour", {}}}),
                                                         grazer) +
                       GameTests::PlayerWithMinerTemplate("Visitor", 0x980, 0x9f0);
            }

            void SetUp() override
            {
                CreatureWorldTest::SetUp();
                sky = world->FindSubsystem<Game::SkySubsystem>(true);
                sky->SkyLightIntensity(1.0f);
                worldInfo->WorldSettings->GameMode = Game::GameMode::Normal;
                items = world->FindSubsystem<Game::DroppedItemSubsystem>(true);
            }

            template <typename T> T& Behaviour(Game::CreatureHub& hub) { return *hub.Entity()->FindComponent<T>(true); }

            Game::SkySubsystem* sky = nullptr;
            Game::DroppedItemSubsystem* items = nullptr;
        };
    } // namespace

    // Food is known within 16 (not at 16); the eater walks to it and eats one item of the stack after 4 to
    // 5 s at it, which sates it.
    TEST_F(EverydayBehavioursTest, AnEaterFindsFoodWithin16AndEatsAnItemOfTheStack)
    {
        Game::CreatureHub& eater = AddCreature("Eater", Vector3(0.5f, 5.0f, 0.5f));
        auto& eat = Behaviour<Game::EatBehaviour>(eater);
        EXPECT_EQ(eat.GetFoodFactor(1), 1.0f);
        EXPECT_EQ(eat.GetFoodFactor(2), 0.0f);
        Game::DroppedItem& atSixteen =
            items->AddDroppedItem(TallGrass, 1, Vector3(16.5f, 5.2f, 0.5f), std::nullopt, std::nullopt);
        Game::DroppedItem& granite =
            items->AddDroppedItem(GameTests::Granite, 1, Vector3(2.5f, 5.2f, 0.5f), std::nullopt, std::nullopt);
        EXPECT_FALSE(eat.TryAddFood(atSixteen));
        EXPECT_FALSE(eat.TryAddFood(granite)) << "not food";
        atSixteen.Position = Vector3(16.4f, 5.2f, 0.5f);
        EXPECT_TRUE(eat.TryAddFood(atSixteen));
        EXPECT_EQ(eat.FoodSet().size(), 1u);
        EXPECT_TRUE(eat.TryAddFood(atSixteen));
        EXPECT_EQ(eat.FoodSet().size(), 1u) << "an item is known once";

        Game::DroppedItem& stack =
            items->AddDroppedItem(TallGrass, 3, Vector3(4.5f, 5.2f, 0.5f), std::nullopt, std::nullopt);
        EXPECT_EQ(eat.Target(), &stack) << "food that comes while it has none becomes its target";
        // Food that goes is forgotten.
        items->DroppedItemRemoved.Raise(atSixteen);
        EXPECT_EQ(eat.FoodSet().size(), 1u);
        bool ate = false;
        for (int i = 0; i < 60 * 40 && !ate; ++i)
        {
            Tick();
            ate = stack.Count < 3;
        }
        ASSERT_TRUE(ate) << "in state " << eat.StateName();
        EXPECT_GE(eat.Satiation(), 0.9f);
        EXPECT_LT(Vector3::Distance(eater.Body()->Position(), stack.Position), 2.0f);
    }

    TEST_F(EverydayBehavioursTest, StareAndApproachScorePlayersAtTheirDistances)
    {
        Game::CreatureHub& watcher = AddCreature("Watcher", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& player = AddCreature("Visitor", Vector3(0.5f, 5.0f, 5.5f));
        Game::CreatureHub& other = AddCreature("Wolf", Vector3(8.5f, 5.0f, 0.5f));
        auto& stare = Behaviour<Game::StareBehaviour>(watcher);
        auto& approach = Behaviour<Game::ApproachPlayerBehaviour>(watcher);
        auto& avoid = Behaviour<Game::AvoidPlayerBehaviour>(watcher);
        EXPECT_EQ(stare.ScoreStareTarget(&other), 0.0f) << "exactly at the stare range";
        EXPECT_EQ(stare.ScoreStareTarget(&watcher), 0.0f);
        // The player scores 3, or 300 with the player bonus.
        for (int i = 0; i < 20; ++i)
        {
            float s = stare.ScoreStareTarget(&player);
            EXPECT_TRUE(s == 3.0f || s == 300.0f) << s;
        }
        // The approach: range² - d² beyond the stop distance; nothing nearer; other creatures never.
        EXPECT_FLOAT_EQ(approach.ScoreTarget(&player), 144.0f - 25.0f);
        EXPECT_EQ(approach.ScoreTarget(&other), 0.0f);
        player.Body()->Position(Vector3(0.5f, 5.0f, 3.4f));
        EXPECT_EQ(approach.ScoreTarget(&player), 0.0f);
        // At night (0.2 is night) the night range holds.
        sky->SkyLightIntensity(0.2f);
        player.Body()->Position(Vector3(0.5f, 5.0f, 5.5f));
        EXPECT_FLOAT_EQ(approach.ScoreTarget(&player), 36.0f - 25.0f);
        // Avoiding: 1 - d / range, importance 4 + 4 sqrt(score).
        sky->SkyLightIntensity(1.0f);
        EXPECT_FLOAT_EQ(avoid.ScoreTarget(&player), 0.5f);
        avoid.SetImportance(0.5f);
        EXPECT_NEAR(avoid.Importance(), 6.828427f, 1e-5f);
        EXPECT_EQ(avoid.ScoreTarget(&other), 0.0f);

        // A stare: a step of 1.1 toward the target, whatever its distance.
        stare.Target(&player);
        // Drive the selector's choice by hand: the stare alone is active.
        stare.IsActive(true);
        stare.Update(0.0f);
        auto* locomotion = watcher.Entity()->FindComponent<Game::LocomotionComponent>(true);
        ASSERT_TRUE(locomotion->Target().has_value());
        EXPECT_NEAR(Vector3::Distance(*locomotion->Target(), watcher.Body()->Position()), 1.1f, 1e-5f);
        EXPECT_EQ(stare.StateName(), "Stare");
        EXPECT_GE(stare.StareEndTime(), clock->GameTime() + 6.0);
        EXPECT_LE(stare.StareEndTime(), clock->GameTime() + 12.0);
    }

    TEST_F(EverydayBehavioursTest, AStrollerPrefersPointsAtItsOwnHeightAndAwayFromWater)
    {
        Game::CreatureHub& stroller = AddCreature("Stroller", Vector3(0.5f, 5.0f, 0.5f));
        auto& walk = Behaviour<Game::RandomWalkBehaviour>(stroller);
        Fill(10, 3, 10, 12, 4, 12, GameTests::Water);
        struct Case
        {
            float X, Y, Z, Score;
        };
        for (Case c : {Case{8.5f, 5.0f, 0.5f, 8.0f}, Case{8.5f, 7.0f, 0.5f, 6.0f}, Case{8.5f, 2.0f, 0.5f, 5.0f},
                       Case{11.5f, 5.0f, 11.5f, 3.0f}})
            EXPECT_FLOAT_EQ(walk.ScoreWalkDestination(c.X, c.Y, c.Z), c.Score) << c.X << " " << c.Y << " " << c.Z;
        // On flat ground every point is at the creature's height, 6 to 12 away.
        Fill(10, 3, 10, 12, 4, 12, GameTests::Granite);
        for (int i = 0; i < 10; ++i)
        {
            Vector3 p = walk.FindWalkDestination();
            float d = std::hypot(p.X - 0.5f, p.Z - 0.5f);
            EXPECT_EQ(p.Y, 5.0f);
            EXPECT_GE(d, 6.0f - 1e-4f);
            EXPECT_LE(d, 12.0f + 1e-4f);
        }
    }

    // A fast bump makes the creature step aside quickly, away from where the bumper will be.
    TEST_F(EverydayBehavioursTest, ABumpedCreatureStepsAside)
    {
        Game::CreatureHub& stroller = AddCreature("Stroller", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& bumper = AddCreature("Wolf", Vector3(-0.5f, 5.0f, 0.5f));
        Tick();
        auto& step = Behaviour<Game::StepAsideBehaviour>(stroller);
        bumper.Body()->Velocity(Vector3(4.0f, 0.0f, 0.0f));
        step.OnCollidedWithBody(*bumper.Body());
        EXPECT_TRUE(step.FastBump());
        bumper.Body()->Velocity(Vector3(0.0f, 0.0f, 0.0f));
        Tick();
        EXPECT_EQ(step.Importance(), 6.0f);
        Tick();
        EXPECT_EQ(step.StateName(), "Move");
        auto* locomotion = stroller.Entity()->FindComponent<Game::LocomotionComponent>(true);
        ASSERT_TRUE(locomotion->Target().has_value());
        EXPECT_EQ(locomotion->Speed(), 0.7f);
        // Away from the bumper's position in half a second (x 1.5): the step goes toward +x.
        EXPECT_GT(locomotion->Target()->X - stroller.Body()->Position().X, 0.2f * 1.5f);
    }

    // A called pony answers half a second later, wants 270 and walks to within reach of its caller.
    TEST_F(EverydayBehavioursTest, ACalledPonyAnswersAndComesToItsCaller)
    {
        Game::CreatureHub& pony = AddCreature("Pony", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& caller = AddCreature("Visitor", Vector3(14.5f, 5.0f, 6.5f));
        auto& answer = Behaviour<Game::AnswerCallBehaviour>(pony);
        Tick();
        answer.Caller(caller.Body());
        Ticks(20);
        EXPECT_EQ(answer.Importance(), 0.0f) << "not before half a second";
        Ticks(20);
        EXPECT_EQ(answer.Importance(), 270.0f);
        bool came = false;
        for (int i = 0; i < 60 * 20 && !came; ++i)
        {
            Tick();
            came = Vector3::Distance(pony.Body()->Position(), caller.Body()->Position()) < 6.0f;
        }
        EXPECT_TRUE(came) << answer.StateName();
    }

    // A hen walks to a spot, bobs its head for 3 s and drops an egg of its kind behind itself.
    TEST_F(EverydayBehavioursTest, AHenLaysAnEggOfItsKind)
    {
        Game::CreatureHub& hen = AddCreature("Marshhen", Vector3(0.5f, 5.0f, 0.5f));
        auto& lay = Behaviour<Game::LayEggBehaviour>(hen);
        ASSERT_NE(lay.EggType(), nullptr);
        const Game::DroppedItem* egg = nullptr;
        int ticks = 0;
        for (; ticks < 60 * 30 && egg == nullptr; ++ticks)
        {
            Tick();
            for (const auto& item : items->DroppedItems())
                if (Game::CellValue::Content(item->Value) == Egg)
                    egg = item.get();
        }
        ASSERT_NE(egg, nullptr);
        EXPECT_GE(ticks, 60 * 3) << "laying takes 3 s at the spot";
        int data = Game::CellValue::Data(egg->Value);
        EXPECT_EQ((data >> 4) & 0xFFF, lay.EggType()->Index);
        EXPECT_NE(data & 2, 0) << "a laid egg";
        EXPECT_NEAR(egg->Velocity.Length(), 3.0f, 1e-4f);
    }

    // A flyer circles from waypoint to waypoint 10 ahead, 3 to 5 above the highest ground near it.
    TEST_F(EverydayBehavioursTest, AFlyerFliesToWaypointsAboveTheGround)
    {
        Game::CreatureHub& flyer = AddCreature("Flyer", Vector3(0.5f, 8.0f, 0.5f));
        auto& fly = Behaviour<Game::FlyAroundBehaviour>(flyer);
        auto* locomotion = flyer.Entity()->FindComponent<Game::LocomotionComponent>(true);
        EXPECT_EQ(fly.MaxTerrainHeightAround(0.5f, 0.5f, 8), 4.0f);
        int waypoints = 0;
        std::optional<Vector3> last;
        for (int i = 0; i < 60 * 20; ++i)
        {
            Tick();
            EXPECT_GE(fly.Importance(), 1.0f);
            EXPECT_LE(fly.Importance(), 2.0f);
            std::optional<Vector3> t = locomotion->Target();
            // Over the floor (the loaded chunks reach 32 from the origin) the ground is at 4.
            if (t && t != last && std::fabs(t->X) < 22.0f && std::fabs(t->Z) < 22.0f)
            {
                ++waypoints;
                EXPECT_GE(t->Y, 7.0f);
                EXPECT_LE(t->Y, 9.0f);
                last = t;
            }
        }
        EXPECT_GE(waypoints, 1);
    }

    // At night a howler raises its head and howls once, half a second into the howl; by day it keeps quiet.
    TEST_F(EverydayBehavioursTest, AHowlerHowlsOnceAtNight)
    {
        Game::CreatureHub& howler = AddCreature("Howler", Vector3(0.5f, 5.0f, 0.5f));
        auto& howl = Behaviour<Game::HowlBehaviour>(howler);
        auto* audio = world->FindSubsystem<Game::AudioSubsystem>(true);
        auto howls = [&]
        {
            int n = 0;
            for (const auto& sound : audio->QueuedSounds())
                n += sound.Name == "Audio/Creatures/Howl";
            return n;
        };
        sky->SkyLightIntensity(0.1f);
        for (int i = 0; i < 60 * 60; ++i)
            Tick();
        EXPECT_EQ(howl.Importance(), 0.0f) << "0.1 is day";
        sky->SkyLightIntensity(0.0f);
        int before = howls();
        for (int i = 0; i < 60 * 600 && howl.StateName() != "Howl"; ++i)
            Tick();
        ASSERT_EQ(howl.StateName(), "Howl");
        // Count until this howl is over: once it has ended, the creature may begin the next one at any moment.
        int ticks = 0;
        for (; ticks < 60 * 7 && howl.StateName() == "Howl"; ++ticks)
            Tick();
        EXPECT_NE(howl.StateName(), "Howl") << "a howl lasts five to six seconds";
        EXPECT_GE(ticks, 60 * 5 - 1);
        EXPECT_EQ(howls() - before, 1);
    }

    // A threat in front within 14 alarms a shy creature, a threat behind does not; a noise of 0.25 does.
    TEST_F(EverydayBehavioursTest, AShyCreatureHidesFromThreatsInFront)
    {
        Game::CreatureHub& shy = AddCreature("Shy", Vector3(0.5f, 5.0f, 0.5f));
        auto& hide = Behaviour<Game::HideBehaviour>(shy);
        Vector3 forward = shy.Body()->Matrix().Forward();
        Game::CreatureHub& wolf = AddCreature("Wolf", shy.Body()->Position() - forward * 10.0f);
        EXPECT_FALSE(hide.IsInDanger()) << "a threat behind";
        // Alone, the safety of its own spot is 16 x 0.5.
        EXPECT_FLOAT_EQ(hide.SafetyScore(Vector3(-30.5f, 5.0f, -30.5f), std::nullopt, Vector3(-30.5f, 5.0f, -30.5f)),
                        8.0f);
        wolf.Body()->Position(shy.Body()->Position() + forward * 10.0f);
        EXPECT_TRUE(hide.IsInDanger());
        wolf.Body()->Position(Vector3(-20.5f, 5.0f, -20.5f));
        hide.HearNoise(nullptr, Vector3(2.5f, 5.0f, 2.5f), 0.24f);
        EXPECT_EQ(hide.StateName(), "Watch");
        hide.HearNoise(nullptr, Vector3(2.5f, 5.0f, 2.5f), 0.25f);
        EXPECT_EQ(hide.StateName(), "Alarmed");
        EXPECT_EQ(hide.Importance(), 100.0f);
        Ticks(120);
        EXPECT_GT(Vector3::Distance(shy.Body()->Position(), Vector3(0.5f, 5.0f, 0.5f)), 1.0f) << hide.StateName();
    }

    // A marked cell within half the range makes the creature hop 6 to 8 away with importance 250; one
    // farther off asks for 1 to 5; by night a range of 0 sees nothing. At each check a wary creature may
    // also begin a rest of 20 s (a chance of 0.015) in which it heeds no cell, so the marked cells are
    // given until both have answered.
    TEST_F(EverydayBehavioursTest, AWaryCreatureKeepsAwayFromMarkedCells)
    {
        auto* cells = world->FindSubsystem<Game::MarkedCellsSubsystem>(true);
        Game::CreatureHub& near = AddCreature("Wary", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& far = AddCreature("Wary", Vector3(-20.5f, 5.0f, 0.5f));
        auto& avoidNear = Behaviour<Game::AvoidCellsBehaviour>(near);
        auto& avoidFar = Behaviour<Game::AvoidCellsBehaviour>(far);
        EXPECT_FLOAT_EQ(avoidNear.ScoreCell(Vector3(0.5f, 5.0f, 4.5f)), 0.6f);
        EXPECT_FLOAT_EQ(avoidNear.ScoreCell(Vector3(0.5f, 5.0f, 12.5f)), 0.0f);
        Ticks(61);
        EXPECT_EQ(avoidNear.Importance(), 0.0f) << "no marked cell";
        // By night the range is 0.
        sky->SkyLightIntensity(0.2f);
        EXPECT_EQ(avoidNear.ScoreCell(Vector3(0.5f, 5.0f, 1.5f)), 0.0f);
        sky->SkyLightIntensity(1.0f);
        // 0.4 of the range from the one, 0.7 from the other.
        cells->Mark(Engine::Point3(0, 5, 4), 209);
        cells->Mark(Engine::Point3(-20, 5, 7), 209);
        float farBest = 0.0f;
        bool hopped = false;
        // Each creature checks once a second; for one to rest through all of its checks of ten minutes
        // has a chance below 1e-50.
        for (int i = 0; i < 60 * 600 && !(hopped && farBest > 0.0f); ++i)
        {
            Tick();
            farBest = std::max(farBest, avoidFar.Importance());
            hopped = hopped || avoidNear.StateName() == "Move";
        }
        EXPECT_GE(farBest, 1.0f);
        EXPECT_LE(farBest, 5.0f);
        ASSERT_TRUE(hopped);
        for (int i = 0; i < 60 * 10 && avoidNear.StateName() == "Move"; ++i)
            Tick();
        EXPECT_GT(Vector3::Distance(near.Body()->Position(), Vector3(0.0f, 5.0f, 4.0f)), 6.0f);
    }

    // Alone in its mind, the behaviour acts at once on its idle wish (below 1; on the ground it rises to
    // 1..5 now and then, which wins over the everyday walks); the look lasts 8 to 15 s, then the wish is 0.
    TEST_F(EverydayBehavioursTest, ACreatureOnTheGroundLooksAroundForAWhile)
    {
        Game::CreatureHub& looker = AddCreature("Looker", Vector3(0.5f, 5.0f, 0.5f));
        auto& look = Behaviour<Game::LookAroundBehaviour>(looker);
        EXPECT_LT(look.Importance(), 1.0f);
        int ticks = 0;
        for (; ticks < 60 * 300 && look.StateName() != "LookAround"; ++ticks)
            Tick();
        ASSERT_EQ(look.StateName(), "LookAround");
        EXPECT_GT(look.Importance(), 0.0f);
        EXPECT_LT(look.Importance(), 5.0f);
        int looked = 0;
        for (; looked < 60 * 16 && look.Importance() > 0.0f; ++looked)
            Tick();
        EXPECT_EQ(look.Importance(), 0.0f);
        EXPECT_GE(looked, 60 * 8 - 2);
        EXPECT_LE(looked, 60 * 15 + 2);
    }
} // namespace EverydayBehavioursTests
