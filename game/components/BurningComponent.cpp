/*
 * Holds a fire as remaining time plus attacker; only the time is saved, so Load relights it with a
 * null attacker.
 */
#include "game/components/BurningComponent.h"

#include <algorithm>

#include "entity/ValueTree.h"

namespace Game
{
    void BurningComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        float value = values.GetValue<float>("BurnTime");
        if (value > 0.0f)
            SetOnFire(nullptr, value);
    }

    void BurningComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue("BurnTime", burnTime);
    }

    void BurningComponent::SetOnFire(CreatureHub* newAttacker, float duration)
    {
        // Tested before burnTime is raised; afterwards a new fire would already count as burning
        // and lose its attacker.
        if (!IsBurning())
            attacker = newAttacker;
        // Times don't add up: 5 left and a new 3 stays 5.
        burnTime = std::max(burnTime, duration);
    }

    void BurningComponent::Extinguish()
    {
        attacker = nullptr;
        burnTime = 0.0f;
    }
} // namespace Game
