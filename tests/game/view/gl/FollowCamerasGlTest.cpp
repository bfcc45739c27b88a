// The cameras that follow the player's creature, in a world with real terrain: the third-person and
// orbit cameras pulled in front of walls, and the observer's choice of a spot with a clear view.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/math/Quaternion.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/cubes/PaintableCubeBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/views/WorldViewWidget.h"
#include "game/view/FrozenCamera.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/view/ObserverCamera.h"
#include "game/view/OrbitCamera.h"
#include "game/view/ThirdPersonCamera.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/WorldGlTest.h"
#include "tests/game/view/ViewTestSupport.h"

namespace FollowCamerasGlTests
{
    using namespace Game;
    using Engine::Vector2;
    using Engine::Vector3;
    using ViewTests::ExpectNear;

    namespace
    {
        constexpr int Granite = GraniteBlock::Index;
        constexpr int Water = Fluid18Block::Index;

        // A world whose terrain holds nine empty chunks around the origin, into which the tests build;
        // a player whose view follows a creature standing at (8.5, 64, 8.5).
        class FollowCamerasGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                OpenWorld("data:Worlds/Cameras");
                for (int cx = -1; cx <= 1; ++cx)
                    for (int cz = -1; cz <= 1; ++cz)
                        terrain->AllocateChunk(cx, cz);

                player.Views(world->FindSubsystem<GameViewsSubsystem>(true));
                player.PlayerComponent(&playerComponent);
                playerComponent.InputComponent(&input);
                playerComponent.Body(&body);
                playerComponent.CreatureModel(&model);
                view = std::make_unique<GameViewWidget>(&player, 0);
                GameTests::PlaceView(*view, Vector2(320.0f, 240.0f));
                view->Target(&playerComponent);
                body.Position(Vector3(8.5f, 64.0f, 8.5f));
                body.BoxSize(Vector3(0.6f, 1.8f, 0.6f));
                model.EyeRotation(Engine::Quaternion::Identity);
                previous = std::make_unique<FrozenCamera>(*view);
            }

            void TearDown() override
            {
                previous.reset();
                view.reset();
                WorldGlTest::TearDown();
            }

            void Fill(int x0, int y0, int z0, int x1, int y1, int z1, int value)
            {
                for (int x = x0; x <= x1; ++x)
                    for (int y = y0; y <= y1; ++y)
                        for (int z = z0; z <= z1; ++z)
                            terrain->WriteCellUnchecked(x, y, z, value);
            }

            // The creature's eye point: 0.9 of its height above its feet.
            Vector3 EyePoint() const { return Vector3(8.5f, 64.0f + 0.9f * 1.8f, 8.5f); }

