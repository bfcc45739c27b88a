#pragma once

#include "entity/Component.h"
#include "game/shell/Updatable.h"

#include <memory>
#include <string>

namespace Entities
{
    class EntityContainer;
}

namespace Game
{
    class AudioSubsystem;
    class BodyComponent;
    class BoxEmitterParticleSystem;
    class HealthComponent;
    class ParticleSubsystem;
    class SkySubsystem;
    class SpawnComponent;
    class WorldInfoSubsystem;

    // A creature of two forms, each a template of its own: on the dark nights of a new or a full moon a
    // creature in its day form turns into its night form, and in daylight back again. The turn fades
    // the old creature out with an effect and a sound; when it is gone the other form appears in its
    // place, turned and moving as it was. Only a share of a kind's creatures can turn at all, drawn
    // when the creature loads; nothing is saved.
    class ShapeShiftComponent : public Entities::Component, public Updatable
    {
    public:
        static constexpr const char* ShiftSoundName = "Audio/Creatures/Shift";
        static constexpr float DespawnDuration = 3.0f;
        static constexpr float NewFormSpawnDuration = 0.5f;

        // Finds the world's settings, the sky, the particles, the audio, the creature's spawn, body and
        // health (all required); reads DayForm, NightForm (absent: none, a named one must exist) and
        // ShiftChance; draws the timer (3..15 s) and whether this creature shifts.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // Starts turning into the form unless a turn is under way.
        void ShiftTo(const std::string& form);

        bool CanShift() const { return canShift; }
        void CanShift(bool value) { canShift = value; }
        float ShiftTimer() const { return shiftTimer; }
        void ShiftTimer(float value) { shiftTimer = value; }
        const std::string& DayForm() const { return dayForm; }
        const std::string& NightForm() const { return nightForm; }
        // The form being turned into; empty while no turn is under way.
        const std::string& PendingForm() const { return pendingForm; }
        BoxEmitterParticleSystem* ShiftParticles() const;

    private:
        void OnDespawned();

        WorldInfoSubsystem* worldInfo = nullptr;
        SkySubsystem* sky = nullptr;
        ParticleSubsystem* particles = nullptr;
        AudioSubsystem* audio = nullptr;
        SpawnComponent* spawn = nullptr;
        BodyComponent* body = nullptr;
        HealthComponent* health = nullptr;
        // Kept from the load: the creature has left it by the time its despawn completes.
        Entities::EntityContainer* container = nullptr;
        BoxEmitterParticleSystem* shiftParticles = nullptr;
        std::weak_ptr<const int> shiftParticlesToken;
        std::string nightForm;
        std::string dayForm;
        std::string pendingForm;
        float shiftTimer = 0.0f;
        bool canShift = false;
    };
} // namespace Game
