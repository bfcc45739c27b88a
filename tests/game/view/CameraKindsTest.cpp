// The camera kinds that need no terrain: the first-person view through the creature's eyes, the
// frozen view, the spawn-position view and the scripted glide, and what each tells the player's
// controls.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/views/WorldViewWidget.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/FrozenCamera.h"
#include "game/view/ObserverCamera.h"
#include "game/view/OrbitCamera.h"
#include "game/view/ScriptedCamera.h"
#include "game/view/SpawnPositionCamera.h"
#include "game/view/ThirdPersonCamera.h"
#include "tests/game/support/TestView.h"
#include "tests/game/view/ViewTestSupport.h"

namespace CameraKindsTests
{
    using namespace Game;
    using Engine::Quaternion;
    using Engine::Vector3;
    using ViewTests::ExpectNear;

    namespace
    {
        // GoogleTest builds a new fixture for each test, so a target, a spawn position or a player
        // component set in one test does not reach the next.
        class CameraKindsTest : public ::testing::Test, private GameTests::WithShippedContent
        {
        protected:
            CameraKindsTest()
            {
                // The spawn camera gets this point through the view, which was built with a
                // pointer to this player data.
                player.SpawnPosition(Vector3(10, 80, -4));
                GameTests::PlaceView(view, Engine::Vector2(320.0f, 240.0f));
                // The camera that was active before: looking down the -Z axis from (1, 2, 3).
                previous.SetupView(Vector3(1, 2, 3), Vector3(0, 0, -1), Vector3(0, 1, 0));
            }

            // Compares without a tolerance: a camera that has nothing to show must hand on the
            // very vectors of the other one, and even a rounding difference from recomputing them
            // would fail.
            static void ExpectSameView(Camera& a, Camera& b)
            {
                EXPECT_EQ(a.ViewPosition(), b.ViewPosition());
                EXPECT_EQ(a.ViewDirection(), b.ViewDirection());
                EXPECT_EQ(a.ViewUp(), b.ViewUp());
            }

            // The order of these three matters: the view is built with the address of the player
            // and the camera with the view, and members are constructed in order of declaration
            // and destroyed in reverse.
            PlayerData player;
            GameViewWidget view{&player, 0};
            FrozenCamera previous{view};
        };
    } // namespace

