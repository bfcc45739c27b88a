#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "entity/Component.h"
#include "game/blocks/Contents.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class BurningComponent;
    class CreatureHub;
    class DroppedItemSubsystem;
    class GameClockSubsystem;
    class ParticleSubsystem;
    class PlayerComponent;
    class TerrainSubsystem;
    class TimeOfDaySubsystem;
    class WorldInfoSubsystem;

    // The life of a creature or a player: health from 0 (dead) to 1 (unhurt) and breath from 0 to 1.
    // Each frame it applies the harm of the surroundings (hot fluid, being stuck in cells, hard
    // landings, leaving the world's height band, lack of breath, fire, lying out of water), heals
    // slowly, reacts to lost health and, at death, leaves the death effects and later removes the
    // remains. Everything that hurts a creature goes through Injure, everything that heals through Heal.
    class HealthComponent : public Entities::Component, public Updatable
    {
    public:
        // How a creature breathes.
        enum Respiration : int
        {
            BreathesAir = 0,
            BreathesWater = 1,
        };

        // The causes of death, fixed texts of the game (no ',' or ';': death records keep them in text).
        static constexpr const char* HotFluidCause = "Burnt in magma";
        static constexpr const char* StuckCause = "Crushed inside blocks";
        static constexpr const char* FallCause = "Fell to death";
        static constexpr const char* HeightCause = "Left the world";
        static constexpr const char* BreathCause = "Drowned";
        static constexpr const char* BurnCause = "Burnt to death";
        static constexpr const char* StrandedCause = "Dried out";
        // What a player outside the world's height band is told, and in which colour.
        static constexpr const char* HeightBandMessage = "You are outside the world and it hurts";
        static Engine::Color HeightBandMessageColor();
        // The item a killer of a tough creature collects: one for each 12 of its toughness.
        static constexpr int KillRewardValue = Contents::Spark;

        // Raised by Injure with the attacker, whenever one is given.
        Engine::Event<CreatureHub*> AttackedBy;

        HealthComponent();
        ~HealthComponent() override;

        // Finds the clock, the time of day, the terrain, the particles, the world information, the
        // dropped items, the hub and the burning (all required) and the player component (where
        // there is one); reads the parameters. A player in the creative mode is immune to injuries.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // Adds a positive amount, keeping health within 0..1; also on the dead.
        void Heal(float amount);
        // Takes a positive amount off a living creature's health, counting the player's statistics
        // and a kill; without overrideImmunity an immune creature ignores it. Raises AttackedBy
        // whenever an attacker is given, also on the dead.
        void Injure(float amount, CreatureHub* attacker, bool overrideImmunity, const std::string& cause);

        // The screen tint of the hurt: above 0 after an injury, fading away.
        float RedFlash() const { return redFlash; }
        const std::string& DeathCause() const { return deathCause; }
        void DeathCause(const std::string& value) { deathCause = value; }
        bool DamageImmune() const { return damageImmune; }
        void DamageImmune(bool value) { damageImmune = value; }
        float Health() const { return health; }
        // Not clamped: a health set to 0 brings the death effects at the next update.
        void Health(float value) { health = value; }
        float HealthChange() const { return healthChange; }
        void HealthChange(float value) { healthChange = value; }
        int RespirationKind() const { return respirationKind; }
        void RespirationKind(int value) { respirationKind = value; }
        float Breath() const { return breath; }
        void Breath(float value) { breath = value; }
        float BreathCapacity() const { return breathCapacity; }
        void BreathCapacity(float value) { breathCapacity = value; }
        bool SuffersOutOfWater() const { return suffersOutOfWater; }
        void SuffersOutOfWater(bool value) { suffersOutOfWater = value; }
        float Toughness() const { return toughness; }
        void Toughness(float value) { toughness = value; }
        float SafeLandingSpeed() const { return safeLandingSpeed; }
        void SafeLandingSpeed(float value) { safeLandingSpeed = value; }
        float BurnResistance() const { return burnResistance; }
        void BurnResistance(float value) { burnResistance = value; }
        std::optional<double> TimeOfDeath() const { return timeOfDeath; }
        void TimeOfDeath(std::optional<double> value) { timeOfDeath = value; }
        float RemainsLifetime() const { return remainsLifetime; }
        void RemainsLifetime(float value) { remainsLifetime = value; }

    private:
        // The player's resilience divides the harm of landings, lack of breath and fire.
        float PlayerDamageDivisor() const;
        float RegenerationRate() const;
        void RunDeathEffects();

        GameClockSubsystem* gameClock = nullptr;
        TimeOfDaySubsystem* timeOfDay = nullptr;
        TerrainSubsystem* terrainSubsystem = nullptr;
        ParticleSubsystem* particles = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        DroppedItemSubsystem* droppedItems = nullptr;
        CreatureHub* hub = nullptr;
        PlayerComponent* player = nullptr;
        BurningComponent* burning = nullptr;
        Engine::RandomGenerator random;
        std::string deathCause;
        float lastHealth = 0.0f;
        bool wasSupported = false;
        float redFlash = 0.0f;
        bool damageImmune = false;
        float health = 1.0f;
        float healthChange = 0.0f;
        int respirationKind = BreathesAir;
        float breath = 1.0f;
        float breathCapacity = 0.0f;
        bool suffersOutOfWater = false;
        float toughness = 0.0f;
        float safeLandingSpeed = 0.0f;
        float burnResistance = 0.0f;
        std::optional<double> timeOfDeath;
        float remainsLifetime = 0.0f;
    };
} // namespace Game
