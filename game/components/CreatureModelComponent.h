#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class BodyComponent;
    class BodyMotionComponent;
    class SpawnComponent;

    // The drawn model of a creature. For now where its eyes are and how they are turned, which the
    // first-person and third-person cameras look through, and how opaque it is drawn. Until the model
    // animation sets the eyes, a template may have them follow the body: the optional parameter
    // "EyeHeightFactor" (a fraction of the body's height; none by default) puts them above the body's
    // feet, turned by the body's yaw and the body motion's look angles.
    class CreatureModelComponent : public Entities::Component, public Updatable
    {
    public:
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        // After the body has moved, before the cameras look.
        int UpdateOrder() const override { return 3; }
        void Update(float dt) override;

        Engine::Vector3 EyePosition() const { return eyePosition; }
        void EyePosition(const Engine::Vector3& value) { eyePosition = value; }
        Engine::Quaternion EyeRotation() const { return eyeRotation; }
        void EyeRotation(const Engine::Quaternion& value) { eyeRotation = value; }
        // 0..1: the entity fades in after it appeared and out once it despawns; 1 without a spawn
        // component.
        float Opacity() const;

    private:
        Engine::Vector3 eyePosition;
        Engine::Quaternion eyeRotation = Engine::Quaternion::Identity;
        float eyeHeightFactor = -1.0f;
        BodyComponent* body = nullptr;
        BodyMotionComponent* motion = nullptr;
        SpawnComponent* spawn = nullptr;
    };
} // namespace Game
