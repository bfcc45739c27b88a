// The free-flight and automatic cameras: the debug camera's mouse look and its step limit, the glider's
// easing without input, the flyover's height and speed, and the random hops over a world with and
// without players.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Mouse.h"
#include "engine/platform/Time.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/FlyCameras.h"
#include "game/view/FrozenCamera.h"
#include "game/view/GameViewsSubsystem.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/WorldGlTest.h"

namespace FlyCamerasGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        class FlyCamerasGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                OpenWorld("data:Worlds/Cameras");
                view.ViewsSubsystem(world->FindSubsystem<GameViewsSubsystem>(true));
                GameTests::PlaceView(view, Engine::Vector2(160.0f, 100.0f));
                previous.SetupView(Vector3(1, 90, 3), Vector3(0, 0, -1), Vector3(0, 1, 0));
            }

            GameViewWidget view{nullptr, 0};
            FrozenCamera previous{view};
        };
    } // namespace

    TEST_F(FlyCamerasGlTest, TheDebugCameraTurnsWithTheMouseAtMostATenthOfASecondAStep)
    {
        DebugFlyCamera camera(view);
        EXPECT_TRUE(camera.UsesMovementControls());
        EXPECT_FALSE(camera.IsEntityControlEnabled());
        camera.Activate(previous);
        EXPECT_EQ(camera.ViewPosition(), Vector3(1, 90, 3));
        EXPECT_EQ(camera.ViewDirection(), Vector3(0, 0, -1));
        // 100 pixels to the right in a frame of half a second turns it as a tenth would: 4 x 3 x 0.1
        // radians to the right, about the up axis; no key held, it stays where it is.
        Engine::Mouse::SetMouseMovement(Engine::Point2(100, 0));
        camera.Update(0.5f);
        Engine::Mouse::SetMouseMovement(Engine::Point2(0, 0));
        Vector3 d = camera.ViewDirection();
        EXPECT_NEAR(std::atan2(d.X, -d.Z), 1.2f, 1e-3f);
        EXPECT_NEAR(d.Y, 0.0f, 1e-5f);
        EXPECT_EQ(camera.ViewPosition(), Vector3(1, 90, 3));
        // Moving the mouse down looks down.
        Engine::Mouse::SetMouseMovement(Engine::Point2(0, 10));
        camera.Update(0.05f);
        Engine::Mouse::SetMouseMovement(Engine::Point2(0, 0));
        EXPECT_LT(camera.ViewDirection().Y, -0.01f);
    }

    TEST_F(FlyCamerasGlTest, TheGliderEasesItsSpeedAwayWithoutInput)
    {
        FlyCamera camera(view);
        EXPECT_TRUE(camera.UsesMovementControls());
        camera.Activate(previous);
        camera.Velocity(Vector3(0, 0, -10));
        float z = camera.ViewPosition().Z;
        for (int i = 0; i < 60; ++i)
            camera.Update(1.0f / 60.0f);
        // Eased toward rest at 1.5 a second: after a second about exp(-1.5) of the speed is left.
        EXPECT_NEAR(camera.Velocity().Z, -10.0f * std::exp(-1.5f), 0.1f);
        EXPECT_LT(camera.ViewPosition().Z, z - 4.0f);
        EXPECT_EQ(camera.ViewDirection(), Vector3(0, 0, -1)) << "no input, no turn";
    }

    TEST_F(FlyCamerasGlTest, TheFlyoverCruisesAtItsHeight)
    {
        FlyoverCamera camera(view);
        EXPECT_FALSE(camera.UsesMovementControls());
        EXPECT_FALSE(camera.IsEntityControlEnabled());
        camera.Activate(previous);
        for (int i = 0; i < 20; ++i)
        {
            Vector3 before = camera.ViewPosition();
            camera.Update(0.1f);
            Vector3 after = camera.ViewPosition();
            EXPECT_EQ(after.Y, 120.0f);
            float speed = std::hypot(after.X - before.X, after.Z - before.Z) / 0.1f;
            EXPECT_GE(speed, 10.0f - 1e-3f);
            EXPECT_LE(speed, 10.0f * std::sqrt(2.0f) + 1e-3f);
            EXPECT_GT(after.X, before.X);
        }
    }

    TEST_F(FlyCamerasGlTest, RandomHopsGoAboveTheFirstPlayersSpawnAndMoveTheTimeOfDay)
    {
        RandomHopCamera camera(view);
        camera.Activate(previous);
        auto* day = world->FindSubsystem<TimeOfDaySubsystem>(true);
        day->TimeOfDayOffset(5.0);
        camera.Random().Seed(12);
        // Without players it never jumps, but the time of day still moves.
        for (int i = 0; i < 200; ++i)
            camera.Update(0.5f);
        EXPECT_EQ(camera.ViewPosition(), Vector3(1, 90, 3));
        EXPECT_LT(day->TimeOfDayOffset(), 1.0);
        EXPECT_GE(day->TimeOfDayOffset(), 0.0);

        auto player = std::make_shared<PlayerData>();
        world->FindSubsystem<PlayerRegistrySubsystem>(true)->AddPlayer(player);
        player->SpawnPosition(Vector3(500, 60, -300));
        for (int i = 0; i < 200 && camera.ViewPosition() == Vector3(1, 90, 3); ++i)
            camera.Update(0.5f);
        Vector3 p = camera.ViewPosition();
        EXPECT_GE(p.X, 350.0f);
        EXPECT_LE(p.X, 650.0f);
        EXPECT_GE(p.Y, 70.0f);
        EXPECT_LE(p.Y, 120.0f);
        EXPECT_GE(p.Z, -450.0f);
        EXPECT_LE(p.Z, -150.0f);
        EXPECT_NEAR(camera.ViewDirection().Length(), 1.0f, 1e-4f);
        EXPECT_GE(camera.HopRate(), 0.33f * 0.5f - 1e-6f);
        EXPECT_LE(camera.HopRate(), 2.5f);
    }
} // namespace FlyCamerasGlTests
