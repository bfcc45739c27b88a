/*
 * Tells whether a block is burning and sets fire around a block, working purely on terrain cells
 * with no state of its own. Both methods look from the block towards its neighbours, while the
 * bits of a fire cell are seen from the fire, so each turns a face into its opposite before using
 * it as a bit.
 */
#include "game/subsystems/blocks/FireBehaviourSubsystem.h"

#include "game/blocks/BlockRegistry.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    std::span<const int> FireBehaviourSubsystem::HandledBlocks() const
    {
        static constexpr int contents[] = {FireContent};
        // Until the block table holds fire, the handler serves no cells.
        if (BlockRegistry::GetBlocks().size() <= static_cast<std::size_t>(FireContent))
            return {};
        return contents;
    }

    bool FireBehaviourSubsystem::IsCellBurning(int x, int y, int z) const
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        for (int face = 0; face < 4; ++face)
        {
            Engine::Point3 d = CellFace::FaceToPoint3(face);
            int neighbour = terrain.ReadCell(x + d.X, y + d.Y, z + d.Z);
            // A fire on the block's +Z side (face 0) clings back across -Z (face 2), so bit 2,
            // mask 4, must be set.
            if (CellValue::Content(neighbour) == FireContent &&
                (CellValue::Data(neighbour) & (1 << CellFace::OppositeFace(face))) != 0)
                return true;
        }
        int above = terrain.ReadCell(x, y + 1, z);
        // A fire above with any bit set clings to a neighbour of its own instead of standing on
        // this block.
        return CellValue::Content(above) == FireContent && CellValue::Data(above) == 0;
    }

    bool FireBehaviourSubsystem::SetCellOnFire(int x, int y, int z, float)
    {
        Game::TerrainSubsystem* terrainSubsystem = TerrainSubsystem();
        const Terrain& terrain = *terrainSubsystem->Terrain();
        if (BlockRegistry::GetBlocks().size() <= static_cast<std::size_t>(FireContent) ||
            !(BlockRegistry::Block(terrain.ReadCell(x, y, z))->Flammability > 0.0f))
            return false;
        constexpr int SnowContent = 61;
        bool written = false;
        // +Z, +X, -Z, -X, then the cell above.
        for (int face = 0; face < 5; ++face)
        {
            Engine::Point3 d = CellFace::FaceToPoint3(face);
            int nx = x + d.X, ny = y + d.Y, nz = z + d.Z;
            // A block at height 255 has no cell above it, but its sides can still catch fire.
            if (ny < 0 || ny > 255)
                continue;
            int neighbour = terrain.ReadCell(nx, ny, nz);
            int content = CellValue::Content(neighbour);
            if (content != 0 && content != SnowContent && content != FireContent)
                continue;
            // An existing fire keeps the bits it has, so it goes on clinging to other blocks: data
            // 1 joined by mask 4 becomes 5. Air and snow start from 0.
            int data = content == FireContent ? CellValue::Data(neighbour) : 0;
            if (face < 4)
                data |= 1 << CellFace::OppositeFace(face);
            terrainSubsystem->ChangeCell(nx, ny, nz, CellValue::Make(FireContent, 0, data));
            written = true;
        }
        return written;
    }
} // namespace Game
