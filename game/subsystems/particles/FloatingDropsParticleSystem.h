#pragma once

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Game
{
    class BlockType;
    class TerrainSubsystem;

    // One drop of a splash.
    class FloatingDrop : public Particle
    {
    public:
        Engine::Vector3 Velocity;
        float TimeToLive = 0.0f;
        // The drop's whole lifetime, from which its frame is taken.
        float Duration = 0.0f;
    };

    // What the splashes of the two fluids share: drops thrown out of the point where something entered
    // the fluid, falling back under gravity and drag and fading in their last second; a drop that comes
    // down on the surface of the fluid floats there, bobbing in rings that run outwards from the start
    // point, and ages twice as fast and shrinks until it vanishes. Ends when the last drop has gone.
    class FloatingDropsParticleSystem : public ParticleSystem<FloatingDrop>
    {
    public:
        using Particle = FloatingDrop;

        bool Simulate(float dt) override;

        const Engine::Vector3& Origin() const { return origin; }

        Engine::RandomGenerator Random;

    protected:
        // The drops' sheet holds 2 x 2 frames, from a faint speck (frame 0) to a full drop (frame 3);
        // dragBase is the part of its speed a drop keeps over one second in the air.
        FloatingDropsParticleSystem(int count, TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position,
                                    const char* textureName, float dragBase);

        // How the drops start: half-size, lifetime range, outward speed out x Float(outMin, 1) and
        // upward speed up to maxUp, all scaled by 1.5 for a large splash.
        struct DropStart
        {
            float Size;
            float MinLife;
            float MaxLife;
            float Out;
            float OutMin;
            float MaxUp;
        };
        // Starts every drop at the origin, white lit by the light around it.
        void StartDrops(const DropStart& start, bool large);
        // Whether drops float on a cell of this block.
        virtual bool FloatsOn(const BlockType& block) const = 0;

    private:
        TerrainSubsystem* terrainSubsystem;
        Engine::Vector3 origin;
        float dragBase;
        float elapsedTime = 0.0f;
    };
} // namespace Game
