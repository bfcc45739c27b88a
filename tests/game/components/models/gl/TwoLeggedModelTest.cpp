// The two-legged models: a bird's stride, bob, wing beat, pecking and fall, and a runner's stride,
// footsteps, kick, neck and roll when it dies, on creatures of the shipped bird and runner models.

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/graphics/Model.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/models/CreatureModelA.h"
#include "game/components/models/CreatureModelC.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/ModelChecks.h"

namespace TwoLeggedModelTests
{
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        constexpr float Pi = 3.14159265f;
        constexpr float Degree = Pi / 180.0f;

        // Test bed for birds and runners. Add puts a creature into the world, after which a test
        // sets phases, orders, velocity and ground by hand, calls Update to move the phases or
        // AnimateModel to work out the pose, and reads the bones. The bodies are not updated by
        // the tests themselves, so a velocity or ground value set on one stays as given between
        // the model's updates.
        class TwoLeggedModelTest : public GameTests::BodyWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                // The strider gets a footstep sound of its own, which lets the footstep test count
                // its steps as sounds queued in the audio subsystem.
                return GameTests::CreatureTemplate("Gull", 0x600, "Game::CreatureHub", {{"FlySpeed", "4"}}, {},
                                                   GameTests::BirdModel("Cliffgull")) +
                       GameTests::WithOwnFootstep(GameTests::CreatureTemplate("Strider", 0x610, "Game::CreatureHub",
                                                                              {{"WalkSpeed", "4"}}, {},
                                                                              GameTests::RunnerModel("Ridgestrider")),
                                                  0x620, "Stone", "Audio/Creatures/Step");
            }

            // A creature over the granite floor, with the clock's step at dt (1/12 s or more: the poses
            // take their targets at once).
            template <class M> M& Add(const std::string& templateName, float x, float dt = 1.0f / 12.0f)
            {
                auto entity = GameTests::CreateEntity(*world, templateName);
                auto* hub = entity->FindComponent<Game::CreatureHub>(true);
                // Set before AddEntity, so that the entity enters the world at its place; tests
                // with several creatures pass a different x for each to keep them apart.
                hub->Body()->Position(Vector3(x, 5.0f, 0.5f));
                world->AddEntity(entity);
                entities.push_back(entity);
                // This step belongs to the clock and is separate from the time passed to Update.
                // Tests may update by 0.1 or 1/60 s while the clock stays at 1/12, which keeps the
                // poses unsmoothed.
                clock->FixedTimeStep(dt);
                clock->TimeSpeed(1.0f);
                clock->Update();
                // M has to match the template: CreatureModelA for the gull, CreatureModelC for the
                // strider. The cast is dereferenced directly.
                return *dynamic_cast<M*>(hub->CreatureModel());
            }

            static int Bone(const Game::ModelComponent& model, const char* name)
            {
                // Looks the index up in the model set at the moment, so it stays right after a
                // test swaps the model. The name must exist in that model.
                return model.Model()->FindBone(name)->Index;
            }
        };
    } // namespace

    TEST_F(TwoLeggedModelTest, AStandingBirdsStrideSettlesOnTheNearerWholeStepAndItsBobFollowsThePhase)
    {
        struct Case
        {
            float Phase;
            float Settled;
        };
        // One case rounds up, one rounds down and one is already at rest. At 2 a second the first
        // update gives 2.8, 2.1 and 5.0.
        const Case cases[] = {{2.6f, 3.0f}, {2.3f, 2.0f}, {5.0f, 5.0f}};
        float x = 0.5f;
        for (const Case& c : cases)
        {
            auto& bird = Add<Game::CreatureModelA>("Gull", x);
            x += 2.0f;
            bird.MovementAnimationPhase(c.Phase);
            bird.Update(0.1f);
            // 2 a second toward the nearer whole number.
            float expected = c.Phase == c.Settled ? c.Phase : c.Phase + (c.Settled > c.Phase ? 0.2f : -0.2f);
            EXPECT_NEAR(bird.MovementAnimationPhase(), expected, 1e-5f) << c.Phase;
            // Two more seconds are far longer than the remaining way needs, so the phase must stop
            // on the whole number and stay there instead of swinging around it; hence the exact
            // comparison below.
            for (int i = 0; i < 20; ++i)
                bird.Update(0.1f);
            EXPECT_EQ(bird.MovementAnimationPhase(), c.Settled) << c.Phase;
            EXPECT_NEAR(bird.Bob(), 0.0f, 1e-6f) << "no bob at a whole step";
        }
        // Walking: the stride follows the forward speed and the bob is 0.1 deep a quarter step in.
        auto& bird = Add<Game::CreatureModelA>("Gull", x);
        // Forward is -Z for an unturned body. 2.5 units a second over 0.1 s makes a phase of 0.25,
        // where the bob is deepest.
        bird.Hub()->Body()->Velocity(Vector3(0, 0, -2.5f));
        bird.Update(0.1f);
        EXPECT_NEAR(bird.MovementAnimationPhase(), 0.25f, 1e-5f);
        EXPECT_NEAR(bird.Bob(), -0.1f, 1e-5f);
    }

    TEST_F(TwoLeggedModelTest, TheWingsBeatToTheFlyOrderAndRestFoldedWithout)
    {
        auto& bird = Add<Game::CreatureModelA>("Gull", 0.5f);
        // The beat depends on this: without both wings the update leaves the flap phase alone.
        ASSERT_TRUE(bird.HasWings());
        Game::BodyMotionComponent& motion = *bird.Hub()->BodyMotion();
        struct Case
        {
            std::optional<Vector3> Order;
            Vector3 Velocity;
            float From, To;
        };
        // The two descents share one order and differ in speed: 5 in the dive, about 1.4 in the
        // slow one, with the template's FlySpeed at 4. That order is about 0.94 long and still
        // beats at the plain 3 a second, not at the faster rate of a full one. In the fifth case
        // 0.9 + 0.3 would pass 1 and is held there.
        const Case cases[] = {
            {Vector3(0, 0, -0.5f), Vector3(0, 0, 0), 0.1f, 0.1f + 3.0f * 0.1f},        // a gentle order: 3 a second
            {Vector3(0, 0, -1.0f), Vector3(0, 0, 0), 0.1f, 0.1f + 1.5f * 3.0f * 0.1f}, // a full one beats faster
            {Vector3(0, -0.5f, -0.8f), Vector3(0, -3, -4), 0.1f, 0.72f},               // a fast dive holds them still
            {Vector3(0, -0.5f, -0.8f), Vector3(0, -1, -1), 0.1f, 0.1f + 3.0f * 0.1f},  // a slow descent beats on
            {std::nullopt, Vector3(0, 0, 0), 0.9f, 1.0f},                              // no order: runs to 1
            {std::nullopt, Vector3(0, 0, 0), 1.0f, 1.0f},                              // and stays
            {Vector3(0, 0, -0.5f), Vector3(0, 0, 0), 1.0f, 0.3f},                      // then goes on from 0
        };
        for (const Case& c : cases)
        {
            // One bird serves all cases, so phase, order and velocity are set anew each time and
            // no case depends on the one before.
            bird.FlapPhase(c.From);
            motion.LastFlyOrder(c.Order);
            bird.Hub()->Body()->Velocity(c.Velocity);
            bird.Update(0.1f);
            EXPECT_NEAR(bird.FlapPhase(), c.To, 1e-5f) << c.From;
        }
        // Folded (phase 1) the wings hang down at 1.2 radians; in the air the legs tuck back.
        bird.Hub()->Body()->Velocity(Vector3(0, 0, 0));
        bird.MovementAnimationPhase(0.0f);
        bird.FlapPhase(1.0f);
        // No ground value means the bird is in the air. AnimateModel then tucks the legs at 60
        // degrees instead of taking them from the stride.
        bird.Hub()->Body()->StandingOnValue(std::nullopt);
        bird.AnimateModel();
        // The wings mirror each other, so the same fold has opposite signs on the two sides.
        GameTests::ExpectNearMatrix(*bird.GetBonePose(Bone(bird, "Wing1")), Matrix::CreateRotationY(-1.2f));
        GameTests::ExpectNearMatrix(*bird.GetBonePose(Bone(bird, "Wing2")), Matrix::CreateRotationY(1.2f));
        GameTests::ExpectNearMatrix(*bird.GetBonePose(Bone(bird, "Leg1")), Matrix::CreateRotationX(-60.0f * Degree));
    }

    TEST_F(TwoLeggedModelTest, AModelWithOneWingHasNoWingsAndAMissingNeckIsAnError)
    {
        auto& bird = Add<Game::CreatureModelA>("Gull", 0.5f);
        auto model = std::make_shared<Engine::Model>();
        Engine::ModelBone* root = model->NewBone("Body", Matrix::Identity, nullptr);
        // A bird needs these bones except the wing; Wing2 is left out to show that a single wing
        // counts as none and is not an error.
        for (const char* name : {"Neck", "Head", "Leg1", "Leg2", "Wing1"})
            model->NewBone(name, Matrix::Identity, root);
        // Setting a model looks up its bones again, so HasWings changes with it.
        bird.SetModel(model);
        EXPECT_FALSE(bird.HasWings());
        bird.FlapPhase(0.5f);
        bird.Update(0.1f);
        EXPECT_EQ(bird.FlapPhase(), 0.5f) << "no wings, no beat";
        bird.AnimateModel();
        // The lone wing is given no pose at all, rather than an identity one.
        EXPECT_FALSE(bird.GetBonePose(Bone(bird, "Wing1")).has_value());

        auto neckless = std::make_shared<Engine::Model>();
        Engine::ModelBone* body = neckless->NewBone("Body", Matrix::Identity, nullptr);
        // The neck is the one difference from the required set above, so the exception can be put
        // down to it.
        for (const char* name : {"Head", "Leg1", "Leg2"})
            neckless->NewBone(name, Matrix::Identity, body);
        EXPECT_THROW(bird.SetModel(neckless), Engine::Exception);
        // A null model is accepted, unlike an incomplete one, and leaves the bird without wings.
        bird.SetModel(nullptr);
        EXPECT_FALSE(bird.HasWings());
    }

    TEST_F(TwoLeggedModelTest, APeckingBirdCyclesBetweenAQuarterAndThreeQuartersAndFinishesItsStroke)
    {
        auto& bird = Add<Game::CreatureModelA>("Gull", 0.5f);
        // From rest the stroke starts at 0; once past a quarter it stays between a quarter and three.
        for (int i = 0; i < 100; ++i)
        {
            // The update consumes the order, as checked below, so a bird that is to go on pecking
            // needs it again each time.
            bird.FeedOrder(true);
            bird.Update(0.05f);
            // The first three updates, 0.15 s, may still be on the way up from 0. From the fourth
            // on the phase must keep within the range, with a small tolerance for rounding at its
            // ends.
            if (i < 3)
                continue;
            ASSERT_GE(bird.FeedPhase(), 0.25f - 1e-5f) << i;
            ASSERT_LE(bird.FeedPhase(), 0.75f + 1e-5f) << i;
            EXPECT_FALSE(bird.FeedOrder());
        }
        // At a quarter of the stroke the neck dips by 1.25.
        bird.FeedPhase(0.25f);
        bird.Hub()->Body()->StandingOnValue(std::nullopt);
        bird.AnimateModel();
        // Read from the motion instead of being taken as zero: the neck adds half the look's yaw
        // and its whole pitch to the dip.
        Vector2 look = bird.Hub()->BodyMotion()->LookAngles();
        GameTests::ExpectNearMatrix(*bird.GetBonePose(Bone(bird, "Neck")),
                                    Matrix::CreateFromYawPitchRoll(look.X / 2.0f, -1.25f + look.Y, 0.0f));
        // Without the order the stroke runs on to 1 and the phase rests at 0.
        for (int i = 0; i < 40; ++i)
            bird.Update(0.05f);
        // Two seconds let the stroke reach 1 and drop to 0; without an order it does not begin
        // again.
        EXPECT_EQ(bird.FeedPhase(), 0.0f);
    }

    TEST_F(TwoLeggedModelTest, ADeadBirdTipsOverHalfItsHeightAheadAndFoldsItsLegs)
    {
        auto& bird = Add<Game::CreatureModelA>("Gull", 0.5f);
        Game::BodyComponent& body = *bird.Hub()->Body();
        // With ground under it the bird takes its legs from the stride and not from the tuck of
        // flight. The phase of 0.25 set next is where that swing is widest, 0.6 radians.
        body.StandingOnValue(Game::CellValue::Make(GameTests::Granite, 0, 0));
        bird.MovementAnimationPhase(0.25f);
        // Zero health is what chooses the dead pose: the first case has a DeathPhase of 0 and
        // already expects the full offset.
        bird.Hub()->Health()->Health(0.0f);
        float h = body.BoxSize().Y;
        Vector3 forward = body.Matrix().Forward();
        for (float death : {0.0f, 0.5f, 1.0f})
        {
            // Set by hand with no Update after it, so the pose is taken at exactly this point of
            // the fall.
            bird.DeathPhase(death);
            bird.AnimateModel();
            Matrix pose = *bird.GetBonePose(Bone(bird, "Body"));
            EXPECT_NEAR(Vector3::Distance(pose.Translation(), body.Position() + forward * (0.5f * h)), 0.0f, 1e-4f)
                << "the full offset from the first dead frame, at " << death;
            // The stride's swing fades as the bird falls: 0.6, 0.3 and 0 radians for the three
            // phases.
            GameTests::ExpectNearMatrix(*bird.GetBonePose(Bone(bird, "Leg1")),
                                        Matrix::CreateRotationX(0.6f * (1.0f - death)));
            EXPECT_EQ(*bird.GetBonePose(Bone(bird, "Head")), Matrix::Identity);
        }
    }

    TEST_F(TwoLeggedModelTest, ARunnerStepsAtEveryWholeFootstepWalkingForwardOnly)
    {
        auto* audio = world->FindSubsystem<Game::AudioSubsystem>(true);
        struct Case
        {
            float Speed; // forward
            std::size_t Steps;
        };
        // Footstep phase 1.25 x 0.5 x speed a second: 1 s at speed 3.2 reaches 2.0, with a step at the
        // start from rest and one at 1; at 1.6 it reaches 1.0 and steps once; backward never.
        const Case cases[] = {{3.2f, 2u}, {1.6f, 1u}, {-3.2f, 0u}, {0.1f, 0u}};
        float x = 0.5f;
        for (const Case& c : cases)
        {
            // The clock runs at the same 1/60 s as the updates below, in place of the default
            // 1/12.
            auto& runner = Add<Game::CreatureModelC>("Strider", x, 1.0f / 60.0f);
            x += 3.0f;
            Game::BodyComponent& body = *runner.Hub()->Body();
            // Taken along the body's own forward axis, so the sign of Speed alone decides between
            // walking forward and backward.
            body.Velocity(body.Matrix().Forward() * c.Speed);
            body.StandingOnValue(Game::CellValue::Make(GameTests::Granite, 0, 0));
            // The runners share one queue, which is not emptied between cases, so the steps are
            // counted as a difference.
            std::size_t before = audio->QueuedSounds().size();
            // One update short of a full second: at speed 3.2 the footstep phase ends near 1.97
            // and at 1.6 near 0.98. A sixtieth update would bring them to 2 and 1, where another
            // step is due.
            for (int i = 0; i < 59; ++i)
                runner.Update(1.0f / 60.0f);
            EXPECT_EQ(audio->QueuedSounds().size() - before, c.Steps) << c.Speed;
            if (c.Speed < 0.0f)
            {
                // Backward walking still moves the legs, with a falling phase; it is the footsteps
                // that are left out.
                EXPECT_LT(runner.MovementAnimationPhase(), 0.0f) << "the gait runs backward";
            }
            // Slowing down snaps both phases to 0.
            body.Velocity(Vector3(0, 0, 0));
            runner.Update(1.0f / 60.0f);
            // One short update is enough. The runner's phase drops straight to 0, where a bird's
            // would move gradually to the nearer whole number.
            EXPECT_EQ(runner.MovementAnimationPhase(), 0.0f);
            EXPECT_EQ(runner.FootstepPhase(), 0.0f);
        }
    }

    TEST_F(TwoLeggedModelTest, ARunnersKickLandsAtHalfItsPhasePeaksLaterAndAnInterruptedOneFinishesOrWindsBack)
    {
        auto& runner = Add<Game::CreatureModelC>("Strider", 0.5f);
        int hits = 0;
        for (int i = 0; i < 60; ++i)
        {
            runner.AttackOrder(true);
            runner.Update(1.0f / 60.0f);
            hits += runner.IsAttackHitMoment() ? 1 : 0;
        }
        // The kick runs at 2 phases a second, so from rest its middle is passed at about 0.25 s
        // and 0.75 s.
        EXPECT_EQ(hits, 2) << "twice a second";
        // Fully kicking at the phase whose fifth power is a half: the first leg at 60 degrees.
        runner.AttackPhase(std::pow(0.5f, 0.2f));
        runner.AttackOrder(true);
        // An update of no time takes in the order while leaving the phase where it was set.
        runner.Update(0.0f);
        runner.AnimateModel();
        EXPECT_NEAR(runner.LegAngle(0), 60.0f * Degree, 1e-3f);
        struct Case
        {
            float Phase;
            float Seconds;
            float After;
        };
        // Before its middle a kick winds back at 2 a second; past it, it runs on to 1 and wraps to 0.
        const Case cases[] = {{0.3f, 0.15f, 0.0f}, {0.3f, 0.1f, 0.1f}, {0.7f, 0.1f, 0.9f}, {0.7f, 0.16f, 0.0f}};
        for (const Case& c : cases)
        {
            // No order is given here. The earlier one was consumed by its update, so these kicks
            // count as interrupted.
            runner.AttackPhase(c.Phase);
            runner.Update(c.Seconds);
            EXPECT_NEAR(runner.AttackPhase(), c.After, 1e-5f) << c.Phase << " " << c.Seconds;
        }
    }

    TEST_F(TwoLeggedModelTest, TheNeckTakesFourTenthsOfTheLookAndAGrazingHeadDips)
    {
        auto& runner = Add<Game::CreatureModelC>("Strider", 0.5f);
        ASSERT_TRUE(runner.HasNeck());
        runner.Hub()->BodyMotion()->LookAngles(Vector2(0.3f, 0.2f));
        runner.AnimateModel();
        // Neck and head share the look as 0.4 and 0.6, which together make the whole angle: a
        // pitch of 0.2 splits into 0.08 and 0.12, a yaw of 0.3 into 0.12 and 0.18.
        GameTests::ExpectNearMatrix(*runner.GetBonePose(Bone(runner, "Neck")),
                                    Matrix::CreateRotationX(0.4f * 0.2f) * Matrix::CreateRotationZ(-0.4f * 0.3f));
        GameTests::ExpectNearMatrix(*runner.GetBonePose(Bone(runner, "Head")),
                                    Matrix::CreateRotationX(0.6f * 0.2f) * Matrix::CreateRotationZ(-0.6f * 0.3f));
        for (int i = 0; i < 10; ++i)
        {
            runner.FeedOrder(true);
            runner.Update(0.1f);
        }
        // A second of feeding orders brings the factor to its upper end, where it must stop at
        // exactly 1.
        EXPECT_EQ(runner.FeedFactor(), 1.0f);
        runner.AnimateModel();
        // Straight ahead and 35 to 90 degrees down, of which the head takes six tenths.
        Matrix head = *runner.GetBonePose(Bone(runner, "Head"));
        // This gives the pitch because a grazing head has no yaw; a turn about Z would shrink M22
        // by its cosine and distort the angle.
        float pitch = std::atan2(head.M23, head.M22);
        // The dip is checked as a range, from 21 to 54 degrees down, since it may lie anywhere
        // between the two limits.
        EXPECT_LE(pitch, -0.6f * 35.0f * Degree + 1e-4f);
        EXPECT_GE(pitch, -0.6f * 90.0f * Degree - 1e-4f);
    }

    TEST_F(TwoLeggedModelTest, ADeadRunnerRollsAwayFromTheSideOfItsKiller)
    {
        for (float side : {1.0f, -1.0f})
        {
            auto& runner = Add<Game::CreatureModelC>("Strider", side > 0 ? 0.5f : 4.5f);
            Game::BodyComponent& body = *runner.Hub()->Body();
            runner.Hub()->Health()->Health(0.0f);
            // The offset points from the body toward the killer. It is built from the body's own
            // right axis, so the test holds whichever way the runner faces.
            runner.DeathCauseOffset(body.Matrix().Right() * side);
            runner.DeathPhase(1.0f);
            runner.AnimateModel();
            Matrix pose = *runner.GetBonePose(Bone(runner, "Body"));
            float h = body.BoxSize().Y;
            // The factors apply from left to right. Lowering by half the height makes the roll
            // turn about the body's middle, which then rests 0.2 of the height above Position.
            // With the killer on the right, the roll is +90 degrees and the runner's top swings to
            // its left.
            Matrix expected =
                Matrix::CreateTranslation(0.0f, -0.5f * h, 0.0f) *
                Matrix::CreateFromYawPitchRoll(body.Rotation().ToYawPitchRoll().X, 0.0f, Pi / 2.0f * side) *
                Matrix::CreateTranslation(0.0f, 0.2f * h, 0.0f) * Matrix::CreateTranslation(body.Position());
            GameTests::ExpectNearMatrix(pose, expected);
        }
    }
} // namespace TwoLeggedModelTests
