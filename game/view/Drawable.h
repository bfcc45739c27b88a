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
        // Whether the call of the order paints over the whole view opaquely, so that nothing drawn
        // before it in the frame can be seen.
        virtual bool CoversView(Camera& /*camera*/, int /*drawOrder*/) { return false; }
        // Called in place of Draw when a later call of the frame covers the view: Draw itself unless a
        // drawable keeps to what the rest of the game reads from its drawing (the view's fog, the
        // chunks loaded and fading in around the eye) and leaves out the picture no one would see.
        virtual void DrawCovered(Camera& camera, int drawOrder) { Draw(camera, drawOrder); }
    };
}
