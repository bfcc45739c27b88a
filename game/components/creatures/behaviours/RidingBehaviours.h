#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class EatBehaviour;
    class LocomotionComponent;
    class MountComponent;
    class RiderComponent;
    class WorldInfoSubsystem;

    // The end of the template names of the tame kinds of rideable creatures: a saddled creature is
    // ridden where it is steered, a wild one bucks.
    inline constexpr const char* RideableVariantSuffix = "Saddled";
    // Whether the entity was made from the tame kind of its template.
    bool IsRideableVariant(const Entities::Entity& entity);

    class UnrulyMountBehaviour;

    // A creature carrying a rider: the tame kind walks slowly up to a rider near it and, once ridden,
    // goes by the rider's per-frame inputs: speed steps up and down, turning and jumping. Every kind
    // takes the inputs in (the unruly mount reads whether there were any), only the tame kind acts.
    class RiddenBehaviour : public CreatureBehaviour
    {
    public:
        // The forward speed of each speed step: backing off, walk, trot, canter, gallop.
        static constexpr std::array<float, 5> SpeedSteps{-0.33f, 0.33f, 0.6f, 0.8f, 1.0f};

        // Finds the clock, the body tracking, the hub, the locomotion and the mount (all required)
        // and the unruly mount behaviour (where there is one).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        // While the creature's unruly period claims it, the rider's steering gives way.
        float Importance() const override;
        std::string DebugText() const override { return machine.CurrentStateName(); }

        RiderComponent* FindNearbyRider(float radius);

        int SpeedStepInput() const { return speedStepInput; }
        void SpeedStepInput(int value) { speedStepInput = value; }
        float TurnInput() const { return turnInput; }
        void TurnInput(float value) { turnInput = value; }
        float JumpInput() const { return jumpInput; }
        void JumpInput(float value) { jumpInput = value; }
        bool HadInput() const { return hadInput; }

        int SpeedStep() const { return speedStep; }
        float Speed() const { return speed; }
        float Turn() const { return turn; }
        float StepTimer() const { return stepTimer; }
        bool IsVariant() const { return isVariant; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        void SteerByRider();

        GameClockSubsystem* clock = nullptr;
        BodyTrackingSubsystem* bodyTracking = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        MountComponent* mount = nullptr;
        UnrulyMountBehaviour* unruly = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        std::vector<BodyComponent*> bodies;
        float importance = 0.0f;
        bool isVariant = false;
        int speedStep = 0;
        float speed = 0.0f;
        float turn = 0.0f;
        float stepRate = 100.0f;
        float stepTimer = 0.0f;
        double lastProgressTime = 0.0;
        int speedStepInput = 0;
        float turnInput = 0.0f;
        float jumpInput = 0.0f;
        bool hadInput = false;
    };

    // A wild creature with a rider on its back fights it: it jumps and kicks on the spot, bolts and
    // stands by turns, cries, hurts the rider now and then and, after the first three seconds, throws
    // it off; then it runs from its former rider. The tame kind never bucks.
    class BuckingBehaviour : public CreatureBehaviour
    {
    public:
        static constexpr const char* BuckedCause = "Thrown off a wild mount";

        // Finds the clock, the hub, the locomotion and the mount (all required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float) override { machine.Update(); }
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        bool IsWild() const { return isWild; }
        double RideStartTime() const { return rideStartTime; }
        const std::string& StateName() const { return machine.CurrentStateName(); }
        // A draw of the behaviour's own generator picks the next of buck, bolt and stand.
        void ChooseNextState();
        // The generator the behaviour draws from (tests seed it).
        Engine::RandomGenerator& Random() { return random; }

    private:
        // Whether an event of the rate (a second) happens in this update.
        bool Chance(float rate);
        void RunFromRider();
        void UpdateBuck();
        void ThrowChance();

        GameClockSubsystem* clock = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        MountComponent* mount = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        ComponentRef<RiderComponent> rider;
        float importance = 0.0f;
        bool isWild = false;
        double rideStartTime = 0.0;
        Engine::Vector2 walkOrder;
        Engine::Vector2 turnOrder;
        Engine::Vector2 lookOrder;
    };

    // A hungry ridden creature turns unruly for a minute or two now and then: it claims the creature
    // then, so the rider's inputs no longer steer, and it shakes its head and cries at every input.
    // The end of the unruly time is saved with the world.
    class UnrulyMountBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the clock, the world's time, the hub, the mount, the ridden and the eat behaviours
        // (all required); reads "UnrulyProbability" and "UnrulyUntil".
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        double UnrulyUntil() const { return unrulyUntil; }
        void UnrulyUntil(double value) { unrulyUntil = value; }
        float UnrulyProbability() const { return unrulyProbability; }
        void UnrulyProbability(float value) { unrulyProbability = value; }
        float CheckPhase() const { return checkPhase; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        GameClockSubsystem* clock = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        CreatureHub* hub = nullptr;
        MountComponent* mount = nullptr;
        RiddenBehaviour* ridden = nullptr;
        EatBehaviour* eat = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        float importance = 0.0f;
        bool isVariant = false;
        float checkPhase = 0.0f;
        float unrulyProbability = 0.0f;
        double unrulyUntil = 0.0;
    };
} // namespace Game
