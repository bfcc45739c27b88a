/*
 * Carries out what a creature does with its hands: digging, placing, using, aiming and
 * interacting, each with its effect on terrain, inventory, sounds and statistics. The value in the
 * active slot decides the tool or block, and the world's mode and the player's level decide what
 * it may do. Dig must be called in frame after frame, because it measures progress from a stored
 * start time, while Update moves the swing and drops a target that is no longer being dug. Use,
 * Aim and Interact pass the action to the block behaviours of the content concerned and stop at
 * the first one that accepts it.
 */
#include "game/components/player/MinerComponent.h"

#include "engine/math/MathHelpers.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/components/player/PlayerLevelComponent.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

#include <cmath>
#include <limits>

namespace Game
{
    namespace
    {
        constexpr float Infinity = std::numeric_limits<float>::infinity();
        // How far a creature's interaction reaches from its eyes, and how widely its tries spread
        // around the eyes' forward.
        constexpr float AutoInteractReach = 1.5f;
        constexpr float AutoInteractSpread = 0.75f;
        constexpr int AutoInteractTries = 10;
        // The place sound and how far it carries.
        constexpr const char* PlaceSoundName = "Audio/BlockPlaced";
        constexpr float PlaceSoundRange = 5.0f;

        // The value may carry more than the block's content; only the content selects the type.
        const BlockType& BlockOf(int value)
        {
            return *BlockRegistry::Block(CellValue::Content(value));
        }

        // What a tool achieves against a dig method (0: nothing digs it).
        float DigPower(const BlockType& tool, int method)
        {
            switch (method)
            {
            case 1:
                return tool.ToolPowerMethod1;
            case 2:
                return tool.ToolPowerMethod2;
            case 3:
                return tool.ToolPowerMethod3;
            default:
                return 0.0f;
            }
        }
    } // namespace

    // The generator is seeded from instanceHash, so that member has to be declared before random
    // in the class: members are initialised in the order of declaration. Update uses the same hash
    // to spread creatures over time.
    MinerComponent::MinerComponent() : instanceHash(NextInstanceHash()), random(instanceHash) {}

