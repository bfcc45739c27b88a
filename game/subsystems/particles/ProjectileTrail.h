#pragma once

#include <functional>

#include "engine/math/Vector3.h"

namespace Game
{
    class ParticleSystemBase;

    // What the projectile subsystem needs of a trail it carries: it moves the trail's emitter to the
    // flying item every frame and stops it when the item comes to rest or leaves.
    class ProjectileTrail
    {
    public:
        virtual ~ProjectileTrail() = default;
        virtual void SetPosition(const Engine::Vector3& position) = 0;
        virtual void SetIsStopped(bool stopped) = 0;
        // The particle system the trail is, which the particle subsystem owns while it runs.
        virtual ParticleSystemBase& TrailSystem() = 0;

        // Called when the particle subsystem lets the trail go (it then ends unless taken back), so
        // that its carrier stops pointing at it.
        std::function<void()> Released;
    };
} // namespace Game
