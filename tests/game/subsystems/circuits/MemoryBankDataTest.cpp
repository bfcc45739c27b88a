// The memory bank and truth table records: their cells, their text forms and how their subsystems
// save them with the world.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "game/subsystems/circuits/MemoryBankData.h"

using namespace Game;

// A value and an address outside their ranges are handled differently: 200 is clamped to 15 and
// stored, while a bad address is dropped on write and reads as 0.
TEST(MemoryBankData, CellsHoldFourBitValuesAtAddressesZeroTo255)
{
    MemoryBankData bank;
    bank.Write(0, 7);
    bank.Write(255, 15);
    bank.Write(3, 200); // more than four bits: the highest value
    bank.Write(-1, 9);  // outside the bank: nothing
    bank.Write(256, 9);
    // Cell 0 would hold 9 if address 256 wrapped round to the start; in the same way cell 255
    // would hold 9 if -1 wrapped to the end.
    EXPECT_EQ(bank.Read(0), 7);
    EXPECT_EQ(bank.Read(255), 15);
    EXPECT_EQ(bank.Read(3), 15);
    EXPECT_EQ(bank.Read(-1), 0);
    EXPECT_EQ(bank.Read(256), 0);
    EXPECT_EQ(bank.Read(1), 0);

    // A copy is independent of its original.
    MemoryBankData copy = bank.Copy();
    // Writing to the copy must leave cell 0 of the original at 7, so the two cannot share their
    // cells.
    copy.Write(0, 1);
    EXPECT_EQ(bank.Read(0), 7);
    EXPECT_EQ(copy.Read(255), 15);
}

TEST(MemoryBankData, TheTextFormHasOneDigitPerCell)
{
    MemoryBankData bank;
    // The argument chooses whether trailing zeros are trimmed. A bank of zeros trims down to the
    // empty text, while the untrimmed form still writes 256 digits.
    EXPECT_EQ(bank.SaveString(true), "");
    EXPECT_EQ(bank.SaveString(false), std::string(256, '0'));

    // Cells 16 to 19 get 0 to 3, so the text runs past the first sixteen digits and ends in a
    // digit other than 0. The zeros at cells 0 and 16 have to survive the trimming.
    for (int a = 0; a < 20; ++a)
        bank.Write(a, static_cast<uint8_t>(a % 16));
    bank.Write(40, 0); // zeros at the end are trimmed, inner ones kept
    const std::string trimmed = bank.SaveString(true);
    EXPECT_EQ(trimmed, "0123456789ABCDEF0123");
    const std::string full = bank.SaveString(false);
    ASSERT_EQ(full.size(), 256u);
    EXPECT_EQ(full.substr(0, 20), trimmed);
    EXPECT_EQ(full.substr(20), std::string(236, '0'));

    // Both forms read back to the same cells.
    for (const std::string& text : {trimmed, full})
    {
        MemoryBankData back;
        // The trimmed text covers only cells 0 to 19, so this 5 would remain if loading did not
        // clear the cells after the end of the text.
        back.Write(200, 5); // a loaded text replaces every cell
        back.LoadString(text);
        EXPECT_EQ(back.Data, bank.Data);
    }
}

TEST(MemoryBankData, TextIsReadInEitherCaseAndBlanksAreSkipped)
{
    MemoryBankData bank;
    // Five digits go to cells 0 to 4; a blank uses up no address. Saving writes them back in upper
    // case, without the blanks.
    bank.LoadString(" aF 1\n\t0c\r\n");
    EXPECT_EQ(bank.Read(0), 10);
    EXPECT_EQ(bank.Read(1), 15);
    EXPECT_EQ(bank.Read(2), 1);
    EXPECT_EQ(bank.Read(3), 0);
    EXPECT_EQ(bank.Read(4), 12);
    EXPECT_EQ(bank.SaveString(), "AF10C");
}

