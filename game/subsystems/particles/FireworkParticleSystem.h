#pragma once

#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Game
{
    // One spark of a firework's burst, or a trail spark that a comet leaves behind.
    class FireworkParticle : public Particle
    {
    public:
        Engine::Vector3 Velocity;
        float TimeToLive = 0.0f;
        // Full brightness while FadeRate * TimeToLive >= 1, fading linearly after that.
        float FadeRate = 0.0f;
        Engine::Color BaseColor;
        float RotationSpeed = 0.0f;
        // Trail sparks per metre travelled (comets only).
        float TrailRate = 0.0f;
        float TrailAccumulator = 0.0f;
        bool IsTrail = false;
    };

    // The burst of a firework: up to 300 coloured sparks thrown out from one point in one of eight
    // patterns (small and large balls, a flat ring, a flat disc, a hollow sphere, two kinds of comets
    // and a ring of comets). The sparks fall, slow down, fade, change frame now and then and may
    // flicker; comets shed trail sparks into the unused records. It ends when every spark has died.
    class FireworkParticleSystem : public ParticleSystem<FireworkParticle>
    {
    public:
        using Particle = FireworkParticle;
        static constexpr int ParticlesCount = 300;
        static constexpr const char* TextureName = "Textures/Particles/Sparks";

        // shape 0..7 (any other makes no sparks); flickerProbability: the chance per step that a
        // spark (not a trail spark) is hidden; particleSize scales the sparks of shapes 0 to 4.
        FireworkParticleSystem(const Engine::Vector3& position, Engine::Color color, int shape,
                               float flickerProbability, float particleSize);

        bool Simulate(float dt) override;

        int NextParticleIndex() const { return nextParticleIndex; }

        Engine::RandomGenerator Random;
        Engine::Color Color;
        float FlickerProbability = 0.0f;

    private:
        // The next free record, with position, frame, fade and base colour set; null when all are used.
        Particle* NewSpark(const Engine::Vector3& position);
        void Comets(const Engine::Vector3& position, int perRing, float speed, float trailRate, float phi0);

        int nextParticleIndex = 0;
    };
} // namespace Game
