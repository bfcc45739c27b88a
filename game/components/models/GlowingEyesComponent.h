#pragma once

#include <span>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"
#include "game/view/Drawable.h"

namespace Game
{
    class CreatureModelComponent;
    class GlowPoint;
    class GlowSubsystem;
    class TerrainSubsystem;

    // A creature's eyes glowing in the dark: two glow points placed at the eyes of the model's head in
    // every drawn frame, lit only when the head is in front of the camera, at least a cell away, faces
    // the camera and is in a dark place.
    class GlowingEyesComponent : public Entities::Component, public Drawable
    {
    public:
        // Finds the glow points, the terrain and the creature model (all required) and reads EyeOffset
        // and EyeGlowColor.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void OnEntityAdded() override;
        void OnEntityRemoved() override;

        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

        Engine::Vector3 EyeOffset() const { return eyeOffset; }
        void EyeOffset(const Engine::Vector3& value) { eyeOffset = value; }
        Engine::Color GlowColor() const { return glowColor; }
        void GlowColor(Engine::Color value) { glowColor = value; }
        GlowPoint* Point(int i) const { return points[i]; }

    private:
        GlowSubsystem* glows = nullptr;
        TerrainSubsystem* terrain = nullptr;
        CreatureModelComponent* model = nullptr;
        GlowPoint* points[2]{};
        Engine::Vector3 eyeOffset;
        Engine::Color glowColor = Engine::Color::White;
    };
} // namespace Game
