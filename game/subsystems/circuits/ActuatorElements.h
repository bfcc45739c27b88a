#pragma once

#include "engine/math/Point3.h"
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

    // Passes a power level 0..8 to the cell power subsystem for its cell, from its strongest input:
    // 8/15 gives 1, full voltage 8. It covers the six faces of its cell.
    class CellPowerElement : public CircuitElement
    {
    public:
        CellPowerElement(CircuitSubsystem& subsystem, const Engine::Point3& point);
        bool Simulate() override;
        static int PowerLevel(float voltage);
        int LastLevel() const { return lastLevel; }

    private:
        int lastLevel = -1;
    };
}
