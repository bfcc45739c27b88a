// The 4-bit level handlers in a world of every subsystem with the game's block table: the battery's
// level (kept as 15 - level in data bits 0-3), the push button's in data bits 3-6 and the switch's in
// data bits 4-7. The number shown, the number stored, a placed battery, switch and button taking
// their level, stacks edited whole, a cell that changed while the dialog was open.
#include "tests/game/support/ChestTemplate.h"
#include "tests/game/support/WorldGlTest.h"

#include "entity/EntityContainer.h"
#include "game/blocks/circuits/SwitchBlocks.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/subsystems/blocks/circuits/AdjustableLevelBehaviourSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/circuits/NibbleValueEditBehaviourSubsystem.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace NibbleValueEditGlTests
{
    using namespace Game;

    namespace
    {
        constexpr int Battery = NibbleValueEditBehaviourSubsystem::BatteryContent;
        constexpr int Upper = UpperNibbleValueEditBehaviourSubsystem::UpperNibbleContent;
        constexpr int Adjustable = AdjustableLevelBehaviourSubsystem::AdjustableContent;
        constexpr int Granite = 3;

        class NibbleValueEditGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                auto names = GameTests::AllWorldSubsystems();
                // The three handlers are added by name to the common list, because the loop below
                // has to find one of each.
                names.push_back("NibbleValueEditBehaviourSubsystem");
                names.push_back("UpperNibbleValueEditBehaviourSubsystem");
                names.push_back("AdjustableLevelBehaviourSubsystem");
                world = GameTests::BuildWorld(names, "data:Worlds/Levels", GameTests::ChestTemplate);
                terrainSubsystem = world->FindSubsystem<TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                circuits = world->FindSubsystem<CircuitSubsystem>(true);
                // The upper and the adjustable handler both derive from the battery's class, so a
                // cast to that class succeeds for all three. The derived classes are tried first;
                // with the base class first, their pointers would stay null and batteryLevels
                // would end up with whichever handler came last.
                for (const auto& subsystem : world->Subsystems())
                {
                    if (auto* upper = dynamic_cast<UpperNibbleValueEditBehaviourSubsystem*>(subsystem.get()))
                        upperLevels = upper;
                    else if (auto* adjustable = dynamic_cast<AdjustableLevelBehaviourSubsystem*>(subsystem.get()))
                        adjustableLevels = adjustable;
                    else if (auto* levels = dynamic_cast<NibbleValueEditBehaviourSubsystem*>(subsystem.get()))
                        batteryLevels = levels;
                }
                // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on
                // to use a null handler.
                ASSERT_NE(batteryLevels, nullptr);
                ASSERT_NE(upperLevels, nullptr);
                ASSERT_NE(adjustableLevels, nullptr);
                GameTests::FillFloor(*terrain, 1, 10, Granite);
            }

            static constexpr int X = 3;
            static constexpr int Y = 10;
            static constexpr int Z = 4;
            CircuitSubsystem* circuits = nullptr;
            NibbleValueEditBehaviourSubsystem* batteryLevels = nullptr;
            // Held as base class pointers, so the tests can put all three handlers into one table
            // and reach the derived behaviour through the same calls.
            NibbleValueEditBehaviourSubsystem* upperLevels = nullptr;
            NibbleValueEditBehaviourSubsystem* adjustableLevels = nullptr;
        };
    } // namespace

    TEST_F(NibbleValueEditGlTest, EachHandlerServesItsContent)
    {
        auto* registry = world->FindSubsystem<BlockBehaviourRegistry>(true);
        // The registry must list the handler under its content, and the handler must name that
        // same content itself; the two could drift apart if one of them changed.
        for (auto [content, handler] : {std::pair{Battery, batteryLevels}, std::pair{Upper, upperLevels},
                                        std::pair{Adjustable, adjustableLevels}})
        {
            const auto& handlers = registry->GetBlockBehaviors(content);
            EXPECT_NE(std::find(handlers.begin(), handlers.end(), handler), handlers.end()) << content;
            EXPECT_EQ(handler->Content(), content);
        }
    }

    // Shown is 15 minus the field, and Stored puts 15 minus the number back into it. For battery
    // data 0x3F0 | 6 the dialog shows 15 - 6 = 9, and entering 2 stores 13 with 0x3F0 kept.
    // Entering 17 counts as 1 and stores 14.
    TEST_F(NibbleValueEditGlTest, TheNumberIsShownAndStoredInvertedInItsOwnBits)
    {
        struct Case
        {
            NibbleValueEditBehaviourSubsystem* Handler;
            int Data, Shown, Number, Stored;
        };
        // Stored bits 0 show 15 and 15 show 0; the other bits stay; only the low 4 bits of a number count.
        for (const Case& c : {Case{batteryLevels, 0, 15, 0, 15}, Case{batteryLevels, 15, 0, 15, 0},
                              Case{batteryLevels, 0x3F0 | 6, 9, 2, 0x3F0 | 13}, Case{batteryLevels, 0, 15, 17, 14},
                              Case{upperLevels, 0, 15, 0, 15 << 3}, Case{upperLevels, 15 << 3, 0, 15, 0},
                              Case{upperLevels, 0x787 | (4 << 3), 11, 1, 0x787 | (14 << 3)},
                              Case{adjustableLevels, 0, 15, 0, 15 << 4}, Case{adjustableLevels, 0xF0, 0, 15, 0},
                              Case{adjustableLevels, 0x30F | (2 << 4), 13, 5, 0x30F | (10 << 4)}})
        {
            // Both calls work on the data alone, with no cell or slot involved, so the bit
            // arithmetic is checked here apart from the writing back.
            EXPECT_EQ(c.Handler->Shown(c.Data), c.Shown) << c.Data;
            EXPECT_EQ(c.Handler->Stored(c.Data, c.Number), c.Stored) << c.Data << " " << c.Number;
        }
    }

    TEST_F(NibbleValueEditGlTest, APlacedBatteryTakesItsLevel)
    {
        const int value = CellValue::Make(Battery, 0, 0);
        terrain->WriteCellUnchecked(X, Y, Z, value);
        const int modifications = terrain->ChunkAtCell(X, Z)->ModificationCounter;
        // The value passed along is what the cell held when the dialog opened. Level 6 is stored
        // as 15 - 6 = 9, which is the data expected below.
        batteryLevels->ApplyToCell(X, Y, Z, value, 6);
        EXPECT_EQ(CellValue::WithLight(terrain->ReadCell(X, Y, Z), 0), CellValue::Make(Battery, 0, 9));
        EXPECT_EQ(terrain->ChunkAtCell(X, Z)->ModificationCounter, modifications + 1);
        // The same number again changes nothing.
        batteryLevels->ApplyToCell(X, Y, Z, CellValue::Make(Battery, 0, 9), 6);
        EXPECT_EQ(terrain->ChunkAtCell(X, Z)->ModificationCounter, modifications + 1);
    }

    TEST_F(NibbleValueEditGlTest, APlacedSwitchAndButtonTakeTheLevelChosenAndKeepTheirOtherBits)
    {
        // Switched on, with 4 in data bits 1-3 and zeros in the level bits 4-7, so the neighbours
        // below the level field are in use and a shift that is off by one would damage them.
        const int on = SwitchBlock::SetOn(CellValue::Make(SwitchBlock::Index, 0, 4 << 1), true);
        terrain->WriteCellUnchecked(X, Y, Z, on);
        adjustableLevels->ApplyToCell(X, Y, Z, on, 5);
        const int lever = terrain->ReadCell(X, Y, Z);
        // GetLevel returns the level as chosen, not the inverted field: 5 is stored as 10 in bits
        // 4-7 and read back as 5. This ties the handler's inversion to the one in the block.
        EXPECT_EQ(SwitchBlock::GetLevel(CellValue::Data(lever)), 5);
        EXPECT_TRUE(SwitchBlock::IsOn(lever));
        EXPECT_EQ((CellValue::Data(lever) >> 1) & 7, 4);

        // The 2 lies in data bits 0-2, right below the button's level field. Level 9 is stored as
        // 6 << 3 = 48, so the data becomes 50 and its low three bits still give 2.
        const int button = CellValue::Make(ButtonBlock::Index, 0, 2);
        terrain->WriteCellUnchecked(X + 1, Y, Z, button);
        upperLevels->ApplyToCell(X + 1, Y, Z, button, 9);
        const int pressed = terrain->ReadCell(X + 1, Y, Z);
        EXPECT_EQ(ButtonBlock::GetLevel(CellValue::Data(pressed)), 9);
        EXPECT_EQ(CellValue::Data(pressed) & 7, 2);
    }

    TEST_F(NibbleValueEditGlTest, ACellThatChangedWhileTheDialogWasOpenIsLeftAlone)
    {
        const int value = CellValue::Make(Upper, 0, 0);
        terrain->WriteCellUnchecked(X, Y, Z, 0);
        // The cell is empty while the value names a button, so writing here would bring back a
        // block that is gone.
        upperLevels->ApplyToCell(X, Y, Z, value, 3);
        EXPECT_EQ(terrain->ReadCell(X, Y, Z), 0);
        // The same block as the value, but with light 5 instead of 0. Light does not count as a
        // change, so the edit goes through, and level 3 is stored as 15 - 3 = 12 in bits 3-6.
        terrain->WriteCellUnchecked(X, Y, Z, CellValue::Make(Upper, 5, 0));
        upperLevels->ApplyToCell(X, Y, Z, value, 3);
        EXPECT_EQ(CellValue::WithLight(terrain->ReadCell(X, Y, Z), 0), CellValue::Make(Upper, 0, 12 << 3));
    }

    TEST_F(NibbleValueEditGlTest, AStackOfItemsIsEditedWhole)
    {
        auto chest = GameTests::CreateEntity(*world, "Chest");
        auto* inventory = chest->FindComponent<PlainSlotInventory>(true);
        struct Case
        {
            int Count, Data, Number, ExpectedData;
        };
        // Number 4 stores 11 and number 0 stores 15. In the last case 8 stores 7, which the items
        // already have, so the stack has to come out as it went in.
        for (const Case& c : {Case{5, 0, 4, 11}, Case{1, 3, 0, 15}, Case{3, 7, 8, 7}})
        {
            const int value = CellValue::Make(Battery, 0, c.Data);
            // Empties the slot by asking for more than it holds, so a stack from the case before
            // cannot mix with the new one.
            inventory->RemoveSlotItems(2, 100);
            inventory->AddSlotItems(2, value, c.Count);
            batteryLevels->ApplyToSlot(*inventory, 2, value, c.Count, c.Number);
            EXPECT_EQ(inventory->GetSlotValue(2), CellValue::Make(Battery, 0, c.ExpectedData)) << c.Data;
            EXPECT_EQ(inventory->GetSlotCount(2), c.Count);
        }
        // Three adjustable blocks edited to a new level stay three.
        const int adjustable = CellValue::Make(Adjustable, 0, 0);
        inventory->RemoveSlotItems(2, 100);
        inventory->AddSlotItems(2, adjustable, 3);
        // Level 7 is stored as 15 - 7 = 8 in bits 4-7. The handler is given the full count of
        // three, and all three must come back with the new data.
        adjustableLevels->ApplyToSlot(*inventory, 2, adjustable, 3, 7);
        EXPECT_EQ(inventory->GetSlotValue(2), CellValue::Make(Adjustable, 0, 8 << 4));
        EXPECT_EQ(inventory->GetSlotCount(2), 3);
        // A slot that holds something else by now keeps it.
        inventory->RemoveSlotItems(2, 100);
        // Four pieces of granite, the same count as the call below passes for the battery, so a
        // check of the count alone would not notice the exchange; the slot's value has to be
        // compared.
        inventory->AddSlotItems(2, CellValue::Make(Granite, 0, 0), 4);
        batteryLevels->ApplyToSlot(*inventory, 2, CellValue::Make(Battery, 0, 0), 4, 1);
        EXPECT_EQ(inventory->GetSlotValue(2), CellValue::Make(Granite, 0, 0));
    }
} // namespace NibbleValueEditGlTests
