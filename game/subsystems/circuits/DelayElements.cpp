/*
 * Delays a voltage by a number of circuit steps. Each Simulate call asks GetDelay for the current
 * length, moves a due value from Schedule to OutputVoltage and files a changed input under the
 * step at which it must appear. Entries are looked up by their exact step, so each one filed needs
 * a matching QueueElement call. The subclasses supply the length, one from its neighbours and one
 * from its cell.
 */
#include "game/subsystems/circuits/DelayElements.h"

#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/GateElementSupport.h"

namespace Game
{
    float DelayElement::GetOutputVoltage(int) const
    {
        return OutputVoltage;
    }

    bool DelayElement::Simulate()
    {
        CircuitSubsystem& subsystem = OwnerSubsystem();
        const int step = subsystem.CurrentStep();
        const float old = OutputVoltage;
        const int delay = GetDelay();
        float input = 0.0f;
        for (const CircuitConnection& c : Connections())
        {
            if (c.IsInput())
            {
                input = c.NeighborVoltage();
                break;
            }
        }
        if (delay <= 0)
        {
            OutputVoltage = input;
        }
        else
        {
            // The due output is taken before a new input is filed. With a delay of 20, an input
            // that rises at step 100 is stored under 120, and the run queued for 120 finds it
            // here.
            if (auto due = Schedule.find(step); due != Schedule.end())
            {
                OutputVoltage = due->second;
                Schedule.erase(due);
            }
            if (input != LastInput)
            {
                LastInput = input;
                if (static_cast<int>(Schedule.size()) < MaxScheduled)
                {
                    Schedule[step + delay] = input;
                    subsystem.QueueElement(*this, step + delay);
                }
            }
        }
        return OutputVoltage != old;
    }

    int ChainDelayElement::GetDelay()
    {
        const int step = OwnerSubsystem().CurrentStep();
        // A count made at step 100 is still used at step 150 and made again at 151.
        if (step - CacheStep > 50)
            CachedDelay.reset();
        if (CachedDelay)
            return *CachedDelay;
        int position = 0;
        CountChain(position);
        const int delay = StepTable[static_cast<size_t>(position)];
        CachedDelay = delay;
        CacheStep = step;
        return delay;
    }

    void ChainDelayElement::CountChain(int& position) const
    {
        // Stopping at 2 keeps the index inside StepTable and ends the recursion even when chain
        // delays form a loop.
        if (position > 1)
            return;
        for (const CircuitConnection& c : Connections())
        {
            if (c.ConnectorType != CircuitConnectorType::Input)
                continue;
            if (c.NeighborElement && typeid(*c.NeighborElement) == typeid(ChainDelayElement))
            {
                ++position;
                static_cast<const ChainDelayElement*>(c.NeighborElement)->CountChain(position);
                return;
            }
        }
    }

    AdjustableDelayElement::AdjustableDelayElement(CircuitSubsystem& subsystem, const CellFace& cellFace)
        : DelayElement(subsystem, cellFace)
    {
        // Takes bits 19-26 of the whole cell value, read once at construction.
        Delay = (GateElements::ReadHomeCell(*this) >> 19) & 255;
    }
} // namespace Game
