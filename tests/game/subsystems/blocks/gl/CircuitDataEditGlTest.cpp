// The editors of the placed memory banks and truth tables, in a world with circuits: the dialog
// edits a copy of the cell's record (a new one for a cell without), a confirmed edit becomes the
// cell's record while the cell still holds its block and the cell's element puts it out at the next
// steps, and an edit left unconfirmed changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/GateBlock.h"
#include "game/blocks/circuits/GateBlocks.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/CircuitDataEditBehaviours.h"
#include "game/subsystems/circuits/MemoryBankData.h"
#include "game/subsystems/circuits/MemoryBankElements.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"

using namespace Game;
using Engine::Point3;

namespace
{
    class CircuitDataEditGlTest : public CircuitTests::CircuitWorldTest
    {
    protected:
        std::vector<std::string> Subsystems() const override
        {
            auto names = CircuitWorldTest::Subsystems();
            for (const char* name : {"MemoryBankDataSubsystem", "TruthTableDataSubsystem",
                                     "NibbleSequenceBehaviourSubsystem", "NibbleTableBehaviourSubsystem"})
                names.push_back(name);
            return names;
        }

        void SetUp() override
        {
            CircuitWorldTest::SetUp();
            sequences = world->FindSubsystem<NibbleSequenceBehaviourSubsystem>(true);
            tables = world->FindSubsystem<NibbleTableBehaviourSubsystem>(true);
            banks = world->FindSubsystem<MemoryBankDataSubsystem>(true);
            truthTables = world->FindSubsystem<TruthTableDataSubsystem>(true);
        }

        // A gate cell of the content lying on the floor, with its element.
        template <typename Element> Element& PlaceGate(const Point3& cell, int content)
        {
            const int value = CellValue::Make(content, 0, GateBlock::SetDataFace(0, 4));
            SetCell(cell.X, cell.Y, cell.Z, value);
            return Add<Element>(CellFace(cell.X, cell.Y, cell.Z, 4));
        }

        NibbleSequenceBehaviourSubsystem* sequences = nullptr;
        NibbleTableBehaviourSubsystem* tables = nullptr;
        MemoryBankDataSubsystem* banks = nullptr;
        TruthTableDataSubsystem* truthTables = nullptr;
        const Point3 cell{3, 5, 3};
    };

    float Level(int level)
    {
        return CircuitElement::LevelToVoltage(level);
    }
} // namespace

TEST_F(CircuitDataEditGlTest, EachEditorServesItsBlockAndTheBlocksAreEditedInPlace)
{
    auto* registry = world->FindSubsystem<BlockBehaviourRegistry>(true);
    for (auto [content, handler] : {std::pair<int, BlockBehaviourSubsystem*>{MemoryBankBlock::Index, sequences},
                                    std::pair<int, BlockBehaviourSubsystem*>{TruthTableBlock::Index, tables}})
    {
        const auto& handlers = registry->GetBlockBehaviors(content);
        EXPECT_NE(std::find(handlers.begin(), handlers.end(), handler), handlers.end()) << content;
        EXPECT_TRUE(BlockRegistry::Block(content)->IsEditable) << content;
    }
}

TEST_F(CircuitDataEditGlTest, AConfirmedSequenceBecomesTheBanksAndItsElementPutsItOut)
{
    MemoryBankElement& bank = PlaceGate<MemoryBankElement>(cell, MemoryBankBlock::Index);
    const int value = Cell(cell.X, cell.Y, cell.Z);
    // The bank has run and settled before the edit: only the confirmation makes it run again.
    Steps(3);
    EXPECT_EQ(bank.OutputVoltage, 0.0f);
    MemoryBankData& edited = sequences->RecordToEdit(cell);
    EXPECT_EQ(edited.SaveString(), "") << "a bank without a record starts empty";
    edited.Write(0, 9);
    EXPECT_EQ(banks->GetBlockData(cell), nullptr) << "nothing is kept before the edit is confirmed";
    sequences->Confirm(cell, value);
    ASSERT_NE(banks->GetBlockData(cell), nullptr);
    EXPECT_EQ(banks->GetBlockData(cell)->Read(0), 9);
    // Without inputs the bank follows address 0.
    Steps(3);
    EXPECT_EQ(bank.OutputVoltage, Level(9));

    // A second edit works on a copy: left unconfirmed it changes nothing.
    MemoryBankData& again = sequences->RecordToEdit(cell);
    EXPECT_EQ(again.Read(0), 9);
    again.Write(0, 2);
    EXPECT_EQ(banks->GetBlockData(cell)->Read(0), 9);
    // Confirmed after the bank was dug up, it is not kept either.
    SetCell(cell.X, cell.Y, cell.Z, 0);
    sequences->Confirm(cell, value);
    EXPECT_EQ(banks->GetBlockData(cell)->Read(0), 9);
}

TEST_F(CircuitDataEditGlTest, AConfirmedTableBecomesTheTruthTablesAndItsElementPutsItOut)
{
    TruthTableElement& table = PlaceGate<TruthTableElement>(cell, TruthTableBlock::Index);
    const int value = Cell(cell.X, cell.Y, cell.Z);
    Steps(3);
    EXPECT_EQ(table.OutputVoltage, 0.0f);
    TruthTableData& edited = tables->RecordToEdit(cell);
    edited.Levels[0] = 11;
    tables->Confirm(cell, value);
    ASSERT_NE(truthTables->GetBlockData(cell), nullptr);
    EXPECT_EQ(truthTables->GetBlockData(cell)->Levels[0], 11);
    // With all four inputs low the table puts out its first level.
    Steps(3);
    EXPECT_EQ(table.OutputVoltage, Level(11));
    // A confirmation for another cell (an older dialog) stores nothing there.
    TruthTableData& other = tables->RecordToEdit(cell);
    other.Levels[0] = 4;
    tables->Confirm(cell + Point3(1, 0, 0), value);
    EXPECT_EQ(truthTables->GetBlockData(cell + Point3(1, 0, 0)), nullptr);
    EXPECT_EQ(truthTables->GetBlockData(cell)->Levels[0], 11);
}
