/*
 * Turns requested arm lengths into moving block sets, and finished sets back into terrain cells.
 * AdjustPiston only records a request; on a periodic tick ProcessPistons writes stopped sets back,
 * then lets MovePiston start the next movement. A request stays until MovePiston finds nothing
 * left to do, so one length may take several ticks. UpdateArms runs every frame and fits the arm
 * pieces to the distance the set has travelled. The collision and stop callbacks reach the piston
 * through the set's tag and leave the writing back to the next tick.
 */
#include "game/subsystems/blocks/mechanisms/PistonBehaviourSubsystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/circuits/HingedHatchBlocks.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/blocks/circuits/PanelBlocks.h"
#include "game/blocks/circuits/SurfaceBlocks.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/cubes/PistonHeadBlock.h"
#include "game/blocks/models/HingedDoorBlockBase.h"
#include "game/blocks/models/WallMountedModelBlock.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/circuits/BlockSettingsDialog.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/circuits/NibbleValueEditBehaviourSubsystem.h"
#include "game/subsystems/blocks/containers/InventoryBlockBehaviourSubsystem.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // How often the pending requests are worked off, in seconds of game time.
        constexpr double processPeriod = 0.125;
        // The arm starts this far out of the body, and a full retraction stops this short of it, so
        // that a set never stands exactly on the body.
        constexpr float startGap = 0.01f;

        // With a step along the facing as b, this is the coordinate in that direction, so larger
        // means further out whichever way the piston points. For a step of (-1, 0, 0), x = 5 gives
        // -5 and x = 4 gives -4, so the cell at 4 lies ahead.
        int Dot(const Engine::Point3& a, const Engine::Point3& b)
        {
            return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
        }

        float Dot(const Engine::Vector3& a, const Engine::Point3& b)
        {
            return a.X * static_cast<float>(b.X) + a.Y * static_cast<float>(b.Y) + a.Z * static_cast<float>(b.Z);
        }

        Engine::Vector3 ToVector(const Engine::Point3& p)
        {
            return Engine::Vector3(static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z));
        }

        bool IsArmOf(int value, int facing)
        {
            // The facing has to match as well, so that a piece of another arm crossing the line is
            // not taken for part of this one.
            return CellValue::Content(value) == PistonBehaviourSubsystem::ArmContent &&
                   PistonHeadBlock::GetFacing(CellValue::Data(value)) == facing;
        }
    } // namespace

    PistonBehaviourSubsystem::PistonBehaviourSubsystem() = default;
    PistonBehaviourSubsystem::~PistonBehaviourSubsystem() = default;

    void PistonBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        movingBlocks = Container()->FindSubsystem<MovingBlocksSubsystem>(true);
        // This one is not required and may stay null, which is why OnEditBlock tests it before
        // use.
        circuits = Container()->FindSubsystem<CircuitSubsystem>(false);
        listener.Subscribe(
            *movingBlocks, [this](MovingBlockSet& set, const Engine::Point3& cell) { OnCollided(set, cell); },
            [this](MovingBlockSet& set) { OnStopped(set); });
    }

    void PistonBehaviourSubsystem::Dispose()
    {
        // The callbacks capture this object, so they are taken off before the base is disposed.
        listener.Unsubscribe();
        BlockBehaviourSubsystem::Dispose();
    }

    // A higher index from 1 to 3 is slower and smoother; index 0 and anything outside that range
    // get the fastest setting, 5 cells per second with no smoothing at the start.
    void PistonBehaviourSubsystem::GetSpeed(int index, float& speed, Engine::Vector2& smoothness)
    {
        switch (index)
        {
        case 1:
            speed = 4.5f;
            smoothness = Engine::Vector2(0.6f, 0.6f);
            break;
        case 2:
            speed = 4.0f;
            smoothness = Engine::Vector2(0.9f, 0.9f);
            break;
        case 3:
            speed = 3.5f;
            smoothness = Engine::Vector2(1.2f, 1.2f);
            break;
        default:
            speed = 5.0f;
            smoothness = Engine::Vector2(0.0f, 0.5f);
            break;
        }
    }

    bool PistonBehaviourSubsystem::IsBlockBlocking(int value)
    {
        return BlockRegistry::Block(value)->IsCollidable;
    }

    // Particular contents are decided first and the plain collision test comes last. The result
    // can be false with isEnd set to true, so a caller has to look at the result before isEnd.
    bool PistonBehaviourSubsystem::IsBlockMovable(int value, int face, int y, bool& isEnd)
    {
        isEnd = false;
        const int content = CellValue::Content(value);
        const int data = CellValue::Data(value);
        // The floor of the world stays, except the odd cell of it above the bottom rows.
        if (content == BedrockBlock::Index)
            return y > 1;
        // Blocks with an entity of their own (chests, crafting tables, furnaces, the spout block), arm
        // pieces and the spoilt gourd.
        if (content == ChestBehaviourSubsystem::Content || content == CraftingTableBehaviourSubsystem::Content ||
            content == FurnaceBehaviourSubsystem::FurnaceContent ||
            content == FurnaceBehaviourSubsystem::LitFurnaceContent ||
            content == DispenserBehaviourSubsystem::Content || content == ArmContent ||
            content == Contents::SpoiltGourd)
            return false;
        // Contents with an answer of their own: a design, the brushwood, the cactus and the gourd
        // move; the paint cleaner and pail (items that stand in no cell), the fire bowl and the
        // offering bowl, whose flames stay where they burn, do not.
        switch (content)
        {
        case Contents::Design:
        case Contents::Brushwood:
        case Contents::Cactus:
        case Contents::Gourd:
            return true;
        case Contents::PaintCleaner:
        case Contents::PaintPail:
        case Contents::FireBowl:
        case Contents::OfferingBowl:
            return false;
        default:
            break;
        }
        // Arm pieces are refused above, so an extended body that moved would be torn from its arm;
        // only a retracted piston can be carried.
        if (content == PistonContent)
            return !CircuitPanelBlock::GetOpen(data);
        const BlockType* block = BlockRegistry::Block(value);
        if (const auto* mounted = dynamic_cast<const MountedCircuitBlock*>(block))
        {
            isEnd = true;
            return mounted->GetMountingFace(value) == face;
        }
        if (dynamic_cast<const HingedDoorBlockBase*>(block) || dynamic_cast<const HingedHatchBlockBase*>(block))
            return false;
        // Wall signs and wall hangings keep the face they hang on in data bits 0-1.
        if (dynamic_cast<const WallSurfaceBlockBase*>(block) || dynamic_cast<const WallMountedModelBlockBase*>(block))
        {
            isEnd = true;
            // Two bits hold 0 to 3, so for a face of 4 or more nothing matches and the block stays
            // where it is.
            return (data & 3) == face;
        }
        // A cell that does not collide is not carried. It ends the line, and OnCollided destroys
        // it if the set runs into it.
        return block->IsCollidable;
    }

    PistonBehaviourSubsystem::Settings PistonBehaviourSubsystem::SettingsOf(int data)
    {
        // Settings A and B are stored one lower than they count: a stored A of 2 is a limit of 3
        // cells, and a stored B of 0 still pulls one cell.
        return Settings{CircuitPanelBlock::GetMaterial(data), CircuitPanelBlock::GetFacing(data),
                        CircuitPanelBlock::GetSettingA(data) + 1, CircuitPanelBlock::GetSettingB(data) + 1,
                        CircuitPanelBlock::GetSettingC(data)};
    }

    void PistonBehaviourSubsystem::AdjustPiston(const Engine::Point3& piston, int length)
    {
        auto& state = pistons[piston];
        if (!state)
            state = std::make_shared<PistonState>();
        // A newer request replaces the pending one. A set already under way is not redirected; the
        // new length is looked at once that set has been written back.
        state->Target = length;
    }

    void PistonBehaviourSubsystem::Update(float)
    {
        if (gameClock->PeriodicGameTimeEvent(processPeriod, 0.0))
            ProcessPistons();
        UpdateArms();
    }

    std::optional<Engine::Point3> PistonBehaviourSubsystem::PistonOf(const MovingBlockSet& set) const
    {
        if (set.Id != SetName)
            return std::nullopt;
        // The pointer form of any_cast gives null for another type instead of throwing, so the
        // exception below is raised only for a set that bears this handler's name with a wrong
        // tag.
        if (const auto* cell = std::any_cast<Engine::Point3>(&set.Tag))
            return *cell;
        throw Engine::InvalidCastException("A piston's moving set is tagged with something other than its cell.");
    }

    MovingBlockSet* PistonBehaviourSubsystem::FindPistonSet(const Engine::Point3& piston) const
    {
        for (const auto& set : movingBlocks->MovingBlockSets())
            if (std::optional<Engine::Point3> owner = PistonOf(*set); owner && *owner == piston)
                return set.get();
        return nullptr;
    }

    // Appends to movingBlockList without clearing it, so the arm pieces gathered before stay in
    // front. On return offset points at the first cell not taken, which the pushing branch of
    // MovePiston then tests for an obstacle.
    int PistonBehaviourSubsystem::CollectCells(const Engine::Point3& piston, int face, Engine::Point3& offset,
                                               int count)
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        const Engine::Point3 d = CellFace::FaceToPoint3(face);
        int collected = 0;
        while (collected < count)
        {
            const Engine::Point3 cell = piston + offset;
            const int value = terrain.ReadCell(cell.X, cell.Y, cell.Z);
            bool isEnd = false;
            if (!IsBlockMovable(value, face, cell.Y, isEnd))
                break;
            movingBlockList.push_back(MovingBlock{offset, value});
            ++collected;
            offset = offset + d;
            if (isEnd)
                break;
        }
        return collected;
    }

    void PistonBehaviourSubsystem::ClearCarriedCells(const Engine::Point3& piston, bool keepFirst)
    {
        // Clearing an arm piece can bring OnBlockRemoved into play, which would break the
        // neighbouring pieces and the body. The flag holds that back and is reset on an exception
        // too, as otherwise broken arms would no longer fall apart.
        isMovingCells = true;
        try
        {
            for (std::size_t i = keepFirst ? 1 : 0; i < movingBlockList.size(); ++i)
            {
                const Engine::Point3 cell = piston + movingBlockList[i].Offset;
                TerrainSubsystem()->ChangeCell(cell.X, cell.Y, cell.Z, 0);
            }
        }
        catch (...)
        {
            isMovingCells = false;
            throw;
        }
        isMovingCells = false;
    }

    void PistonBehaviourSubsystem::PlaySound(const Engine::Point3& piston)
    {
        audio->PlayPositionedSound(Sound, 1.0f, 0.0f, ToVector(piston), 2.0f, true);
    }

    // Compares the arm standing in the terrain with the wanted length and starts at most one set.
    // False keeps the request pending, whether a set was started or the way was blocked, so
    // ProcessPistons tries again on a later tick.
    bool PistonBehaviourSubsystem::MovePiston(const Engine::Point3& p, int length)
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        const int value = terrain.ReadCell(p.X, p.Y, p.Z);
        // Without a piston in the cell there is nothing to reach, and true makes the caller drop
        // the request.
        if (CellValue::Content(value) != PistonContent)
            return true;
        const int data = CellValue::Data(value);
        const Settings settings = SettingsOf(data);
        const int facing = settings.Facing;
        const Engine::Point3 d = CellFace::FaceToPoint3(facing);
        const int pullMode = settings.PullMode;
        const int pullCount = settings.PullCount;
        const int limit = settings.Limit;
        float speed = 0.0f;
        Engine::Vector2 smoothness;
        GetSpeed(settings.Speed, speed, smoothness);
        // A request of 8 with a limit of 3 becomes 3, and a negative one becomes 0.
        const int wanted = length < 0 ? 0 : std::min(length, limit);

        movingBlockList.clear();
        Engine::Point3 offset = d;
        // The arm is measured from the terrain and not from a stored length. Afterwards offset
        // points just beyond the last piece, where the carried cells begin.
        while (movingBlockList.size() < static_cast<std::size_t>(MaxArmLength))
        {
            const Engine::Point3 cell = p + offset;
            const int piece = terrain.ReadCell(cell.X, cell.Y, cell.Z);
            if (!IsArmOf(piece, facing))
                break;
            movingBlockList.push_back(MovingBlock{offset, piece});
            offset = offset + d;
        }
        const int present = static_cast<int>(movingBlockList.size());
        if (present == wanted)
            return true;

        // The cells of the line are still in the terrain as the set is made: they are no obstacle.
        auto addSet = [&](const Engine::Vector3& start, const Engine::Vector3& target)
        {
            lifting.clear();
            for (const MovingBlock& block : movingBlockList)
                if (!(block.Offset == Engine::Point3(0, 0, 0)))
                    lifting.push_back(p + block.Offset);
            MovingBlockSet* set = nullptr;
            try
            {
                set = movingBlocks->AddMovingBlockSet(start, target, speed, 0.0f, 0.0f, smoothness, movingBlockList,
                                                      SetName, p, true);
            }
            catch (...)
            {
                lifting.clear();
                throw;
            }
            lifting.clear();
            return set;
        };

        if (present < wanted)
        {
            // The new piece joins behind the existing ones. Its second argument is false only when
            // there is no arm yet, so that the first piece, which ends up outermost, differs from
            // those that follow it.
            const int head = CellValue::Make(ArmContent, 0, PistonHeadBlock::MakeData(pullMode, present > 0, facing));
            movingBlockList.insert(movingBlockList.begin(), MovingBlock{Engine::Point3(0, 0, 0), head});
            CollectCells(p, facing, offset, MaxArmLength);
            // At most eight cells are pushed. With nine solid cells in a row the ninth is found
            // here, it blocks, and nothing moves; with eight and a free cell behind them the whole
            // row goes.
            const Engine::Point3 next = p + offset;
            if (IsBlockBlocking(terrain.ReadCell(next.X, next.Y, next.Z)))
                return false;
            const Engine::Vector3 origin = ToVector(p);
            // The set travels only the missing distance: with 2 pieces present and 3 wanted it
            // moves one cell, which brings the new head to distance 1 and the old pieces to 2 and
            // 3. The terrain is untouched so far, so a null set leaves everything as it was.
            if (!addSet(origin + ToVector(d) * startGap, origin + ToVector(d) * static_cast<float>(wanted - present)))
                return false;
            // The first entry is the head at offset zero; clearing it would remove the body
            // itself.
            ClearCarriedCells(p, true);
            TerrainSubsystem()->ChangeCell(p.X, p.Y, p.Z,
                                           CellValue::Make(PistonContent, 0, CircuitPanelBlock::SetOpen(data, true)));
            PlaySound(p);
            return false;
        }

        if (pullMode != 0)
        {
            const int pulled = CollectCells(p, facing, offset, pullCount);
            // Mode 2 pulls all or nothing: with a pull count of 3 and two movable cells the arm
            // stays out and the request waits. Other non-zero modes take what they find, and mode
            // 0 retracts the arm alone.
            if (pullMode == 2 && pulled < pullCount)
                return false;
        }
        // From 3 pieces to none the set travels -2.99 cells. The last piece ends 0.01 in front of
        // the body, and StopPiston rounds it onto the body's cell and skips it.
        const float gap = wanted == 0 ? startGap : 0.0f;
        const Engine::Vector3 origin = ToVector(p);
        if (!addSet(origin, origin + ToVector(d) * (static_cast<float>(wanted - present) + gap)))
            return false;
        // No piece starts in the body's cell here, so every entry is cleared. The body keeps its
        // extended bit until StopPiston finds that no arm piece was written back.
        ClearCarriedCells(p, false);
        PlaySound(p);
        return false;
    }

    void PistonBehaviourSubsystem::StopPiston(const Engine::Point3& p)
    {
        MovingBlockSet* set = FindPistonSet(p);
        if (!set)
            return;
        // The blocks and the position are taken before the set is removed, as the pointer is not
        // to be used after that.
        const std::vector<MovingBlock> blocks = set->Blocks();
        // A set halted between cells goes to the nearest whole one. A first push stopped at 0.3
        // rounds back to the start: the head falls on the body and is skipped, and the carried
        // cells return to where they came from.
        const Engine::Point3 base(static_cast<int>(std::round(set->Position.X)),
                                  static_cast<int>(std::round(set->Position.Y)),
                                  static_cast<int>(std::round(set->Position.Z)));
        movingBlocks->RemoveMovingBlockSet(set);
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        const int pistonValue = terrain.ReadCell(p.X, p.Y, p.Z);
        const bool pistonPresent = CellValue::Content(pistonValue) == PistonContent;
        bool armPlaced = false;
        for (const MovingBlock& block : blocks)
        {
            const Engine::Point3 cell = base + block.Offset;
            if (cell == p)
                continue;
            const bool isArm = CellValue::Content(block.Value) == ArmContent;
            // Without its body an arm piece is dropped, while carried blocks are still put back.
            if (isArm && !pistonPresent)
                continue;
            TerrainSubsystem()->DestroyCell(0, cell.X, cell.Y, cell.Z, block.Value, false, false);
            armPlaced = armPlaced || isArm;
        }
        if (pistonPresent)
        {
            // The body's value may have changed while its arm was written back.
            const int data = CellValue::Data(terrain.ReadCell(p.X, p.Y, p.Z));
            if (CellValue::Content(terrain.ReadCell(p.X, p.Y, p.Z)) == PistonContent)
                TerrainSubsystem()->ChangeCell(
                    p.X, p.Y, p.Z, CellValue::Make(PistonContent, 0, CircuitPanelBlock::SetOpen(data, armPlaced)));
        }
    }

    void PistonBehaviourSubsystem::ProcessPistons()
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        // Works on a copy because cell changes and callbacks may add entries to the map meanwhile.
        // The states are shared pointers, so what is changed through the copy is seen in the map
        // as well.
        pistonWork.assign(pistons.begin(), pistons.end());
        for (auto& [p, state] : pistonWork)
        {
            if (CellValue::Content(terrain.ReadCell(p.X, p.Y, p.Z)) != PistonContent)
            {
                StopPiston(p);
                state->Target.reset();
                state->StopRequested = false;
            }
            else if (state->StopRequested)
            {
                StopPiston(p);
                state->StopRequested = false;
                state->StopFrame = Engine::Time::FrameIndex;
            }
        }
        for (auto& [p, state] : pistonWork)
        {
            if (!state->Target || state->StopRequested)
                continue;
            // A piston has one set at a time, and after a write-back at least one frame passes
            // before the next set starts.
            if (state->StopFrame == Engine::Time::FrameIndex || FindPistonSet(p))
                continue;
            bool ready = true;
            for (int i = -1; i <= 1 && ready; ++i)
                for (int j = -1; j <= 1 && ready; ++j)
                {
                    // The piston's chunk and its eight neighbours must all be present and far
                    // enough along, since up to 8 arm pieces and 8 carried cells can reach 16
                    // cells out, into the next chunk.
                    const TerrainChunk* chunk = terrain.ChunkAtCell(p.X + 16 * i, p.Z + 16 * j);
                    ready = chunk && chunk->State > 4;
                }
            if (ready && MovePiston(p, *state->Target))
                state->Target.reset();
        }
        // An entry goes only when neither a length nor a stop is pending; a stop flagged during
        // this pass keeps it for the next tick.
        for (auto& [p, state] : pistonWork)
            if (!state->Target && !state->StopRequested)
                pistons.erase(p);
        pistonWork.clear();
    }

    void PistonBehaviourSubsystem::UpdateArms()
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        for (const auto& owned : movingBlocks->MovingBlockSets())
        {
            MovingBlockSet& set = *owned;
            std::optional<Engine::Point3> piston = PistonOf(set);
            if (!piston || set.Blocks().empty())
                continue;
            const Engine::Point3 p = *piston;
            const int value = terrain.ReadCell(p.X, p.Y, p.Z);
            if (CellValue::Content(value) != PistonContent)
                continue;
            const int data = CellValue::Data(value);
            const int facing = CircuitPanelBlock::GetFacing(data);
            const Engine::Point3 d = CellFace::FaceToPoint3(facing);
            // k is the offset of the rearmost block along the facing. Sets without blocks were
            // passed over above, as k would stay at INT_MAX and spoil the sums below.
            int k = INT_MAX;
            for (const MovingBlock& block : set.Blocks())
                k = std::min(k, Dot(block.Offset, d));
            const float v = Dot(set.Position, d);
            const float pp = static_cast<float>(Dot(p, d));
            // Distance of the rearmost piece from the body. In a push from 0 to 3 it exceeds 1
            // just after the set passes 1 and again after 2, adding pieces at offsets -1 and -2;
            // at 3 it is exactly 1 and the arm has three pieces.
            const float g = static_cast<float>(k) + v - pp;
            if (v > pp && g > 1.0f)
                set.SetBlock(d * (k - 1), CellValue::Make(ArmContent, 0,
                                                          PistonHeadBlock::MakeData(
                                                              CircuitPanelBlock::GetMaterial(data), true, facing)));
            else if (v < pp && g <= 0.0f)
                set.SetBlock(d * k, 0);
        }
    }

    void PistonBehaviourSubsystem::OnCollided(MovingBlockSet& set, const Engine::Point3& cell)
    {
        std::optional<Engine::Point3> piston = PistonOf(set);
        if (!piston)
            return;
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        const int value = terrain.ReadCell(piston->X, piston->Y, piston->Z);
        if (CellValue::Content(value) != PistonContent)
            return;
        // AddMovingBlockSet may report the cells the set was just made from; stopping for them
        // would keep the piston from ever moving its load.
        if (std::find(lifting.begin(), lifting.end(), cell) != lifting.end())
            return;
        const Engine::Point3 d = CellFace::FaceToPoint3(CircuitPanelBlock::GetFacing(CellValue::Data(value)));
        // Cells level with the body or behind it are no obstacle, because the set begins in the
        // body's cell.
        if (Dot(cell, d) <= Dot(*piston, d))
            return;
        // What does not block is destroyed and the set goes on; a blocking cell halts it.
        if (!IsBlockBlocking(terrain.ReadCell(cell.X, cell.Y, cell.Z)))
            TerrainSubsystem()->DestroyCell(0, cell.X, cell.Y, cell.Z, 0, false, false);
        else
            set.Stop();
    }

    void PistonBehaviourSubsystem::OnStopped(MovingBlockSet& set)
    {
        std::optional<Engine::Point3> piston = PistonOf(set);
        if (!piston)
            return;
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        if (CellValue::Content(terrain.ReadCell(piston->X, piston->Y, piston->Z)) != PistonContent)
            return;
        auto& state = pistons[*piston];
        if (!state)
            state = std::make_shared<PistonState>();
        // Only a flag is set: the set still exists during this call, and ProcessPistons removes it
        // on a later tick. The target is kept, so a piston halted short of its length tries again.
        state->StopRequested = true;
    }

    namespace
    {
        void ShowSettingsDialog(PlayerComponent& player, int data, BlockSettingsDialog::Completion completion)
        {
            auto dialog = std::make_shared<BlockSettingsDialog>(data, std::move(completion));
            PlayerGuiComponent* gui = player.PlayerGui();
            DialogManager::ShowDialog(gui != nullptr ? gui->GuiRoot() : nullptr, dialog);
        }
    } // namespace

    bool PistonBehaviourSubsystem::OnEditInventoryItem(InventorySlots& inventory, int slotIndex,
                                                       PlayerComponent& player)
    {
        const int value = inventory.GetSlotValue(slotIndex);
        const int count = inventory.GetSlotCount(slotIndex);
        ShowSettingsDialog(player, CellValue::Data(value),
                           [&inventory, slotIndex, value, count](std::int32_t data)
                           {
                               const int newValue = (data << 14) | (value & 0x3FFF);
                               EditedValues::ReplaceSlotItems(inventory, slotIndex, value, count, newValue);
                           });
        return true;
    }

    std::optional<int> PistonBehaviourSubsystem::EditedCellValue(int valueWhenOpened, int currentValue, int newData)
    {
        if (newData == CellValue::Data(valueWhenOpened) || CellValue::Content(currentValue) != PistonContent)
            return std::nullopt;
        // The piston may have moved while the dialog was open: its extended bit is the cell's own.
        const bool extended = CircuitPanelBlock::GetOpen(CellValue::Data(currentValue));
        const int value = (CircuitPanelBlock::SetOpen(newData, extended) << 14) | (valueWhenOpened & 0x3FFF);
        // Light is left out of the comparison, so a cell that differs in nothing else is not
        // written again.
        if (CellValue::WithLight(value, 0) == CellValue::WithLight(currentValue, 0))
            return std::nullopt;
        return value;
    }

    bool PistonBehaviourSubsystem::OnEditBlock(int x, int y, int z, int value, PlayerComponent& player)
    {
        ShowSettingsDialog(player, CellValue::Data(value),
                           [this, x, y, z, value](std::int32_t data)
                           {
                               // The cell is read again on confirming, since it may have changed
                               // while the dialog was open.
                               const int current = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
                               std::optional<int> edited = EditedCellValue(value, current, data);
                               if (!edited)
                                   return;
                               TerrainSubsystem()->ChangeCell(x, y, z, *edited, true);
                               if (circuits)
                                   if (CircuitElement* element = circuits->GetElement(x, y, z, 0))
                                       circuits->QueueElement(*element, circuits->CurrentStep() + 1);
                           });
        return true;
    }

    void PistonBehaviourSubsystem::OnBlockRemoved(int value, int, int x, int y, int z)
    {
        const int content = CellValue::Content(value);
        // Body and arm pieces are both read with their facing in data bits 3 to 5.
        const int facing = (CellValue::Data(value) >> 3) & 7;
        const Engine::Point3 cell(x, y, z);
        const Engine::Point3 d = CellFace::FaceToPoint3(facing);
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        if (content == PistonContent)
        {
            // A set in motion is written back first; with the body gone, StopPiston drops its arm
            // pieces and keeps the carried blocks.
            StopPiston(cell);
            const Engine::Point3 front = cell + d;
            if (IsArmOf(terrain.ReadCell(front.X, front.Y, front.Z), facing))
                TerrainSubsystem()->DestroyCell(0, front.X, front.Y, front.Z, 0, false, false);
        }
        else if (content == ArmContent && !isMovingCells)
        {
            const Engine::Point3 front = cell + d;
            if (IsArmOf(terrain.ReadCell(front.X, front.Y, front.Z), facing))
                TerrainSubsystem()->DestroyCell(0, front.X, front.Y, front.Z, 0, false, false);
            const Engine::Point3 back = cell - d;
            const int behind = terrain.ReadCell(back.X, back.Y, back.Z);
            // The piece or body behind must point the same way, so a piston that merely touches
            // the arm from another direction is left standing.
            if (IsArmOf(behind, facing) || (CellValue::Content(behind) == PistonContent &&
                                            CircuitPanelBlock::GetFacing(CellValue::Data(behind)) == facing))
                TerrainSubsystem()->DestroyCell(0, back.X, back.Y, back.Z, 0, false, false);
        }
    }

    void PistonBehaviourSubsystem::OnChunkDiscarding(TerrainChunk& chunk)
    {
        Engine::BoundingBox box = chunk.BoundingBox;
        box.Min = box.Min - Engine::Vector3(16.0f, 16.0f, 16.0f);
        box.Max = box.Max + Engine::Vector3(16.0f, 16.0f, 16.0f);
        std::vector<MovingBlockSet*> sets;
        movingBlocks->FindMovingBlockSets(box, false, sets);
        // The owners' cells are noted before any set is stopped, because StopPiston removes sets
        // and the pointers found above must not be followed afterwards.
        std::vector<Engine::Point3> owners;
        for (MovingBlockSet* set : sets)
            if (std::optional<Engine::Point3> piston = PistonOf(*set))
                owners.push_back(*piston);
        for (const Engine::Point3& piston : owners)
            StopPiston(piston);
    }
} // namespace Game
