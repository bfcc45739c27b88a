/*
 * Merges the levels fed into a group of joined wire faces and removes wire pieces whose support
 * has gone. Simulate rebuilds the common voltage from the inputs, and GetOutputVoltage gives it to
 * every connector. The neighbour handler does not touch the element's own faces: it writes the new
 * face mask, or an empty cell, to the terrain.
 */
#include "game/subsystems/circuits/WireElement.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    WireElement::WireElement(CircuitSubsystem& subsystem, std::vector<Game::CellFace> faces)
        : CircuitElement(subsystem, std::move(faces))
    {
    }

    float WireElement::GetOutputVoltage(int) const
    {
        return Voltage;
    }

    bool WireElement::Simulate()
    {
        const float previous = Voltage;
        // Starts from 0 on each run, so a level that an input has dropped does not linger. Inputs
        // of 12 and 6 combine to 14, which is neither their sum nor their maximum.
        int bits = 0;
        for (const CircuitConnection& c : Connections())
            if (c.IsInput())
                bits |= VoltageToLevel(c.NeighborVoltage());
        Voltage = LevelToVoltage(bits);
        return Voltage != previous;
    }

    void WireElement::OnNeighborBlockChanged(const Game::CellFace& cellFace, int, int, int)
    {
        CircuitSubsystem& subsystem = OwnerSubsystem();
        if (!subsystem.WorldCells || !subsystem.WorldTerrain)
            return;
        // The cell is read afresh because it may no longer hold wire when the notice arrives.
        const int value = subsystem.WorldCells->ReadCell(cellFace.X, cellFace.Y, cellFace.Z);
        if (CellValue::Content(value) != FaceConductorBlock::Index)
            return;
        const int mask = FaceConductorBlock::GetFaceMask(value);
        int newMask = mask;
        if ((mask & (1 << cellFace.Face)) != 0)
        {
            // The face points away from the supporting block, so the support is one cell back
            // against it.
            const Engine::Point3 support = cellFace.Point() - CellFace::FaceToPoint3(cellFace.Face);
            // A support beyond the world or in a chunk that is not loaded is not known to be gone.
            if (support.Y < 0 || support.Y > 255 || !subsystem.WorldCells->ChunkAtCell(support.X, support.Z))
                return;
            const int supportValue = subsystem.WorldCells->ReadCell(support.X, support.Y, support.Z);
            const BlockType* block = BlockRegistry::Block(supportValue);
            // A support must be collidable and also opaque on the side that touches the wire;
            // failing either drops this piece. With mask 17 (faces 0 and 4), losing face 4 leaves
            // 1.
            if (!block->GetIsCollidable(supportValue) || block->SeeThroughFace(nullptr, cellFace.Face, supportValue))
                newMask &= ~(1 << cellFace.Face);
        }
        // An empty mask is tested first, so that the last piece clears the cell instead of leaving
        // wire without faces. An unchanged mask writes nothing.
        if (newMask == 0)
            subsystem.WorldTerrain->DestroyCell(0, cellFace.X, cellFace.Y, cellFace.Z, 0, false, false);
        else if (newMask != mask)
            subsystem.WorldTerrain->DestroyCell(0, cellFace.X, cellFace.Y, cellFace.Z,
                                                FaceConductorBlock::SetFaceMask(value, newMask), false, false);
    }
} // namespace Game
