// The editors of the memory banks and truth tables, in a world with circuits: the dialog edits a copy
// of the cell's or the item's record (a new one when there is none); a confirmed edit becomes the
// cell's record while the cell still holds its block, and the cell's element puts it out at the next
// steps; an edited item stack takes a new id; an edit left unconfirmed changes nothing. The elements
// find their records in the handlers, and a bank starts from the level it put out last.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/GateBlock.h"
#include "game/blocks/circuits/GateBlocks.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/circuits/CircuitDataEditBehaviours.h"
#include "game/subsystems/circuits/MemoryBankElements.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"
#include "tests/game/support/CreatureTemplate.h"

namespace CircuitDataEditGlTests
{
    using namespace Game;
    using Engine::Point3;
    using GameTests::Granite;

    namespace
    {
        class CircuitDataEditGlTest : public CircuitTests::CircuitWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                auto names = CircuitWorldTest::Subsystems();
                for (const char* name : {"NibbleSequenceBehaviourSubsystem", "NibbleTableBehaviourSubsystem"})
                    names.push_back(name);
                return names;
            }

            // An entity with a plain inventory of two slots.
            std::string MoreTemplates() const override
            {
                using namespace GameTests;
                return "<EntityTemplate Name=\"Loose\" Guid=\"" + TemplateId(0x930) + "\">" +
                       ComponentTemplate("Inventory", 0x931, "Game::PlainSlotInventory", 0,
                                         TemplateParameter("SlotsCount", "int", "2") + TemplateSlots(0x932)) +
                       "</EntityTemplate>";
            }

            void SetUp() override
            {
                CircuitWorldTest::SetUp();
                sequences = world->FindSubsystem<NibbleSequenceBehaviourSubsystem>(true);
                tables = world->FindSubsystem<NibbleTableBehaviourSubsystem>(true);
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
        EXPECT_EQ(bank.DataSubsystem, sequences);
        const int value = Cell(cell.X, cell.Y, cell.Z);
        // The bank has run and settled before the edit: only the confirmation makes it run again.
        Steps(3);
        EXPECT_EQ(bank.OutputVoltage, 0.0f);
        auto edited = sequences->BlockRecordToEdit(cell);
        EXPECT_EQ(edited->SaveString(false), "") << "a bank without a record starts empty";
        edited->Set(0, 9);
        EXPECT_EQ(sequences->GetBlockData(cell), nullptr) << "nothing is kept before the edit is confirmed";
        sequences->ConfirmBlock(cell, value, *edited);
        ASSERT_NE(sequences->GetBlockData(cell), nullptr);
        EXPECT_EQ(sequences->GetBlockData(cell)->Get(0), 9);
        // Without inputs the bank follows address 0.
        Steps(3);
        EXPECT_EQ(bank.OutputVoltage, Level(9));
        EXPECT_EQ(sequences->GetBlockData(cell)->Extra, 9) << "the bank keeps the level it puts out";

        // A second edit works on a copy: left unconfirmed it changes nothing.
        auto again = sequences->BlockRecordToEdit(cell);
        EXPECT_EQ(again->Get(0), 9);
        again->Set(0, 2);
        EXPECT_EQ(sequences->GetBlockData(cell)->Get(0), 9);
        // Confirmed after the bank was dug up, it is not kept either; digging it up forgot the record.
        terrainSubsystem->ChangeCell(cell.X, cell.Y, cell.Z, 0);
        EXPECT_EQ(sequences->GetBlockData(cell), nullptr);
        sequences->ConfirmBlock(cell, value, *again);
        EXPECT_EQ(sequences->GetBlockData(cell), nullptr);
    }

    TEST_F(CircuitDataEditGlTest, ARebuiltBankStartsFromTheLevelItPutOutLast)
    {
        auto record = std::make_unique<NibbleSequence>();
        record->Extra = 11;
        sequences->SetBlockData(cell, std::move(record));
        MemoryBankElement& bank = PlaceGate<MemoryBankElement>(cell, MemoryBankBlock::Index);
        EXPECT_EQ(bank.OutputVoltage, Level(11));
        TruthTableElement& table = PlaceGate<TruthTableElement>(cell + Point3(2, 0, 0), TruthTableBlock::Index);
        EXPECT_EQ(table.DataSubsystem, tables);
    }

