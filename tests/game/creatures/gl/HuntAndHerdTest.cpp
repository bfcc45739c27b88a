// Hunting, herds and flight: the chase's scoring and its answer to attacks, a hunter that finds, chases
// and bites its prey, the herd's centre and its call for help, the herd regrouping, flight from an
// attacker, and a stampede spreading through a herd.

#include <cmath>
#include <limits>

#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/behaviours/ChaseBehaviour.h"
#include "game/components/creatures/behaviours/FleeBehaviour.h"
#include "game/components/creatures/behaviours/HerdBehaviour.h"
#include "game/components/creatures/behaviours/StampedeBehaviour.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/creatures/gl/CreatureWorld.h"
#include "tests/game/support/CreatureTemplate.h"

namespace HuntAndHerdTests
{
    using Engine::Vector3;
    using GameTests::ExtraComponent;

    namespace
    {
        ExtraComponent Chase(const std::string& mask, const std::string& attacked, const std::string& autoChance = "1")
        {
            return {"Game::ChaseBehaviour",
                    {{"DayChaseRange", "float", "14"},
                     {"NightChaseRange", "float", "22"},
                     {"DayChaseTime", "float", "20"},
                     {"NightChaseTime", "float", "35"},
                     {"AutoChaseMask", "int", mask},
                     {"AutoChaseProbability", "float", autoChance},
                     {"ChaseWhenAttackedProbability", "float", attacked},
                     {"ChaseOnTouchProbability", "float", "0"}}};
        }

        ExtraComponent Miner()
        {
            return {"Game::MinerComponent", {{"MeleePower", "float", "4"}, {"AutoInteractRate", "float", "0"}}};
        }

        ExtraComponent Herd(const std::string& name, bool defends)
        {
            return {"Game::HerdBehaviour",
                    {{"HerdName", "string", name},
                     {"HerdingRange", "float", "20"},
                     {"DefendsHerd", "bool", defends ? "true" : "false"}}};
        }

        class HuntAndHerdTest : public GameTests::CreatureWorldTest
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
                std::string xml =
                    GameTests::CreatureWithComponents("Hunter", 0x500, with({Miner(), Chase("2", "1")}),
                                                      {{"BoxSize", "0.6, 1, 0.6"}}) +
                    GameTests::CreatureWithComponents("WaterHunter", 0x580, with({Miner(), Chase("2", "0")}),
                                                      {{"Category", "8"}, {"BoxSize", "0.6, 1, 0.6"}}) +
                    GameTests::CreatureWithComponents("Prey", 0x600, with({}),
                                                      {{"Category", "2"}, {"BoxSize", "0.8, 1.2, 0.8"}}) +
                    GameTests::CreatureWithComponents("Sheep", 0x680,
                                                      with({Herd("Flock", false), {"Game::FleeBehaviour", {}}}),
                                                      {{"Category", "2"}, {"BoxSize", "0.8, 1.2, 0.8"}}) +
                    GameTests::CreatureWithComponents("Ram", 0x700,
                                                      with({Miner(), Chase("0", "0", "0"), Herd("Flock", true)}),
                                                      {{"Category", "2"}, {"BoxSize", "0.8, 1.2, 0.8"}}) +
                    GameTests::CreatureWithComponents("Runner", 0x780,
                                                      with({Herd("Flock", false), {"Game::StampedeBehaviour", {}}}),
                                                      {{"Category", "2"}, {"BoxSize", "0.8, 1.2, 0.8"}}) +
                    GameTests::PlayerWithMinerTemplate("Visitor", 0x800, 0x880);
                // The hunter that bites: the four-legged model plays the attack and its hit moment.
                xml += GameTests::CreatureWithComponents("Biter", 0x900, with({Miner(), Chase("2", "1")}),
                                                         {{"BoxSize", "0.6, 1, 0.6"}, {"WalkSpeed", "6"}},
                                                         GameTests::FourLeggedModel("Greyprowler"));
                return xml;
            }

