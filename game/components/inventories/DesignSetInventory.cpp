/*
 * Builds a list of item values from the design subsystem and answers slot queries from that list
 * alone. Load finds the subsystem and must run before FillSlots, which otherwise returns without
 * touching the list. The slots hold plain item values, so a change to the designs shows only after
 * FillSlots runs again. Processing dropped items is handed to a block behaviour when one accepts
 * them. The chosen set is kept as a bare pointer and looked up again whenever it is read.
 */
#include "game/components/inventories/DesignSetInventory.h"

#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/VoxelDesign.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/terrain/CellValue.h"

#include <algorithm>

namespace Game
{
    int DesignSetInventory::GetSlotValue(int slotIndex) const
    {
        return slotIndex >= 0 && slotIndex < SlotsCount() ? slots[static_cast<std::size_t>(slotIndex)] : 0;
    }

    int DesignSetInventory::GetSlotCount(int slotIndex) const
    {
        return GetSlotValue(slotIndex) != 0 ? UnlimitedCount : 0;
    }

    // With no handler the answer is 9999 rather than 0, so the slot still accepts the items and
    // ProcessSlotItems then uses them up.
    int DesignSetInventory::GetSlotProcessCapacity(int slotIndex, int value)
    {
        int capacity = 0;
        SlotInventory::FindProcessingHandler(*this, slotIndex, value, capacity);
        return capacity > 0 ? capacity : UnlimitedCount;
    }

    void DesignSetInventory::ProcessSlotItems(int slotIndex, int value, int count, int processCount,
                                              int& processedValue, int& processedCount)
    {
        int capacity = 0;
        if (BlockBehaviourSubsystem* handler = SlotInventory::FindProcessingHandler(*this, slotIndex, value, capacity))
        {
            // The handler is never given more than it said it could take: with a capacity of 4 and
            // a request for 10 it processes 4.
            handler->ProcessInventoryItem(*this, slotIndex, value, count, std::min(capacity, processCount),
                                          processedValue, processedCount);
            return;
        }
        processedValue = 0;
        processedCount = 0;
    }

    int DesignSetInventory::DesignItemValue(const VoxelDesign& design)
    {
        return CellValue::Make(DesignBlock::Index, 0,
                               DesignBlock::SetDesignData(0, design.Index, design.GetHeightCoverage(),
                                                          design.HasEffectBoxes()));
    }

    void DesignSetInventory::FillSlots()
    {
        if (!designs)
            return;
        // The old list is let go first: it only mirrors the designs and must not keep them.
        slots.clear();
        designs->CollectUnusedDesigns();
        // A chain is listed under its smallest index, from whichever member it is followed: a
        // design that a smaller one links to, or that links to a smaller one, is not listed again.
        std::vector<bool> covered(VoxelDesignSubsystem::SlotsCount, false);
        // A snapshot by index, taken after the collection, so the loop below sees just the designs
        // that survived it.
        std::vector<std::shared_ptr<VoxelDesign>> registered(VoxelDesignSubsystem::SlotsCount);
        for (int i = 0; i < VoxelDesignSubsystem::SlotsCount; ++i)
            registered[static_cast<std::size_t>(i)] = designs->GetDesign(i);
        for (int i = 0; i < VoxelDesignSubsystem::SlotsCount; ++i)
        {
            const std::shared_ptr<VoxelDesign>& design = registered[static_cast<std::size_t>(i)];
            if (!design)
                continue;
            bool first = !covered[static_cast<std::size_t>(i)];
            for (const auto& member : design->GetChain())
            {
                // Chain members that are not the registered design at their own index are passed
                // over, so they neither hide nor cover a listed one.
                const int m = member->Index;
                if (m < 0 || m >= VoxelDesignSubsystem::SlotsCount || registered[static_cast<std::size_t>(m)] != member)
                    continue;
                // Example: 3 links to 7. At i = 3 the member 7 is marked covered and 3 is listed;
                // at i = 7 the mark keeps 7 out.
                if (m < i)
                    first = false;
                else if (m > i)
                    covered[static_cast<std::size_t>(m)] = true;
            }
            if (first)
                slots.push_back(DesignItemValue(*design));
        }
    }

    Game::DesignSet* DesignSetInventory::DesignSet() const
    {
        if (!designSet || !designs)
            return nullptr;
        // The stored pointer is only compared with the sets that exist now and is not followed,
        // since its set may have been removed.
        for (const auto& set : designs->DesignSets())
            if (set.get() == designSet)
                return designSet;
        return nullptr;
    }

    void DesignSetInventory::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        designs = Container()->FindSubsystem<VoxelDesignSubsystem>(true);
        const std::string name = values.GetValue<std::string>(DesignSetNameKey);
        designSet = nullptr;
        for (const auto& set : designs->DesignSets())
            if (set->Name == name)
            {
                designSet = set.get();
                break;
            }
    }

    void DesignSetInventory::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        // Goes through the checked getter, so a set removed since it was chosen is saved as an
        // empty name.
        Game::DesignSet* set = DesignSet();
        values.SetValue(DesignSetNameKey, set ? set->Name : std::string());
    }
} // namespace Game
