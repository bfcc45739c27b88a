#pragma once

#include <functional>
#include <optional>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class CreatureHub;
    class LocomotionComponent;
    class TerrainSubsystem;

    // The terrain-ray filter of swimmers: a ray passes through water cells and stops at every other
    // cell that the ray's own cell test hits (true stops it). Stateless; Instance is made once.
    struct WaterPassingPredicate
    {
        static bool Accepts(int value, float distance);
        static const std::function<bool(int, float)>& Instance();
    };

    // Keeps a swimmer moving about in open water: now and then it heads for a point 10 to 16 away in
    // a direction where rays through the water run free. A background wish: its importance never
    // drops below 1 and sometimes rises up to 3, so that anything urgent wins over it.
    class RandomSwimBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the terrain, the hub and the locomotion (all required); enters no state yet.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        // A point at the end of the first of sixteen rays through free water, or else at the farthest
        // hit beyond 2; none when every ray stops within 2.
        std::optional<Engine::Vector3> FindSwimDestination();

        const std::string& StateName() const { return machine.CurrentStateName(); }
        Engine::RandomGenerator& Random() { return random; }
        void ImportanceValue(float value) { importance = value; }

    private:
        TerrainSubsystem* terrain = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        float importance = 1.0f;
    };
} // namespace Game
