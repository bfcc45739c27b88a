/*
 * Lets a circuit drive a mounted two-state block: the edge decides when to act, and the block's
 * handler does the change.
 */
#include "game/subsystems/circuits/OpenCloseElements.h"

#include "entity/EntityContainer.h"
#include "game/subsystems/blocks/mechanisms/MountedTwoStateBehaviourSubsystem.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    // The edge starts at the current step, so the element cannot act during its first ten steps.
    OpenStateElement::OpenStateElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : MountedElement(subsystem, cellFace), edge(subsystem.CurrentStep())
    {
    }

    bool OpenStateElement::Simulate()
    {
        if (!edge.Update(*this))
            return false;
        const Game::CellFace& home = CellFaces()[0];
        const int value = CircuitWorld::ReadCell(OwnerSubsystem(), home.X, home.Y, home.Z);
        // Bit 0 comes from the cell as it is now, not from a copy kept since construction.
        CircuitWorld::Find<MountedTwoStateBehaviourSubsystem>(OwnerSubsystem())
            .CellOperation(home.X, home.Y, home.Z, (CellValue::Data(value) & 1) != 0);
        return false;
    }
} // namespace Game
