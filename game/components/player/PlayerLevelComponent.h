#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class AudioSubsystem;
    class GameClockSubsystem;
    class PlayerComponent;
    class WorldInfoSubsystem;

    // Turns a player's experience into the level kept in the player's record (a unit every three
    // minutes, and the experience items the player collects), plays a fanfare at each whole level,
    // shows the level, and derives four factors from the level and the player's condition: strength
    // (blows and digging), resilience (divides the blows taken), speed (walking, swimming, jumping)
    // and hunger (the food drain).
    class PlayerLevelComponent : public Entities::Component, public Updatable
    {
    public:
        // (what, factor) pairs that explain how a factor is made up.
        using Explanation = std::vector<std::pair<std::string, float>>;

        static constexpr const char* ExperienceSoundName = "Audio/Human/Chime";
        static constexpr const char* LevelUpText = "You have reached a new level";
        // The display text that comes before the whole level ("Level 3").
        static constexpr const char* LevelTextName = "PlayerGui.Level";

        PlayerLevelComponent() = default;
        ~PlayerLevelComponent() override { *alive = false; }

        // Finds the world, the clock, the audio and the player (all required); the factors start at 1.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // Each unit raises the level by 0.011 / 1.08^(whole levels gained): about 91 units make the
        // first level, each further level 8 % more. Crossing a whole level queues the fanfare.
        void AddExperience(int count, bool playSound);
        // How many fanfares were queued since the component was made.
        int FanfaresQueued() const { return fanfaresQueued; }

        float CalculateStrengthFactor(Explanation* explanation) const;
        float CalculateResilienceFactor(Explanation* explanation) const;
        float CalculateSpeedFactor(Explanation* explanation) const;
        float CalculateHungerFactor(Explanation* explanation) const;
        // Multiplies the factor by the worn item's movement factor when that is not 1, and lists it.
        static void ApplyWornItemFactor(int value, float& factor, Explanation* explanation);

        float StrengthFactor() const { return strengthFactor; }
        void StrengthFactor(float value) { strengthFactor = value; }
        float ResilienceFactor() const { return resilienceFactor; }
        void ResilienceFactor(float value) { resilienceFactor = value; }
        float SpeedFactor() const { return speedFactor; }
        void SpeedFactor(float value) { speedFactor = value; }
        float HungerFactor() const { return hungerFactor; }
        void HungerFactor(float value) { hungerFactor = value; }

        PlayerComponent* Player() const { return player; }
        void Player(PlayerComponent* value) { player = value; }

    private:
        struct Condition;
        Condition ReadCondition() const;
        static void ConditionTerms(Explanation* explanation, float& factor, const Condition& condition);
        void QueueFanfare();

        Engine::RandomGenerator random;
        WorldInfoSubsystem* worldInfo = nullptr;
        AudioSubsystem* audio = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        PlayerComponent* player = nullptr;
        std::optional<float> lastShownLevel;
        float strengthFactor = 1.0f;
        float resilienceFactor = 1.0f;
        float speedFactor = 1.0f;
        float hungerFactor = 1.0f;
        int fanfaresQueued = 0;
        // Cleared on destruction, so that a fanfare still playing finds the component gone.
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    };
} // namespace Game
