#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"
#include "game/subsystems/world/NoiseSubsystem.h"

namespace Game
{
    class HerdBehaviour;
    class LocomotionComponent;
    class TerrainSubsystem;

    // Prey running away: from whoever hurt it, from a remembered threat that comes within 6, and
    // (weakly) from loud noises. It runs to the best of 30 ground spots within 25: far from the threat,
    // along a path that keeps away from the threat and the noise and passes near its own herd.
    class FleeBehaviour : public CreatureBehaviour, public NoiseListener
    {
    public:
        // Finds the terrain, the clock, the noises, the hub and the locomotion (all required) and the
        // herd behaviour (where there is one).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        // Remembers the body as a threat for 10 to 20 s.
        void RunAwayFrom(BodyComponent* body);
        void HearNoise(BodyComponent* source, const Engine::Vector3& position, float loudness) override;

        Engine::Vector3 FindFleeDestination();
        // The score of fleeing from p to q (higher is better); content is the cell content under q.
        float DestinationScore(const Engine::Vector3& p, const std::optional<Engine::Vector3>& centre,
                               const std::optional<Engine::Vector3>& noise, int content,
                               const Engine::Vector3& q) const;

        BodyComponent* Threat() const { return threat; }
        float ThreatTime() const { return threatTime; }
        std::optional<Engine::Vector3> NoisePosition() const { return noisePosition; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        void UpdateInactive();
        void UpdateFlee();

        TerrainSubsystem* terrain = nullptr;
        GameClockSubsystem* clock = nullptr;
        NoiseSubsystem* noise = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        HerdBehaviour* herd = nullptr;
        Engine::RandomGenerator random;
        StateMachine machine;
        ComponentRef<BodyComponent> threat;
        float importance = 0.0f;
        float threatTime = 0.0f;
        bool heardLoudNoise = false;
        std::optional<Engine::Vector3> noisePosition;
    };

    // The first cell from the top of the column that a fleeing creature can stand on: a collidable
    // cell or open water (content 18); the height 256 where there is none.
    int FindStandingCell(const TerrainSubsystem& terrain, int x, int z, int& content);
} // namespace Game
