/*
 * Opens a dialog on a private copy of a block's or an item's record and writes that copy back only
 * on confirmation. OnEditBlock and OnEditInventoryItem take the copy and remember the state at
 * opening; the derived classes supply the dialog through ShowEditor; ConfirmBlock and ConfirmItem
 * then compare the remembered state with the present one before storing. The copy is shared
 * between the dialog's callbacks, so edits made in the dialog are what the confirm step reads.
 */
#include "game/subsystems/blocks/circuits/CircuitDataEditBehaviours.h"

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/GateBlocks.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/circuits/MemoryBankDialog.h"
#include "game/dialogs/circuits/TruthTableDialog.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        void Show(PlayerComponent& player, std::shared_ptr<Dialog> dialog)
        {
            PlayerGuiComponent* gui = player.PlayerGui();
            DialogManager::ShowDialog(gui != nullptr ? gui->GuiRoot() : nullptr, std::move(dialog));
        }
    } // namespace

    template <typename T> void CircuitRecordBehaviourSubsystem<T>::Load(Entities::ValueTree& values)
    {
        EditableDataBehaviourSubsystem<T>::Load(values);
        // The base class depends on T, so its members are reached through this, and the template
        // keyword is needed for the angle brackets to be parsed as template arguments. The
        // circuits are optional here, hence the null check in ConfirmBlock.
        circuits = this->Container()->template FindSubsystem<CircuitSubsystem>(false);
    }

    // The copy keeps a cancelled dialog from changing the stored record; a cell without a record
    // starts from a default one, which is not stored until confirmed.
    template <typename T>
    std::shared_ptr<T> CircuitRecordBehaviourSubsystem<T>::BlockRecordToEdit(const Engine::Point3& cell) const
    {
        const T* own = this->GetBlockData(cell);
        return own != nullptr ? std::make_shared<T>(own->Copy()) : std::make_shared<T>();
    }

    template <typename T> std::shared_ptr<T> CircuitRecordBehaviourSubsystem<T>::ItemRecordToEdit(int itemValue) const
    {
        const T* own = this->GetItemData(this->ItemId(itemValue));
        return own != nullptr ? std::make_shared<T>(own->Copy()) : std::make_shared<T>();
    }

    template <typename T>
    void CircuitRecordBehaviourSubsystem<T>::ConfirmBlock(const Engine::Point3& cell, int value, const T& edited)
    {
        // A block dug up (or replaced) while its dialog was open gets nothing.
        const int now = this->TerrainSubsystem()->Terrain()->ReadCell(cell.X, cell.Y, cell.Z);
        // Only the content is compared, so a block of the same kind whose data bits changed
        // meanwhile still takes the edit.
        if (CellValue::Content(now) != CellValue::Content(value))
            return;
        this->SetBlockData(cell, std::make_unique<T>(edited.Copy()));
        if (circuits == nullptr)
            return;
        // The face is taken from the present value, not from the one at opening, so the element is
        // looked up where the block is mounted now. A block type that is not mounted uses face 4.
        const auto* block = dynamic_cast<const MountedCircuitBlock*>(BlockRegistry::Block(now));
        const int face = block != nullptr ? block->GetMountingFace(now) : 4;
        // The circuit would not notice a changed record by itself here, since the cell value stays
        // the same; queuing the element for the step after the current one makes it run with the
        // new data.
        if (CircuitElement* element = circuits->GetElement(cell.X, cell.Y, cell.Z, face))
            circuits->QueueElement(*element, circuits->CurrentStep() + 1);
    }

    template <typename T>
    void CircuitRecordBehaviourSubsystem<T>::ConfirmItem(InventorySlots& inventory, int slotIndex, int value, int count,
                                                         const T& edited)
    {
        // The item value includes its record id, so a stack with another record counts as
        // something else and is left alone.
        if (inventory.GetSlotValue(slotIndex) != value || inventory.GetSlotCount(slotIndex) <= 0)
            return;
        // A fresh id gives these items their own record, so other items that still carry the old
        // id keep their setting.
        const int id = this->StoreItemDataAtUniqueId(std::make_unique<T>(edited.Copy()));
        const int removed = inventory.RemoveSlotItems(slotIndex, count);
        // The number really taken out is put back, not the number remembered from opening, so no
        // items are created if fewer were removed.
        if (removed > 0)
            inventory.AddSlotItems(slotIndex, this->WithItemId(value, id), removed);
    }

    template <typename T>
    bool CircuitRecordBehaviourSubsystem<T>::OnEditBlock(int x, int y, int z, int value, PlayerComponent& player)
    {
        const Engine::Point3 cell(x, y, z);
        std::shared_ptr<T> record = BlockRecordToEdit(cell);
        // The cell, the value and the shared record are captured by copy because the callback runs
        // after this method has returned.
        ShowEditor(player, record, [this, cell, value, record] { ConfirmBlock(cell, value, *record); });
        return true;
    }

    template <typename T>
    bool CircuitRecordBehaviourSubsystem<T>::OnEditInventoryItem(InventorySlots& inventory, int slotIndex,
                                                                 PlayerComponent& player)
    {
        const int value = inventory.GetSlotValue(slotIndex);
        const int count = inventory.GetSlotCount(slotIndex);
        std::shared_ptr<T> record = ItemRecordToEdit(value);
        InventorySlots* slots = &inventory;
        ShowEditor(player, record,
                   [this, slots, slotIndex, value, count, record]
                   { ConfirmItem(*slots, slotIndex, value, count, *record); });
        return true;
    }

    // The member bodies live in this source file, so each record type must be instantiated here; a
    // new one without such a line would fail to link.
    template class CircuitRecordBehaviourSubsystem<NibbleSequence>;
    template class CircuitRecordBehaviourSubsystem<NibbleTable>;

    NibbleSequenceBehaviourSubsystem::NibbleSequenceBehaviourSubsystem()
        : CircuitRecordBehaviourSubsystem<NibbleSequence>(MemoryBankBlock::Index)
    {
    }

    void NibbleSequenceBehaviourSubsystem::ShowEditor(PlayerComponent& player, std::shared_ptr<NibbleSequence> record,
                                                      std::function<void()> confirmed)
    {
        // The dialog gets a plain reference to the record. Capturing the shared pointer in its
        // callback keeps the record alive as long as the dialog holds that callback.
        NibbleSequence& edited = *record;
        Show(player,
             std::make_shared<MemoryBankDialog>([record, confirmed = std::move(confirmed)] { confirmed(); }, edited));
    }

    NibbleTableBehaviourSubsystem::NibbleTableBehaviourSubsystem()
        : CircuitRecordBehaviourSubsystem<NibbleTable>(TruthTableBlock::Index)
    {
    }

    void NibbleTableBehaviourSubsystem::ShowEditor(PlayerComponent& player, std::shared_ptr<NibbleTable> record,
                                                   std::function<void()> confirmed)
    {
        NibbleTable& edited = *record;
        // This dialog also reports a cancel, so the result is tested; the memory bank's callback
        // takes no argument and confirms directly.
        Show(player, std::make_shared<TruthTableDialog>(
                         [record, confirmed = std::move(confirmed)](bool ok)
                         {
                             if (ok)
                                 confirmed();
                         },
                         edited));
    }
} // namespace Game
