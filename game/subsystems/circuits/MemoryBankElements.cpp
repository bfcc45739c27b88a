/*
 * Simulates two elements that look up a four-bit level in a record kept for their cell and put it
 * out as a voltage. Each run turns the input connections into an index, fetches the record through
 * DataSubsystem again and returns whether OutputVoltage changed. The memory bank can also write to
 * its record and holds its output between reads, while the truth table works its output out afresh
 * on every run. Without a data subsystem or a record, a lookup gives 0.
 */
#include "game/subsystems/circuits/MemoryBankElements.h"

#include "entity/EntityContainer.h"
#include "game/subsystems/blocks/circuits/CircuitDataEditBehaviours.h"
#include "game/subsystems/blocks/circuits/NibbleSequence.h"
#include "game/subsystems/blocks/circuits/NibbleTable.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/GateElementSupport.h"

namespace Game
{
    // Restores the output from Extra, where Simulate leaves the last level, so a bank rebuilt on a
    // cell with a record starts at the level it held. Both arming flags start false: a control
    // level already inside a range at the first run does nothing until it has left that range
    // once.
    MemoryBankElement::MemoryBankElement(CircuitSubsystem& subsystem, const CellFace& cellFace)
        : RotateableElement(subsystem, cellFace), rotation(GetRotation())
    {
        if (Entities::EntityContainer* container = subsystem.Container())
            DataSubsystem = container->FindSubsystem<NibbleSequenceBehaviourSubsystem>(false);
        if (DataSubsystem)
            if (const NibbleSequence* record = DataSubsystem->GetBlockData(cellFace.Point()))
                OutputVoltage = LevelToVoltage(record->Extra & 15);
    }

    float MemoryBankElement::GetOutputVoltage(int) const
    {
        return OutputVoltage;
    }

    bool MemoryBankElement::Simulate()
    {
        const float old = OutputVoltage;
        const int face = CellFaces().front().Face;
        int high = 0, low = 0, control = 0;
        float data = 0.0f;
        // Kept apart from control because a connected control input at level 0 holds the output,
        // while an unconnected one lets it follow the address.
        bool hasControl = false;
        // The last input connection in each direction decides.
        for (const CircuitConnection& c : Connections())
        {
            if (!c.IsInput())
                continue;
            const auto direction = GateElements::DirectionOf(face, rotation, c.ConnectorFace);
            if (!direction)
                continue;
            const float voltage = c.NeighborVoltage();
            switch (*direction)
            {
            case ConnectorDirection::Right:
                high = GateElements::InputLevel(voltage);
                break;
            case ConnectorDirection::Left:
                low = GateElements::InputLevel(voltage);
                break;
            case ConnectorDirection::Bottom:
                control = GateElements::InputLevel(voltage);
                hasControl = true;
                break;
            case ConnectorDirection::In:
                data = voltage;
                break;
            case ConnectorDirection::Top:
                break;
            }
        }
        // Level 3 on the Right and 5 on the Left give 3 * 16 + 5 = 53.
        const int address = high * 16 + low;
        const bool readRange = control >= 8;
        const bool writeRange = control >= 1 && control <= 7;
        const Engine::Point3 point = CellFaces().front().Point();
        NibbleSequence* record = DataSubsystem ? DataSubsystem->GetBlockData(point) : nullptr;
        if (!hasControl)
        {
            OutputVoltage = record ? LevelToVoltage(record->Get(address) & 15) : 0.0f;
        }
        else if (readRange && ReadArmed)
        {
            ReadArmed = false;
            OutputVoltage = record ? LevelToVoltage(record->Get(address) & 15) : 0.0f;
        }
        else if (writeRange && WriteArmed)
        {
            WriteArmed = false;
            // A cell without a record gets one at its first write. The unique_ptr is handed over,
            // so the stored record has to be looked up again before it is used.
            if (!record && DataSubsystem)
            {
                DataSubsystem->SetBlockData(point, std::make_unique<NibbleSequence>());
                record = DataSubsystem->GetBlockData(point);
            }
            if (record)
                record->Set(address, GateElements::InputLevel(data));
        }
        // A range is armed only while the control is outside it: control levels 9, 12, 9 read
        // once, and a following 5 arms the next read and performs one write.
        if (!readRange)
            ReadArmed = true;
        if (!writeRange)
            WriteArmed = true;
        // Saved on every run that has a record, even one just created by a write, because the
        // constructor reads it back.
        if (record)
            record->Extra = GateElements::InputLevel(OutputVoltage);
        return OutputVoltage != old;
    }

    // Restores no output, so the element gives 0 until its first Simulate.
    TruthTableElement::TruthTableElement(CircuitSubsystem& subsystem, const CellFace& cellFace)
        : RotateableElement(subsystem, cellFace), rotation(GetRotation())
    {
        if (Entities::EntityContainer* container = subsystem.Container())
            DataSubsystem = container->FindSubsystem<NibbleTableBehaviourSubsystem>(false);
    }

    float TruthTableElement::GetOutputVoltage(int) const
    {
        return OutputVoltage;
    }

    bool TruthTableElement::Simulate()
    {
        const float old = OutputVoltage;
        const int face = CellFaces().front().Face;
        // Each direction is one bit of the index; two high inputs on one direction set it once.
        int index = 0;
        for (const CircuitConnection& c : Connections())
        {
            if (!c.IsInput() || !IsHigh(c.NeighborVoltage()))
                continue;
            const auto direction = GateElements::DirectionOf(face, rotation, c.ConnectorFace);
            if (!direction)
                continue;
            switch (*direction)
            {
            case ConnectorDirection::Top:
                index |= 1;
                break;
            case ConnectorDirection::Left:
                index |= 2;
                break;
            case ConnectorDirection::Bottom:
                index |= 4;
                break;
            case ConnectorDirection::Right:
                index |= 8;
                break;
            case ConnectorDirection::In:
                break;
            }
        }
        // Top and Bottom high give 1 | 4 = 5, which picks entry 5. The four bits keep the index
        // within 0 to 15.
        const NibbleTable* record = DataSubsystem ? DataSubsystem->GetBlockData(CellFaces().front().Point()) : nullptr;
        OutputVoltage = record ? LevelToVoltage(record->Data[static_cast<size_t>(index)] & 15) : 0.0f;
        return OutputVoltage != old;
    }
} // namespace Game
