#pragma once

#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    // Four binary inputs make one level: Top is worth 1, Left 2, Bottom 4 and Right 8. The level's
    // voltage goes out on every connector.
    class DigitalToAnalogElement : public RotateableElement
    {
    public:
        DigitalToAnalogElement(CircuitSubsystem& subsystem, const CellFace& cellFace);

        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;

        float OutputVoltage = 0.0f;

    private:
        // Read once: turning the element changes its cell, which replaces it.
        int rotation;
    };

    // The level on its In connector split into four binary outputs with the same weights as the
    // digital-to-analog converter's inputs.
    class AnalogToDigitalElement : public RotateableElement
    {
    public:
        AnalogToDigitalElement(CircuitSubsystem& subsystem, const CellFace& cellFace);

        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;

        int Bits = 0;

    private:
        // Read once: turning the element changes its cell, which replaces it.
        int rotation;
    };
} // namespace Game
