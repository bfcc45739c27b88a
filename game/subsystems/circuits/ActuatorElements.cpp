#include "game/subsystems/circuits/ActuatorElements.h"

#include <algorithm>
#include <vector>

#include "game/subsystems/blocks/CellPowerSubsystem.h"
#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    DataBitActuatorElement::DataBitActuatorElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace,
                                                   int value)
        : CircuitElement(subsystem, cellFace), lastEdgeStep(subsystem.CurrentStep()),
          inputState((CellValue::Data(value) & 1) != 0 ? 1.0f : 0.0f)
    {
    }

    bool DataBitActuatorElement::Simulate()
    {
        CircuitSubsystem& circuits = OwnerSubsystem();
        const int step = circuits.CurrentStep();
        const int previous = lastEdgeStep;
        const float input = CountHighInputs() > 0 ? 1.0f : 0.0f;
        if (IsHigh(input) != IsHigh(inputState))
            lastEdgeStep = step;
        inputState = input;
        if (step - previous < 10)
        {
            circuits.QueueElement(*this, previous + 10);
            return false;
        }
        const Game::CellFace& home = CellFaces()[0];
        const int value = CircuitWorld::ReadCell(circuits, home.X, home.Y, home.Z);
        const int data = IsHigh(inputState) ? CellValue::Data(value) | 1 : CellValue::Data(value) & ~1;
        CircuitWorld::ChangeCell(circuits, home.X, home.Y, home.Z, CellValue::WithData(value, data));
        return false;
    }

    namespace
    {
        std::vector<Game::CellFace> SixFaces(const Engine::Point3& point)
        {
            std::vector<Game::CellFace> faces;
            for (int face = 0; face < 6; ++face)
                faces.emplace_back(point.X, point.Y, point.Z, face);
            return faces;
        }
    }

    CellPowerElement::CellPowerElement(CircuitSubsystem& subsystem, const Engine::Point3& point)
        : CircuitElement(subsystem, SixFaces(point))
    {
    }

    int CellPowerElement::PowerLevel(float voltage)
    {
        return std::max(static_cast<int>(voltage * 15.999f) - 7, 0);
    }

    bool CellPowerElement::Simulate()
    {
        const int level = PowerLevel(CircuitWorld::MaxInputVoltage(*this));
        if (level != lastLevel)
        {
            lastLevel = level;
            const Game::CellFace& home = CellFaces()[0];
            CircuitWorld::Find<CellPowerSubsystem>(OwnerSubsystem())
                .SetPower(Engine::Point3(home.X, home.Y, home.Z), level);
        }
        return false;
    }
}
