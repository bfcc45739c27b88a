#pragma once

#include "engine/math/RandomGenerator.h"
#include "game/components/models/CreatureModelComponent.h"

namespace Engine
{
    class ModelBone;
}

namespace Game
{
    class AudioSubsystem;
    class BlockSoundSubsystem;

    // The model of a four-legged creature. From its forward speed it walks, trots or gallops, with
    // footsteps (or, for a gallop that wants it, a hoof sound that depends on the ground), grazes with
    // its head down and maybe a pawing foreleg, and butts with its head. Bones: Body, Neck (optional),
    // Head and Leg1..Leg4; Leg1 and Leg2 are the front pair, Leg3 and Leg4 the hind pair.
    class CreatureModelD : public CreatureModelComponent
    {
    public:
        enum Gait
        {
            Walk = 0,
            Trot = 1,
            Gallop = 2,
        };

        // The ground material on which a gallop stays silent, and the hoof sound of the others.
        static constexpr const char* SilentGallopMaterial = "Water";
        static constexpr const char* HoofSoundName = "Audio/Footsteps/Hoof";

        CreatureModelD();

        // The creature model's load, then the audio and the block sounds (required) and the gait
        // parameters.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        // Finds the bones; a missing required bone is the model's error.
        void SetModel(const std::shared_ptr<Engine::Model>& value) override;
        // Gait, bob, steps, feeding and attack; then the creature model's update.
        void Update(float dt) override;
        void AnimateCreature() override;

        int CurrentGait() const { return gait; }
        float FeedFactor() const { return feedFactor; }
        float AttackFactor() const { return attackFactor; }
        float AttackPhase() const { return attackPhase; }
        void AttackPhase(float value) { attackPhase = value; }
        float FootstepPhase() const { return footstepPhase; }
        bool HasNeck() const { return neckBone != nullptr; }

        // Gait parameters (the template's; radians for the angles).
        float WalkAnimationSpeed = 0.0f;
        float FrontLegsAngle = 0.0f;
        float HindLegsAngle = 0.0f;
        float GallopLegsFactor = 0.0f;
        float WalkBobHeight = 0.0f;
        bool PawWhenFeeding = false;
        bool CanGallop = false;
        bool CanTrot = false;
        bool GallopSound = false;

    private:
        // The forward speed to animate with.
        float ForwardSpeed() const;
        void Step();

        Engine::RandomGenerator random;
        AudioSubsystem* audio = nullptr;
        BlockSoundSubsystem* soundMaterials = nullptr;
        const Engine::ModelBone* bodyBone = nullptr;
        const Engine::ModelBone* neckBone = nullptr;
        const Engine::ModelBone* headBone = nullptr;
        const Engine::ModelBone* legBones[4] = {};
        int gait = Walk;
        float feedFactor = 0.0f;
        float attackFactor = 0.0f;
        float attackPhase = 0.0f;
        float footstepPhase = 0.0f;
        float legAngles[4] = {};
        float headBobPitch = 0.0f;
    };
} // namespace Game
