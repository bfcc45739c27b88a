#pragma once

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // A full cube that the player uses by interacting with it (the crafting table): its front looks
    // back at the player who set it down. The data bits 0-1 are the facing, the side face that is the
    // front; the others are kept for the block's handlers.
    class StorageCubeBlock : public CubeBlock
    {
    public:
        StorageCubeBlock(int index, int frontSlot, int sideSlot, int topSlot)
            : index(index), frontSlot(frontSlot), sideSlot(sideSlot), topSlot(topSlot)
        {
        }

        int GetAtlasSlotOfFace(int face, int value) const override;
        bool IsInteractive(TerrainSubsystem* terrain, int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;

    private:
        int index;
        int frontSlot;
        int sideSlot;
        int topSlot;
    };

    // A crafting table: a cupboard of planks under a pale worktop of end grain. Its
    // handler gives the player who uses it a three by three crafting grid.
    class CraftingTableBlock final : public StorageCubeBlock
    {
    public:
        static constexpr int Index = Contents::CraftingTable;
        CraftingTableBlock() : StorageCubeBlock(Index, 81, 81, 161) {}
    };
} // namespace Game
