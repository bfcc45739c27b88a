#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Game
{
    class TerrainSubsystem;

    // One leaf: a flat card that flutters down and lands flat.
    class FallingLeafParticle : public Particle
    {
    public:
        float Age = 0.0f;
        // The age at which the leaf ends: 12 while falling, two seconds after it lands.
        float Duration = 0.0f;
        float FallSpeed = 0.0f;
        // Drives the tilt, the sway and the bobbing.
        float Phase = 0.0f;
        float PhaseSpeed = 0.0f;
        Engine::Color BaseColor;
        // The light of the leaf's cell, 7 until the first reading.
        int LightLevel = 7;
        float Yaw = 0.0f;
        float YawSpeed = 0.0f;
    };

    // A handful of leaves dropped from one cell of leaves, in the leaves' own colour: they sway and
    // turn as they fall, are lit by the cell they are in, land flat on the first collidable block
    // below (on its boxes, so a slab catches them at its own height) and lie there for two seconds
    // while they fade. Water swallows them; other leaves and plants let them through. The system ends
    // when its last leaf has.
    class FallingLeavesParticleSystem : public ParticleSystem<FallingLeafParticle>
    {
    public:
        using Particle = FallingLeafParticle;
        static constexpr float FallDuration = 12.0f;
        static constexpr float LieDuration = 2.0f;
        static constexpr int WaterContent = Contents::Water;

        // fadeIn: the leaves fade in over their first second; onFirstLanding, when given, is called once
        // with the cell when the first leaf lands.
        FallingLeavesParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Point3& cell, int count,
                                    bool fadeIn, std::function<void(const Engine::Point3&)> onFirstLanding,
                                    int cellValue);

        bool Simulate(float dt) override;

        Engine::RandomGenerator Random;
        Engine::Point3 Cell;
        bool FadeIn = false;

    private:
        TerrainSubsystem* terrainSubsystem;
        std::function<void(const Engine::Point3&)> onFirstLanding;
    };
} // namespace Game
