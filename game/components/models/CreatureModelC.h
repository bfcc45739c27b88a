#pragma once

#include "game/components/models/CreatureModelComponent.h"

namespace Engine
{
    class ModelBone;
}

namespace Game
{
    // The model of a two-legged walker without wings, whose head may sit on a neck: it walks with
    // footsteps, grazes with its head down, kicks with its first leg and rolls over when it dies.
    // Bones: Body, Neck (optional), Head, Leg1 and Leg2.
    class CreatureModelC : public CreatureModelComponent
    {
    public:
        // The creature model's load, then the gait parameters.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        // Finds the bones; a missing required bone is the model's error.
        void SetModel(const std::shared_ptr<Engine::Model>& value) override;
        // Gait, bob, steps, feeding and the kick; then the creature model's update.
        void Update(float dt) override;
        void AnimateCreature() override;

        bool HasNeck() const { return neckBone != nullptr; }
        float FeedFactor() const { return feedFactor; }
        float FootstepPhase() const { return footstepPhase; }
        float AttackFactor() const { return attackFactor; }
        float AttackPhase() const { return attackPhase; }
        void AttackPhase(float value) { attackPhase = value; }
        float LegAngle(int leg) const { return legAngles[leg]; }

        // Walking phase per unit of forward speed, the legs' swing (radians) and the bob's depth.
        float WalkAnimationSpeed = 0.0f;
        float WalkLegsAngle = 0.0f;
        float WalkBobHeight = 0.0f;

    private:
        const Engine::ModelBone* bodyBone = nullptr;
        const Engine::ModelBone* neckBone = nullptr;
        const Engine::ModelBone* headBone = nullptr;
        const Engine::ModelBone* legBones[2] = {};
        float feedFactor = 0.0f;
        float footstepPhase = 0.0f;
        float attackFactor = 0.0f;
        float attackPhase = 0.0f;
        float legAngles[2] = {};
        float headBobPitch = 0.0f;
    };
} // namespace Game
