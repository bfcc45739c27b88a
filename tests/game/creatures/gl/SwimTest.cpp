// Swimmers of the shipped templates in a pool walled with granite: they are whole creatures, swim
// about without leaving the water or entering the walls, flee from an attacker through the water,
// flop when stranded on land, and the whale comes up for air.

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <typeinfo>

#include "engine/graphics/Model.h"
#include "entity/Entity.h"
#include "game/blocks/BlockRegistry.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/behaviours/BreatheBehaviour.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"
#include "game/components/creatures/behaviours/RandomSwimBehaviour.h"
#include "game/components/creatures/behaviours/DigInBehaviour.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/creatures/behaviours/StrandedBehaviour.h"
#include "game/components/creatures/behaviours/HerdBehaviour.h"
#include "game/components/creatures/behaviours/SwimEscapeBehaviour.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/models/CreatureModelB.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/terrain/CellValue.h"
#include "tests/game/creatures/gl/CreatureWorld.h"
#include "tests/game/support/ShippedTemplates.h"

namespace SwimTests
{
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        constexpr int Magma = 92;

        class SwimTest : public GameTests::CreatureWorldTest
        {
        protected:
            // A plain test creature, and the swimmers as the game ships them.
            std::string MoreTemplates() const override
            {
                return GameTests::CreatureTemplate("Beast", 0x500) +
                       GameTests::ShippedEntityTemplates(GameTests::SwimmerNames());
            }

            // A pool of 17 x 8 x 17 water cells (x and z -8..8, y 5..12) in a granite basin whose walls
            // rise two cells above the water.
            void Pool()
            {
                Fill(-10, 5, -10, 10, 14, 10, GameTests::Granite);
                Fill(-8, 5, -8, 8, 12, 8, GameTests::Water);
                Fill(-8, 13, -8, 8, 14, 8, 0);
                UpdateTopHeights();
            }

            template <typename T> static T& Part(Game::CreatureHub& hub)
            {
                return *hub.Entity()->FindComponent<T>(true);
            }

