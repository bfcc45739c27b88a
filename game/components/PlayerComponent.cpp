#include "game/components/PlayerComponent.h"

#include "entity/Entity.h"
#include "game/components/MinerComponent.h"
#include "game/components/PlayerLevelComponent.h"

namespace Game
{
    void PlayerComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        CreatureHub::Load(values, entities);
        miner = Entity()->FindComponent<MinerComponent>();
        playerLevel = Entity()->FindComponent<PlayerLevelComponent>();
    }
} // namespace Game
