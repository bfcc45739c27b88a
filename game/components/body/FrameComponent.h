#pragma once

#include "engine/core/Event.h"
#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"

namespace Game
{
    // An entity's place in the world: the position of its reference point, its orientation and the
    // world matrix built from both. Other parts follow the entity through the two change events. It
    // does not update per frame.
    class FrameComponent : public Entities::Component
    {
    public:
        // The saved position and rotation (older worlds kept one transform matrix, which the
        // world-format upgrade splits into these two).
        static constexpr const char* PositionKey = "Position";
        static constexpr const char* RotationKey = "Rotation";

        Engine::Event<FrameComponent&> PositionChanged;
        Engine::Event<FrameComponent&> RotationChanged;

        Engine::Vector3 Position() const { return position; }
        // An equal value changes nothing and raises nothing.
        void Position(const Engine::Vector3& value);
        Engine::Quaternion Rotation() const { return rotation; }
        // Normalised first, then compared: a rotation equal after normalising raises nothing.
        void Rotation(const Engine::Quaternion& value);
        // The rotation with the position as translation, rebuilt only after a change.
        Engine::Matrix Matrix() const;

        // Reads "Position" and "Rotation" through the setters, so both events may fire.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

    private:
        Engine::Vector3 position;
        // Zero until first set: a never-loaded frame has no orientation.
        Engine::Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
        mutable bool matrixValid = false;
        mutable Engine::Matrix matrix{};
    };
} // namespace Game
