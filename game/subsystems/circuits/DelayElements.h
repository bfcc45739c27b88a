#pragma once

#include <array>
#include <optional>
#include <unordered_map>

#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    // Repeats the voltage of its first input a number of steps later. Pending output changes wait in
    // a schedule keyed by step, and the element queues itself for each of them.
    class DelayElement : public RotateableElement
    {
    public:
        // At most this many output changes wait at once; later edges are lost until some are out.
        static constexpr int MaxScheduled = 300;

        DelayElement(CircuitSubsystem& subsystem, const CellFace& cellFace) : RotateableElement(subsystem, cellFace) {}

        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;
        // The delay in steps; 0 or less passes the input through in the same step.
        virtual int GetDelay() = 0;

        std::unordered_map<int, float> Schedule;
        float OutputVoltage = 0.0f;
        float LastInput = 0.0f;
    };

    // A delay whose length depends on how many chain delays feed it in series (0, 1, or 2 and more).
    class ChainDelayElement : public DelayElement
    {
    public:
        // Steps of delay by the position in a chain.
        static constexpr std::array<int, 3> StepTable = {20, 10, 5};

        ChainDelayElement(CircuitSubsystem& subsystem, const CellFace& cellFace) : DelayElement(subsystem, cellFace) {}

        // Counted again at most once every 51 steps.
        int GetDelay() override;

        std::optional<int> CachedDelay;
        int CacheStep = 0;

    private:
        void CountChain(int& position) const;
    };

    // A delay of 0..255 steps kept in data bits 5-12 of its cell.
    class AdjustableDelayElement : public DelayElement
    {
    public:
        AdjustableDelayElement(CircuitSubsystem& subsystem, const CellFace& cellFace);

        int GetDelay() override { return Delay; }

        int Delay = 0;
    };
} // namespace Game
