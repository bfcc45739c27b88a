// The model component's bone transforms and visibility, the creature model's orders, eyes, injury,
// death and fading, and the four-legged model's gaits, poses, grazing and head-butt, on creatures of
// the shipped four-legged models in a small world.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/models/CreatureModelD.h"
#include "game/components/models/ModelComponent.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/ModelChecks.h"
#include "tests/game/support/TestCamera.h"

namespace CreatureModelTests
{
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        // Multiplying by this turns degrees into the radians that the rotation functions take, so
        // 55 * Degree is about 0.96.
        constexpr float Degree = 3.14159265f / 180.0f;

        // The angle of a rotation about X (the only turn of the matrix).
        float AngleX(const Matrix& m)
        {
            // For a turn by a about X, M22 holds cos a and M23 holds sin a, so atan2 gives back
            // the signed angle over the full circle. Turns about other axes would change both
            // elements, so use this only on legs, or on heads without a sideways look.
            return std::atan2(m.M23, m.M22);
        }

        void ExpectNear(const Matrix& a, const Matrix& b, float tolerance = 1e-4f)
        {
            GameTests::ExpectNearMatrix(a, b, tolerance);
        }

        // A galloper with a step sound of its own on stone (the test world's block sounds have no tables).
        std::string HorseTemplate()
        {
            return GameTests::WithOwnFootstep(
                GameTests::CreatureTemplate("Horse", 0x630, "Game::CreatureHub", {}, {},
                                            GameTests::FourLeggedModel("Grassmare", true, true, true)),
                0x640, "Stone", "Audio/Creatures/Step");
        }

        // The tests drive the model by hand: AddCreature places a creature, the test sets its
        // speed, health or orders, and then calls Update and AnimateModel itself. No body physics
        // runs in between, so a velocity or a look angle stays as the test set it.
        class CreatureModelTest : public GameTests::BodyWorldTest
        {
        protected:
            // Buck has a neck and can trot and gallop, while Goat has no neck and walks at every
            // speed. The tests pair the two to show both branches of the model. Each template
            // needs a number of its own, different from the others and from the two in
            // HorseTemplate.
            std::string MoreTemplates() const override
            {
                return GameTests::CreatureTemplate("Buck", 0x600, "Game::CreatureHub", {}, {},
                                                   GameTests::FourLeggedModel("Meadowbuck", true, true)) +
                       GameTests::CreatureTemplate("Goat", 0x610, "Game::CreatureHub", {}, {},
                                                   GameTests::FourLeggedModel("Scrubgoat", false, false)) +
                       GameTests::CreatureTemplate("Plain", 0x620) + HorseTemplate();
            }

            void SetUp() override
            {
                // The base's set-up has to run first, because the two lookups below search the
                // world that it provides.
                BodyWorldTest::SetUp();
                worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
                sky = world->FindSubsystem<Game::SkySubsystem>(true);
                Frame(1.0f / 60.0f);
            }

            // Sets the clock's step: the smoothing of the poses follows it (1/12 s or more: no smoothing).
            void Frame(float dt)
            {
                // The step is fixed before the clock updates, so that this very update already
                // uses it. The clock's step is separate from the dt that tests hand to the model's
                // Update: the first governs the smoothing in AnimateModel, the second how far
                // phases and factors advance.
                clock->FixedTimeStep(dt);
                clock->TimeSpeed(1.0f);
                clock->Update();
                worldInfo->Update(dt);
            }

            // The position and the walking speed are set before the entity joins the world. The
            // speed of 4 matters to the gait tests, whose speeds are chosen relative to it. The
            // entity is also kept in entities, so the returned reference does not hang on the
            // local pointer.
            Game::CreatureHub& AddCreature(const std::string& templateName, const Vector3& position)
            {
                auto entity = GameTests::CreateEntity(*world, templateName);
                auto* hub = entity->FindComponent<Game::CreatureHub>(true);
                hub->Body()->Position(position);
                // Creatures walk a little slower than their template says, by chance: not here.
                hub->BodyMotion()->WalkSpeed(4.0f);
                world->AddEntity(entity);
                entities.push_back(entity);
                return *hub;
            }

            // The creature's model must be a CreatureModelD, as it is for Buck, Goat and Horse.
            // For another model type the cast gives null and there is nothing to refer to.
            Game::CreatureModelD& Model(Game::CreatureHub& hub)
            {
                return *dynamic_cast<Game::CreatureModelD*>(hub.CreatureModel());
            }

            // The index is what GetBonePose expects. The name must exist in the model: "Neck", for
            // example, may be asked of Buck but not of Goat.
            int Bone(Game::CreatureModelD& model, const char* name) { return model.Model()->FindBone(name)->Index; }

            // Both pointers are borrowed from the world and looked up again in SetUp, since each
            // test gets a fresh fixture.
            Game::WorldInfoSubsystem* worldInfo = nullptr;
            Game::SkySubsystem* sky = nullptr;
        };

