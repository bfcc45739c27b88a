/*
 * Implements two signal sources: a clock that puts the world's day count out as 4-bit digits, and
 * a generator that puts out random levels. Both do their work in Simulate, which returns true only
 * when the held value changed, while GetOutputVoltage merely reads that value. The clock always
 * queues its own next simulation; the generator does so only while it has no input, and otherwise
 * draws when an input rises.
 */
#include "game/subsystems/circuits/ClockRandomElements.h"

#include <algorithm>
#include <cmath>

#include "engine/math/RandomGenerator.h"
#include "entity/EntityContainer.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/GateElementSupport.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"

namespace Game
{
    namespace
    {
        // Seconds of game time in a day, and steps in a second.
        constexpr double DaySeconds = 1200.0;
        constexpr double StepsPerSecond = 100.0;
    } // namespace

    RealTimeClockElement::RealTimeClockElement(CircuitSubsystem& subsystem, const CellFace& cellFace)
        : RotateableElement(subsystem, cellFace), rotation(GetRotation())
    {
        if (Entities::EntityContainer* container = subsystem.Container())
            TimeOfDay = container->FindSubsystem<TimeOfDaySubsystem>(false);
    }

    double RealTimeClockElement::Day() const
    {
        const double day = TimeOfDay ? TimeOfDay->Day() : 0.0;
        // std::clamp lets NaN through, and converting NaN to an integer is undefined, so a
        // non-finite day must be stopped here.
        return std::isfinite(day) ? day : 0.0;
    }

    int64_t RealTimeClockElement::TickValue(double day)
    {
        // Far beyond any real world's age; keeps the conversion defined.
        const double ticks = std::clamp(day * TicksPerDay, -1e15, 1e15);
        // The cast drops the fraction: 7.9 ticks count as 7.
        return static_cast<int64_t>(ticks);
    }

    float RealTimeClockElement::GetOutputVoltage(int connectorFace) const
    {
        const auto direction = GateElements::DirectionOf(CellFaces().front().Face, rotation, connectorFace);
        if (!direction)
            return 0.0f;
        int shift = 0;
        switch (*direction)
        {
        case ConnectorDirection::Top:
            shift = 0;
            break;
        case ConnectorDirection::Left:
            shift = 4;
            break;
        case ConnectorDirection::Bottom:
            shift = 8;
            break;
        case ConnectorDirection::Right:
            shift = 12;
            break;
        case ConnectorDirection::In:
            shift = 16;
            break;
        }
        // Each connector shows one hexadecimal digit of the tick count. For 0x12345, Top gives 5,
        // Left 4, Bottom 3, Right 2 and In 1; higher bits are not shown, and a negative count
        // reads as 0.
        const int64_t value = LastValue < 0 ? 0 : LastValue;
        return LevelToVoltage(static_cast<int>((value >> shift) & 15));
    }

    bool RealTimeClockElement::Simulate()
    {
        CircuitSubsystem& subsystem = OwnerSubsystem();
        const double day = Day();
        // Wake at the middle of the tick after the one now running.
        const double k = std::round(std::clamp(day * TicksPerDay, -1e15, 1e15));
        // At 7.6 ticks k is 8, so the target is 8.5, where truncation gives 8. Aiming at mid-tick
        // keeps small timing errors away from the boundary where the count changes. The upper
        // bound keeps the later cast to int in range.
        const double wait = std::clamp(((k + 0.5) / TicksPerDay - day) * DaySeconds * StepsPerSecond, 0.0, 1e6);
        // Queued before the unchanged-value return, or the clock would stop. The wait counts from
        // the start of the current Update, so the result may already have passed; QueueElement
        // ignores such steps, hence the minimum of one step ahead.
        subsystem.QueueElement(
            *this, std::max(subsystem.CurrentStep() + 1, subsystem.FrameStartStep() + static_cast<int>(wait)));
        const int64_t value = TickValue(day);
        if (value == LastValue)
            return false;
        LastValue = value;
        return true;
    }

    Engine::RandomGenerator& RandomGeneratorElement::Random()
    {
        static Engine::RandomGenerator random;
        return random;
    }

    float RandomGeneratorElement::RandomLevel()
    {
        return LevelToVoltage(Random().Int(0, 15));
    }

    RandomGeneratorElement::RandomGeneratorElement(CircuitSubsystem& subsystem, const CellFace& cellFace)
        : RotateableElement(subsystem, cellFace)
    {
        // Simulate stores each changed output under this cell, so an element rebuilt there resumes
        // its level instead of drawing a new one.
        auto stored = subsystem.TryGetStoredElementValue(cellFace.Point());
        // A stored value is a level; one that is not a number gets a fresh level.
        OutputVoltage =
            stored && !std::isnan(*stored) ? LevelToVoltage(GateElements::InputLevel(*stored)) : RandomLevel();
    }

    float RandomGeneratorElement::GetOutputVoltage(int) const
    {
        return OutputVoltage;
    }

    bool RandomGeneratorElement::Simulate()
    {
        CircuitSubsystem& subsystem = OwnerSubsystem();
        const float old = OutputVoltage;
        bool hasInput = false, trigger = false;
        for (const CircuitConnection& c : Connections())
        {
            if (!c.IsInput())
                continue;
            hasInput = true;
            // A low input arms the element and a high one fires it once. A single input going low,
            // high, high therefore draws one new level, at the first high.
            if (!IsHigh(c.NeighborVoltage()))
                Armed = true;
            else if (Armed)
            {
                Armed = false;
                trigger = true;
            }
        }
        if (!hasInput)
        {
            OutputVoltage = RandomLevel();
            const float seconds = Random().Float(0.25f, 0.75f);
            // Without inputs nothing else need wake the element, so it requeues itself roughly 25
            // to 75 steps ahead, even when the draw repeats the old level.
            subsystem.QueueElement(*this, subsystem.CurrentStep() + std::max(1, static_cast<int>(seconds / 0.01f)));
        }
        else if (trigger)
        {
            OutputVoltage = RandomLevel();
        }
        if (OutputVoltage == old)
            return false;
        subsystem.SetStoredElementValue(CellFaces().front().Point(), OutputVoltage);
        return true;
    }
} // namespace Game
