#pragma once

#include "game/subsystems/particles/FloatingDropsParticleSystem.h"

namespace Game
{
    // 40 heavy glowing drops thrown up where something enters magma, lit by the light there; they fall
    // back, and those that come down on the magma float on its surface in rings, shrink and vanish.
    class Fluid92SplashParticleSystem : public FloatingDropsParticleSystem
    {
    public:
        static constexpr int Count = 40;
        // 2 x 2 cells of a glowing drop, from a faint speck (cell 0) to a full drop (cell 3).
        static constexpr const char* TextureName = "Textures/Particles/MagmaDrops";

        // A large splash has bigger, faster drops.
        Fluid92SplashParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position, bool large);

    protected:
        bool FloatsOn(const BlockType& block) const override;
    };
} // namespace Game
