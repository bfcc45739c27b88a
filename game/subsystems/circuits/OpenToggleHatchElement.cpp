// The hatch's toggle: each rising input that passes the rate limit flips the hatch through the
// trapdoor handler (the handler rewrites the cell, so a fresh element then waits for the input to
// fall before it acts again).
#include "game/subsystems/blocks/mechanisms/TrapdoorBehaviourSubsystem.h"
#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/subsystems/circuits/OpenCloseElements.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    OpenToggleElementC::OpenToggleElementC(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : CircuitElement(subsystem, cellFace), edge(subsystem.CurrentStep())
    {
    }

    bool OpenToggleElementC::Simulate()
    {
        if (!edge.Update(*this))
            return false;
        CircuitSubsystem& circuits = OwnerSubsystem();
        const Game::CellFace& home = CellFaces()[0];
        const int value = CircuitWorld::ReadCell(circuits, home.X, home.Y, home.Z);
        const bool open = (CellValue::Data(value) & 4) != 0;
        CircuitWorld::Find<TrapdoorBehaviourSubsystem>(circuits).SetOpen(home.X, home.Y, home.Z, !open);
        return false;
    }
}
