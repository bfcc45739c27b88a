#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/TerrainParticles.h"

namespace Game
{
    class TerrainSubsystem;

    // The coloured notes that a tone generator sends up as it plays: each drifts out along the
    // generator's face and rises, fading, for a second and a half. The system ends when its last note
    // has faded.
    class NoteParticleSystem : public ParticleSystem<FlyingParticle>
    {
    public:
        using Particle = FlyingParticle;
        static constexpr const char* TextureName = "Textures/Particles/Puff";

        NoteParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position,
                           const Engine::Vector3& direction);
        // A new note of the colour; the oldest is reused when every slot is taken.
        void AddNote(Engine::Color color);
        bool Simulate(float dt) override;
        int ActiveCount() const;

    private:
        float brightness;
        Engine::Vector3 position;
        Engine::Vector3 direction;
        int next = 0;
    };
}
