/*
 * Converts between one 4-bit level and four binary lines, in both directions. Both elements turn a
 * connector face into a direction and, through BitOf, into a bit number, so that function fixes
 * the weights for the two of them. Simulate computes and keeps the result, and GetOutputVoltage
 * reads it without looking at the inputs again.
 */
#include "game/subsystems/circuits/LevelConverterElements.h"

#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/GateElementSupport.h"

namespace Game
{
    namespace
    {
        // The bit of a direction: Top 0, Left 1, Bottom 2, Right 3; none for In.
        int BitOf(ConnectorDirection direction)
        {
            switch (direction)
            {
            case ConnectorDirection::Top:
                return 0;
            case ConnectorDirection::Left:
                return 1;
            case ConnectorDirection::Bottom:
                return 2;
            case ConnectorDirection::Right:
                return 3;
            case ConnectorDirection::In:
                break;
            }
            // Callers test for a negative bit before they index or shift with it.
            return -1;
        }

        // The voltage of each bit's weight: 1/15, 2/15, 4/15 and 8/15 in single precision.
        constexpr float BitVoltages[4] = {1.0f / 15.0f, 2.0f / 15.0f, 4.0f / 15.0f, 8.0f / 15.0f};
    } // namespace

    DigitalToAnalogElement::DigitalToAnalogElement(CircuitSubsystem& subsystem, const CellFace& cellFace)
        : RotateableElement(subsystem, cellFace), rotation(GetRotation())
    {
    }

    float DigitalToAnalogElement::GetOutputVoltage(int) const
    {
        return OutputVoltage;
    }

    bool DigitalToAnalogElement::Simulate()
    {
        const float old = OutputVoltage;
        // The sum is rebuilt from 0 in each pass, so an input that went low no longer counts. Top
        // and Bottom high give 1/15 + 4/15, which is level 5.
        OutputVoltage = 0.0f;
        const int face = CellFaces().front().Face;
        for (const CircuitConnection& c : Connections())
        {
            if (!c.IsInput() || !IsHigh(c.NeighborVoltage()))
                continue;
            const auto direction = GateElements::DirectionOf(face, rotation, c.ConnectorFace);
            // An input with no direction, or on In, gets -1 and adds nothing.
            const int bit = direction ? BitOf(*direction) : -1;
            if (bit >= 0)
                OutputVoltage += BitVoltages[bit];
        }
        return OutputVoltage != old;
    }

    AnalogToDigitalElement::AnalogToDigitalElement(CircuitSubsystem& subsystem, const CellFace& cellFace)
        : RotateableElement(subsystem, cellFace), rotation(GetRotation())
    {
    }

    // Each connector shows its own bit as full voltage or 0. With Bits at 10 (binary 1010), Left
    // and Right are high while Top and Bottom are low; In and faces without a direction give 0.
    float AnalogToDigitalElement::GetOutputVoltage(int connectorFace) const
    {
        const auto direction = GateElements::DirectionOf(CellFaces().front().Face, rotation, connectorFace);
        const int bit = direction ? BitOf(*direction) : -1;
        return bit >= 0 && ((Bits >> bit) & 1) != 0 ? 1.0f : 0.0f;
    }

    bool AnalogToDigitalElement::Simulate()
    {
        const int old = Bits;
        const int face = CellFaces().front().Face;
        // Only the In connector sets Bits; inputs arriving at the four output directions are
        // ignored.
        for (const CircuitConnection& c : Connections())
            if (c.IsInput() && GateElements::DirectionOf(face, rotation, c.ConnectorFace) == ConnectorDirection::In)
                Bits = GateElements::InputLevel(c.NeighborVoltage());
        return Bits != old;
    }
} // namespace Game
