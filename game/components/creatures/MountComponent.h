#pragma once

#include "engine/math/Vector3.h"
#include "entity/Component.h"

namespace Game
{
    class BodyComponent;
    class RiderComponent;

    // Marks an entity as something to ride (a steed, a boat): where a rider sits and where a rider
    // gets off, both in the frame of the entity's body. Riders are the body's child bodies. Nothing
    // is saved: riding lasts through the riders' saved parent links.
    class MountComponent : public Entities::Component
    {
    public:
        // Finds the body (required), reads "RiderPosition" and "DismountOffset".
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        BodyComponent* Body() const { return body; }
        void Body(BodyComponent* value) { body = value; }
        Engine::Vector3 RiderPosition() const { return riderPosition; }
        void RiderPosition(const Engine::Vector3& value) { riderPosition = value; }
        // x: how far to the side a rider gets off; y and z: the other two offsets of that place.
        Engine::Vector3 DismountOffset() const { return dismountOffset; }
        void DismountOffset(const Engine::Vector3& value) { dismountOffset = value; }

        // The first child body that can ride, or null.
        RiderComponent* Rider() const;

    private:
        BodyComponent* body = nullptr;
        Engine::Vector3 riderPosition;
        Engine::Vector3 dismountOffset;
    };
} // namespace Game
