#include "game/components/creatures/behaviours/CreatureBehaviour.h"

#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"

namespace Game
{
    void BehaviourSelector::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        hub = Entity()->FindComponent<CreatureHub>(true);
        behaviours.clear();
        for (CreatureBehaviour* behaviour : Entity()->FindComponents<CreatureBehaviour>())
            behaviours.push_back(behaviour);
    }

    void BehaviourSelector::Update(float)
    {
        CreatureBehaviour* best = nullptr;
        if (hub->Health()->Health() > 0.0f && !hub->Body()->IsFrozenInIce())
        {
            // Strictly greater: the earlier behaviour keeps a tie, and NaN never wins.
            float bestImportance = 0.0f;
            for (CreatureBehaviour* behaviour : behaviours)
            {
                float importance = behaviour->Importance();
                if (importance > bestImportance)
                {
                    best = behaviour;
                    bestImportance = importance;
                }
            }
        }
        // A setter is called only when the flag changes.
        for (CreatureBehaviour* behaviour : behaviours)
        {
            bool active = behaviour->IsActive();
            if (behaviour == best && !active)
                behaviour->IsActive(true);
            else if (behaviour != best && active)
                behaviour->IsActive(false);
        }
    }
} // namespace Game
