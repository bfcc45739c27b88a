#pragma once

#include <string>
#include <vector>

#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class CreatureHub;

    // One of the wishes of a creature's mind. Each behaviour says how much it wants to act now (its
    // importance, 0 for not at all); the selector of the creature lets the most important one act and
    // tells it so through IsActive. A behaviour that is not active returns to its idle state.
    class CreatureBehaviour : public Entities::Component, public Updatable
    {
    public:
        // What the behaviour is doing, for debugging; empty unless a behaviour tells more.
        virtual std::string DebugText() const { return std::string(); }
        // Set only by the selector.
        virtual void IsActive(bool value) { isActive = value; }
        virtual bool IsActive() const { return isActive; }
        virtual float Importance() const = 0;

        int UpdateOrder() const override { return 0; }

    private:
        bool isActive = false;
    };

    // Lets the single most important behaviour of its creature act, or none while the creature is
    // dead or frozen in place. Keeps no state across saves: the first update after loading picks again.
    class BehaviourSelector : public Entities::Component, public Updatable
    {
    public:
        // Finds the hub (required) and every behaviour of the entity, in the entity's component order.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        const std::vector<CreatureBehaviour*>& Behaviours() const { return behaviours; }

    private:
        CreatureHub* hub = nullptr;
        std::vector<CreatureBehaviour*> behaviours;
    };
} // namespace Game
