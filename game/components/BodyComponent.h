#pragma once

#include "engine/math/BoundingBox.h"
#include "game/components/FrameComponent.h"

namespace Game
{
    // The physics body of an entity: an upright box whose bottom face is centred on the frame's
    // position. For now only its size and box, which the cameras aim at; the movement, collisions and
    // fluids come with the bodies.
    class BodyComponent : public FrameComponent
    {
    public:
        // Width (X), height (Y) and depth (Z) of the box.
        Engine::Vector3 BoxSize() const { return boxSize; }
        void BoxSize(const Engine::Vector3& value) { boxSize = value; }
        // Cells per second.
        Engine::Vector3 Velocity() const { return velocity; }
        void Velocity(const Engine::Vector3& value) { velocity = value; }

        // The box in world coordinates.
        Engine::BoundingBox BoundingBox() const
        {
            Engine::Vector3 p = Position();
            return Engine::BoundingBox(p - Engine::Vector3(boxSize.X / 2.0f, 0.0f, boxSize.Z / 2.0f),
                                       p + Engine::Vector3(boxSize.X / 2.0f, boxSize.Y, boxSize.Z / 2.0f));
        }

    private:
        Engine::Vector3 boxSize;
        Engine::Vector3 velocity;
    };
} // namespace Game