            bool InWater(const Vector3& p) const
            {
                return terrain->ReadCellContent(Game::Terrain::ToCell(p.X), Game::Terrain::ToCell(p.Y),
                                                Game::Terrain::ToCell(p.Z)) == GameTests::Water;
            }
        };
    } // namespace

    TEST_F(SwimTest, EveryShippedSwimmerIsAWholeCreatureWithItsTailAndItsMind)
    {
        Pool();
        float x = -7.5f;
        for (const std::string& name : GameTests::SwimmerNames())
        {
            Game::CreatureHub& hub = AddCreature(name, Vector3(x, 6.0f, 0.5f));
            x += 1.5f;
            auto* model = dynamic_cast<Game::CreatureModelB*>(hub.CreatureModel());
            ASSERT_NE(model, nullptr) << name;
            ASSERT_TRUE(model->Model()) << name;
            for (const char* bone : {"Body", "Tail1", "Tail2"})
                EXPECT_NE(model->Model()->FindBone(bone, false), nullptr) << name << " " << bone;
            EXPECT_GT(model->SwimAnimationSpeed, 0.0f) << name;
            EXPECT_EQ(model->IsTailVertical, name == "Deepwhale") << name;
            // The selector chooses among the swimming behaviours; the whale, which breathes air, also
            // surfaces to breathe.
            std::set<std::string> behaviours;
            for (Game::CreatureBehaviour* behaviour : Part<Game::BehaviourSelector>(hub).Behaviours())
            {
                const Game::CreatureBehaviour& b = *behaviour;
                behaviours.insert(typeid(b).name());
            }
            std::set<std::string> expected{typeid(Game::RandomSwimBehaviour).name(),
                                           typeid(Game::SwimEscapeBehaviour).name(),
                                           typeid(Game::StrandedBehaviour).name()};
            if (name == "Deepwhale")
                expected.insert(typeid(Game::BreatheBehaviour).name());
            // The flat bottom-dwellers bury themselves in the sand.
            if (name == "Flatray" || name == "Sandsole")
                expected.insert(typeid(Game::DigInBehaviour).name());
            // Minnows keep to a shoal, and their escape runs towards it.
            if (name == "Goldminnow")
                expected.insert(typeid(Game::HerdBehaviour).name());
            EXPECT_EQ(behaviours, expected) << name;
            EXPECT_EQ(Part<Game::SwimEscapeBehaviour>(hub).Herd(), hub.Entity()->FindComponent<Game::HerdBehaviour>())
                << name;
            EXPECT_EQ(Part<Game::SwimEscapeBehaviour>(hub).Herd() != nullptr, name == "Goldminnow") << name;
        }
        // A few seconds later every one of them is swimming about, alive, its tail beating.
        Ticks(120);
        for (auto& entity : entities)
        {
            auto* hub = entity->FindComponent<Game::CreatureHub>(true);
            std::string name = entity->Values().Template()->Name();
            EXPECT_GT(hub->Health()->Health(), 0.9f) << name;
            EXPECT_TRUE(Part<Game::RandomSwimBehaviour>(*hub).IsActive()) << name;
            EXPECT_GT(hub->CreatureModel()->MovementAnimationPhase(), 0.0f) << name;
        }
    }

    TEST_F(SwimTest, ASwimmerSwimsAboutThePoolAndNeverLeavesTheWater)
    {
        Pool();
        Game::CreatureHub& fish = AddCreature("Silverfin", Vector3(0.5f, 8.0f, 0.5f));
        auto& locomotion = Part<Game::LocomotionComponent>(fish);
        std::set<std::pair<int, int>> targets;
        Vector3 last = fish.Body()->Position();
        float travelled = 0.0f;
        // A swim across the pool at a third of its speed can take the best part of twenty seconds:
        // watch it for forty seconds, and on until it has gone three ways, for up to two minutes.
        for (int frame = 0; frame < 60 * 40 || (frame < 60 * 120 && (targets.size() < 3 || travelled <= 10.0f));
             ++frame)
        {
            Tick();
            const Game::BodyComponent& body = *fish.Body();
            ASSERT_FALSE(GameTests::EntersSolidCells(body, *terrain)) << frame;
            ASSERT_GT(body.ImmersionFactor(), 0.0f) << frame;
            // Its underside stays in the water, even where it rises to the surface.
            ASSERT_TRUE(InWater(body.Position() + Vector3(0.0f, 0.01f, 0.0f))) << frame;
            if (std::optional<Vector3> target = locomotion.Target())
            {
                // Every destination lies in the pool's water (or over it, where a ray left the surface).
                EXPECT_GE(target->X, -8.01f);
                EXPECT_LE(target->X, 9.01f);
                EXPECT_GE(target->Z, -8.01f);
                EXPECT_LE(target->Z, 9.01f);
                targets.insert({static_cast<int>(std::floor(target->X)), static_cast<int>(std::floor(target->Z))});
            }
            travelled += Vector3::Distance(body.Position(), last);
            last = body.Position();
        }
        EXPECT_GE(targets.size(), 3u) << "the swimmer hardly chose anywhere to go";
        EXPECT_GT(travelled, 10.0f);
        EXPECT_GT(fish.Health()->Health(), 0.99f);
    }

    TEST_F(SwimTest, RaysThroughWaterStopAtEverythingElse)
    {
        struct Case
        {
            int Value;
            bool Stops;
        };
        const Case cases[]{
            {GameTests::Water, false},
            {Game::CellValue::WithLight(GameTests::Water, 12), false}, // the light does not matter
            {Magma, true},
            {GameTests::Granite, true},
            {0, true}, // air the ray's own test reports is no water either
        };
        for (const Case& c : cases)
            EXPECT_EQ(Game::WaterPassingPredicate::Accepts(c.Value, 1.0f), c.Stops) << c.Value;
        EXPECT_EQ(&Game::WaterPassingPredicate::Instance(), &Game::WaterPassingPredicate::Instance());

        // In open water every destination is reached through water cells alone, 2 to 16 away.
        Pool();
        Game::CreatureHub& fish = AddCreature("Reefbass", Vector3(0.5f, 7.0f, 0.5f));
        auto& swim = Part<Game::RandomSwimBehaviour>(fish);
        Engine::BoundingBox box = fish.Body()->BoundingBox();
        Vector3 centre = (box.Min + box.Max) * 0.5f;
        for (int i = 0; i < 50; ++i)
        {
            std::optional<Vector3> d = swim.FindSwimDestination();
            ASSERT_TRUE(d);
            float length = Vector3::Distance(*d, centre);
            EXPECT_GT(length, 2.0f);
            EXPECT_LE(length, 16.001f);
            for (float t = 0.0f; t < 0.99f; t += 0.05f)
            {
                Vector3 p = centre + (*d - centre) * t;
                int content = terrain->ReadCellContent(Game::Terrain::ToCell(p.X), Game::Terrain::ToCell(p.Y),
                                                       Game::Terrain::ToCell(p.Z));
                EXPECT_TRUE(content == GameTests::Water || content == 0) << i << " " << t;
            }
        }

        // A fish shut in a single covered cell of water finds nowhere to go and loses interest.
        Fill(19, 5, 19, 21, 6, 21, GameTests::Granite);
        Fill(20, 5, 20, 20, 5, 20, GameTests::Water);
        Game::CreatureHub& shut = AddCreature("Goldminnow", Vector3(20.5f, 5.0f, 20.5f));
        auto& cramped = Part<Game::RandomSwimBehaviour>(shut);
        for (int i = 0; i < 20; ++i)
            EXPECT_FALSE(cramped.FindSwimDestination());
        cramped.ImportanceValue(2.5f);
        Ticks(3);
        EXPECT_TRUE(cramped.IsActive());
        EXPECT_EQ(cramped.StateName(), "Swim");
        EXPECT_FALSE(Part<Game::LocomotionComponent>(shut).Target());
        EXPECT_GE(cramped.Importance(), 1.0f);
        EXPECT_LT(cramped.Importance(), 2.5f);
    }

    TEST_F(SwimTest, AnAttackedSwimmerFleesThroughTheWaterAwayFromItsAttacker)
    {
        Pool();
        // The attacker stands on the pool's wall; the fish swims near that side.
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 15.0f, -9.5f));
        Game::CreatureHub& fish = AddCreature("Spotcod", Vector3(0.5f, 10.0f, -6.5f));
        auto& escape = Part<Game::SwimEscapeBehaviour>(fish);
        Ticks(30);
        EXPECT_EQ(escape.Importance(), 0.0f);
        fish.Health()->Injure(0.05f, &beast, false, "bitten");
        EXPECT_EQ(escape.Threat(), beast.Body());
        EXPECT_GE(escape.ThreatMemory(), 10.0f);
        EXPECT_LE(escape.ThreatMemory(), 20.0f);
        Ticks(3);
        EXPECT_EQ(escape.Importance(), 100.0f);
        EXPECT_TRUE(escape.IsActive());
        EXPECT_EQ(escape.StateName(), "Escape");
        auto flat = [](const Vector3& v) { return Vector2(v.X, v.Z); };
        float start = Vector2::Distance(flat(fish.Body()->Position()), flat(beast.Body()->Position()));
        float farthest = start;
        for (int frame = 0; frame < 60 * 10; ++frame)
        {
            Tick();
            ASSERT_FALSE(GameTests::EntersSolidCells(*fish.Body(), *terrain));
            farthest =
                std::max(farthest, Vector2::Distance(flat(fish.Body()->Position()), flat(beast.Body()->Position())));
        }
        EXPECT_GT(farthest, start + 6.0f);
        // Once far away it calms down: the threat is out of reach and no new wound came.
        EXPECT_EQ(escape.StateName(), "Inactive");
        EXPECT_EQ(escape.Importance(), 0.0f);
    }

    TEST_F(SwimTest, EscapeWishesAndScores)
    {
        Pool();
        Game::CreatureHub& fish = AddCreature("Lakeperch", Vector3(0.5f, 8.0f, 0.5f));
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 8.0f, 5.5f));
        auto& escape = Part<Game::SwimEscapeBehaviour>(fish);
        Ticks(2);

        // A threat within 5 (squared distance below 25) raises the wish; exactly 5 does not.
        struct Near
        {
            float Z;
            float Importance;
        };
        for (const Near& c : {Near{5.5f, 0.0f}, Near{5.49f, 100.0f}})
        {
            fish.Body()->Position(Vector3(0.5f, 8.0f, 0.5f));
            beast.Body()->Position(Vector3(0.5f, 8.0f, c.Z));
            escape.SetThreat(beast.Body());
            escape.Update(0.0f);
            EXPECT_EQ(escape.Importance(), c.Importance) << c.Z;
        }

        // Scores on the ground plane: 1.5 times the run without a threat; the distance from the threat
        // plus 1.5 times how far the run keeps from it; less the run's distance to the herd's centre.
        struct Score
        {
            bool Threat;
            std::optional<Vector3> Herd;
            Vector3 Candidate;
            float Expected;
        };
        beast.Body()->Position(Vector3(0.0f, 8.0f, -2.0f));
        const Score scores[]{
            {false, std::nullopt, Vector3(3.0f, 7.0f, 4.0f), 7.5f},
            {true, std::nullopt, Vector3(0.0f, -4.0f, 4.0f), 6.0f + 1.5f * 2.0f},
            {true, Vector3(2.0f, 9.0f, 2.0f), Vector3(0.0f, 0.0f, 4.0f), 9.0f - 2.0f},
            {false, Vector3(-1.0f, 0.0f, 7.0f), Vector3(0.0f, 0.0f, 4.0f), 6.0f - std::sqrt(10.0f)},
        };
        for (const Score& s : scores)
        {
            escape.SetThreat(s.Threat ? beast.Body() : nullptr);
            EXPECT_NEAR(escape.ScoreEscapeDestination(Vector3(0.0f, 0.0f, 0.0f), s.Candidate, s.Herd), s.Expected,
                        1e-5f)
                << s.Candidate.X << " " << s.Candidate.Z;
        }

        // A wound without an attacker: the wish rises (to 300 when badly hurt) without a threat, and
        // the run goes as far as the water allows.
        escape.SetThreat(nullptr);
        fish.Health()->Injure(0.7f, nullptr, false, "unknown");
        Ticks(2);
        EXPECT_EQ(escape.Importance(), 300.0f);
        EXPECT_EQ(escape.Threat(), nullptr);
        Engine::BoundingBox box = fish.Body()->BoundingBox();
        Vector3 centre = (box.Min + box.Max) * 0.5f;
        Vector3 run = escape.FindEscapeDestination();
        EXPECT_GT(Vector2::Distance(Vector2(centre.X, centre.Z), Vector2(run.X, run.Z)), 6.0f);

        // A threat taken out of the world is forgotten rather than followed.
        escape.SetThreat(beast.Body());
        ASSERT_EQ(escape.Threat(), beast.Body());
        (void)world->RemoveEntity(*beast.Entity(), true);
        EXPECT_EQ(escape.Threat(), nullptr);
    }

    TEST_F(SwimTest, AStrandedSwimmerFlopsUntilItIsBackInTheWater)
    {
        // A fish lying on the dry granite floor.
        Game::CreatureHub& fish = AddCreature("Mudcarp", Vector3(0.5f, 5.0f, 0.5f));
        auto& stranded = Part<Game::StrandedBehaviour>(fish);
        auto& model = Part<Game::CreatureModelB>(fish);
        auto& motion = Part<Game::BodyMotionComponent>(fish);
        // Exactly 3 seconds out of the water are not yet enough (steps of 1/16 s add up exactly).
        Ticks(48, 0.0625f);
        EXPECT_EQ(stranded.StrandedTime(), 3.0f);
        EXPECT_EQ(stranded.Importance(), 0.0f);
        Tick(0.0625f);
        EXPECT_EQ(stranded.Importance(), 1000.0f);

        // It flops: the tail bends with the noise, and it jumps now and then.
        float highest = 0.0f;
        std::set<float> bends;
        for (int frame = 0; frame < 60 * 6; ++frame)
        {
            Tick();
            highest = std::max(highest, fish.Body()->Position().Y);
            bends.insert(model.TailBend().X);
        }
        EXPECT_TRUE(stranded.IsActive());
        EXPECT_EQ(stranded.StateName(), "Flop");
        EXPECT_GT(highest, 5.1f) << "it never jumped";
        EXPECT_GT(bends.size(), 20u);

        // On the ground a flop gives no turn and no push; in the air it turns against the bend and is
        // pushed sideways in the direction of its last jump.
        fish.Body()->StandingOnValue(GameTests::Granite);
        stranded.Update(0.0f);
        EXPECT_FALSE(motion.WalkOrder());
        EXPECT_EQ(motion.TurnOrder(), Vector2(0.0f, 0.0f));
        fish.Body()->StandingOnValue(std::nullopt);
        stranded.Update(0.0f);
        ASSERT_TRUE(model.BendOrder());
        EXPECT_EQ(motion.TurnOrder().X, -*model.BendOrder());
        ASSERT_TRUE(motion.WalkOrder());
        EXPECT_EQ(*motion.WalkOrder(), stranded.FlopDirection());
        EXPECT_EQ(std::abs(stranded.FlopDirection().X), 1.0f);

        // Water around it: a third immersed counts as in the water, and it lets go.
        Fill(-16, 5, -16, 16, 7, 16, GameTests::Water);
        Ticks(30);
        EXPECT_GE(fish.Body()->ImmersionFactor(), 0.33f);
        EXPECT_EQ(stranded.Importance(), 0.0f);
        EXPECT_FALSE(stranded.IsActive());
        EXPECT_EQ(stranded.StateName(), "Inactive");
        EXPECT_EQ(stranded.StrandedTime(), 0.0f);
    }

    TEST_F(SwimTest, AnAirBreathingSwimmerSurfacesWhenItsAirRunsLowAndBlowsASpout)
    {
        Pool();
        Game::CreatureHub& whale = AddCreature("Deepwhale", Vector3(0.5f, 5.5f, 0.5f));
        auto& breathe = Part<Game::BreatheBehaviour>(whale);
        Game::HealthComponent& health = *whale.Health();
        auto* particles = world->FindSubsystem<Game::ParticleSubsystem>(true);
        auto* audio = world->FindSubsystem<Game::AudioSubsystem>(true);
        Ticks(10);

        // The wish grows as the air runs out: nothing at three quarters, 400 at none.
        struct Case
        {
            float Air;
            float Importance;
        };
        for (const Case& c : {Case{0.75f, 0.0f}, Case{0.375f, 200.0f}, Case{0.0f, 400.0f}, Case{1.0f, 0.0f}})
        {
            health.Breath(c.Air);
            breathe.Update(0.0f);
            EXPECT_FLOAT_EQ(breathe.Importance(), c.Importance) << c.Air;
        }

        // Deep under water with little air left: it heads for the surface above it, and at the surface
        // blows a spout with a sound.
        health.Breath(0.2f);
        std::optional<Vector3> surface = breathe.FindSurface();
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->Y, 13.0f);
        bool surfaced = false, blew = false, spoutGone = false;
        for (int frame = 0; frame < 60 * 40 && !spoutGone; ++frame)
        {
            Tick();
            particles->Update(1.0f / 60.0f);
            ASSERT_FALSE(GameTests::EntersSolidCells(*whale.Body(), *terrain));
            surfaced = surfaced || breathe.StateName() == "Surface";
            if (!blew && breathe.StateName() == "Blow")
            {
                blew = true;
                EXPECT_GT(health.Breath(), 0.9f);
                ASSERT_NE(breathe.Spout(), nullptr);
                EXPECT_TRUE(particles->ContainsParticleSystem(breathe.Spout()));
                bool sound = false;
                for (const auto& queued : audio->QueuedSounds())
                    sound = sound || queued.Name == Game::BreatheBehaviour::BlowSound;
                EXPECT_TRUE(sound);
            }
            if (blew && breathe.StateName() != "Blow")
                spoutGone = true;
        }
        EXPECT_TRUE(surfaced);
        EXPECT_TRUE(blew) << "the whale never reached the air";
        EXPECT_TRUE(spoutGone) << "the spout never finished";
        EXPECT_GT(health.Health(), 0.99f);
        for (const auto& system : particles->ParticleSystems())
            EXPECT_EQ(dynamic_cast<Game::SprayColumnParticleSystem*>(system.get()), nullptr);

        // Out of the water there is no depth to search, and under a roof no air to find.
        whale.Body()->ImmersionDepth(0.0f);
        EXPECT_FALSE(breathe.FindSurface());
    }

    // A ray on the sand of the pool's floor digs in once it lies still there, its model sunk; a body that
    // touches it sends it off through its escape, from the toucher.
    TEST_F(SwimTest, ARayDigsIntoTheSandAndLeavesWhenTouched)
    {
        Pool();
        const int sand = Game::BlockRegistry::FindByName("SandBlock", true)->BlockIndex;
        // A shallow sea: one cell of water over the sand.
        Fill(-8, 5, -8, 8, 5, 8, sand);
        Fill(-8, 7, -8, 8, 12, 8, 0);
        UpdateTopHeights();
        Game::CreatureHub& ray = AddCreature("Flatray", Vector3(0.5f, 6.0f, 0.5f));
        auto& dig = Part<Game::DigInBehaviour>(ray);
        ASSERT_EQ(dig.BlockIndex(), sand);
        auto* model = dynamic_cast<Game::CreatureModelB*>(ray.CreatureModel());
        bool dugIn = false;
        for (int i = 0; i < 60 * 120 && !dugIn; ++i)
        {
            Tick();
            dugIn = dig.StateName() == "DigIn";
        }
        ASSERT_TRUE(dugIn) << "never dug in; in state " << dig.StateName();
        // The model takes the order in every update and sinks the body by degrees.
        Ticks(30);
        ASSERT_EQ(dig.StateName(), "DigIn");
        EXPECT_GT(model->DigInDepth(), 0.0f);
        Game::CreatureHub& beast = AddCreature("Beast", ray.Body()->Position() + Vector3(0.0f, 1.0f, 0.0f));
        dig.OnTouched(*beast.Body());
        Tick();
        EXPECT_EQ(dig.StateName(), "Inactive");
        EXPECT_EQ(Part<Game::SwimEscapeBehaviour>(ray).Threat(), beast.Body());
        EXPECT_GT(dig.DigEnd(), 0.0);
    }
} // namespace SwimTests
