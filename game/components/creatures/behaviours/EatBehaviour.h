#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class DroppedItem;
    class DroppedItemSubsystem;
    class LocomotionComponent;

    // Eats items lying in the world: keeps the food it likes within 16 in view, walks to one of them,
    // eats one item of the stack with its head down, and rests from searching while sated. How much it
    // likes a kind of food is a factor per food type from its template (0: not eaten).
    class EatBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the clock, the dropped items, the hub and the locomotion (all required) and reads the
        // tree FoodFactors (food type name to factor); an unknown name or a value that is not a float
        // fails.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        // Follows the dropped items coming and going while the creature is in the world.
        void OnEntityAdded() override;
        void OnEntityRemoved() override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        float Satiation() const { return satiation; }
        void Satiation(float value) { satiation = value; }
        float GetFoodFactor(int foodType) const;
        // A pickable of the food sets, chosen with a chance that falls with its distance (none at 16).
        DroppedItem* FindFood(const Engine::Vector3& position);
        bool TryAddFood(DroppedItem& pickable);

        DroppedItem* Target() const { return target; }
        const std::vector<DroppedItem*>& FoodSet() const { return foodSet; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        void OnPickableRemoved(DroppedItem& pickable);
        void UpdateInactive();
        void EnterMove();
        void UpdateMove();
        void UpdateEat();

        GameClockSubsystem* clock = nullptr;
        DroppedItemSubsystem* pickables = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        // In the order the items were found; an item is there once.
        std::vector<DroppedItem*> foodSet;
        Engine::RandomGenerator random;
        std::vector<float> foodFactors;
        DroppedItem* target = nullptr;
        float importance = 0.0f;
        double nextFindTime = 0.0;
        double nextRefreshTime = 0.0;
        double eatTimeLeft = 0.0;
        float satiation = 0.0f;
        float missTime = 0.0f;
        int attempts = 0;
        Engine::Event<DroppedItem&>::Token addedToken = 0;
        Engine::Event<DroppedItem&>::Token removedToken = 0;
    };
} // namespace Game
