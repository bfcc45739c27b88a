// The game clock in a world: periodic events, delayed actions, the fast-forward while the players
// sleep and the pause while they all ask for it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Time.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/shell/UpdateSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "tests/game/support/TestWorld.h"

namespace GameClockSubsystemTests
{
    using namespace Game;

    namespace
    {
        // A player's heads-up display whose game menu is open or not.
        class TestGui : public PlayerGuiComponent
        {
        public:
            // The clock's pause depends on this answer, so a test opens or closes the menu by
            // setting the flag before the next update.
            bool IsPlayerDialogShown() const override { return MenuOpen; }
            bool MenuOpen = false;
        };

        // A live player with health, sleep and a display, added to the world's registry.
        struct TestPlayer
        {
            // Links the parts by address, so a TestPlayer must stay where it was built; the
            // fixture therefore keeps each one behind a unique_ptr.
            TestPlayer()
            {
                component.Health(&health);
                component.SleepControl(&sleep);
                component.PlayerGui(&gui);
                record->PlayerComponent(&component);
            }
            HealthComponent health;
            SleepComponent sleep;
            TestGui gui;
            PlayerComponent component;
            // Shared with the registry once the player is added, while the component it points to
            // remains a member of this struct.
            std::shared_ptr<PlayerData> record = std::make_shared<PlayerData>();
        };

        // Gives each test a small world whose clock it steps by calling Update directly. The
        // length of a step comes from the global frame duration, which a test may change at any
        // point.
        class GameClockSubsystemTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // The frame duration is global to the process, so it is put back in TearDown for
                // the tests that follow.
                savedFrameDuration = Engine::Time::FrameDuration;
                // Twenty steps make one game second at normal speed.
                Engine::Time::FrameDuration = 0.05f;
                NewWorld();
            }

            void TearDown() override
            {
                CloseWorld();
                Engine::Time::FrameDuration = savedFrameDuration;
            }

            // A world with a clock and no players.
            void NewWorld()
            {
                // Lets a test call this repeatedly, with the previous world and its players gone
                // first. On the first call there is nothing to close.
                CloseWorld();
                world = GameTests::BuildWorld({"UpdateSubsystem", "PlayerRegistrySubsystem", "GameClockSubsystem"});
                // These pointers do not own anything and are valid only until the world is closed;
                // each new world replaces them.
                clock = world->FindSubsystem<GameClockSubsystem>(true);
                registry = world->FindSubsystem<PlayerRegistrySubsystem>(true);
                update = world->FindSubsystem<UpdateSubsystem>(true);
            }

            // Does nothing harmful when no world is open, so NewWorld and TearDown can both call
            // it.
            void CloseWorld()
            {
                if (world)
                    world->Dispose();
                world.reset();
                // Cleared after the world, because the records in its registry point at components
                // inside these players.
                players.clear();
            }

            // The returned reference stays valid when more players are added: the vector may move
            // its pointers, but not the players they own.
            TestPlayer& AddPlayer()
            {
                players.push_back(std::make_unique<TestPlayer>());
                registry->AddPlayer(players.back()->record);
                return *players.back();
            }

