/*
 * Edits a setting packed into the data bits of a cell or item value, so no separate record is
 * stored. The edit methods read the present setting for the dialog and hand it a small handler
 * that remembers the value, place and count at opening. When the dialog reports a setting, the
 * handler's Apply builds the new value and replaces the old one; for a placed block it also queues
 * the circuit element.
 */
#include "game/subsystems/blocks/circuits/CircuitSettingEditBehaviour.h"

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/SettingDialog.h"
#include "game/subsystems/blocks/circuits/NibbleValueEditBehaviourSubsystem.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

#include <memory>

namespace Game
{
    // The handler is copied into the dialog's callback and holds only a plain pointer to the
    // behaviour, which must therefore outlive the dialog.
    BlockSettingEditHandler::BlockSettingEditHandler(CircuitSettingEditBehaviour& owner, int cellValue, int cellX,
                                                     int cellY, int cellZ)
        : behaviour(&owner), data(CellValue::Data(cellValue)), value(cellValue), x(cellX), y(cellY), z(cellZ)
    {
    }

    void BlockSettingEditHandler::Apply(int setting) const
    {
        // The new data starts from the data at opening. It goes in from bit 14 up, while the mask
        // 0x3FFF keeps the lower 14 bits, content included; data 5, for example, adds 5 x 16384 =
        // 81920.
        const int newData = CircuitSetting::Set(data, setting);
        // A gate dug up or changed while the dialog was open is not written back from the old value.
        if (!EditedValues::ChangeCell(*behaviour->TerrainSubsystem(), x, y, z, value,
                                      (value & 0x3FFF) | (newData << 14)))
            return;
        Game::CircuitSubsystem* circuits = behaviour->CircuitSubsystem();
        if (circuits == nullptr)
            return;
        // The element lies on the face the gate had when the dialog opened.
        const auto* gate = dynamic_cast<const MountedCircuitBlock*>(BlockRegistry::Block(CircuitSetting::Content));
        if (gate == nullptr)
            return;
        // The remembered value is good enough for the face, because this point is reached only
        // after the cell was changed from exactly that value. A face without an element needs no
        // queuing.
        if (CircuitElement* element = circuits->GetElement(x, y, z, gate->GetMountingFace(value)))
            circuits->QueueElement(*element, circuits->CurrentStep() + 1);
    }

    InventorySettingEditHandler::InventorySettingEditHandler(InventorySlots& slots, int itemValue, int slot,
                                                             int itemCount)
        : inventory(&slots), data(CellValue::Data(itemValue)), value(itemValue), slotIndex(slot), count(itemCount)
    {
    }

    // Items have no circuit element, so replacing the slot's items is the whole job; the
    // remembered value and count describe the stack the dialog was opened for.
    void InventorySettingEditHandler::Apply(int setting) const
    {
        // Every item of the stack takes the new setting: a stack is one kind of item.
        EditedValues::ReplaceSlotItems(*inventory, slotIndex, value, count,
                                       (CircuitSetting::Set(data, setting) << 14) | (value & 0x3FFF));
    }

    void CircuitSettingEditBehaviour::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        // The namespace is spelled out because the accessor of the same name hides the type inside
        // this class.
        circuits = Container()->FindSubsystem<Game::CircuitSubsystem>(true);
    }

    std::span<const int> CircuitSettingEditBehaviour::HandledBlocks() const
    {
        // The array is static because the returned span does not own its elements; a local array
        // would be gone once the method returns.
        static const int contents[] = {CircuitSetting::Content};
        return contents;
    }

    namespace
    {
        // One template serves both handlers, as it needs nothing but their Apply. The callback
        // keeps its own copy, so the temporary passed in may end with the call.
        template <class Handler> void ShowSettingDialog(PlayerComponent& player, int value, Handler handler)
        {
            auto dialog = std::make_shared<SettingDialog>(CircuitSetting::Get(CellValue::Data(value)),
                                                          [handler](std::int32_t setting) { handler.Apply(setting); });
            PlayerGuiComponent* gui = player.PlayerGui();
            DialogManager::ShowDialog(gui != nullptr ? gui->GuiRoot() : nullptr, dialog);
        }
    } // namespace

    bool CircuitSettingEditBehaviour::OnEditInventoryItem(InventorySlots& inventory, int slotIndex,
                                                          PlayerComponent& player)
    {
        // Value and count are read now, because the slot may hold something else by the time the
        // player confirms.
        const int value = inventory.GetSlotValue(slotIndex);
        const int count = inventory.GetSlotCount(slotIndex);
        ShowSettingDialog(player, value, InventorySettingEditHandler(inventory, value, slotIndex, count));
        return true;
    }

    bool CircuitSettingEditBehaviour::OnEditBlock(int x, int y, int z, int value, PlayerComponent& player)
    {
        ShowSettingDialog(player, value, BlockSettingEditHandler(*this, value, x, y, z));
        return true;
    }
} // namespace Game
