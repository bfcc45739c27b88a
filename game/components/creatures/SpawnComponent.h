#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class CreatureHub;
    class CreatureModelComponent;
    class WorldInfoSubsystem;

    // When its entity appeared in the world and, once despawning has begun, its removal from the
    // world a fade-out later. The creature model fades the entity in and out by these times.
    class SpawnComponent : public Entities::Component, public Updatable
    {
    public:
        // Raised right after the entity was removed.
        Engine::Event<SpawnComponent&> Despawned;

        // Finds the world information (required), the model (required) and the hub (where there is one).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        int UpdateOrder() const override { return 0; }
        // Removes the entity once the fade-out after the start of despawning is over.
        void Update(float dt) override;

        // Starts despawning now; a second call keeps the first time.
        void Despawn();
        bool IsDespawning() const { return despawnTime.has_value(); }
        // How opaque the model is drawn: it fades in over SpawnDuration after SpawnTime and, once
        // despawning, out over DespawnDuration, reaching 0 when the entity is removed.
        float Opacity() const;

        CreatureModelComponent* Model() const { return model; }
        void Model(CreatureModelComponent* value) { model = value; }
        CreatureHub* Hub() const { return hub; }
        void Hub(CreatureHub* value) { hub = value; }
        bool KeepFlag() const { return keepFlag; }
        void KeepFlag(bool value) { keepFlag = value; }
        double SpawnTime() const { return spawnTime; }
        void SpawnTime(double value) { spawnTime = value; }
        std::optional<double> DespawnTime() const { return despawnTime; }
        void DespawnTime(std::optional<double> value) { despawnTime = value; }
        float SpawnDuration() const { return spawnDuration; }
        void SpawnDuration(float value) { spawnDuration = value; }
        float DespawnDuration() const { return despawnDuration; }
        void DespawnDuration(float value) { despawnDuration = value; }

    private:
        WorldInfoSubsystem* worldInfo = nullptr;
        CreatureModelComponent* model = nullptr;
        CreatureHub* hub = nullptr;
        bool keepFlag = false;
        double spawnTime = 0.0;
        std::optional<double> despawnTime;
        float spawnDuration = 2.0f;
        float despawnDuration = 2.0f;
    };
} // namespace Game
