#pragma once

#include <array>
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
    class TexturedBatch3D;
} // namespace Engine

namespace Game
{
    class SkySubsystem;

    // A small glowing sprite of the world: the lit LEDs, lamps and display segments of the circuits.
    // Not drawn while its colour's alpha is 0. Right and Up are its half-extents (scaled by the size).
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
        // The sprite: 0 a soft point, 1 a round light, 2 a horizontal and 3 a vertical display bar.
        int Type = 0;
    };

    // The glow points of a world, owned here and handed out to the elements that light them, and
    // drawn after the terrain as sprites of their kind, fading into the sky's fog with distance and
    // not drawn behind the eye or beyond the visibility range. They are hidden by what stands in front
    // and drawn a little toward the eye, so that one lying on a surface shows.
    class GlowSubsystem : public Entities::Subsystem, public Drawable
    {
    public:
        static constexpr int TypesCount = 4;
        // Followed by the type's number + 1.
        static constexpr const char* TextureNamePrefix = "Textures/Glows/Glow";

        GlowSubsystem();
        ~GlowSubsystem() override;

        // Finds the sky (required) and loads the four sprites.
        void Load(Entities::ValueTree& values) override;

        // A new point with every field zero, added to the set.
        GlowPoint& AddGlowPoint();
        // Takes the point out of the set; a point of another set is ignored.
        void RemoveGlowPoint(GlowPoint& point);
        const std::vector<std::unique_ptr<GlowPoint>>& GlowPoints() const { return points; }
        // The points that are drawn: those whose colour is not transparent.
        int LitCount() const;

        // The sprites the last draw queued.
        int DrawnCount() const { return drawnCount; }

        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

    private:
        SkySubsystem* sky = nullptr;
        std::vector<std::unique_ptr<GlowPoint>> points;
        std::unique_ptr<Engine::BatchRenderer3D> renderer;
        std::array<Engine::TexturedBatch3D*, TypesCount> batches{};
        int drawnCount = 0;
    };
} // namespace Game
