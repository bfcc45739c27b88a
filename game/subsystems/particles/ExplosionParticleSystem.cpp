/*
 * Keeps explosion smoke in a fixed pool, with a free list for finding an idle record and a map for
 * finding the record last given to a cell. AddParticle picks a record and starts it; Simulate
 * wears down its strength and returns it to the free list at 0. Strength is both the puff's clock
 * and its rank when records run short. The isEmpty flag lets Simulate and Draw return at once
 * while nothing burns, so whatever starts a puff must clear it.
 */
#include "game/subsystems/particles/ExplosionParticleSystem.h"

#include <algorithm>
#include <memory>

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "game/subsystems/particles/CellPuffParticleSystem.h"

namespace Game
{
    ExplosionParticleSystem::ExplosionParticleSystem() : ParticleSystem(PoolSize)
    {
        Texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(CellPuffParticleSystem::TextureName));
        TextureSlotsCount(3);
        freeParticles.reserve(static_cast<std::size_t>(PoolSize));
        // Both the free list and the map hold plain pointers into the pool, so the pool must not
        // be resized after this.
        for (ExplosionParticle& particle : Particles())
            PushFree(&particle);
    }

    void ExplosionParticleSystem::PushFree(ExplosionParticle* particle)
    {
        // FreeSlot must equal the record's index in the list, since TakeFree relies on it to avoid
        // a search.
        particle->FreeSlot = static_cast<int>(freeParticles.size());
        freeParticles.push_back(particle);
    }

    // Takes the record out of the free list in constant time (the last record fills its place).
    void ExplosionParticleSystem::TakeFree(ExplosionParticle* particle)
    {
        // A record in use is not in the list, as when a burning puff is refreshed.
        if (particle->FreeSlot < 0)
            return;
        auto slot = static_cast<std::size_t>(particle->FreeSlot);
        ExplosionParticle* last = freeParticles.back();
        freeParticles[slot] = last;
        last->FreeSlot = static_cast<int>(slot);
        freeParticles.pop_back();
        // Must come last: if the record is itself the last one, the line that renumbers the moved
        // record has just written to it. Taking A from A, B, C leaves C, B.
        particle->FreeSlot = -1;
    }

    void ExplosionParticleSystem::AddParticle(const Engine::Point3& cell, float strength)
    {
        ExplosionParticle* particle = nullptr;
        auto found = particlesByCell.find(cell);
        if (found != particlesByCell.end())
        {
            particle = found->second;
            TakeFree(particle);
        }
        else
        {
            if (freeParticles.empty())
            {
                // Every record is busy: a few random weaker puffs may give way to the new one.
                for (int i = 0; i < 5; ++i)
                {
                    ExplosionParticle& candidate = Particles()[static_cast<std::size_t>(Random.Int(0, PoolSize - 1))];
                    // The last weaker candidate of the five wins, not the weakest. If none is
                    // weaker, the new puff is dropped.
                    if (candidate.Strength < strength)
                        particle = &candidate;
                }
            }
            else
            {
                particle = freeParticles.back();
                TakeFree(particle);
            }
            if (particle != nullptr)
                particlesByCell[cell] = particle;
        }
        if (particle == nullptr)
            return;
        particle->IsActive = true;
        float dx = Random.Float(-1.0f, 1.0f);
        float dy = Random.Float(-1.0f, 1.0f);
        float dz = Random.Float(-1.0f, 1.0f);
        particle->Position = Engine::Vector3(static_cast<float>(cell.X), static_cast<float>(cell.Y),
                                             static_cast<float>(cell.Z)) +
                             Engine::Vector3(0.5f, 0.5f, 0.5f) + 0.2f * Engine::Vector3(dx, dy, dz);
        float r = Random.Float(0.6f, 0.9f);
        particle->Size = Engine::Vector2(r, r);
        // A refresh replaces the old strength even when the new one is lower.
        particle->Strength = strength;
        particle->Color = Engine::Color::White;
        isEmpty = false;
    }

    bool ExplosionParticleSystem::Simulate(float dt)
    {
        if (isEmpty)
            return false;
        // Assumed empty until the pass meets an active record. One that burns out in this pass
        // still counts, so the flag turns true a step later.
        isEmpty = true;
        for (ExplosionParticle& particle : Particles())
        {
            if (!particle.IsActive)
                continue;
            isEmpty = false;
            // A full strength of 1 lasts 2.5 s, and 0.4 lasts 1 s.
            particle.Strength -= dt / 2.5f;
            if (particle.Strength <= 0.0f)
            {
                particle.IsActive = false;
                PushFree(&particle);
            }
            else
            {
                // A weak puff starts part of the way through the animation: strength 0.5 gives
                // 2.7, frame 2. The last frame reached is 5, as strength nears 0.
                particle.TextureSlot = static_cast<int>(std::min((1.0f - particle.Strength) * 9.0f * 0.6f, 8.0f));
                // The puff hangs still until its strength drops below 0.75, then rises ever
                // faster: at 0.25 it climbs 1 unit a second.
                float f = std::max(1.0f - particle.Strength - 0.25f, 0.0f);
                particle.Position.Y += 2.0f * f * dt;
            }
        }
        return false;
    }

    void ExplosionParticleSystem::Draw(Camera& camera)
    {
        if (isEmpty)
            return;
        ParticleSystem::Draw(camera);
    }

    int ExplosionParticleSystem::ActiveCount() const
    {
        // Scans the whole pool, unlike FreeCount.
        return static_cast<int>(std::count_if(Particles().begin(), Particles().end(),
                                              [](const ExplosionParticle& p) { return p.IsActive; }));
    }
} // namespace Game
