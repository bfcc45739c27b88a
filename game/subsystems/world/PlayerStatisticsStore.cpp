#include "game/subsystems/world/PlayerStatisticsStore.h"

namespace Game
{
    PlayerStatistics& PlayerStatisticsStore::GetPlayerStatistics(int playerIndex)
    {
        std::unique_ptr<PlayerStatistics>& record = records[playerIndex];
        if (!record)
            record = std::make_unique<PlayerStatistics>();
        return *record;
    }
} // namespace Game
