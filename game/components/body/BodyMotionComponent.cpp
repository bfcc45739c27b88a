/*
 * Turns the orders given to a creature for one update into the look, heading and velocity of its
 * body. The setters limit the orders; Update then applies look and turning, decides whether the
 * creature grabs a ladder, and passes control to either ladder or normal movement. At its end the
 * orders are remembered as the last ones and cleared, so whoever steers must give them again
 * before each update. The movement methods also set flags for the kind of motion, which the
 * statistics read at the start of a later update. Load has to come first, since it finds the
 * components and subsystems the rest relies on.
 */
#include "game/components/body/BodyMotionComponent.h"

#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/inventories/LayeredSlotsInventory.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/LadderBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/components/player/PlayerLevelComponent.h"
#include "game/shell/SettingsManager.h"
#include "game/terrain/CellValue.h"
#include "engine/platform/Time.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    using Engine::MathHelpers;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        // Caps an order at length 1 and keeps its direction: (3, 4) becomes (0.6, 0.8). Shorter
        // orders pass unchanged, so a half-pressed stick still means half speed, and an absent
        // order stays absent.
        template <typename V> std::optional<V> LimitLength(std::optional<V> value)
        {
            // Normalizing only beyond length 1 also keeps a zero order away from a division by its
            // length.
            if (value && value->LengthSquared() > 1.0f)
                value = V::Normalize(*value);
            return value;
        }

        // Drops the vertical part and restores the length to 1, so looking steeply up or down does
        // not slow walking. A vector pointing straight up or down has no horizontal direction to
        // give.
        Vector3 Horizontal(const Vector3& v)
        {
            return Vector3::Normalize(Vector3(v.X, 0.0f, v.Z));
        }
    } // namespace

    BodyMotionComponent::BodyMotionComponent() = default;
    BodyMotionComponent::~BodyMotionComponent() = default;

    void BodyMotionComponent::WalkOrder(std::optional<Vector2> value)
    {
        walkOrder = LimitLength(value);
    }
    void BodyMotionComponent::FlyOrder(std::optional<Vector3> value)
    {
        flyOrder = LimitLength(value);
    }
    void BodyMotionComponent::SwimOrder(std::optional<Vector3> value)
    {
        swimOrder = LimitLength(value);
    }
    // Limited to 0..1, where a part of 1 asks for a lower jump. 0 means no jump is wanted.
    void BodyMotionComponent::JumpOrder(float value)
    {
        jumpOrder = MathHelpers::Saturate(value);
    }

    // Update adds its look changes through this setter, so they stop at the limits instead of
    // running past them.
    void BodyMotionComponent::LookAngles(const Vector2& value)
    {
        lookAngles = Vector2(MathHelpers::Clamp(value.X, -MaxLookYaw, MaxLookYaw),
                             MathHelpers::Clamp(value.Y, -MaxLookPitch, MaxLookPitch));
    }

    void BodyMotionComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        noise = Container()->FindSubsystem<NoiseSubsystem>(true);
        terrainSubsystem = Container()->FindSubsystem<TerrainSubsystem>(true);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        creature = Entity()->FindComponent<CreatureHub>(true);
        // These four depend on the kind of creature and may be null: the code below tests them
        // before use, while the ones found above are used without a test.
        player = Entity()->FindComponent<PlayerComponent>();
        playerLevel = Entity()->FindComponent<PlayerLevelComponent>();
        mount = Entity()->FindComponent<MountComponent>();
        rider = Entity()->FindComponent<RiderComponent>();
        isCreativeFlying = values.GetValue<bool>("IsCreativeFlying");
        acceleration = values.GetBoundedValue("Acceleration", 0.0f, WorldLimits::MaxSpeed);
        walkSpeed = values.GetBoundedValue("WalkSpeed", 0.0f, WorldLimits::MaxSpeed);
        ladderSpeed = values.GetBoundedValue("LadderSpeed", 0.0f, WorldLimits::MaxSpeed);
        jumpSpeed = values.GetBoundedValue("JumpSpeed", 0.0f, WorldLimits::MaxSpeed);
        creativeFlySpeed = values.GetBoundedValue("CreativeFlySpeed", 0.0f, WorldLimits::MaxSpeed);
        flySpeed = values.GetBoundedValue("FlySpeed", 0.0f, WorldLimits::MaxSpeed);
        swimSpeed = values.GetBoundedValue("SwimSpeed", 0.0f, WorldLimits::MaxSpeed);
        turnSpeed = values.GetBoundedValue("TurnSpeed", 0.0f, WorldLimits::MaxFactor);
        lookSpeed = values.GetBoundedValue("LookSpeed", 0.0f, WorldLimits::MaxFactor);
        inAirWalkFactor = values.GetBoundedValue("InAirWalkFactor", 0.0f, WorldLimits::MaxFactor);
        turningWalkFactor = values.GetBoundedValue("TurningWalkFactor", 0.0f, WorldLimits::MaxFactor);
        minTraction = values.GetBoundedValue("MinTraction", 0.0f, WorldLimits::MaxFactor);
        recenterYaw = values.GetValue<bool>("RecenterYaw");
        recenterPitch = values.GetValue<bool>("RecenterPitch");
        // Where the creature looked when its world was saved; worlds saved before it was kept look
        // straight ahead.
        LookAngles(values.GetBoundedValue(LookAnglesKey, -WorldLimits::MaxFactor, WorldLimits::MaxFactor, Vector2(0.0f)));
        // Creatures other than players get slightly different speeds, each drawn on its own: a
        // walk speed of 4 ends between 3.4 and 4. Save does not store them, so they are drawn anew
        // at each load.
        if (!player)
        {
            walkSpeed *= random.Float(0.85f, 1.0f);
            flySpeed *= random.Float(0.85f, 1.0f);
            swimSpeed *= random.Float(0.85f, 1.0f);
        }
    }

    void BodyMotionComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue("IsCreativeFlying", isCreativeFlying);
        // The look angles are kept with the world too: a player who looked down when leaving looks
        // down again when the world opens.
        values.SetValue(LookAnglesKey, lookAngles);
    }

    // Runs one step of the creature's motion. The order matters: flight and stun are settled
    // first, then the statistics use the flags of earlier motion, then look and heading are
    // turned, because the movement methods take their directions from them.
    void BodyMotionComponent::Update(float dt)
    {
        BodyComponent* body = creature->Body();
        // Cleared on each update, so a value is present only if this update's walk was on slippery
        // ground.
        slideSpeed.reset();
        // Flight ends outside creative mode or as soon as crouching is asked for. This is settled
        // before moving, so the same update already walks or falls normally.
        if (worldInfo->WorldSettings->GameMode != GameMode::Creative || body->TargetCrouchFactor() > 0.0f)
            isCreativeFlying = false;
        // Stopping at exactly 0 is what allows the comparison with 0 below.
        stunTime = MathHelpers::Max(stunTime - dt, 0.0f);
        if (creature->Health()->Health() > 0.0f && stunTime == 0.0f)
        {
            CountStatistics();
            swimBurst = MathHelpers::Saturate(0.1f * swimBurst + dt);
            Vector3 position = body->Position();
            // Read 0.2 above the feet, so a body sunk slightly into the floor still finds the cell
            // it stands in: at a height of 63.9 the cell is 64, not the floor's 63.
            int feetValue = terrainSubsystem->Terrain()->ReadCell(
                Terrain::ToCell(position.X), Terrain::ToCell(position.Y + 0.2f), Terrain::ToCell(position.Z));
            LookAngles(lookAngles + lookOrder * lookSpeed * dt);
            // This order carries an absolute pitch, not a rate, so it replaces the one just
            // computed and is not scaled by dt.
            if (vrLookOrder)
                lookAngles = Vector2(lookAngles.X, vrLookOrder->Y);
            // A body frozen in ice may still look around, but does not turn, climb or move by
            // itself.
            if (!body->IsFrozenInIce())
            {
                Engine::Quaternion q = body->Rotation();
                // Recovers the angle around the vertical axis from the quaternion. For a quarter
                // turn Y and W are both about 0.707, which gives atan2(1, 0), that is 90 degrees.
                float heading =
                    MathHelpers::Atan2(2.0f * (q.Y * q.W - q.X * q.Z), 1.0f - 2.0f * (q.Y * q.Y + q.Z * q.Z));
                heading += -turnSpeed * turnOrder.X * dt;
                if (vrLookOrder)
                    heading += vrLookOrder->X;
                // Built from the heading alone, so the body is set upright on each update, and a
                // tilt from elsewhere does not last.
                body->Rotation(Engine::Quaternion::CreateFromAxisAngle(Vector3(0.0f, 1.0f, 0.0f), heading));
                // A ladder is grabbed only when none is held, the cooldown has passed, and the
                // creature neither flies nor is attached to another body.
                if (ladderSpeed > 0.0f && !ladderValue && CellValue::Content(feetValue) != 0 &&
                    BlockRegistry::IsLadder(feetValue) && gameClock->GameTime() >= ladderCooldown &&
                    !isCreativeFlying && !body->ParentBody())
                {
                    int face = LadderBlock::GetFace(feetValue);
                    Vector3 change = body->CollisionVelocityChange();
                    // The velocity change from a collision points away from what was hit. A
                    // positive Z change at face 0 means the body was moving towards negative Z
                    // when the ladder side stopped it.
                    bool intoLadder = (face == 0 && change.Z > 0.0f) || (face == 1 && change.X > 0.0f) ||
                                      (face == 2 && change.Z < 0.0f) || (face == 3 && change.X < 0.0f);
                    // On the ground the creature has to push against the ladder; in the air
                    // touching its cell is enough, so a falling creature catches hold.
                    if (intoLadder || !body->StandingOnValue())
                    {
                        ladderValue = feetValue;
                        // For 0.2 seconds LadderMovement will not let go because of ground
                        // underfoot. Otherwise a climb begun from the floor would end in its first
                        // step.
                        ladderCooldown = gameClock->GameTime() + 0.2;
                        creature->Sounds()->PlayFootstepSound(1.0f);
                    }
                }
                if (vrMoveOrder)
                    body->AddDirectMove(*vrMoveOrder);
                if (ladderValue)
                    LadderMovement(*ladderValue, dt);
                else
                    NormalMovement(dt);
            }
        }
        else
        {
            // Flying, climbing and swimming switch some of these off. A creature that dies or is
            // stunned in the middle of them would otherwise hang in the air or glide on.
            body->IsGravityEnabled(true);
            body->IsGroundDragEnabled(true);
            body->IsFluidDragEnabled(true);
        }
        // Kept before the clearing below, so the orders of this update can still be read after it.
        lastWalkOrder = walkOrder;
        lastJumpOrder = jumpOrder;
        lastFlyOrder = flyOrder;
        lastSwimOrder = swimOrder;
        lastTurnOrder = turnOrder;
        // Each order is good for one update only. If they stayed, a creature no longer steered
        // would walk on forever.
        walkOrder.reset();
        flyOrder.reset();
        swimOrder.reset();
        turnOrder = Vector2();
        jumpOrder = 0.0f;
        vrMoveOrder.reset();
        vrLookOrder.reset();
        // A recentred angle decays towards 0 at a rate of 10 a second.
        lookOrder = Vector2(recenterYaw ? -10.0f * lookAngles.X / lookSpeed : 0.0f,
                            recenterPitch ? -10.0f * lookAngles.Y / lookSpeed : 0.0f);
    }

    // Credits the distance since the last counted position to the kinds of motion flagged since
    // then. It must run before the movement methods, which set the flags anew.
    void BodyMotionComponent::CountStatistics()
    {
        PlayerStatistics* statistics = creature->GetPlayerStatistics();
        if (!statistics)
            return;
        BodyComponent* body = creature->Body();
        Vector3 position = body->Position();
        // The first call has no earlier position and counts 0, so the place where the creature
        // appears adds no distance.
        float d = lastPosition ? Vector3::Distance(*lastPosition, position) : 0.0f;
        // Caps the speed counted at 25 units a second, so a sudden change of place is not credited
        // as travel: with a frame of 0.05 seconds at most 1.25 is added.
        d = MathHelpers::Min(d, 25.0f * gameClock->PreviousFrameDelta());
        statistics->DistanceTravelled += d;
        if (rider != nullptr && rider->Mount() != nullptr)
            statistics->DistanceRidden += d;
        else
        {
            // The flags are independent of each other, so one distance can go to several counters,
            // as when a walking player also flies.
            if (walked)
                statistics->DistanceMovedA += d;
            if (inAir)
                statistics->DistanceMovedB += d;
            if (climbed)
                statistics->DistanceMovedC += d;
            if (jumped)
                ++statistics->MovementEventCount;
            if (swam)
                statistics->DistanceMovedD += d;
            if (flew)
                statistics->DistanceMovedE += d;
        }
        // Reset here and not in the movement methods, because each flag must last until it has
        // been counted once.
        walked = inAir = climbed = jumped = swam = flew = false;
        statistics->PeakBodyLevel = std::max(statistics->PeakBodyLevel, static_cast<double>(body->ImmersionDepth()));
        statistics->LowestAltitude = std::min(statistics->LowestAltitude, static_cast<double>(position.Y));
        statistics->HighestAltitude = std::max(statistics->HighestAltitude, static_cast<double>(position.Y));
        statistics->LowestGameMode =
            std::min(statistics->LowestGameMode, static_cast<int32_t>(worldInfo->WorldSettings->GameMode));
        lastPosition = position;
    }

    // Shared by jumps and hard vertical impacts: a footstep sound, and a noise passed on to the
    // noise subsystem with the body as its source.
    void BodyMotionComponent::MakeJumpNoise()
    {
        creature->Sounds()->PlayFootstepSound(2.0f);
        noise->MakeNoise(creature->Body(), 0.25f, 10.0f);
    }

    // Looks at a single clothing slot. No clothing, another kind of item there or an unknown
    // record all count as no grip, as does a movement factor of exactly 1.
    bool BodyMotionComponent::FootwearGrips() const
    {
        LayeredSlotsInventory* clothes = player != nullptr ? player->Clothing() : nullptr;
        if (clothes == nullptr)
            return false;
        int value = clothes->GetSlotValue(3);
        if (CellValue::Content(value) != BodyTextureItemBlock::Index)
            return false;
        const BodyTextureRecord* record = BodyTextureItemBlock::GetRecord(BodyTextureItemBlock::GetIndex(CellValue::Data(value)));
        return record != nullptr && record->MovementFactor() > 1.0f;
    }

    // Works on a local copy of the velocity through flight or walking, then flying, swimming and
    // jumping, and writes it back at the end. The steps are not exclusive: each adjusts what the
    // earlier ones left, so their order affects the result.
    void BodyMotionComponent::NormalMovement(float dt)
    {
        BodyComponent* body = creature->Body();
        // All three are switched on first and then off again by the kinds of motion that replace
        // them. This also undoes what a ladder or a flight left behind in an earlier update.
        body->IsGravityEnabled(true);
        body->IsGroundDragEnabled(true);
        body->IsFluidDragEnabled(true);
        Vector3 v = body->Velocity();
        Engine::Matrix matrix = body->Matrix();
        Vector3 right = matrix.Right();
        Vector3 forward = matrix.Forward();
        // The body itself only turns around the vertical axis, so the pitch is added here by
        // rotating its forward direction around its right side.
        Vector3 look = Vector3::Transform(forward, Engine::Quaternion::CreateFromAxisAngle(right, lookAngles.Y));
        float immersion = body->ImmersionFactor();
        float speedFactor = playerLevel ? playerLevel->SpeedFactor() : 1.0f;
        if (walkSpeed > 0.0f && walkOrder && isCreativeFlying)
        {
            // Creative flight: along the look, or level when the player asks for it away from a touch
            // screen.
            Vector3 input(walkOrder->X, 0.0f, walkOrder->Y);
            if (flyOrder)
                input = input + *flyOrder;
            PlayerInputComponent* inputComponent = player != nullptr ? player->InputComponent() : nullptr;
            bool level = SettingsManager::ControlsSwitchE() && inputComponent != nullptr &&
                         !inputComponent->IsControlledByTouch();
            Vector3 direction = level ? Vector3::Normalize(look * Vector3(1.0f, 0.0f, 1.0f))
                                      : Vector3::Normalize(look + Vector3(0.0f, 0.1f, 0.0f));
            Vector3 desired =
                (right * input.X + Vector3(0.0f, 1.0f, 0.0f) * input.Y + direction * input.Z) * creativeFlySpeed;
            // Stopping is quicker than speeding up: with dt = 0.05, 25 percent of the difference
            // is closed without input and 15 percent with it.
            float k = input == Vector3() ? 5.0f : 3.0f;
            // The share is limited to 1, so a long frame reaches the desired velocity but never
            // overshoots it.
            v = v + (desired - v) * MathHelpers::Saturate(k * dt);
            body->IsGravityEnabled(false);
            body->IsGroundDragEnabled(false);
            flew = true;
        }
        else if (walkSpeed > 0.0f && walkOrder)
        {
            Vector2 w = *walkOrder;
            // A turning creature also steps forward, by turningWalkFactor at most: a turn order of
            // 0.25 gives half of it, and 0.5 or more all of it. A stronger forward order is kept.
            if (turningWalkFactor > 0.0f && MathHelpers::Abs(turnOrder.X) > 0.02f)
                w.Y = MathHelpers::Max(w.Y,
                                       turningWalkFactor * MathHelpers::Saturate(2.0f * MathHelpers::Abs(turnOrder.X)));
            float speed = walkSpeed;
            // The slowdowns multiply: walking backwards in water leaves 0.66 * 0.6, about 0.4 of
            // the speed.
            if (immersion > 0.2f)
                speed *= 0.66f;
            if (w.Y < 0.0f)
                speed *= 0.6f;
            speed *= speedFactor;
            // What the rider wears speeds or slows a steed.
            if (RiderComponent* carried = mount != nullptr ? mount->Rider() : nullptr)
                if (auto* clothes = carried->Entity()->FindComponent<LayeredSlotsInventory>())
                    speed *= clothes->SteedMovementFactor();
            // The ground's own velocity is added, so walking is relative to a moving platform or
            // body, and an order of 0 still travels along with it.
            Vector3 desired = (Horizontal(right) * w.X + Horizontal(look) * w.Y) * speed + body->StandingOnVelocity();
            float blend;
            if (std::optional<int> standingOn = body->StandingOnValue())
            {
                // minTraction is a lower bound, letting some creatures keep control on ground
                // where others slide.
                float traction = MathHelpers::Max(BlockRegistry::Block(*standingOn)->BodyMotionValue, minTraction);
                // The share of the speed difference closed in this update. With dt = 0.05, an
                // acceleration of 2 and a traction of 0.5 it is 0.3; slippery ground lowers it, so
                // starting, turning and stopping all take longer.
                blend = MathHelpers::Saturate(dt * 6.0f * acceleration * traction);
                if (traction < 0.25f)
                    slideSpeed = w.Length() * speed;
                walked = true;
            }
            else
            {
                blend = MathHelpers::Saturate(dt * 6.0f * acceleration * inAirWalkFactor);
                if (immersion > 0.0f)
                    swam = true;
                else
                    inAir = true;
            }
            // Only the horizontal parts are blended. Blending Y as well would work against gravity
            // and cancel a fall or a jump.
            v.X += blend * (desired.X - v.X);
            v.Z += blend * (desired.Z - v.Z);
            // Looking up or down while walking in water rises or sinks.
            Vector3 u = (right * w.X + look * w.Y) * speedFactor;
            // Scaled by the immersion, so it is 0 on dry land and looking up while walking there
            // lifts nobody.
            v.Y += 10.0f * acceleration * u.Y * immersion * dt;
            // The blend above already steers towards the wanted speed, and ground drag would pull
            // against it. Without a walk order drag stays on and brings the creature to rest.
            body->IsGroundDragEnabled(false);
            // A player who walks at full speed on ground where the feet do not grip is told of boots.
            if (player != nullptr && Engine::Time::PeriodicEvent(10.0, 0.0) &&
                (footwearHintTime == 0.0 || Engine::Time::FrameStartTime - footwearHintTime > 300.0) &&
                body->StandingOnValue() && immersion < 0.1f && !FootwearGrips() &&
                desired.Length() / v.Length() > 0.99f && w.Length() > 0.99f)
                if (PlayerGuiComponent* gui = player->PlayerGui())
                {
                    gui->DisplaySmallMessage(FootwearHintText, Engine::Color::White, true, true);
                    // The time is kept only once the message was shown; from then on 300 seconds
                    // must pass before it can appear again.
                    footwearHintTime = Engine::Time::FrameStartTime;
                }
        }
        // Separate from creative flight and not tied to walking, so it applies on top of whatever
        // velocity the branches above produced.
        if (flySpeed > 0.0f && flyOrder)
        {
            Vector3 desired = *flyOrder * flySpeed;
            v = v + (desired - v) * MathHelpers::Saturate(2.0f * acceleration * dt);
            body->IsGravityEnabled(false);
            flew = true;
        }
        if (swimSpeed > 0.0f && swimOrder && immersion > 0.5f)
        {
            Vector3 s = *swimOrder;
            Vector3 desired = s * swimSpeed;
            float k = 2.0f;
            // Only a practically full order uses the burst. With swimBurst at 0.5 the target speed
            // is 1.5 times higher, and k grows from 2 to 5, so it is also reached sooner.
            if (s.Length() >= 0.99f)
            {
                desired = desired * (1.0f + swimBurst);
                k *= 1.0f + 3.0f * swimBurst;
                swimBurst -= dt;
            }
            v = v + (desired - v) * MathHelpers::Saturate(k * acceleration * dt);
            // Gravity stays on while swimming nearly level, and goes off once the order clearly
            // points up or down, so it does not distort a dive or an ascent.
            body->IsGravityEnabled(MathHelpers::Abs(s.Y) <= 0.07f);
            // Swimming sets its own speed by the blend above; with drag also acting, swimSpeed
            // would not be reached.
            body->IsFluidDragEnabled(false);
            body->IsGroundDragEnabled(false);
            swam = true;
        }
        // A jump needs something to push off from: ground, or water that covers more than half of
        // the body.
        if (jumpOrder > 0.0f && (body->StandingOnValue() || immersion > 0.5f))
        {
            // Jumping also ends a crouch.
            body->TargetCrouchFactor(0.0f);
            float j = jumpSpeed;
            // A quarter of the level's speed bonus goes into jumping: a speed factor of 1.4 makes
            // the jump 1.1 times stronger.
            if (playerLevel)
                j *= 0.25f * (speedFactor - 1.0f) + 1.0f;
            // A jump raises the vertical speed up to the jump speed, and never slows a faster rise.
            v.Y = MathHelpers::Max(v.Y, MathHelpers::Min(v.Y + MathHelpers::Saturate(jumpOrder) * j, j));
            jumped = true;
            MakeJumpNoise();
        }
        // A hard landing, or a hard blow from above or below, is as loud as a jump and is heard in
        // the same way.
        if (MathHelpers::Abs(body->CollisionVelocityChange().Y) > 3.0f)
            MakeJumpNoise();
        body->Velocity(v);
    }

    // Moves a creature that holds a ladder. Standing on ground, jumping or creative flight make it
    // let go by clearing ladderValue, after which the next update uses normal movement again.
    void BodyMotionComponent::LadderMovement(int value, float dt)
    {
        BodyComponent* body = creature->Body();
        // Gravity would drag a resting creature down the ladder. It comes back when NormalMovement
        // next runs.
        body->IsGravityEnabled(false);
        Vector3 v = body->Velocity();
        double time = gameClock->GameTime();
        if (BlockRegistry::IsLadder(value))
        {
            ladderValue = value;
            if (walkOrder)
            {
                // Pulled to the middle of the cell while climbing.
                Vector3 p = body->Position();
                // The pull grows with the distance from the middle: at p.X = 5.9 the middle is 5.5
                // and the speed becomes 5 * -0.4 = -2. It replaces the sideways velocity, so the
                // creature cannot drift off the ladder while climbing.
                v.X = 5.0f * (MathHelpers::Floor(p.X) + 0.5f - p.X);
                v.Z = 5.0f * (MathHelpers::Floor(p.Z) + 0.5f - p.Z);
                // A forward order climbs and a backward one descends. The target speed is reached
                // in a single update once dt is 0.05 or more.
                v.Y += MathHelpers::Saturate(20.0f * dt) * (ladderSpeed * walkOrder->Y - v.Y);
                climbed = true;
            }
            // Reaching the ground ends the climb, but not during the cooldown, which covers the
            // first moments after grabbing on from the floor.
            if (body->StandingOnValue() && time >= ladderCooldown)
            {
                ladderValue.reset();
                // The same cooldown also blocks grabbing, so the creature does not take hold again
                // at once.
                ladderCooldown = time + 0.2;
            }
        }
        else
        {
            ladderValue.reset();
            ladderCooldown = time + 0.2;
        }
        if (jumpOrder > 0.0f)
        {
            creature->Sounds()->PlayFootstepSound(2.0f);
            // The push follows the body's forward direction, not upwards, and is added to the
            // current velocity, so the creature leaves the way it faces.
            v = v + body->Matrix().Forward() * jumpSpeed;
            // Longer than the usual 0.2 seconds, to give the jump time to carry the creature out
            // of the ladder's cell. It is set after the code above and so replaces its value.
            ladderCooldown = time + 0.33;
            ladderValue.reset();
            jumped = true;
        }
        // No cooldown is needed here, because Update does not grab a ladder while creative flight
        // is on.
        if (isCreativeFlying)
        {
            creature->Sounds()->PlayFootstepSound(1.0f);
            ladderValue.reset();
        }
        body->Velocity(v);
    }
} // namespace Game
