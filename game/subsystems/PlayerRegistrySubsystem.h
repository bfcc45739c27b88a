#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"

namespace Game
{
    class PlayerComponent;
    class PlayerData;

    // The players of a world, at most four. For now it keeps their records and the list of their live
    // player components, and carries the saved player records of the world file through loading and
    // saving unchanged, so that saving a world never loses its players; reading the records into
    // live players and their life cycle come with the world objects.
    class PlayerRegistrySubsystem : public Entities::Subsystem
    {
    public:
        static constexpr int MaxPlayers = 4;

        PlayerRegistrySubsystem();
        ~PlayerRegistrySubsystem() override;

        const std::vector<std::shared_ptr<PlayerData>>& Players() const { return players; }
        // The live player components of the records that have one, in the records' order.
        const std::vector<PlayerComponent*>& PlayerComponents() const { return playerComponents; }
        Engine::Event<PlayerData&>& PlayerAdded() { return playerAdded; }
        Engine::Event<PlayerData&>& PlayerRemoved() { return playerRemoved; }

        // Appends the record with the next player index, then raises PlayerAdded. An invalid-operation
        // error, changing nothing, for a fifth record or a record already added.
        void AddPlayer(const std::shared_ptr<PlayerData>& playerData);
        // Removes the record, then raises PlayerRemoved. An invalid-operation error for a record that
        // was not added.
        void RemovePlayer(PlayerData& playerData);

        // Keeps the saved player records; Save writes them back.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;
        // The saved player records, one nested tree each, in their saved order.
        const Entities::ValueTree& SavedPlayerRecords() const { return *savedRecords; }

        // Both rebuild the list of live player components.
        void OnEntityAdded(Entities::Entity& entity) override;
        void OnEntityRemoved(Entities::Entity& entity) override;

    private:
        void RebuildPlayerComponents();

        std::vector<std::shared_ptr<PlayerData>> players;
        std::vector<PlayerComponent*> playerComponents;
        Engine::Event<PlayerData&> playerAdded;
        Engine::Event<PlayerData&> playerRemoved;
        int nextPlayerIndex = 0;
        std::shared_ptr<Entities::ValueTree> savedRecords;
    };
} // namespace Game
