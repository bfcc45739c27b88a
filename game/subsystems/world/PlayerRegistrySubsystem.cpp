/*
 * Admits, numbers, updates, saves and removes a world's player records, and derives from them the
 * list of live player components that the entity queries walk. Adding or removing a record and an
 * entity entering or leaving the world each end in a rebuild of that list; for a record the
 * rebuild comes before the event is raised, so handlers find both lists in agreement. The
 * component list holds plain pointers, so it stays valid only while entity changes are passed on
 * to this subsystem.
 */
#include "game/subsystems/world/PlayerRegistrySubsystem.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    PlayerRegistrySubsystem::PlayerRegistrySubsystem() = default;

    PlayerRegistrySubsystem::~PlayerRegistrySubsystem() = default;

    void PlayerRegistrySubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        nextPlayerIndex = values.GetValue<int>(NextPlayerIndexKey, 0);
        globalSpawnPosition = values.GetBoundedValue(GlobalSpawnPositionKey, -WorldLimits::MaxCoordinate, WorldLimits::MaxCoordinate, Engine::Vector3::Zero);
        players.clear();
        Entities::ValueTree* saved = values.FindTree(WorldFile::PlayersListKey);
        if (!saved)
            return;
        for (const Entities::ValueTree::Entry& entry : *saved)
        {
            auto player = std::make_shared<PlayerData>(*Container());
            Entities::ValueTree* record = entry.Value.Tree();
            if (!record)
                throw Engine::InvalidCastException("A saved player record is not a value tree.");
            player->Load(*record);
            // The number comes from the key and is set after the record has read its own values,
            // so the key decides. Records are appended directly instead of through AddPlayer,
            // which would hand out a fresh number and advance nextPlayerIndex.
            player->PlayerIndex(Engine::TextForms::ParseInteger<int>(entry.Key));
            players.push_back(player);
        }
    }

    void PlayerRegistrySubsystem::Save(Entities::ValueTree& values)
    {
        Entities::Subsystem::Save(values);
        // The next number is saved by itself because it cannot be worked out from the list. With
        // players 0 and 1, removing 1 leaves a single record under "0" but still saves 2, so the
        // next player to join after a reload does not take over number 1.
        values.SetValue(NextPlayerIndexKey, nextPlayerIndex);
        values.SetValue(GlobalSpawnPositionKey, globalSpawnPosition);
        auto saved = std::make_shared<Entities::ValueTree>();
        for (const std::shared_ptr<PlayerData>& player : players)
        {
            auto record = std::make_shared<Entities::ValueTree>();
            player->Save(*record);
            saved->SetValue(std::to_string(player->PlayerIndex()), std::move(record));
        }
        values.SetValue(WorldFile::PlayersListKey, std::move(saved));
    }

    void PlayerRegistrySubsystem::Update(float)
    {
        // A world without players would hand over to the player setup screen, which is not in the
        // game yet: the world loading screen gives a world its first player instead.
        // A record's cycle may add or remove entities, never records: the copy keeps the loop safe
        // all the same.
        std::vector<std::shared_ptr<PlayerData>> current = players;
        for (const std::shared_ptr<PlayerData>& player : current)
            player->Update();
    }

    void PlayerRegistrySubsystem::Dispose()
    {
        for (const std::shared_ptr<PlayerData>& player : players)
            player->Dispose();
    }

    void PlayerRegistrySubsystem::AddPlayer(const std::shared_ptr<PlayerData>& playerData)
    {
        if (!playerData)
            throw Engine::ArgumentNullException("playerData");
        if (static_cast<int>(players.size()) >= MaxPlayers)
            throw Engine::InvalidOperationException("A world holds at most four players.");
        if (std::find(players.begin(), players.end(), playerData) != players.end())
            throw Engine::InvalidOperationException("The player is already in the world.");
        players.push_back(playerData);
        playerData->PlayerIndex(nextPlayerIndex++);
        playerData->Registry(this);
        // A record belongs to one world: its views are that world's (none in a world without views).
        if (!playerData->Views() && Container())
            playerData->Views(Container()->FindSubsystem<GameViewsSubsystem>());
        // The rebuild comes before the event, so handlers already find the newcomer's component in
        // the list if the record has one.
        RebuildPlayerComponents();
        playerAdded.Raise(*playerData);
    }

    void PlayerRegistrySubsystem::RemovePlayer(PlayerData& playerData)
    {
        auto it = std::find_if(players.begin(), players.end(),
                               [&](const std::shared_ptr<PlayerData>& p) { return p.get() == &playerData; });
        if (it == players.end())
            throw Engine::InvalidOperationException("The player is not in the world.");
        // The record lives until the handlers of the removal have seen it.
        std::shared_ptr<PlayerData> keep = *it;
        // The record leaves the list before its entity leaves the world, so an entity notice
        // arriving at this subsystem during the removal walks only the remaining players.
        players.erase(it);
        if (PlayerComponent* component = playerData.PlayerComponent())
            if (Entities::Entity* entity = component->Entity(); entity && entity->IsAddedToContainer())
            {
                // The removal reaches the record (no longer listed) only through this call.
                std::shared_ptr<Entities::Entity> removed = Container()->RemoveEntity(*entity, true);
                // The shared pointer returned by the removal keeps the entity alive while the
                // record handles its loss.
                playerData.OnEntityRemoved(*entity);
            }
        RebuildPlayerComponents();
        playerRemoved.Raise(playerData);
        // Disposal comes last, because the handlers above still receive the record.
        playerData.Dispose();
    }

    bool PlayerRegistrySubsystem::IsPlayerEntity(const Entities::Entity& entity) const
    {
        // Compares addresses against the component list, so a player whose record has no component
        // at the moment matches no entity.
        return std::any_of(playerComponents.begin(), playerComponents.end(),
                           [&](PlayerComponent* component) { return component->Entity() == &entity; });
    }

    PlayerComponent* PlayerRegistrySubsystem::FindNearestPlayerComponent(const Engine::Vector3& position) const
    {
        PlayerComponent* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (PlayerComponent* component : playerComponents)
        {
            // A component without a body has no position to measure and is passed over; if that
            // leaves none, the result is null.
            BodyComponent* body = component->Body();
            if (!body)
                continue;
            float d = Engine::Vector3::DistanceSquared(body->Position(), position);
            // Squared distances order the same way as distances and save the root. The strict
            // comparison keeps the earlier of two equal ones: squares of 9, 4 and 4 give the
            // second player. The null test lets the first candidate in whatever its distance.
            if (!nearest || d < best)
            {
                nearest = component;
                best = d;
            }
        }
        return nearest;
    }

    void PlayerRegistrySubsystem::OnEntityAdded(Entities::Entity& entity)
    {
        for (const std::shared_ptr<PlayerData>& player : players)
            player->OnEntityAdded(entity);
        // The records go first, because the rebuild asks each of them for its component and that
        // answer may have just changed.
        RebuildPlayerComponents();
    }

    void PlayerRegistrySubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        for (const std::shared_ptr<PlayerData>& player : players)
            player->OnEntityRemoved(entity);
        RebuildPlayerComponents();
    }

    void PlayerRegistrySubsystem::RebuildPlayerComponents()
    {
        // Records without a component leave no gap, so a position here need not match one in
        // players: with three records and the second lacking a component, the third record's
        // component sits at position 1.
        playerComponents.clear();
        for (const std::shared_ptr<PlayerData>& player : players)
            if (Game::PlayerComponent* component = player->PlayerComponent())
                playerComponents.push_back(component);
    }
} // namespace Game
