#pragma once

#include <span>

namespace Game
{
    class Camera;

    // A subsystem or component drawn once per camera and per draw order, in ascending draw order
    // over everything drawable.
    class Drawable
    {
    public:
        virtual ~Drawable() = default;
        virtual std::span<const int> DrawOrders() const = 0;
        virtual void Draw(Camera& camera, int drawOrder) = 0;
    };
}
