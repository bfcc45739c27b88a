// The settings of the table and sequence blocks: the table's hexadecimal and binary text forms,
// the sequence's entries, growth and text form with and without its extra value.
#include "game/subsystems/blocks/circuits/NibbleSequence.h"
#include "game/subsystems/blocks/circuits/NibbleTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NibbleDataTests
{
    using Game::NibbleSequence;
    using Game::NibbleTable;

    namespace
    {
        std::vector<int> Entries(const NibbleTable& table)
        {
            return std::vector<int>(table.Data.begin(), table.Data.end());
        }

        std::vector<int> Entries(const NibbleSequence& sequence)
        {
            return std::vector<int>(sequence.Data.begin(), sequence.Data.end());
        }

        std::vector<int> Padded(std::vector<int> head)
        {
            head.resize(16, 0);
            return head;
        }
    } // namespace

    TEST(NibbleTableTest, TheTextFormsReadAndWriteOneCharacterAnEntryWithoutTrailingZeros)
    {
        struct Case
        {
            const char* Text;
            bool Binary;
            std::vector<int> Entries;
            const char* Saved;
        };
        for (const Case& c :
             {Case{"a0F", false, {10, 0, 15}, "A0F"}, Case{"", false, {}, ""}, Case{"1g2000", false, {1, 0, 2}, "102"},
              Case{"123456789ABCDEF0123",
                   false,
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0},
                   "123456789ABCDEF"},
              Case{"0x1", true, {0, 15, 15}, "011"}, Case{"0000", true, {}, ""}})
        {
            NibbleTable table;
            table.Data.fill(7);
            if (c.Binary)
                table.LoadBinary(c.Text);
            else
                table.LoadHex(c.Text);
            EXPECT_EQ(Entries(table), Padded(c.Entries)) << c.Text;
            EXPECT_EQ(c.Binary ? table.SaveBinary() : table.SaveHex(), c.Saved) << c.Text;
        }
        // A copy is a table of its own.
        NibbleTable table;
        table.LoadString("F");
        NibbleTable copy = table.Copy();
        copy.Data[0] = 3;
        EXPECT_EQ(table.SaveString(), "F");
    }

    TEST(NibbleSequenceTest, SetGrowsOnlyForANonZeroValueWithinTheFirst256)
    {
        NibbleSequence sequence;
        sequence.Set(300, 5);
        sequence.Set(-1, 5);
        sequence.Set(10, 0);
        EXPECT_TRUE(sequence.Data.empty());
        sequence.Set(10, 7);
        EXPECT_EQ(sequence.Data.size(), 11u);
        EXPECT_EQ(sequence.Get(10), 7);
        EXPECT_EQ(sequence.Get(3), 0);
        EXPECT_EQ(sequence.Get(11), 0);
        EXPECT_EQ(sequence.Get(-2), 0);
        sequence.Set(255, 1);
        sequence.Set(256, 1);
        EXPECT_EQ(sequence.Data.size(), 256u);
        sequence.Set(10, 0);
        EXPECT_EQ(sequence.Get(10), 0);
    }

    TEST(NibbleSequenceTest, TheTextFormWritesUpToTheLastNonZeroEntryAndTheExtraValueWhenAsked)
    {
        NibbleSequence sequence;
        sequence.Data = {1, 0, 10, 0, 0};
        sequence.Extra = 3;
        EXPECT_EQ(sequence.SaveString(), "10A;3");
        EXPECT_EQ(sequence.SaveString(false), "10A");
        EXPECT_EQ(NibbleSequence().SaveString(), ";0");
        EXPECT_EQ(NibbleSequence().SaveString(false), "");
    }

    TEST(NibbleSequenceTest, LoadingReplacesTheWholeSequenceWithWhatTheTextGives)
    {
        struct Case
        {
            const char* Text;
            std::vector<int> Entries;
            int Extra;
        };
        // Only a final run of zeros is dropped; characters that are no digits read as 0, in the extra
        // value too; empty parts between separators are passed over; nothing before ';' is no entries.
        for (const Case& c : {Case{"ff0g;z", {15, 15, 0, 0}, 0}, Case{"A00", {10}, 0}, Case{"12;;b", {1, 2}, 11},
                              Case{";5", {}, 5}, Case{"", {}, 0}})
        {
            NibbleSequence sequence;
            sequence.Data = {9, 9};
            sequence.Extra = 9;
            sequence.LoadString(c.Text);
            EXPECT_EQ(Entries(sequence), c.Entries) << c.Text;
            EXPECT_EQ(sequence.Extra, c.Extra) << c.Text;
        }
        // At most 256 entries are read.
        NibbleSequence sequence;
        sequence.LoadString(std::string(300, '7'));
        EXPECT_EQ(sequence.Data.size(), 256u);
        // What is saved loads back the same, an all-zero sequence with an extra value too.
        for (const char* text : {"10A;3", ";5", "F;0"})
        {
            NibbleSequence loaded;
            loaded.LoadString(text);
            EXPECT_EQ(loaded.SaveString(), text);
        }
    }
} // namespace NibbleDataTests
