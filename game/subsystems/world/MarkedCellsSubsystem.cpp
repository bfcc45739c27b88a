/*
 * Keeps a map of marked cells in step with the terrain: block events for the contents named by
 * HandledBlocks add or erase entries, and discarding a chunk erases the entries inside it.
 */
#include "game/subsystems/world/MarkedCellsSubsystem.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ScaledVariantModelBlock.h"
#include "game/subsystems/blocks/ChunkCells.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    std::span<const int> MarkedCellsSubsystem::HandledBlocks() const
    {
        // Static, so the returned span stays valid after the call. The campfire must stay the
        // first entry, because the short answer below takes just the first element.
        static constexpr int withFire[] = {ScaledVariantModelBlock::Index, FireBehaviourSubsystem::FireContent};
        // A block table that stops short of fire (a small one of a test) has only the campfires.
        if (BlockRegistry::GetBlocks().size() <= static_cast<std::size_t>(FireBehaviourSubsystem::FireContent))
            return std::span<const int>(withFire, 1);
        return withFire;
    }

    void MarkedCellsSubsystem::OnBlockAdded(int value, int, int x, int y, int z)
    {
        // Marking a cell that is already marked overwrites its content, so a cell has one entry at
        // most.
        Mark(Engine::Point3(x, y, z), CellValue::Content(value));
    }

    void MarkedCellsSubsystem::OnBlockGenerated(int value, int x, int y, int z, bool)
    {
        Mark(Engine::Point3(x, y, z), CellValue::Content(value));
    }

    void MarkedCellsSubsystem::OnBlockRemoved(int, int, int x, int y, int z)
    {
        Unmark(Engine::Point3(x, y, z));
    }

    void MarkedCellsSubsystem::OnChunkDiscarding(TerrainChunk& chunk)
    {
        for (const Engine::Point3& cell : CellsInChunk(cells, chunk))
            cells.erase(cell);
    }
} // namespace Game
