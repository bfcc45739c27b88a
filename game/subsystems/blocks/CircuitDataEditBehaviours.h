#pragma once

#include <memory>
#include <span>

#include "engine/math/Point3.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class CircuitSubsystem;
    class MemoryBankData;
    class MemoryBankDataSubsystem;
    class TruthTableData;
    class TruthTableDataSubsystem;

    // The editors of the placed circuit blocks whose setting does not fit into a cell's data bits:
    // editing a memory bank opens the sequence dialog on its 256 values, a truth table the table
    // dialog on its 16 levels. The dialog edits a copy of the cell's record (a new record for a cell
    // without one); a confirmed edit becomes the cell's record while the cell still holds the block,
    // and the cell's circuit element is simulated again at the next step. Items of the two blocks
    // keep no record.

    // The memory bank: a sequence of 256 four-bit values.
    class NibbleSequenceBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        // The base's, then the memory banks' records (required) and the circuits (when the world has
        // them).
        void Load(Entities::ValueTree& values) override;
        std::span<const int> HandledBlocks() const override;
        bool OnEditBlock(int x, int y, int z, int value, PlayerComponent& player) override;

        // The record the dialog edits for the cell: a copy of its own, or a new one.
        MemoryBankData& RecordToEdit(const Engine::Point3& cell);
        // After the dialog's OK: the edited record is the cell's, and its element runs again.
        void Confirm(const Engine::Point3& cell, int value);

    private:
        MemoryBankDataSubsystem* records = nullptr;
        CircuitSubsystem* circuits = nullptr;
        std::unique_ptr<MemoryBankData> pending;
        Engine::Point3 pendingCell;
    };

    // The truth table: sixteen four-bit levels.
    class NibbleTableBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        void Load(Entities::ValueTree& values) override;
        std::span<const int> HandledBlocks() const override;
        bool OnEditBlock(int x, int y, int z, int value, PlayerComponent& player) override;

        TruthTableData& RecordToEdit(const Engine::Point3& cell);
        void Confirm(const Engine::Point3& cell, int value);

    private:
        TruthTableDataSubsystem* records = nullptr;
        CircuitSubsystem* circuits = nullptr;
        std::unique_ptr<TruthTableData> pending;
        Engine::Point3 pendingCell;
    };
} // namespace Game
