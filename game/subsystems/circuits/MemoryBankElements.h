#pragma once

#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    class NibbleSequenceBehaviourSubsystem;
    class NibbleTableBehaviourSubsystem;

    // 256 four-bit cells kept in the sequence record of its cell: the address is the level on the
    // Right (high nibble) and on the Left (low nibble); the control level on the Bottom reads (8 and
    // up) or writes the data level In (1..7), once per entry into the range. Without a control
    // connection the bank follows its address. Its output is the same on every connector.
    class MemoryBankElement : public RotateableElement
    {
    public:
        MemoryBankElement(CircuitSubsystem& subsystem, const CellFace& cellFace);

        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;

        NibbleSequenceBehaviourSubsystem* DataSubsystem = nullptr;
        float OutputVoltage = 0.0f;
        bool WriteArmed = false;
        bool ReadArmed = false;

    private:
        // Read once: turning the element changes its cell, which replaces it.
        int rotation;
    };

    // Maps its four binary inputs (Top 1, Left 2, Bottom 4, Right 8) to one of the sixteen levels of
    // the table record of its cell, put out on every connector.
    class TruthTableElement : public RotateableElement
    {
    public:
        TruthTableElement(CircuitSubsystem& subsystem, const CellFace& cellFace);

        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;

        NibbleTableBehaviourSubsystem* DataSubsystem = nullptr;
        float OutputVoltage = 0.0f;

    private:
        // Read once: turning the element changes its cell, which replaces it.
        int rotation;
    };
} // namespace Game
