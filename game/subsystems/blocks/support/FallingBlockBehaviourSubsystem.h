#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Event.h"
#include "engine/math/Point3.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/view/MovingBlockSetListener.h"

namespace Game
{
    class BlockSoundSubsystem;
    class MovingBlockSet;
    class MovingBlocksSubsystem;
    class WorldInfoSubsystem;

    // Makes the loose blocks (sand and gravel) fall: a block that loses its support is lifted out of
    // the terrain with every loose block stacked on it, and the column falls as one moving set. On its
    // way it crushes what cannot hold it (plants and the like, which drop their items) and passes
    // through fluids; where it meets a support it stops, and the blocks are written back where they
    // landed, with the impact sound of the first.
    class FallingBlockBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        // The name of this handler's moving sets.
        static constexpr const char* SetName = "FallingBlocks";

        ~FallingBlockBehaviourSubsystem() override;

        std::span<const int> HandledBlocks() const override;
        // Finds the world information, the block sounds and the moving blocks (required), and listens
        // to the moving sets' collisions and stops.
        void Load(Entities::ValueTree& values) override;
        void Dispose() override;

        // In a living world, a loose block whose neighbour changed falls when nothing holds it up.
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;

        // Starts the fall of the column of loose blocks at the cell; true when a set was made.
        bool TryToFall(const Engine::Point3& cell);

        static bool IsFallingContent(int value);
        // Does this cell hold a loose block up.
        bool IsSupport(int value) const;
        // May a falling set destroy this cell.
        static bool IsCrushable(int value);

    private:
        void OnCollided(MovingBlockSet& set, const Engine::Point3& cell);
        void OnStopped(MovingBlockSet& set);

        WorldInfoSubsystem* worldInfo = nullptr;
        BlockSoundSubsystem* blockSounds = nullptr;
        MovingBlocksSubsystem* movingBlocks = nullptr;
        MovingBlockSetListener listener;
        // The column being lifted: a new set meets its own blocks, which are no obstacle.
        struct Column
        {
            int X, Z, Bottom, Top;
        };
        std::optional<Column> lifting;
    };
} // namespace Game
