#pragma once

#include <optional>

#include "engine/math/Vector2.h"
#include "game/components/models/CreatureModelComponent.h"

namespace Engine
{
    class ModelBone;
}

namespace Game
{
    // The model of a swimming creature: a trunk, a tail in two parts and maybe a jaw. The tail beats
    // with the swimming phase (faster while the creature swims on, slowly while it hangs in the
    // water) and bends toward the turn or as a behaviour orders; the body sinks as deep as a
    // dig-in order says; attacks and feeding snap the jaw. Its eyes sit at the top of its box.
    class CreatureModelB : public CreatureModelComponent
    {
    public:
        // The creature model's load, then the tail's axis and the swimming speed.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        // Finds the bones; a missing required bone is the model's error.
        void SetModel(const std::shared_ptr<Engine::Model>& value) override;
        // Swimming phase, tail bend, dig-in, attack and bite; clears the orders, then the creature
        // model's update.
        void Update(float dt) override;
        void AnimateCreature() override;
        Engine::Vector3 CalculateEyePosition() const override;

        // Per-frame orders, cleared by every update: an explicit tail bend, and how deep to sink.
        std::optional<float> BendOrder() const { return bendOrder; }
        void BendOrder(std::optional<float> value) { bendOrder = value; }
        float DigInOrder() const { return digInOrder; }
        void DigInOrder(float value) { digInOrder = value; }

        Engine::Vector2 TailBend() const { return tailBend; }
        float DigInDepth() const { return digInDepth; }
        float AttackPhase() const { return attackPhase; }
        void AttackPhase(float value) { attackPhase = value; }
        float BitePhase() const { return bitePhase; }
        bool HasJaw() const { return jawBone != nullptr; }

        // The stroke bends the tail about its second axis (a whale's up and down) instead of its first.
        bool IsTailVertical = false;
        // Swimming phase per second.
        float SwimAnimationSpeed = 0.0f;

    private:
        const Engine::ModelBone* bodyBone = nullptr;
        const Engine::ModelBone* tail1Bone = nullptr;
        const Engine::ModelBone* tail2Bone = nullptr;
        const Engine::ModelBone* jawBone = nullptr;
        float attackPhase = 0.0f;
        float bitePhase = 0.0f;
        Engine::Vector2 tailBend;
        float digInDepth = 0.0f;
        float digInTailPhase = 0.0f;
        std::optional<float> bendOrder;
        float digInOrder = 0.0f;
    };
} // namespace Game
