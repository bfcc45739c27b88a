// The record store of the editable blocks, on the truth table's handler: records copied (never
// shared) between a cell and an item when a block is placed or harvested, the item ids 1..999 and
// what happens when they run out, forgetting item records no scanned item carries, and the two saved
// sections.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/circuits/GateBlocks.h"
#include "game/subsystems/blocks/circuits/CircuitDataEditBehaviours.h"
#include "game/subsystems/world/ItemScannerSubsystem.h"
#include "game/terrain/CellValue.h"

namespace EditableDataTests
{
    using namespace Game;
    using Engine::Point3;

    namespace
    {
        constexpr int Content = TruthTableBlock::Index;

        std::unique_ptr<NibbleTable> Table(const char* hex)
        {
            auto table = std::make_unique<NibbleTable>();
            table->LoadHex(hex);
            return table;
        }

        int Item(int id, int light = 0)
        {
            return CellValue::Make(Content, light, id);
        }

        ScannedItemData Scanned(int value)
        {
            ScannedItemData item;
            item.Value = value;
            item.Count = 1;
            return item;
        }
    } // namespace

    TEST(EditableDataTest, PlacingAndHarvestingCopyTheRecordBetweenItemAndCell)
    {
        NibbleTableBehaviourSubsystem tables;
        EXPECT_EQ(tables.Content(), Content);
        ASSERT_EQ(tables.HandledBlocks().size(), 1u);
        EXPECT_EQ(tables.HandledBlocks()[0], Content);
        const int id = tables.StoreItemDataAtUniqueId(Table("12"));
        EXPECT_EQ(id, 1);

        // Placed, the cell gets a copy; the placement itself is not changed.
        BlockPlacement placement{CellValue::Make(Content, 0, 0x24), CellFace(1, 2, 3, 4)};
        tables.OnItemPlaced(1, 2, 3, placement, Item(id));
        EXPECT_EQ(placement.Value, CellValue::Make(Content, 0, 0x24));
        ASSERT_NE(tables.GetBlockData(Point3(1, 2, 3)), nullptr);
        EXPECT_NE(tables.GetBlockData(Point3(1, 2, 3)), tables.GetItemData(id));
        tables.GetBlockData(Point3(1, 2, 3))->Data[0] = 9;
        EXPECT_EQ(tables.GetItemData(id)->SaveHex(), "12") << "editing the cell leaves the item's record";

        // Harvested, the drop keeps content and light and takes a new id with a copy of the cell's.
        BlockDropEntry drop{Item(0, 5), 1};
        int newValue = 0;
        tables.OnItemHarvested(1, 2, 3, CellValue::Make(Content, 0, 0x24), drop, newValue);
        EXPECT_EQ(CellValue::Content(drop.Value), Content);
        EXPECT_EQ(CellValue::Light(drop.Value), 5);
        EXPECT_EQ(CellValue::Data(drop.Value), 2);
        EXPECT_EQ(tables.GetItemData(2)->SaveHex(), "92");
        tables.OnBlockRemoved(CellValue::Make(Content, 0, 0x24), 0, 1, 2, 3);
        EXPECT_EQ(tables.GetBlockData(Point3(1, 2, 3)), nullptr);
        EXPECT_EQ(tables.GetItemData(2)->SaveHex(), "92");

        // An item without a record places a cell without one; a cell without one drops the item as it is.
        tables.OnItemPlaced(4, 2, 3, placement, Item(77));
        EXPECT_EQ(tables.GetBlockData(Point3(4, 2, 3)), nullptr);
        BlockDropEntry plain{Item(0), 1};
        tables.OnItemHarvested(4, 2, 3, CellValue::Make(Content, 0, 0), plain, newValue);
        EXPECT_EQ(plain.Value, Item(0));
        EXPECT_EQ(tables.ItemRecordCount(), 2);
    }

    TEST(EditableDataTest, ItemIdsRunFrom1To999AndThenAllFallOnId0)
    {
        NibbleTableBehaviourSubsystem tables;
        EXPECT_EQ(tables.FindFreeItemId(), 1);
        for (int i = 1; i <= 999; ++i)
            ASSERT_EQ(tables.StoreItemDataAtUniqueId(Table("1")), i);
        EXPECT_EQ(tables.FindFreeItemId(), 0);
        EXPECT_EQ(tables.StoreItemDataAtUniqueId(Table("A")), 0);
        EXPECT_EQ(tables.StoreItemDataAtUniqueId(Table("B")), 0);
        EXPECT_EQ(tables.GetItemData(0)->SaveHex(), "B");
        // A freed id is the next one given.
        tables.GarbageCollectItems(std::vector<ScannedItemData>{});
        EXPECT_EQ(tables.ItemRecordCount(), 0);
        EXPECT_EQ(tables.FindFreeItemId(), 1);
    }

