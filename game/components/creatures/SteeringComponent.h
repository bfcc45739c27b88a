#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class BodyComponent;
    class BodyTrackingSubsystem;
    class CreatureHub;
    class GameClockSubsystem;
    class TerrainSubsystem;

    // Moves a creature towards one destination without planning. A few times a second it chooses how
    // to move (fly, swim or walk, as the creature's motion allows), tests the ground ahead, passes a
    // body standing in the way, watches its own progress and gives up (IsStuck) when it makes none;
    // every frame it hands its orders to the body motion. The locomotion is its one user.
    class SteeringComponent : public Entities::Component, public Updatable
    {
    public:
        SteeringComponent();
        ~SteeringComponent() override;

        // Finds the clock, the body tracking, the terrain and the hub (all required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        int UpdateOrder() const override { return 0; }
        // A steering step when its time has come, then the orders to the body motion.
        void Update(float dt) override;

        // Keeps the progress state when the new destination lies in about the same direction as the
        // old one (within 60 degrees); otherwise starts afresh.
        void SetDestination(std::optional<Engine::Vector3> destination, float speed, float range,
                            bool horizontalArrival, bool requireLineOfSight, bool fast, BodyComponent* targetObject);
        void Stop();

        std::optional<Engine::Vector3> Destination() const { return destination; }
        void Destination(std::optional<Engine::Vector3> value) { destination = value; }
        float Speed() const { return speed; }
        void Speed(float value) { speed = value; }
        float Range() const { return range; }
        void Range(float value) { range = value; }
        bool HorizontalArrival() const { return horizontalArrival; }
        void HorizontalArrival(bool value) { horizontalArrival = value; }
        bool RequireLineOfSight() const { return requireLineOfSight; }
        void RequireLineOfSight(bool value) { requireLineOfSight = value; }
        bool Fast() const { return fast; }
        void Fast(bool value) { fast = value; }
        bool IsStuck() const { return isStuck; }
        void IsStuck(bool value) { isStuck = value; }
        BodyComponent* TargetObject() const { return targetObject; }
        void TargetObject(BodyComponent* value) { targetObject = value; }

        // The orders of the last steering step.
        std::optional<Engine::Vector2> WalkOrder() const { return walkOrder; }
        std::optional<Engine::Vector3> FlyOrder() const { return flyOrder; }
        std::optional<Engine::Vector3> SwimOrder() const { return swimOrder; }
        Engine::Vector2 TurnOrder() const { return turnOrder; }

        // Whether a walking step from pos in the direction (towards the target) meets no hazard and
        // has ground ahead within 5 cells down (7 when fast); water counts as ground.
        bool IsSafeStep(const Engine::Vector3& pos, const Engine::Vector3& direction) const;
        // The destination, or a point beside the nearest body in the way.
        Engine::Vector3 AvoidObstacle(const Engine::Vector3& pos, const Engine::Vector3& destination);

    private:
        void Step();
        BodyComponent* FindObstacleAhead(const Engine::Vector3& pos, const Engine::Vector2& dir);

        GameClockSubsystem* gameClock = nullptr;
        BodyTrackingSubsystem* bodyTracking = nullptr;
        TerrainSubsystem* terrain = nullptr;
        CreatureHub* hub = nullptr;
        Engine::RandomGenerator random;
        std::vector<BodyComponent*> nearbyBodies;
        double nextScanTime = 0.0;
        std::uint64_t scanRemovalCount = 0;
        BodyComponent* targetObject = nullptr;
        std::optional<Engine::Vector2> walkOrder;
        std::optional<Engine::Vector3> flyOrder;
        std::optional<Engine::Vector3> swimOrder;
        Engine::Vector2 turnOrder;
        float jumpOrder = 0.0f;
        double nextStepTime = 0.0;
        double lastCheckTime = 0.0;
        int noProgressCount = 0;
        std::optional<double> blockedSince;
        std::optional<Engine::Vector3> lastCheckPosition;
        std::optional<Engine::Vector3> destination;
        float speed = 0.0f;
        float range = 0.0f;
        bool horizontalArrival = false;
        bool requireLineOfSight = false;
        bool fast = false;
        bool isStuck = false;
    };
} // namespace Game