TEST(MemoryBankData, BadTextIsAFormatErrorThatLeavesTheBankAsItWas)
{
    struct Case
    {
        std::string Text;
        // Only a fragment of the expected message: it is searched for inside the whole text of the
        // exception.
        std::string Message;
    };
    // Positions count from 0 in the text, so the G of "12G4" is at 2. Bytes that cannot be printed
    // are named by their hexadecimal value. The text with a zero byte needs its explicit length of
    // 4, or the string would end at that byte, and it is split in two because "\03" would be read
    // as one octal escape.
    const Case cases[] = {
        {"12G4", "'G' at position 2 is not a hexadecimal digit"},
        {"0x12", "'x' at position 1"},
        {"1-2", "'-' at position 1"},
        {std::string("12\0"
                     "3",
                     4),
         "0x00 at position 2"},
        {"\xC3\xA9", "0xC3 at position 0"},
        {std::string(257, '1'), "more than 256 digits"},
    };
    for (const Case& c : cases)
    {
        MemoryBankData bank;
        // The bank needs contents of its own before the failing load; on an empty bank, cells that
        // were wrongly cleared would go unnoticed.
        bank.LoadString("5A5");
        try
        {
            bank.LoadString(c.Text);
            ADD_FAILURE() << "no error for " << c.Text;
        }
        catch (const Engine::FormatException& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Memory bank"), std::string::npos) << e.what();
        }
        EXPECT_EQ(bank.SaveString(), "5A5") << c.Text;
    }
    // 256 digits with blanks between them are still one whole bank.
    MemoryBankData bank;
    // The limit counts digits and not characters: this text is 258 characters long but holds 256
    // digits.
    EXPECT_NO_THROW(bank.LoadString(std::string(128, 'F') + " \n" + std::string(128, 'E')));
    EXPECT_EQ(bank.Read(255), 14);
}

TEST(TruthTableData, SixteenLevelsAsSixteenDigits)
{
    TruthTableData table;
    // Unlike the bank's default form, the table's text keeps its trailing zeros and has sixteen
    // digits even when empty.
    EXPECT_EQ(table.SaveString(), "0000000000000000");
    // Falling levels make the digit order visible: index 0 holds 15 and must come out first, as F.
    for (int i = 0; i < 16; ++i)
        table.Levels[static_cast<size_t>(i)] = static_cast<uint8_t>(15 - i);
    EXPECT_EQ(table.SaveString(), "FEDCBA9876543210");

    TruthTableData back = table.Copy();
    back.Levels[0] = 0;
    EXPECT_EQ(table.Levels[0], 15);
    back.LoadString("fedcba9876543210");
    EXPECT_EQ(back.Levels, table.Levels);
    // A short text sets the first levels and clears the rest.
    back.LoadString("F0F");
    EXPECT_EQ(back.SaveString(), "F0F0000000000000");

    // One digit too many, a bad character after two good digits, and a character in the middle. In
    // the last two, digits already read must not reach the table before the error.
    for (const std::string& bad : {std::string(17, '1'), std::string("F0Z"), std::string("1.5")})
    {
        TruthTableData kept;
        kept.LoadString("77");
        EXPECT_THROW(kept.LoadString(bad), Engine::FormatException) << bad;
        EXPECT_EQ(kept.SaveString(), "7700000000000000") << bad;
    }
}

