#include "game/components/player/PlayerLevelComponent.h"

#include <cmath>

#include "entity/Entity.h"
#include "game/components/player/PlayerComponent.h"
#include "game/subsystems/world/PlayerData.h"

namespace Game
{
    void PlayerLevelComponent::AddExperience(int count, bool)
    {
        Game::PlayerData* data = player ? player->PlayerData() : nullptr;
        if (!data)
            return;
        for (int i = 0; i < count; ++i)
        {
            float level = data->Level();
            float increment = 0.011f / std::pow(1.08f, std::floor(level - 1.0f));
            data->Level(level + increment);
        }
    }

    void PlayerLevelComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        player = Entity()->FindComponent<PlayerComponent>(true);
    }
} // namespace Game