            PlayerData player;
            PlayerComponent playerComponent;
            PlayerInputComponent input;
            BodyComponent body;
            CreatureModelComponent model;
            std::unique_ptr<GameViewWidget> view;
            std::unique_ptr<FrozenCamera> previous;
        };
    } // namespace

    TEST_F(FollowCamerasGlTest, TheViewIsPulledInFrontOfOpaqueCellsButNotOfWater)
    {
        // Looking back from (8.5, 65.5, z) towards +Z, four cells away; a granite wall fills cells z = 12.
        Fill(0, 60, 12, 15, 70, 12, Granite);
        struct Case
        {
            float EyeZ, PositionZ, ExpectedZ;
        };
        const Case cases[] = {
            // The wall one unit behind the eye: 0.6 in front of it.
            {11.0f, 15.0f, 11.4f},
            // Half a unit behind: never nearer than 0.2 to the eye.
            {11.5f, 15.0f, 11.7f},
            // The wall within 0.6 beyond the camera still pulls it.
            {6.0f, 11.7f, 11.4f},
            // Farther than that: the camera stays.
            {4.0f, 11.0f, 11.0f},
        };
        for (const Case& c : cases)
        {
            Vector3 p = ThirdPersonCamera::PullInFrontOfWalls(*terrainSubsystem, Vector3(8.5f, 65.5f, c.EyeZ),
                                                              Vector3(8.5f, 65.5f, c.PositionZ));
            ExpectNear(p, Vector3(8.5f, 65.5f, c.ExpectedZ), 1e-4f);
        }

        // Water can be seen through: it does not pull the camera.
        Fill(0, 60, 12, 15, 70, 12, Water);
        ExpectNear(ThirdPersonCamera::PullInFrontOfWalls(*terrainSubsystem, Vector3(8.5f, 65.5f, 11.0f),
                                                         Vector3(8.5f, 65.5f, 15.0f)),
                   Vector3(8.5f, 65.5f, 15.0f), 1e-6f);
    }

    TEST_F(FollowCamerasGlTest, ThirdPersonGlidesBehindTheCreatureAndJumpsAfterATeleport)
    {
        ThirdPersonCamera camera(*view);
        // Behind (+Z for a creature looking down -Z) and above the eye point.
        Vector3 desired = EyePoint() + Vector3(0.0f, 1.75f, 2.25f);

        // Starting far away (a teleport): at the desired point in one update.
        previous->SetupView(Vector3(100, 100, 100), Vector3(0, 0, -1), Vector3(0, 1, 0));
        camera.Activate(*previous);
        EXPECT_EQ(camera.ViewPosition(), previous->ViewPosition()) << "the first frame shows the old view";
        camera.Update(0.016f);
        ExpectNear(camera.ViewPosition(), desired, 1e-5f);
        ExpectNear(camera.ViewDirection(), Vector3::Normalize(EyePoint() - desired), 1e-5f);
        EXPECT_EQ(camera.ViewUp(), Vector3(0, 1, 0));

        // From nearer it covers 3 x dt of the way per update.
        Vector3 start = desired + Vector3(4, 0, 0);
        previous->SetupView(start, Vector3(0, 0, -1), Vector3(0, 1, 0));
        camera.Activate(*previous);
        camera.Update(0.1f);
        ExpectNear(camera.ViewPosition(), start + (desired - start) * 0.3f, 1e-4f);

        // The creature turns round (now looking down +Z): the camera swings behind it, in front of a wall.
        model.EyeRotation(Engine::Quaternion::CreateFromYawPitchRoll(3.14159265f, 0.0f, 0.0f));
        Fill(0, 60, 6, 15, 75, 6, Granite);
        previous->SetupView(Vector3(100, 100, 100), Vector3(0, 0, -1), Vector3(0, 1, 0));
        camera.Activate(*previous);
        camera.Update(0.016f);
        Vector3 behind = EyePoint() + Vector3(0.0f, 1.75f, -2.25f);
        Vector3 way = Vector3::Normalize(behind - EyePoint());
        Vector3 p = camera.ViewPosition();
        ExpectNear(Vector3::Normalize(p - EyePoint()), way, 1e-4f);
        // The wall's face lies at z = 7: 1.5 behind the eye along z, so the way meets it at 1.5 / |way.Z|.
        EXPECT_NEAR(Vector3::Distance(p, EyePoint()), 1.5f / std::fabs(way.Z) - 0.6f, 1e-3f);
        EXPECT_GT(p.Z, 7.0f);
    }

    TEST_F(FollowCamerasGlTest, OrbitTurnsAndZoomsWithinItsLimits)
    {
        OrbitCamera camera(*view);
        previous->SetupView(Vector3(100, 100, 100), Vector3(0, 0, -1), Vector3(0, 1, 0));
        camera.Activate(*previous);

        // Unturned: 6 away at 30 degrees above the +X axis.
        camera.Update(0.016f);
        ExpectNear(camera.ViewPosition(), EyePoint() + Vector3(6.0f * std::cos(0.5235988f), 3.0f, 0.0f), 1e-4f);

        // Looking up far beyond the limit stops at 70 degrees; zooming stops at 2 and at 16.
        input.Input().CameraLook = Vector2(0.0f, 1.0f);
        input.Input().CameraCrouchMove = Vector3(0.0f, 0.0f, 10.0f);
        for (int i = 0; i < 10; ++i)
            camera.Update(0.1f);
        EXPECT_FLOAT_EQ(camera.Angles().Y, OrbitCamera::MaxElevation);
        EXPECT_EQ(camera.Distance(), 2.0f);
        input.Input().CameraLook = Vector2(0.0f, -1.0f);
        input.Input().CameraCrouchMove = Vector3(0.0f, 0.0f, -10.0f);
        for (int i = 0; i < 10; ++i)
            camera.Update(0.1f);
        EXPECT_FLOAT_EQ(camera.Angles().Y, OrbitCamera::MinElevation);
        EXPECT_EQ(camera.Distance(), 16.0f);

        // A quarter turn of the azimuth, then settled at 6 away and 0 degrees: on the -Z side.
        input.Input().CameraLook = Vector2(3.14159265f / 2.0f / 4.0f / 0.5f, 0.0f);
        input.Input().CameraCrouchMove = Vector3(0.0f, 0.0f, 1.0f);
        camera.Update(0.5f);
        input.Input() = PlayerInput();
        EXPECT_NEAR(camera.Angles().X, 3.14159265f / 2.0f, 1e-5f);
        EXPECT_EQ(camera.Distance(), 11.0f);
        for (int i = 0; i < 50; ++i)
            camera.Update(0.1f);
        Vector3 expected = EyePoint() + Vector3(0.0f, 11.0f * std::sin(OrbitCamera::MinElevation),
                                                -11.0f * std::cos(OrbitCamera::MinElevation));
        ExpectNear(camera.ViewPosition(), expected, 1e-3f);

        // A wall on that side pulls the orbit in.
        Fill(0, 50, 2, 15, 80, 2, Granite);
        camera.Update(0.1f);
        EXPECT_GT(camera.ViewPosition().Z, 3.0f);
        EXPECT_LT(Vector3::Distance(camera.ViewPosition(), EyePoint()), 11.0f);
    }

    TEST_F(FollowCamerasGlTest, ObserverChoosesTheFirstSpotWithTheWidestView)
    {
        ObserverCamera camera(*view);
        Vector3 target(8.5f, 64.0f + 0.9f, 8.5f);

        // In open air every direction reaches the full distance and the first one wins.
        Vector3 first = Vector3::Normalize(Vector3(std::sin(1.0f), 0.5f, std::cos(1.0f)));
        ExpectNear(camera.FindGoodCameraPosition(target, 6.0f), target + first * 6.0f, 1e-5f);

        // A granite wall 2.5 away on the +X side: the first direction that passes it wins.
        Fill(11, 60, -16, 11, 80, 31, Granite);
        Vector3 expected;
        for (int i = 0; i < 36; ++i)
        {
            float a = 1.0f + 2.0f * 3.1415927f * static_cast<float>(i) / 36.0f;
            Vector3 direction = Vector3::Normalize(Vector3(std::sin(a), 0.5f, std::cos(a)));
            if (target.X + direction.X * 6.0f < 11.0f)
            {
                expected = target + direction * 6.0f;
                break;
            }
        }
        Vector3 spot = camera.FindGoodCameraPosition(target, 6.0f);
        ExpectNear(spot, expected, 1e-5f);
        EXPECT_LT(spot.X, 11.0f);

        // Activated, it looks at the body's centre and glides towards the spot; more than 20 away it
        // jumps there first.
        previous->SetupView(Vector3(8.5f, 70.0f, 20.0f), Vector3(0, 0, -1), Vector3(0, 1, 0));
        camera.Activate(*previous);
        ASSERT_TRUE(camera.ChosenSpot());
        ExpectNear(*camera.ChosenSpot(), expected, 1e-5f);
        EXPECT_EQ(camera.ViewPosition(), previous->ViewPosition());
        ExpectNear(camera.ViewDirection(), Vector3::Normalize(target - previous->ViewPosition()), 1e-5f);
        camera.Update(0.2f);
        Vector3 glided = previous->ViewPosition() + (expected - previous->ViewPosition()) * 0.3f;
        ExpectNear(camera.ViewPosition(), glided, 1e-4f);

        previous->SetupView(Vector3(100, 100, 100), Vector3(0, 0, -1), Vector3(0, 1, 0));
        camera.Activate(*previous);
        camera.Update(0.2f);
        ExpectNear(camera.ViewPosition(), expected, 1e-4f);
        EXPECT_FALSE(camera.IsEntityControlEnabled());
    }
} // namespace FollowCamerasGlTests
