#include "game/components/PlayerComponent.h"

#include "engine/core/Exceptions.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/MinerComponent.h"
#include "game/components/PlayerLevelComponent.h"
#include "game/subsystems/PlayerData.h"
#include "game/subsystems/PlayerRegistrySubsystem.h"

#include <algorithm>
#include <string>

namespace Game
{
    void PlayerComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        CreatureHub::Load(values, entities);
        miner = Entity()->FindComponent<MinerComponent>();
        playerLevel = Entity()->FindComponent<PlayerLevelComponent>();
        int index = values.GetValue<int>(PlayerIndexKey, -1);
        if (index < 0)
            return;
        auto* registry = Container()->FindSubsystem<PlayerRegistrySubsystem>(true);
        const auto& players = registry->Players();
        auto found = std::find_if(players.begin(), players.end(),
                                  [index](const auto& player) { return player->PlayerIndex() == index; });
        if (found == players.end())
            throw Engine::KeyNotFoundException("No player record has the player entity's index " +
                                               std::to_string(index) + ".");
        playerData = found->get();
    }

    void PlayerComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        CreatureHub::Save(values, ids);
        if (playerData)
            values.SetValue(PlayerIndexKey, playerData->PlayerIndex());
    }
} // namespace Game
