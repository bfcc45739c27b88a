/*
 * Decides by game time whether a creature has milk, comparing the clock with one saved moment, so
 * nothing has to count down between calls. Milk asks HasMilk before it stores the new time, so a
 * refused attempt does not restart the wait.
 */
#include "game/components/creatures/MilkableComponent.h"

#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    void MilkableComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        regenerationTime = values.GetBoundedValue("MilkRegenerationTime", DefaultRegenerationTime, 0.0f, WorldLimits::MaxDuration);
        lastMilkingTime = values.GetBoundedValue("LastMilkingTime", -1.0, -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
    }

    void MilkableComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue("LastMilkingTime", lastMilkingTime);
    }

    bool MilkableComponent::HasMilk() const
    {
        // Milked at 1000 with a wait of 180, the creature has milk again from 1180 on. A negative
        // time means never milked and passes without asking the clock.
        return lastMilkingTime < 0.0 || gameClock->GameTime() - lastMilkingTime >= regenerationTime;
    }

    bool MilkableComponent::Milk(MinerComponent&)
    {
        if (!HasMilk())
            return false;
        lastMilkingTime = gameClock->GameTime();
        return true;
    }
} // namespace Game
