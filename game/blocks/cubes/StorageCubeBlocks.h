#pragma once

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // A full cube that keeps things (a chest, a furnace): its front looks back at the player who set
    // it down, and the player opens it by interacting with it. The data bits 0-1 are the facing,
    // the side face that is the front; the others are kept for the block's handlers.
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

    // A chest of light boards under a woven lid, with a cabinet's doors in front.
    class ChestBlock final : public StorageCubeBlock
    {
    public:
        static constexpr int Index = Contents::Chest;
        ChestBlock() : StorageCubeBlock(Index, 81, 122, 245) {}
    };

    // A crafting table: a cupboard of planks under a pale worktop of end grain. Its
    // handler gives the player who uses it a three by three crafting grid.
    class CraftingTableBlock final : public StorageCubeBlock
    {
    public:
        static constexpr int Index = Contents::CraftingTable;
        CraftingTableBlock() : StorageCubeBlock(Index, 81, 81, 161) {}
    };

    // A cold furnace of cobblestone with a brick top and a round dark mouth in a stone front.
    class FurnaceBlock final : public StorageCubeBlock
    {
    public:
        static constexpr int Index = Contents::Furnace;
        FurnaceBlock() : StorageCubeBlock(Index, 52, 16, 7) {}
    };

    // The same furnace while it burns: its fire glows all over its front, and its top, heated
    // through, shows bare stone.
    class LitFurnaceBlock final : public StorageCubeBlock
    {
    public:
        static constexpr int Index = Contents::LitFurnace;
        LitFurnaceBlock() : StorageCubeBlock(Index, 141, 16, 16) {}
    };
} // namespace Game
