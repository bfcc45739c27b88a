#pragma once

#include "game/components/models/ModelComponent.h"

namespace Game
{
    class CreatureHub;
    class CreatureModelComponent;
    class SpawnComponent;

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

    // A model placed at its entity's frame that fades in after the entity's spawn time and out after
    // its despawn time (an entity without a spawn component keeps it as it is).
    class FadingModelComponent : public ModelComponent
    {
    public:
        // The spawn component (where the entity has one), then the model's load.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        // The opacity of the spawn times, and the frame's world matrix on the root bone.
        void AnimateModel() override;

    private:
        SpawnComponent* spawn = nullptr;
    };
} // namespace Game
