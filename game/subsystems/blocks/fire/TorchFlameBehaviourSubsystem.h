#pragma once

#include <map>

#include "engine/math/Point3.h"
#include "engine/math/Vector3.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"

namespace Game
{
    class FlameParticleSystem;
    class ParticleSubsystem;

    // Gives every torch, offering bowl and fire bowl of the loaded world a live flame, which follows
    // a torch's pose, and takes one down when the block that carries it goes. A torch's data is its
    // pose: 0..3 lean against the -Z, -X, +Z and +X walls, 4 stands on the floor; the carrying cell
    // lies across that face. The two bowls stand on the cell below.
    class TorchFlameBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int TorchContent = Contents::Torch;
        static constexpr int OfferingBowlContent = Contents::OfferingBowl;
        static constexpr int FireBowlContent = Contents::FireBowl;

        struct Placement
        {
            Engine::Vector3 Offset;
            float Size;
        };
        // Where in the cell the flame of that value burns (for a torch, by its pose), and how large.
        static Placement FlamePlacement(int value);

        std::span<const int> HandledBlocks() const override;
        // Finds the particle subsystem (required).
        void Load(Entities::ValueTree& values) override;

        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        void OnBlockModified(int value, int oldValue, int x, int y, int z) override;
        void OnBlockGenerated(int value, int x, int y, int z, bool isLoaded) override;
        void OnChunkDiscarding(TerrainChunk& chunk) override;

        void AddFlame(int value, int x, int y, int z);
        void RemoveFlame(int x, int y, int z);
        const std::map<Engine::Point3, FlameParticleSystem*, CellOrder>& Flames() const { return flames; }

    private:
        ParticleSubsystem* particles = nullptr;
        std::map<Engine::Point3, FlameParticleSystem*, CellOrder> flames;
    };
} // namespace Game