        // A model made in code: a chain root - child - grandchild and four more bones on the root, and
        // three meshes.
        std::shared_ptr<Engine::Model> ChainModel()
        {
            // Bones are numbered in the order they are made: Root 0, Child 1, Grandchild 2 and the
            // extras 3 to 6. The tests below use these numbers directly, so a bone inserted
            // earlier would shift them.
            auto model = std::make_shared<Engine::Model>();
            Engine::ModelBone* root = model->NewBone("Root", Matrix::CreateTranslation(1, 0, 0), nullptr);
            // The turn comes before the translation, so the child rests at (0, 0, 2) in the root's
            // frame, unaffected by its own quarter turn. A rest transform with both parts makes a
            // wrong order of multiplication show up in the results.
            Engine::ModelBone* child = model->NewBone(
                "Child", Matrix::CreateRotationY(3.14159265f / 2.0f) * Matrix::CreateTranslation(0, 0, 2), root);
            model->NewBone("Grandchild", Matrix::CreateTranslation(0, 1, 0), child);
            for (int i = 0; i < 4; ++i)
                model->NewBone("Extra" + std::to_string(i), Matrix::Identity, root);
            for (const char* name : {"A", "B", "C"})
                model->AddMesh(model->NewMesh(name, root, Engine::BoundingBox()));
            return model;
        }
    } // namespace

    TEST_F(CreatureModelTest, ANewModelGetsAbsentPosesAViewTransformPerBoneAndItsOwnMeshOrder)
    {
        Game::ModelComponent component;
        auto model = ChainModel();
        component.Model(model);
        ASSERT_EQ(component.BoneViewTransforms().size(), 7u);
        EXPECT_EQ(component.MeshOrder(), (std::vector<int>{0, 1, 2}));
        for (int i = 0; i < 7; ++i)
            EXPECT_FALSE(component.GetBonePose(i).has_value());
        component.SetBonePose(2, Matrix::CreateTranslation(0, 1, 0));
        // An order may leave meshes out, here mesh 1. Setting the model again must bring back the
        // full order as well as clear the pose set above.
        component.MeshOrder({2, 0});
        component.Model(model);
        EXPECT_FALSE(component.GetBonePose(2).has_value()) << "the same model again discards the poses";
        EXPECT_EQ(component.MeshOrder(), (std::vector<int>{0, 1, 2}));
        // With seven bones the valid indices are 0 to 6, so 7 is the first one past the end.
        EXPECT_THROW(component.GetBonePose(7), Engine::IndexOutOfRangeException);
        // The index is checked even when the pose to be stored is an absent one.
        EXPECT_THROW(component.SetBonePose(-1, std::nullopt), Engine::IndexOutOfRangeException);
        component.Model(nullptr);
        EXPECT_TRUE(component.BoneViewTransforms().empty());
        EXPECT_TRUE(component.MeshOrder().empty());
        // Without a model the call fails with a different exception than a bad index does, even
        // for bone 0.
        EXPECT_THROW(component.GetBonePose(0), Engine::InvalidOperationException);
    }

    TEST_F(CreatureModelTest, BoneViewTransformsChainTheRestTransformsThePosesAndTheView)
    {
        // The camera stands off every axis, so its view matrix has both a turn and a translation,
        // and leaving it out or applying it on the wrong side changes the result.
        GameTests::TestCamera camera(1, Vector3(3, 4, 10), Vector3(0, 0, 0), Vector3(0, 1, 0));
        const Matrix view = camera.ViewMatrix();
        Game::ModelComponent component;
        auto model = ChainModel();
        component.Model(model);
        const Matrix rootRest = model->Bones()[0]->Transform;
        const Matrix childRest = model->Bones()[1]->Transform;
        const Matrix grandRest = model->Bones()[2]->Transform;

        // No pose is set yet, so the result holds only rest transforms. Products read from left to
        // right: the bone, its parent, the root, then the view.
        component.ComputeBoneViewTransforms(camera);
        ExpectNear(component.BoneViewTransforms()[0], rootRest * view);
        ExpectNear(component.BoneViewTransforms()[1], childRest * rootRest * view);
        ExpectNear(component.BoneViewTransforms()[2], grandRest * childRest * rootRest * view);

        // A pure translation moves the bone and its children in the parent's frame, keeping the turn.
        component.SetBonePose(1, Matrix::CreateTranslation(0, 1, 0));
        component.ComputeBoneViewTransforms(camera);
        Matrix moved = childRest;
        // The offset is added to the rest position, (0, 0, 2) + (0, 1, 0) = (0, 1, 2), and the
        // child's quarter turn is left alone. The grandchild has no pose of its own but moves
        // along, from (1, 1, 2) to (1, 2, 2) in the world.
        moved.SetTranslation(childRest.Translation() + Vector3(0, 1, 0));
        ExpectNear(component.BoneViewTransforms()[1], moved * rootRest * view);
        ExpectNear(component.BoneViewTransforms()[2], grandRest * moved * rootRest * view);

        // A turn acts about the bone's rest position.
        Matrix turn = Matrix::CreateRotationX(0.5f);
        component.SetBonePose(1, turn);
        component.ComputeBoneViewTransforms(camera);
        // The pose's turn follows the rest turn, and the rest position is put back afterwards.
        // Multiplying the complete rest transform by the turn would instead swing the position
        // from (0, 0, 2) to about (0, -0.96, 1.76).
        Matrix turned = Matrix::CreateRotationY(3.14159265f / 2.0f) * turn;
        turned.SetTranslation(Vector3(0, 0, 2));
        ExpectNear(component.BoneViewTransforms()[1], turned * rootRest * view);
    }

    TEST_F(CreatureModelTest, AModelIsInViewInsideTheRangeAndTheFrustumOnly)
    {
        Game::CreatureHub& buck = AddCreature("Buck", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureModelD& model = Model(buck);
        sky->VisibilityRange(20.0f);
        struct Case
        {
            Vector3 Eye;
            Vector3 Target;
            // The cameras that look almost straight up need +Z here, because the usual +Y would be
            // nearly parallel to their view direction and could not fix the roll.
            Vector3 Up;
            float VerticalFactor;
            bool InView;
        };
        // The range is 20 and the comparison is strict: a distance of 20 is out, 19.9 is in. In
        // the last two cases the creature is 12 above the camera. With a factor of 1 that is
        // within the range, but doubled it counts as 24 and falls outside.
        const Case cases[] = {
            {{0.5f, 5.0f, 20.5f}, {0.5f, 5.0f, 0.5f}, {0, 1, 0}, 1.0f, false},  // exactly at the range
            {{0.5f, 5.0f, 20.4f}, {0.5f, 5.0f, 0.5f}, {0, 1, 0}, 1.0f, true},   // just inside
            {{0.5f, 5.0f, 10.5f}, {0.5f, 5.0f, 30.5f}, {0, 1, 0}, 1.0f, false}, // behind the camera
            {{0.5f, -7.0f, 0.6f}, {0.5f, 5.0f, 0.5f}, {0, 0, 1}, 1.0f, true},   // 0.6 r straight below it
            {{0.5f, -7.0f, 0.6f}, {0.5f, 5.0f, 0.5f}, {0, 0, 1}, 2.0f, false},  // the same, vertical doubled
        };
        for (const Case& c : cases)
        {
            sky->FogYMultiplier(c.VerticalFactor);
            GameTests::TestCamera camera(1, c.Eye, c.Target, c.Up);
            // InView reports what this call found, so the fog factor and the camera must be in
            // place before it.
            model.UpdateInView(camera);
            EXPECT_EQ(model.InView(), c.InView) << c.Eye.ToString() << " factor " << c.VerticalFactor;
        }
    }

    TEST_F(CreatureModelTest, TheModelTypeFindsItsBonesAndALoadedCreatureHasItsParameters)
    {
        Game::CreatureModelD& buck = Model(AddCreature("Buck", Vector3(0.5f, 5.0f, 0.5f)));
        Game::CreatureModelD& goat = Model(AddCreature("Goat", Vector3(3.5f, 5.0f, 0.5f)));
        EXPECT_TRUE(buck.HasNeck());
        EXPECT_FALSE(goat.HasNeck());
        // The seven bones are Body, Neck, Head and four legs; Goat lacks the neck and has six.
        EXPECT_EQ(buck.Model()->Bones().Count(), 7);
        EXPECT_EQ(goat.Model()->Bones().Count(), 6);
        EXPECT_NE(buck.ReplacementTexture(), nullptr);
        EXPECT_TRUE(buck.DropsShadow());
        EXPECT_EQ(buck.CullRadius(), 2.0f);
        EXPECT_TRUE(buck.CanGallop);
        EXPECT_FALSE(goat.CanTrot);
        EXPECT_EQ(buck.UpdateOrder(), 10);
        // A model without the bones of its type is refused.
        Game::CreatureModelD other;
        EXPECT_THROW(other.SetModel(Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>("Models/Stairs")),
                     Engine::Exception);
    }

    TEST_F(CreatureModelTest, ARidersModelUpdatesAfterItsMounts)
    {
        Game::CreatureHub& mount = AddCreature("Buck", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& rider = AddCreature("Goat", Vector3(0.5f, 7.0f, 0.5f));
        rider.Body()->ParentBody(mount.Body());
        // The order is one more than the mount's 10, so the mount is updated before its rider. It
        // follows the link between the bodies without an Update in between, both here and when the
        // rider is set free again.
        EXPECT_EQ(rider.CreatureModel()->UpdateOrder(), 11);
        rider.Body()->ParentBody(nullptr);
        EXPECT_EQ(rider.CreatureModel()->UpdateOrder(), 10);
    }

    // The gait follows the forward speed (walking speed 4): the gallop is tested first, then the trot.
    TEST_F(CreatureModelTest, TheGaitAndItsPhasesFollowTheForwardSpeed)
    {
        struct Case
        {
            const char* Template;
            float Speed;
            int Gait;
            // Phase and footstep phase per second over the speed times the animation speed.
            float PhaseRate;
            float FootstepRate;
        };
        // The speeds pin the choice between its limits: with a walking speed of 4, Buck gallops at
        // 3.0 and trots at 2.5. Goat walks even at 3.5, since it has no other gait. Moving
        // backwards runs both phases backwards, and at 0.15 the creature counts as standing, so
        // they stay at 0.
        const Case cases[] = {
            {"Buck", 3.0f, Game::CreatureModelD::Gallop, 0.7f, 0.7f},
            {"Buck", 2.5f, Game::CreatureModelD::Trot, 1.0f, 1.25f},
            {"Buck", 1.0f, Game::CreatureModelD::Walk, 1.0f, 1.25f},
            {"Goat", 3.5f, Game::CreatureModelD::Walk, 1.0f, 1.25f},
            {"Buck", -1.0f, Game::CreatureModelD::Walk, 1.0f, 1.25f},
            {"Buck", 0.15f, Game::CreatureModelD::Walk, 0.0f, 0.0f},
        };
        float x = 0.5f;
        for (const Case& c : cases)
        {
            Game::CreatureHub& hub = AddCreature(c.Template, Vector3(x, 5.0f, 0.5f));
            // Creatures of earlier cases stay in the world, so each new one is placed 3 further
            // along to keep clear of them.
            x += 3.0f;
            Game::CreatureModelD& model = Model(hub);
            // The creature faces -Z, so the sign is turned round to make a positive speed a
            // forward one.
            hub.Body()->Velocity(Vector3(0, 0, -c.Speed));
            const float dt = 1.0f / 60.0f;
            for (int i = 0; i < 30; ++i)
                model.Update(dt);
            // One 0.5 is the half second of 30 steps, the other the animation speed. Buck's trot
            // gives 1.0 * 2.5 * 0.25 = 0.625 here and 1.25 * 2.5 * 0.25 = 0.78125 for the
            // footsteps. The footstep phase is not wrapped at 1: Goat at 3.5 reaches 1.09375.
            float expectedPhase = c.PhaseRate * c.Speed * 0.5f * 0.5f;
            EXPECT_EQ(model.CurrentGait(), c.Gait) << c.Template << " at " << c.Speed;
            EXPECT_NEAR(model.MovementAnimationPhase(), expectedPhase, 1e-4f) << c.Template << " at " << c.Speed;
            EXPECT_NEAR(model.FootstepPhase(), c.FootstepRate * c.Speed * 0.5f * 0.5f, 1e-4f)
                << c.Template << " at " << c.Speed;
        }
    }

    TEST_F(CreatureModelTest, TheBodyRisesInTheTrotSinksInTheWalkAndBobsBothWaysInTheGallop)
    {
        struct Case
        {
            float Speed;
            bool Rises;
            bool Sinks;
        };
        const Case cases[] = {{2.5f, true, false}, {1.0f, false, true}, {3.5f, true, true}};
        float x = 0.5f;
        for (const Case& c : cases)
        {
            Game::CreatureModelD& model = Model(AddCreature("Buck", Vector3(x, 5.0f, 0.5f)));
            x += 3.0f;
            model.Hub()->Body()->Velocity(Vector3(0, 0, -c.Speed));
            // The starting values lie outside the range of the bob, so the first step replaces
            // both.
            float highest = -1.0f, lowest = 1.0f;
            // Four seconds cover whole cycles of each gait. The walk at speed 1 is the slowest,
            // with 0.5 cycles a second, and still completes two.
            for (int i = 0; i < 240; ++i)
            {
                model.Update(1.0f / 60.0f);
                highest = std::max(highest, model.Bob());
                lowest = std::min(lowest, model.Bob());
            }
            EXPECT_EQ(highest > 0.02f, c.Rises) << c.Speed;
            EXPECT_EQ(lowest < -0.02f, c.Sinks) << c.Speed;
            EXPECT_LE(std::max(highest, -lowest), 0.15f + 1e-4f) << "at most 1.5 times the bob height";
        }
    }

    // Without smoothing (a step of 1/12 s) the legs take the angles of the gait's table at once.
    TEST_F(CreatureModelTest, TheLegsSwingWithTheOffsetsOfTheirGait)
    {
        Frame(1.0f / 12.0f);
        struct Case
        {
            float Speed;
            // The factor scales the amplitude of all four legs, so a gallop swings the first pair
            // by up to 1.5 * 0.6 = 0.9 radians.
            float Factor;
            float Offsets[4];
        };
        // Offsets are fractions of a cycle. In the walk the legs follow one another a quarter
        // apart; in the trot legs 1 and 4 swing together and legs 2 and 3 half a cycle later; in
        // the gallop all four are bunched within 0.4 of a cycle.
        const Case cases[] = {
            {1.0f, 1.0f, {0.0f, 0.5f, 0.25f, 0.75f}}, // walk
            {2.5f, 1.0f, {0.0f, 0.5f, 0.5f, 0.0f}},   // trot
            {3.5f, 1.5f, {0.0f, 0.25f, 0.15f, 0.4f}}, // gallop, with the gallop's amplitude factor
        };
        float x = 0.5f;
        for (const Case& c : cases)
        {
            Game::CreatureModelD& model = Model(AddCreature("Buck", Vector3(x, 5.0f, 0.5f)));
            x += 3.0f;
            Game::BodyComponent& body = *model.Hub()->Body();
            body.Velocity(Vector3(0, 0, -c.Speed));
            body.StandingOnValue(GameTests::Granite);
            // Update advances the phase and AnimateModel turns it into poses, so both are needed
            // in this order. At speed 1 the phase becomes 1 * 0.05 * 0.5 = 0.025.
            model.Update(0.05f);
            model.AnimateModel();
            float p = model.MovementAnimationPhase();
            // At phase 0 a leg with offset 0 would hang straight down whatever its amplitude, and
            // the comparison below would prove little.
            ASSERT_NE(p, 0.0f);
            const float amplitudes[4] = {0.6f, 0.6f, 0.5f, 0.5f};
            const char* legs[4] = {"Leg1", "Leg2", "Leg3", "Leg4"};
            for (int i = 0; i < 4; ++i)
            {
                // With a phase of 0.025 in the walk, Leg1 stands at 0.6 * sin(9 degrees), about
                // 0.094, Leg2 at the opposite angle, and Leg3 at 0.5 * sin(99 degrees), about
                // 0.494.
                float expected = c.Factor * amplitudes[i] * std::sin(2.0f * 3.14159265f * (p + c.Offsets[i]));
                EXPECT_NEAR(AngleX(*model.GetBonePose(Bone(model, legs[i]))), expected, 1e-4f)
                    << legs[i] << " at " << c.Speed;
            }
            // Turned with the body and lifted by the bob, at the body's place.
            Matrix pose = *model.GetBonePose(Bone(model, "Body"));
            EXPECT_NEAR(pose.Translation().X, body.Position().X, 1e-5f);
            EXPECT_NEAR(pose.Translation().Y, body.Position().Y + model.Bob(), 1e-5f);
        }
    }

    TEST_F(CreatureModelTest, TheNeckTakesSixTenthsOfTheLookAndTheHeadTheRest)
    {
        Frame(1.0f / 12.0f);
        const Vector2 look(0.5f, 0.2f);
        Game::CreatureModelD& buck = Model(AddCreature("Buck", Vector3(0.5f, 5.0f, 0.5f)));
        Game::CreatureModelD& goat = Model(AddCreature("Goat", Vector3(3.5f, 5.0f, 0.5f)));
        for (Game::CreatureModelD* model : {&buck, &goat})
        {
            model->Hub()->BodyMotion()->LookAngles(look);
            // The look angles are read when the pose is made, so no Update is needed before this
            // call.
            model->AnimateModel();
        }
        // The neck takes 0.12 of the pitch and 0.3 of the yaw, the head 0.08 and 0.2, which add up
        // to the look of (0.5, 0.2). The sideways look is a turn about the bone's Z axis with its
        // sign reversed.
        ExpectNear(*buck.GetBonePose(Bone(buck, "Neck")),
                   Matrix::CreateRotationX(0.6f * look.Y) * Matrix::CreateRotationZ(-0.6f * look.X));
        ExpectNear(*buck.GetBonePose(Bone(buck, "Head")),
                   Matrix::CreateRotationX(0.4f * look.Y) * Matrix::CreateRotationZ(-0.4f * look.X));
        // Without a neck the head has to make the whole turn by itself.
        ExpectNear(*goat.GetBonePose(Bone(goat, "Head")),
                   Matrix::CreateRotationX(look.Y) * Matrix::CreateRotationZ(-look.X));
        // The look is held within 65 degrees sideways and 55 up and down.
        goat.Hub()->BodyMotion()->LookAngles(Vector2(2.0f, 1.2f));
        goat.AnimateModel();
        ExpectNear(*goat.GetBonePose(Bone(goat, "Head")),
                   Matrix::CreateRotationX(55.0f * Degree) * Matrix::CreateRotationZ(-65.0f * Degree));
    }

    TEST_F(CreatureModelTest, AGrazingHeadDipsAndTheFirstForelegPaws)
    {
        Frame(1.0f / 12.0f);
        Game::CreatureModelD& goat = Model(AddCreature("Goat", Vector3(0.5f, 5.0f, 0.5f)));
        for (int i = 0; i < 60; ++i)
        {
            // The order lasts for one update only, so it has to be given again in every step to
            // keep the creature grazing.
            goat.FeedOrder(true);
            goat.Update(1.0f / 12.0f);
            Frame(1.0f / 12.0f);
            goat.AnimateModel();
            // While the factor is still rising the pose is only partly that of grazing, so the
            // limits below are checked from full strength on.
            if (goat.FeedFactor() < 1.0f)
                continue;
            float head = AngleX(*goat.GetBonePose(Bone(goat, "Head")));
            EXPECT_LE(head, -25.0f * Degree + 1e-4f);
            EXPECT_GE(head, -70.0f * Degree - 1e-4f);
            float paw = AngleX(*goat.GetBonePose(Bone(goat, "Leg2")));
            // The paw swings 40 degrees to either side of 20, that is from -20 to 60 degrees.
            EXPECT_GE(paw, (20.0f - 40.0f) * Degree);
            EXPECT_LE(paw, (20.0f + 40.0f) * Degree);
        }
        EXPECT_EQ(goat.FeedFactor(), 1.0f);
        EXPECT_FALSE(goat.FeedOrder()) << "the update consumes the order";
        goat.Update(0.25f);
        EXPECT_EQ(goat.FeedFactor(), 0.5f) << "without the order the grazing fades at 2 a second";
    }

    TEST_F(CreatureModelTest, AHeadButtLandsTwiceASecondAndAnInterruptedOneFinishesOrWindsBack)
    {
        Game::CreatureModelD& goat = Model(AddCreature("Goat", Vector3(0.5f, 5.0f, 0.5f)));
        int hits = 0;
        for (int i = 0; i < 60; ++i)
        {
            goat.AttackOrder(true);
            // The phase is read before the update so that the step in which it passes 0.5 can be
            // told. It grows by 2/60 a step and starts over after 30 steps, so one second holds
            // two such crossings, and the hit is reported in those steps alone.
            float before = goat.AttackPhase();
            goat.Update(1.0f / 60.0f);
            bool crossed = before < 0.5f && goat.AttackPhase() >= 0.5f;
            EXPECT_EQ(goat.IsAttackHitMoment(), crossed) << i;
            hits += goat.IsAttackHitMoment() ? 1 : 0;
        }
        EXPECT_EQ(hits, 2);
        EXPECT_EQ(goat.AttackFactor(), 1.0f);

        struct Case
        {
            float Phase;
            float Seconds;
            float After;
        };
        // No order is given here, so the phase moves at 2 a second to an end. Up to and including
        // 0.5 it winds back: 0.3 - 0.3 = 0 and 0.5 - 0.2 = 0.3. Beyond 0.5 the blow is finished:
        // 0.7 + 0.1 = 0.8, while 0.7 + 0.3 reaches 1 and starts again at 0.
        const Case cases[] = {{0.3f, 0.15f, 0.0f}, {0.7f, 0.15f, 0.0f}, {0.7f, 0.05f, 0.8f}, {0.5f, 0.1f, 0.3f}};
        for (const Case& c : cases)
        {
            goat.AttackPhase(c.Phase);
            goat.Update(c.Seconds);
            EXPECT_NEAR(goat.AttackPhase(), c.After, 1e-5f) << c.Phase;
            // Neither way passes 0.5 going up, so an interrupted blow cannot land.
            EXPECT_FALSE(goat.IsAttackHitMoment());
        }
    }

    TEST_F(CreatureModelTest, ADeadCreatureFallsLowersItsHeadAndStraightensItsLegs)
    {
        Frame(1.0f / 12.0f);
        Game::CreatureHub& buck = AddCreature("Buck", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureModelD& model = Model(buck);
        buck.Health()->Health(0.0f);
        // The death phase grows by 3 a second: 19 steps bring it to 0.95. The twentieth should
        // reach 1, and one more step below allows for rounding, after which the phase must be held
        // at exactly 1.
        for (int i = 0; i < 19; ++i)
            model.Update(1.0f / 60.0f);
        EXPECT_LT(model.DeathPhase(), 1.0f);
        model.Update(1.0f / 60.0f);
        model.Update(1.0f / 60.0f);
        EXPECT_EQ(model.DeathPhase(), 1.0f) << "a third of a second after death";
        model.AnimateModel();
        ExpectNear(*model.GetBonePose(Bone(model, "Head")), Matrix::CreateRotationX(50.0f * Degree));
        // Neck and legs get an identity pose, not an absent one, which returns them to their rest
        // position.
        ExpectNear(*model.GetBonePose(Bone(model, "Neck")), Matrix::Identity);
        ExpectNear(*model.GetBonePose(Bone(model, "Leg3")), Matrix::Identity);
        // On its side: the body's up axis lies level.
        Matrix body = *model.GetBonePose(Bone(model, "Body"));
        EXPECT_NEAR(body.Up().Y, 0.0f, 1e-5f);
    }

    TEST_F(CreatureModelTest, AKillingBlowSetsWhereItCameFromAndALaterOneDoesNot)
    {
        Game::CreatureHub& buck = AddCreature("Buck", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& right = AddCreature("Goat", Vector3(2.5f, 5.0f, 0.5f));
        Game::CreatureHub& left = AddCreature("Goat", Vector3(-1.5f, 5.0f, 0.5f));
        Game::CreatureModelComponent& model = *buck.CreatureModel();
        model.OnAttacked(&right);
        EXPECT_EQ(model.DeathCauseOffset(), Vector3()) << "a blow that does not kill";
        // Whether a blow kills is judged by the health at the time of the call, so the health must
        // drop to 0 before OnAttacked.
        buck.Health()->Health(0.0f);
        model.OnAttacked(&right);
        // The offset points from the victim to the attacker, here 2 along X, measured between the
        // centres of their boxes and not between their positions.
        Vector3 offset = right.Body()->BoundingBox().Center() - buck.Body()->BoundingBox().Center();
        EXPECT_EQ(model.DeathCauseOffset(), offset);
        // This update starts the fall, and from then on a further blow from the other side no
        // longer counts.
        model.Update(1.0f / 60.0f);
        model.OnAttacked(&left);
        EXPECT_EQ(model.DeathCauseOffset(), offset) << "once falling, the cause stays";
    }

    TEST_F(CreatureModelTest, LookOrdersBecomeLookCommandsAndAreCleared)
    {
        Game::CreatureHub& goat = AddCreature("Goat", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureModelComponent& model = *goat.CreatureModel();
        Game::BodyMotionComponent& motion = *goat.BodyMotion();
        // No look order in this test can produce this value, so finding it unchanged shows that
        // the model gave no command.
        const Vector2 untouched(7.0f, 7.0f);

        motion.LookOrder(untouched);
        model.Update(1.0f / 60.0f);
        EXPECT_EQ(motion.LookOrder(), untouched) << "no order, no command";

        // A point level with the eyes, ahead and to the right: yaw to the right, no pitch.
        Vector3 eye = model.EyePosition();
        // One to the right and one ahead along -Z gives a yaw of atan2(1, 1), or 45 degrees.
        model.LookAtOrder(eye + Vector3(1.0f, 0.0f, -1.0f));
        model.Update(1.0f / 60.0f);
        EXPECT_NEAR(motion.LookOrder().X, 3.14159265f / 4.0f, 1e-4f);
        EXPECT_NEAR(motion.LookOrder().Y, 0.0f, 1e-4f);
        EXPECT_FALSE(model.LookAtOrder().has_value());

        // Looking around picks a target in the cone ahead and keeps it.
        motion.LookOrder(untouched);
        model.LookRandomOrder(true);
        model.Update(1.0f / 60.0f);
        EXPECT_NE(motion.LookOrder(), untouched);
        // The target is random, so only its limit can be checked: at most 5 sideways for 3 ahead,
        // about 59 degrees.
        EXPECT_LE(std::fabs(motion.LookOrder().X), std::atan2(5.0f, 3.0f) + 1e-4f);
        EXPECT_FALSE(model.LookRandomOrder());

        // A head shake counts down and overrides a look at a point in the same update.
        model.HeadShakeOrder(0.5f);
        // Looking at this point, straight to the right, would take a yaw of about 1.57. The limit
        // of 1 checked below can therefore hold only if the head shake has won.
        model.LookAtOrder(eye + Vector3(5.0f, 0.0f, 0.0f));
        model.Update(0.1f);
        EXPECT_NEAR(model.HeadShakeOrder(), 0.4f, 1e-6f);
        EXPECT_LE(std::fabs(motion.LookOrder().X), 1.0f + 1e-5f);
        EXPECT_EQ(motion.LookOrder().Y, 0.0f);
    }

    TEST_F(CreatureModelTest, TheEyesAreComputedOnceUntilTheBodyMovesOrTheModelUpdates)
    {
        Game::CreatureHub& goat = AddCreature("Goat", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureModelComponent& model = *goat.CreatureModel();
        // Box 0.6 x 1.8 x 0.6 facing -Z.
        EXPECT_EQ(model.EyePosition(), Vector3(0.5f, 5.0f + 0.95f * 1.8f, 0.5f - 0.45f * 0.6f));
        // The value is far from the creature, so it can only be read back from the cache, and its
        // disappearance shows a new computation.
        model.EyePosition(Vector3(9, 9, 9));
        EXPECT_EQ(model.EyePosition(), Vector3(9, 9, 9)) << "kept until something changes";
        goat.Body()->Position(Vector3(1.5f, 5.0f, 0.5f));
        EXPECT_EQ(model.EyePosition().X, 1.5f) << "the body moved";
        model.EyePosition(Vector3(9, 9, 9));
        model.Update(1.0f / 60.0f);
        EXPECT_EQ(model.EyePosition().X, 1.5f) << "the update drops the cache";
        goat.BodyMotion()->LookAngles(Vector2(0.3f, 0.0f));
        // The update also drops the cached rotation, so the new look angle takes effect. A yaw of
        // 0.3 gives a forward X of sin 0.3, about 0.296.
        model.Update(1.0f / 60.0f);
        Vector3 forward = Matrix::CreateFromQuaternion(model.EyeRotation()).Forward();
        EXPECT_GT(forward.X, 0.25f) << "a positive look angle turns the eyes to the right";
    }

    TEST_F(CreatureModelTest, InjuryTintsRedAndFadesInAThirdOfASecond)
    {
        Game::CreatureHub& goat = AddCreature("Goat", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureModelComponent& model = *goat.CreatureModel();
        goat.Health()->HealthChange(-0.1f);
        // A step of zero length lets the model notice the injury without any fading, so the factor
        // is exactly 1.
        model.Update(0.0f);
        EXPECT_EQ(model.InjuryColorFactor(), 1.0f);
        model.AnimateModel();
        EXPECT_EQ(model.TintColor(), Vector3(1, 0, 0));
        // A change of 0 ends the injury; the factor then falls by 3 a second, to 0.5 after a sixth
        // of a second. Green and blue of the tint are 1 minus the factor.
        goat.Health()->HealthChange(0.0f);
        model.Update(1.0f / 6.0f);
        EXPECT_NEAR(model.InjuryColorFactor(), 0.5f, 1e-5f);
        model.AnimateModel();
        EXPECT_NEAR(model.TintColor()->Y, 0.5f, 1e-5f);
        // The small extra time makes up for rounding, so the factor is held at exactly 0.
        model.Update(1.0f / 6.0f + 1e-4f);
        EXPECT_EQ(model.InjuryColorFactor(), 0.0f);
    }

    TEST_F(CreatureModelTest, AFadingCreatureIsDrawnTranslucentAndAnOpaqueOneInTheFirstList)
    {
        Game::CreatureHub& goat = AddCreature("Goat", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureModelComponent& model = *goat.CreatureModel();
        Game::SpawnComponent& spawn = *goat.Spawn();
        double now = worldInfo->TotalGameTime();
        struct Case
        {
            double Since;
            std::optional<double> DespawnSince;
            float Alpha;
            int Bucket;
        };
        // Alpha is the time since spawning over the duration, held at 1: 1/2 = 0.5, and 5/2 gives
        // 1. A despawn that began a second ago leaves 1 - 1/2 = 0.5. An opaque creature goes into
        // list 0, a translucent one into list 3.
        const Case cases[] = {{1.0, std::nullopt, 0.5f, 3}, {5.0, std::nullopt, 1.0f, 0}, {5.0, 1.0, 0.5f, 3}};
        for (const Case& c : cases)
        {
            spawn.SpawnDuration(2.0f);
            spawn.DespawnDuration(2.0f);
            spawn.SpawnTime(now - c.Since);
            spawn.DespawnTime(c.DespawnSince ? std::optional<double>(now - *c.DespawnSince) : std::nullopt);
            model.AnimateModel();
            EXPECT_NEAR(*model.Alpha(), c.Alpha, 1e-5f) << c.Since;
            EXPECT_EQ(model.RenderBucket(), c.Bucket) << c.Since;
        }
    }

    TEST_F(CreatureModelTest, AGallopOnFirmGroundClopsAndTheOtherGaitsStep)
    {
        auto* audio = world->FindSubsystem<Game::AudioSubsystem>(true);
        struct Case
        {
            float Speed;
            bool OnGranite;
            const char* Sound; // null: silent
        };
        const Case cases[] = {
            {3.5f, true, "Audio/Footsteps/Hoof"}, // gallop on stone
            {2.2f, true, "Audio/Creatures/Step"}, // trot: the creature's own footsteps
            {3.5f, false, nullptr},               // gallop with no ground material: silent
        };
        float x = 0.5f;
        for (const Case& c : cases)
        {
            Game::CreatureHub& horse = AddCreature("Horse", Vector3(x, 5.0f, 0.5f));
            x += 3.0f;
            Game::CreatureModelD& model = Model(horse);
            horse.Body()->Velocity(Vector3(0, 0, -c.Speed));
            horse.Body()->StandingOnValue(
                c.OnGranite ? std::optional<int>(Game::CellValue::Make(GameTests::Granite, 0, 0)) : std::nullopt);
            // The queue keeps the sounds of earlier cases, so only the entries added from here on
            // belong to this creature.
            std::size_t before = audio->QueuedSounds().size();
            // One second is long enough for at least one step: the footstep phase advances by 0.7
            // * 3.5 * 0.5 = 1.225 in the gallop and 1.25 * 2.2 * 0.5 = 1.375 in the trot.
            for (int i = 0; i < 60; ++i)
                model.Update(1.0f / 60.0f);
            std::size_t after = audio->QueuedSounds().size();
            // The silent case must leave the loop body here, since there is no name to compare the
            // sounds with.
            if (c.Sound == nullptr)
            {
                EXPECT_EQ(after, before) << c.Speed;
                continue;
            }
            EXPECT_GT(after, before) << c.Speed;
            for (std::size_t k = before; k < after; ++k)
                EXPECT_EQ(audio->QueuedSounds()[k].Name, c.Sound) << c.Speed;
        }
    }
} // namespace CreatureModelTests
