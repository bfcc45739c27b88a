/*
 * Keeps the active slot and the number of usable bar slots consistent on top of the slot row that
 * SlotInventory stores. Both setters clamp what they are given, and a change of the visible count
 * also re-clamps the active index and may throw items out into the world. Load and Save let the
 * base handle the slots and then add the active index; the visible count is not saved here.
 */
#include "game/components/inventories/PlayerInventory.h"

#include <algorithm>

#include "engine/math/Matrix.h"
#include "entity/Entity.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/FrameComponent.h"

namespace Game
{
    namespace
    {
        constexpr const char* ActiveSlotIndexKey = "ActiveSlotIndex";
    }

    void PlayerInventory::ActiveSlotIndex(int value)
    {
        activeSlotIndex = value < 0 ? 0 : std::min(value, VisibleSlotsCount() - 1);
    }

    void PlayerInventory::VisibleSlotsCount(int value)
    {
        value = std::clamp(value, 0, BarSlotsCount);
        if (value == visibleSlotsCount)
            return;
        visibleSlotsCount = value;
        // Clamped again against the count stored just above: with slot 7 active and the count
        // lowered to 5, slot 4 becomes active.
        ActiveSlotIndex(ActiveSlotIndex());
        auto* frame = Entity() ? Entity()->FindComponent<FrameComponent>() : nullptr;
        if (!frame)
            return;
        Engine::Vector3 position = frame->Position() + Engine::Vector3(0.0f, 0.5f, 0.0f);
        Engine::Vector3 velocity = 1.0f * Engine::Matrix::CreateFromQuaternion(frame->Rotation()).Forward();
        // Slots that were hidden before are visited too; an empty one drops nothing.
        for (int slot = visibleSlotsCount; slot < BarSlotsCount; ++slot)
            DropSlotItems(*this, slot, position, velocity);
    }

    int PlayerInventory::GetSlotCapacity(int slotIndex, int value) const
    {
        if (slotIndex >= VisibleSlotsCount() && slotIndex < BarSlotsCount)
            return 0;
        return BlockRegistry::Block(value)->MaxStacking;
    }

    void PlayerInventory::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        SlotInventory::Load(values, entities);
        ActiveSlotIndex(values.GetValue<int>(ActiveSlotIndexKey));
    }

    void PlayerInventory::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        SlotInventory::Save(values, ids);
        values.SetValue(ActiveSlotIndexKey, ActiveSlotIndex());
    }
} // namespace Game
