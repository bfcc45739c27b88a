#pragma once

#include <memory>
#include <span>
#include <vector>

#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"
#include "game/view/Drawable.h"

namespace Game
{
    class ParticleSystemBase;

    // Owns the live particle systems of a world: advances them and drops the finished ones. For now
    // it keeps and advances them; their shared drawing comes with the particle systems themselves.
    class ParticleSubsystem : public Entities::Subsystem, public Updatable, public Drawable
    {
    public:
        ParticleSubsystem();
        ~ParticleSubsystem() override;

        // Takes the system over; an invalid-operation error when it already has an owner.
        void AddParticleSystem(std::unique_ptr<ParticleSystemBase> system);
        const std::vector<std::unique_ptr<ParticleSystemBase>>& ParticleSystems() const { return systems; }

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

    private:
        std::vector<std::unique_ptr<ParticleSystemBase>> systems;
    };
}
