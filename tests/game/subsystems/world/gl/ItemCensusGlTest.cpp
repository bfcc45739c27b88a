// The census of the items held outside the terrain: the inventories' slots, dropped items,
// projectiles and the blocks of moving sets listed in that order; a listed stack replaced through
// the census, a slot keeping what it can hold of the new value; stacks that changed since the census
// left alone; and the census taken once a minute of real time, for listeners only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/Time.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ItemScannerSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/view/MovingBlocksSubsystem.h"
#include "tests/game/components/player/gl/MinerWorld.h"

namespace ItemCensusGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        // Contents numbers; CellValue::Make turns them into the values that slots, items and set
        // blocks hold.
        constexpr int Dirt = 2;
        constexpr int Sand = 7;
        constexpr int Planks = 5;

        // Takes world and inventory from MinerWorldTest and asks for the whole list of world
        // subsystems, because the census draws on dropped items, projectiles and moving sets
        // together.
        class ItemCensusGlTest : public GameTests::MinerWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override { return GameTests::AllWorldSubsystems(); }

            void SetUp() override
            {
                // Must come first, since the lookups below go through world.
                MinerWorldTest::SetUp();
                census = world->FindSubsystem<ItemScannerSubsystem>(true);
                dropped = world->FindSubsystem<DroppedItemSubsystem>(true);
                projectiles = world->FindSubsystem<ProjectileSubsystem>(true);
                moving = world->FindSubsystem<MovingBlocksSubsystem>(true);
            }

            // Borrowed from world, which owns the subsystems, so none is deleted here.
            ItemScannerSubsystem* census = nullptr;
            DroppedItemSubsystem* dropped = nullptr;
            ProjectileSubsystem* projectiles = nullptr;
            MovingBlocksSubsystem* moving = nullptr;
        };
    } // namespace

    // The steps build on each other: the stale-stack checks at the end need the replacements made
    // before them, so reordering them changes the expected answers.
    TEST_F(ItemCensusGlTest, EveryHolderIsListedAndEachStackReplacedThroughTheCensus)
    {
        const int dirt = CellValue::Make(Dirt, 0, 0), sand = CellValue::Make(Sand, 0, 0);
        const int planks = CellValue::Make(Planks, 0, 0);
        inventory->AddSlotItems(0, dirt, 5);
        inventory->AddSlotItems(1, sand, 2);
        // The reference is kept while more items are added and is read again after the
        // replacements, so the test relies on an item staying at its address.
        DroppedItem& lying = dropped->AddDroppedItem(sand, 3, Vector3(3.5f, 6.0f, 3.5f), std::nullopt, std::nullopt);
        // An emptied item is not listed.
        dropped->AddDroppedItem(dirt, 1, Vector3(4.5f, 6.0f, 3.5f), std::nullopt, std::nullopt).Value = 0;
        Projectile& flying =
            projectiles->AddProjectile(planks, Vector3(2.5f, 9.0f, 2.5f), Vector3(0, 0, 0), Vector3(0, 0, 0), nullptr);
        // Two blocks give two entries, indexed in the order they are passed: dirt is 0, sand is 1.
        MovingBlockSet* set = moving->AddMovingBlockSet(
            Vector3(6, 8, 6), Vector3(6, 8, 6), {{Engine::Point3(0, 0, 0), dirt}, {Engine::Point3(0, 1, 0), sand}},
            "lift", std::any());
        // Fatal, because the set is dereferenced further down.
        ASSERT_NE(set, nullptr);

        const std::vector<ScannedItemData>& items = census->GatherItems();
        // Cast to the base first: addresses are compared as void pointers, and a base part may lie
        // at another address than the whole object. asItem does the same for WorldItem.
        const void* slots = static_cast<InventorySlots*>(inventory);
        auto asItem = [](WorldItem& item) { return static_cast<const void*>(&item); };
        struct Listed
        {
            // What one entry should say. Index is the slot number for an inventory, the block's
            // index for a set, and 0 for a loose item.
            int Value;
            int Count;
            bool Slot;
            int Index;
            const void* Holder;
        };
        // Six entries: two slots, one dropped item, one projectile and two set blocks. The emptied
        // dirt item leaves no gap, so the projectile follows the lying sand directly.
        const Listed expected[] = {
            {dirt, 5, true, 0, slots},          {sand, 2, true, 1, slots},
            {sand, 3, false, 0, asItem(lying)}, {planks, 1, false, 0, asItem(flying)},
            {dirt, 1, false, 0, set},           {sand, 1, false, 1, set},
        };
        // Fatal, so that the loop never reads past the end of expected.
        ASSERT_EQ(items.size(), std::size(expected));
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            const ScannedItemData& item = items[i];
            EXPECT_EQ(item.Value, expected[i].Value) << i;
            EXPECT_EQ(item.Count, expected[i].Count) << i;
            EXPECT_EQ(item.SlotIndex, expected[i].Index) << i;
            // Takes the first holder pointer that is set; an entry without one gives null and
            // fails the comparison.
            const void* holder = item.Inventory ? static_cast<const void*>(item.Inventory)
                                 : item.Item    ? static_cast<const void*>(item.Item)
                                                : static_cast<const void*>(item.Set);
            EXPECT_EQ(holder, expected[i].Holder) << i;
            EXPECT_EQ(item.Inventory != nullptr, expected[i].Slot) << i;
        }
        // The second call returns the same vector, so a kept reference changes with the next
        // census; the replacements below work from a copy.
        EXPECT_EQ(&census->GatherItems(), &items) << "one list, refilled";

        // Five items into a value of which the slot holds three: three remain, two are lost.
        const std::vector<ScannedItemData> listed = items;
        BlockType& planksType = *BlockRegistry::Block(planks);
        const int savedStacking = planksType.MaxStacking;
        planksType.MaxStacking = 3;
        EXPECT_TRUE(census->ReplaceItem(listed[0], planks));
        // Put back at once because the registry's block type is shared beyond this test. The check
        // above is not fatal, so this runs even when it fails.
        planksType.MaxStacking = savedStacking;
        EXPECT_EQ(inventory->GetSlotValue(0), planks);
        EXPECT_EQ(inventory->GetSlotCount(0), 3);
        // Value 0 empties a slot; items in the world and a set's blocks take the new value.
        EXPECT_TRUE(census->ReplaceItem(listed[1], 0));
        EXPECT_EQ(inventory->GetSlotCount(1), 0);
        EXPECT_TRUE(census->ReplaceItem(listed[2], dirt));
        EXPECT_EQ(lying.Value, dirt);
        // Only the value changes; the count of 3 stays.
        EXPECT_EQ(lying.Count, 3);
        EXPECT_TRUE(census->ReplaceItem(listed[3], sand));
        EXPECT_EQ(flying.Value, sand);
        // Entry 5 is the set's block 1. Entry 4 is left alone for the checks on a bad index and a
        // removed set.
        EXPECT_TRUE(census->ReplaceItem(listed[5], planks));
        ASSERT_EQ(set->Blocks().size(), 2u);
        EXPECT_EQ(set->Blocks()[1].Value, planks);
        EXPECT_EQ(set->Blocks()[1].Offset, Engine::Point3(0, 1, 0));

        // Stacks that changed since the census are left as they are.
        EXPECT_FALSE(census->ReplaceItem(listed[0], sand)) << "the slot holds planks now";
        // The entry still says sand while the item holds dirt, and that mismatch refuses the
        // replacement.
        EXPECT_FALSE(census->ReplaceItem(listed[2], sand)) << "the item lies there as dirt now";
        EXPECT_EQ(lying.Value, dirt);
        ScannedItemData gone = listed[4];
        // The set has blocks 0 and 1 only. This must be tried before the set is removed, since
        // afterwards the answer is false instead of an exception.
        gone.SlotIndex = 7;
        EXPECT_THROW(census->ReplaceItem(gone, sand), Engine::IndexOutOfRangeException);
        moving->RemoveMovingBlockSet(set);
        EXPECT_FALSE(census->ReplaceItem(listed[4], sand)) << "the set was removed";
        ScannedItemData farSlot = listed[0];
        // The count is one past the last valid slot index.
        farSlot.SlotIndex = inventory->SlotsCount();
        EXPECT_THROW(census->ReplaceItem(farSlot, sand), Engine::IndexOutOfRangeException);
        EXPECT_FALSE(census->ReplaceItem(ScannedItemData{dirt, 1}, sand)) << "no holder";
    }

    // Moves the due time instead of waiting, and counts the calls that reach a listener.
    TEST_F(ItemCensusGlTest, TheCensusIsTakenOnceAMinuteOfRealTimeAndOnlyForListeners)
    {
        // The first census is due a minute after the world loaded.
        EXPECT_GT(census->NextCensusTime(), Engine::Time::RealTime() + 55.0);
        // The one filled slot is why the listener later sees exactly one entry.
        inventory->AddSlotItems(0, CellValue::Make(Dirt, 0, 0), 4);
        int censuses = 0;
        std::size_t listed = 0;
        auto token = census->ItemsScanned.Add(
            [&](std::span<const ScannedItemData> items)
            {
                ++censuses;
                listed = items.size();
            });
        // A zero step is enough, as the due time is compared with real time, not with the time
        // passed in.
        census->Update(0.0f);
        EXPECT_EQ(censuses, 0) << "not due yet";
        // Half a second in the past makes the census due at the next update.
        census->NextCensusTime(Engine::Time::RealTime() - 0.5);
        census->Update(0.0f);
        EXPECT_EQ(censuses, 1);
        EXPECT_EQ(listed, 1u);
        // The next one is due about 60 seconds on; the bound of 59 leaves a second for the test's
        // own running time.
        EXPECT_GT(census->NextCensusTime(), Engine::Time::RealTime() + 59.0);
        // The due time has just moved on, so a second update straight away takes no census.
        census->Update(0.0f);
        EXPECT_EQ(censuses, 1);

        // Without listeners the clock still moves on a minute.
        census->ItemsScanned.Remove(token);
        census->NextCensusTime(Engine::Time::RealTime() - 0.5);
        census->Update(0.0f);
        // Had the due time stayed in the past, this would fail.
        EXPECT_GT(census->NextCensusTime(), Engine::Time::RealTime() + 59.0);
        EXPECT_EQ(censuses, 1);
    }
} // namespace ItemCensusGlTests
