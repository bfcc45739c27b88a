// The memory bank and the truth table elements over their records: addressing, the armed read and
// write ranges of the control input, and the truth table's index by direction.

#include <gtest/gtest.h>

#include "game/subsystems/blocks/circuits/CircuitDataEditBehaviours.h"
#include "game/subsystems/circuits/MemoryBankElements.h"
#include "tests/game/subsystems/circuits/GateTestCircuit.h"
#include "tests/game/support/TestWorld.h"

namespace MemoryBankElementsTests
{
    using namespace Game;
    using Game::Testing::GateCircuitTest;
    using Game::Testing::TestSink;
    using Game::Testing::TestSource;

    namespace
    {
        // Turns a level from 0 to 15 into the voltage that stands for it: 3 gives 0.2 and 15 gives
        // 1.
        float L(int level)
        {
            return static_cast<float>(level) / 15.0f;
        }

        // Elements and records are made separately and meet only through the cell point: an
        // element placed at (x, 0) looks up the record at (x, Y, 0) in the subsystem it is given.
        // A test can therefore run an element with no record, or add the record later.
        class MemoryBankElementsTest : public GateCircuitTest
        {
        protected:
            MemoryBankElement& Bank(int x = 0)
            {
                MemoryBankElement& bank = AddGate<MemoryBankElement>(x, 0);
                // Set by hand before the first step runs, since the bank finds its record through
                // this pointer.
                bank.DataSubsystem = &banks;
                return bank;
            }
            TruthTableElement& Table(int x = 0, int rotation = 0)
            {
                TruthTableElement& table = AddGate<TruthTableElement>(x, 0, rotation);
                table.DataSubsystem = &tables;
                return table;
            }
            NibbleSequence& Record(int x = 0)
            {
                auto data = std::make_unique<NibbleSequence>();
                // The reference is taken before the pointer is moved away. It stays valid
                // afterwards because the move hands over ownership and leaves the object where it
                // is, for as long as the subsystem keeps this record.
                NibbleSequence& d = *data;
                banks.SetBlockData(Engine::Point3(x, Y, 0), std::move(data));
                return d;
            }
            void Apply(TestSource& s, float v)
            {
                SetVoltage(s, v);
                Steps(1);
            }

            NibbleSequenceBehaviourSubsystem banks;
            NibbleTableBehaviourSubsystem tables;
        };
    } // namespace

    TEST_F(MemoryBankElementsTest, WithoutAControlTheBankFollowsItsAddress)
    {
        NibbleSequence& data = Record();
        // The address is high x 16 + low. The four cells hold different values, so a wrong or
        // ignored half of the address gives another output; swapped halves would read 0x50, which
        // is 0.
        data.Set(0x00, 3);
        data.Set(0x05, 9);
        data.Set(0xA0, 12);
        data.Set(0xA5, 15);
        MemoryBankElement& bank = Bank();
        TestSource& high = Feed(bank, Right);
        TestSource& low = Feed(bank, Left);
        // Both address inputs are still at 0, so the bank reads cell 0x00.
        Steps(3);
        EXPECT_EQ(bank.OutputVoltage, L(3));
        Apply(low, L(5));
        EXPECT_EQ(bank.OutputVoltage, L(9));
        Apply(high, L(10));
        EXPECT_EQ(bank.OutputVoltage, L(15));
        Apply(low, 0.0f);
        EXPECT_EQ(bank.OutputVoltage, L(12));
        // The record keeps the level last put out, so that it can be saved with the cells.
        EXPECT_EQ(data.Extra, 12);
        for (int face = 0; face < 6; ++face)
            EXPECT_EQ(bank.GetOutputVoltage(face), L(12));
    }

