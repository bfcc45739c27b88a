/*
 * Keeps two separate things: the live player records, with a list of components derived from them,
 * and the saved records, which pass from Load to Save without touching the live ones. Each change
 * of players or entities rebuilds the component list. The added and removed events are raised
 * after that, so their handlers see the new state.
 */
#include "game/subsystems/PlayerRegistrySubsystem.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/subsystems/PlayerData.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldFile.h"

namespace Game
{
    PlayerRegistrySubsystem::PlayerRegistrySubsystem() : savedRecords(std::make_shared<Entities::ValueTree>()) {}

    PlayerRegistrySubsystem::~PlayerRegistrySubsystem() = default;

    void PlayerRegistrySubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        // A fresh tree drops the records of an earlier load. When the values hold no players list
        // it stays empty rather than null, since Save and SavedPlayerRecords dereference it
        // unchecked.
        savedRecords = std::make_shared<Entities::ValueTree>();
        if (Entities::ValueTree* saved = values.FindTree(WorldFile::PlayersListKey))
            savedRecords->MergeFrom(*saved);
    }

    void PlayerRegistrySubsystem::Save(Entities::ValueTree& values)
    {
        Entities::Subsystem::Save(values);
        // The values receive a tree of their own, so the registry does not share its savedRecords
        // object with them.
        auto copy = std::make_shared<Entities::ValueTree>();
        copy->MergeFrom(*savedRecords);
        values.SetValue(WorldFile::PlayersListKey, std::move(copy));
    }

    void PlayerRegistrySubsystem::AddPlayer(const std::shared_ptr<PlayerData>& playerData)
    {
        // All checks come before the first change, so a refused record leaves the registry as it
        // was.
        if (!playerData)
            throw Engine::ArgumentNullException("playerData");
        if (static_cast<int>(players.size()) >= MaxPlayers)
            throw Engine::InvalidOperationException("A world holds at most four players.");
        if (std::find(players.begin(), players.end(), playerData) != players.end())
            throw Engine::InvalidOperationException("The player is already in the world.");
        players.push_back(playerData);
        // Indices count additions and are not reused: after players 0, 1 and 2 are added and 1 is
        // removed, the next one gets 3. An index is therefore not a position in the list.
        playerData->PlayerIndex(nextPlayerIndex++);
        playerData->Registry(this);
        // A record belongs to one world: its views are that world's (none in a world without views).
        if (!playerData->Views() && Container())
            playerData->Views(Container()->FindSubsystem<GameViewsSubsystem>());
        RebuildPlayerComponents();
        playerAdded.Raise(*playerData);
    }

    void PlayerRegistrySubsystem::RemovePlayer(PlayerData& playerData)
    {
        // Records are matched by address, so a copy with equal contents is not found.
        auto it = std::find_if(players.begin(), players.end(),
                               [&](const std::shared_ptr<PlayerData>& p) { return p.get() == &playerData; });
        if (it == players.end())
            throw Engine::InvalidOperationException("The player is not in the world.");
        // The record lives until the handlers of the removal have seen it.
        std::shared_ptr<PlayerData> keep = *it;
        players.erase(it);
        RebuildPlayerComponents();
        playerRemoved.Raise(playerData);
    }

    void PlayerRegistrySubsystem::OnEntityAdded(Entities::Entity&)
    {
        RebuildPlayerComponents();
    }

    void PlayerRegistrySubsystem::OnEntityRemoved(Entities::Entity&)
    {
        RebuildPlayerComponents();
    }

    void PlayerRegistrySubsystem::RebuildPlayerComponents()
    {
        // The list holds plain pointers owned elsewhere and is rebuilt whole to keep the order of
        // the records. Setting a component on a record does not lead here by itself; it shows up
        // at the next change of players or entities.
        playerComponents.clear();
        for (const std::shared_ptr<PlayerData>& player : players)
            if (Game::PlayerComponent* component = player->PlayerComponent())
                playerComponents.push_back(component);
    }
} // namespace Game
