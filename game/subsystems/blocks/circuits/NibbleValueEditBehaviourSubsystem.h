#pragma once

#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class CircuitSubsystem;
    class InventorySlots;

    // Writing an edited value back where the edit began, from the value that was there when the
    // editing dialog opened.
    struct EditedValues
    {
        // The slot's items (as many as it held then) become the new value, so a stack keeps its size.
        // A slot that holds something else by now is left alone: another item must not turn into the
        // edited one, nor may items be made from nothing.
        static void ReplaceSlotItems(InventorySlots& inventory, int slotIndex, int oldValue, int count, int newValue);
        // The cell becomes the new value, unless it changed (was dug up or replaced) in the meantime:
        // writing back would bring back a block the player has already taken. Whether it was written.
        static bool ChangeCell(TerrainSubsystem& terrain, int x, int y, int z, int oldValue, int newValue);
    };

    // Edits a 4-bit number kept inverted (15 - n) in the data bits of a block: the battery's level
    // (content 138, data bits 0-3). Editing a placed block or an item opens a slider of 0..15 with the
    // number; a confirmed number is written back, and a placed battery's circuit is told that its
    // level changed.
    class NibbleValueEditBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int BatteryContent = Contents::Battery;
        static constexpr const char* DialogLayoutName = "Dialogs/NibbleSettingDialog";

        NibbleValueEditBehaviourSubsystem() : NibbleValueEditBehaviourSubsystem(BatteryContent, 0) {}

        // The number the dialog shows for the data, and the data with a chosen number stored.
        int Shown(int data) const { return 15 - ((data >> shift) & 15); }
        int Stored(int data, int number) const { return (data & ~(15 << shift)) | ((15 - (number & 15)) << shift); }
        int Content() const { return content; }

        // Finds the circuit subsystem when the world has one.
        void Load(Entities::ValueTree& values) override;
        std::span<const int> HandledBlocks() const override;
        bool OnEditInventoryItem(InventorySlots& inventory, int slotIndex, PlayerComponent& player) override;
        bool OnEditBlock(int x, int y, int z, int value, PlayerComponent& player) override;

        // What the dialog's number does to a slot or a cell (what a confirmed dialog calls).
        void ApplyToSlot(InventorySlots& inventory, int slotIndex, int value, int count, int number) const;
        void ApplyToCell(int x, int y, int z, int value, int number);

    protected:
        NibbleValueEditBehaviourSubsystem(int content, int shift) : content(content), shift(shift), handled{content} {}
        // After a cell took an edited number.
        virtual void OnCellEdited(int x, int y, int z);

    private:
        int content;
        int shift;
        Game::CircuitSubsystem* circuits = nullptr;
        int handled[1];
    };

    // The same for a number in data bits 3-6: the push button's level (content 142); nothing else
    // follows an edit.
    class UpperNibbleValueEditBehaviourSubsystem : public NibbleValueEditBehaviourSubsystem
    {
    public:
        static constexpr int UpperNibbleContent = Contents::Button;
        UpperNibbleValueEditBehaviourSubsystem() : NibbleValueEditBehaviourSubsystem(UpperNibbleContent, 3) {}

    protected:
        void OnCellEdited(int, int, int) override {}
    };
} // namespace Game
