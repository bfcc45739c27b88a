#pragma once

#include <vector>

#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    // One wire domain: every wire face joined to the others, simulated as one element. It carries the
    // bitwise OR of the levels put on it, the same on every connector, and is rebuilt (never edited)
    // whenever a wire cell near it changes: the circuit subsystem's RemoveWireElements and
    // CreateWireElements (CircuitWireDomains.cpp) make the domains.
    class WireElement final : public CircuitElement
    {
    public:
        WireElement(CircuitSubsystem& subsystem, std::vector<CellFace> cellFaces);

        float Voltage = 0.0f;

        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;
        // Drops the wire pieces of the cell that lost the block they lie on; the last one takes the cell.
        void OnNeighborBlockChanged(const CellFace& cellFace, int neighborX, int neighborY, int neighborZ) override;
    };
} // namespace Game
