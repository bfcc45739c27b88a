#pragma once

#include <functional>
#include <memory>

#include "engine/math/Point3.h"
#include "game/subsystems/blocks/containers/EditableDataBehaviourSubsystem.h"
#include "game/subsystems/blocks/circuits/NibbleSequence.h"
#include "game/subsystems/blocks/circuits/NibbleTable.h"

namespace Game
{
    class CircuitSubsystem;

    // The circuit blocks whose setting does not fit into a cell's data bits keep it as a record per
    // cell and per item (see EditableDataBehaviourSubsystem), and the player edits it in a dialog, on
    // a placed block or on an item. The dialog edits a copy (of the record, or a new one):
    // - for a block, a confirmed edit becomes the cell's record while the cell still holds the block,
    //   and the cell's circuit element runs again at the next step;
    // - for an item, a confirmed edit is stored under a new id, and the items the slot held when the
    //   dialog opened (the whole stack) become items of that id, also when nothing was changed; a
    //   slot that holds something else by then is left alone.
    template <typename T> class CircuitRecordBehaviourSubsystem : public EditableDataBehaviourSubsystem<T>
    {
    public:
        // The base's, and the circuits when the world has them.
        void Load(Entities::ValueTree& values) override;
        bool OnEditBlock(int x, int y, int z, int value, PlayerComponent& player) override;
        bool OnEditInventoryItem(InventorySlots& inventory, int slotIndex, PlayerComponent& player) override;

        // The copy a dialog edits: of the cell's or the item's record, or a new record.
        std::shared_ptr<T> BlockRecordToEdit(const Engine::Point3& cell) const;
        std::shared_ptr<T> ItemRecordToEdit(int itemValue) const;
        // What a confirmed dialog does with its copy (value and count as they were when it opened).
        void ConfirmBlock(const Engine::Point3& cell, int value, const T& edited);
        void ConfirmItem(InventorySlots& inventory, int slotIndex, int value, int count, const T& edited);

    protected:
        explicit CircuitRecordBehaviourSubsystem(int content) : EditableDataBehaviourSubsystem<T>(content) {}
        // Opens the block's dialog on the record; confirmed runs after the player's OK.
        virtual void ShowEditor(PlayerComponent& player, std::shared_ptr<T> record,
                                std::function<void()> confirmed) = 0;

    private:
        CircuitSubsystem* circuits = nullptr;
    };

    // The memory bank: a sequence of 256 four-bit values and the level it put out last.
    class NibbleSequenceBehaviourSubsystem final : public CircuitRecordBehaviourSubsystem<NibbleSequence>
    {
    public:
        NibbleSequenceBehaviourSubsystem();

    protected:
        void ShowEditor(PlayerComponent& player, std::shared_ptr<NibbleSequence> record,
                        std::function<void()> confirmed) override;
    };

    // The truth table: sixteen four-bit levels.
    class NibbleTableBehaviourSubsystem final : public CircuitRecordBehaviourSubsystem<NibbleTable>
    {
    public:
        NibbleTableBehaviourSubsystem();

    protected:
        void ShowEditor(PlayerComponent& player, std::shared_ptr<NibbleTable> record,
                        std::function<void()> confirmed) override;
    };
} // namespace Game
