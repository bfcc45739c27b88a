// Making a voxel design from a structure the player built in the world.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>

#include "entity/EntityContainer.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/blocks/VoxelDesign.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/world/DesignDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    // What a capture works on, kept until the dialog answers.
    struct VoxelDesignSubsystem::Capture
    {
        // Either a clone of an existing design or a newly built one, until ConfirmCapture replaces
        // it with what AddDesign returns.
        std::shared_ptr<VoxelDesign> Design;
        // Not owned, and used again when the dialog answers.
        MinerComponent* Miner = nullptr;
        // Each captured cell with the value read from it. It doubles as the visited set of the
        // search and as the list of cells to destroy on confirmation.
        std::map<Engine::Point3, int, CellOrder> Cells;
        // Kept because the aimed cell may be gone by the time the impact sounds play.
        int StartValue = 0;
        CellFace Start;
    };

    namespace
    {
        // A structure spans at most this many cells in each direction.
        constexpr int maxExtent = 16;
    } // namespace

    void VoxelDesignSubsystem::ShowMessage(MinerComponent& miner, const char* text)
    {
        // Falls back to the miner's creature when no player is set directly; if that is no player
        // either, the message is dropped.
        PlayerComponent* player = miner.Player() ? miner.Player() : dynamic_cast<PlayerComponent*>(miner.Creature());
        if (player && player->PlayerGui())
            player->PlayerGui()->DisplaySmallMessage(text, Engine::Color::White, true, false);
    }

    void VoxelDesignSubsystem::CaptureFromTerrain(const CellFace& start, const Engine::Vector3& direction,
                                                  MinerComponent& miner)
    {
        const Terrain& cells = *TerrainSubsystem()->Terrain();
        auto capture = std::make_shared<Capture>();
        capture->Miner = &miner;
        capture->Start = start;
        capture->StartValue = cells.ReadCell(start.X, start.Y, start.Z);

        // An aimed design block is copied as a design of its own and skips the search, so its
        // neighbours are not taken in.
        if (CellValue::Content(capture->StartValue) == DesignBlock::Index)
        {
            // The design index is the ten bits from bit 16 up: a value with 5 << 16 in those bits
            // gives design 5.
            std::shared_ptr<VoxelDesign> d = GetDesign((capture->StartValue >> 16) & 0x3FF);
            if (!d)
            {
                ShowMessage(miner, CaptureRefusedMessage);
                return;
            }
            // The changes below are made on a clone, so that the design already placed in the
            // world keeps its own state.
            capture->Design = d->Clone();
            capture->Design->Next(nullptr);
            capture->Design->InteractionMode(VoxelDesign::InteractionNone);
            capture->Cells[start.Point()] = capture->StartValue;
            OpenCaptureDialog(capture);
            return;
        }

        // The face-connected cells of design materials, breadth first from the aimed cell.
        std::deque<Engine::Point3> queue{start.Point()};
        Engine::Point3 min = start.Point(), max = start.Point();
        while (!queue.empty())
        {
            Engine::Point3 p = queue.front();
            queue.pop_front();
            // A cell can be queued by up to six neighbours; only its first recorded visit counts,
            // which also ends the loop.
            if (capture->Cells.contains(p))
                continue;
            int v = cells.ReadCell(p.X, p.Y, p.Z);
            // One flowing cell touching the structure refuses the whole capture, so this comes
            // before the material test that would merely skip a cell.
            if (IsFlowingFluid(v))
            {
                ShowMessage(miner, CaptureFluidMessage);
                return;
            }
            // Other cells bound the structure: they are not recorded and their neighbours are not
            // queued.
            if (!IsDesignMaterial(v))
                continue;
            min = Engine::Point3(std::min(min.X, p.X), std::min(min.Y, p.Y), std::min(min.Z, p.Z));
            max = Engine::Point3(std::max(max.X, p.X), std::max(max.Y, p.Y), std::max(max.Z, p.Z));
            // The difference is one less than the span: X from 10 to 25 gives 15 and passes as 16
            // cells, while 26 gives 16 and is refused. This also stops the search from running on
            // through large connected ground.
            if (max.X - min.X >= maxExtent || max.Y - min.Y >= maxExtent || max.Z - min.Z >= maxExtent)
            {
                ShowMessage(miner, CaptureTooLargeMessage);
                return;
            }
            capture->Cells[p] = v;
            for (Engine::Point3 step : {Engine::Point3(-1, 0, 0), Engine::Point3(1, 0, 0), Engine::Point3(0, -1, 0),
                                        Engine::Point3(0, 1, 0), Engine::Point3(0, 0, -1), Engine::Point3(0, 0, 1)})
                queue.push_back(p + step);
        }
        // Happens only when the aimed cell itself is not a design material.
        if (capture->Cells.empty())
        {
            ShowMessage(miner, CaptureNothingMessage);
            return;
        }

        // The grid is a cube, so the longest span sets its edge: 5 x 3 x 2 cells give 5. A single
        // cell gives 1, which is raised to 2.
        int n = std::max({max.X - min.X, max.Y - min.Y, max.Z - min.Z}) + 1;
        n = std::max(n, 2);
        std::vector<int> values(static_cast<std::size_t>(n * n * n), 0);
        for (const auto& [p, v] : capture->Cells)
        {
            Engine::Point3 q = p - min;
            // X runs fastest, then Y, then Z: with n = 5 the offset (1, 2, 3) lands at 1 + 10 + 75
            // = 86. Subtracting min keeps offsets within 0..n - 1, and unfilled places stay 0.
            values[static_cast<std::size_t>(q.X + n * q.Y + n * n * q.Z)] = v;
        }
        capture->Design = std::make_shared<VoxelDesign>(TerrainSubsystem());
        capture->Design->SetValues(n, values);
        // Turned so that the side the player looked at faces the design block's front.
        int steps = start.Face == 4 || start.Face == 5 ? CellFace::Vector3ToFace(direction, 3)
                                                        : CellFace::OppositeFace(start.Face);
        // For faces 4 and 5 the number of steps comes from the ray's direction, otherwise from the
        // face opposite the struck one. The turn precedes GetBox because it can change where the
        // filled box lies.
        capture->Design->Rotate(1, steps);
        // Standing on its floor and centred across, the odd cell on the low side.
        Engine::Box b = capture->Design->GetBox();
        // Half the difference between the free space on the high and low sides: with n = 5, a box
        // at X 0 of width 2 moves by (5 - 2 - 0) / 2 = 1 and fills columns 1 and 2.
        capture->Design->Shift(Engine::Point3((n - (b.X + b.Width) - b.X) / 2, -b.Y, (n - (b.Z + b.Depth) - b.Z) / 2));
        OpenCaptureDialog(capture);
    }

    void VoxelDesignSubsystem::OpenCaptureDialog(const std::shared_ptr<Capture>& capture)
    {
        // The callback shares ownership of the capture, which keeps the cells and the design alive
        // after CaptureFromTerrain returns.
        auto dialog = std::make_shared<DesignDialog>(capture->Design,
                                                     [this, capture](bool confirmed) { ConfirmCapture(capture, confirmed); });
        // A presenter that is set takes over the showing entirely, and DialogManager is not
        // called.
        if (CaptureDialogPresenter)
        {
            CaptureDialogPresenter(dialog);
            return;
        }
        // Over the capturing player's view, which then frees the pointer for the dialog; without one
        // over the screen.
        MinerComponent& miner = *capture->Miner;
        PlayerComponent* player = miner.Player() ? miner.Player() : dynamic_cast<PlayerComponent*>(miner.Creature());
        DialogManager::ShowDialog(player ? player->ViewWidget() : nullptr, dialog);
    }

    void VoxelDesignSubsystem::ConfirmCapture(const std::shared_ptr<Capture>& capture, bool confirmed)
    {
        // Nothing in the world has been changed so far, so declining needs no undoing.
        if (!confirmed)
            return;
        MinerComponent& miner = *capture->Miner;
        // Added before any cell is destroyed: when no design comes back, the player keeps the
        // structure. The returned object is the one to use from here on, as its Index goes into
        // the item.
        std::shared_ptr<VoxelDesign> design = AddDesign(capture->Design);
        if (!design)
        {
            ShowMessage(miner, CaptureNoSlotMessage);
            return;
        }
        capture->Design = design;
        // Outside the creative mode the structure is used up by the design.
        if (gameInfo && gameInfo->WorldSettings->GameMode != GameMode::Creative)
            for (const auto& [p, v] : capture->Cells)
                TerrainSubsystem()->DestroyCell(0, p.X, p.Y, p.Z, 0, true, true);
        int data = DesignBlock::SetDesignData(0, design->Index, design->GetHeightCoverage(), design->HasEffectBoxes());
        int value = CellValue::Make(DesignBlock::Index, 0, data);
        // The number of items follows the design's edge within 4..8: an edge of 2 gives 4, 5 gives
        // 5 and 16 gives 8.
        int count = std::clamp(design->Resolution(), 4, 8);
        CreatureHub* creature = miner.Creature();
        // The items appear at the middle of the creature's body or, without a body, at the centre
        // of the aimed cell.
        Engine::Vector3 dropPoint = creature && creature->Body()
                                        ? creature->Body()->BoundingBox().Center()
                                        : Engine::Vector3(static_cast<float>(capture->Start.X) + 0.5f,
                                                          static_cast<float>(capture->Start.Y) + 0.5f,
                                                          static_cast<float>(capture->Start.Z) + 0.5f);
        if (droppedItems)
            droppedItems->AddDroppedItem(value, count, dropPoint, std::nullopt, std::nullopt);
        if (auto* clock = Container()->FindSubsystem<GameClockSubsystem>(false))
        {
            // Copied into locals so that the delayed sounds hold plain values and do not keep the
            // capture alive.
            int startValue = capture->StartValue;
            Engine::Vector3 at(static_cast<float>(capture->Start.X), static_cast<float>(capture->Start.Y),
                               static_cast<float>(capture->Start.Z));
            BlockSoundSubsystem* sounds = blockSounds;
            // Three strikes of the aimed block's sound, at 0, 0.25 and 0.5 after the current game
            // time.
            for (double delay : {0.0, 0.25, 0.5})
                clock->QueueGameTimeDelayedExecution(clock->GameTime() + delay,
                                                     [sounds, startValue, at] { sounds->PlayImpactSound(startValue, at, 1.0f); });
        }
        if (creature)
            if (PlayerStatistics* statistics = creature->GetPlayerStatistics())
                statistics->DesignItemsMade += count;
    }
} // namespace Game
