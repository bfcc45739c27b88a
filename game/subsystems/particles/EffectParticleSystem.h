#pragma once

#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystemBase.h"

namespace Game
{
    // A lasting effect at a point (the glow of a design's torch-like cells): it lives until told to
    // stop, then finishes on its next step and leaves the particle subsystem. Its drawing comes with
    // the particle effects.
    class EffectParticleSystem : public ParticleSystemBase
    {
    public:
        EffectParticleSystem(const Engine::Vector3& position, float size, float visibilityRange)
            : Position(position), Size(size), VisibilityRange(visibilityRange)
        {
        }

        Engine::Vector3 Position;
        float Size;
        float VisibilityRange;
        bool IsStopped = false;

        bool Simulate(float) override { return IsStopped; }
        void Draw(Camera&) override {}
    };
} // namespace Game