TEST(MemoryBankDataSubsystem, RecordsAreSavedAndLoadedByCellPoint)
{
    MemoryBankDataSubsystem banks;
    EXPECT_EQ(banks.GetBlockData(Engine::Point3(1, 2, 3)), nullptr);
    auto a = std::make_unique<MemoryBankData>();
    a->LoadString("123");
    // The text form holds only the cells, so the last output has to be saved beside it to come
    // back as 9.
    a->LastOutput = 9;
    banks.SetBlockData(Engine::Point3(1, 2, 3), std::move(a));
    auto b = std::make_unique<MemoryBankData>();
    b->Write(255, 4);
    // A negative coordinate beyond 16 bits checks that the saved key carries the sign and the full
    // number.
    banks.SetBlockData(Engine::Point3(-70000, 255, 5), std::move(b));
    // A record whose cells are all 0 still counts as a record and must not be dropped on saving.
    banks.SetBlockData(Engine::Point3(0, 0, 0), std::make_unique<MemoryBankData>());

    Entities::ValueTree values;
    banks.Save(values);
    MemoryBankDataSubsystem loaded;
    loaded.Load(values);
    const MemoryBankData* la = loaded.GetBlockData(Engine::Point3(1, 2, 3));
    const MemoryBankData* lb = loaded.GetBlockData(Engine::Point3(-70000, 255, 5));
    ASSERT_NE(la, nullptr);
    ASSERT_NE(lb, nullptr);
    EXPECT_EQ(la->SaveString(), "123");
    EXPECT_EQ(la->LastOutput, 9);
    EXPECT_EQ(lb->Read(255), 4);
    EXPECT_NE(loaded.GetBlockData(Engine::Point3(0, 0, 0)), nullptr);

    // Setting null forgets a record.
    loaded.SetBlockData(Engine::Point3(1, 2, 3), nullptr);
    EXPECT_EQ(loaded.GetBlockData(Engine::Point3(1, 2, 3)), nullptr);
}

TEST(MemoryBankDataSubsystem, MalformedSavedEntriesAreFormatErrors)
{
    struct Case
    {
        const char* Key;
        const char* Value;
    };
    // An entry has the key "x,y,z" and the value "digits;last output". Each case breaks one of the
    // two: the number of coordinates, a coordinate that is no number, has a blank or does not fit
    // 32 bits, a bad digit, or an output that is missing, not a number or outside 0 to 15.
    for (const Case& c : {Case{"1,2", "12;0"}, Case{"1,2,3,4", "12;0"}, Case{"a,2,3", "12;0"}, Case{"1,2,3", "1Q;0"},
                          Case{"1,2,3", "12;16"}, Case{"1,2,3", "12;-1"}, Case{"1,2,3", "12;x"}, Case{"1,2,3", "12;"},
                          Case{"1, 2,3", "12;0"}, Case{"99999999999,2,3", "12;0"}})
    {
        Entities::ValueTree values;
        auto blocks = std::make_shared<Entities::ValueTree>();
        blocks->SetValue(c.Key, std::string(c.Value));
        values.SetValue("Blocks", blocks);
        MemoryBankDataSubsystem banks;
        EXPECT_THROW(banks.Load(values), Engine::FormatException) << c.Key << " " << c.Value;
    }
}

TEST(TruthTableDataSubsystem, RecordsAreSavedAndLoadedByCellPoint)
{
    TruthTableDataSubsystem tables;
    auto t = std::make_unique<TruthTableData>();
    t->LoadString("0123456789ABCDEF");
    tables.SetBlockData(Engine::Point3(4, 5, 6), std::move(t));
    Entities::ValueTree values;
    tables.Save(values);
    TruthTableDataSubsystem loaded;
    loaded.Load(values);
    ASSERT_NE(loaded.GetBlockData(Engine::Point3(4, 5, 6)), nullptr);
    EXPECT_EQ(loaded.GetBlockData(Engine::Point3(4, 5, 6))->SaveString(), "0123456789ABCDEF");
    EXPECT_EQ(loaded.GetBlockData(Engine::Point3(4, 5, 7)), nullptr);

    Entities::ValueTree bad;
    auto blocks = std::make_shared<Entities::ValueTree>();
    // Seventeen digits, one more than a table has levels, so the length limit also holds for saved
    // entries.
    blocks->SetValue("4,5,6", std::string("0123456789ABCDEF0"));
    bad.SetValue("Blocks", blocks);
    EXPECT_THROW(loaded.Load(bad), Engine::FormatException);
}
