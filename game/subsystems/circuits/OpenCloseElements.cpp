/*
 * Decides from an element's inputs and the current step whether an open/close actuator acts now or
 * is queued for later.
 */
#include "game/subsystems/circuits/OpenCloseElements.h"

#include "game/subsystems/circuits/CircuitSubsystem.h"

namespace Game
{
    bool OpenCloseEdge::Update(CircuitElement& element)
    {
        CircuitSubsystem& circuits = element.OwnerSubsystem();
        const int step = circuits.CurrentStep();
        // Taken before an edge overwrites lastEdgeStep, or each edge would measure 0 steps from
        // itself. With the last edge at 100, one at 104 queues step 110.
        const int previous = lastEdgeStep;
        const float input = element.CountHighInputs() > 0 ? 1.0f : 0.0f;
        if (CircuitElement::IsHigh(input) != CircuitElement::IsHigh(inputState))
            lastEdgeStep = step;
        inputState = input;
        if (!CircuitElement::IsHigh(input))
            waitForLow = false;
        if (waitForLow)
            return false;
        if (step - previous < 10)
        {
            circuits.QueueElement(element, previous + 10);
            return false;
        }
        return CircuitElement::IsHigh(inputState);
    }
}
