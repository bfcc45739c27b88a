#pragma once

#include <memory>
#include <optional>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Entities
{
    class Entity;
}

namespace Game
{
    class BodyComponent;
    class CreatureHub;
    class GameClockSubsystem;
    class HerdBehaviour;
    class LocomotionComponent;
    class TerrainSubsystem;

    // A swimmer's flight through the water: it wants to act (100, or 300 when badly hurt) in the update
    // in which it is hurt, and while the creature that last attacked it is within 5 during the 10 to
    // 20 seconds it remembers it. It then swims at full speed to the best of 40 points probed with
    // rays through the water: far from the threat, on a way that keeps off it.
    class SwimEscapeBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the terrain, the clock, the hub and the locomotion (all required), listens to the
        // attacks on its health and starts inactive.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        // Remembers the body as the threat for 10 to 20 seconds.
        void SetThreat(BodyComponent* body);
        // The threat while its entity is still in the world, else null.
        BodyComponent* Threat() const;
        float ThreatMemory() const { return threatMemory; }

        // The best-scored end of 40 rays through the water from the body's centre (the centre itself
        // when no score is a number).
        Engine::Vector3 FindEscapeDestination();
        // On the ground plane: far from the threat and with the way from origin keeping off it, or,
        // without a threat, simply far; less the way's distance to the herd's centre when given.
        float ScoreEscapeDestination(const Engine::Vector3& origin, const Engine::Vector3& candidate,
                                     const std::optional<Engine::Vector3>& herdCentre) const;

        const std::string& StateName() const { return machine.CurrentStateName(); }
        Engine::RandomGenerator& Random() { return random; }

        // The herd whose centre the escape keeps near; null for a creature of no herd.
        HerdBehaviour* Herd() const { return herd; }

    private:
        TerrainSubsystem* terrain = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        // The creature's herd, when it keeps to one.
        HerdBehaviour* herd = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        // The attacker's body, held with its entity so that a threat removed from the world is
        // forgotten instead of read after it is gone.
        BodyComponent* threat = nullptr;
        std::weak_ptr<Entities::Entity> threatEntity;
        float importance = 0.0f;
        float threatMemory = 0.0f;
    };
} // namespace Game
