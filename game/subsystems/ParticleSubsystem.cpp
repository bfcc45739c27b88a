/*
 * Owns particle systems from the moment they are added until their Simulate returns true, and
 * draws them in the order they were added.
 */
#include "game/subsystems/ParticleSubsystem.h"

#include "engine/core/Exceptions.h"
#include "game/subsystems/ParticleSystemBase.h"

namespace Game
{
    namespace
    {
        constexpr int drawOrders[] = {300};
    }

    ParticleSubsystem::ParticleSubsystem() = default;
    ParticleSubsystem::~ParticleSubsystem() = default;

    void ParticleSubsystem::AddParticleSystem(std::unique_ptr<ParticleSystemBase> system)
    {
        if (!system)
            throw Engine::ArgumentNullException("system");
        if (system->Owner)
            throw Engine::InvalidOperationException("The particle system already belongs to a particle subsystem.");
        system->Owner = this;
        systems.push_back(std::move(system));
        // Called last, so the system already has its owner and its place in the list.
        systems.back()->OnAdded();
    }

    void ParticleSubsystem::Update(float dt)
    {
        // An index is used because a system added during Simulate may reallocate the list, which
        // would invalidate iterators.
        for (std::size_t i = 0; i < systems.size();)
        {
            if (systems[i]->Simulate(dt))
            {
                systems[i]->OnRemoved();
                systems[i]->Owner = nullptr;
                // Erasing destroys the system and moves the next one to index i, so i advances
                // only past systems that stay.
                systems.erase(systems.begin() + static_cast<std::ptrdiff_t>(i));
            }
            else
                ++i;
        }
    }

    std::span<const int> ParticleSubsystem::DrawOrders() const
    {
        return drawOrders;
    }

    void ParticleSubsystem::Draw(Camera& camera, int)
    {
        for (const auto& system : systems)
            system->Draw(camera);
    }
}
