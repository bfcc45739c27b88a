#pragma once

#include <algorithm>
#include <optional>

#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/Terrain.h"

// Small helpers shared by the gate elements: their cell's value, the direction of a connection in the
// gate's turned frame, and input levels kept within 0..15.
namespace Game::GateElements
{
    // The value of the element's home cell; 0 when the subsystem has no cells.
    inline int ReadHomeCell(const CircuitElement& element)
    {
        const Game::Terrain* cells = element.OwnerSubsystem().WorldCells;
        const CellFace& home = element.CellFaces().front();
        return cells ? cells->ReadCell(home.X, home.Y, home.Z) : 0;
    }

    // The direction of a connector face of an element on mountingFace turned by rotation.
    inline std::optional<ConnectorDirection> DirectionOf(int mountingFace, int rotation, int connectorFace)
    {
        return CircuitSubsystem::GetConnectorDirection(mountingFace, rotation, connectorFace);
    }

    // The level 0..15 of an input voltage; voltages outside 0..1 give the nearest end, and one that is
    // not a number gives 0.
    inline int InputLevel(float voltage)
    {
        if (!(voltage > 0.0f))
            return 0;
        if (voltage >= 1.0f)
            return 15;
        return std::clamp(CircuitElement::VoltageToLevel(voltage), 0, 15);
    }
} // namespace Game::GateElements
