#pragma once

#include "entity/Component.h"

namespace Game
{
    class BodyComponent;
    class CreatureModelComponent;
    class HealthComponent;

    // The component that ties a creature's parts together. For now the three parts that the cameras
    // and the game clock reach through it; finding them in Load and the creature's identity come with
    // the creatures.
    class CreatureHub : public Entities::Component
    {
    public:
        BodyComponent* Body() const { return body; }
        void Body(BodyComponent* value) { body = value; }
        HealthComponent* Health() const { return health; }
        void Health(HealthComponent* value) { health = value; }
        CreatureModelComponent* CreatureModel() const { return creatureModel; }
        void CreatureModel(CreatureModelComponent* value) { creatureModel = value; }

    private:
        BodyComponent* body = nullptr;
        HealthComponent* health = nullptr;
        CreatureModelComponent* creatureModel = nullptr;
    };
} // namespace Game
