/*
 * Gates an action by the world's total game time. TryAct provokes the chase first, then lets
 * IsCooldownOver decide between success and refusal, and only success moves the stored time.
 */
#include "game/components/creatures/CooldownActionComponent.h"

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/behaviours/ChaseBehaviour.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    void CooldownActionComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        creature = Entity()->FindComponent<CreatureHub>(true);
        cooldownPeriod = values.GetBoundedValue("CooldownPeriod", 0.0f, WorldLimits::MaxDuration);
        lastActionTime = values.GetBoundedValue("LastActionTime", -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
    }

    // The period is not written, as nothing here changes it after loading.
    void CooldownActionComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue("LastActionTime", lastActionTime);
    }

    // With a period of 10 and a last action at 100, time 105 is too early and 110 is enough. A
    // negative last time passes whatever the period.
    bool CooldownActionComponent::IsCooldownOver() const
    {
        return lastActionTime < 0.0 || worldInfo->TotalGameTime() - lastActionTime >= cooldownPeriod;
    }

    bool CooldownActionComponent::TryAct(CreatureHub* actor)
    {
        // Runs before the cool-down test, so even a refused attempt provokes a creature that has a
        // chase behaviour.
        if (actor != nullptr)
            if (ChaseBehaviour* chase = creature->Chase())
                chase->Attack(actor, true, 20.0f, 20.0f);
        CreatureSoundsComponent* sounds = creature->Sounds();
        if (IsCooldownOver())
        {
            if (sounds != nullptr)
                sounds->PlaySound1(false);
            // Refused attempts leave this time alone and so never prolong the wait.
            lastActionTime = worldInfo->TotalGameTime();
            return true;
        }
        if (sounds != nullptr)
            sounds->PlayHurtSound();
        return false;
    }
} // namespace Game
