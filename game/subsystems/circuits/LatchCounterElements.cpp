/*
 * Implements two elements that remember a state between simulations: a one-bit latch and a counter
 * from 0 to 15. Simulate sorts the inputs by direction with ReadInputs, acts on an input that is
 * high while its armed flag is set, and re-arms the flags whose input is low. A changed state is
 * then written to the stored value of the cell, which the constructors decode again, so both sides
 * must keep the same encoding. GetOutputVoltage only reports the state that Simulate left.
 */
#include "game/subsystems/circuits/LatchCounterElements.h"

#include <cmath>

#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/GateElementSupport.h"

namespace Game
{
    namespace
    {
        // Whether the last input connection in each direction is high, and which directions have one.
        struct DirectionInputs
        {
            bool Present[5] = {};
            bool High[5] = {};
        };

        // All slots start false, so a direction with nothing connected reads as low; Present tells
        // it apart from a connected input that is low.
        DirectionInputs ReadInputs(const CircuitElement& element, int rotation)
        {
            DirectionInputs inputs;
            const int face = element.CellFaces().front().Face;
            for (const CircuitConnection& c : element.Connections())
            {
                if (!c.IsInput())
                    continue;
                const auto direction = GateElements::DirectionOf(face, rotation, c.ConnectorFace);
                if (!direction)
                    continue;
                // The numeric value of the direction is the slot in both arrays, which is why they
                // have five entries.
                const auto d = static_cast<size_t>(*direction);
                inputs.Present[d] = true;
                inputs.High[d] = CircuitElement::IsHigh(c.NeighborVoltage());
            }
            return inputs;
        }

        constexpr size_t RightInput = 1, BottomInput = 2, LeftInput = 3, InInput = 4;
    } // namespace

    LatchElement::LatchElement(CircuitSubsystem& subsystem, const CellFace& cellFace)
        : RotateableElement(subsystem, cellFace), rotation(GetRotation())
    {
        // Only 0 and 1 are states; anything else read back from a damaged file counts by its level.
        if (auto stored = subsystem.TryGetStoredElementValue(cellFace.Point()))
            State = IsHigh(*stored) ? 1.0f : 0.0f;
    }

    float LatchElement::GetOutputVoltage(int) const
    {
        return State;
    }

    bool LatchElement::Simulate()
    {
        const float old = State;
        const DirectionInputs inputs = ReadInputs(*this, rotation);
        const bool set = inputs.High[RightInput], reset = inputs.High[LeftInput];
        const bool clockPresent = inputs.Present[BottomInput], clock = inputs.High[BottomInput];
        // Without a clock connection, set and reset act by themselves. Set is tested first, so it
        // is the one taken in this pass when both are high and armed.
        if (!clockPresent)
        {
            if (set && SetArmed)
            {
                SetArmed = false;
                State = 1.0f;
            }
            else if (reset && ResetArmed)
            {
                ResetArmed = false;
                State = 0.0f;
            }
        }
        else if (clock && ClockArmed)
        {
            ClockArmed = false;
            // On the clock's rise the levels of set and reset decide, not their edges: both high
            // toggles the state (0 becomes 1, 1 becomes 0), and both low keeps it.
            if (set && reset)
                State = State < 0.5f ? 1.0f : 0.0f;
            else if (set)
                State = 1.0f;
            else if (reset)
                State = 0.0f;
        }
        // Re-arming comes after the actions and needs a low input, so a clock that stays high acts
        // once. With no clock connected this also holds, so a clock that is connected while high
        // counts as a rise.
        if (!clock)
            ClockArmed = true;
        if (!set)
            SetArmed = true;
        if (!reset)
            ResetArmed = true;
        if (State == old)
            return false;
        OwnerSubsystem().SetStoredElementValue(CellFaces().front().Point(), State);
        return true;
    }

    CounterElement::CounterElement(CircuitSubsystem& subsystem, const CellFace& cellFace)
        : RotateableElement(subsystem, cellFace), rotation(GetRotation())
    {
        // NaN has no level, so such a value leaves the counter at 0 without overflow.
        if (auto stored = subsystem.TryGetStoredElementValue(cellFace.Point()); stored && !std::isnan(*stored))
        {
            Count = GateElements::InputLevel(std::fabs(*stored));
            // The sign bit is read instead of testing for less than 0, because count 0 with
            // overflow is stored as -0, which does not compare as negative.
            Overflow = std::signbit(*stored);
        }
    }

    float CounterElement::GetOutputVoltage(int connectorFace) const
    {
        // A face without a direction gives an empty optional, which equals neither value below and
        // so ends at 0 V.
        const auto direction = GateElements::DirectionOf(CellFaces().front().Face, rotation, connectorFace);
        if (direction == ConnectorDirection::Top)
            return LevelToVoltage(Count);
        if (direction == ConnectorDirection::Bottom)
            return Overflow ? 1.0f : 0.0f;
        return 0.0f;
    }

    bool CounterElement::Simulate()
    {
        const int oldCount = Count;
        const bool oldOverflow = Overflow;
        const DirectionInputs inputs = ReadInputs(*this, rotation);
        const bool up = inputs.High[LeftInput], down = inputs.High[RightInput], reset = inputs.High[InInput];
        if (up && UpArmed)
        {
            UpArmed = false;
            // Overflow is taken from the old count and must be set before Count changes: 15 wraps
            // to 0 with overflow, while 7 goes to 8 and clears an earlier overflow.
            Overflow = Count >= 15;
            Count = Overflow ? 0 : Count + 1;
        }
        else if (down && DownArmed)
        {
            DownArmed = false;
            // Counting down wraps the other way: 0 becomes 15 with overflow, 15 becomes 14
            // without.
            Overflow = Count <= 0;
            Count = Overflow ? 15 : Count - 1;
        }
        else if (reset && ResetArmed)
        {
            Count = 0;
            Overflow = false;
        }
        if (!up)
            UpArmed = true;
        if (!down)
            DownArmed = true;
        if (!reset)
            ResetArmed = true;
        // Both values are compared because overflow can change alone, as when a reset clears it at
        // count 0.
        if (Count == oldCount && Overflow == oldOverflow)
            return false;
        // Multiplying by -1 keeps the sign even for zero: count 15 with overflow is stored as -1,
        // count 0 with overflow as -0.
        OwnerSubsystem().SetStoredElementValue(CellFaces().front().Point(),
                                               LevelToVoltage(Count) * (Overflow ? -1.0f : 1.0f));
        return true;
    }
} // namespace Game