    TEST_F(CameraKindsTest, EachKindTellsThePlayersControlsWhatItControls)
    {
        FirstPersonCamera firstPerson(view);
        ThirdPersonCamera thirdPerson(view);
        OrbitCamera orbit(view);
        ObserverCamera observer(view);
        FrozenCamera frozen(view);
        SpawnPositionCamera spawn(view);
        ScriptedCamera scripted(view);
        struct Case
        {
            Camera* Kind;
            bool UsesMovementControls, IsEntityControlEnabled;
        };
        // The two flags vary independently, so neither can be derived from the other: orbit has
        // both set, observer has neither, and first person leaves the entity controlled without
        // taking the movement controls.
        const Case cases[] = {{&firstPerson, false, true}, {&thirdPerson, false, true}, {&orbit, true, true},
                              {&observer, false, false},   {&frozen, false, true},      {&spawn, false, false},
                              {&scripted, false, false}};
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.Kind->UsesMovementControls(), c.UsesMovementControls);
            EXPECT_EQ(c.Kind->IsEntityControlEnabled(), c.IsEntityControlEnabled);
            EXPECT_EQ(c.Kind->GameWidget(), &view);
        }
        // These are the values a camera has straight after construction, before any activation or
        // update. The pitch is kept in radians, so 30 degrees reads as about 0.5236.
        EXPECT_EQ(orbit.Distance(), 6.0f);
        EXPECT_FLOAT_EQ(orbit.Angles().Y, 30.0f * 3.14159265f / 180.0f);
        EXPECT_EQ(scripted.Speed, 1.0f);
    }

    TEST_F(CameraKindsTest, FirstPersonLooksThroughTheCreaturesEyes)
    {
        BodyComponent body;
        CreatureModelComponent model;
        CreatureHub creature;
        creature.Body(&body);
        creature.CreatureModel(&model);
        FirstPersonCamera camera(view);

        // Without a target the view of the previous camera stays, as behind the creature.
        camera.Activate(previous);
        camera.Update(0.016f);
        ExpectSameView(camera, previous);
        ThirdPersonCamera behind(view);
        behind.Activate(previous);
        behind.Update(0.016f);
        ExpectSameView(behind, previous);

        // Eyes turned a quarter to the left and tilted down a little.
        view.Target(&creature);
        model.EyePosition(Vector3(4, 65.5f, 7));
        // With no rotation the eyes look along -Z. A yaw of +90 degrees turns that to -X, and the
        // pitch of -0.2 then lowers it, giving a direction of about (-0.980, -0.199, 0). Up tips
        // forward by the same angle to about (-0.199, 0.980, 0), and right, the cross product of
        // direction and up, is (0, 0, -1).
        model.EyeRotation(Quaternion::CreateFromYawPitchRoll(3.14159265f / 2.0f, -0.2f, 0.0f));
        camera.Update(0.016f);
        // The position is taken over as it is and can be compared exactly, while the directions
        // pass through a rotation and need a tolerance.
        EXPECT_EQ(camera.ViewPosition(), Vector3(4, 65.5f, 7));
        ExpectNear(camera.ViewDirection(), Vector3(-std::cos(0.2f), -std::sin(0.2f), 0.0f), 1e-5f);
        ExpectNear(camera.ViewUp(), Vector3(-std::sin(0.2f), std::cos(0.2f), 0.0f), 1e-5f);
        ExpectNear(camera.ViewRight(), Vector3(0, 0, -1), 1e-5f);
    }

    TEST_F(CameraKindsTest, FrozenAndSpawnPositionViews)
    {
        FrozenCamera frozen(view);
        frozen.Activate(previous);
        // Two and a half seconds in coarse steps, so that any drift per update would add up and
        // show.
        for (int i = 0; i < 5; ++i)
            frozen.Update(0.5f);
        ExpectSameView(frozen, previous);

        // From the spawn position along +X; a new spawn position shows at the next update.
        SpawnPositionCamera spawn(view);
        spawn.Activate(previous);
        // Activation alone takes over the previous view; the spawn position counts only from the
        // first update.
        ExpectSameView(spawn, previous);
        spawn.Update(0.016f);
        EXPECT_EQ(spawn.ViewPosition(), Vector3(10, 80, -4));
        EXPECT_EQ(spawn.ViewDirection(), Vector3(1, 0, 0));
        EXPECT_EQ(spawn.ViewUp(), Vector3(0, 1, 0));
        // The camera is not activated again, so this passes only if each update reads the spawn
        // position afresh.
        player.SpawnPosition(Vector3(-30, 90, 12));
        spawn.Update(0.016f);
        EXPECT_EQ(spawn.ViewPosition(), Vector3(-30, 90, 12));
    }

    TEST_F(CameraKindsTest, ScriptedCameraGlidesToItsDestinationWithoutOvershooting)
    {
        ScriptedCamera camera(view);
        camera.Activate(previous);
        camera.Position = Vector3(0, 70, 0);
        camera.TargetPosition = Vector3(0, 70, 10);
        // The way from the start is (0.3, 0, 0.4), which is 0.5 long, so at speed 1 the glide
        // takes half a second.
        camera.Destination = Vector3(0.3f, 70, 0.4f);
        camera.Speed = 1.0f;
        // The previous view shows until the first update.
        ExpectSameView(camera, previous);

        // A quarter of a second at speed 1 covers 0.25 of the 0.5, which is the midpoint (0.15,
        // 70, 0.2).
        camera.Update(0.25f);
        ExpectNear(camera.Position, Vector3(0.15f, 70, 0.2f), 1e-6f);
        EXPECT_EQ(camera.ViewPosition(), camera.Position);
        // Only 0.25 is left but this step could cover 0.5, so it has to end at the destination.
        // The exact comparison demands the destination itself, not a sum that lands close to it.
        camera.Update(0.5f);
        EXPECT_EQ(camera.Position, camera.Destination) << "reached exactly";
        // Now the remaining distance is zero. Normalising a zero-length way would give NaN, which
        // compares unequal even to itself and would fail the next check.
        camera.Update(0.5f);
        EXPECT_EQ(camera.Position, camera.Destination) << "and stays";
        // The camera looks from where it stands now to the target, so the direction follows from
        // (-0.3, 0, 9.6) and not from the way it travelled.
        ExpectNear(camera.ViewDirection(), Vector3::Normalize(camera.TargetPosition - camera.Destination), 1e-6f);

        // A still shot.
        camera.Speed = 0.0f;
        // The destination is far off on purpose: at speed 0 the step has no length, and any
        // movement towards it would be plain to see.
        camera.Destination = Vector3(50, 70, 0);
        camera.Update(1.0f);
        ExpectNear(camera.Position, Vector3(0.3f, 70, 0.4f), 1e-6f);
    }

    TEST_F(CameraKindsTest, OrbitWithoutPlayerInputOrTargetKeepsTheView)
    {
        OrbitCamera orbit(view);
        orbit.Activate(previous);
        orbit.Update(0.1f);
        ExpectSameView(orbit, previous);

        // With a player and its input, but nothing to follow, still nothing moves.
        PlayerComponent playerComponent;
        PlayerInputComponent input;
        // The look input is not zero, so an orbit that applied it without a target would turn and
        // fail the angle check below.
        input.Input().CameraLook = Engine::Vector2(1.0f, 1.0f);
        playerComponent.InputComponent(&input);
        player.PlayerComponent(&playerComponent);
        orbit.Update(0.1f);
        ExpectSameView(orbit, previous);
        EXPECT_FLOAT_EQ(orbit.Angles().X, 0.0f);
    }
} // namespace CameraKindsTests
