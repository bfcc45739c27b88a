/*
 * Saves and loads the records that cells and items carry, hands out item ids and forgets records
 * of items that are gone. It handles keys, ids and the scanner subscription, while the derived
 * class holds the records and is reached through the virtual methods. Load subscribes to the item
 * scanner, whose scans then drive the clean-up until Dispose ends the subscription.
 */
#include "game/subsystems/blocks/containers/EditableDataBehaviourSubsystem.h"

#include <charconv>
#include <set>

#include "engine/core/Exceptions.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockType.h"
#include "game/subsystems/world/ItemScannerSubsystem.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    namespace
    {
        const std::string& TextOf(const Entities::ValueTree& section, const std::string& key)
        {
            return section.GetValue<std::string>(key);
        }
    } // namespace

    void EditableDataStore::SetDropItemId(BlockDropEntry& drop, int id)
    {
        drop.Value = WithItemId(drop.Value, id);
    }

    void EditableDataStore::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        // Load can run again on the same object; without this the old callback would stay
        // registered beside the new one.
        if (subscribed)
            scanner->ItemsScanned.Remove(scanToken);
        // Cleared before LoadRecords, which can throw: a later Dispose then doesn't remove a token
        // already given back.
        subscribed = false;
        scanner = Container()->FindSubsystem<ItemScannerSubsystem>(true);
        LoadRecords(values);
        scanToken =
            scanner->ItemsScanned.Add([this](std::span<const ScannedItemData> items) { GarbageCollectItems(items); });
        subscribed = true;
    }

    void EditableDataStore::LoadRecords(const Entities::ValueTree& values)
    {
        // Both sections are gathered first and handed over together at the end, so a bad key in
        // the second can't leave half the records replaced. A missing section gives an empty list
        // and so clears its records.
        std::vector<std::pair<Engine::Point3, std::string>> blocks;
        std::vector<std::pair<int, std::string>> items;
        if (const Entities::ValueTree* section = values.FindTree(BlocksKey))
            for (const std::string& key : section->Keys())
            {
                Engine::Point3 cell;
                if (!Engine::ValueTextConverter::TryFromText(key, cell))
                    throw Engine::FormatException("Saved block record: \"" + key + "\" is not a cell x,y,z");
                blocks.emplace_back(cell, TextOf(*section, key));
            }
        if (const Entities::ValueTree* section = values.FindTree(ItemsKey))
            for (const std::string& key : section->Keys())
            {
                int id = 0;
                // from_chars stops at the first character that is no digit, so the end is compared
                // too: "12a" would otherwise pass as 12.
                auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
                if (error != std::errc() || end != key.data() + key.size() || id < 0 || id > MaxItemId)
                    throw Engine::FormatException("Saved item record: \"" + key + "\" is not an item id 0..999");
                items.emplace_back(id, TextOf(*section, key));
            }
        ReplaceRecords(std::move(blocks), std::move(items));
    }

    void EditableDataStore::Save(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Save(values);
        auto blocks = std::make_shared<Entities::ValueTree>();
        for (auto& [cell, text] : SavedBlockRecords())
            blocks->SetValue(Engine::ValueTextConverter::ToText(cell), std::move(text));
        auto items = std::make_shared<Entities::ValueTree>();
        for (auto& [id, text] : SavedItemRecords())
            items->SetValue(std::to_string(id), std::move(text));
        values.SetValue(BlocksKey, std::move(blocks));
        values.SetValue(ItemsKey, std::move(items));
    }

    void EditableDataStore::Dispose()
    {
        // The callback holds this object's pointer and must be gone before the object is. The flag
        // lets Dispose run before any Load, or twice.
        if (subscribed)
        {
            scanner->ItemsScanned.Remove(scanToken);
            subscribed = false;
        }
        BlockBehaviourSubsystem::Dispose();
    }

    int EditableDataStore::FindFreeItemId() const
    {
        // Starts at 1 because 0 is the answer for no free id. With 1, 2 and 4 held the result is
        // 3.
        for (int id = 1; id <= MaxItemId; ++id)
            if (!HasItemRecord(id))
                return id;
        return 0;
    }

    void EditableDataStore::GarbageCollectItems(std::span<const ScannedItemData> scanned)
    {
        std::set<int> carried;
        // Other contents are skipped: their data bits aren't record ids and could keep a dead
        // record alive by chance.
        for (const ScannedItemData& item : scanned)
            if (CellValue::Content(item.Value) == content)
                carried.insert(ItemId(item.Value));
        // ItemRecordIds returns a separate list, so removing records inside the loop doesn't
        // disturb the iteration.
        for (int id : ItemRecordIds())
            if (carried.count(id) == 0)
                RemoveItemRecord(id);
    }
} // namespace Game
