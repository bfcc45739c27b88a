#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"

namespace Game
{
    // An entity's place in the world: the position of its reference point and its orientation. For
    // now only the two values that the cameras follow; the world matrix, the change events and the
    // loading from the entity's values come with the bodies.
    class FrameComponent : public Entities::Component
    {
    public:
        Engine::Vector3 Position() const { return position; }
        void Position(const Engine::Vector3& value) { position = value; }
        Engine::Quaternion Rotation() const { return rotation; }
        // Stored normalised.
        void Rotation(const Engine::Quaternion& value) { rotation = Engine::Quaternion::Normalize(value); }

    private:
        Engine::Vector3 position;
        Engine::Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
    };
} // namespace Game
