/*
 * Works out where a creature's eyes are and which way they look, from its body's position,
 * rotation and box. Load looks up the sibling components, and Update then refreshes the stored eye
 * values through them.
 */
#include "game/components/CreatureModelComponent.h"

#include "engine/math/Matrix.h"
#include "entity/Entity.h"
#include "game/components/BodyComponent.h"
#include "game/components/BodyMotionComponent.h"
#include "game/components/CreatureHub.h"
#include "game/components/SpawnComponent.h"

namespace Game
{
    void CreatureModelComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        hub = Entity()->FindComponent<CreatureHub>(false);
        spawn = Entity()->FindComponent<SpawnComponent>(false);
    }

    void CreatureModelComponent::Update(float)
    {
        // The two calculations below dereference the hub and body unchecked, so this test must
        // come first; without a body the last eye values stay.
        if (hub == nullptr || hub->Body() == nullptr)
            return;
        eyePosition = CalculateEyePosition();
        eyeRotation = CalculateEyeRotation();
    }

    Engine::Vector3 CreatureModelComponent::CalculateEyePosition() const
    {
        const BodyComponent& body = *hub->Body();
        Engine::Matrix m = body.Matrix();
        Engine::Vector3 size = body.BoxSize();
        // Position is the bottom centre of the box: a size of 1.8 by 0.5 deep puts the eyes 1.71
        // up and 0.225 forward.
        return body.Position() + m.Up() * (0.95f * size.Y) + m.Forward() * (0.45f * size.Z);
    }

    Engine::Quaternion CreatureModelComponent::CalculateEyeRotation() const
    {
        Engine::Quaternion rotation = hub->Body()->Rotation();
        BodyMotionComponent* motion = hub->BodyMotion();
        if (motion == nullptr)
            return rotation;
        Engine::Vector2 look = motion->LookAngles();
        // Look angles are relative to the body, with X negated for yaw.
        return rotation * Engine::Quaternion::CreateFromYawPitchRoll(-look.X, look.Y, 0.0f);
    }

    float CreatureModelComponent::Opacity() const
    {
        return spawn != nullptr ? spawn->Opacity() : 1.0f;
    }
} // namespace Game
