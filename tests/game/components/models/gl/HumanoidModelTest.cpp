// The humanoid model on a figure of the shipped first player class: its bones, the walking cycle of
// legs and arms, the settling of a standing figure, the punches, the head's limits, lying down when
// dead, the eyes and the footsteps.

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/graphics/Model.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/media/ContentCache.h"
#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/models/CreatureModelE.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/ModelChecks.h"

namespace HumanoidModelTests
{
    using Engine::MathHelpers;
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        constexpr float Pi = MathHelpers::Pi;

        // The figure of the first player class with the tests' gait: half a cycle per unit of speed and
        // second, the legs swinging 0.6 radians, a bob of 0.1.
        GameTests::ModelPart Figure()
        {
            return {"Game::CreatureModelE",
                    {{"ModelName", "string", "Models/Players/Walker"},
                     {"TextureName", "string", "Textures/Skins/WalkerMoss"},
                     {"CullRadius", "float", "2"},
                     {"DropsShadow", "bool", "true"},
                     {"SortKey", "int", "0"},
                     {"WalkAnimationSpeed", "float", "0.5"},
                     {"WalkLegsAngle", "float", "0.6"},
                     {"WalkBobHeight", "float", "0.1"}}};
        }

        class HumanoidModelTest : public GameTests::BodyWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                return GameTests::CreatureTemplate("Figure", 0x600, "Game::CreatureHub", {}, {}, Figure());
            }

            void SetUp() override
            {
                BodyWorldTest::SetUp();
                auto entity = GameTests::CreateEntity(*world, "Figure");
                hub = entity->FindComponent<Game::CreatureHub>(true);
                hub->Body()->Position(Vector3(0.5f, 5.0f, 0.5f));
                world->AddEntity(entity);
                entities.push_back(entity);
                model = dynamic_cast<Game::CreatureModelE*>(hub->CreatureModel());
                ASSERT_NE(model, nullptr);
            }

            // One step of the clock (1/12 s or more: no smoothing of the poses).
            void Tick(float dt)
            {
                clock->FixedTimeStep(dt);
                clock->TimeSpeed(1.0f);
                clock->Update();
            }

            // One update of the model with the clock's step set to dt.
            void Step(float dt)
            {
                Tick(dt);
                model->Update(dt);
            }

            Matrix Pose(const Engine::ModelBone* bone) const { return *model->GetBonePose(bone->Index); }

            Game::CreatureHub* hub = nullptr;
            Game::CreatureModelE* model = nullptr;
        };
    } // namespace

    TEST_F(HumanoidModelTest, TheFigureHasItsSixBonesAndAModelWithoutArmsIsRefused)
    {
        for (const Engine::ModelBone* bone : {model->BodyBone(), model->HeadBone(), model->Leg1Bone(),
                                              model->Leg2Bone(), model->Hand1Bone(), model->Hand2Bone()})
            ASSERT_NE(bone, nullptr);
        EXPECT_EQ(model->BodyBone()->Parent, nullptr) << "the body is the root";
        EXPECT_EQ(model->Hand2Bone()->Parent, model->BodyBone());
        // Leg1 and Hand1 on the figure's left (-X), the others on its right.
        EXPECT_LT(model->Leg1Bone()->Transform.Translation().X, 0.0f);
        EXPECT_GT(model->Hand2Bone()->Transform.Translation().X, 0.0f);

        auto animal = Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>("Models/Creatures/Meadowbuck");
        EXPECT_THROW(model->Model(animal), Engine::InvalidOperationException);
        model->Model(nullptr);
        EXPECT_EQ(model->BodyBone(), nullptr);
    }

    TEST_F(HumanoidModelTest, WalkingSwingsEachLegAgainstTheOtherAndEachArmAgainstItsLeg)
    {
        Game::BodyComponent& body = *hub->Body();
        body.Velocity(Vector3(0.0f, 0.0f, -2.0f));
        hub->BodyMotion()->LastWalkOrder(Vector2(0.0f, 1.0f));
        for (int i = 1; i <= 3; ++i)
        {
            Step(0.1f);
            // Speed 2, half a cycle per unit and second.
            const float phase = 0.1f * static_cast<float>(i);
            ASSERT_NEAR(model->MovementAnimationPhase(), phase, 1e-5f);
            model->AnimateModel();
            const float s = std::sin(2.0f * Pi * phase);
            GameTests::ExpectNearMatrix(Pose(model->Leg1Bone()), Matrix::CreateRotationX(0.6f * s));
            GameTests::ExpectNearMatrix(Pose(model->Leg2Bone()), Matrix::CreateRotationX(-0.6f * s));
            // The arms swing half a radian against their legs, give or take their idle drift of 0.1.
            EXPECT_NEAR(model->Hand1Angles().X, -0.5f * s, 0.1001f);
            EXPECT_NEAR(model->Hand2Angles().X, 0.5f * s, 0.1001f);
            // The body rises by the bob and faces where it walks.
            const float bob = 0.1f * s * s;
            GameTests::ExpectNearMatrix(Pose(model->BodyBone()),
                                        Matrix::CreateTranslation(body.Position() + Vector3(0.0f, bob, 0.0f)));
        }

        // Walking at exactly half a unit a second is standing: no phase.
        struct Case
        {
            float Speed, Phase;
        };
        const Case cases[] = {{0.5f, 0.0f}, {0.6f, 0.03f}, {3.0f, 0.15f}};
        for (const Case& c : cases)
        {
            model->MovementAnimationPhase(0.0f);
            model->StepDistance(0.5f);
            body.Velocity(Vector3(c.Speed, 0.0f, 0.0f));
            Step(0.1f);
            EXPECT_NEAR(model->MovementAnimationPhase(), c.Phase, 1e-5f) << c.Speed;
            // The steps count at the same rate (from the middle of a step: none falls here); standing
            // forgets them.
            EXPECT_NEAR(model->StepDistance(), c.Phase == 0.0f ? 0.0f : 0.5f + c.Phase, 1e-5f) << c.Speed;
        }
    }

    TEST_F(HumanoidModelTest, AStandingFigureSettlesOnTheNearestHalfCycle)
    {
        struct Case
        {
            float Start, AfterOne, AfterTwo;
        };
        // Two updates of 0.05 s at 2 per second: up to the next half cycle or back to the last one.
        const Case cases[] = {{1.3f, 1.4f, 1.5f}, {1.2f, 1.1f, 1.0f}, {0.74f, 0.64f, 0.54f}, {0.5f, 0.5f, 0.5f}};
        for (const Case& c : cases)
        {
            model->MovementAnimationPhase(c.Start);
            Step(0.05f);
            EXPECT_NEAR(model->MovementAnimationPhase(), c.AfterOne, 1e-5f) << c.Start;
            Step(0.05f);
            EXPECT_NEAR(model->MovementAnimationPhase(), c.AfterTwo, 1e-5f) << c.Start;
        }
    }

    TEST_F(HumanoidModelTest, AHeldAttackPunchesTwiceASecondWithAlternatingArms)
    {
        int hits = 0;
        for (int i = 0; i < 20; ++i)
        {
            model->AttackOrder(true);
            Step(0.05f);
            hits += model->IsAttackHitMoment() ? 1 : 0;
            EXPECT_FALSE(model->AttackOrder()) << "the order is consumed";
        }
        EXPECT_EQ(hits, 2);
        EXPECT_EQ(model->PunchCount(), 2);

        // Released before its hit, the swing sinks back slowly; after it, it runs to its end.
        model->PunchPhase(0.3f);
        Step(0.05f);
        EXPECT_NEAR(model->PunchPhase(), 0.3f * (1.0f - 0.05f), 1e-6f);
        model->PunchPhase(0.7f);
        for (int i = 0; i < 3; ++i)
            Step(0.05f);
        EXPECT_NEAR(model->PunchPhase(), 0.0f, 1e-5f);

        // Late in the swing the fist goes forward: the arm of an even count is the left one.
        const float q = -(Pi / 2.0f) * std::sin(2.0f * Pi * std::pow(0.9f, 4.0f));
        ASSERT_GT(q, 1.0f);
        for (int count : {0, 1})
        {
            model->PunchPhase(0.9f);
            model->PunchCount(count);
            Tick(0.1f);
            model->AnimateModel();
            EXPECT_NEAR(model->Hand1Angles().X, count == 0 ? q : 0.0f, 0.1001f) << count;
            EXPECT_NEAR(model->Hand2Angles().X, count == 1 ? q : 0.0f, 0.1001f) << count;
        }
    }

    TEST_F(HumanoidModelTest, TheHeadFollowsTheLookButTurnsNoFurtherThan80DegreesAndNods45)
    {
        hub->BodyMotion()->LookAngles(Vector2(2.0f, 1.2f));
        Step(0.1f);
        model->AnimateModel();
        const float yaw = MathHelpers::ToRadians(80.0f), pitch = MathHelpers::ToRadians(45.0f);
        EXPECT_NEAR(model->HeadAngles().X, yaw, 1e-5f);
        EXPECT_NEAR(model->HeadAngles().Y, pitch, 1e-5f);
        GameTests::ExpectNearMatrix(Pose(model->HeadBone()),
                                    Matrix::CreateRotationX(pitch) * Matrix::CreateRotationZ(-yaw));
        hub->BodyMotion()->LookAngles(Vector2(-2.0f, -1.2f));
        model->AnimateModel();
        EXPECT_NEAR(model->HeadAngles().X, -yaw, 1e-5f);
        EXPECT_NEAR(model->HeadAngles().Y, -pitch, 1e-5f);
    }

    TEST_F(HumanoidModelTest, ADeadFigureTipsOverInAThirdOfASecondAndItsEyesSinkAndRoll)
    {
        Game::BodyComponent& body = *hub->Body();
        const Vector3 p = body.Position();
        const float eyeHeight = 0.875f * 1.8f;
        EXPECT_NEAR(model->EyePosition().Y, p.Y + eyeHeight, 1e-4f);

        hub->Health()->Health(0.0f);
        for (int i = 0; i < 20; ++i)
            Step(1.0f / 60.0f);
        EXPECT_NEAR(model->LieDownPoseFactor(), 1.0f, 1e-5f);
        EXPECT_NEAR(model->LieDownFactor(), 1.0f / 3.0f, 1e-5f);
        model->AnimateModel();
        // Facing -Z: the feet move half the height forward, the body rises by a tenth of its depth.
        const Vector3 lying = p + Vector3(0.0f, 0.06f, -0.9f);
        GameTests::ExpectNearMatrix(Pose(model->BodyBone()), Matrix::CreateFromYawPitchRoll(0.0f, Pi / 2.0f, 0.0f) *
                                                                 Matrix::CreateTranslation(lying));
        GameTests::ExpectNearMatrix(Pose(model->HeadBone()), Matrix::Identity);

        for (int i = 0; i < 60; ++i)
            Step(1.0f / 60.0f);
        EXPECT_NEAR(model->LieDownFactor(), 1.0f, 1e-5f);
        EXPECT_NEAR(model->EyePosition().Y, p.Y + 0.2f * eyeHeight, 1e-4f);
        // Rolled by 80 degrees onto the side.
        Vector3 right = Matrix::CreateFromQuaternion(model->EyeRotation()).Right();
        EXPECT_NEAR(std::fabs(right.Y), std::sin(MathHelpers::ToRadians(80.0f)), 1e-4f);
    }

    TEST_F(HumanoidModelTest, TheEyesSitLowerAndFurtherBackWhenCrouching)
    {
        Game::BodyComponent& body = *hub->Body();
        const Vector3 p = body.Position();
        body.CrouchFactor(1.0f);
        Step(0.1f);
        Vector3 eye = model->EyePosition();
        EXPECT_NEAR(eye.Y, p.Y + 0.45f * 0.875f * 1.8f, 1e-4f);
        EXPECT_NEAR(eye.Z, p.Z + 0.09f, 1e-4f) << "behind the feet of a figure facing -Z";
        EXPECT_NEAR(eye.X, p.X, 1e-5f);
    }

    TEST_F(HumanoidModelTest, AFootstepFallsWhereTheAccumulatorPassesAWholeNumber)
    {
        // The test world's ground has no step sounds, so a footstep that falls starts the count again.
        Game::BodyComponent& body = *hub->Body();
        body.Velocity(Vector3(0.0f, 0.0f, -2.0f));
        struct Case
        {
            float Before, After;
        };
        // Starting on a whole number counts as passing it.
        const Case cases[] = {{2.5f, 2.7f}, {2.9f, 0.0f}, {3.1f, 3.3f}, {3.0f, 0.0f}};
        for (const Case& c : cases)
        {
            model->StepDistance(c.Before);
            Step(0.2f);
            EXPECT_NEAR(model->StepDistance(), c.After, 1e-5f) << c.Before;
        }
    }
} // namespace HumanoidModelTests
