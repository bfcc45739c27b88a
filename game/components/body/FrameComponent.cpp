/*
 * Each setter drops the cached matrix and stores its value before raising its event, so a listener
 * that calls Matrix() already gets one built from the new value.
 */
#include "game/components/body/FrameComponent.h"
#include "game/worlds/WorldLimits.h"

#include "entity/ValueTree.h"

namespace Game
{
    void FrameComponent::Position(const Engine::Vector3& value)
    {
        if (value == position)
            return;
        matrixValid = false;
        position = value;
        PositionChanged.Raise(*this);
    }

    void FrameComponent::Rotation(const Engine::Quaternion& value)
    {
        Engine::Quaternion normalized = Engine::Quaternion::Normalize(value);
        if (normalized == rotation)
            return;
        matrixValid = false;
        rotation = normalized;
        RotationChanged.Raise(*this);
    }

    Engine::Matrix FrameComponent::Matrix() const
    {
        // The cache starts out invalid, so the first call builds it even if no setter has run.
        if (!matrixValid)
        {
            matrix = Engine::Matrix::CreateFromQuaternion(rotation);
            matrix.SetTranslation(position);
            matrixValid = true;
        }
        return matrix;
    }

    // The position is set first, so its listeners run while the old rotation still stands; one
    // that needs the loaded orientation must follow RotationChanged too.
    void FrameComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        Position(values.GetBoundedVector3(PositionKey, -WorldLimits::MaxCoordinate, WorldLimits::MaxCoordinate));
        Rotation(values.GetValue<Engine::Quaternion>(RotationKey));
    }

    void FrameComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue(PositionKey, position);
        values.SetValue(RotationKey, rotation);
    }
} // namespace Game
