#pragma once

#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    // A gate that combines the 4-bit levels of its inputs bit by bit into one output level, put out
    // on every connector. Every input connection counts, whatever face it uses.
    class LogicGateElement : public RotateableElement
    {
    public:
        LogicGateElement(CircuitSubsystem& subsystem, const CellFace& cellFace) : RotateableElement(subsystem, cellFace)
        {
        }
        float GetOutputVoltage(int connectorFace) const override;
        // Recomputes the output; true when it changed.
        bool Simulate() override;

        float OutputVoltage = 0.0f;

    protected:
        // The output voltage for the levels (0..15) of the input connections, in connection order.
        virtual float Compute() const = 0;
        // Calls visit(level) for every input connection in list order; stops when visit returns false.
        template <typename Visit> void ForEachInputLevel(Visit visit) const;
    };

    // Inverts the level of its first input; with no input it puts out the full voltage.
    class NotGateElement : public LogicGateElement
    {
    public:
        NotGateElement(CircuitSubsystem& subsystem, const CellFace& cellFace) : LogicGateElement(subsystem, cellFace) {}

    protected:
        float Compute() const override;
    };

    // a AND b of exactly two inputs; 0 with any other number of inputs.
    class AndGateElement : public LogicGateElement
    {
    public:
        AndGateElement(CircuitSubsystem& subsystem, const CellFace& cellFace) : LogicGateElement(subsystem, cellFace) {}

    protected:
        float Compute() const override;
    };

    // The OR of all input levels; 0 with none.
    class OrGateElement : public LogicGateElement
    {
    public:
        OrGateElement(CircuitSubsystem& subsystem, const CellFace& cellFace) : LogicGateElement(subsystem, cellFace) {}

    protected:
        float Compute() const override;
    };

    // The XOR of all input levels; 0 with none, a single input passes through.
    class XorGateElement : public LogicGateElement
    {
    public:
        XorGateElement(CircuitSubsystem& subsystem, const CellFace& cellFace) : LogicGateElement(subsystem, cellFace) {}

    protected:
        float Compute() const override;
    };

    // NOT (a AND b) of exactly two inputs; 0 with any other number of inputs.
    class NandGateElement : public LogicGateElement
    {
    public:
        NandGateElement(CircuitSubsystem& subsystem, const CellFace& cellFace) : LogicGateElement(subsystem, cellFace)
        {
        }

    protected:
        float Compute() const override;
    };

    // NOT (the OR of all input levels); the full voltage with no input.
    class NorGateElement : public LogicGateElement
    {
    public:
        NorGateElement(CircuitSubsystem& subsystem, const CellFace& cellFace) : LogicGateElement(subsystem, cellFace) {}

    protected:
        float Compute() const override;
    };
} // namespace Game
