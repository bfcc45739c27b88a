#pragma once

#include <string>
#include <vector>

#include "entity/Component.h"

namespace Game
{
    class BodyComponent;
    class BodyMotionComponent;
    class ChaseBehaviour;
    class HerdBehaviour;
    class StampedeBehaviour;
    class CreatureModelComponent;
    class CreatureSoundsComponent;
    class HealthComponent;
    class PlayerStatistics;
    class PlayerStatisticsStore;
    class SpawnComponent;

    // The component that ties a creature's parts together: behaviours, the model, the health, the
    // sounds and the player's components reach the creature's body, health, model, sounds, spawn and
    // body motion through it. It also carries the creature's identity: a title, the phrases that
    // strikes make causes of death from, a category of a single bit, and a saved flag.
    class CreatureHub : public Entities::Component
    {
    public:
        CreatureHub();

        // Finds the siblings and the statistics store (all required), then reads the identity; an empty
        // phrase list or a category that is not a single bit fails.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        // Writes the flag only: the rest comes from the template.
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        // The player's statistics record (made on first use); null for every creature but a player.
        PlayerStatistics* GetPlayerStatistics() const;

        BodyComponent* Body() const { return body; }
        void Body(BodyComponent* value) { body = value; }
        HealthComponent* Health() const { return health; }
        void Health(HealthComponent* value) { health = value; }
        SpawnComponent* Spawn() const { return spawn; }
        void Spawn(SpawnComponent* value) { spawn = value; }
        CreatureModelComponent* CreatureModel() const { return creatureModel; }
        void CreatureModel(CreatureModelComponent* value) { creatureModel = value; }
        CreatureSoundsComponent* Sounds() const { return sounds; }
        void Sounds(CreatureSoundsComponent* value) { sounds = value; }
        BodyMotionComponent* BodyMotion() const { return bodyMotion; }
        void BodyMotion(BodyMotionComponent* value) { bodyMotion = value; }
        bool StateFlag() const { return stateFlag; }
        void StateFlag(bool value) { stateFlag = value; }
        int Category() const { return category; }
        void Category(int value) { category = value; }
        const std::string& Title() const { return title; }
        void Title(const std::string& value) { title = value; }
        const std::vector<std::string>& Phrases() const { return phrases; }
        // A non-negative number fixed for the creature's lifetime, different from one to the next.
        int InstanceHash() const { return instanceHash; }
        // Whether this is a player's hub.
        bool IsPlayer() const { return isPlayer; }
        // The creature's chase, herd and stampede behaviours, where it has them; looked up once, on
        // first use (the herds and hunters of the world ask for them of every creature).
        ChaseBehaviour* Chase() const;
        HerdBehaviour* Herd() const;
        StampedeBehaviour* Stampede() const;

    private:
        PlayerStatisticsStore* statisticsStore = nullptr;
        BodyComponent* body = nullptr;
        HealthComponent* health = nullptr;
        SpawnComponent* spawn = nullptr;
        CreatureModelComponent* creatureModel = nullptr;
        CreatureSoundsComponent* sounds = nullptr;
        BodyMotionComponent* bodyMotion = nullptr;
        std::string title;
        std::vector<std::string> phrases;
        bool stateFlag = false;
        int category = 0;
        int instanceHash;
        bool isPlayer = false;
        mutable bool behavioursFound = false;
        mutable ChaseBehaviour* chase = nullptr;
        mutable HerdBehaviour* herd = nullptr;
        mutable StampedeBehaviour* stampede = nullptr;

        void FindBehaviours() const;
    };
} // namespace Game
