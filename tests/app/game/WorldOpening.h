// The wait of a script for the first player of a world that opens: the game makes the terrain around
// the spawn with its workers, however fast the frames come, and then keeps the spawn dialog up for two
// more seconds of its frame clock before the player is put in the world.
#pragma once

#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/terrain/TerrainUpdater.h"
#include "tests/app/game/GameDriver.h"

#include <algorithm>
#include <string>
#include <vector>

namespace GameTests
{
    // The first player of the open world is being spawned and the terrain that its spawn waits for
    // is made: what is left of the wait is the game's own time.
    inline bool SpawnTerrainMade()
    {
        Entities::EntityContainer* container = Game::GameSession::Container();
        auto* registry = container ? container->FindSubsystem<Game::PlayerRegistrySubsystem>(false) : nullptr;
        if (!registry || registry->Players().empty() || !LoadedTerrain())
            return false;
        Game::PlayerData& record = *registry->Players().front();
        if (record.StateMachine().CurrentStateName() != Game::PlayerData::SpawningState)
            return false;
        float range = std::min(container->FindSubsystem<Game::SkySubsystem>(true)->VisibilityRange(), 64.0f);
        return LoadedTerrain()->Updater()->GetUpdateProgress(record.PlayerIndex(), range, 0.0f) >= 1.0f;
    }

    // The steps that wait until the world's first player plays (Playing): for the terrain around its
    // spawn at FrameSeconds, at most maxFrames; then for the rest, which only the game's time brings
    // (the spawn dialog's last seconds, a newcomer's arrival), at the longest step the game clock
    // takes, at most 30 s of the game.
    inline void AddUntilPlaying(std::vector<Step>& script, const std::string& name, int maxFrames)
    {
        script.push_back(
            {name + ", the terrain around the spawn made", maxFrames, [] { return Playing() || SpawnTerrainMade(); }});
        script.push_back({name, 300, Playing, 0.1f});
    }
} // namespace GameTests
