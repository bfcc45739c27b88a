/*
 * Brings a creature to a target with a state machine that hands destinations to the steering.
 * SetMoveTarget only stores the order; the states pick it up in Update, about ten times per second
 * of game time. The creature first heads straight for the target. If it gets stuck, it asks for a
 * path and follows it, or takes short random walks before trying again, and in the end reports
 * itself stuck. Arrival leads back to idle, which clears the target.
 */
#include "game/components/body/LocomotionComponent.h"

#include <algorithm>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/SteeringComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PathfindingSubsystem.h"

using Engine::Vector3;

namespace Game
{
    LocomotionComponent::LocomotionComponent() : pathResult(std::make_shared<PathfindingResult>()) {}

    LocomotionComponent::~LocomotionComponent() = default;

    void LocomotionComponent::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        pathfinding = Container()->FindSubsystem<PathfindingSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        steering = Entity()->FindComponent<SteeringComponent>(true);

        // Entering idle clears the whole order through Stop, so a target that was reached or given
        // up does not start the walk again.
        machine.AddState(
            IdleState,
            [this]
            {
                Stop();
                wanderCount = 0;
            },
            [this]
            {
                if (target)
                    machine.TransitionTo(DirectState);
            });
        machine.AddState(
            DirectState,
            [this]
            {
                isStuck = false;
                newTarget = true;
            },
            [this]
            {
                if (!target)
                {
                    machine.TransitionTo(IdleState);
                    return;
                }
                // A new target is handed over and judged only from the next update on. One set
                // while this state is active is picked up here too, without a transition.
                if (newTarget)
                {
                    steering->SetDestination(target, speed, range, horizontalArrival, requireLineOfSight,
                                             speed >= 1.0f, targetObject);
                    newTarget = false;
                    return;
                }
                // Steering without a destination counts as arrival here, as it was given one in an
                // earlier update.
                if (!steering->Destination())
                {
                    machine.TransitionTo(IdleState);
                    return;
                }
                if (!steering->IsStuck())
                    return;
                // A path search needs both a step allowance and a body that can walk; an order
                // with 0 steps goes straight to wandering or to the stuck state.
                if (maxPathSearchSteps > 0 && hub->BodyMotion()->WalkSpeed() > 0.0f)
                    machine.TransitionTo(FindPathState);
                else
                    machine.TransitionTo(wanderWhenStuck ? WanderState : StuckState);
            });
        machine.AddState(FindPathState, [this] { EnterFindPath(); }, [this] { UpdateFindPath(); });
        machine.AddState(
            FollowPathState,
            [this]
            {
                // Following takes a waypoint only while steering has no destination, so the one
                // the creature got stuck on must go first. A found path also gives it a fresh set
                // of wander tries.
                steering->Stop();
                wanderCount = 0;
            },
            [this] { UpdateFollowPath(); });
        machine.AddState(
            WanderState,
            [this]
            {
                // The random walk ends up to 5 away on each horizontal axis, at the same height.
                float x = random.Float(-1.0f, 1.0f);
                float z = random.Float(-1.0f, 1.0f);
                Vector3 offset(5.0f * x, 0.0f, 5.0f * z);
                steering->SetDestination(hub->Body()->Position() + offset, 1.0f, 1.0f, true, false, false,
                                         targetObject);
                ++wanderCount;
            },
            [this]
            {
                if (!target)
                    machine.TransitionTo(IdleState);
                else if (wanderCount < 4)
                {
                    if (!steering->IsStuck() && steering->Destination())
                        return;
                    machine.TransitionTo(DirectState);
                }
                else
                    machine.TransitionTo(StuckState);
            });
        // Stays here, with isStuck set, until the target is removed or SetMoveTarget is called
        // again.
        machine.AddState(
            StuckState, [this] { isStuck = true; },
            [this]
            {
                if (!target)
                    machine.TransitionTo(IdleState);
                else if (newTarget)
                {
                    newTarget = false;
                    machine.TransitionTo(DirectState);
                }
            });
        machine.TransitionTo(IdleState);
    }

    // Leaves the current state as it is: a path being followed is not dropped at once for a new
    // target. Clearing nextUpdateTime lets the next Update run the machine without waiting out the
    // interval.
    void LocomotionComponent::SetMoveTarget(std::optional<Vector3> targetValue, float speedValue, float rangeValue,
                                            int maxSteps, bool wander, bool horizontal, bool lineOfSight,
                                            BodyComponent* object)
    {
        target = targetValue;
        speed = speedValue;
        range = rangeValue;
        maxPathSearchSteps = maxSteps;
        wanderWhenStuck = wander;
        horizontalArrival = horizontal;
        requireLineOfSight = lineOfSight;
        targetObject = object;
        newTarget = true;
        nextUpdateTime = 0.0;
    }

    // This also sets newTarget, which has no effect without a target because the states test for
    // the target first.
    void LocomotionComponent::Stop()
    {
        SetMoveTarget(std::nullopt, 0.0f, 0.0f, 0, false, false, false, nullptr);
        steering->Stop();
        isStuck = false;
    }

    void LocomotionComponent::Update(float)
    {
        double time = gameClock->GameTime();
        if (time < nextUpdateTime)
            return;
        // The random interval keeps creatures from all updating in the same frame. The search
        // budget falls by 20 per second: an interval of 0.1 takes off 2.
        float w = random.Float(0.08f, 0.12f);
        nextUpdateTime = time + static_cast<double>(w);
        pathSearchBudget = std::max(0.0f, pathSearchBudget - 20.0f * w);
        machine.Update();
    }

    // With a fresh result object, a late answer to the old request cannot be taken for the answer
    // to the next one.
    void LocomotionComponent::EnterFindPath()
    {
        // A request of an earlier visit that the worker still serves keeps its flags until it is done.
        if (pathResult->IsInProgress.load(std::memory_order_acquire))
            pathResult = std::make_shared<PathfindingResult>();
        pathResult->IsCompleted.store(false, std::memory_order_relaxed);
        pathResult->IsInProgress.store(false, std::memory_order_relaxed);
    }

    void LocomotionComponent::UpdateFindPath()
    {
        if (!target)
            machine.TransitionTo(IdleState);
        else if (!pathResult->IsInProgress.load(std::memory_order_acquire))
        {
            double time = gameClock->GameTime();
            bool recent = lastRequestTime && time - *lastRequestTime <= 6.0;
            // A new search needs more than 6 seconds since the last request and a budget below
            // 500. After a costly search that filled it to 1000, that takes about 25 seconds.
            // Until then the creature wanders if it may, or else waits in this state.
            if (!recent && pathSearchBudget < 500.0f)
            {
                lastPathTarget = target;
                lastRequestTime = time;
                Vector3 lift(0.0f, 0.01f, 0.0f);
                pathfinding->QueueRequest(pathResult, hub->Body()->Position() + lift, *target + lift, 1.0f,
                                          hub->Body()->BoxSize(), false, maxPathSearchSteps);
            }
            else if (wanderWhenStuck)
                machine.TransitionTo(WanderState);
        }
        // The flag is read before PositionsChecked and Path; the acquire load keeps those reads
        // from moving ahead of it.
        if (pathResult->IsCompleted.load(std::memory_order_acquire))
        {
            pathSearchBudget = std::min(pathSearchBudget + static_cast<float>(pathResult->PositionsChecked), 1000.0f);
            if (!pathResult->Path.empty())
                machine.TransitionTo(FollowPathState);
            else
                machine.TransitionTo(wanderWhenStuck ? WanderState : StuckState);
        }
    }

    void LocomotionComponent::UpdateFollowPath()
    {
        if (!target)
        {
            machine.TransitionTo(IdleState);
            return;
        }
        if (steering->Destination())
        {
            if (!steering->IsStuck())
            {
                // The target has moved away farther than the creature is from it: walk straight again.
                Vector3 position = hub->Body()->Position();
                // Example: if the target is now 6 from where the path was sought and the creature
                // is 5 from the target, the path is dropped; at 8 from the target it is kept.
                if (lastPathTarget && Vector3::Distance(*lastPathTarget, *target) > Vector3::Distance(position, *target))
                    machine.TransitionTo(DirectState);
            }
            else
                machine.TransitionTo(wanderWhenStuck ? WanderState : StuckState);
            return;
        }
        std::vector<Vector3>& path = pathResult->Path;
        if (!path.empty())
        {
            // The path is used up from its end, so the next waypoint is the last element.
            // Waypoints are walked at 0.75 at most: an order of 1 is slowed, one of 0.5 is kept.
            // When none are left, the direct approach covers the rest.
            Vector3 point = path.back();
            path.pop_back();
            steering->SetDestination(point, std::min(speed, 0.75f), 0.75f, false, false, speed >= 1.0f, targetObject);
        }
        else
            machine.TransitionTo(DirectState);
    }
} // namespace Game
