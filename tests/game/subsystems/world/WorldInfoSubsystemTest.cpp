// The world information of an open world: its values saved and read back, the time played, and the
// community feedback sent once when the game time passes ten minutes.

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/shell/content/CommunityUser.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/support/TestWorld.h"

namespace WorldInfoSubsystemTests
{
    using namespace Game;

    namespace
    {
        std::unique_ptr<Entities::EntityContainer> NewWorld()
        {
            return GameTests::BuildWorld(
                {"UpdateSubsystem", "PlayerRegistrySubsystem", "GameClockSubsystem", "WorldInfoSubsystem"});
        }

        // One step of the clock and the world information; a world without players stands still, so the
        // clock is set going for every step.
        void Step(GameClockSubsystem& clock, WorldInfoSubsystem& info)
        {
            clock.TimeSpeed(1.0f);
            clock.Update();
            info.Update(clock.FrameDelta());
        }
    } // namespace

    TEST(WorldInfoSubsystemTest, SavesAndReadsBackItsValuesButNotTheFolder)
    {
        auto world = NewWorld();
        auto* info = world->FindSubsystem<WorldInfoSubsystem>(true);
        EXPECT_EQ(info->DirectoryName, "data:Worlds/Test");
        EXPECT_EQ(info->WorldSettings->Name, "Test world");
        info->WorldSettings->GameMode = GameMode::Harsh;
        info->WorldSettings->TimeOfYear = 0.375f;
        info->StoredInt = -123456789;
        info->TotalGameTime(4321.25);
        Entities::ValueTree saved;
        info->Save(saved);
        EXPECT_FALSE(saved.ContainsKey(WorldInfoSubsystem::DirectoryKey));

        auto other = NewWorld();
        auto* loaded = other->FindSubsystem<WorldInfoSubsystem>(true);
        loaded->Load(saved);
        EXPECT_EQ(loaded->WorldSettings->Name, "Test world");
        EXPECT_EQ(loaded->WorldSettings->GameMode, GameMode::Harsh);
        EXPECT_EQ(loaded->WorldSettings->TimeOfYear, 0.375f);
        EXPECT_EQ(loaded->StoredInt, -123456789);
        EXPECT_EQ(loaded->TotalGameTime(), 4321.25);
        EXPECT_EQ(loaded->DirectoryName, "") << "the folder is where the world was found, never saved";
        EXPECT_NE(loaded->WorldSettings, info->WorldSettings) << "each load makes its own settings";
    }

    TEST(WorldInfoSubsystemTest, CountsTheTimePlayedAndSendsTheFeedbackOnceAfterTenMinutes)
    {
        float savedDuration = Engine::Time::FrameDuration;
        Engine::Time::FrameDuration = 0.1f;
        // The feedback goes out for a signed-in community user.
        CommunityUser::ReplaceUsers({std::make_shared<CommunityUser>("player-1", "One")});
        auto world = NewWorld();
        auto* clock = world->FindSubsystem<GameClockSubsystem>(true);
        auto* info = world->FindSubsystem<WorldInfoSubsystem>(true);
        info->TotalGameTime(100.0);

        // The first update after loading has no previous one to measure from.
        Step(*clock, *info);
        EXPECT_EQ(info->TimeSinceLastUpdate(), 0.0f);
        EXPECT_NEAR(info->TotalGameTime(), 100.1, 1e-6);
        Step(*clock, *info);
        EXPECT_NEAR(info->TimeSinceLastUpdate(), 0.1f, 1e-6f);

        // The clock's game time counts, not the world's total.
        double sentAt = -1.0;
        for (int step = 0; step < 7000 && clock->GameTime() < 700.0; ++step)
        {
            Step(*clock, *info);
            if (info->CommunityFeedbackCount() == 1 && sentAt < 0.0)
                sentAt = clock->GameTime();
        }
        EXPECT_EQ(info->CommunityFeedbackCount(), 1);
        EXPECT_GE(sentAt, 600.0);
        EXPECT_LT(sentAt, 600.1);
        Engine::Time::FrameDuration = savedDuration;
        CommunityUser::UseInstallationUsers();
    }

    TEST(WorldInfoSubsystemTest, KeepsTheCommunityUsersWhoPlayedTheWorldEachOnce)
    {
        // The first opening, by one user, who comes back after another one saved the world.
        CommunityUser::ReplaceUsers({std::make_shared<CommunityUser>("player-1", "One")});
        auto first = NewWorld();
        auto* info = first->FindSubsystem<WorldInfoSubsystem>(true);
        ASSERT_EQ(info->Users().size(), 1u);
        EXPECT_EQ(info->Users()[0], (WorldUserEntry{"player-1", "One"}));
        info->AddUser("player-2", "Two");
        info->AddUser("player-1", "One again");
        info->AddUser("", "Nobody");
        Entities::ValueTree saved;
        info->Save(saved);

        CommunityUser::ReplaceUsers({std::make_shared<CommunityUser>("player-3", "Three")});
        auto second = NewWorld();
        auto* loaded = second->FindSubsystem<WorldInfoSubsystem>(true);
        loaded->Load(saved);
        std::vector<WorldUserEntry> expected{{"player-1", "One"}, {"player-2", "Two"}, {"player-3", "Three"}};
        EXPECT_EQ(loaded->Users(), expected);

        // Without a community user nobody is added.
        CommunityUser::ReplaceUsers({});
        auto third = NewWorld();
        auto* bare = third->FindSubsystem<WorldInfoSubsystem>(true);
        EXPECT_TRUE(bare->Users().empty());
        CommunityUser::UseInstallationUsers();
    }
} // namespace WorldInfoSubsystemTests
