#pragma once

#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    // Writes whether any input is high into data bit 0 of its cell, on every simulation that comes
    // at least ten steps after the last edge of its input; an earlier one waits for that moment.
    class DataBitActuatorElement : public CircuitElement
    {
    public:
        DataBitActuatorElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace, int value);
        bool Simulate() override;
        int LastEdgeStep() const { return lastEdgeStep; }
        float InputState() const { return inputState; }

    private:
        int lastEdgeStep;
        float inputState;
    };
}