            std::vector<std::unique_ptr<TestPlayer>> players;
            std::unique_ptr<Entities::EntityContainer> world;
            GameClockSubsystem* clock = nullptr;
            PlayerRegistrySubsystem* registry = nullptr;
            UpdateSubsystem* update = nullptr;
            float savedFrameDuration = 0.0f;
        };
    } // namespace

    TEST_F(GameClockSubsystemTest, PeriodicEventsFireInTheStepThatReachesTheirTime)
    {
        // Without a player the clock stops itself and no event would ever come.
        AddPlayer();
        // Steps of 0.05: once per game second is every twentieth step.
        std::vector<int> fired;
        for (int step = 1; step <= 60; ++step)
        {
            clock->Update();
            // Asked once after each update, as the answer concerns the step just made.
            if (clock->PeriodicGameTimeEvent(1.0, 0.0))
                fired.push_back(step);
        }
        ASSERT_EQ(fired.size(), 3u);
        // Adding 0.05 twenty times may land just beside 1.0, so the first event may be a step
        // early or late; the distances between events are exact.
        EXPECT_NEAR(fired[0], 20, 1);
        EXPECT_EQ(fired[1] - fired[0], 20);
        EXPECT_EQ(fired[2] - fired[1], 20);

        // With an offset the event moves by it; with steps longer than the period it fires every step.
        int offsetFired = 0;
        // These 40 steps run from about 3 s to 5 s, so the events fall near 3.5 and 4.5.
        for (int step = 0; step < 40; ++step)
        {
            clock->Update();
            if (clock->PeriodicGameTimeEvent(1.0, 0.5))
            {
                ++offsetFired;
                // The time since the event was due must be less than one step, or an earlier step
                // should have fired.
                double t = clock->GameTime() - 0.5;
                EXPECT_LT(t - std::floor(t), 0.05 + 1e-9);
            }
        }
        EXPECT_EQ(offsetFired, 2);
        // Each step of 0.1 now passes at least one multiple of 0.05.
        Engine::Time::FrameDuration = 0.1f;
        for (int step = 0; step < 5; ++step)
        {
            clock->Update();
            EXPECT_TRUE(clock->PeriodicGameTimeEvent(0.05, 0.0));
        }
    }

    TEST_F(GameClockSubsystemTest, DelayedActionsRunWhenGameTimeReachesThem)
    {
        AddPlayer();
        std::vector<std::string> journal;
        clock->QueueGameTimeDelayedExecution(0.0, [&] { journal.push_back("now"); });
        clock->QueueGameTimeDelayedExecution(-1.0, [&] { journal.push_back("never"); });
        clock->QueueGameTimeDelayedExecution(0.12,
                                             [&]
                                             {
                                                 journal.push_back("later");
                                                 // Queued from an action and already due: runs in the same step.
                                                 clock->QueueGameTimeDelayedExecution(
                                                     0.0, [&] { journal.push_back("chained"); });
                                             });
        // The three updates bring game time to 0.05, 0.10 and 0.15, so the action set for 0.12
        // runs in the third.
        clock->Update();
        EXPECT_EQ(journal, (std::vector<std::string>{"now"}));
        clock->Update();
        EXPECT_EQ(journal.size(), 1u) << "0.1 < 0.12";
        clock->Update();
        EXPECT_EQ(journal, (std::vector<std::string>{"now", "later", "chained"}));
        // Five more game seconds also show that an action that has run is not run again.
        for (int i = 0; i < 100; ++i)
            clock->Update();
        EXPECT_EQ(journal.size(), 3u) << "a negative time is never reached";
    }

    TEST_F(GameClockSubsystemTest, SleepingPlayersFastForwardTheGame)
    {
        struct Case
        {
            const char* Name;
            // One entry for each player to add.
            std::vector<const char*> States;
            bool FastForward;
        };
        // Fast-forward needs at least one living player, and all the living ones fully asleep. The
        // dead are passed over, so a sleeper beside a dead player is enough, but a world of only
        // dead players is not. A sleep factor of 0.99 does not count as asleep.
        const Case cases[] = {
            {"one asleep", {"asleep"}, true},
            {"asleep and dead", {"asleep", "dead"}, true},
            {"asleep and awake", {"asleep", "awake"}, false},
            {"all dead", {"dead", "dead"}, false},
            {"dozing", {"dozing"}, false},
        };
        for (const Case& c : cases)
        {
            // A new world for each case, so neither the players nor the fast-forward of the last
            // one carry over.
            NewWorld();
            for (const char* state : c.States)
            {
                TestPlayer& player = AddPlayer();
                std::string s = state;
                player.health.Health(s == "dead" ? 0.0f : 1.0f);
                // A dead player's sleep does not count.
                player.sleep.SleepFactor(s == "asleep" || s == "dead" ? 1.0f : (s == "dozing" ? 0.99f : 0.0f));
            }
            Engine::Time::FrameDuration = 1.0f / 60.0f;
            clock->Update();
            // Twenty passes of 0.05 make the one game second per frame.
            EXPECT_EQ(update->PassCount(), c.FastForward ? 20 : 1) << c.Name;
            // An empty value means that no fixed step is set and the frame's own duration counts.
            EXPECT_EQ(clock->FixedTimeStep(), c.FastForward ? std::optional<float>(0.05f) : std::nullopt) << c.Name;
            // From the next step on, every pass is 0.05 game seconds: one game second per frame.
            clock->Update();
            EXPECT_FLOAT_EQ(clock->FrameDelta(), c.FastForward ? 0.05f : 1.0f / 60.0f) << c.Name;
        }
    }

    TEST_F(GameClockSubsystemTest, TheGameStopsWhileEveryPlayerAsksForAPause)
    {
        // Without players the clock stops itself.
        clock->Update();
        EXPECT_EQ(clock->TimeSpeed(), 0.0f);
        // Taken after the first update, which is the one that sets the speed to zero; the next
        // must then leave the time as it is.
        double stopped = clock->GameTime();
        clock->Update();
        EXPECT_EQ(clock->FrameDelta(), 0.0f);
        EXPECT_EQ(clock->GameTime(), stopped);

        // A player who does not ask for a pause starts it again.
        TestPlayer& first = AddPlayer();
        TestPlayer& second = AddPlayer();
        clock->Update();
        EXPECT_EQ(clock->TimeSpeed(), 1.0f);
        // The speed was restored in the update before, and this one shows it in the frame's delta.
        clock->Update();
        EXPECT_FLOAT_EQ(clock->FrameDelta(), 0.05f);

        first.gui.MenuOpen = true;
        clock->Update();
        EXPECT_EQ(clock->TimeSpeed(), 1.0f) << "one of two players in the menu";
        second.gui.MenuOpen = true;
        clock->Update();
        EXPECT_EQ(clock->TimeSpeed(), 0.0f);
        // One player leaving the menu is enough to start the clock again.
        first.gui.MenuOpen = false;
        clock->Update();
        EXPECT_EQ(clock->TimeSpeed(), 1.0f);

        // A speed set by others is left alone while nobody pauses.
        clock->TimeSpeed(4.0f);
        clock->Update();
        // The clock sets the speed to 1 only when it leaves a stop, so 4 survives the update.
        EXPECT_EQ(clock->TimeSpeed(), 4.0f);
    }

    TEST_F(GameClockSubsystemTest, TheRegistryHoldsFourPlayersAndListsTheLiveOnes)
    {
        std::vector<int> added;
        // The handler reads the index, so the registry must have numbered the player before it
        // raises the event.
        registry->PlayerAdded().Add([&](PlayerData& p) { added.push_back(p.PlayerIndex()); });
        for (int i = 0; i < 4; ++i)
            AddPlayer();
        EXPECT_EQ(added, (std::vector<int>{0, 1, 2, 3}));
        // Built outside the fixture's list, because AddPlayer would register it at once.
        TestPlayer extra;
        EXPECT_THROW(registry->AddPlayer(extra.record), Engine::InvalidOperationException);
        EXPECT_THROW(registry->AddPlayer(players[0]->record), Engine::InvalidOperationException);
        // The refused calls left the registry as it was.
        EXPECT_EQ(registry->Players().size(), 4u);

        registry->RemovePlayer(*players[1]->record);
        EXPECT_THROW(registry->RemovePlayer(*players[1]->record), Engine::InvalidOperationException);
        ASSERT_EQ(registry->PlayerComponents().size(), 3u);
        // The list closes the gap and keeps its order, so the third player moves up to index 1.
        EXPECT_EQ(registry->PlayerComponents()[1], &players[2]->component);
        // Numbers are never given twice.
        registry->AddPlayer(extra.record);
        // The number is 4 although a place had become free and only three players were left; the
        // refused attempt above used up no number.
        EXPECT_EQ(extra.record->PlayerIndex(), 4);
    }
} // namespace GameClockSubsystemTests
