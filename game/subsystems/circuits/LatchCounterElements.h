#pragma once

#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    // A set/reset latch, clocked when something is connected to its clock input (Bottom): set on the
    // Right, reset on the Left, its state on every connector. Inputs act on rising edges only. The
    // state is kept in the subsystem's stored values of its cell, so it survives saving.
    class LatchElement : public RotateableElement
    {
    public:
        LatchElement(CircuitSubsystem& subsystem, const CellFace& cellFace);

        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;

        bool SetArmed = true;
        bool ResetArmed = true;
        bool ClockArmed = true;
        float State = 0.0f;

    private:
        // Read once: turning the element changes its cell, which replaces it.
        int rotation;
    };

    // A 4-bit counter: up on the Left, down on the Right, reset In; the count on Top and the overflow
    // on Bottom. Counting acts on rising edges; the count and the overflow are kept in the stored
    // value of its cell as count / 15, negative (or -0) with overflow.
    class CounterElement : public RotateableElement
    {
    public:
        CounterElement(CircuitSubsystem& subsystem, const CellFace& cellFace);

        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;

        bool UpArmed = true;
        bool DownArmed = true;
        bool ResetArmed = true;
        int Count = 0;
        bool Overflow = false;

    private:
        // Read once: turning the element changes its cell, which replaces it.
        int rotation;
    };
} // namespace Game
