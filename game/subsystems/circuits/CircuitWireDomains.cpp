#include "game/subsystems/circuits/CircuitSubsystem.h"

#include "game/subsystems/circuits/CircuitSubsystemState.h"

namespace Game
{
    bool CircuitSubsystem::IsWireElement(const CircuitElement&)
    {
        return false;
    }

    void CircuitSubsystem::RemoveWireElements() {}

    void CircuitSubsystem::CreateWireElements() {}
}
