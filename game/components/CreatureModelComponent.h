#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"

namespace Game
{
    // The drawn model of a creature. For now only where its eyes are and how they are turned, which the
    // first-person and third-person cameras look through; the model animation sets them once it exists.
    class CreatureModelComponent : public Entities::Component
    {
    public:
        Engine::Vector3 EyePosition() const { return eyePosition; }
        void EyePosition(const Engine::Vector3& value) { eyePosition = value; }
        Engine::Quaternion EyeRotation() const { return eyeRotation; }
        void EyeRotation(const Engine::Quaternion& value) { eyeRotation = value; }

    private:
        Engine::Vector3 eyePosition;
        Engine::Quaternion eyeRotation = Engine::Quaternion::Identity;
    };
} // namespace Game
