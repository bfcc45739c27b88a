#pragma once

#include <algorithm>
#include <memory>

#include "engine/math/RandomGenerator.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class AudioSubsystem;
    class GameClockSubsystem;
    class ParticleSubsystem;
    class PlayerComponent;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    // The player's flu, caught from the cold: after two minutes below 6 degrees the player may catch
    // it (and sneezes already after one). A flu lasts 900 s of game time, less in warmth; meanwhile
    // fits of coughing or sneezing every few seconds push the player back, pull the head down,
    // darken the view and cost a little health. Only while the world's hardships are on.
    class FluComponent : public Entities::Component, public Updatable
    {
    public:
        static constexpr float FluDuration = 900.0f;
        static constexpr const char* FluCause = "Died of the flu";
        static constexpr const char* ColdWarningText = "You are getting a chill, find somewhere warm";
        static constexpr const char* ColdFitText = "You have caught the flu, get warm to get better";
        static constexpr const char* FitText = "You have the flu, rest and keep warm";

        FluComponent();
        ~FluComponent() override;

        float ChillTime() const { return chillTime; }
        void ChillTime(float value) { chillTime = value; }
        float FluTime() const { return fluTime; }
        void FluTime(float value) { fluTime = value; }
        bool HasFlu() const { return fluTime > 0.0f; }
        bool IsCoughing() const { return coughTime > 0.0f; }
        float BlackoutLevel() const { return blackoutLevel; }
        double LastFitTime() const { return lastFitTime; }

        void CatchFlu();
        void Sneeze();
        void Cough();
        void Fit();
        // How fast the flu passes at the body's temperature: 2 above 16, 1.5 above 12, 0.5 below 8,
        // else 1.
        static float RecoveryRate(float temperature);
        // The health a fit costs (none when this is 0 or less).
        static float FitDamage(float health) { return std::min(health - 0.175f, 0.1f); }

        // Finds the world, the terrain, the clock, the audio, the particles and the player (all
        // required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

    private:
        float Temperature() const;
        bool IsAsleep() const;

        WorldInfoSubsystem* worldInfo = nullptr;
        TerrainSubsystem* terrain = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        AudioSubsystem* audio = nullptr;
        ParticleSubsystem* particles = nullptr;
        PlayerComponent* player = nullptr;
        Engine::RandomGenerator random;
        float chillTime = 0.0f;
        float fluTime = 0.0f;
        float coughTime = 0.0f;
        float sneezeTime = 0.0f;
        float blackoutTime = 0.0f;
        float blackoutLevel = 0.0f;
        double lastFitTime = -1000.0;
        double lastCoughTime = -1000.0;
        double lastMessageTime = -1000.0;
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    };
} // namespace Game