    TEST_F(CircuitDataEditGlTest, AConfirmedTableBecomesTheTruthTablesAndItsElementPutsItOut)
    {
        TruthTableElement& table = PlaceGate<TruthTableElement>(cell, TruthTableBlock::Index);
        const int value = Cell(cell.X, cell.Y, cell.Z);
        Steps(3);
        EXPECT_EQ(table.OutputVoltage, 0.0f);
        auto edited = tables->BlockRecordToEdit(cell);
        edited->Data[0] = 11;
        tables->ConfirmBlock(cell, value, *edited);
        ASSERT_NE(tables->GetBlockData(cell), nullptr);
        EXPECT_EQ(tables->GetBlockData(cell)->Data[0], 11);
        // With all four inputs low the table puts out its first level.
        Steps(3);
        EXPECT_EQ(table.OutputVoltage, Level(11));
        // Editing the placed table again leaves the record it has until the confirmation.
        auto other = tables->BlockRecordToEdit(cell);
        other->Data[0] = 4;
        EXPECT_EQ(tables->GetBlockData(cell)->Data[0], 11);
        // A cell without an element only stores the table.
        const Point3 bare = cell + Point3(1, 0, 0);
        SetCell(bare.X, bare.Y, bare.Z, CellValue::Make(TruthTableBlock::Index, 0, GateBlock::SetDataFace(0, 4)));
        tables->ConfirmBlock(bare, Cell(bare.X, bare.Y, bare.Z), *other);
        ASSERT_NE(tables->GetBlockData(bare), nullptr);
        EXPECT_EQ(tables->GetBlockData(bare)->Data[0], 4);
    }

    TEST_F(CircuitDataEditGlTest, AnEditedItemStackTakesANewIdAndKeepsItsSize)
    {
        auto loose = GameTests::CreateEntity(*world, "Loose");
        world->AddEntity(loose);
        auto* slots = loose->FindComponent<PlainSlotInventory>(true);
        const int blank = CellValue::Make(MemoryBankBlock::Index, 0, 0);
        slots->AddSlotItems(0, blank, 3);

        // Nothing changed in the dialog: the stack still takes an id of its own.
        auto edited = sequences->ItemRecordToEdit(blank);
        EXPECT_EQ(edited->SaveString(), ";0");
        sequences->ConfirmItem(*slots, 0, blank, 3, *edited);
        const int first = slots->GetSlotValue(0);
        EXPECT_EQ(CellValue::Content(first), MemoryBankBlock::Index);
        EXPECT_EQ(CellValue::Data(first), 1);
        EXPECT_EQ(slots->GetSlotCount(0), 3);

        // Editing the item starts from its record; the new id leaves the old record as it was.
        auto again = sequences->ItemRecordToEdit(first);
        again->Set(5, 12);
        sequences->ConfirmItem(*slots, 0, first, 3, *again);
        const int second = slots->GetSlotValue(0);
        EXPECT_EQ(CellValue::Data(second), 2);
        EXPECT_EQ(sequences->GetItemData(2)->SaveString(false), "00000C");
        EXPECT_EQ(sequences->GetItemData(1)->SaveString(false), "");

        // A slot that holds something else by the confirmation is left alone, and nothing is stored.
        slots->RemoveSlotItems(0, 3);
        slots->AddSlotItems(0, CellValue::Make(Granite, 0, 0), 2);
        sequences->ConfirmItem(*slots, 0, second, 3, *again);
        EXPECT_EQ(slots->GetSlotValue(0), CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(sequences->ItemRecordCount(), 2);

        // The table's items the same way.
        const int table = CellValue::Make(TruthTableBlock::Index, 0, 0);
        slots->AddSlotItems(1, table, 1);
        auto levels = tables->ItemRecordToEdit(table);
        levels->LoadHex("F0F");
        tables->ConfirmItem(*slots, 1, table, 1, *levels);
        EXPECT_EQ(tables->GetItemData(CellValue::Data(slots->GetSlotValue(1)))->SaveHex(), "F0F");
    }
} // namespace CircuitDataEditGlTests
