/*
 * Flips a block between its two looks by reading the cell, checking its content and writing it
 * back with only the data changed.
 */
#include "game/subsystems/blocks/mechanisms/MountedTwoStateBehaviourSubsystem.h"

#include <array>

#include "game/blocks/circuits/MountedTwoStateBlock.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    std::span<const int> MountedTwoStateBehaviourSubsystem::HandledBlocks() const
    {
        static constexpr std::array<int, 1> blocks{MountedTwoStateBlock::Index};
        return blocks;
    }

    void MountedTwoStateBehaviourSubsystem::CellOperation(int x, int y, int z, bool secondState)
    {
        Game::TerrainSubsystem* terrain = TerrainSubsystem();
        if (terrain == nullptr || terrain->Terrain() == nullptr)
            return;
        const int value = terrain->Terrain()->ReadCell(x, y, z);
        if (CellValue::Content(value) != MountedTwoStateBlock::Index)
            return;
        // The flag tells which state shows now, so handing it on as the first-state flag selects
        // the opposite: true clears bit 0, false sets it.
        const int data = MountedTwoStateBlock::SetFirstState(CellValue::Data(value), secondState);
        terrain->ChangeCell(x, y, z, CellValue::WithData(value, data));
    }
} // namespace Game