    TEST(EditableDataTest, AnItemRecordLastsWhileAScannedItemOfTheContentCarriesItsId)
    {
        NibbleTableBehaviourSubsystem tables;
        const int a = tables.StoreItemDataAtUniqueId(Table("1"));
        const int b = tables.StoreItemDataAtUniqueId(Table("2"));
        const int c = tables.StoreItemDataAtUniqueId(Table("3"));
        // Another content's item with the same data does not keep a record.
        const std::vector<ScannedItemData> scanned{Scanned(Item(a)), Scanned(CellValue::Make(3, 0, b)),
                                                   Scanned(Item(c, 7))};
        tables.GarbageCollectItems(scanned);
        EXPECT_NE(tables.GetItemData(a), nullptr);
        EXPECT_EQ(tables.GetItemData(b), nullptr);
        EXPECT_NE(tables.GetItemData(c), nullptr);
        tables.GarbageCollectItems(std::vector<ScannedItemData>{Scanned(Item(c))});
        EXPECT_EQ(tables.GetItemData(a), nullptr);
        EXPECT_EQ(tables.ItemRecordCount(), 1);
    }

    TEST(EditableDataTest, CellsAndItemsAreSavedInTwoSectionsAndLoadBack)
    {
        NibbleSequenceBehaviourSubsystem banks;
        auto bank = std::make_unique<NibbleSequence>();
        bank->Set(2, 10);
        bank->Extra = 3;
        banks.SetBlockData(Point3(-4, 70, 12), std::move(bank));
        auto carried = std::make_unique<NibbleSequence>();
        carried->Set(0, 15);
        const int id = banks.StoreItemDataAtUniqueId(std::move(carried));

        Entities::ValueTree saved;
        banks.Save(saved);
        const Entities::ValueTree& blocks = saved.GetTree(EditableDataStore::BlocksKey);
        const Entities::ValueTree& items = saved.GetTree(EditableDataStore::ItemsKey);
        ASSERT_EQ(blocks.Keys(), std::vector<std::string>{"-4,70,12"});
        EXPECT_EQ(blocks.GetValue<std::string>("-4,70,12"), "00A;3");
        ASSERT_EQ(items.Keys(), std::vector<std::string>{std::to_string(id)});
        EXPECT_EQ(items.GetValue<std::string>(std::to_string(id)), "F;0");

        NibbleSequenceBehaviourSubsystem loaded;
        loaded.StoreItemDataAtUniqueId(std::make_unique<NibbleSequence>());
        loaded.LoadRecords(saved);
        ASSERT_NE(loaded.GetBlockData(Point3(-4, 70, 12)), nullptr);
        EXPECT_EQ(loaded.GetBlockData(Point3(-4, 70, 12))->SaveString(), "00A;3");
        EXPECT_EQ(loaded.GetItemData(id)->SaveString(), "F;0");
        EXPECT_EQ(loaded.ItemRecordCount(), 1) << "loading replaces what was held";

        // A key that is no cell or no item id is a format error that keeps what was loaded.
        for (auto [section, key] :
             {std::pair{EditableDataStore::BlocksKey, "1,2"}, std::pair{EditableDataStore::BlocksKey, "x,1,2"},
              std::pair{EditableDataStore::ItemsKey, "1000"}, std::pair{EditableDataStore::ItemsKey, "-1"},
              std::pair{EditableDataStore::ItemsKey, "3a"}})
        {
            Entities::ValueTree bad;
            auto tree = std::make_shared<Entities::ValueTree>();
            tree->SetValue(key, std::string("1"));
            bad.SetValue(section, tree);
            EXPECT_THROW(loaded.LoadRecords(bad), Engine::FormatException) << key;
            EXPECT_EQ(loaded.BlockRecordCount(), 1) << key;
            EXPECT_EQ(loaded.ItemRecordCount(), 1) << key;
        }
    }
} // namespace EditableDataTests
