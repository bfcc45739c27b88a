#include "game/components/CreatureModelComponent.h"

#include "entity/Entity.h"
#include "entity/ValueTree.h"
#include "game/components/BodyComponent.h"
#include "game/components/BodyMotionComponent.h"
#include "game/components/SpawnComponent.h"

namespace Game
{
    void CreatureModelComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        eyeHeightFactor = values.GetValue<float>("EyeHeightFactor", -1.0f);
        body = Entity()->FindComponent<BodyComponent>();
        motion = Entity()->FindComponent<BodyMotionComponent>();
        spawn = Entity()->FindComponent<SpawnComponent>();
        Update(0.0f);
    }

    void CreatureModelComponent::Update(float)
    {
        if (eyeHeightFactor < 0.0f || body == nullptr)
            return;
        eyePosition = body->Position() + Engine::Vector3(0.0f, eyeHeightFactor * body->BoxSize().Y, 0.0f);
        float yaw = body->Rotation().ToYawPitchRoll().X;
        Engine::Vector2 look = motion != nullptr ? motion->LookAngles() : Engine::Vector2();
        eyeRotation = Engine::Quaternion::CreateFromYawPitchRoll(yaw + look.X, look.Y, 0.0f);
    }

    float CreatureModelComponent::Opacity() const
    {
        return spawn != nullptr ? spawn->Opacity() : 1.0f;
    }
} // namespace Game
