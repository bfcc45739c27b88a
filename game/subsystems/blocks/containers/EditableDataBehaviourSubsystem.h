#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/math/Point3.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class ItemScannerSubsystem;
    struct ScannedItemData;

    // What the record store does whatever its records are: the saved sections, the item ids and the
    // scanner that tells which item records are still carried.
    class EditableDataStore : public BlockBehaviourSubsystem
    {
    public:
        static constexpr const char* BlocksKey = "Blocks";
        static constexpr const char* ItemsKey = "Items";
        static constexpr int MaxItemId = 999;

        int Content() const { return content; }
        std::span<const int> HandledBlocks() const override { return {&content, 1}; }

        // The base's, then the item scanner (required) and both saved sections.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;
        void Dispose() override;

        // Replaces the records held with the two saved sections of the values: cells keyed by their
        // text form "x,y,z", items by their id in decimal. A key that is neither is a format error and
        // leaves the records as they were; the record texts are read as the record type reads them.
        void LoadRecords(const Entities::ValueTree& values);
        // The smallest id 1..999 that no item record holds; 0 when all are taken.
        int FindFreeItemId() const;
        // Forgets the item records whose id no scanned item of the content carries any more.
        void GarbageCollectItems(std::span<const ScannedItemData> scanned);

        // The record id an item value carries (its whole data field), and the value with another id.
        static int ItemId(int value) { return static_cast<int>(static_cast<std::uint32_t>(value) >> 14); }
        static int WithItemId(int value, int id) { return (value & 0x3FFF) | (id << 14); }

    protected:
        explicit EditableDataStore(int content) : content(content) {}

        // The drop keeps its content and light; its data becomes the id.
        static void SetDropItemId(BlockDropEntry& drop, int id);

        struct PointOrder
        {
            bool operator()(const Engine::Point3& a, const Engine::Point3& b) const
            {
                return std::tie(a.X, a.Y, a.Z) < std::tie(b.X, b.Y, b.Z);
            }
        };

        // The record type's side: reading a record text into a new record, writing every record as
        // text, and the item ids held.
        virtual void ReplaceRecords(std::vector<std::pair<Engine::Point3, std::string>> blocks,
                                    std::vector<std::pair<int, std::string>> items) = 0;
        virtual std::vector<std::pair<Engine::Point3, std::string>> SavedBlockRecords() const = 0;
        virtual std::vector<std::pair<int, std::string>> SavedItemRecords() const = 0;
        virtual bool HasItemRecord(int id) const = 0;
        virtual std::vector<int> ItemRecordIds() const = 0;
        virtual void RemoveItemRecord(int id) = 0;

    private:
        int content;
        ItemScannerSubsystem* scanner = nullptr;
        std::uint64_t scanToken = 0;
        bool subscribed = false;
    };

    // The handler base of a content whose cells and items carry a record the player edits (a table,
    // a sequence): a placed block keeps its record by cell, an item by the id in its data bits
    // (value >> 14). Placing an item gives the cell a copy of the item's record; harvesting a cell
    // gives the drop a new id with a copy of the cell's record; removing the cell forgets its record.
    // Records are never shared between a cell and an item. T is copied with Copy() and read and
    // written with LoadString(text) and SaveString().
    template <typename T> class EditableDataBehaviourSubsystem : public EditableDataStore
    {
    public:
        T* GetBlockData(const Engine::Point3& cell) const
        {
            auto it = blockData.find(cell);
            return it == blockData.end() ? nullptr : it->second.get();
        }
        // Null forgets the cell's record.
        void SetBlockData(const Engine::Point3& cell, std::unique_ptr<T> record)
        {
            if (record)
                blockData[cell] = std::move(record);
            else
                blockData.erase(cell);
        }
        T* GetItemData(int id) const
        {
            auto it = itemData.find(id);
            return it == itemData.end() ? nullptr : it->second.get();
        }
        // Keeps the record under a free id (0 when all 999 are taken) and gives that id.
        int StoreItemDataAtUniqueId(std::unique_ptr<T> record)
        {
            const int id = FindFreeItemId();
            itemData[id] = std::move(record);
            return id;
        }
        int BlockRecordCount() const { return static_cast<int>(blockData.size()); }
        int ItemRecordCount() const { return static_cast<int>(itemData.size()); }

        void OnItemPlaced(int x, int y, int z, BlockPlacement&, int itemValue) override
        {
            if (const T* record = GetItemData(ItemId(itemValue)))
                blockData[Engine::Point3(x, y, z)] = std::make_unique<T>(record->Copy());
        }
        void OnItemHarvested(int x, int y, int z, int, BlockDropEntry& drop, int&) override
        {
            const T* record = GetBlockData(Engine::Point3(x, y, z));
            if (record == nullptr)
                return;
            const int id = FindFreeItemId();
            itemData[id] = std::make_unique<T>(record->Copy());
            SetDropItemId(drop, id);
        }
        void OnBlockRemoved(int, int, int x, int y, int z) override { blockData.erase(Engine::Point3(x, y, z)); }

    protected:
        explicit EditableDataBehaviourSubsystem(int content) : EditableDataStore(content) {}

        void ReplaceRecords(std::vector<std::pair<Engine::Point3, std::string>> blocks,
                            std::vector<std::pair<int, std::string>> items) override
        {
            std::map<Engine::Point3, std::unique_ptr<T>, PointOrder> newBlocks;
            std::map<int, std::unique_ptr<T>> newItems;
            for (auto& [cell, text] : blocks)
                newBlocks[cell] = Read(text);
            for (auto& [id, text] : items)
                newItems[id] = Read(text);
            blockData = std::move(newBlocks);
            itemData = std::move(newItems);
        }
        std::vector<std::pair<Engine::Point3, std::string>> SavedBlockRecords() const override
        {
            std::vector<std::pair<Engine::Point3, std::string>> saved;
            for (const auto& [cell, record] : blockData)
                saved.emplace_back(cell, record->SaveString());
            return saved;
        }
        std::vector<std::pair<int, std::string>> SavedItemRecords() const override
        {
            std::vector<std::pair<int, std::string>> saved;
            for (const auto& [id, record] : itemData)
                saved.emplace_back(id, record->SaveString());
            return saved;
        }
        bool HasItemRecord(int id) const override { return itemData.count(id) != 0; }
        std::vector<int> ItemRecordIds() const override
        {
            std::vector<int> ids;
            for (const auto& entry : itemData)
                ids.push_back(entry.first);
            return ids;
        }
        void RemoveItemRecord(int id) override { itemData.erase(id); }

    private:
        static std::unique_ptr<T> Read(const std::string& text)
        {
            auto record = std::make_unique<T>();
            record->LoadString(text);
            return record;
        }

        std::map<Engine::Point3, std::unique_ptr<T>, PointOrder> blockData;
        std::map<int, std::unique_ptr<T>> itemData;
    };
} // namespace Game
