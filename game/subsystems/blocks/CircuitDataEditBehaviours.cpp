/*
 * Lets the player edit the records of memory banks and truth tables on a copy, which replaces the
 * stored record once confirmed. OnEditBlock has RecordToEdit make the copy, then gives the dialog
 * a reference to it and a callback that leads to Confirm. Both handlers run the same two templates
 * below; they differ in the record type and in how their dialog reports its end. Each handler
 * holds one pending copy and the cell it was made for, so Confirm has an effect only after
 * RecordToEdit for that same cell.
 */
#include "game/subsystems/blocks/CircuitDataEditBehaviours.h"

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/GateBlocks.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MemoryBankDialog.h"
#include "game/dialogs/TruthTableDialog.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/MemoryBankData.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // The reference returned is to the object that pending owns. The next call on the same
        // handler replaces that object, and the earlier reference ends with it.
        template <typename Record, typename Records>
        Record& CopyToEdit(Records& records, std::unique_ptr<Record>& pending, Engine::Point3& pendingCell,
                           const Engine::Point3& cell)
        {
            const Record* own = records.GetBlockData(cell);
            pending = own != nullptr ? std::make_unique<Record>(own->Copy()) : std::make_unique<Record>();
            pendingCell = cell;
            return *pending;
        }

        // The edited record goes to the cell while it still holds the block; then the cell's element
        // runs again at the next step.
        template <typename Record, typename Records>
        void StoreEdited(Records& records, std::unique_ptr<Record>& pending, const Engine::Point3& pendingCell,
                         TerrainSubsystem& terrain, CircuitSubsystem* circuits, const Engine::Point3& cell, int value)
        {
            // A confirm without a pending copy, or for a cell other than the one last copied,
            // changes nothing and leaves pending as it is.
            if (!pending || !(pendingCell == cell))
                return;
            const int now = terrain.Terrain()->ReadCell(cell.X, cell.Y, cell.Z);
            // Only the contents are compared, not the data bits, so a block of the same content
            // whose data changed during the edit still receives the record.
            if (CellValue::Content(now) != CellValue::Content(value))
            {
                pending.reset();
                return;
            }
            records.SetBlockData(cell, std::move(pending));
            if (circuits == nullptr)
                return;
            // The face comes from the value in the cell now, not from the one passed in, because
            // the data may have changed since the edit began. A block that is not a mounted
            // circuit block falls back to face 4.
            const auto* block = dynamic_cast<const MountedCircuitBlock*>(BlockRegistry::Block(now));
            const int face = block != nullptr ? block->GetMountingFace(now) : 4;
            // Without an element at that face the record is still stored, but nothing is queued.
            if (CircuitElement* element = circuits->GetElement(cell.X, cell.Y, cell.Z, face))
                circuits->QueueElement(*element, circuits->CurrentStep() + 1);
        }

        void Show(PlayerComponent& player, std::shared_ptr<Dialog> dialog)
        {
            PlayerGuiComponent* gui = player.PlayerGui();
            DialogManager::ShowDialog(gui != nullptr ? gui->GuiRoot() : nullptr, std::move(dialog));
        }

        constexpr int memoryBankContents[] = {MemoryBankBlock::Index};
        constexpr int truthTableContents[] = {TruthTableBlock::Index};
    } // namespace

    void NibbleSequenceBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        // The records are used later without a null check, so they must exist; the circuits may be
        // null, which StoreEdited handles by storing the record and stopping there.
        records = Container()->FindSubsystem<MemoryBankDataSubsystem>(true);
        circuits = Container()->FindSubsystem<CircuitSubsystem>(false);
    }

    std::span<const int> NibbleSequenceBehaviourSubsystem::HandledBlocks() const
    {
        return memoryBankContents;
    }

    MemoryBankData& NibbleSequenceBehaviourSubsystem::RecordToEdit(const Engine::Point3& cell)
    {
        return CopyToEdit(*records, pending, pendingCell, cell);
    }

    void NibbleSequenceBehaviourSubsystem::Confirm(const Engine::Point3& cell, int value)
    {
        StoreEdited(*records, pending, pendingCell, *TerrainSubsystem(), circuits, cell, value);
    }

    bool NibbleSequenceBehaviourSubsystem::OnEditBlock(int x, int y, int z, int value, PlayerComponent& player)
    {
        const Engine::Point3 cell(x, y, z);
        MemoryBankData& record = RecordToEdit(cell);
        // The callback holds this, and the dialog works on the pending copy, so the handler has to
        // outlive the dialog's use of both. The cell and value are captured by copy.
        Show(player, std::make_shared<MemoryBankDialog>([this, cell, value] { Confirm(cell, value); }, record));
        return true;
    }

    void NibbleTableBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        records = Container()->FindSubsystem<TruthTableDataSubsystem>(true);
        circuits = Container()->FindSubsystem<CircuitSubsystem>(false);
    }

    std::span<const int> NibbleTableBehaviourSubsystem::HandledBlocks() const
    {
        return truthTableContents;
    }

    TruthTableData& NibbleTableBehaviourSubsystem::RecordToEdit(const Engine::Point3& cell)
    {
        return CopyToEdit(*records, pending, pendingCell, cell);
    }

    void NibbleTableBehaviourSubsystem::Confirm(const Engine::Point3& cell, int value)
    {
        StoreEdited(*records, pending, pendingCell, *TerrainSubsystem(), circuits, cell, value);
    }

    bool NibbleTableBehaviourSubsystem::OnEditBlock(int x, int y, int z, int value, PlayerComponent& player)
    {
        const Engine::Point3 cell(x, y, z);
        TruthTableData& record = RecordToEdit(cell);
        // This dialog calls back with the outcome. When it is not confirmed, the cell's record
        // stays untouched and the pending copy simply waits until the next RecordToEdit replaces
        // it.
        Show(player, std::make_shared<TruthTableDialog>(
                         [this, cell, value](bool confirmed)
                         {
                             if (confirmed)
                                 Confirm(cell, value);
                         },
                         record));
        return true;
    }
} // namespace Game
