#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class BodyComponent;
    class BodyTrackingSubsystem;
    class CreatureModelComponent;
    class LocomotionComponent;
    class MinerComponent;
    class NoiseSubsystem;
    class PlayerRegistrySubsystem;
    class SkySubsystem;
    class WanderBehaviour;
    class WorldInfoSubsystem;

    // A hunter and fighter: looks around for prey of the categories it hunts (and for players in the
    // harder game modes), chases what it found, strikes when its attack animation lands, and chases
    // back whoever attacks or bumps into it. Its machine steps about three times a second of game time.
    class ChaseBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the world's settings, the players, the sky, the bodies, the clock and the noises, the
        // hub, the locomotion, the miner and the model (all required) and the wander behaviour (where
        // there is one); reads the ranges, times, mask and chances.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        CreatureHub* Target() const { return target; }
        // Goes after the target: the selector lets the chase act on its next update.
        void Attack(CreatureHub* target, bool isPersistent, float maxRange, float maxChaseTime);

        // The target's score: the range less its distance, 0 where it does not qualify.
        float ScoreTarget(CreatureHub* candidate) const;
        CreatureHub* FindTarget();
        bool IsBodyInWater(const BodyComponent& body) const;
        bool IsBodyInAttackRange(const BodyComponent& body) const;
        bool IsTargetInAttackRange(const BodyComponent& body) const;
        BodyComponent* FindHitPoint(BodyComponent& targetBody, Engine::Vector3& hitPoint);

        const std::string& StateName() const { return machine.CurrentStateName(); }
        float Range() const { return range; }
        float ChaseTimeLeft() const { return chaseTimeLeft; }
        bool IsPersistent() const { return isPersistent; }
        float Cooldown() const { return cooldown; }
        void Cooldown(float value) { cooldown = value; }
        float FoundTime() const { return foundTime; }

    private:
        int GameMode() const;
        void OnAttacked(CreatureHub* attacker);
        void OnTouched(BodyComponent& other);
        void UpdateLookForTarget();
        void UpdateChase();

        WorldInfoSubsystem* worldInfo = nullptr;
        PlayerRegistrySubsystem* players = nullptr;
        SkySubsystem* sky = nullptr;
        BodyTrackingSubsystem* bodies = nullptr;
        GameClockSubsystem* clock = nullptr;
        NoiseSubsystem* noise = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        MinerComponent* miner = nullptr;
        WanderBehaviour* wander = nullptr;
        CreatureModelComponent* model = nullptr;
        std::vector<BodyComponent*> bodyList;
        Engine::RandomGenerator random;
        StateMachine machine;
        ComponentRef<CreatureHub> target;
        float dayChaseRange = 0.0f;
        float nightChaseRange = 0.0f;
        float dayChaseTime = 0.0f;
        float nightChaseTime = 0.0f;
        float autoChaseProbability = 0.0f;
        float chaseWhenAttackedProbability = 0.0f;
        float chaseOnTouchProbability = 0.0f;
        int autoChaseMask = 0;
        float importance = 0.0f;
        float lostTime = 0.0f;
        float foundTime = 0.0f;
        BehaviourSteps steps;
        float range = 0.0f;
        float chaseTimeLeft = 0.0f;
        bool isPersistent = false;
        float cooldown = 0.0f;
    };
} // namespace Game
