#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class BatchRenderer3D;
}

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

    // The glow points of a world, owned here and handed out to the elements that light them, and
    // drawn after the terrain: a round light fades from its colour in the middle to nothing at its
    // rim; a display bar is a soft-edged bar along its right and up vectors. Lights add to what is
    // behind them and are hidden by what stands in front.
    class GlowSubsystem : public Entities::Subsystem, public Drawable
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

        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

    private:
        std::vector<std::unique_ptr<GlowPoint>> points;
        std::unique_ptr<Engine::BatchRenderer3D> renderer;
    };
}
