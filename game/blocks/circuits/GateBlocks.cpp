/*
 * Handles the gates whose item data needs its own treatment when they are broken or placed.
 */
#include "game/blocks/circuits/GateBlocks.h"

#include "game/terrain/CellValue.h"

namespace Game
{
    void AdjustableDelayBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int toolLevel,
                                            Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        // The debris flag is set before this test, so too weak a tool still shows debris but
        // yields no item.
        if (toolLevel < RequiredToolLevel)
            return;
        // Data 337 (delay 10, face 4, rotation 1) drops as 320, the delay alone.
        drops.Add(BlockDropEntry{CellValue::Make(Index, 0, CellValue::Data(oldValue) & 0x1FE0), 1});
    }

    // Passes on the content alone, because the base would carry the record id's bits from 5 up
    // into the cell.
    BlockPlacement MemoryBankBlock::GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                                 const TerrainRaycastHit& hit) const
    {
        return GateBlock::GetPlacement(terrain, miner, CellValue::Content(value), hit);
    }

    BlockPlacement TruthTableBlock::GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                                 const TerrainRaycastHit& hit) const
    {
        return GateBlock::GetPlacement(terrain, miner, CellValue::Content(value), hit);
    }
} // namespace Game
