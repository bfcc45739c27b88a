/*
 * Keeps the body a creature is summoned to, pairing the raw pointer with a weak reference to its
 * entity so that a destroyed target reads as null.
 */
#include "game/components/creatures/behaviours/SummonBehaviour.h"

#include "entity/Entity.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"

namespace Game
{
    void SummonBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        isEnabled = values.GetValue<bool>("IsEnabled", true);
    }

    void SummonBehaviour::Update(float)
    {
        if (summonTarget != nullptr && summonTargetEntity.expired())
            summonTarget = nullptr;
    }

    BodyComponent* SummonBehaviour::SummonTarget() const
    {
        return summonTargetEntity.expired() ? nullptr : summonTarget;
    }

    // The weak reference is reset first, so a body without an entity reads back as no target.
    void SummonBehaviour::SummonTarget(BodyComponent* body)
    {
        summonTarget = body;
        summonTargetEntity.reset();
        if (body != nullptr && body->Entity() != nullptr)
            summonTargetEntity = body->Entity()->weak_from_this();
    }
} // namespace Game