    TEST_F(MemoryBankElementsTest, TheControlWritesAndReadsOncePerEntryIntoItsRange)
    {
        MemoryBankElement& bank = Bank();
        TestSource& high = Feed(bank, Right);
        TestSource& low = Feed(bank, Left);
        TestSource& control = Feed(bank, Bottom);
        TestSource& data = Feed(bank, In);
        Steps(3);
        // Reading a bank without a record gives 0.
        Apply(control, L(9));
        EXPECT_EQ(bank.OutputVoltage, 0.0f);
        // Reading must not create a record; only a write does.
        EXPECT_EQ(banks.GetBlockData(Engine::Point3(0, Y, 0)), nullptr);

        struct Step
        {
            int High, Low, Control, Data;
            int Cell;   // the value at address High x 16 + Low afterwards
            int Output; // the output level afterwards
        };
        // Control 1 to 7 is the write range, 8 to 15 the read range, and 0 belongs to neither. The
        // bank acts on entering a range and not while staying in it, and a jump from one range to
        // the other counts as entering. Address 1, 2 is cell 18, which gets 7 and later 4; address
        // 3, 3 is cell 51, which gets 9. The output moves only on a read, so it stays 7 while cell
        // 18 is rewritten.
        const Step steps[] = {
            {1, 2, 0, 7, 0, 0},  {1, 2, 5, 7, 7, 0}, // writing creates the record; the output stays
            {1, 2, 5, 4, 7, 0},                      // still at 5: no second write
            {1, 2, 3, 4, 7, 0},                      // within 1..7: still no write
            {1, 2, 12, 4, 7, 7},                     // from 5 straight to 12: a read
            {1, 2, 12, 4, 7, 7}, {1, 2, 6, 4, 4, 7}, // back into the write range: a write
            {3, 3, 6, 9, 0, 7},                      // a new address without leaving the range: nothing
            {3, 3, 0, 9, 0, 7},  {3, 3, 1, 9, 9, 7},
            {1, 2, 8, 9, 4, 4},  {3, 3, 8, 9, 9, 4}, // the read range holds: no new read
            {3, 3, 0, 9, 9, 4},  {3, 3, 15, 9, 9, 9},
        };
        int i = 0;
        for (const Step& s : steps)
        {
            // The four inputs change before the single step, so the bank sees them together. A
            // step in between could write with the new control but the old address.
            SetVoltage(high, L(s.High));
            SetVoltage(low, L(s.Low));
            SetVoltage(control, L(s.Control));
            SetVoltage(data, L(s.Data));
            Steps(1);
            const NibbleSequence* record = banks.GetBlockData(Engine::Point3(0, Y, 0));
            // The first step leaves the control at 0, so nothing has been written and there is no
            // record yet.
            if (i == 0)
                EXPECT_EQ(record, nullptr);
            else
            {
                ASSERT_NE(record, nullptr) << "step " << i;
                EXPECT_EQ(record->Get(s.High * 16 + s.Low), s.Cell) << "step " << i;
                EXPECT_EQ(record->Extra, s.Output) << "step " << i;
            }
            EXPECT_EQ(bank.OutputVoltage, L(s.Output)) << "step " << i;
            ++i;
        }
        EXPECT_EQ(banks.GetBlockData(Engine::Point3(0, Y, 0))->SaveString(false),
                  std::string(18, '0') + "4" + std::string(32, '0') + "9");
    }

    // A control that is high from the start does not count as entering the read range. Going from
    // 15 to 9 stays inside that range, and dropping to 0 changes no output but arms the bank, so
    // only the next rise reads cell 0.
    TEST_F(MemoryBankElementsTest, ABankBuiltWithItsControlHighReadsOnlyAfterTheControlDropped)
    {
        NibbleSequence& data = Record();
        data.Set(0, 6);
        MemoryBankElement& bank = Bank();
        // No address input is fed, so the address is 0.
        TestSource& control = Feed(bank, Bottom, 1.0f);
        Steps(3);
        EXPECT_EQ(bank.OutputVoltage, 0.0f);
        Apply(control, L(9));
        EXPECT_EQ(bank.OutputVoltage, 0.0f);
        Apply(control, L(0));
        EXPECT_EQ(bank.OutputVoltage, 0.0f);
        Apply(control, 1.0f);
        EXPECT_EQ(bank.OutputVoltage, L(6));
    }

