#pragma once

#include <cstdint>

#include "game/subsystems/circuits/CircuitElement.h"

namespace Engine
{
    class RandomGenerator;
}

namespace Game
{
    class TimeOfDaySubsystem;

    // Publishes the day count in ticks of 1/4096 day, four bits on each connector: bits 0-3 on Top,
    // 4-7 Left, 8-11 Bottom, 12-15 Right and 16-19 In. It wakes itself once per tick.
    class RealTimeClockElement : public RotateableElement
    {
    public:
        static constexpr int TicksPerDay = 4096;

        RealTimeClockElement(CircuitSubsystem& subsystem, const CellFace& cellFace);

        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;

        // The day count now (whole days and the fraction of the current one); 0 without a day cycle.
        double Day() const;
        // The tick value of a day count: day x 4096, truncated.
        static int64_t TickValue(double day);

        TimeOfDaySubsystem* TimeOfDay = nullptr;
        int64_t LastValue = -1;

    private:
        // Read once: turning the element changes its cell, which replaces it.
        int rotation;
    };

    // Puts out a random level on every connector: a new one on each rising edge of its inputs, or,
    // with nothing feeding it, every 0.25 to 0.75 s. The level is kept in the stored value of its cell.
    class RandomGeneratorElement : public RotateableElement
    {
    public:
        RandomGeneratorElement(CircuitSubsystem& subsystem, const CellFace& cellFace);

        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;

        // A level 0..15 of the shared generator, as a voltage.
        static float RandomLevel();
        // The generator shared by all random generator elements.
        static Engine::RandomGenerator& Random();

        bool Armed = true;
        float OutputVoltage = 0.0f;
    };
} // namespace Game
