/*
 * Advances the game time by one step per Update call and decides from the players' states how the
 * next step will run. Update works out the step from the speed and the optional fixed step, moves
 * the time, runs the actions that are due and looks at sleep and pause last. A speed or fixed step
 * changed by an action or by that last stage therefore counts from the next call on.
 */
#include "game/subsystems/sky/GameClockSubsystem.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/shell/UpdateSubsystem.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"

namespace Game
{
    namespace
    {
        // While every living player sleeps, each frame runs this many passes of the fixed step.
        constexpr int SleepPassCount = 20;
        // At speed 1, twenty passes of 0.05 s make one game second per frame.
        constexpr float SleepTimeStep = 0.05f;

        bool IsDead(const PlayerComponent& player)
        {
            // A player without a health component does not count as dead.
            return player.Health() && player.Health()->Health() == 0.0f;
        }

        bool IsAsleep(const PlayerComponent& player)
        {
            // Any factor below 1 leaves the player among the awake, which holds the fast-forward
            // back for everyone.
            return player.SleepControl() && player.SleepControl()->SleepFactor() == 1.0f;
        }

        // The player's game menu is open over the player's view.
        bool WantsPause(const PlayerComponent& player)
        {
            return player.PlayerGui() && player.PlayerGui()->IsPlayerDialogShown();
        }
    } // namespace

    GameClockSubsystem::GameClockSubsystem() = default;

    GameClockSubsystem::~GameClockSubsystem() = default;

    void GameClockSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        playerRegistry = Container()->FindSubsystem<PlayerRegistrySubsystem>(true);
        updateSubsystem = Container()->FindSubsystem<UpdateSubsystem>(true);
    }

    void GameClockSubsystem::TimeSpeed(float value)
    {
        timeSpeed = std::clamp(value, 0.0f, 1024.0f);
    }

    void GameClockSubsystem::Update()
    {
        previousFrameDelta = frameDelta;
        // At speed 1024 a frame of 1/60 s would give a step of 17 s, which is cut to 10. At normal
        // speed a hitch of 0.5 s counts as 0.1, so the game slows down instead of leaping.
        float limit = timeSpeed > 1.0f ? 10.0f : 0.1f;
        float step = fixedTimeStep ? *fixedTimeStep : Engine::Time::FrameDuration;
        frameDelta = std::min(limit, step * timeSpeed);
        gameTime += frameDelta;
        RunDelayedActions();
        UpdateSleepAndPause();
    }

    void GameClockSubsystem::QueueGameTimeDelayedExecution(double time, std::function<void()> action)
    {
        delayedActions.push_back(DelayedAction{time, std::move(action)});
    }

    bool GameClockSubsystem::PeriodicGameTimeEvent(double period, double offset) const
    {
        // With period 10, offset 0 and a step of 0.05, a game time of 20.02 gives n = 2 and 19.97
        // < 20, so true; the next step at 20.07 gives 20.02 and false. While paused the step is 0
        // and the second test fails, so an event does not repeat. A step that crosses several
        // multiples reports them once.
        double r = gameTime - offset;
        double n = std::floor(r / period);
        return r >= n * period && r - static_cast<double>(frameDelta) < n * period;
    }

    void GameClockSubsystem::RunDelayedActions()
    {
        // Actions may queue further actions, which are looked at in the same walk.
        std::size_t i = 0;
        while (i < delayedActions.size())
        {
            if (delayedActions[i].Time >= 0.0 && gameTime >= delayedActions[i].Time)
            {
                // Moved out and erased before the call, since the action may queue others and make
                // the vector reallocate. The index stays as it is, because the next entry has slid
                // into this place.
                std::function<void()> action = std::move(delayedActions[i].Action);
                delayedActions.erase(delayedActions.begin() + static_cast<std::ptrdiff_t>(i));
                action();
            }
            else
                ++i;
        }
    }

    void GameClockSubsystem::UpdateSleepAndPause()
    {
        if (!playerRegistry)
            return;
        const std::vector<PlayerComponent*>& players = playerRegistry->PlayerComponents();
        std::size_t dead = 0;
        std::size_t asleep = 0;
        bool pause = true;
        for (const PlayerComponent* player : players)
        {
            if (IsDead(*player))
                ++dead;
            else if (IsAsleep(*player))
                ++asleep;
            pause = pause && WantsPause(*player);
        }
        // The dead do not keep the sleepers waiting; without a sleeper there is nothing to skip.
        if (dead + asleep == players.size() && asleep >= 1)
        {
            fixedTimeStep = SleepTimeStep;
            updateSubsystem->PassCount(SleepPassCount);
        }
        else
        {
            // Cleared in each step without the fast-forward, so a fixed step set from outside
            // lasts for one Update unless it is set again.
            fixedTimeStep.reset();
            updateSubsystem->PassCount(1);
        }
        // A world without players stands still until one joins.
        if (pause)
            TimeSpeed(0.0f);
        else if (timeSpeed == 0.0f)
            TimeSpeed(1.0f);
    }
} // namespace Game
