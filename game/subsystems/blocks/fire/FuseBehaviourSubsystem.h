#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"

namespace Engine
{
    class Sound;
}

namespace Game
{
    class AudioSubsystem;
    class ExplosionSubsystem;
    class FireBehaviourSubsystem;
    class FuseSparksParticleSystem;
    class ParticleSubsystem;

    // One burning fuse: its cell, the seconds it has left and its sparks (slow fuses only, made at
    // the first update after lighting or loading).
    struct FuseState
    {
        Engine::Point3 Point;
        float TimeLeft = 0.0f;
        FuseSparksParticleSystem* Sparks = nullptr;
        // The fuse has run out and its explosion is queued: it asks for no second one while the block
        // waits for the blast.
        bool HasGoneOff = false;
    };

    // Lights and burns the fuses of the fused explosive blocks (the slow and the quick family): fire
    // clinging to the block, a nearby blast or another subsystem lights it; when its time runs out the
    // block is exploded. The fuses crackle with one shared sound as loud as the nearest of them, and
    // burn on across saving and loading. It serves every content whose block is fused. A fuse lasts
    // from its lighting until its block is removed.
    class FuseBehaviourSubsystem : public BlockBehaviourSubsystem, public Updatable
    {
    public:
        // The looping crackle of the burning fuses.
        static constexpr const char* FuseSoundName = "Audio/FuseBurning";
        // The saved fuses, and each one's cell and time left.
        static constexpr const char* FusesKey = "Fuses";
        static constexpr const char* PointKey = "Point";
        static constexpr const char* TimeLeftKey = "TimeLeft";

        FuseBehaviourSubsystem();
        ~FuseBehaviourSubsystem() override;

        // The contents whose block types belong to a fused family.
        std::span<const int> HandledBlocks() const override;

        // Lights the fuse of the block at the cell: six to seven seconds for a slow fuse, about one
        // for a quick one. An already burning fuse keeps its time. False for any other block.
        bool Ignite(int x, int y, int z);
        // Adds a fuse of that time unless the cell has one already; true when it was added.
        bool AddFuse(const Engine::Point3& point, float time);
        // Forgets the cell's fuse and takes its sparks out of the world.
        void RemoveFuse(const Engine::Point3& point);
        const std::map<Engine::Point3, FuseState, CellOrder>& Fuses() const { return fuses; }
        // The loudness the crackle was given at the last update (0..the sound volume setting).
        float FuseVolume() const { return fuseVolume; }
        bool IsFuseSoundPlaying() const { return fuseSoundPlaying; }

        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        void OnChunkDiscarding(TerrainChunk& chunk) override;
        void OnExplosion(int value, int x, int y, int z, float pressure) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;
        void Dispose() override;

        Engine::RandomGenerator Random;

    private:
        ParticleSubsystem* particles = nullptr;
        ExplosionSubsystem* explosions = nullptr;
        FireBehaviourSubsystem* fire = nullptr;
        AudioSubsystem* audio = nullptr;
        std::map<Engine::Point3, FuseState, CellOrder> fuses;
        std::unique_ptr<Engine::Sound> fuseSound;
        float fuseVolume = 0.0f;
        bool fuseSoundPlaying = false;
        mutable std::vector<int> handled;
        mutable bool handledKnown = false;
    };
} // namespace Game