    void MinerComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        Entities::EntityContainer& container = *Container();
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        bodyTracking = container.FindSubsystem<BodyTrackingSubsystem>(true);
        movingBlocks = container.FindSubsystem<MovingBlocksSubsystem>(true);
        // Has to be found before the inventory is chosen and the interaction rate is settled
        // below, because GameModeValue reads the mode through it.
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        audio = container.FindSubsystem<AudioSubsystem>(true);
        blockSounds = container.FindSubsystem<BlockSoundSubsystem>(true);
        behaviours = container.FindSubsystem<BlockBehaviourRegistry>(true);
        // The particles, the player and the health may be missing, as may the inventory below.
        // Code using these pointers tests them for null first.
        particles = container.FindSubsystem<ParticleSubsystem>(false);
        creature = Entity()->FindComponent<CreatureHub>(true);
        player = Entity()->FindComponent<PlayerComponent>(false);
        health = Entity()->FindComponent<HealthComponent>(false);
        // A player carries both the creative inventory and the ordinary one (with a crafting grid
        // beside them): the world's mode decides which one is held. Other creatures have one.
        if (auto* creative = Entity()->FindComponent<CreativeInventory>(false); creative && GameModeValue() == 0)
            inventory = creative;
        else if (auto* own = Entity()->FindComponent<PlayerInventory>(false))
            inventory = own;
        else
            inventory = Entity()->FindComponent<InventorySlots>(false);
        meleePower = values.GetBoundedValue("MeleePower", 1.0f, 0.0f, WorldLimits::MaxFactor);
        // Without the parameter the rate is 0, and Update then never starts an interaction by
        // itself.
        autoInteractRate = values.GetBoundedValue("AutoInteractRate", 0.0f, 0.0f, WorldLimits::MaxFactor);
        // The gentle and normal modes have no automatic interaction.
        if (GameModeValue() == 1 || GameModeValue() == 2)
            autoInteractRate = 0.0f;
    }

    int MinerComponent::GameModeValue() const
    {
        // The numbers compared in this class: 0 is the creative mode, 1 and 2 are the gentle and
        // normal modes, 5 is the checkpoint mode.
        return static_cast<int>(worldInfo->WorldSettings->GameMode);
    }

    bool MinerComponent::VitalStatsEnabled() const
    {
        return worldInfo->WorldSettings->VitalStatsEnabled();
    }

    float MinerComponent::StrengthFactor() const
    {
        PlayerLevelComponent* level = player != nullptr ? player->PlayerLevel() : nullptr;
        // Creatures without a level component dig with their tool's plain power.
        return level != nullptr ? level->StrengthFactor() : 1.0f;
    }

    float MinerComponent::Reach() const
    {
        return GameModeValue() == 0 ? SettingsManager::ControlsValueB() : 5.0f;
    }

    float MinerComponent::DigElapsed() const
    {
        return digTarget ? static_cast<float>(gameClock->GameTime() - digStartTime) : 0.0f;
    }

    int MinerComponent::ActiveBlockValue() const
    {
        // Without an inventory this is 0, which the digging code treats as the bare hand.
        return inventory != nullptr ? inventory->GetSlotValue(inventory->ActiveSlotIndex()) : 0;
    }

    void MinerComponent::Swing(bool restart)
    {
        // The phase starts just above 0 because Update advances only a phase greater than 0 when
        // nothing is being dug. Without restart a swing already under way keeps its phase.
        swingPhase = restart ? 0.0001f : std::max(0.0001f, swingPhase);
    }

    // Gives the seconds a cell takes with a tool, or infinity when the tool cannot dig it. Callers
    // compare these times directly, so infinity simply loses to every finite time.
    float MinerComponent::DigDuration(int value, int toolContent) const
    {
        const BlockType& dug = BlockOf(value);
        const BlockType& tool = BlockOf(toolContent);
        float resilience = dug.DigResilience;
        // In the creative mode the tool does not matter: any finite resilience digs in no time,
        // and an infinite one still cannot be dug.
        if (player != nullptr && GameModeValue() == 0)
            return std::isfinite(resilience) ? 0.0f : Infinity;
        float power = DigPower(tool, dug.DigMethod);
        // The checkpoint mode counts only real tools.
        if (player != nullptr && GameModeValue() == 5 && power < 2.0f)
            power = 0.0f;
        // Applied after the checkpoint mode's threshold, so strength cannot lift a weak tool over
        // it: a power of 1.5 has already become 0 there, whatever the factor.
        if (player != nullptr)
            power *= StrengthFactor();
        // Written as a negated comparison so that a power that is not a number also ends here and
        // never reaches the division.
        if (!(power > 0.0f))
            return Infinity;
        // A resilience of 6 against a power of 3 takes 2 seconds.
        return std::max(resilience / power, 0.0f);
    }

    bool MinerComponent::MeetsToolLevel(int toolValue) const
    {
        if (GameModeValue() == 0 || !VitalStatsEnabled() || player == nullptr || player->PlayerData() == nullptr)
            return true;
        // The level may be fractional and is not rounded: 2.9 does not meet a requirement of 3.
        return !(player->PlayerData()->Level() < static_cast<float>(BlockOf(toolValue).PlayerLevelRequired));
    }

    // Answers 0 when nothing carried beats the bare hand, including when neither can dig the cell
    // at all. Among equally fast tools the first one found wins, and tools above the player's
    // level are passed over.
    int MinerComponent::BestToolForDigging(int value) const
    {
        int best = 0;
        float bestTime = DigDuration(value, 0);
        // Goes through all the inventories of the entity, not only the one that is active.
        for (InventorySlots* slots : Entity()->FindComponents<InventorySlots>())
        {
            // The creative catalogue holds every item without owning any.
            if (dynamic_cast<CreativeInventory*>(slots) != nullptr)
                continue;
            for (int i = 0; i < slots->SlotsCount(); ++i)
            {
                int v = slots->GetSlotValue(i);
                if (!MeetsToolLevel(v))
                    continue;
                float t = DigDuration(value, CellValue::Content(v));
                if (t < bestTime)
                {
                    bestTime = t;
                    best = v;
                }
            }
        }
        return best;
    }

    void MinerComponent::ShowMessage(const std::string& text)
    {
        // Silent for creatures that are not players and for a player without a GUI, so callers
        // need no test of their own.
        if (player != nullptr && player->PlayerGui() != nullptr)
            player->PlayerGui()->DisplaySmallMessage(text, Engine::Color::White, true, true);
    }

    // Tells a player which level the item needs. The swing is optional because Dig already keeps
    // the hand moving, while Use and Aim want a visible answer to the press.
    void MinerComponent::RefuseTool(int toolValue, bool swing)
    {
        if (player != nullptr)
        {
            std::string text = TextTable::Get("Miner.LevelRequired");
            std::string level = std::to_string(BlockOf(toolValue).PlayerLevelRequired);
            std::string name = BlockOf(toolValue).GetDisplayName(terrain, toolValue);
            // "{0}" the level, "{1}" the item.
            for (auto [key, replacement] : {std::pair<std::string, std::string>{"{0}", level}, {"{1}", name}})
                if (auto at = text.find(key); at != std::string::npos)
                    text.replace(at, key.size(), replacement);
            ShowMessage(text);
        }
        if (swing)
            Swing(false);
    }

    // Returns true only in the call that removes the cell. The earlier calls build up progress,
    // play the hits and may give hints.
    bool MinerComponent::Dig(const TerrainRaycastHit& hit)
    {
        // Update compares this with the current frame: after a dig in frame 10 the target is kept
        // in frame 11 and dropped in frame 12.
        lastDigFrameIndex = Engine::Time::FrameIndex;
        const CellFace& cell = hit.CellFace;
        int value = terrain->Terrain()->ReadCell(cell.X, cell.Y, cell.Z);
        const BlockType& dug = BlockOf(value);
        int held = ActiveBlockValue();
        const BlockType& tool = BlockOf(held);
        double now = gameClock->GameTime();
        // Only the coordinates are compared, so looking at another face of the same cell keeps the
        // progress, while another cell starts again from zero.
        if (!digTarget || digTarget->X != cell.X || digTarget->Y != cell.Y || digTarget->Z != cell.Z)
        {
            digStartTime = now;
            digTarget = cell;
        }
        float duration = DigDuration(value, CellValue::Content(held));
        // Worked out anew from the start time with the tool held now, so a change of tool keeps
        // the elapsed time but measures it against the new duration. Half a second into 2 seconds
        // is 0.25; a duration of 0 counts as finished, which also avoids dividing by zero, and an
        // infinite one stays at 0.
        digProgress = duration > 0.0f ? Engine::MathHelpers::Saturate(static_cast<float>((now - digStartTime) / duration)) : 1.0f;
        if (!MeetsToolLevel(held))
        {
            // Holding the progress at 0 is what keeps a tool above the player's level from ever
            // breaking the cell, since removal needs 1.
            digProgress = 0.0f;
            if (gameClock->PeriodicGameTimeEvent(5.0, digStartTime + 1.0))
                RefuseTool(held, false);
        }
        // A hint about a better tool, now and then, in the gentle and normal modes.
        int mode = GameModeValue();
        // Only slow digs of 3 seconds or more, past their half, earn a hint, and then at most one
        // in 300 real seconds; a last time of 0 means none was given yet. A cell that cannot be
        // dug keeps its progress at 0 and so gives no hint.
        if (player != nullptr && (mode == 1 || mode == 2) && duration >= 3.0f && digProgress > 0.5f &&
            (lastToolHintTime == 0.0 || Engine::Time::RealTime() - lastToolHintTime > 300.0))
        {
            // True also when an item is held that digs no faster than the empty hand.
            bool bareHand = DigDuration(value, 0) == duration;
            int best = BestToolForDigging(value);
            if (best == 0)
            {
                if (bareHand && CellValue::Content(held) != Contents::Twig)
                {
                    ShowMessage(TextTable::Get("Miner.NoBetterTool"));
                    lastToolHintTime = Engine::Time::RealTime();
                }
            }
            else if (DigDuration(value, CellValue::Content(best)) < 0.5f * duration || bareHand)
            {
                // Reached when the best tool needs less than half the present time, or when the
                // held item is no help at all. At 8 seconds a tool needing 3 is worth a hint; one
                // needing 5 is so only against the bare hand.
                ShowMessage(TextTable::Get("Miner.BetterToolPrefix") + BlockOf(best).GetDisplayName(terrain, best) +
                            TextTable::Get("Miner.BetterToolSuffix"));
                lastToolHintTime = Engine::Time::RealTime();
            }
        }
        // A player digging with the mouse or a pad in the creative mode digs at once; otherwise a cell
        // gives way at the middle of a swing.
        bool instant = player != nullptr && player->InputComponent() != nullptr &&
                       !player->InputComponent()->IsControlledByTouch() && mode == 0;
        // Lets through just the frame in which the swing passes its middle: 0.45 to 0.52 does,
        // 0.52 to 0.59 does not. This gives one hit in a swing, and it relies on Update having
        // stored the previous phase.
        if (!instant && !(previousSwingPhase <= 0.5f && swingPhase > 0.5f))
            return false;
        Engine::Vector3 corner(static_cast<float>(cell.X), static_cast<float>(cell.Y), static_cast<float>(cell.Z));
        if (digProgress >= 1.0f)
        {
            // Cleared on success so that digging on at the same place starts a new count for
            // whatever is there next.
            digTarget.reset();
            if (instant)
                Swing(true);
            // The dug block itself decides which cell changes and what value is left there, so the
            // code below follows the placement and not the hit.
            BlockPlacement placement = dug.GetRemovalResult(terrain, this, value, held, hit);
            terrain->DestroyCell(tool.ToolLevel, placement.CellFace.X, placement.CellFace.Y, placement.CellFace.Z,
                                 placement.Value, false, false);
            blockSounds->PlayImpactSound(value, corner, 2.0f);
            // Digging costs the tool once for a removed cell; the hits on the way there cost
            // nothing.
            WearActiveTool(1);
            if (PlayerStatistics* statistics = creature->GetPlayerStatistics())
                ++statistics->BlocksDug;
            return true;
        }
        blockSounds->PlayImpactSound(value, corner, 1.0f);
        // The debris starts 0.1 before the point that was hit, which puts it in front of the
        // surface instead of inside the block.
        if (particles != nullptr)
            if (auto debris = dug.CreateDebrisParticles(terrain, hit.Ray.Position + hit.Ray.Direction * (hit.Distance - 0.1f),
                                                        value, 0.35f))
                particles->AddParticleSystem(std::move(debris));
        return false;
    }

    // Tries to put a value against the face that was hit, without taking anything from the
    // inventory; Place does that afterwards. On failure placeRefusal holds the text key to show,
    // or stays empty where the refusal is to be silent.
    bool MinerComponent::PlaceValue(const TerrainRaycastHit& hit, int value)
    {
        // Cleared first so that Place cannot report the reason of an earlier try.
        placeRefusal.clear();
        const BlockType& block = BlockOf(value);
        if (!block.IsPlaceable)
        {
            // Tools and weapons have uses of their own; other items are told to be no blocks.
            if (CellValue::Content(value) != 0 && block.Durability < 0 && !block.IsAimable)
                placeRefusal = NotPlaceableText;
            return false;
        }
        BlockPlacement placement = block.GetPlacement(terrain, this, value, hit);
        // A placement value of 0 is the block's own way of saying that it cannot stand there.
        if (placement.Value == 0)
        {
            placeRefusal = NotPlaceableThereText;
            return false;
        }
        // The new block goes into the neighbour across the face: the upward face of cell (10, 64,
        // 5) leads to (10, 65, 5).
        Engine::Point3 target = placement.CellFace.Point() + CellFace::FaceToPoint3(placement.CellFace.Face);
        // Heights 1 to 254 are allowed; the lowest and the highest layer are refused.
        if (!(target.Y > 0 && target.Y < 255))
        {
            placeRefusal = OutOfHeightText;
            return false;
        }
        // Modes 0 to 2 allow placing in mid-air, for instance during a jump; the modes above 2 ask
        // for something that carries the body.
        BodyComponent* body = creature->Body();
        if (body != nullptr && !IsBodySupported(*body) && GameModeValue() > 2)
        {
            placeRefusal = NoFootingText;
            return false;
        }
        // A solid block may not go where the own body is, beyond a little overlap at the body's skin.
        if (block.IsCollidable && body != nullptr)
        {
            // The body's box is drawn in by 0.2 on each side, so a body reaching 0.15 into a full
            // cell does not hinder the block, while one reaching 0.3 does.
            Engine::BoundingBox box = body->BoundingBox();
            box.Min = box.Min + Engine::Vector3(0.2f);
            box.Max = box.Max - Engine::Vector3(0.2f);
            Engine::Vector3 offset(static_cast<float>(target.X), static_cast<float>(target.Y), static_cast<float>(target.Z));
            // The collision boxes are given relative to the cell's corner and have to be moved by
            // the target's coordinates before they are compared with the body.
            for (const Engine::BoundingBox& cellBox : block.GetCollisionBoxes(terrain, placement.Value))
                if (box.Intersects(Engine::BoundingBox(cellBox.Min + offset, cellBox.Max + offset)))
                {
                    placeRefusal = InTheWayText;
                    return false;
                }
        }
        // The behaviours are chosen by the placed value's content, which need not be that of the
        // item, and they are called before the cell is written.
        for (BlockBehaviourSubsystem* handler : behaviours->GetBlockBehaviors(CellValue::Content(placement.Value)))
            handler->OnItemPlaced(target.X, target.Y, target.Z, placement, value);
        // This call also does the placing: the placement's value takes the place of what the
        // target held, with a tool level of 0.
        terrain->DestroyCell(0, target.X, target.Y, target.Z, placement.Value, false, false);
        Engine::Vector3 corner(static_cast<float>(placement.CellFace.X), static_cast<float>(placement.CellFace.Y),
                               static_cast<float>(placement.CellFace.Z));
        audio->PlayPositionedSound(PlaceSoundName, 1.0f, 0.0f, corner, PlaceSoundRange, true);
        Swing(false);
        if (PlayerStatistics* statistics = creature->GetPlayerStatistics())
            ++statistics->BlocksPlaced;
        return true;
    }

    bool MinerComponent::Place(const TerrainRaycastHit& hit)
    {
        // Read before anything is removed, because the slot may be empty afterwards and the
        // refusal text still needs the item's name.
        int value = ActiveBlockValue();
        bool placed = PlaceValue(hit, value);
        if (placed && inventory != nullptr)
            inventory->RemoveSlotItems(inventory->ActiveSlotIndex(), 1);
        // Said once for a held press, not every time it repeats.
        double now = Engine::Time::RealTime();
        if (!placed && !placeRefusal.empty() && player != nullptr && now - lastRefusalTime > RefusalInterval)
        {
            lastRefusalTime = now;
            std::string text = TextTable::Get(placeRefusal);
            if (auto at = text.find("{0}"); at != std::string::npos)
                text.replace(at, 3, BlockOf(value).GetDisplayName(terrain, value));
            ShowMessage(text);
        }
        return placed;
    }

    // Offers the held item to its behaviours in turn, and those after the first taker are not
    // asked. A tool above the player's level swings and explains itself, yet the result is false.
    bool MinerComponent::Use(const Engine::Ray3& ray)
    {
        int held = ActiveBlockValue();
        if (!MeetsToolLevel(held))
        {
            RefuseTool(held, true);
            return false;
        }
        for (BlockBehaviourSubsystem* handler : behaviours->GetBlockBehaviors(CellValue::Content(held)))
            if (handler->OnUse(ray, *this))
            {
                Swing(false);
                return true;
            }
        return false;
    }

    // Asks the behaviours of the cell that was hit, not those of the held item, and so needs no
    // level check. The content is read from the terrain at this moment rather than taken from the
    // hit.
    bool MinerComponent::Interact(const TerrainRaycastHit& hit)
    {
        int content = terrain->Terrain()->ReadCellContent(hit.CellFace.X, hit.CellFace.Y, hit.CellFace.Z);
        for (BlockBehaviourSubsystem* handler : behaviours->GetBlockBehaviors(content))
            if (handler->OnInteract(hit, *this))
            {
                if (PlayerStatistics* statistics = creature->GetPlayerStatistics())
                    ++statistics->BlocksInteracted;
                Swing(false);
                return true;
            }
        return false;
    }

    bool MinerComponent::Aim(const Engine::Ray3& ray, int state)
    {
        int held = ActiveBlockValue();
        if (!BlockOf(held).IsAimable)
            return false;
        // Unlike in Use, a refused tool counts here as a handled aim. False is left for items that
        // cannot be aimed and for aims that no behaviour took.
        if (!MeetsToolLevel(held))
        {
            RefuseTool(held, true);
            return true;
        }
        for (BlockBehaviourSubsystem* handler : behaviours->GetBlockBehaviors(CellValue::Content(held)))
            if (handler->OnAim(ray, *this, static_cast<AimState>(state)))
                return true;
        return false;
    }

    void MinerComponent::WearActiveTool(int amount)
    {
        if (GameModeValue() == 0 || inventory == nullptr)
            return;
        int slot = inventory->ActiveSlotIndex();
        // The wear is part of the item's value, so a worn item is a different value and has to
        // replace the old one in the slot. A result of 0 means that nothing is left of the item,
        // and one is taken away.
        int worn = BlockRegistry::DamageItem(ActiveBlockValue(), amount);
        if (worn != 0)
        {
            int count = inventory->GetSlotCount(slot);
            inventory->RemoveSlotItems(slot, count);
            // The worn items go in only once the slot is really empty; otherwise a slot that did
            // not give up its content would end up with more than before.
            if (inventory->GetSlotCount(slot) == 0)
                inventory->AddSlotItems(slot, worn, count);
        }
        else
            inventory->RemoveSlotItems(slot, 1);
    }

    int MinerComponent::ConsumeActiveItems(int count)
    {
        // Returns what the inventory reports as removed, so callers should go by the result and
        // not by the count they asked for.
        return inventory != nullptr ? inventory->RemoveSlotItems(inventory->ActiveSlotIndex(), count) : 0;
    }

    // Standing on a body or a block, or being slightly immersed, is enough by itself. A rider is
    // carried by whatever carries its mount, which the call on the parent body finds out, and the
    // last resort is the creature holding on to a ladder.
    bool MinerComponent::IsBodySupported(const BodyComponent& body) const
    {
        if (body.StandingOnBody() != nullptr || body.StandingOnValue() || body.ImmersionFactor() > 0.01f)
            return true;
        if (body.ParentBody() != nullptr && IsBodySupported(*body.ParentBody()))
            return true;
        BodyMotionComponent* motion = creature != nullptr ? creature->BodyMotion() : nullptr;
        return motion != nullptr && motion->LadderValue().has_value();
    }

    void MinerComponent::Update(float)
    {
        // Swings per second: outside the creative mode a swing takes a quarter of a second; in it,
        // a setting of 0.25 gives 2, or half a second a swing.
        float swingSpeed = GameModeValue() == 0 ? 0.5f / SettingsManager::ControlsValueA() : 4.0f;
        // Has to be stored before the phase moves, as Dig finds the middle of the swing by
        // comparing the two.
        previousSwingPhase = swingPhase;
        if (digTarget || swingPhase > 0.0f)
        {
            swingPhase += swingSpeed * gameClock->FrameDelta();
            // While a cell is being dug the swing goes round, so 1.1 becomes 0.1 and the next hit
            // follows; otherwise it ends at 0 and the hand rests.
            if (swingPhase > 1.0f)
                swingPhase = digTarget ? std::fmod(swingPhase, 1.0f) : 0.0f;
        }
        // Digging stops as soon as a frame passes without a dig.
        if (digTarget && Engine::Time::FrameIndex - lastDigFrameIndex > 1)
            digTarget.reset();
        // A creature without a health component counts as alive. The random draw matters only in a
        // frame in which the one-second period comes round, and the hash shifts that moment for
        // each creature: 1234 gives an offset of 0.34 s, which keeps a crowd from acting all at
        // once.
        if ((health == nullptr || health->Health() > 0.0f) && autoInteractRate > 0.0f &&
            random.Bool(autoInteractRate) &&
            gameClock->PeriodicGameTimeEvent(1.0, static_cast<double>(instanceHash % 100) / 100.0))
            InteractInFront();
    }

    // Sends up to ten scattered rays from the eyes and stops after the first interaction that
    // succeeds, so one call brings about at most one.
    void MinerComponent::InteractInFront()
    {
        CreatureModelComponent* model = creature->CreatureModel();
        if (model == nullptr)
            return;
        const Engine::Vector3 eye = model->EyePosition();
        const Engine::Vector3 forward = model->EyeRotation().Forward();
        for (int i = 0; i < AutoInteractTries; ++i)
        {
            Engine::Ray3 ray(eye, forward + random.ScaledVector3(AutoInteractSpread));
            // A try fails when the ray meets nothing, the hit is out of reach or no behaviour
            // accepts it; the next ray then gets its chance.
            std::optional<TerrainRaycastHit> hit = RaycastTerrain(ray, InteractRaycastMode, true, true, true);
            // Sticks never take part in a creature's interaction.
            if (hit && hit->Distance < AutoInteractReach && CellValue::Content(hit->Value) != Contents::Stick &&
                Interact(*hit))
                return;
        }
    }
} // namespace Game
