#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"
#include "game/subsystems/world/NoiseSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class BodyTrackingSubsystem;
    class DroppedItemSubsystem;
    class LocomotionComponent;
    class SkySubsystem;
    class TemplateItemEntry;
    class TerrainSubsystem;

    // The idle flight of a flying creature: it keeps a heading, turns it a little at every waypoint
    // (mostly to one side, so that it circles) and flies to a waypoint 10 ahead, 3 to 5 above the
    // highest ground near it. Its importance stays between 1 and 2.
    class FlyAroundBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the terrain, the hub and the locomotion (required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        // The highest column top among 15 columns drawn within the radius of the point (0 unloaded).
        float MaxTerrainHeightAround(float x, float z, int radius);
        float Heading() const { return heading; }
        const std::string& StateName() const { return machine.CurrentStateName(); }
        // The generator the behaviour draws from (tests seed it).
        Engine::RandomGenerator& Random() { return random; }

    private:
        void UpdateFly();

        TerrainSubsystem* terrain = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        float heading = 0.0f;
        float importance = 1.0f;
    };

    // A howl at night: in the dark the creature now and then stops, raises its head for 5 to 6 s and
    // plays its howl once, half a second in.
    class HowlBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the sky, the clock, the audio, the hub and the locomotion (required) and reads
        // HowlSoundName.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float) override { machine.Update(); }
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        float HowlTime() const { return howlTime; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        SkySubsystem* sky = nullptr;
        AudioSubsystem* audio = nullptr;
        GameClockSubsystem* clock = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        std::string howlSoundName;
        Engine::RandomGenerator random;
        float importance = 0.0f;
        float howlTime = 0.0f;
        float howlDuration = 0.0f;
    };

    // Now and then the creature walks to a spot a few cells away, stands there bobbing its head for
    // 3 s and drops an egg of its kind behind itself. A creature whose template lays no egg never acts.
    class LayEggBehaviour : public CreatureBehaviour
    {
    public:
        static constexpr const char* LaySoundName = "Audio/Creatures/EggLaid";

        // Finds the clock, the terrain, the dropped items, the audio, the hub and the locomotion
        // (required), the egg kind of the entity's template, and reads LayFrequency; the egg content
        // must be the egg block (else an invalid-cast error).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        const TemplateItemEntry* EggType() const { return eggType; }
        float LayTime() const { return layTime; }
        const std::string& StateName() const { return machine.CurrentStateName(); }
        // The generator the behaviour draws from (tests seed it).
        Engine::RandomGenerator& Random() { return random; }

    private:
        void UpdateLayEgg();
        void LayEgg();

        GameClockSubsystem* clock = nullptr;
        TerrainSubsystem* terrain = nullptr;
        DroppedItemSubsystem* pickables = nullptr;
        AudioSubsystem* audio = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        const TemplateItemEntry* eggType = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        float layFrequency = 0.0f;
        float importance = 0.0f;
        float lastDt = 0.0f;
        float layTime = 0.0f;
    };

    // The shy creature's alarm: it watches for threatening creatures in front of it, hears noises,
    // feels bumps and injuries and, alarmed, runs with a cry to the safest spot within 20 (the one
    // farthest from threats, preferring high ground). Its machine runs every 0.5 to 1 s.
    class HideBehaviour : public CreatureBehaviour, public NoiseListener
    {
    public:
        static constexpr const char* AlarmSoundName = "Audio/Creatures/Alarm";

        // Finds the bodies, the terrain, the audio, the clock, the noises, the hub and the locomotion
        // (required) and listens to the body's collisions.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        using CreatureBehaviour::IsActive;
        void IsActive(bool value) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }
        void HearNoise(BodyComponent* source, const Engine::Vector3& position, float loudness) override;

        bool IsInDanger();
        Engine::Vector3 FindSafeSpot();
        // How safe the spot q is seen from p: the distance of the nearest threat (in front along the
        // facing, where one is given; twice as far when 4 or more below), scaled by how far q is.
        float SafetyScore(const Engine::Vector3& p, const std::optional<Engine::Vector3>& facing,
                          const Engine::Vector3& q);
        bool IsThreat(const CreatureHub* other) const;
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        // Keeps the positions of the threats among the bodies around p, for the scores of spots seen
        // from p.
        void FindThreats(const Engine::Vector3& p);
        // SafetyScore among the threats FindThreats kept.
        float ThreatsScore(const Engine::Vector3& p, const std::optional<Engine::Vector3>& facing,
                           const Engine::Vector3& q) const;

        TerrainSubsystem* terrain = nullptr;
        BodyTrackingSubsystem* bodies = nullptr;
        AudioSubsystem* audio = nullptr;
        GameClockSubsystem* clock = nullptr;
        NoiseSubsystem* noise = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        std::vector<Engine::Vector3> threatPositions;
        Engine::RandomGenerator random;
        StateMachine machine;
        float importance = 0.0f;
        double nextMachineUpdate = 0.0;
    };
} // namespace Game