    TEST_F(MemoryBankElementsTest, WithoutAWorldThereAreNoRecordsAndNothingToWriteInto)
    {
        // Built directly instead of through Bank(), so its subsystem pointer stays null and
        // Simulate has to cope with that, reporting no change.
        MemoryBankElement alone(circuits, CellFace(4, Y, 0, 4));
        EXPECT_EQ(alone.DataSubsystem, nullptr);
        EXPECT_FALSE(alone.Simulate());
    }

    TEST_F(MemoryBankElementsTest, TheTruthTableMapsItsFourInputsToALevel)
    {
        auto record = std::make_unique<NibbleTable>();
        // As 7 is odd, the sixteen levels all differ (3, 10, 1, 8 and so on), so a wrong bit in
        // the index gives a wrong output.
        for (int i = 0; i < 16; ++i)
            record->Data[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 7 + 3) % 16);
        tables.SetBlockData(Engine::Point3(0, Y, 0), std::move(record));
        TruthTableElement& table = Table();
        TestSource& top = Feed(table, Top);
        TestSource& left = Feed(table, Left);
        TestSource& bottom = Feed(table, Bottom);
        TestSource& right = Feed(table, Right);
        Steps(3);
        for (int index = 0; index < 16; ++index)
        {
            // Top, Left, Bottom and Right are worth 1, 2, 4 and 8. Index 5, for example, is Top
            // and Bottom high and gives 5 x 7 + 3 = 38, level 6.
            SetVoltage(top, (index & 1) ? 1.0f : 0.0f);
            // The values lie on both sides of the threshold: 0.5 already counts as high, 0.49
            // still as low.
            SetVoltage(left, (index & 2) ? 0.5f : 0.49f);
            SetVoltage(bottom, (index & 4) ? 0.8f : 0.2f);
            SetVoltage(right, (index & 8) ? 1.0f : 0.0f);
            Steps(1);
            EXPECT_EQ(table.OutputVoltage, L((index * 7 + 3) % 16)) << index;
            EXPECT_EQ(table.GetOutputVoltage(FaceOf(In)), table.OutputVoltage);
        }
    }

    TEST_F(MemoryBankElementsTest, TwoHighInputsOnOneSideSetItsBitOnce)
    {
        // Each side is one bit of the index: two high links on the Top side make index 1, not 2, and
        // eight high links can never reach past the sixteen levels.
        auto record = std::make_unique<NibbleTable>();
        // Each level equals its index, so the output shows directly which index was formed.
        record->LoadString("0123456789ABCDEF");
        tables.SetBlockData(Engine::Point3(0, Y, 0), std::move(record));
        TruthTableElement& table = Table();
        Feed(table, Top, 1.0f);
        Feed(table, Top, 1.0f);
        Steps(3);
        EXPECT_EQ(table.OutputVoltage, L(1));
        // Now each side has two high links. Adding them up would give 30; setting bits gives 15.
        for (int d : {Left, Bottom, Right, Left, Bottom, Right})
            Feed(table, d, 1.0f);
        // Queued by hand for the next step, so that the table runs again with the links just
        // added.
        circuits.QueueElement(table, circuits.CurrentStep() + 1);
        Steps(1);
        EXPECT_EQ(table.OutputVoltage, L(15));
    }

    TEST_F(MemoryBankElementsTest, ATruthTableWithoutARecordPutsOutZero)
    {
        TruthTableElement& table = Table(0, 2);
        // Fed with the same turn as the table, so that Top means the same side for both.
        TestSource& in = Feed(table, Top, 1.0f, 2);
        Steps(3);
        EXPECT_EQ(table.OutputVoltage, 0.0f);
        auto record = std::make_unique<NibbleTable>();
        record->Data[1] = 5;
        tables.SetBlockData(Engine::Point3(0, Y, 0), std::move(record));
        // The input stays high at 0.9, so the index is still 1; the changed voltage makes the
        // table run again and find the new record.
        Apply(in, 0.9f);
        EXPECT_EQ(table.OutputVoltage, L(5)); // turned twice, the Top input is still bit 0
    }
} // namespace MemoryBankElementsTests
