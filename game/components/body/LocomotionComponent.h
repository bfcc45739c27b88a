#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"
#include "game/common/StateMachine.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class BodyComponent;
    class CreatureHub;
    class GameClockSubsystem;
    class PathfindingResult;
    class PathfindingSubsystem;
    class SteeringComponent;

    // The one way behaviours move their creature: to a target with a speed, an arrival range and a few
    // options. Goes straight through the steering; when blocked, asks for a path and follows its
    // waypoints, or tries short random detours; gives up with IsStuck. On arrival or stop the target is
    // forgotten (Target null). Its state machine runs a few times a second.
    class LocomotionComponent : public Entities::Component, public Updatable
    {
    public:
        static constexpr const char* IdleState = "Idle";
        static constexpr const char* DirectState = "Direct";
        static constexpr const char* FindPathState = "FindPath";
        static constexpr const char* FollowPathState = "FollowPath";
        static constexpr const char* WanderState = "Wander";
        static constexpr const char* StuckState = "Stuck";

        LocomotionComponent();
        ~LocomotionComponent() override;

        // Finds the clock, the path finding, the hub and the steering (all required); starts idle.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // maxPathSearchSteps 0 or less never asks for a path. The same target again restarts the
        // straight walk.
        void SetMoveTarget(std::optional<Engine::Vector3> target, float speed, float range, int maxPathSearchSteps,
                           bool wanderWhenStuck, bool horizontalArrival, bool requireLineOfSight,
                           BodyComponent* targetObject);
        void Stop();

        std::optional<Engine::Vector3> Target() const { return target; }
        void Target(std::optional<Engine::Vector3> value) { target = value; }
        float Speed() const { return speed; }
        void Speed(float value) { speed = value; }
        float Range() const { return range; }
        void Range(float value) { range = value; }
        int MaxPathSearchSteps() const { return maxPathSearchSteps; }
        void MaxPathSearchSteps(int value) { maxPathSearchSteps = value; }
        bool WanderWhenStuck() const { return wanderWhenStuck; }
        void WanderWhenStuck(bool value) { wanderWhenStuck = value; }
        bool HorizontalArrival() const { return horizontalArrival; }
        void HorizontalArrival(bool value) { horizontalArrival = value; }
        bool RequireLineOfSight() const { return requireLineOfSight; }
        void RequireLineOfSight(bool value) { requireLineOfSight = value; }
        bool IsStuck() const { return isStuck; }
        void IsStuck(bool value) { isStuck = value; }
        BodyComponent* TargetObject() const { return targetObject; }
        void TargetObject(BodyComponent* value) { targetObject = value; }

        const std::string& StateName() const { return machine.CurrentStateName(); }
        float PathSearchBudget() const { return pathSearchBudget; }
        void PathSearchBudget(float value) { pathSearchBudget = value; }
        const PathfindingResult& PathResult() const { return *pathResult; }

    private:
        void EnterFindPath();
        void UpdateFindPath();
        void UpdateFollowPath();

        GameClockSubsystem* gameClock = nullptr;
        PathfindingSubsystem* pathfinding = nullptr;
        CreatureHub* hub = nullptr;
        SteeringComponent* steering = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        std::shared_ptr<PathfindingResult> pathResult;
        BodyComponent* targetObject = nullptr;
        std::optional<Engine::Vector3> lastPathTarget;
        std::optional<double> lastRequestTime;
        float pathSearchBudget = 0.0f;
        double nextUpdateTime = 0.0;
        int wanderCount = 0;
        bool newTarget = false;
        std::optional<Engine::Vector3> target;
        float range = 0.0f;
        float speed = 0.0f;
        int maxPathSearchSteps = 0;
        bool wanderWhenStuck = false;
        bool horizontalArrival = false;
        bool requireLineOfSight = false;
        bool isStuck = false;
    };
} // namespace Game
