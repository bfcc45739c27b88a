// The swimming model: its stroke, tail bend, dig-in, bite and frozen pose, on creatures of the
// shipped swimmer models.

#include <cmath>
#include <string>

#include "engine/graphics/Model.h"
#include "engine/math/Matrix.h"
#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/models/CreatureModelB.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"

namespace SwimmerModelTests
{
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        // Test bed for swimmers: it registers three templates and places creatures from them in
        // the test world. The tests then call Update and AnimateModel on the model by hand, so
        // phases move by the time passed to Update, and a pose can be read for a phase that was
        // just set.
        class SwimmerModelTest : public GameTests::BodyWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                // Turn speed 2 (the template's motion gives 3 unless overridden).
                return GameTests::CreatureTemplate("Bass", 0x600, "Game::CreatureHub", {{"TurnSpeed", "2"}}, {},
                                                   GameTests::SwimmerModel("Reefbass", false)) +
                       GameTests::CreatureTemplate("Whale", 0x610, "Game::CreatureHub", {{"TurnSpeed", "2"}}, {},
                                                   GameTests::SwimmerModel("Deepwhale", true)) +
                       GameTests::CreatureTemplate("Ray", 0x620, "Game::CreatureHub", {{"TurnSpeed", "2"}}, {},
                                                   GameTests::SwimmerModel("Flatray", false));
            }

            // Places a creature and returns its model. The position is set before AddEntity, so
            // the entity enters the world where the test wants it. The template must carry a
            // CreatureModelB, as the cast is dereferenced directly.
            Game::CreatureModelB& Add(const std::string& templateName, const Vector3& position)
            {
                auto entity = GameTests::CreateEntity(*world, templateName);
                auto* hub = entity->FindComponent<Game::CreatureHub>(true);
                hub->Body()->Position(position);
                world->AddEntity(entity);
                entities.push_back(entity);
                clock->FixedTimeStep(1.0f / 60.0f);
                clock->Update();
                return *dynamic_cast<Game::CreatureModelB*>(hub->CreatureModel());
            }
        };
    } // namespace

    TEST_F(SwimmerModelTest, TheStrokeIsFasterWithAFullSwimOrderAndSlowWithNone)
    {
        struct Case
        {
            std::optional<Vector3> Order;
            float PhasePerSecond;
        };
        // Thirty updates make half a second, so from a phase of 0 these rates lead to 0.15, 0.15,
        // 1.0 and 1.75.
        const Case cases[] = {
            {std::nullopt, 0.15f * 2.0f},
            {Vector3(0, 0, 0), 0.15f * 2.0f}, // a zero order counts as none
            {Vector3(0, 0, -0.5f), 2.0f},
            {Vector3(0, 0, -1.0f), 1.75f * 2.0f},
        };
        float x = 0.5f;
        for (const Case& c : cases)
        {
            Game::CreatureModelB& fish = Add("Bass", Vector3(x, 8.0f, 0.5f));
            x += 2.0f;
            // Set once for thirty updates: the model's update leaves the swim order in place,
            // unlike the bend, dig-in and attack orders, which it consumes.
            fish.Hub()->BodyMotion()->LastSwimOrder(c.Order);
            for (int i = 0; i < 30; ++i)
                fish.Update(1.0f / 60.0f);
            EXPECT_NEAR(fish.MovementAnimationPhase(), 0.5f * c.PhasePerSecond, 1e-4f);
        }
        // The phase wraps at 1000, not at 1.
        Game::CreatureModelB& fish = Add("Bass", Vector3(x, 8.0f, 0.5f));
        // A full order runs at 3.5 a second, so 0.1 s adds 0.35: 999.9 becomes 1000.25 and wraps
        // to 0.25. The tolerance is wider here because floats near 1000 lie about 0.00006 apart.
        fish.MovementAnimationPhase(999.9f);
        fish.Hub()->BodyMotion()->LastSwimOrder(Vector3(0, 0, -1));
        fish.Update(0.1f);
        EXPECT_NEAR(fish.MovementAnimationPhase(), 0.25f, 1e-3f);
    }

    TEST_F(SwimmerModelTest, TheTailBendsByOrderOrTowardTheTurn)
    {
        Game::CreatureModelB& fish = Add("Bass", Vector3(0.5f, 8.0f, 0.5f));
        fish.BendOrder(0.4f);
        fish.Update(1.0f / 60.0f);
        // The ordered bend is taken over in full by a single short update, without easing, which
        // is why the comparison can be exact.
        EXPECT_EQ(fish.TailBend(), Vector2(0.4f, 0.0f));
        EXPECT_FALSE(fish.BendOrder().has_value()) << "cleared by the update";
        Game::CreatureModelB& whale = Add("Whale", Vector3(4.5f, 8.0f, 0.5f));
        whale.BendOrder(0.4f);
        whale.Update(1.0f / 60.0f);
        EXPECT_EQ(whale.TailBend(), Vector2(0.0f, 0.4f)) << "a vertical tail bends about its second axis";
        // Without an order the first bend follows the last turn (turning right bends the tail left).
        fish.Hub()->BodyMotion()->LastTurnOrder(Vector2(1.0f, 0.0f));
        for (int i = 0; i < 120; ++i)
            fish.Update(1.0f / 60.0f);
        // The bend starts from the 0.4 left by the order above and is given two seconds to come
        // within 0.001 of -1.
        EXPECT_NEAR(fish.TailBend().X, -1.0f, 1e-3f);
        EXPECT_EQ(fish.TailBend().Y, 0.0f);
    }

    TEST_F(SwimmerModelTest, ABuriedFishSinksSlowlyAndRisesFast)
    {
        Game::CreatureModelB& ray = Add("Ray", Vector3(0.5f, 8.0f, 0.5f));
        for (int i = 0; i < 600; ++i)
        {
            // The order has to be renewed before each update because the update resets it to 0;
            // given once, it would let the ray start rising again on the next one.
            ray.DigInOrder(1.0f);
            ray.Update(1.0f / 60.0f);
        }
        EXPECT_NEAR(ray.DigInDepth(), 1.0f, 1e-3f);
        // One update of 0.1 s at 5 a second takes 0.5 off the depth, from 1.0 to 0.5.
        ray.Update(0.1f);
        EXPECT_NEAR(ray.DigInDepth(), 0.5f, 1e-3f) << "no order: back up at 5 a second";
        EXPECT_EQ(ray.DigInOrder(), 0.0f);
        EXPECT_FALSE(ray.HasJaw());
    }

    TEST_F(SwimmerModelTest, ABitingFishHitsEveryHalfSecondAndSnapsItsJaw)
    {
        Game::CreatureModelB& fish = Add("Bass", Vector3(0.5f, 8.0f, 0.5f));
        // Stops the test here if the jaw is missing, since the bone found by name below is
        // dereferenced.
        ASSERT_TRUE(fish.HasJaw());
        int hits = 0;
        for (int i = 0; i < 60; ++i)
        {
            fish.AttackOrder(true);
            fish.Update(1.0f / 60.0f);
            // The hit moment is read after each update and must hold for one update per bite, or
            // the count over this one second would exceed 2.
            hits += fish.IsAttackHitMoment() ? 1 : 0;
        }
        EXPECT_EQ(hits, 2) << "turn speed 2: the hit point twice a second";
        EXPECT_GT(fish.BitePhase(), 0.0f);
        // AnimateModel without an Update poses the model at exactly this phase, where the jaw is
        // open by 30 degrees.
        fish.AttackPhase(0.5f);
        fish.AnimateModel();
        int jaw = fish.Model()->FindBone("Jaw")->Index;
        // For a turn about X, M22 is the cosine and M23 the sine, so atan2 gives back the signed
        // angle.
        EXPECT_NEAR(std::atan2(fish.GetBonePose(jaw)->M23, fish.GetBonePose(jaw)->M22), -30.0f * 3.14159265f / 180.0f,
                    1e-4f);
        // Without the order the phases run on to their end and rest at 0.
        for (int i = 0; i < 120; ++i)
            fish.Update(1.0f / 60.0f);
        EXPECT_EQ(fish.AttackPhase(), 0.0f);
        EXPECT_EQ(fish.BitePhase(), 0.0f);
    }

    TEST_F(SwimmerModelTest, AFrozenFishKeepsItsTailAndADeadOneTurnsOver)
    {
        Game::CreatureModelB& fish = Add("Bass", Vector3(0.5f, 8.0f, 0.5f));
        int tail = fish.Model()->FindBone("Tail1")->Index;
        int body = fish.Model()->FindBone("Body")->Index;
        fish.MovementAnimationPhase(0.2f);
        fish.AnimateModel();
        Matrix before = *fish.GetBonePose(tail);
        // Ice around the fish.
        Fill(0, 7, 0, 1, 10, 1, GameTests::Ice);
        Game::BodyComponent& b = *fish.Hub()->Body();
        // The body notices the ice in its own update, which the test has to call itself; the
        // model's pose then depends on that state.
        for (int i = 0; i < 3; ++i)
            b.Update(1.0f / 60.0f);
        ASSERT_TRUE(b.IsFrozenInIce());
        // Moves the phase by half a unit, so that a tail posed afresh would have a different phase
        // to go by than the stored one.
        fish.MovementAnimationPhase(0.7f);
        fish.AnimateModel();
        EXPECT_EQ(*fish.GetBonePose(tail), before);
        // Clears the ice again and lets the body update, so that the dead pose below is that of a
        // free fish.
        Fill(0, 7, 0, 1, 10, 1, 0);
        for (int i = 0; i < 3; ++i)
            b.Update(1.0f / 60.0f);
        fish.Hub()->Health()->Health(0.0f);
        fish.DeathPhase(1.0f);
        fish.AnimateModel();
        Matrix pose = *fish.GetBonePose(body);
        EXPECT_NEAR(pose.Up().Y, -1.0f, 1e-4f) << "belly up";
        // Turned over about its origin, the body would hang below Position; raising it by the
        // whole box height puts it back inside its box.
        EXPECT_NEAR(pose.Translation().Y, b.Position().Y + b.BoxSize().Y, 1e-4f);
        // Death drops the stroke: the tail lies straight although the phase is still 0.7.
        EXPECT_EQ(*fish.GetBonePose(tail), Matrix::Identity);
    }
} // namespace SwimmerModelTests
