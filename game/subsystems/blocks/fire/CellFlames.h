#pragma once

#include <algorithm>

#include "engine/math/Point3.h"
#include "game/subsystems/particles/ParticleSubsystem.h"

namespace Game
{
    // Takes the flame kept for the cell out of the particles and out of the map of flames by cell;
    // nothing when the cell has none. The flame is looked up by address first: one that the
    // particles have already let go of is not touched.
    template <typename FlameMap>
    void RemoveCellFlame(ParticleSubsystem& particles, FlameMap& flames, const Engine::Point3& cell)
    {
        auto found = flames.find(cell);
        if (found == flames.end())
            return;
        const auto& systems = particles.ParticleSystems();
        if (std::any_of(systems.begin(), systems.end(), [&](const auto& system) { return system.get() == found->second; }))
            (void)particles.RemoveParticleSystem(found->second);
        flames.erase(found);
    }
} // namespace Game
