#pragma once

#include "game/subsystems/particles/FloatingDropsParticleSystem.h"

namespace Game
{
    // A burst of 60 drops thrown out of the point where something enters water, lit by the light
    // there, falling back; drops that come down on the water's surface float on it, bob in rings that
    // run outwards from the start point, shrink and vanish. Ends when the last drop has gone.
    class SplashBurstParticleSystem : public FloatingDropsParticleSystem
    {
    public:
        static constexpr int Count = 60;
        // The drop sheet: 2 x 2 cells of a drop from round and full (cell 3) to a faint speck (cell 0).
        static constexpr const char* TextureName = "Textures/Particles/Splash";

        // A large burst has bigger, faster drops.
        SplashBurstParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position, bool large);

    protected:
        bool FloatsOn(const BlockType& block) const override;
    };
} // namespace Game
