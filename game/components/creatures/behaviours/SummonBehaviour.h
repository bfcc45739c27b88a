#pragma once

#include <memory>

#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Entities
{
    class Entity;
}

namespace Game
{
    class BodyComponent;

    // A creature that answers a whistle: while enabled, a whistle blown near it makes the whistler's
    // body its summon target, the body it is to follow. Following the target is left to the creature's
    // walking behaviours; until one acts on it this behaviour never asks to act itself.
    class SummonBehaviour : public CreatureBehaviour
    {
    public:
        // Reads IsEnabled (true when absent).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return 0.0f; }

        bool IsEnabled() const { return isEnabled; }
        void IsEnabled(bool value) { isEnabled = value; }
        // The body to follow; null when there is none or its creature has left the world since.
        BodyComponent* SummonTarget() const;
        void SummonTarget(BodyComponent* body);

    private:
        bool isEnabled = true;
        BodyComponent* summonTarget = nullptr;
        std::weak_ptr<Entities::Entity> summonTargetEntity;
    };
} // namespace Game
