/*
 * Binds the shared fluid handler to the water block of the block table, with source generation
 * switched on.
 */
#include "game/subsystems/blocks/Fluid18BehaviourSubsystem.h"

#include "engine/core/Exceptions.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/FluidLikeBlock.h"

namespace Game
{
    namespace
    {
        constexpr int handledBlocks[] = {Fluid18Block::Index};

        FluidLikeBlock* WaterBlock()
        {
            // The size is checked before indexing; an empty slot or a block of another type turns
            // null in the cast and throws as well.
            auto blocks = BlockRegistry::GetBlocks();
            auto* block = blocks.size() > static_cast<std::size_t>(Fluid18Block::Index)
                              ? dynamic_cast<FluidLikeBlock*>(blocks[Fluid18Block::Index])
                              : nullptr;
            if (!block)
                throw Engine::InvalidOperationException("The block table has no water.");
            return block;
        }
    } // namespace

    // WaterBlock runs before the base is constructed, so a missing block stops construction at
    // once.
    Fluid18BehaviourSubsystem::Fluid18BehaviourSubsystem() : FluidBehaviourSubsystem(WaterBlock(), true) {}

    std::span<const int> Fluid18BehaviourSubsystem::HandledBlocks() const
    {
        return handledBlocks;
    }
} // namespace Game
