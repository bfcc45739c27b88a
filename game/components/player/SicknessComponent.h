#pragma once

#include <memory>
#include <optional>

#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class GameClockSubsystem;
    class ParticleSubsystem;
    class PlayerComponent;
    class TerrainSubsystem;
    class JetParticleSystem;
    class WorldInfoSubsystem;

    // The player's food sickness: once made sick the player stays sick for 900 s of game time,
    // vomits now and then (never while asleep), losing a little health each time, sees the view
    // turn green with nausea and has the head pulled down while vomiting. Off in the creative mode
    // and while the world's hardships are off.
    class SicknessComponent : public Entities::Component, public Updatable
    {
    public:
        static constexpr float SicknessDuration = 900.0f;
        static constexpr const char* SickCause = "Died of food poisoning";
        static constexpr const char* SickText = "You feel sick";

        SicknessComponent();
        ~SicknessComponent() override;

        float SicknessTime() const { return sicknessTime; }
        void SicknessTime(float value) { sicknessTime = value; }
        bool IsSick() const { return sicknessTime > 0.0f; }
        // While the vomit jet runs.
        bool IsVomiting() const;
        float NauseaLevel() const { return nauseaLevel; }
        float NauseaTime() const { return nauseaTime; }
        std::optional<double> LastVomitTime() const { return lastVomitTime; }

        // Makes the player sick for the whole length again; a new sickness counts once.
        void StartSickness();
        void Vomit();

        // Finds the world, the terrain, the clock, the particles and the player (all required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

    private:
        WorldInfoSubsystem* worldInfo = nullptr;
        TerrainSubsystem* terrain = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        ParticleSubsystem* particles = nullptr;
        PlayerComponent* player = nullptr;
        JetParticleSystem* vomitParticles = nullptr;
        float sicknessTime = 0.0f;
        float nauseaTime = 0.0f;
        float nauseaLevel = 0.0f;
        std::optional<double> lastVomitTime;
        std::optional<double> lastMessageTime;
        std::optional<double> lastVomitEffectTime;
    };
} // namespace Game
