// The records of memory banks and truth tables in a whole game session of the shipped templates: a
// world with a placed bank and table and items of both lying on the ground is saved to its folder,
// closed and opened again, and every record is back where it was; the bank puts out the level it
// put out last.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/blocks/circuits/GateBlock.h"
#include "game/blocks/circuits/GateBlocks.h"
#include "game/subsystems/blocks/circuits/CircuitDataEditBehaviours.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/MemoryBankElements.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/support/GameSessionGlFixture.h"
#include "tests/game/support/TestCamera.h"

namespace EditableDataSessionGlTests
{
    using namespace Game;
    using Engine::Point3;
    using Engine::Vector3;

    namespace
    {
        class EditableDataSessionGlTest : public GameTests::GameSessionGlFixture
        {
        protected:
            EditableDataSessionGlTest() : GameSessionGlFixture(64) { KeepClockRunning = true; }

            // The result is dereferenced without a check, so the subsystem must exist. The
            // reference belongs to the session that is open now and must be fetched again after
            // the world is closed and reopened.
            template <typename T> T& Find() { return *GameSession::Container()->FindSubsystem<T>(true); }

            // Walks down column 8, 8 from height 254 to the first cell that is not empty, and
            // gives 0 if it meets none. The column has to be loaded first, so frames are run
            // before the call.
            int Ground()
            {
                int y = 254;
                while (y > 0 && Terrain().Terrain()->ReadCellContent(8, y, 8) == 0)
                    --y;
                return y;
            }

            // Puts the gate on face 4, the same face the circuit element is asked for at the end
            // of the test.
            static int Gate(int content) { return CellValue::Make(content, 0, GateBlock::SetDataFace(0, 4)); }
        };

        // The second point is one off in Z, so the view is not parallel to the up vector, which
        // would leave the camera's sideways direction undefined.
        GameTests::TestCamera OverheadCamera()
        {
            return GameTests::TestCamera(0, Vector3(8, 200, 8), Vector3(8, 0, 9), Vector3(0, 1, 0));
        }
    } // namespace

    TEST_F(EditableDataSessionGlTest, RecordsOfCellsAndItemsAreSavedWithTheWorldAndComeBack)
    {
        std::string directory = NewFlatWorld("Circuits", "records", GameMode::Creative);
        Open(directory);
        auto camera = OverheadCamera();
        Frames(camera);
        // One above the ground, so the gates go into empty cells and rest on solid ones.
        const int y = Ground() + 1;
        const Point3 bankCell(8, y, 8), tableCell(10, y, 8);
        Terrain().ChangeCell(bankCell.X, bankCell.Y, bankCell.Z, Gate(MemoryBankBlock::Index));
        Terrain().ChangeCell(tableCell.X, tableCell.Y, tableCell.Z, Gate(TruthTableBlock::Index));
        auto& banks = Find<NibbleSequenceBehaviourSubsystem>();
        auto& tables = Find<NibbleTableBehaviourSubsystem>();
        auto bank = std::make_unique<NibbleSequence>();
        bank->LoadString("7;7");
        // The subsystem takes over the record, so the local pointer is empty from here on.
        banks.SetBlockData(bankCell, std::move(bank));
        auto table = std::make_unique<NibbleTable>();
        table->LoadHex("0F0A");
        tables.SetBlockData(tableCell, std::move(table));

        // Items of both with records of their own, lying on the ground.
        auto carried = std::make_unique<NibbleSequence>();
        // The items' records differ from those of the placed blocks, so a mix-up of cell and item
        // records would show.
        carried->Set(255, 4);
        // The item carries only the id of its record in its data bits; the record itself stays
        // with the subsystem. The item and the record therefore have to be saved under matching
        // ids.
        const int bankItem =
            CellValue::Make(MemoryBankBlock::Index, 0, banks.StoreItemDataAtUniqueId(std::move(carried)));
        auto levels = std::make_unique<NibbleTable>();
        levels->LoadHex("123");
        const int tableItem =
            CellValue::Make(TruthTableBlock::Index, 0, tables.StoreItemDataAtUniqueId(std::move(levels)));
        auto& dropped = Find<DroppedItemSubsystem>();
        dropped.AddDroppedItem(bankItem, 2, Vector3(5.5f, static_cast<float>(y) + 0.5f, 5.5f), Vector3::Zero,
                               std::nullopt);
        dropped.AddDroppedItem(tableItem, 1, Vector3(6.5f, static_cast<float>(y) + 0.5f, 5.5f), Vector3::Zero,
                               std::nullopt);
        for (int i = 0; i < 10; ++i)
            Frame(camera);
        // Taken before the world closes, because the reference to the subsystem must not be used
        // after that.
        const std::string bankItemText = banks.GetItemData(CellValue::Data(bankItem))->SaveString();
        GameSession::SaveWorld(true, true);
        GameSession::CloseWorld();

        Open(directory);
        Frames(camera);
        // The reopened world has subsystems of its own, so what is read below can only have come
        // from the saved folder.
        auto& reopenedBanks = Find<NibbleSequenceBehaviourSubsystem>();
        auto& reopenedTables = Find<NibbleTableBehaviourSubsystem>();
        // Checked with an assertion because the next line dereferences the record; the other
        // records below are handled alike.
        ASSERT_NE(reopenedBanks.GetBlockData(bankCell), nullptr);
        EXPECT_EQ(reopenedBanks.GetBlockData(bankCell)->SaveString(), "7;7");
        ASSERT_NE(reopenedTables.GetBlockData(tableCell), nullptr);
        EXPECT_EQ(reopenedTables.GetBlockData(tableCell)->SaveHex(), "0F0A");
        // The id comes from the item value made before closing, so the record must return under
        // the same id and not just somewhere in the list.
        ASSERT_NE(reopenedBanks.GetItemData(CellValue::Data(bankItem)), nullptr);
        EXPECT_EQ(reopenedBanks.GetItemData(CellValue::Data(bankItem))->SaveString(), bankItemText);
        ASSERT_NE(reopenedTables.GetItemData(CellValue::Data(tableItem)), nullptr);
        EXPECT_EQ(reopenedTables.GetItemData(CellValue::Data(tableItem))->SaveHex(), "123");
        // The bank, rebuilt with its chunk, shows the level it put out last.
        auto& circuits = Find<CircuitSubsystem>();
        // The cast gives null both when the face has no element and when it has one of another
        // type, and the assertion below catches either.
        auto* element = dynamic_cast<MemoryBankElement*>(circuits.GetElement(bankCell.X, bankCell.Y, bankCell.Z, 4));
        ASSERT_NE(element, nullptr);
        // Level 7 comes from the record "7;7" loaded into the placed bank; nothing has driven the
        // bank since the world was reopened.
        EXPECT_EQ(element->OutputVoltage, CircuitElement::LevelToVoltage(7));
    }
} // namespace EditableDataSessionGlTests
