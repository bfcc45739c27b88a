#pragma once

#include "game/components/models/CreatureModelComponent.h"

namespace Engine
{
    class ModelBone;
}

namespace Game
{
    // The model of a two-legged creature with a neck and maybe a pair of wings: birds that walk, peck
    // and, when they have wings, flap and dive. Bones: Body, Neck, Head, Leg1, Leg2 and optionally
    // Wing1 and Wing2 (both or neither).
    class CreatureModelA : public CreatureModelComponent
    {
    public:
        // The creature model's load, then the gait, flap and pecking parameters.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        // Finds the bones; a missing required bone is the model's error.
        void SetModel(const std::shared_ptr<Engine::Model>& value) override;
        // Gait, bob, wing beat and pecking; then the creature model's update.
        void Update(float dt) override;
        void AnimateCreature() override;

        bool HasWings() const { return wingBones[0] != nullptr && wingBones[1] != nullptr; }
        float FeedPhase() const { return feedPhase; }
        void FeedPhase(float value) { feedPhase = value; }
        float FlapPhase() const { return flapPhase; }
        void FlapPhase(float value) { flapPhase = value; }

        // Wing-beat phase per second, walking phase per unit of forward speed, pecking phase per
        // second and the depth of the bob.
        float FlapFrequency = 0.0f;
        float WalkAnimationSpeed = 0.0f;
        float FeedSpeed = 0.0f;
        float WalkBobHeight = 0.0f;

    private:
        const Engine::ModelBone* bodyBone = nullptr;
        const Engine::ModelBone* neckBone = nullptr;
        const Engine::ModelBone* headBone = nullptr;
        const Engine::ModelBone* legBones[2] = {};
        const Engine::ModelBone* wingBones[2] = {};
        float feedPhase = 0.0f;
        float flapPhase = 0.0f;
    };
} // namespace Game
