// The behaviour selector and the wander behaviours on a creature standing on a granite floor.

#include <cmath>
#include <limits>

#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"
#include "game/components/creatures/behaviours/WanderBehaviour.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/creatures/gl/CreatureWorld.h"

namespace BehaviourTests
{
    using Engine::Vector3;

    namespace
    {
        // A behaviour whose importance the test sets, counting the calls of its activation setter.
        class FixedBehaviour final : public Game::CreatureBehaviour
        {
        public:
            using CreatureBehaviour::IsActive;
            void Update(float) override {}
            float Importance() const override { return Value; }
            void IsActive(bool value) override
            {
                ++SetterCalls;
                CreatureBehaviour::IsActive(value);
            }

            float Value = 0.0f;
            int SetterCalls = 0;
        };

        class SelectorTest : public GameTests::CreatureWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                static bool registered = []
                {
                    Entities::EntityTypes::RegisterComponent<FixedBehaviour>("CreatureTests::FixedBehaviour");
                    return true;
                }();
                (void)registered;
                return GameTests::CreatureWithComponents("Chooser", 0x500,
                                                         {{"CreatureTests::FixedBehaviour", {}},
                                                          {"Game::BehaviourSelector", {}},
                                                          {"CreatureTests::FixedBehaviour", {}},
                                                          {"CreatureTests::FixedBehaviour", {}}});
            }

