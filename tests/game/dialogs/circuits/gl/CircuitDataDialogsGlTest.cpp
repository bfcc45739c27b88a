// The memory bank and truth table editors with their shipped layouts and the real widgets: rows,
// the whole text and the entry toggles editing one copy, the mode button, and OK and cancel; an
// item of either edited from an inventory slot.
#include "entity/Entity.h"
#include "game/blocks/circuits/GateBlocks.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/components/player/PlayerComponent.h"
#include "game/dialogs/circuits/MemoryBankDialog.h"
#include "game/dialogs/circuits/TruthTableDialog.h"
#include "game/screens/Screen.h"
#include "game/subsystems/blocks/circuits/CircuitDataEditBehaviours.h"
#include "game/terrain/CellValue.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/game/support/ChestTemplate.h"
#include "tests/game/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CircuitDataDialogsGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // Fixture that puts an empty screen under the editors. The tests type by setting a box's
        // text and then running a frame, in which the dialog reads the box into its working copy
        // and writes the copy back to the other boxes. The object handed to the dialog changes on
        // OK.
        class CircuitDataDialogsGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                ShowScreen(screen);
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
        };

        // Spells out the padding of expected texts, so that a cell's index can be read off as a
        // sum of lengths.
        std::string Zeros(std::size_t n)
        {
            return std::string(n, '0');
        }
    } // namespace

    TEST_F(CircuitDataDialogsGlTest, TheMemoryBanksRowsAndWholeTextEditOneCopy)
    {
        NibbleSequence bank;
        // Seventeen digits, split where the first row of sixteen ends: the last F is cell 16, the
        // first cell of row 1.
        bank.LoadString("0123456789ABCDEF"
                        "F");
        // This value is not part of the text, so the check after OK shows that editing the cells
        // leaves it alone.
        bank.Extra = 9;
        int completions = 0;
        auto dialog = std::make_shared<MemoryBankDialog>([&] { ++completions; }, bank);
        Show(dialog);
        Save(*Picture(), "dialog_memory_bank.png");
        EXPECT_TRUE(dialog->GridPanel().IsVisible());
        EXPECT_FALSE(dialog->TextPanel().IsVisible());
        EXPECT_EQ(dialog->Row(0).Text(), "0123456789ABCDEF");
        EXPECT_EQ(dialog->Row(1).Text(), "F" + Zeros(15));
        EXPECT_EQ(dialog->Row(15).Text(), Zeros(16));
        // The whole text stops at the last cell that is not zero, while a row is padded to its
        // sixteen characters.
        EXPECT_EQ(dialog->WholeText().Text(), "0123456789ABCDEFF");

        // A short whole text shows in the rows padded with zeros.
        dialog->WholeText().Text("12a" + Zeros(77) + "9");
        Frame();
        EXPECT_EQ(dialog->Row(0).Text(), "12A" + Zeros(13));
        EXPECT_EQ(dialog->Row(1).Text(), Zeros(16));
        EXPECT_EQ(dialog->Row(5).Text(), "9" + Zeros(15));
        EXPECT_EQ(dialog->WholeText().Text(), "12A" + Zeros(77) + "9");

        // Row 3 is characters 48..63 of the whole text; a short row moves no other row.
        dialog->Row(3).Text("77");
        Frame();
        // 3 + 45 characters come before cell 48, the two sevens fill 48 and 49, and 30 zeros lead
        // up to the 9, still at 80.
        const std::string edited = "12A" + Zeros(45) + "77" + Zeros(30) + "9";
        EXPECT_EQ(dialog->Working().SaveString(false), edited);
        EXPECT_EQ(dialog->WholeText().Text(), edited);
        EXPECT_EQ(dialog->Row(3).Text(), "77" + Zeros(14));
        EXPECT_EQ(dialog->Row(5).Text(), "9" + Zeros(15));

        // What is not hexadecimal is not taken, and the row shows the copy again.
        dialog->Row(3).Text("7x");
        Frame();
        EXPECT_EQ(dialog->Working().Get(48), 7);
        EXPECT_EQ(dialog->Working().Get(49), 7);
        EXPECT_EQ(dialog->Row(3).Text(), "77" + Zeros(14));
        // Blanks in a row are not cells: the row keeps its place.
        dialog->Row(3).Text(" 7 7 ");
        Frame();
        EXPECT_EQ(dialog->Row(3).Text(), "77" + Zeros(14));
        EXPECT_EQ(dialog->Row(5).Text(), "9" + Zeros(15));

        // The mode button shows the text view and back.
        Click(dialog->ModeButton());
        EXPECT_TRUE(dialog->TextPanel().IsVisible());
        EXPECT_FALSE(dialog->GridPanel().IsVisible());
        Save(*Picture(), "dialog_memory_bank_text.png");
        Click(dialog->ModeButton());
        EXPECT_TRUE(dialog->GridPanel().IsVisible());

        // Nothing reached the bank before OK.
        EXPECT_EQ(bank.SaveString(false), "0123456789ABCDEFF");
        Click(dialog->OkButton());
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(bank.SaveString(false), "12A" + Zeros(45) + "77" + Zeros(30) + "9");
        EXPECT_EQ(bank.Extra, 9);
        EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
    }

    TEST_F(CircuitDataDialogsGlTest, CancellingTheMemoryBankLeavesItAsItWas)
    {
        NibbleSequence bank;
        bank.LoadString("5");
        int completions = 0;
        // Both ways out must behave alike: the first pass uses the button, the second the Escape
        // key. The bank is shared by the passes, so a change leaking from the first would still
        // show at the end.
        for (bool byKey : {false, true})
        {
            auto dialog = std::make_shared<MemoryBankDialog>([&] { ++completions; }, bank);
            Show(dialog);
            dialog->Row(2).Text("FFFF");
            Frame();
            // Cell 32 is the first of row 2. Checking it proves there was an edit to throw away.
            ASSERT_EQ(dialog->Working().Get(32), 15);
            if (byKey)
                Key(Engine::Key::Escape);
            else
                Click(dialog->CancelButton());
            EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
        }
        // Unlike the truth table's handler, which is told false, this one is not called at all on
        // cancel.
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(bank.SaveString(false), "5");
    }

    TEST_F(CircuitDataDialogsGlTest, TruthTableEntriesToggleBetweenOffAndFullAndTheTextSetsAnyLevel)
    {
        NibbleTable table;
        // A level between off and full, to show that an entry counts as lit for any level but
        // zero.
        table.Data[2] = 7;
        table.Data[9] = 15;
        std::vector<bool> results;
        auto dialog = std::make_shared<TruthTableDialog>([&](bool ok) { results.push_back(ok); }, table);
        Show(dialog);
        EXPECT_TRUE(dialog->GridPanel().IsVisible());
        EXPECT_FALSE(dialog->TextPanel().IsVisible());
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(dialog->Entry(i).IsChecked(), i == 2 || i == 9) << i;
        // The table's box shows all sixteen digits, trailing zeros included, unlike the memory
        // bank's.
        EXPECT_EQ(dialog->WholeText().Text(), "007000000F000000");

        // A lit entry goes off, whatever its level; an unlit one goes to full.
        Click(dialog->Entry(2));
        Click(dialog->Entry(5));
        EXPECT_EQ(dialog->Working().Data[2], 0);
        EXPECT_EQ(dialog->Working().Data[5], 15);
        EXPECT_FALSE(dialog->Entry(2).IsChecked());
        EXPECT_TRUE(dialog->Entry(5).IsChecked());
        // The text shows a toggle from the next frame on.
        Frame();
        EXPECT_EQ(dialog->WholeText().Text(), "00000F000F000000");
        Save(*Picture(), "dialog_truth_table.png");

        Click(dialog->ModeButton());
        EXPECT_TRUE(dialog->TextPanel().IsVisible());
        dialog->WholeText().Text("1234");
        Frame();
        // A short text sets the entries after it to zero, so the toggled 5 and 9 are off again.
        // SaveString drops those trailing zeros.
        EXPECT_EQ(dialog->Working().SaveString(), "1234");
        EXPECT_TRUE(dialog->Entry(3).IsChecked());
        // Lower-case digits are read; what is not hexadecimal is not taken.
        dialog->WholeText().Text("1234c");
        Frame();
        EXPECT_EQ(dialog->Working().Data[4], 12);
        // Refused as a whole like a bad row of the memory bank: the box goes back to the copy,
        // still 1234C from the step before, padded to sixteen.
        dialog->WholeText().Text("12z4");
        Frame();
        EXPECT_EQ(dialog->WholeText().Text(), "1234C" + Zeros(11));
        dialog->WholeText().Text("1234");
        Frame();

        // The table handed in still has its first level; the OK below is what writes the copy into
        // it.
        EXPECT_EQ(table.Data[2], 7);
        Click(dialog->OkButton());
        EXPECT_EQ(results, (std::vector<bool>{true}));
        EXPECT_EQ(table.SaveString(), "1234");
    }

    TEST_F(CircuitDataDialogsGlTest, CancellingTheTruthTableReportsFalseAndLeavesItAsItWas)
    {
        NibbleTable table;
        table.Data[0] = 3;
        std::vector<bool> results;
        for (bool byKey : {false, true})
        {
            auto dialog = std::make_shared<TruthTableDialog>([&](bool ok) { results.push_back(ok); }, table);
            Show(dialog);
            // Entry 0 goes from 3 to off and entry 15 from off to full, so a leak would show at
            // either end of the saved text.
            Click(dialog->Entry(0));
            Click(dialog->Entry(15));
            if (byKey)
                Key(Engine::Key::Escape);
            else
                Click(dialog->CancelButton());
            EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
        }
        EXPECT_EQ(results, (std::vector<bool>{false, false}));
        EXPECT_EQ(table.SaveString(), "3");
    }

    TEST_F(CircuitDataDialogsGlTest, TheBoxBeingTypedInKeepsThePlayersSpellingWhileItMeansTheSame)
    {
        NibbleSequence bank;
        // The dialog takes an empty handler; this test leaves by Escape and reports nothing.
        auto dialog = std::make_shared<MemoryBankDialog>(nullptr, bank);
        Show(dialog);
        Click(dialog->ModeButton());
        // Typing "10": the zero at the end means nothing yet, but the player has just typed it.
        dialog->WholeText().HasFocus(true);
        dialog->WholeText().Text("1");
        Frame();
        // Both "1" and "10" mean the same cells, and the copy's own text is "1". Writing that back
        // while the box has focus would swallow the zero and make "10b" impossible to type.
        dialog->WholeText().Text("10");
        Frame();
        EXPECT_EQ(dialog->WholeText().Text(), "10");
        dialog->WholeText().Text("10b");
        Frame();
        EXPECT_EQ(dialog->WholeText().Text(), "10b");
        EXPECT_EQ(dialog->Working().Get(2), 11);
        // Once the player leaves it, it shows the copy's own text.
        dialog->WholeText().HasFocus(false);
        Frame();
        EXPECT_EQ(dialog->WholeText().Text(), "10B");
        // A focused row keeps its spelling too: neither padded to sixteen characters nor put in
        // capitals.
        dialog->Row(0).HasFocus(true);
        dialog->Row(0).Text("10b0");
        Frame();
        EXPECT_EQ(dialog->Row(0).Text(), "10b0");
        Key(Engine::Key::Escape);
    }

    TEST_F(CircuitDataDialogsGlTest, EditingAnItemOpensItsEditorAndOkGivesTheStackARecordOfItsOwn)
    {
        // Inventory slots ask the block table how many items stack.
        static const bool blocks = []
        {
            GameTests::InitializeBlocks();
            return true;
        }();
        (void)blocks;
        auto world = GameTests::BuildWorld(
            {"UpdateSubsystem", "PlayerRegistrySubsystem", "GameClockSubsystem", "WorldInfoSubsystem"},
            "data:Worlds/Chest", GameTests::ChestTemplate);
        auto chest = GameTests::CreateEntity(*world, "Chest");
        auto* inventory = chest->FindComponent<PlainSlotInventory>(true);
        // A value with data 0 is an item nobody has edited: it has no record yet and its editor
        // opens empty.
        const int bank = CellValue::Make(MemoryBankBlock::Index, 0, 0);
        const int table = CellValue::Make(TruthTableBlock::Index, 0, 0);
        inventory->AddSlotItems(0, bank, 4);
        inventory->AddSlotItems(1, table, 1);
        // The two behaviours are plain locals, not subsystems of the world above; the test calls
        // them directly and reads their records.
        NibbleSequenceBehaviourSubsystem banks;
        NibbleTableBehaviourSubsystem tables;
        PlayerComponent player;

        // Cancelled, the stack stays as it was.
        ASSERT_TRUE(banks.OnEditInventoryItem(*inventory, 0, player));
        FramesDrawingLast(12);
        // The call that opens the editor returns only a bool, so the dialog is fetched as the last
        // of the shown ones. The cast also checks that it is the right editor.
        auto* bankDialog =
            dynamic_cast<MemoryBankDialog*>(DialogManager::Dialogs()[DialogManager::Dialogs().Count() - 1].get());
        ASSERT_NE(bankDialog, nullptr);
        bankDialog->Row(0).Text("9");
        Frame();
        Key(Engine::Key::Escape);
        EXPECT_EQ(inventory->GetSlotValue(0), bank);
        // Neither opening the editor nor typing in it may create a record; that waits for OK.
        EXPECT_EQ(banks.ItemRecordCount(), 0);

        ASSERT_TRUE(banks.OnEditInventoryItem(*inventory, 0, player));
        FramesDrawingLast(12);
        // Fetched anew, as the pointer from before belongs to the dialog that Escape closed.
        bankDialog =
            dynamic_cast<MemoryBankDialog*>(DialogManager::Dialogs()[DialogManager::Dialogs().Count() - 1].get());
        ASSERT_NE(bankDialog, nullptr);
        bankDialog->Row(1).Text("5A");
        Frame();
        Click(bankDialog->OkButton());
        // OK replaces the slot's value: the block stays the same and its data now names the new
        // record. All four items of the stack keep together and share that record.
        const int edited = inventory->GetSlotValue(0);
        EXPECT_EQ(CellValue::Content(edited), MemoryBankBlock::Index);
        EXPECT_EQ(inventory->GetSlotCount(0), 4);
        ASSERT_NE(banks.GetItemData(CellValue::Data(edited)), nullptr);
        // Row 1 starts at cell 16, hence sixteen zeros before the typed digits.
        EXPECT_EQ(banks.GetItemData(CellValue::Data(edited))->SaveString(false), Zeros(16) + "5A");

        // The table's editor opens on the item's record the same way.
        ASSERT_TRUE(tables.OnEditInventoryItem(*inventory, 1, player));
        FramesDrawingLast(12);
        auto* tableDialog =
            dynamic_cast<TruthTableDialog*>(DialogManager::Dialogs()[DialogManager::Dialogs().Count() - 1].get());
        ASSERT_NE(tableDialog, nullptr);
        Click(tableDialog->Entry(3));
        Click(tableDialog->OkButton());
        const int levels = inventory->GetSlotValue(1);
        ASSERT_NE(tables.GetItemData(CellValue::Data(levels)), nullptr);
        // Entry 3 went from off to full, which is an F as the fourth digit.
        EXPECT_EQ(tables.GetItemData(CellValue::Data(levels))->SaveHex(), "000F");
        world->Dispose();
    }
} // namespace CircuitDataDialogsGlTests
