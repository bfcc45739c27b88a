/*
 * Computes the output of six logic gates that work on 4-bit levels, not on single high or low
 * signals. Simulate calls the gate's Compute, which gathers the input levels through
 * ForEachInputLevel, and keeps the voltage for GetOutputVoltage to report.
 */
#include "game/subsystems/circuits/LogicGateElements.h"

#include <optional>

#include "game/subsystems/circuits/GateElementSupport.h"

namespace Game
{
    // The template is defined here and not in the header, so only code in this file can
    // instantiate it; a gate defined elsewhere could not use it as it stands.
    template <typename Visit> void LogicGateElement::ForEachInputLevel(Visit visit) const
    {
        for (const CircuitConnection& c : Connections())
            if (c.IsInput() && !visit(GateElements::InputLevel(c.NeighborVoltage())))
                return;
    }

    float LogicGateElement::GetOutputVoltage(int) const
    {
        return OutputVoltage;
    }

    bool LogicGateElement::Simulate()
    {
        const float old = OutputVoltage;
        OutputVoltage = Compute();
        return OutputVoltage != old;
    }

    float NotGateElement::Compute() const
    {
        std::optional<int> first;
        ForEachInputLevel(
            [&](int level)
            {
                // Returning false ends the walk, so later inputs have no effect.
                first = level;
                return false;
            });
        // The complement also sets the upper bits of the int, and the mask removes them: ~5 is -6,
        // and -6 & 15 is 10.
        return first ? LevelToVoltage(~*first & 15) : 1.0f;
    }

    float AndGateElement::Compute() const
    {
        // 15 has all four bits set, so the first level passes through the AND unchanged. Levels 12
        // and 10 give 8.
        int acc = 15, count = 0;
        ForEachInputLevel(
            [&](int level)
            {
                acc &= level;
                ++count;
                return true;
            });
        return count == 2 ? LevelToVoltage(acc) : 0.0f;
    }

    float OrGateElement::Compute() const
    {
        int acc = 0;
        ForEachInputLevel(
            [&](int level)
            {
                acc |= level;
                return true;
            });
        return LevelToVoltage(acc);
    }

    float XorGateElement::Compute() const
    {
        std::optional<int> acc;
        ForEachInputLevel(
            [&](int level)
            {
                // The first level starts the value and later ones are combined into it: 12 and 10
                // give 6, and two equal levels cancel to 0.
                acc = acc ? (*acc ^ level) : level;
                return true;
            });
        return acc ? LevelToVoltage(*acc) : 0.0f;
    }

    float NandGateElement::Compute() const
    {
        int acc = 15, count = 0;
        ForEachInputLevel(
            [&](int level)
            {
                acc &= level;
                ++count;
                return true;
            });
        // The count is checked before the inverted value is used, so a lone input gives 0 and not
        // its complement. Levels 12 and 10 give ~8 & 15 = 7.
        return count == 2 ? LevelToVoltage(~acc & 15) : 0.0f;
    }

    float NorGateElement::Compute() const
    {
        bool any = false;
        int acc = 0;
        ForEachInputLevel(
            [&](int level)
            {
                acc |= level;
                any = true;
                return true;
            });
        // Levels 12 and 10 combine to 14, which inverts to 1.
        return any ? LevelToVoltage(~acc & 15) : 1.0f;
    }
} // namespace Game
