#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class PlayerComponent;
    class PlayerData;

    // The players of a world, at most four: their records in the order they joined, their numbers
    // (never reused within a world), the world's spawn position, and the live player components of
    // the records that have one. Saves the next number, the spawn position and the records, each
    // under the decimal text of its number. Every frame it runs each record's life cycle.
    class PlayerRegistrySubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        static constexpr int MaxPlayers = 4;
        static constexpr const char* NextPlayerIndexKey = "NextPlayerIndex";
        static constexpr const char* GlobalSpawnPositionKey = "GlobalSpawnPosition";

        PlayerRegistrySubsystem();
        ~PlayerRegistrySubsystem() override;

        const std::vector<std::shared_ptr<PlayerData>>& Players() const { return players; }
        // The live player components of the records that have one, in the records' order.
        const std::vector<PlayerComponent*>& PlayerComponents() const { return playerComponents; }
        Engine::Event<PlayerData&>& PlayerAdded() { return playerAdded; }
        Engine::Event<PlayerData&>& PlayerRemoved() { return playerRemoved; }
        // The world's spawn position; (0, 0, 0) while not chosen.
        Engine::Vector3 GlobalSpawnPosition() const { return globalSpawnPosition; }
        void GlobalSpawnPosition(const Engine::Vector3& value) { globalSpawnPosition = value; }
        int NextPlayerIndex() const { return nextPlayerIndex; }

        // Appends the record with the next player index, then raises PlayerAdded. An invalid-operation
        // error, changing nothing, for a fifth record or a record already added.
        void AddPlayer(const std::shared_ptr<PlayerData>& playerData);
        // Removes the record (and its player entity, disposed), raises PlayerRemoved and disposes the
        // record. An invalid-operation error for a record that was not added.
        void RemovePlayer(PlayerData& playerData);
        // Whether the entity is the live entity of one of the players.
        bool IsPlayerEntity(const Entities::Entity& entity) const;
        // The live player whose frame is nearest to the position (the first of equal ones), or null.
        PlayerComponent* FindNearestPlayerComponent(const Engine::Vector3& position) const;

        // A world saved before it had players reads as one without players and without a spawn
        // position. A record saved under a plain value is an invalid-cast error; under a key that is
        // no number, a format error.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;
        void Dispose() override;

        int UpdateOrder() const override { return -20; }
        // Runs the life cycle of every record, in the list's order.
        void Update(float dt) override;

        // Both tell every record, then rebuild the list of live player components.
        void OnEntityAdded(Entities::Entity& entity) override;
        void OnEntityRemoved(Entities::Entity& entity) override;

    private:
        void RebuildPlayerComponents();

        std::vector<std::shared_ptr<PlayerData>> players;
        std::vector<PlayerComponent*> playerComponents;
        Engine::Event<PlayerData&> playerAdded;
        Engine::Event<PlayerData&> playerRemoved;
        int nextPlayerIndex = 0;
        Engine::Vector3 globalSpawnPosition;
    };
} // namespace Game
