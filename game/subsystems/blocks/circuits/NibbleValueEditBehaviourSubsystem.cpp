/*
 * Lets the player change a 4-bit number inside a block value through a dialog, for a placed block
 * or for an item in a slot. The value seen when the dialog opens travels in its completion
 * callback; on confirmation the new value is computed from it, and EditedValues writes it only if
 * the slot or cell still matches. A cell that really changed then reaches OnCellEdited, which by
 * default wakes the circuit there.
 */
#include "game/subsystems/blocks/circuits/NibbleValueEditBehaviourSubsystem.h"

#include "entity/EntityContainer.h"
#include "game/blocks/circuits/SwitchBlocks.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/SettingDialog.h"
#include "game/subsystems/blocks/circuits/AdjustableLevelBehaviourSubsystem.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

#include <memory>

// These checks tie the contents handled here to the block classes' own indices, so a change on one
// side alone stops the build.
static_assert(Game::AdjustableLevelBehaviourSubsystem::AdjustableContent == Game::SwitchBlock::Index);
static_assert(Game::UpperNibbleValueEditBehaviourSubsystem::UpperNibbleContent == Game::ButtonBlock::Index);

namespace Game
{
    void EditedValues::ReplaceSlotItems(InventorySlots& inventory, int slotIndex, int oldValue, int count, int newValue)
    {
        if (newValue == oldValue || inventory.GetSlotValue(slotIndex) != oldValue)
            return;
        // Only as many items go back as were actually taken out, so a slot that gave up fewer than
        // count gains none.
        const int removed = inventory.RemoveSlotItems(slotIndex, count);
        if (removed > 0)
            inventory.AddSlotItems(slotIndex, newValue, removed);
    }

    bool EditedValues::ChangeCell(TerrainSubsystem& terrain, int x, int y, int z, int oldValue, int newValue)
    {
        if (newValue == oldValue)
            return false;
        // Light is cleared on both sides, so a change of light while the dialog was open doesn't
        // count as a different block.
        if (CellValue::WithLight(terrain.Terrain()->ReadCell(x, y, z), 0) != CellValue::WithLight(oldValue, 0))
            return false;
        terrain.ChangeCell(x, y, z, newValue, true);
        return true;
    }

    void NibbleValueEditBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        // May stay null in a world without circuits; OnCellEdited checks for that.
        circuits = Container()->FindSubsystem<Game::CircuitSubsystem>(false);
    }

    std::span<const int> NibbleValueEditBehaviourSubsystem::HandledBlocks() const
    {
        return handled;
    }

    namespace
    {
        void ShowNibbleDialog(PlayerComponent& player, int number, SettingDialog::Completion completion)
        {
            auto dialog = std::make_shared<SettingDialog>(number, std::move(completion),
                                                          NibbleValueEditBehaviourSubsystem::DialogLayoutName);
            PlayerGuiComponent* gui = player.PlayerGui();
            DialogManager::ShowDialog(gui != nullptr ? gui->GuiRoot() : nullptr, dialog);
        }
    } // namespace

    bool NibbleValueEditBehaviourSubsystem::OnEditInventoryItem(InventorySlots& inventory, int slotIndex,
                                                                PlayerComponent& player)
    {
        // Value and count are read now and copied into the callback, because the slot may change
        // while the dialog is open. The inventory is captured by reference and this by pointer, so
        // both must still exist when the dialog completes.
        const int value = inventory.GetSlotValue(slotIndex);
        const int count = inventory.GetSlotCount(slotIndex);
        ShowNibbleDialog(player, Shown(CellValue::Data(value)),
                         [this, &inventory, slotIndex, value, count](std::int32_t number)
                         { ApplyToSlot(inventory, slotIndex, value, count, number); });
        return true;
    }

    bool NibbleValueEditBehaviourSubsystem::OnEditBlock(int x, int y, int z, int value, PlayerComponent& player)
    {
        ShowNibbleDialog(player, Shown(CellValue::Data(value)),
                         [this, x, y, z, value](std::int32_t number) { ApplyToCell(x, y, z, value, number); });
        return true;
    }

    void NibbleValueEditBehaviourSubsystem::ApplyToSlot(InventorySlots& inventory, int slotIndex, int value, int count,
                                                        int number) const
    {
        // The low 14 bits (content and light) stay and the data goes back above them. Example for
        // the battery: value 138 has data 0; number 10 is stored as 15 - 10 = 5, giving 5 * 16384
        // + 138 = 82058.
        const int newValue = (Stored(CellValue::Data(value), number) << 14) | (value & 0x3FFF);
        EditedValues::ReplaceSlotItems(inventory, slotIndex, value, count, newValue);
    }

    void NibbleValueEditBehaviourSubsystem::ApplyToCell(int x, int y, int z, int value, int number)
    {
        const int newValue = (Stored(CellValue::Data(value), number) << 14) | (value & 0x3FFF);
        // Confirming the number already shown, or a cell that has changed meanwhile, skips the
        // circuit update.
        if (EditedValues::ChangeCell(*TerrainSubsystem(), x, y, z, value, newValue))
            OnCellEdited(x, y, z);
    }

    void NibbleValueEditBehaviourSubsystem::OnCellEdited(int x, int y, int z)
    {
        // The battery's element stands on the floor face of its cell: what it feeds runs again.
        if (circuits == nullptr)
            return;
        if (CircuitElement* element = circuits->GetElement(x, y, z, 4))
            circuits->QueueConnectedElements(*element, circuits->CurrentStep() + 1);
    }
} // namespace Game
