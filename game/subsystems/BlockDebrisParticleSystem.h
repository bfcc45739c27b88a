#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/ParticleSystemBase.h"

namespace Game
{
    class TerrainSubsystem;

    // The fragments a block throws when it is dug out or destroyed, each showing part of the block's
    // atlas slot in its colour. For now it records what it was made with and finishes at its first
    // step without drawing: the fragments' motion and drawing come with the particle subsystem.
    class BlockDebrisParticleSystem : public ParticleSystemBase
    {
    public:
        BlockDebrisParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position, float strength,
                                  float debrisSize, Engine::Color color, int atlasSlot);

        TerrainSubsystem* GetTerrainSubsystem() const { return terrainSubsystem; }
        const Engine::Vector3& Position() const { return position; }
        float Strength() const { return strength; }
        float DebrisSize() const { return debrisSize; }
        Engine::Color Color() const { return color; }
        int AtlasSlot() const { return atlasSlot; }

        bool Simulate(float dt) override;
        void Draw(Camera& camera) override;

    private:
        TerrainSubsystem* terrainSubsystem;
        Engine::Vector3 position;
        float strength;
        float debrisSize;
        Engine::Color color;
        int atlasSlot;
    };
}
