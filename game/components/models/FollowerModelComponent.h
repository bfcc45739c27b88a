#pragma once

#include "game/components/models/ModelComponent.h"

namespace Game
{
    class CreatureHub;
    class CreatureModelComponent;

    // A second model drawn over a creature and moved with its skeleton: each drawn frame it takes the
    // creature model's pose of every bone of the same name, and its opacity. It draws four meshes,
    // the two legs, the body and the head, in that order. The player's outer layer (what is worn over
    // the skin) is such a model; its template gives it a larger sort key than the creature model so
    // that the creature is posed first.
    class FollowerModelComponent : public ModelComponent
    {
    public:
        // The model's load, then the creature model and the hub (required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        // The model must have exactly four meshes; they are drawn Leg1, Leg2, Body, Head.
        void SetModel(const std::shared_ptr<Engine::Model>& value) override;
        // Copies the poses and the opacity and picks the draw list.
        void AnimateModel() override;

        CreatureModelComponent* CreatureModel() const { return creatureModel; }

    private:
        CreatureModelComponent* creatureModel = nullptr;
        CreatureHub* hub = nullptr;
    };
} // namespace Game