            // The three behaviours of a new creature, in the entity's order.
            std::vector<FixedBehaviour*> Behaviours(Game::CreatureHub& hub)
            {
                std::vector<FixedBehaviour*> list;
                for (FixedBehaviour* b : hub.Entity()->FindComponents<FixedBehaviour>())
                    list.push_back(b);
                return list;
            }
        };

        class WanderTest : public GameTests::CreatureWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                std::vector<GameTests::ExtraComponent> wander = GameTests::MovingParts();
                wander.push_back({"Game::WanderBehaviour", {{"KeepWandering", "bool", "false"}}});
                wander.push_back({"Game::BehaviourSelector", {}});
                std::vector<GameTests::ExtraComponent> keeps = GameTests::MovingParts();
                keeps.push_back({"Game::WanderBehaviour", {{"KeepWandering", "bool", "true"}}});
                keeps.push_back({"Game::BehaviourSelector", {}});
                std::vector<GameTests::ExtraComponent> roam = GameTests::MovingParts();
                roam.push_back({"Game::RoamBehaviour", {}});
                roam.push_back({"Game::BehaviourSelector", {}});
                return GameTests::CreatureWithComponents("Wanderer", 0x500, wander, {{"BoxSize", "0.8, 1.2, 0.8"}}) +
                       GameTests::CreatureWithComponents("Walker2", 0x580, keeps, {{"BoxSize", "0.8, 1.2, 0.8"}}) +
                       GameTests::CreatureWithComponents("Roamer", 0x600, roam, {{"BoxSize", "0.8, 1.2, 0.8"}});
            }
        };
    } // namespace

    TEST_F(SelectorTest, TheMostImportantBehaviourAloneIsActive)
    {
        struct Case
        {
            float A, B, C;
            int Active; // index of the active behaviour, -1 for none
        };
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const Case cases[]{
            {0.0f, 0.0f, 0.0f, -1}, // nobody wants to act
            {3.0f, 3.0f, 1.0f, 0},  // a tie goes to the earlier behaviour
            {1.0f, 5.0f, 2.0f, 1},  // the largest wins
            {nan, 0.5f, 0.0f, 1},   // NaN never wins and blocks nobody
            {-2.0f, 0.0f, 0.1f, 2}, // negative importance is no wish
        };
        for (const Case& c : cases)
        {
            Game::CreatureHub& hub = AddCreature("Chooser", Vector3(0.5f, 5.0f, 0.5f));
            auto list = Behaviours(hub);
            ASSERT_EQ(list.size(), 3u);
            list[0]->Value = c.A;
            list[1]->Value = c.B;
            list[2]->Value = c.C;
            Tick();
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(list[static_cast<std::size_t>(i)]->IsActive(), i == c.Active)
                    << c.A << " " << c.B << " " << c.C;
        }
    }

    TEST_F(SelectorTest, SettersAreCalledOnlyOnChangesAndDeathDeactivatesAll)
    {
        Game::CreatureHub& hub = AddCreature("Chooser", Vector3(0.5f, 5.0f, 0.5f));
        auto list = Behaviours(hub);
        list[1]->Value = 2.0f;
        Ticks(3);
        EXPECT_TRUE(list[1]->IsActive());
        EXPECT_EQ(list[1]->SetterCalls, 1);
        EXPECT_EQ(list[0]->SetterCalls, 0);

        // Another one becomes more important: one call to each of the two.
        list[2]->Value = 4.0f;
        Tick();
        EXPECT_FALSE(list[1]->IsActive());
        EXPECT_TRUE(list[2]->IsActive());
        EXPECT_EQ(list[1]->SetterCalls, 2);
        EXPECT_EQ(list[2]->SetterCalls, 1);

        // Health exactly 0: nobody acts, whatever they want.
        list[0]->Value = 100.0f;
        hub.Health()->Health(0.0f);
        Tick();
        for (FixedBehaviour* b : list)
            EXPECT_FALSE(b->IsActive());
    }

    TEST_F(SelectorTest, ABodyFrozenInIceStopsEveryBehaviour)
    {
        Game::CreatureHub& hub = AddCreature("Chooser", Vector3(0.5f, 5.0f, 0.5f));
        auto list = Behaviours(hub);
        list[0]->Value = 1.0f;
        Tick();
        EXPECT_TRUE(list[0]->IsActive());
        // Ice all round the body: after two body updates in it the body is frozen in place.
        Fill(-1, 5, -1, 1, 7, 1, GameTests::Ice);
        Ticks(3);
        ASSERT_TRUE(hub.Body()->IsFrozenInIce());
        EXPECT_FALSE(list[0]->IsActive());
        Fill(-1, 5, -1, 1, 7, 1, 0);
        Ticks(3);
        EXPECT_TRUE(list[0]->IsActive());
    }

    TEST_F(WanderTest, AnAttractedWandererWalksToTheGroundAtThePointAndForgetsIt)
    {
        Game::CreatureHub& hub = AddCreature("Wanderer", Vector3(0.5f, 5.0f, 0.5f));
        auto* wander = hub.Entity()->FindComponent<Game::WanderBehaviour>(true);
        auto* locomotion = hub.Entity()->FindComponent<Game::LocomotionComponent>(true);
        Fill(6, 5, 0, 6, 6, 0, GameTests::Granite); // a column two cells taller at the target
        UpdateTopHeights();
        wander->AttractTo(Vector3(6.5f, 40.0f, 0.5f));
        EXPECT_EQ(wander->Importance(), 5.0f);
        // The selector activates it in the first step, it starts moving in the second.
        Ticks(2);
        ASSERT_EQ(wander->StateName(), "Move");
        ASSERT_TRUE(locomotion->Target().has_value());
        EXPECT_EQ(*locomotion->Target(), Vector3(6.5f, 7.0f, 0.5f));
        // Walking there and leaving Move clears the attraction.
        for (int i = 0; i < 60 * 20 && wander->StateName() == "Move"; ++i)
            Tick();
        EXPECT_NE(wander->StateName(), "Move");
        EXPECT_FALSE(wander->AttractTarget().has_value());
        EXPECT_LT(std::fabs(hub.Body()->Position().X - 6.5f), 1.6f);
    }

    TEST_F(WanderTest, AWandererThatDoesNotKeepWanderingLosesInterestAfterFeeding)
    {
        Game::CreatureHub& hub = AddCreature("Wanderer", Vector3(0.5f, 5.0f, 0.5f));
        auto* wander = hub.Entity()->FindComponent<Game::WanderBehaviour>(true);
        bool fed = false, zero = false;
        for (int i = 0; i < 60 * 600 && !zero; ++i)
        {
            Tick();
            fed = fed || wander->StateName() == "Feed";
            zero = fed && wander->Importance() == 0.0f;
        }
        EXPECT_TRUE(fed);
        EXPECT_TRUE(zero);
    }

    TEST_F(WanderTest, WanderersAndRoamersStayOnTheGroundOutsideSolidCells)
    {
        // A few obstacles and a pit on the floor.
        Fill(3, 5, -3, 3, 6, 3, GameTests::Granite);
        UpdateTopHeights();
        Fill(-6, 2, -6, -4, 4, -4, 0);
        UpdateTopHeights();
        std::vector<Game::CreatureHub*> hubs{&AddCreature("Walker2", Vector3(0.5f, 5.0f, 0.5f)),
                                             &AddCreature("Roamer", Vector3(-1.5f, 5.0f, 2.5f)),
                                             &AddCreature("Roamer", Vector3(1.5f, 5.0f, -2.5f))};
        // Roamers spend most of their time pausing and grazing, and a walk can end where it began: each
        // creature must walk 3 cells in all, within a minute or, rarely, two.
        std::vector<Vector3> last;
        for (auto* hub : hubs)
            last.push_back(hub->Body()->Position());
        float walked[3]{};
        auto allWalked = [&] { return walked[0] > 3.0f && walked[1] > 3.0f && walked[2] > 3.0f; };
        for (int i = 0; i < 60 * 120 && (i < 60 * 60 || !allWalked()); ++i)
        {
            Tick();
            for (std::size_t k = 0; k < hubs.size(); ++k)
            {
                Game::BodyComponent& body = *hubs[k]->Body();
                ASSERT_FALSE(GameTests::EntersSolidCells(body, *terrain)) << k << " at step " << i;
                // On the floor, on the obstacle, or in the pit: never above or below those.
                ASSERT_GE(body.Position().Y, 0.99f);
                ASSERT_LE(body.Position().Y, 7.5f);
                Vector3 step = body.Position() - last[k];
                walked[k] += std::sqrt(step.X * step.X + step.Z * step.Z);
                last[k] = body.Position();
            }
        }
        for (std::size_t k = 0; k < hubs.size(); ++k)
            EXPECT_GT(walked[k], 3.0f) << k << " walked " << walked[k] << " cells, now at " << last[k].X << ", "
                                       << last[k].Y << ", " << last[k].Z << " in state "
                                       << hubs[k]->Entity()->FindComponent<Game::CreatureBehaviour>(true)->DebugText();
    }

    TEST_F(WanderTest, ARoamerGetsATargetInItsFirstUpdateEvenWhileInactive)
    {
        Game::CreatureHub& hub = AddCreature("Roamer", Vector3(0.5f, 5.0f, 0.5f));
        auto* roam = hub.Entity()->FindComponent<Game::RoamBehaviour>(true);
        auto* locomotion = hub.Entity()->FindComponent<Game::LocomotionComponent>(true);
        EXPECT_EQ(roam->StateName(), "");
        EXPECT_EQ(roam->Importance(), 1.0f);
        roam->Update(1.0f / 60.0f);
        EXPECT_EQ(roam->StateName(), "Inactive");
        ASSERT_TRUE(locomotion->Target().has_value());
        // Within 8 cells on x and z, on the floor.
        EXPECT_LE(std::fabs(locomotion->Target()->X - 0.5f), 8.0f);
        EXPECT_LE(std::fabs(locomotion->Target()->Z - 0.5f), 8.0f);
        EXPECT_EQ(locomotion->Target()->Y, 5.0f);
    }

    // A world opens with its creatures before their terrain is back: until a column's chunk is lit (state
    // 6, when its top heights are known) a roamer's point keeps the height the creature is at, instead of
    // the first cell of an empty column at the bottom of the world, which a creature in water would swim
    // down to. Once the chunk is lit the point is on the ground again.
    TEST_F(WanderTest, ARoamerAimsAtItsOwnHeightWhileTheColumnIsNotYetLit)
    {
        struct Case
        {
            int State;
            float TargetHeight;
        };
        for (Case c : {Case{0, 30.0f}, Case{5, 30.0f}, Case{6, 5.0f}, Case{9, 5.0f}})
        {
            for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                chunk->State = c.State;
            Game::CreatureHub& hub = AddCreature("Roamer", Vector3(0.5f, 30.0f, 0.5f));
            auto* roam = hub.Entity()->FindComponent<Game::RoamBehaviour>(true);
            auto* locomotion = hub.Entity()->FindComponent<Game::LocomotionComponent>(true);
            roam->Update(1.0f / 60.0f);
            ASSERT_TRUE(locomotion->Target().has_value());
            EXPECT_EQ(locomotion->Target()->Y, c.TargetHeight) << "chunk state " << c.State;
            (void)world->RemoveEntity(*hub.Entity(), false);
        }
        for (Game::TerrainChunk* chunk : *terrain->AllChunks())
            chunk->State = 9;
    }
} // namespace BehaviourTests