            void SetUp() override
            {
                CreatureWorldTest::SetUp();
                sky = world->FindSubsystem<Game::SkySubsystem>(true);
                sky->SkyLightIntensity(1.0f);
                worldInfo->WorldSettings->GameMode = Game::GameMode::Normal;
            }

            template <typename T> T& Behaviour(Game::CreatureHub& hub) { return *hub.Entity()->FindComponent<T>(true); }

            Game::SkySubsystem* sky = nullptr;
        };
    } // namespace

    // The score of a candidate is the search range less its distance, for prey of a hunted category,
    // players in the harder game modes and the current target; a water hunter takes only swimmers.
    TEST_F(HuntAndHerdTest, ChaseScoresPreyByRangeLessDistance)
    {
        Game::CreatureHub& hunter = AddCreature("Hunter", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& swimmerHunter = AddCreature("WaterHunter", Vector3(0.5f, 5.0f, -10.5f));
        Game::CreatureHub& prey = AddCreature("Prey", Vector3(5.5f, 5.0f, 0.5f));
        Game::CreatureHub& player = AddCreature("Visitor", Vector3(0.5f, 5.0f, 6.5f));
        Game::CreatureHub& farPrey = AddCreature("Prey", Vector3(14.5f, 5.0f, 0.5f));
        auto& chase = Behaviour<Game::ChaseBehaviour>(hunter);
        auto& waterChase = Behaviour<Game::ChaseBehaviour>(swimmerHunter);
        chase.Attack(nullptr, false, 14.0f, 0.0f);
        waterChase.Attack(nullptr, false, 14.0f, 0.0f);
        EXPECT_FLOAT_EQ(chase.ScoreTarget(&prey), 9.0f);
        EXPECT_FLOAT_EQ(chase.ScoreTarget(&farPrey), 0.0f); // at the range
        EXPECT_FLOAT_EQ(chase.ScoreTarget(&hunter), 0.0f);  // never itself
        EXPECT_FLOAT_EQ(chase.ScoreTarget(&player), 8.0f);
        // In the gentle mode a player counts only once it is the target.
        worldInfo->WorldSettings->GameMode = Game::GameMode::Gentle;
        EXPECT_FLOAT_EQ(chase.ScoreTarget(&player), 0.0f);
        chase.Attack(&player, false, 14.0f, 10.0f);
        EXPECT_FLOAT_EQ(chase.ScoreTarget(&player), 8.0f);
        // On the shore the water hunter does not see the prey; in the water it does.
        EXPECT_FLOAT_EQ(waterChase.ScoreTarget(&prey), 0.0f);
        Fill(3, 1, -14, 8, 6, -7, GameTests::Water);
        prey.Body()->Position(Vector3(5.5f, 5.0f, -10.5f));
        Ticks(5);
        ASSERT_GT(prey.Body()->ImmersionDepth(), 0.0f);
        float d = Vector3::Distance(prey.Body()->Position(), swimmerHunter.Body()->Position());
        EXPECT_FLOAT_EQ(waterChase.ScoreTarget(&prey), 14.0f - d);
        // A dead creature never qualifies.
        farPrey.Body()->Position(Vector3(2.5f, 5.0f, 0.5f));
        farPrey.Health()->Health(0.0f);
        EXPECT_FLOAT_EQ(chase.ScoreTarget(&farPrey), 0.0f);
    }

    TEST_F(HuntAndHerdTest, AnAttackedHunterChasesBackPersistentlyOnlyWhenItAlwaysDoes)
    {
        Game::CreatureHub& always = AddCreature("Hunter", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& never = AddCreature("WaterHunter", Vector3(4.5f, 5.0f, 0.5f));
        Game::CreatureHub& attacker = AddCreature("Visitor", Vector3(2.5f, 5.0f, 2.5f));
        always.Health()->Injure(0.05f, &attacker, true, "bitten");
        never.Health()->Injure(0.05f, &attacker, true, "bitten");
        auto& chase = Behaviour<Game::ChaseBehaviour>(always);
        EXPECT_EQ(chase.Target(), &attacker);
        EXPECT_TRUE(chase.IsPersistent());
        EXPECT_EQ(chase.Range(), 30.0f);
        EXPECT_EQ(chase.ChaseTimeLeft(), 60.0f);
        EXPECT_EQ(chase.Importance(), 200.0f);
        EXPECT_EQ(Behaviour<Game::ChaseBehaviour>(never).Target(), nullptr);
        EXPECT_EQ(Behaviour<Game::ChaseBehaviour>(never).Importance(), 0.0f);
    }

    // A found candidate must stay found for more than 3 s of machine steps; then the hunter chases it
    // down and bites it through its miner when the model's attack reaches its hit moment.
    TEST_F(HuntAndHerdTest, AHunterFindsChasesAndBitesItsPrey)
    {
        Game::CreatureHub& hunter = AddCreature("Biter", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& prey = AddCreature("Prey", Vector3(8.5f, 5.0f, 4.5f));
        auto& chase = Behaviour<Game::ChaseBehaviour>(hunter);
        bool startedEarly = false;
        // The first step's length counts too: the chase can begin a step before 3 s have passed.
        for (int i = 0; i < 60 * 25 / 10; ++i)
        {
            Tick();
            startedEarly = startedEarly || chase.Target() != nullptr;
        }
        EXPECT_FALSE(startedEarly) << "a chase began before its prey had been seen for 3 s";
        float health = prey.Health()->Health();
        for (int i = 0; i < 60 * 30 && prey.Health()->Health() >= health; ++i)
            Tick();
        EXPECT_EQ(chase.StateName(), "Chase");
        EXPECT_EQ(chase.Target(), &prey);
        // Day: not persistent, range 14 + 6.
        EXPECT_FALSE(chase.IsPersistent());
        EXPECT_EQ(chase.Range(), 20.0f);
        EXPECT_LT(prey.Health()->Health(), health) << "the prey was never bitten";
    }

    // A hunter whose prey dies of its bites ends the chase. A new one that comes where the first fell, as
    // a player spawns again beside the hunter that killed it, is not chased before it has been seen for
    // 3 s of steps, and is then chased and bitten as the first was.
    TEST_F(HuntAndHerdTest, AHunterLetsGoOfDeadPreyAndMustSeeTheNextOneFor3sBeforeItChases)
    {
        Game::CreatureHub& hunter = AddCreature("Biter", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& first = AddCreature("Prey", Vector3(3.5f, 5.0f, 0.5f));
        first.Health()->Health(0.02f);
        auto& chase = Behaviour<Game::ChaseBehaviour>(hunter);
        for (int i = 0; i < 60 * 40 && first.Health()->Health() > 0.0f; ++i)
            Tick();
        ASSERT_LE(first.Health()->Health(), 0.0f) << "the first prey was never killed";
        // The next step of the chase finds its target dead and ends it; the one after lets it go.
        Ticks(60);
        EXPECT_EQ(chase.Importance(), 0.0f);
        EXPECT_EQ(chase.Target(), nullptr);
        Game::CreatureHub& next = AddCreature("Prey", first.Body()->Position() + Vector3(0.0f, 0.0f, 1.0f));
        const float health = next.Health()->Health();
        bool chasedEarly = false;
        for (int i = 0; i < 60 * 25 / 10; ++i)
        {
            Tick();
            chasedEarly = chasedEarly || chase.Target() == &next;
        }
        EXPECT_FALSE(chasedEarly) << "the next prey was chased before it had been seen for 3 s";
        EXPECT_EQ(next.Health()->Health(), health);
        for (int i = 0; i < 60 * 30 && next.Health()->Health() >= health; ++i)
            Tick();
        EXPECT_EQ(chase.Target(), &next);
        EXPECT_LT(next.Health()->Health(), health) << "the next prey was never bitten";
    }

    // The centre counts the live members of the herd within the herding range, the creature itself
    // among them; the importance grades by the distance from it.
    TEST_F(HuntAndHerdTest, HerdCentreAndTheWishToRegroup)
    {
        Game::CreatureHub& a = AddCreature("Sheep", Vector3(0.5f, 5.0f, 0.5f));
        auto& herd = Behaviour<Game::HerdBehaviour>(a);
        ASSERT_TRUE(herd.HerdCentre().has_value());
        EXPECT_EQ(*herd.HerdCentre(), Vector3(0.5f, 5.0f, 0.5f)); // alone: its own position
        Game::CreatureHub& b = AddCreature("Sheep", Vector3(8.5f, 5.0f, 0.5f));
        Game::CreatureHub& dead = AddCreature("Sheep", Vector3(4.5f, 5.0f, 6.5f));
        AddCreature("Runner", Vector3(0.5f, 5.0f, 12.5f)); // the same herd name counts too
        AddCreature("Sheep", Vector3(-25.5f, 5.0f, 0.5f)); // beyond the herding range
        dead.Health()->Health(0.0f);
        std::optional<Vector3> centre = herd.HerdCentre();
        ASSERT_TRUE(centre.has_value());
        EXPECT_NEAR(centre->X, (0.5f + 8.5f + 0.5f) / 3.0f, 1e-5f);
        EXPECT_NEAR(centre->Z, (0.5f + 0.5f + 12.5f) / 3.0f, 1e-5f);
        (void)b;

        // A straggler more than 12 from the centre of the members within its herding range wants to come
        // back with importance 3 and walks to within 7 of it.
        Game::CreatureHub& straggler = AddCreature("Sheep", Vector3(4.5f, 5.0f, -18.5f));
        auto& strayHerd = Behaviour<Game::HerdBehaviour>(straggler);
        float bestImportance = 0.0f;
        bool regrouped = false;
        for (int i = 0; i < 60 * 40 && !regrouped; ++i)
        {
            Tick();
            bestImportance = std::max(bestImportance, strayHerd.Importance());
            regrouped = bestImportance > 0.0f && strayHerd.Importance() == 0.0f;
        }
        EXPECT_GE(bestImportance, 3.0f);
        EXPECT_TRUE(regrouped);
        std::optional<Vector3> now = strayHerd.HerdCentre();
        ASSERT_TRUE(now.has_value());
        EXPECT_LT(Vector3::Distance(*now, straggler.Body()->Position()), 10.5f);
    }

    // An attacked sheep runs from its attacker, crying out; the ram of its herd goes after the attacker,
    // and a second call does not send it again while it chases.
    TEST_F(HuntAndHerdTest, AnAttackedSheepFleesAndItsRamDefendsIt)
    {
        Game::CreatureHub& sheep = AddCreature("Sheep", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& ram = AddCreature("Ram", Vector3(4.5f, 5.0f, 0.5f));
        Game::CreatureHub& farRam = AddCreature("Ram", Vector3(0.5f, 5.0f, 24.5f));
        Game::CreatureHub& player = AddCreature("Visitor", Vector3(-1.5f, 5.0f, 0.5f));
        Ticks(2);
        sheep.Health()->Injure(0.1f, &player, true, "struck");
        auto& flee = Behaviour<Game::FleeBehaviour>(sheep);
        EXPECT_EQ(flee.Threat(), player.Body());
        EXPECT_GE(flee.ThreatTime(), 10.0f);
        EXPECT_LE(flee.ThreatTime(), 20.0f);
        auto& chase = Behaviour<Game::ChaseBehaviour>(ram);
        EXPECT_EQ(chase.Target(), &player);
        EXPECT_EQ(chase.Range(), 20.0f);
        EXPECT_EQ(chase.ChaseTimeLeft(), 30.0f);
        EXPECT_EQ(Behaviour<Game::ChaseBehaviour>(farRam).Target(), nullptr) << "more than 16 from the attacker";
        chase.Attack(&sheep, false, 5.0f, 5.0f);
        Behaviour<Game::HerdBehaviour>(sheep).CallForHelp(&player, true, 9.0f, 9.0f);
        EXPECT_EQ(chase.Target(), &sheep) << "a busy defender is not asked again";

        // The sheep's health drop makes it flee: importance 100, and it ends up farther from the attacker.
        Ticks(2);
        EXPECT_EQ(flee.StateName(), "Flee");
        float start = Vector3::Distance(sheep.Body()->Position(), player.Body()->Position());
        for (int i = 0; i < 60 * 4; ++i)
            Tick();
        EXPECT_GT(Vector3::Distance(sheep.Body()->Position(), player.Body()->Position()), start + 3.0f);
    }

    // The flight's destination score: far from the threat, away from the line to it, near the herd,
    // away from noises, dry land before water.
    TEST_F(HuntAndHerdTest, FleeDestinationScores)
    {
        Game::CreatureHub& sheep = AddCreature("Sheep", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& threat = AddCreature("Visitor", Vector3(0.5f, 5.0f, -4.5f));
        auto& flee = Behaviour<Game::FleeBehaviour>(sheep);
        Vector3 p(0.0f, 5.0f, 0.0f), q(0.0f, 5.0f, 10.0f);
        // No threat: twice the distance run.
        EXPECT_FLOAT_EQ(flee.DestinationScore(p, std::nullopt, std::nullopt, 3, q), 20.0f);
        EXPECT_FLOAT_EQ(flee.DestinationScore(p, std::nullopt, std::nullopt, 18, q), 16.0f);
        EXPECT_FLOAT_EQ(flee.DestinationScore(p, Vector3(3.0f, 0.0f, 5.0f), Vector3(-4.0f, 0.0f, 5.0f), 3, q),
                        20.0f - 3.0f + 1.5f * 4.0f);
        flee.RunAwayFrom(threat.Body());
        // The threat at (0.5, -4.5): its distance to q plus three times its distance to the path.
        Vector3 t = threat.Body()->Position();
        float expected = std::hypot(q.X - t.X, q.Z - t.Z) + 3.0f * std::hypot(t.X - p.X, t.Z - p.Z);
        EXPECT_NEAR(flee.DestinationScore(p, std::nullopt, std::nullopt, 3, q), expected, 1e-4f);
    }

    // A loud noise pushes the flee vectors of the herd; the herd stampedes together, away from it.
    TEST_F(HuntAndHerdTest, ALoudNoiseStampedesTheHerdTogether)
    {
        std::vector<Game::CreatureHub*> herd;
        for (int i = 0; i < 4; ++i)
            herd.push_back(&AddCreature("Runner", Vector3(0.5f + 2.0f * static_cast<float>(i), 5.0f, 0.5f)));
        Ticks(2);
        auto& first = Behaviour<Game::StampedeBehaviour>(*herd[0]);
        // 0.4 is ignored; 0.5 counts, with a push of 8 - 0.25 d.
        first.HearNoise(nullptr, Vector3(0.5f, 5.0f, -3.5f), 0.4f);
        EXPECT_EQ(first.FleeVector().Length(), 0.0f);
        first.HearNoise(nullptr, Vector3(0.5f, 5.0f, -3.5f), 0.5f);
        EXPECT_NEAR(first.FleeVector().Length(), 7.0f, 1e-5f);
        first.FleeVector(Vector3(0.0f, 0.0f, 0.0f));
        world->FindSubsystem<Game::NoiseSubsystem>(true)->MakeNoise(Vector3(3.5f, 5.0f, -4.5f), 1.0f, 30.0f);
        for (auto* hub : herd)
            EXPECT_GT(Behaviour<Game::StampedeBehaviour>(*hub).FleeVector().Length(), 3.0f);
        // Five seconds: the runners crowd together at first and climb over one another's backs (in
        // about one run of forty one had not got clear of the others after three).
        for (int i = 0; i < 60 * 5; ++i)
            Tick();
        // Each one away from the noise, all of them the same way (they started in a row at z 0.5).
        float meanZ = 0.0f;
        for (auto* hub : herd)
        {
            EXPECT_EQ(Behaviour<Game::StampedeBehaviour>(*hub).StateName(), "Stampede");
            EXPECT_GT(hub->Body()->Position().Z, 1.2f) << "ran away from the noise";
            meanZ += hub->Body()->Position().Z / static_cast<float>(herd.size());
        }
        EXPECT_GT(meanZ, 2.0f);
    }
} // namespace HuntAndHerdTests
