#pragma once

#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    // The input edge bookkeeping the open/close actuators share: an edge acts only when the one
    // before it is at least ten steps old (otherwise the element waits for that moment), and an
    // element made while its input is high waits for the input to go low once.
    class OpenCloseEdge
    {
    public:
        explicit OpenCloseEdge(int currentStep) : lastEdgeStep(currentStep) {}

        // Reads the element's inputs at the subsystem's current step; true when the element should
        // act on its block now (its input is high and the rate limit has passed). Re-queues the
        // element itself when it is too early.
        bool Update(CircuitElement& element);

        int LastEdgeStep() const { return lastEdgeStep; }
        bool WaitForLow() const { return waitForLow; }
        float InputState() const { return inputState; }

    private:
        int lastEdgeStep;
        bool waitForLow = true;
        float inputState = 0.0f;
    };

    // Opens or closes the door in its cell through the door handler: each acting simulation flips
    // the door's open bit (data bit 2).
    class OpenToggleElementA : public CircuitElement
    {
    public:
        OpenToggleElementA(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        bool Simulate() override;
        const OpenCloseEdge& Edge() const { return edge; }

    private:
        OpenCloseEdge edge;
    };

    // The same for a gate, through the gate handler.
    class OpenToggleElementB : public CircuitElement
    {
    public:
        OpenToggleElementB(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        bool Simulate() override;
        const OpenCloseEdge& Edge() const { return edge; }

    private:
        OpenCloseEdge edge;
    };

    // The same for a trapdoor, through the trapdoor handler.
    class OpenToggleElementC : public CircuitElement
    {
    public:
        OpenToggleElementC(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        bool Simulate() override;
        const OpenCloseEdge& Edge() const { return edge; }

    private:
        OpenCloseEdge edge;
    };

    // Flips the state of the mounted two-state block in its cell through that block's handler,
    // passing whether data bit 0 of the cell is set.
    class OpenStateElement : public MountedElement
    {
    public:
        OpenStateElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        bool Simulate() override;
        const OpenCloseEdge& Edge() const { return edge; }

    private:
        OpenCloseEdge edge;
    };
}
