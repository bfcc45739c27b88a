#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"

namespace Game
{
    // A small glowing quad of the world: the lit LEDs, lamps and display segments of the circuits.
    // Not drawn while its colour's alpha is 0.
    class GlowPoint
    {
    public:
        Engine::Vector3 Position;
        Engine::Vector3 Right;
        Engine::Vector3 Up;
        Engine::Vector3 Forward;
        Engine::Color Color = Engine::Color::Transparent;
        float Size = 0.0f;
        float FarSize = 0.0f;
        float FarDistance = 0.0f;
        // 1 a round light, 2 a horizontal and 3 a vertical display bar.
        int Type = 0;
    };

    // The glow points of a world, owned here and handed out to the elements that light them.
    class GlowSubsystem : public Entities::Subsystem
    {
    public:
        GlowSubsystem();
        ~GlowSubsystem() override;

        // A new point with every field zero, added to the set.
        GlowPoint& AddGlowPoint();
        // Takes the point out of the set; a point of another set is ignored.
        void RemoveGlowPoint(GlowPoint& point);
        const std::vector<std::unique_ptr<GlowPoint>>& GlowPoints() const { return points; }
        // The points that are drawn: those whose colour is not transparent.
        int LitCount() const;

    private:
        std::vector<std::unique_ptr<GlowPoint>> points;
    };
}
