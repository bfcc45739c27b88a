#pragma once

namespace Game
{
    class Camera;
    class ParticleSubsystem;

    // What the particle subsystem keeps, updates and draws: one short-lived visual effect. Nearly
    // every effect derives from ParticleSystem (ParticleSystem.h), which owns the particle records
    // and draws them as billboards; an effect that draws itself derives from this directly.
    class ParticleSystemBase
    {
    public:
        ParticleSystemBase() = default;
        ParticleSystemBase(const ParticleSystemBase&) = delete;
        ParticleSystemBase& operator=(const ParticleSystemBase&) = delete;
        virtual ~ParticleSystemBase() = default;

        // The subsystem the system belongs to; null while it is not added.
        ParticleSubsystem* Owner = nullptr;

        // Called just before the system leaves its subsystem.
        virtual void OnRemoved() {}
        // Called just after the system joined a subsystem.
        virtual void OnAdded() {}
        // Advances the system by dt seconds of game time; true when it has finished.
        virtual bool Simulate(float dt) = 0;
        // Queues the system's geometry for the current frame.
        virtual void Draw(Camera& camera) = 0;
    };
} // namespace Game
