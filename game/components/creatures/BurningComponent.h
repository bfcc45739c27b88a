#pragma once

#include <memory>

#include "engine/math/RandomGenerator.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class AmbientSoundMixer;
    class AudioSubsystem;
    class BodyComponent;
    class CreatureHub;
    class BodyPuffParticleSystem;
    class FlameParticleSystem;
    class GameClockSubsystem;
    class ParticleSubsystem;
    class SkySubsystem;
    class TerrainSubsystem;

    // The fire an entity catches: from fire cells it keeps touching, from magma, or from whoever sets
    // it alight. It burns for a while in flames that follow the body and are heard with the world's
    // fires; water puts it out with a hiss, and the health reads it to deal the burns.
    class BurningComponent : public Entities::Component, public Updatable
    {
    public:
        static constexpr const char* ExtinguishSoundName = "Audio/Splashes/BodySizzle";

        BurningComponent();
        ~BurningComponent() override;

        // Finds the clock, the terrain and the body (all required), and the audio, the world's fire
        // sounds, the particles and the sky where the world has them; reads "BurnTime": a positive
        // value sets the entity on fire for that long.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        // Lets the flames die down.
        void OnEntityRemoved() override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        bool IsBurning() const { return burnTime > 0.0f; }
        // A running fire keeps its first attacker and only burns longer.
        void SetOnFire(CreatureHub* attacker, float duration);
        void Extinguish();

        float BurnTime() const { return burnTime; }
        CreatureHub* Attacker() const { return attacker; }
        void Attacker(CreatureHub* value) { attacker = value; }
        bool IsTouchingFire() const { return isTouchingFire; }
        void IsTouchingFire(bool value) { isTouchingFire = value; }
        BodyComponent* Body() const { return body; }
        void Body(BodyComponent* value) { body = value; }

        // Whether the body's box, grown by a quarter cell, meets a burning part of a fire cell.
        bool TouchesFireCells() const;
        // The flames while the entity burns; null otherwise.
        FlameParticleSystem* Flames() const { return flames; }
        // The smoke that puffs up around the body while it burns; null otherwise.
        BodyPuffParticleSystem* Smoke() const;
        // How loud this fire is at the listener, 0..1.
        float Loudness() const { return loudness; }
        // How loud a fire is at that distance from the listener: full within 2 cells, falling off
        // steeply beyond them.
        static float LoudnessAt(float distance);

    private:
        void StopFlames();

        GameClockSubsystem* gameClock = nullptr;
        TerrainSubsystem* terrainSubsystem = nullptr;
        AudioSubsystem* audio = nullptr;
        AmbientSoundMixer* ambientSounds = nullptr;
        ParticleSubsystem* particles = nullptr;
        SkySubsystem* sky = nullptr;
        FlameParticleSystem* flames = nullptr;
        std::weak_ptr<const int> flamesToken;
        BodyPuffParticleSystem* smoke = nullptr;
        float loudness = 0.0f;
        Engine::RandomGenerator random;
        BodyComponent* body = nullptr;
        CreatureHub* attacker = nullptr;
        double nextTouchCheckTime = 0.0;
        int touchCount = 0;
        float burnTime = 0.0f;
        bool isTouchingFire = false;
    };
} // namespace Game
