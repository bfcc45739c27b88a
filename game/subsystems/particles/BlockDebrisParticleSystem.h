#pragma once

#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/TerrainParticles.h"

namespace Game
{
    class TerrainSubsystem;

    // One fragment of a broken block.
    using BlockDebrisParticle = FlyingParticle;

    // The fragments a block throws when it is dug out or destroyed: each shows a quarter of the block's
    // atlas tile in its colour, flies under gravity and drag, bounces off solid cells and fades in its
    // last second. Lit once, by the light around where it starts. A system without a terrain (as the
    // block types' own tests make them) has no texture, full light and nothing to bounce off.
    class BlockDebrisParticleSystem : public ParticleSystem<BlockDebrisParticle>
    {
    public:
        using Particle = BlockDebrisParticle;

        // strength 1 is a destroyed cell: it scales the number (50), spread, size, life and speed of
        // the fragments; atlasSlot is the block's top tile in the 16 x 16 atlas.
        BlockDebrisParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position, float strength,
                                  float debrisSize, Engine::Color color, int atlasSlot);

        TerrainSubsystem* GetTerrainSubsystem() const { return terrainSubsystem; }
        const Engine::Vector3& Position() const { return position; }
        float Strength() const { return strength; }
        float DebrisSize() const { return debrisSize; }
        Engine::Color Color() const { return color; }
        int AtlasSlot() const { return atlasSlot; }

        bool Simulate(float dt) override;

        Engine::RandomGenerator Random;

    private:
        TerrainSubsystem* terrainSubsystem;
        Engine::Vector3 position;
        float strength;
        float debrisSize;
        Engine::Color color;
        int atlasSlot;
    };
} // namespace Game
