/*
 * Turns one destination into walk, swim, fly, turn and jump orders for the body motion.
 * SetDestination stores the goal; Update runs Step about ten times a second and hands over the
 * stored orders on every call. Step bends the goal around a body in the way, checks progress,
 * picks a way to move, asks IsSafeStep before walking and clears the destination on arrival. The
 * outcome shows in two members: destination is empty after arrival, isStuck is set after giving
 * up. Load must come first, since the rest works through the pointers it finds.
 */
#include "game/components/creatures/SteeringComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

using Engine::MathHelpers;
using Engine::Vector2;
using Engine::Vector3;

namespace Game
{
    namespace
    {
        constexpr int WaterContent = Contents::Water;
        // A turn wider than this is not counted against progress.
        constexpr float ProgressAngle = 0.34906587f;

        // An empty value means no order from that side, so the sum is empty only when both are.
        template <typename T> std::optional<T> AddOptional(std::optional<T> a, std::optional<T> b)
        {
            if (!a)
                return b;
            if (!b)
                return a;
            return *a + *b;
        }
    } // namespace

    SteeringComponent::SteeringComponent() = default;
    SteeringComponent::~SteeringComponent() = default;

    void SteeringComponent::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        bodyTracking = Container()->FindSubsystem<BodyTrackingSubsystem>(true);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
    }

    void SteeringComponent::SetDestination(std::optional<Vector3> value, float speedValue, float rangeValue,
                                           bool horizontal, bool lineOfSight, bool fastValue, BodyComponent* target)
    {
        bool reset = true;
        if (destination && value)
        {
            Vector3 position = hub->Body()->Position();
            Vector3 a = Vector3::Normalize(*destination - position);
            Vector3 b = Vector3::Normalize(*value - position);
            if (Vector3::Dot(a, b) > 0.5f)
                reset = false;
        }
        // noProgressCount is not cleared here: with lastCheckPosition empty, the next progress
        // check stores a position and sets the count to 0. Calls that merely follow a moving
        // target keep the count, so they cannot hide that the creature is stuck.
        if (reset)
        {
            isStuck = false;
            blockedSince.reset();
            lastCheckPosition.reset();
        }
        destination = value;
        speed = speedValue;
        range = rangeValue;
        horizontalArrival = horizontal;
        requireLineOfSight = lineOfSight;
        fast = fastValue;
        targetObject = target;
    }

    void SteeringComponent::Stop()
    {
        SetDestination(std::nullopt, 0.0f, 0.0f, false, false, false, nullptr);
    }

    void SteeringComponent::Update(float)
    {
        double time = gameClock->GameTime();
        if (time >= nextStepTime)
        {
            Step();
            nextStepTime = time + static_cast<double>(random.Float(0.09f, 0.11f));
        }
        // The motion clears its orders in its own update: they are renewed every frame.
        BodyMotionComponent* motion = hub->BodyMotion();
        // Adding keeps orders already given to the motion; between steps the same stored orders
        // are added again.
        motion->WalkOrder(AddOptional(motion->WalkOrder(), walkOrder));
        motion->SwimOrder(AddOptional(motion->SwimOrder(), swimOrder));
        motion->FlyOrder(AddOptional(motion->FlyOrder(), flyOrder));
        motion->TurnOrder(motion->TurnOrder() + turnOrder);
        motion->JumpOrder(std::max(jumpOrder, motion->JumpOrder()));
        // A jump is handed over once, while the other orders repeat until the next step.
        jumpOrder = 0.0f;
    }

    void SteeringComponent::Step()
    {
        // Cleared first, so that a step which takes no branch below leaves no old order for Update
        // to repeat.
        walkOrder.reset();
        flyOrder.reset();
        swimOrder.reset();
        turnOrder = Vector2(0.0f, 0.0f);
        jumpOrder = 0.0f;
        BodyComponent* body = hub->Body();
        BodyMotionComponent* motion = hub->BodyMotion();
        double time = gameClock->GameTime();
        float immersion = body->ImmersionFactor();
        bool standing = body->StandingOnValue().has_value();
        if (destination)
        {
            Vector3 pos = body->Position();
            Vector3 forward = body->Matrix().Forward();
            // A detour point keeps the destination's height and horizontal distance, so the
            // arrival test below still measures the real distance.
            Vector3 target = AvoidObstacle(pos, *destination);
            Vector3 toTarget = target - pos;
            float distSq = toTarget.LengthSquared();
            float hdistSq = toTarget.X * toTarget.X + toTarget.Z * toTarget.Z;
            float angle = Vector2::Angle(Vector2(forward.X, forward.Z), Vector2(toTarget.X, toTarget.Z));

            // Progress: quicker checks while the body is pushing sideways against something.
            Vector3 bump = body->CollisionVelocityChange();
            double interval = (bump.X != 0.0f || bump.Z != 0.0f) && standing ? 0.15 : 0.4;
            // lastCheckPosition moves only on progress, so slow movement adds up: at 0.06 per
            // check the third check sees 0.18 and still counts as failed, the fourth sees 0.24 and
            // sets the count back to 0.
            if (!lastCheckPosition || lastCheckTime + interval <= time)
            {
                lastCheckTime = time;
                if (std::fabs(angle) > ProgressAngle || !lastCheckPosition ||
                    Vector3::Dot(pos - *lastCheckPosition, Vector3::Normalize(toTarget)) > 0.2f)
                {
                    lastCheckPosition = pos;
                    noProgressCount = 0;
                }
                else
                    ++noProgressCount;
                // Four failed checks in a row mean stuck: about 1.6 s at 0.4 s each, or 0.6 s
                // while pushing. Each check overwrites the flag, so a verdict of the walking
                // branch below lasts until the next check unless it is renewed.
                isStuck = noProgressCount > 3;
            }

            float turn = MathHelpers::Clamp(angle, -1.0f, 1.0f);
            // For a target at most 3 away and about level, a flyer that stands or touches water
            // does not take off but falls through to swimming or walking.
            bool nearOnGround = distSq <= 9.0f && toTarget.Y >= -1.5f && toTarget.Y <= 0.5f &&
                                (standing || immersion != 0.0f);
            // The branches are a ranking: flying, then swimming, then walking. A fully immersed
            // body cannot fly.
            if (motion->FlySpeed() > 0.0f && immersion < 1.0f && !nearOnGround)
            {
                // Aims above the target and comes down on the way: at a horizontal distance of 5
                // the aim is 2 higher, at 10 it is 8, and from about 12.2 on the cap of 12 holds.
                float climb = std::min(0.08f * hdistSq, 12.0f);
                Vector3 v = Vector3::Normalize(target + Vector3(0.0f, climb, 0.0f) - pos) * speed;
                v.Y = std::max(v.Y, -0.5f);
                flyOrder = v;
                turnOrder = Vector2(turn, 0.0f);
            }
            else if (motion->SwimSpeed() > 0.0f && immersion > 0.5f)
            {
                Vector3 v = Vector3::Normalize(target - pos) * speed;
                // Limited after the scaling, so a steep dive loses vertical speed without gaining
                // any forwards.
                v.Y = MathHelpers::Clamp(v.Y, -0.5f, 0.5f);
                swimOrder = v;
                turnOrder = Vector2(turn, 0.0f);
            }
            else if (motion->WalkSpeed() > 0.0f)
            {
                // An unsafe step gives neither a walk nor a turn order and reports stuck at once,
                // without waiting for the progress checks.
                if (!IsSafeStep(pos, toTarget))
                    isStuck = true;
                else
                {
                    turnOrder = Vector2(turn, 0.0f);
                    // Close by, the speed falls with distance and angle: at 0.5 away and an angle
                    // of 0.25 it is 0.5 * 0.5, a quarter of the full speed; from an angle of 0.5
                    // on the body turns on the spot.
                    if (hdistSq <= 1.0f)
                        walkOrder = Vector2(0.0f, speed * std::min(std::sqrt(hdistSq), 1.0f) *
                                                      (1.0f - MathHelpers::Saturate(2.0f * std::fabs(angle))));
                    else
                    {
                        // Full speed up to an angle of 0.33, half at 0.66, none from 0.99 on: a
                        // creature facing away turns before it walks.
                        walkOrder = Vector2(
                            0.0f, speed * (1.0f - MathHelpers::Saturate((std::fabs(angle) - 0.33f) / 0.66f)));
                        // At about ten steps a second, a chance of 0.05 makes one jump every 2 s
                        // on average.
                        if (speed >= 1.0f && motion->JumpSpeed() >= 1.0f && distSq > 1.0f &&
                            random.Float(0.0f, 1.0f) < 0.05f)
                            jumpOrder = 1.0f;
                    }
                }
                // Near a target below, the body must not climb the step it stands beside.
                body->IsSmoothRiseEnabled(hdistSq >= 1.0f || toTarget.Y >= -0.1f);
                if (hdistSq >= 1.0f || (toTarget.Y >= -0.5f && toTarget.Y <= 1.0f))
                    blockedSince.reset();
                else
                {
                    // Right below or above the target: jump now and then, and give up after 2 s.
                    if (toTarget.Y > 0.0f && random.Float(0.0f, 1.0f) < 0.05f)
                        jumpOrder = 1.0f;
                    // The time is kept after the 2 s, so further steps here set isStuck again even
                    // when a progress check has just cleared it.
                    if (!blockedSince)
                        blockedSince = time;
                    else if (time - *blockedSince > 2.0 && standing)
                        isStuck = true;
                }
            }

            // With a range of 2 and a target 1 beside and 3 above, horizontal arrival is reached
            // (1 <= 4), while by full distance it is not (10 > 4).
            if (range * range >= (horizontalArrival ? hdistSq : distSq))
            {
                if (!requireLineOfSight)
                    destination.reset();
                else
                {
                    // A collidable block in between leaves the destination set, so the creature
                    // keeps steering although it is within range.
                    auto hit = terrain->Raycast(pos + Vector3(0.0f, 0.5f, 0.0f), target + Vector3(0.0f, 0.5f, 0.0f),
                                                false, true,
                                                [](int value, float) { return BlockRegistry::Block(value)->IsCollidable; });
                    if (!hit)
                        destination.reset();
                }
            }
        }
        // Not an else: a flyer that arrived just above starts sinking in this same step, which
        // replaces the order it was given.
        if (!destination && motion->FlySpeed() > 0.0f && !standing && immersion == 0.0f)
        {
            // A flyer with nowhere to go sinks slowly until it lands.
            turnOrder = Vector2(0.0f, 0.0f);
            walkOrder.reset();
            swimOrder.reset();
            flyOrder = Vector3(0.0f, -0.5f, 0.0f);
        }
    }

    // Passes the obstacle on the side where the straight walk already runs. Example with both
    // boxes 1 wide, so r = 1.94: from (0, 0) to (10, 0) with a body at (2, 1), the nearest point c
    // is (2, 0), only 1 away. It is pushed out to p = (2, -0.94), and the result lies 10 away in
    // that direction, at about (9.05, -4.25).
    Vector3 SteeringComponent::AvoidObstacle(const Vector3& pos, const Vector3& target)
    {
        Vector2 d(target.X - pos.X, target.Z - pos.Z);
        Vector2 dir = Vector2::Normalize(d);
        BodyComponent* obstacle = FindObstacleAhead(pos, dir);
        // The body the creature is heading for must not turn it aside.
        if (!obstacle || obstacle == targetObject)
            return target;
        float r = 0.72f * (obstacle->BoxSize().X + hub->Body()->BoxSize().X) + 0.5f;
        Vector2 o(obstacle->Position().X, obstacle->Position().Z);
        // The point of the walk nearest to the obstacle.
        Vector2 start(pos.X, pos.Z);
        float lengthSq = d.LengthSquared();
        // Kept within 0..1, so a body beyond the target is measured from the target, not from a
        // point the walk never reaches.
        float t = lengthSq > 0.0f ? MathHelpers::Saturate(Vector2::Dot(o - start, d) / lengthSq) : 0.0f;
        Vector2 c = start + d * t;
        if ((c - o).LengthSquared() >= r * r)
            return target;
        float len = d.Length();
        Vector2 p = o + Vector2::Normalize(c - o) * r;
        Vector2 e = Vector2::Normalize(p - start);
        // A detour of 60 degrees or more off the straight line is refused and the walk goes
        // straight on.
        if (Vector2::Dot(d / len, e) > 0.5f)
            return Vector3(pos.X + e.X * len, target.Y, pos.Z + e.Y * len);
        return target;
    }

    BodyComponent* SteeringComponent::FindObstacleAhead(const Vector3& pos, const Vector2& dir)
    {
        double time = gameClock->GameTime();
        Vector2 here(pos.X, pos.Z);
        // One scan serves about five steps. The list holds plain pointers, so once the removal
        // count has changed it must be cleaned before the loop below reads a position.
        if (time >= nextScanTime)
        {
            nextScanTime = time + 0.5;
            nearbyBodies.clear();
            bodyTracking->FindBodiesAroundPoint(here, 4.0f, nearbyBodies);
            // The tracker answers by grid cells: keep the bodies within the radius.
            std::erase_if(nearbyBodies, [&](BodyComponent* b)
                          { return Vector2::DistanceSquared(Vector2(b->Position().X, b->Position().Z), here) > 16.0f; });
            scanRemovalCount = bodyTracking->RemovalCount();
        }
        else if (bodyTracking->RemovalCount() != scanRemovalCount)
        {
            // A body that left the world since the last scan is gone for good: never touch it.
            std::erase_if(nearbyBodies, [&](BodyComponent* b) { return !bodyTracking->IsTracked(b); });
            scanRemovalCount = bodyTracking->RemovalCount();
        }
        BodyComponent* own = hub->Body();
        BodyComponent* nearest = nullptr;
        float nearestSq = 0.0f;
        for (BodyComponent* other : nearbyBodies)
        {
            if (other == own || std::fabs(other->Position().Y - pos.Y) > 1.1f)
                continue;
            Vector2 offset = Vector2(other->Position().X, other->Position().Z) - here;
            // Bodies behind or exactly beside the direction of the walk do not count as obstacles.
            if (Vector2::Dot(offset, dir) <= 0.0f)
                continue;
            float distSq = offset.LengthSquared();
            if (!nearest || distSq < nearestSq)
            {
                nearest = other;
                nearestSq = distSq;
            }
        }
        return nearest;
    }

    // Probes two spots: cells around a point up to 1.2 ahead for hazards, then the column up to 1
    // ahead for ground to land on. Both must pass.
    bool SteeringComponent::IsSafeStep(const Vector3& pos, const Vector3& direction) const
    {
        const Terrain& cells = *terrain->Terrain();
        Vector3 p = pos + Vector3(0.0f, 0.1f, 0.0f);
        Vector3 flat(direction.X, 0.0f, direction.Z);
        Vector3 a = direction.LengthSquared() < 1.2f ? flat : Vector3::Normalize(flat) * 1.2f;
        Vector3 c = p + a;
        int cx = Terrain::ToCell(c.X), cy = Terrain::ToCell(c.Y), cz = Terrain::ToCell(c.Z);
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
            {
                // Takes only columns on the side of the movement: moving along +X, these are the
                // three with i = 1.
                if (Vector3::Dot(Vector3(static_cast<float>(i), 0.0f, static_cast<float>(j)), a) <= 0.0f)
                    continue;
                for (int k = 0; k >= -2; --k)
                {
                    int value = cells.ReadCell(cx + i, cy + k, cz + j);
                    const BlockType* block = BlockRegistry::Block(value);
                    // Tested before IsCollidable, so a solid block that is to be avoided refuses
                    // the step too; any other solid block ends the column, as it covers what lies
                    // beneath.
                    if (block->ShouldAvoid(value))
                        return false;
                    if (block->IsCollidable)
                        break;
                }
            }
        Vector3 b = direction.LengthSquared() < 1.0f ? flat : Vector3::Normalize(flat);
        Vector3 q = p + b;
        // With the starting cell included, 6 cells are read, or 8 when fast: from cell 64 down to
        // 59 or 57.
        int depth = fast ? 7 : 5;
        int qx = Terrain::ToCell(q.X), qy = Terrain::ToCell(q.Y), qz = Terrain::ToCell(q.Z);
        for (int k = 0; k >= -depth; --k)
        {
            int value = cells.ReadCell(qx, qy + k, qz);
            const BlockType* block = BlockRegistry::Block(value);
            if ((block->IsCollidable || CellValue::Content(value) == WaterContent) && !block->ShouldAvoid(value))
                return true;
        }
        return false;
    }
} // namespace Game
