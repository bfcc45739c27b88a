// The game views of a whole world: a view for every player that joins, in the game screen's views
// container, with the lowest free view index; at most four; cameras moved by real time.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/platform/Time.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/ui/views/GameViewsContainerWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/views/WorldViewWidget.h"
#include "game/view/DrawSubsystem.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/view/ScriptedCamera.h"
#include "game/view/SpawnPositionCamera.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/WorldGlTest.h"

namespace GameViewsSubsystemGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        // Each test opens a fresh world whose overrides carry the fixture's own container, so the
        // widgets that the views subsystem adds can be counted from outside. Players come and go
        // through the registry, and the tests then look at what the views subsystem made of it.
        class GameViewsSubsystemGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                // The container has to be in the overrides before OpenWorld runs; the two
                // subsystems can be looked up only once the world is open.
                WorldGlTest::SetUp();
                Entities::ValueTree overrides;
                GameTests::SetViewsContainer(overrides, container.get());
                OpenWorld("data:Worlds/Views", &overrides);
                views = world->FindSubsystem<GameViewsSubsystem>(true);
                registry = world->FindSubsystem<PlayerRegistrySubsystem>(true);
                savedFrameDuration = Engine::Time::FrameDuration;
            }

            void TearDown() override
            {
                // FrameDuration is static, so a value set by one test would carry over into later
                // tests in the same process.
                Engine::Time::FrameDuration = savedFrameDuration;
                WorldGlTest::TearDown();
            }

            std::shared_ptr<PlayerData> Join()
            {
                // The players list keeps every player alive and in joining order. That lets
                // players[i] be compared with GameViews()[i], but only until somebody leaves.
                auto player = std::make_shared<PlayerData>();
                registry->AddPlayer(player);
                players.push_back(player);
                return player;
            }

            std::vector<int> Indices() const
            {
                // The indices come in list order, not sorted, so the result shows both which index
                // a view got and where it stands in the list.
                std::vector<int> result;
                for (const auto& view : views->GameViews())
                    result.push_back(view->ViewIndex());
                return result;
            }

            std::shared_ptr<GameViewsContainerWidget> container = std::make_shared<GameViewsContainerWidget>();
            GameViewsSubsystem* views = nullptr;
            PlayerRegistrySubsystem* registry = nullptr;
            std::vector<std::shared_ptr<PlayerData>> players;
            float savedFrameDuration = 0.0f;
        };
    } // namespace

    TEST_F(GameViewsSubsystemGlTest, EveryPlayerGetsAViewWithTheLowestFreeIndex)
    {
        EXPECT_EQ(views->GameViewsContainer(), container.get());
        EXPECT_NE(views->TerrainSubsystem(), nullptr);
        Join();
        auto second = Join();
        Join();
        EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2}));
        ASSERT_EQ(container->Children().Count(), 3);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(container->Children()[i], views->GameViews()[static_cast<size_t>(i)].get());
            EXPECT_EQ(views->GameViews()[static_cast<size_t>(i)]->PlayerData(), players[static_cast<size_t>(i)].get());
            EXPECT_EQ(views->GameViews()[static_cast<size_t>(i)]->ViewsSubsystem(), views);
        }

        // The second player leaves: the view leaves the list and the container, and is not disposed.
        std::shared_ptr<GameViewWidget> left = views->GameViews()[1];
        // The copied pointer in left keeps the widget alive after the subsystem drops it, so its
        // parent and its drawing can still be examined.
        registry->RemovePlayer(*second);
        EXPECT_EQ(Indices(), (std::vector<int>{0, 2}));
        EXPECT_EQ(container->Children().Count(), 2);
        EXPECT_EQ(left->ParentWidget(), nullptr);
        EXPECT_EQ(left->ViewWidget()->Drawing(), world->FindSubsystem<DrawSubsystem>(true));

        // The next to join takes index 1 again, not 3.
        Join();
        // The number fills the gap at 1, while the view itself goes to the end of the list. A
        // view's index and its position may therefore differ.
        EXPECT_EQ(Indices(), (std::vector<int>{0, 2, 1}));
        Join();
        EXPECT_EQ(Indices(), (std::vector<int>{0, 2, 1, 3}));

        // A fifth view is refused and changes nothing.
        PlayerData extra;
        // The extra player is handed straight to the views subsystem and never registered, so the
        // exception comes directly from the call under test.
        EXPECT_THROW(views->AddGameWidget(extra), Engine::InvalidOperationException);
        EXPECT_EQ(views->GameViews().size(), 4u);
        EXPECT_EQ(container->Children().Count(), 4);

        // Closing the world takes the views out of the container.
        CloseWorld();
        // The container belongs to the fixture and outlives the world. The views and registry
        // pointers came from that world and are not used after this point.
        EXPECT_EQ(container->Children().Count(), 0);
    }

    TEST_F(GameViewsSubsystemGlTest, CamerasMoveByRealTimeAndTheNearestViewIsMeasuredFromThem)
    {
        constexpr float Max = std::numeric_limits<float>::max();
        // With no view at all, the squared distance is the largest float, and the plain distance
        // is its root, about 1.8e19, not the largest float itself.
        EXPECT_EQ(views->CalculateSquaredDistanceFromNearestView(Vector3(1, 2, 3)), Max);
        EXPECT_EQ(views->CalculateDistanceFromNearestView(Vector3(1, 2, 3)), std::sqrt(Max));

        Join();
        GameViewWidget& view = *views->GameViews()[0];
        auto* camera = view.FindCamera<ScriptedCamera>(true);
        view.ActiveCamera(camera);
        camera->Position = Vector3(0, 70, 0);
        camera->TargetPosition = Vector3(10, 70, 0);
        camera->Destination = Vector3(100, 70, 0);
        camera->Speed = 10.0f;
        // The game step passed to the subsystem is ignored: a quarter of a real second moves 2.5.
        Engine::Time::FrameDuration = 0.25f;
        // Speed 10 times 0.25 seconds gives 2.5 on both calls. Had the arguments 0 and 1 counted,
        // the camera would stand at 0 and then at 10.
        views->Update(0.0f);
        EXPECT_EQ(camera->ViewPosition(), Vector3(2.5f, 70, 0));
        views->Update(1.0f);
        EXPECT_EQ(camera->ViewPosition(), Vector3(5, 70, 0));

        // From the camera at (5, 70, 0) the offset is (0, 3, 4), so the square is 9 + 16 = 25 and
        // the distance 5.
        EXPECT_FLOAT_EQ(views->CalculateSquaredDistanceFromNearestView(Vector3(5, 73, 4)), 25.0f);
        EXPECT_FLOAT_EQ(views->CalculateDistanceFromNearestView(Vector3(5, 73, 4)), 5.0f);
        Join();
        // The second camera is placed one unit below the measured point, so its distance of 1
        // beats the first view's 5. It is not made active here, so the result relies on a new view
        // starting out with this camera.
        views->GameViews()[1]->FindCamera<SpawnPositionCamera>(true)->SetupView(Vector3(5, 72, 4), Vector3(1, 0, 0),
                                                                                Vector3(0, 1, 0));
        EXPECT_FLOAT_EQ(views->CalculateDistanceFromNearestView(Vector3(5, 73, 4)), 1.0f);
    }
} // namespace GameViewsSubsystemGlTests
