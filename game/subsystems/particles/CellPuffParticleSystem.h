#pragma once

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/TerrainParticles.h"

namespace Game
{
    class TerrainSubsystem;

    // One puff of a cell puff.
    using CellPuffParticle = FlyingParticle;

    // A small burst of 15 puffs at a cell or a point: they fly a short way, fall and bounce, and play
    // the nine frames of the puff sheet as they age.
    class CellPuffParticleSystem : public ParticleSystem<CellPuffParticle>
    {
    public:
        using Particle = CellPuffParticle;

        // The content name of the puff sheet (3 x 3 frames).
        static constexpr const char* TextureName = "Textures/Particles/Puff";

        // At the centre of the cell.
        CellPuffParticleSystem(TerrainSubsystem* terrainSubsystem, int x, int y, int z);
        CellPuffParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position);

        bool Simulate(float dt) override;

        Engine::RandomGenerator Random;

    private:
        TerrainSubsystem* terrainSubsystem;
    };
} // namespace Game
