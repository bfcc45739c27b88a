/*
 * Turns a player's input into what happens in a frame: motion orders first, then use, aim, hit and
 * dig, and last a drop or a creative pick. An earlier action that succeeds holds back the later
 * hit, dig and pick through a flag local to the frame, while the aim ray, the latches and the time
 * of the last action carry state from one frame to the next. Load collects the subsystems and
 * sibling components that Update relies on, and many of them may be null. Work queued for later
 * holds a weak token, so that it does nothing once the component is destroyed.
 */
#include "game/components/player/PlayerComponent.h"

#include <cmath>
#include <optional>

#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/models/ViewOverlaysComponent.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Matrix.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/BoatComponent.h"
#include "game/components/creatures/CooldownActionComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/creatures/behaviours/RidingBehaviours.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/FluComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/components/player/PlayerLevelComponent.h"
#include "game/components/player/SicknessComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/terrain/TerrainUpdater.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldSettings.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace Game
{
    namespace
    {
        // Use, hit and dig follow each other no faster than this (game seconds).
        constexpr double ActionInterval = 0.33;
        // Real seconds between the first aiming frames and the aiming hint.
        constexpr double AimHintDelay = 3.0;
        constexpr const char* AimHintText = "Hold to aim, release to throw or shoot";
        // Told once as rowing starts in a boat that rests on the ground, and again only after a while.
        constexpr double AgroundHintInterval = 5.0;
    } // namespace

    // The pointers gathered here are borrowed and may stay null, so code that uses them has to
    // test them first. They are all set before the index is read, because an entity without an
    // index returns early and must still have its components.
    void PlayerComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        CreatureHub::Load(values, entities);
        Entities::EntityContainer& container = *Container();
        // The views' and cameras' own tests hold players in worlds of few subsystems: a player there
        // only lacks its actions.
        gameClock = container.FindSubsystem<GameClockSubsystem>(false);
        terrain = container.FindSubsystem<TerrainSubsystem>(false);
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(false);
        droppedItems = container.FindSubsystem<DroppedItemSubsystem>(false);
        audio = container.FindSubsystem<AudioSubsystem>(false);
        playerGui = Entity()->FindComponent<PlayerGuiComponent>();
        inputComponent = Entity()->FindComponent<PlayerInputComponent>();
        miner = Entity()->FindComponent<MinerComponent>();
        sleepControl = Entity()->FindComponent<SleepComponent>();
        playerLevel = Entity()->FindComponent<PlayerLevelComponent>();
        vitalStats = Entity()->FindComponent<VitalStatsComponent>();
        sickness = Entity()->FindComponent<SicknessComponent>();
        flu = Entity()->FindComponent<FluComponent>();
        clothing = Entity()->FindComponent<LayeredSlotsInventory>();
        overlays = Entity()->FindComponent<ViewOverlaysComponent>();
        rider = Entity()->FindComponent<RiderComponent>();
        int index = values.GetValue<int>(PlayerIndexKey, -1);
        // A missing index reads as -1 and leaves playerData as it was. An index that is present
        // but matches no record is an error and throws, so a damaged save does not yield a player
        // without a record.
        if (index < 0)
            return;
        auto* registry = Container()->FindSubsystem<PlayerRegistrySubsystem>(true);
        // The registry keeps ownership of the records. playerData is a plain pointer into it and
        // is valid only as long as the record stays there.
        const auto& players = registry->Players();
        auto found = std::find_if(players.begin(), players.end(),
                                  [index](const auto& player) { return player->PlayerIndex() == index; });
        if (found == players.end())
            throw Engine::KeyNotFoundException("No player record has the player entity's index " +
                                               std::to_string(index) + ".");
        playerData = found->get();
    }

    void PlayerComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        CreatureHub::Save(values, ids);
        if (playerData)
            values.SetValue(PlayerIndexKey, playerData->PlayerIndex());
    }

    // Without a game clock the injury is dropped silently. The health component is looked up when
    // the time comes, not when the injury is queued, so one that is absent by then is simply
    // skipped.
    void PlayerComponent::QueueInjury(double time, float amount, const std::string& cause)
    {
        if (gameClock == nullptr)
            return;
        // The callback captures a raw this, which may dangle by the time it runs. The token must
        // therefore be tested before any member is touched, and capturing the shared pointer
        // itself would keep the flag alive for no use.
        std::weak_ptr<bool> token = alive;
        gameClock->QueueGameTimeDelayedExecution(time,
                                                 [this, token, amount, cause]()
                                                 {
                                                     if (token.expired() || !*token.lock())
                                                         return;
                                                     if (HealthComponent* health = Health())
                                                         health->Injure(amount, nullptr, false, cause);
                                                 });
    }

    // The text function is moved into the callback and called only if the player and the GUI still
    // exist, so whatever it captures must stay valid until the given game time.
    void PlayerComponent::QueueMessage(double time, std::function<std::string()> text, bool blinking, bool sound)
    {
        if (gameClock == nullptr)
            return;
        std::weak_ptr<bool> token = alive;
        gameClock->QueueGameTimeDelayedExecution(time,
                                                 [this, token, text = std::move(text), blinking, sound]()
                                                 {
                                                     if (token.expired() || !*token.lock())
                                                         return;
                                                     if (PlayerGuiComponent* gui = PlayerGui())
                                                         gui->DisplaySmallMessage(text(), Engine::Color::White,
                                                                                  blinking, sound);
                                                 });
    }

    // The noise subsystem is looked up on each call instead of being kept by Load. Without it, or
    // without a body, nothing is heard.
    void PlayerComponent::MakeNoise(float loudness, float range)
    {
        if (auto* noise = Container()->FindSubsystem<NoiseSubsystem>(false); noise != nullptr && Body() != nullptr)
            noise->MakeNoise(Body(), loudness, range);
    }

    // A view belongs to this player when it points to the same record, so the comparison is by
    // address and not by index. The view list keeps ownership of the result, and callers must
    // expect null.
    GameViewWidget* PlayerComponent::ViewWidget() const
    {
        if (playerData == nullptr || playerData->Views() == nullptr)
            return nullptr;
        for (const auto& view : playerData->Views()->GameViews())
            if (view->PlayerData() == playerData)
                return view.get();
        return nullptr;
    }

    PlayerComponent::PlayerComponent() : alive(std::make_shared<bool>(true)) {}

    // The flag is cleared before the members are destroyed, so a queued callback is turned away
    // whether it finds the token expired or still finds the flag and reads false.
    PlayerComponent::~PlayerComponent()
    {
        *alive = false;
    }

    // Chooses between three ways of moving: a steed takes speed steps, a boat takes continuous
    // orders, and otherwise the body itself walks. If a mount has both components, the steed wins.
    // The pitch and the VR orders at the end apply in all three cases.
    void PlayerComponent::GiveMotionOrders(const PlayerInput& input)
    {
        BodyMotionComponent* motion = BodyMotion();
        BodyComponent* body = Body();
        if (motion == nullptr || body == nullptr)
            return;
        MountComponent* mount = rider != nullptr ? rider->Mount() : nullptr;
        RiddenBehaviour* steed = mount != nullptr ? mount->Entity()->FindComponent<RiddenBehaviour>() : nullptr;
        BoatComponent* boat = mount != nullptr ? mount->Entity()->FindComponent<BoatComponent>() : nullptr;
        if (steed != nullptr)
        {
            // A player without a record counts as the first class, so the sound choice never needs
            // a record.
            bool firstClass = playerData == nullptr || playerData->PlayerClass() == 0;
            // One push of the stick gives one speed step. Move.Z at 0.6 steps once and sets the
            // latch, holding it there or easing to 0.4 does nothing, and 0.2 releases the latch.
            // Swinging straight from 0.6 to -0.6 gives no step, because the stick has to be seen
            // within 0.25 of rest first. The gap between 0.25 and 0.5 keeps a trembling stick from
            // stepping repeatedly.
            if (input.Move.Z > 0.5f && !speedOrderLatch)
            {
                if (audio != nullptr)
                    audio->PlayPositionedSound(firstClass ? SpeedUpSoundA : SpeedUpSoundB, 0.75f, 0.0f,
                                               body->Position(), 2.0f, false);
                steed->SpeedStepInput(1);
                speedOrderLatch = true;
            }
            else if (input.Move.Z < -0.5f && !speedOrderLatch)
            {
                if (audio != nullptr)
                    audio->PlayPositionedSound(firstClass ? SlowDownSoundA : SlowDownSoundB, 0.75f, 0.0f,
                                               body->Position(), 2.0f, false);
                steed->SpeedStepInput(-1);
                speedOrderLatch = true;
            }
            else if (std::fabs(input.Move.Z) <= 0.25f)
                speedOrderLatch = false;
            steed->TurnInput(input.Move.X);
            steed->JumpInput(input.Jump ? 1.0f : 0.0f);
            // The sideways look goes to the head here, since Move.X already turns the steed. On
            // foot the same input turns the body instead.
            motion->LookOrder(Engine::Vector2(input.Look.X, 0.0f));
        }
        else if (boat != nullptr)
        {
            boat->TurnOrder(input.Move.X);
            boat->MoveOrder(input.Move.Z);
            bool rowing = std::fabs(input.Move.X) > 0.2f || std::fabs(input.Move.Z) > 0.2f;
            // The hint belongs to the frame in which rowing starts. After a hint at game time 100,
            // a new start at 103 stays silent and one at 105 is told again. The rider needs no
            // null test, because the boat was reached through its mount.
            if (rowing && !rowingLatch && !boat->IsAfloat() && !rider->InTransition() && playerGui != nullptr &&
                gameClock != nullptr && gameClock->GameTime() - agroundHintTime >= AgroundHintInterval)
            {
                agroundHintTime = gameClock->GameTime();
                playerGui->DisplaySmallMessage(BoatAgroundText, Engine::Color::White, true, true);
            }
            // Updated after the test above, which needs the value of the previous frame. Setting
            // it earlier would make every start of rowing look like a continuation.
            rowingLatch = rowing;
            motion->LookOrder(Engine::Vector2(input.Look.X, 0.0f));
            if (CreatureModelComponent* model = CreatureModel())
            {
                // Forward moves both oars, while a sideways push moves only the oar of that side.
                model->RowLeftOrder(input.Move.X < -0.2f || input.Move.Z > 0.2f);
                model->RowRightOrder(input.Move.X > 0.2f || input.Move.Z > 0.2f);
            }
        }
        else
        {
            // Crouching, even partly, reads a separate move vector and scales it, so a full push
            // of 1 orders a walk of 0.66.
            Engine::Vector2 walk = body->CrouchFactor() > 0.0f
                                       ? 0.66f * Engine::Vector2(input.CrouchMove.X, input.CrouchMove.Z)
                                       : Engine::Vector2(input.Move.X, input.Move.Z);
            motion->WalkOrder(walk);
            motion->FlyOrder(Engine::Vector3(0.0f, input.Move.Y, 0.0f));
            motion->TurnOrder(Engine::Vector2(input.Look.X, 0.0f));
            // The larger value wins, so a jump that something else has already ordered is not
            // wiped out by a frame without jump input.
            motion->JumpOrder(std::max(input.Jump ? 1.0f : 0.0f, motion->JumpOrder()));
        }
        // The setting only flips the sign of the pitch.
        float pitch = SettingsManager::ControlsSwitchC() ? -input.Look.Y : input.Look.Y;
        // The pitch is added to the standing order instead of replacing it. While mounted, the
        // sideways look was set just above and would be lost if this line overwrote it.
        motion->LookOrder(motion->LookOrder() + Engine::Vector2(0.0f, pitch));
        motion->VrMoveOrder(input.VrMove);
        motion->VrLookOrder(input.VrLook);
    }

    // This may be called several times before the first hint is due, since aimHintShown changes
    // only when a hint appears. The extra callbacks then find it set and do nothing.
    void PlayerComponent::ScheduleAimHint()
    {
        // The hint waits a while, so that a quick aim that ends by itself does not bring it up.
        std::weak_ptr<bool> token = alive;
        Engine::Time::QueueTimeDelayedExecution(Engine::Time::RealTime() + AimHintDelay,
                                                [this, token]
                                                {
                                                    // The locked pointer is held through the call, so
                                                    // the flag cannot be freed between the test and its
                                                    // use.
                                                    auto live = token.lock();
                                                    if (live && *live)
                                                        ShowAimHint();
                                                });
    }

    void PlayerComponent::ShowAimHint()
    {
        // The conditions are judged when the delay has run out, not when the hint was queued. If
        // the player has stopped aiming or is crouching, the hint is not marked as shown and a
        // later aim can bring it up.
        if (aimHintShown || !aimRay || Body() == nullptr || Body()->CrouchFactor() != 0.0f || playerGui == nullptr)
            return;
        aimHintShown = true;
        playerGui->DisplaySmallMessage(AimHintText, Engine::Color::White, true, true);
    }

    // The step argument is unused, as the timing of actions compares game times. The order
    // matters: the slot is chosen before the held block is read, motion comes before the tests
    // that may end the method early, and each action looks at what the ones before it did.
    void PlayerComponent::Update(float)
    {
        if (inputComponent == nullptr)
            return;
        PlayerInput input = inputComponent->Input();
        // A finger that aims does not turn the view.
        if (inputComponent->IsControlledByTouch() && aimRay)
            input.Look = Engine::Vector2();

        InventorySlots* inventory = miner != nullptr ? miner->Inventory() : nullptr;
        if (inventory != nullptr)
        {
            // Scrolling is applied first, so a direct choice in the same frame overrides it. The
            // choice is clamped to the ten quick slots: 12 selects slot 9 and -1 selects slot 0.
            inventory->ActiveSlotIndex(inventory->ActiveSlotIndex() + input.SlotScroll);
            if (input.SelectSlot)
                inventory->ActiveSlotIndex(std::clamp(*input.SelectSlot, 0, 9));
        }

        GiveMotionOrders(input);

        // A player without the means to act only moves.
        if (miner == nullptr || gameClock == nullptr || terrain == nullptr || worldInfo == nullptr ||
            droppedItems == nullptr)
            return;
        double now = gameClock->GameTime();
        // Read once, before any action runs. The aiming tests below go by this block even if a use
        // changes what the player holds.
        const BlockType& held = *BlockRegistry::Block(CellValue::Content(miner->ActiveBlockValue()));
        bool actionTaken = false;
        // Also fixed for the whole frame, so use, hit and dig are judged by the same answer. The
        // comparison is strict: after a dig at 10.0, the next action needs a game time above
        // 10.33.
        bool intervalPassed = now - lastActionTime > ActionInterval;

        // The attempts run from the most specific to the most general: the held item's own use, a
        // creature, the cell's interaction, and placing a block. The first that succeeds ends the
        // chain, so a block is not placed against a cell that has just reacted.
        if (input.InteractRay && intervalPassed)
        {
            bool done = miner->Use(*input.InteractRay);
            std::optional<TerrainRaycastHit> hit;
            if (!done)
                hit = miner->RaycastTerrain(*input.InteractRay, 1);
            // A creature nearer than the cell answers when it is spoken to, once in its cool-down;
            // a weapon that aims is drawn at it instead.
            if (!done && !held.IsAimable)
                if (auto body = miner->RaycastBody(*input.InteractRay, 1);
                    body && body->Body != nullptr && (!hit || body->Distance < hit->Distance))
                    if (auto* cooldown = body->Body->Entity()->FindComponent<CooldownActionComponent>())
                    {
                        cooldown->TryAct(this);
                        // The turn counts as spent whatever TryAct makes of it, so speaking to a
                        // creature that is still in its cool-down does not place a block behind
                        // it.
                        done = true;
                    }
            if (!done && hit)
                done = miner->Interact(*hit) || miner->Place(*hit);
            if (done)
            {
                terrain->Updater()->RequestSynchronousUpdate();
                actionTaken = true;
                // Keeps the same press from turning into an aim. The block is lifted in a frame
                // that does not meet the aiming conditions, such as when the aim input ends.
                aimBlocked = true;
            }
        }

        // The wait before an aim may start counts from the last finished dig or released aim.
        // After a release at 20.0, a new aim needs a time above 20.1 in creative mode and above
        // 21.4 in the others.
        double aimDelay = worldInfo->WorldSettings->GameMode == GameMode::Creative ? 0.1 : 1.4;
        GameViewWidget* view = ViewWidget();
        if (input.AimRay && held.IsAimable && now - lastActionTime > aimDelay && view != nullptr)
        {
            if (!aimBlocked)
            {
                // The aim point must stay well inside the view.
                Camera* camera = view->ActiveCamera();
                // The ray is tested through a point one direction vector ahead of its origin. In a
                // viewport 800 wide, X must be at least 16 and below 784. A VR controller may
                // point outside the view, so the result is ignored for it.
                Engine::Vector3 p =
                    camera->WorldToScreen(input.AimRay->Position + input.AimRay->Direction, Engine::Matrix::Identity);
                Engine::Vector2 size = camera->ViewportSize();
                bool inside = inputComponent->IsControlledByVr() || (p.X >= 0.02f * size.X && p.X < 0.98f * size.X &&
                                                                     p.Y >= 0.02f * size.Y && p.Y < 0.98f * size.Y);
                if (!inside)
                {
                    // Leaving the view ends a running aim with 1, not with the 2 that a release
                    // passes. As aimBlocked is set too, moving back inside does not resume the aim
                    // until the block has been lifted.
                    if (aimRay)
                        miner->Aim(*aimRay, 1);
                    aimRay.reset();
                    aimBlocked = true;
                }
                else
                {
                    aimRay = input.AimRay;
                    // Called in each frame of the aim with the current ray. A true result means
                    // that the aim is over: it is closed at once, and the held input cannot start
                    // another.
                    if (miner->Aim(*aimRay, 0))
                    {
                        miner->Aim(*aimRay, 1);
                        aimRay.reset();
                        aimBlocked = true;
                    }
                    else if (!aimHintShown && Engine::Time::PeriodicEvent(1.0, 0.0))
                        ScheduleAimHint();
                }
            }
        }
        else
        {
            aimBlocked = false;
            // A stored ray means that an aim was running until now, so this is the release. After
            // an aim that was ended above, the ray is already empty and nothing is released.
            if (aimRay)
            {
                miner->Aim(*aimRay, 2);
                aimRay.reset();
                lastActionTime = now;
            }
        }
        // A running aim counts as the frame's action. This also keeps a dig from stamping
        // lastActionTime in the middle of an aim, which would fail the delay test and end the aim.
        actionTaken = actionTaken || aimRay.has_value();

        if (input.HitRay && !actionTaken && intervalPassed)
            if (auto hit = miner->RaycastBody(*input.HitRay, 1))
            {
                actionTaken = true;
                // A press that met a body must not go on to dig the ground once the body moves
                // away. The block lasts until a frame brings no dig ray.
                digBlocked = true;
                Engine::Vector3 point = hit->HitPoint();
                // Reach is measured from the creature's eye and not from the start of the ray, as
                // the two can differ. The ray's origin serves only when there is no model. A body
                // beyond 2 still uses up the frame's action, but the player is told instead of
                // hitting it.
                Engine::Vector3 eye =
                    CreatureModel() != nullptr ? CreatureModel()->EyePosition() : input.HitRay->Position;
                if (Engine::Vector3::Distance(point, eye) <= 2.0f)
                    miner->Hit(*hit->Body, point, input.HitRay->Direction);
                else
                    miner->TellOutOfReach();
            }

        if (input.DigRay && !actionTaken && !digBlocked && intervalPassed)
            if (auto hit = miner->RaycastTerrain(*input.DigRay, 0))
                if (miner->Dig(*hit))
                {
                    lastActionTime = now;
                    terrain->Updater()->RequestSynchronousUpdate();
                }
        if (!input.DigRay)
            digBlocked = false;

        // Dropping throws every item of the active slot ahead of the player.
        BodyComponent* body = Body();
        // Dropping does not look at actionTaken, so it can happen in the same frame as another
        // action.
        if (input.Drop && inventory != nullptr && body != nullptr)
        {
            int slot = inventory->ActiveSlotIndex();
            // The value must be read before the removal, which empties the slot. The number that
            // the removal reports is what gets thrown, so no more items appear in the world than
            // left the inventory.
            int value = inventory->GetSlotValue(slot);
            int removed = inventory->RemoveSlotItems(slot, inventory->GetSlotCount(slot));
            if (value != 0 && removed != 0)
            {
                Engine::Vector3 forward = body->Matrix().Forward();
                // From two thirds of the body's height as it is now: a crouching player's is lower.
                Engine::Vector3 position = body->Position() +
                                           Engine::Vector3(0.0f, 0.66f * body->BoxSizeEffective().Y, 0.0f) +
                                           forward * 0.25f;
                // The item starts ahead of the body but flies where the eyes look, so looking up
                // throws it upwards. Without a model it flies along the body's forward direction.
                Engine::Vector3 look =
                    CreatureModel() != nullptr
                        ? Engine::Matrix::CreateFromQuaternion(CreatureModel()->EyeRotation()).Forward()
                        : forward;
                droppedItems->AddDroppedItem(value, removed, position, look * 8.0f, std::nullopt);
            }
        }

        // The type must be exactly CreativeInventory; a class derived from it would not pass.
        if (input.PickRay && !actionTaken && inventory != nullptr && typeid(*inventory) == typeid(CreativeInventory))
            PickBlock(*input.PickRay, *inventory);
    }

    int PlayerComponent::PickedValue(TerrainSubsystem& terrain, int cellValue)
    {
        // The light is cleared so that the same block picked in shade and in brightness gives one
        // value, which can be compared with the catalogue and with the slots.
        int value = CellValue::WithLight(cellValue, 0);
        BlockType& block = *BlockRegistry::Block(CellValue::Content(value));
        std::vector<int> catalog = block.EnumerateCatalogValues();
        if (std::find(catalog.begin(), catalog.end(), value) != catalog.end())
            return value;
        // Only the first drop counts, and only if its value is above 0. If a cell is not in the
        // catalogue and its first drop is 7, the result is 7. Without such a drop the first
        // catalogue entry is taken, and an empty catalogue gives 0. Unique items skip the drops.
        if (!block.IsUniqueItem)
        {
            Engine::GrowableList<BlockDropEntry> drops;
            bool showDebris = false;
            block.CollectDrops(&terrain, value, 0, 2147483647, drops, showDebris);
            if (drops.Count() > 0 && drops[0].Value > 0)
                return drops[0].Value;
        }
        return catalog.empty() ? 0 : catalog.front();
    }

    // Relies on miner and terrain being set, which Update has tested before it gets here.
    void PlayerComponent::PickBlock(const Engine::Ray3& ray, InventorySlots& inventory)
    {
        std::optional<TerrainRaycastHit> hit = miner->RaycastTerrain(ray, 0, true, false, false);
        if (!hit)
            return;
        int value = PickedValue(*terrain, hit->Value);
        if (value == 0)
            return;
        // The slot that holds the value already, else an empty one, else the active one.
        int target = -1;
        // Both searches stop at the first match among the ten quick slots. If slot 1 is empty and
        // slot 4 holds the value, slot 4 is taken, and slot 1 only if no slot holds it. A slot
        // without capacity for the value is passed over.
        for (int i = 0; i < 10 && target < 0; ++i)
            if (inventory.GetSlotCapacity(i, value) > 0 && inventory.GetSlotCount(i) > 0 &&
                inventory.GetSlotValue(i) == value)
                target = i;
        for (int i = 0; i < 10 && target < 0; ++i)
            if (inventory.GetSlotCapacity(i, value) > 0 &&
                (inventory.GetSlotCount(i) == 0 || inventory.GetSlotValue(i) == 0))
                target = i;
        if (target < 0)
            target = inventory.ActiveSlotIndex();
        // The slot is cleared first, since the fallback slot may hold another value. The largest
        // int asks for everything in it, and what is removed is discarded, not dropped into the
        // world.
        inventory.RemoveSlotItems(target, 2147483647);
        inventory.AddSlotItems(target, value, 1);
        inventory.ActiveSlotIndex(target);
        if (playerGui != nullptr)
            playerGui->DisplaySmallMessage(
                BlockRegistry::Block(CellValue::Content(value))->GetDisplayName(terrain, value), Engine::Color::White,
                false, false);
        if (audio != nullptr)
            audio->PlaySound(PickSoundName, 1.0f, 0.0f, 0.0f, 0.0f);
    }
} // namespace Game
