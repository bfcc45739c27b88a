/*
 * Gathers what derived behaviours share: lookups and ranges, an idle state, a scored creature
 * search and idle noises. LoadRanges has to run first, because the light check, the search and the
 * murmurs use the pointers it fills without testing them. A derived class then adds its own states
 * to the same machine and shares target and importance with the idle state, whose entry clears
 * both.
 */
#include "game/components/creatures/behaviours/PlayerAwareBehaviour.h"

#include <algorithm>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    void PlayerAwareBehaviour::LoadRanges(Entities::ValueTree& values)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        bodies = Container()->FindSubsystem<BodyTrackingSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        dayRange = values.GetBoundedValue("DayRange", 0.0f, WorldLimits::MaxRange);
        nightRange = values.GetBoundedValue("NightRange", 0.0f, WorldLimits::MaxRange);
    }

    void PlayerAwareBehaviour::AddInactiveState(std::function<void()> update)
    {
        machine.AddState(
            BehaviourStates::Inactive,
            [this]
            {
                importance = 0.0f;
                target = nullptr;
            },
            std::move(update));
    }

    float PlayerAwareBehaviour::Range() const
    {
        return sky->SkyLightIntensity() > 0.2f ? dayRange : nightRange;
    }

    CreatureHub* PlayerAwareBehaviour::FindBest(const std::function<float(CreatureHub*)>& score, float* bestScore)
    {
        Engine::Vector3 own = hub->Body()->Position();
        // Searches with the larger range whatever the light: with 16 by day and 8 by night it
        // covers 16 at night too, so a score that cares must apply Range() itself.
        return FindBestCreature(*bodies, own.X, own.Z, std::max(dayRange, nightRange), bodyList, score, bestScore);
    }

    void PlayerAwareBehaviour::MurmurAndLookAround()
    {
        // Scaling by the step length keeps the rate independent of it: a step of 0.2 s gives a
        // chance of 0.02, about one murmur in ten seconds.
        if (random.Float(0.0f, 1.0f) < 0.1f * steps.StepLength)
            hub->Sounds()->PlaySound1(true);
        hub->CreatureModel()->LookRandomOrder(true);
    }
} // namespace Game
