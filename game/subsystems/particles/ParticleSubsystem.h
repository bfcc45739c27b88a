#pragma once

#include <memory>
#include <span>
#include <vector>

#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class BatchRenderer3D;
    class SamplerState;
}

namespace Game
{
    class GameClockSubsystem;
    class ParticleSystemBase;
    class SkySubsystem;

    // Owns the live particle systems of a world: advances them in game time, drops the finished ones
    // and draws them all in one pass with the terrain's fog, so that particles fade into the distance
    // as the ground does. Systems are kept in the order they were added. Main thread only.
    class ParticleSubsystem : public Entities::Subsystem, public Updatable, public Drawable
    {
    public:
        // The terrain shader's form that the particles are drawn with.
        static constexpr const char* ShaderName = "Shaders/TerrainParticles";

        ParticleSubsystem();
        ~ParticleSubsystem() override;

        // Finds the game clock and the sky (both required).
        void Load(Entities::ValueTree& values) override;

        // Takes the system over and calls its OnAdded; an invalid-operation error when it already has
        // an owner (the system is then destroyed with the pointer, as the caller gave it away).
        void AddParticleSystem(std::unique_ptr<ParticleSystemBase> system);
        // Calls OnRemoved and hands the system back; an invalid-operation error when this subsystem
        // does not own it.
        std::unique_ptr<ParticleSystemBase> RemoveParticleSystem(ParticleSystemBase* system);
        bool ContainsParticleSystem(const ParticleSystemBase* system) const;
        // Whether a system is still among this subsystem's, found by its address alone: safe also
        // for a system the subsystem has already let go of and destroyed.
        bool HoldsParticleSystem(const void* system) const;
        const std::vector<std::unique_ptr<ParticleSystemBase>>& ParticleSystems() const { return systems; }

        // Every particle batch lives here; systems ask it for theirs on their first draw.
        Engine::BatchRenderer3D& BatchRenderer() { return *batchRenderer; }
        SkySubsystem* Sky() const { return sky; }
        void Sky(SkySubsystem* value) { sky = value; }
        // The one sampler of particle textures (point sampling, clamped: sharp pixel-art cells).
        static const std::shared_ptr<Engine::SamplerState>& SamplerState();

        bool IsDrawingEnabled = true;
        bool IsUpdatingEnabled = true;

        int UpdateOrder() const override { return 0; }
        // Steps every system by the game clock's frame delta (dt is not used).
        void Update(float dt) override;
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

    private:
        GameClockSubsystem* gameClock = nullptr;
        SkySubsystem* sky = nullptr;
        std::vector<std::unique_ptr<ParticleSystemBase>> systems;
        std::vector<ParticleSystemBase*> finished;
        std::unique_ptr<Engine::BatchRenderer3D> batchRenderer;
    };
}
