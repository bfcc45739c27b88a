#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Game
{
    // One smoke puff of an explosion: what is left of it, from the blast's strength (at most 1) down
    // to 0.
    class ExplosionParticle : public Particle
    {
    public:
        float Strength = 0.0f;
        // The record's place in the system's free list; -1 while it is in use.
        int FreeSlot = -1;
    };

    // The smoke of the world's explosions: one puff for each cell a blast reaches strongly enough,
    // sized at random, rising slowly as it plays the frames of the puff sheet. It lives as long as
    // the world (the explosion subsystem owns the only one) and recycles a pool of records: a cell has
    // at most one puff at a time, and when every record is in use a few random weaker ones are tried
    // for takeover. While no puff is alive it costs nothing.
    class ExplosionParticleSystem : public ParticleSystem<ExplosionParticle>
    {
    public:
        static constexpr int PoolSize = 2000;

        ExplosionParticleSystem();

        // Starts or refreshes the puff of the cell; strength in (0, 1].
        void AddParticle(const Engine::Point3& cell, float strength);

        // Never finishes.
        bool Simulate(float dt) override;
        void Draw(Camera& camera) override;

        bool IsEmpty() const { return isEmpty; }
        std::size_t FreeCount() const { return freeParticles.size(); }
        int ActiveCount() const;

        Engine::RandomGenerator Random;

    private:
        void PushFree(ExplosionParticle* particle);
        void TakeFree(ExplosionParticle* particle);

        struct CellHash
        {
            std::size_t operator()(const Engine::Point3& p) const
            {
                return static_cast<std::size_t>(static_cast<std::uint32_t>(p.GetHashCode()));
            }
        };

        std::unordered_map<Engine::Point3, ExplosionParticle*, CellHash> particlesByCell;
        std::vector<ExplosionParticle*> freeParticles;
        bool isEmpty = false;
    };
} // namespace Game
