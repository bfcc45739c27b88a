#pragma once

#include <memory>
#include <optional>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class AudioSubsystem;
    class CreatureHub;
    class LocomotionComponent;
    class ParticleSubsystem;
    class SprayColumnParticleSystem;
    class TerrainSubsystem;

    // For swimmers that breathe air: when its air runs low under water the creature swims up to the
    // surface (the more urgently, the less air it has), and once its air is refilled it swims on at
    // the surface and blows a spout with a sound.
    class BreatheBehaviour : public CreatureBehaviour
    {
    public:
        // The content name of the blow's sound.
        static constexpr const char* BlowSound = "Audio/Creatures/Blow";

        // Finds the particles, the audio, the terrain, the hub and the locomotion (all required);
        // enters no state until the first update.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        // The bottom centre of the first air cell that one of sixteen steep rays through the water
        // reaches, within twice the depth the body is under the surface; none when no ray finds air.
        std::optional<Engine::Vector3> FindSurface();

        const std::string& StateName() const { return machine.CurrentStateName(); }
        // The spout of the current blow while it is still in the particle subsystem, else null.
        SprayColumnParticleSystem* Spout() const;
        Engine::RandomGenerator& Random() { return random; }

    private:
        float Air() const;

        ParticleSubsystem* particles = nullptr;
        AudioSubsystem* audio = nullptr;
        TerrainSubsystem* terrain = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        // Owned by the particle subsystem, which destroys it when it has finished: only looked at
        // while its token says that it still exists.
        SprayColumnParticleSystem* spout = nullptr;
        float importance = 0.0f;
    };
} // namespace Game
