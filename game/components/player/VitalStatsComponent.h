#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <cstdint>

#include "engine/math/RandomGenerator.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Engine
{
    class Sound;
}

namespace Game
{
    class AudioSubsystem;
    class CreatureHub;
    class HealthComponent;
    class GameClockSubsystem;
    class PlayerComponent;
    class ThermometerBehaviourSubsystem;
    class WeatherSubsystem;
    class WorldInfoSubsystem;

    // The player's five vital statistics: Food, Stamina, Sleep and Wetness (0..1) and the body's
    // Temperature (0..24, 12 comfortable). Outside the creative mode, and while the world's hardships
    // are on, walking, swimming, jumping and digging make the player hungry and tired, the weather
    // and the surroundings (kept out by the worn clothes) warm or chill the body, water and rain wet
    // it; the player is warned as each crosses its thresholds, hurt when one runs out, blacks out
    // from exhaustion or heat and sees frost when freezing. Eating goes through here too.
    class VitalStatsComponent : public Entities::Component, public Updatable
    {
    public:
        // The breathing of a tired player, a loop.
        static constexpr const char* BreathingSoundName = "Audio/Human/Breathing";
        static constexpr const char* EatingSoundName = "Audio/Human/Eating";
        static constexpr const char* StarvedCause = "Starved to death";
        static constexpr const char* FrozenCause = "Froze to death";
        static constexpr const char* HeatCause = "Died of heatstroke";
        static constexpr const char* DrownedTiredCause = "Drowned from exhaustion";

        VitalStatsComponent();
        ~VitalStatsComponent() override;

        float Food() const { return food; }
        void Food(float value);
        float Stamina() const { return stamina; }
        void Stamina(float value);
        float Sleep() const { return sleep; }
        void Sleep(float value);
        float Temperature() const { return temperature; }
        void Temperature(float value);
        float Wetness() const { return wetness; }
        void Wetness(float value);
        // What the body last felt around it, once a second: the temperature of the surroundings
        // alone, the temperature the body tends to (the surroundings with the body's own 12 degrees
        // kept in by its insulation), and the share of the difference it closes per second.
        float SurroundingsTemperature() const { return surroundingsTemperature; }
        float EnvironmentTemperature() const { return environmentTemperature; }
        float TemperatureChangeRate() const { return temperatureChangeRate; }
        // How much of a food was eaten lately (decays by 1/2400 a second); 0 for none.
        float Satiation(int content) const;
        float SleepBlackoutFactor() const { return sleepBlackoutFactor; }
        float HeatBlackoutFactor() const { return heatBlackoutFactor; }
        float BodyDensityShare() const { return bodyDensityShare; }
        bool IsBreathing() const { return breathing; }
        // Which of seven looks the temperature bar takes for the surroundings, 0 (above 22) .. 6
        // (2 and below).
        int TemperatureIcon() const { return temperatureIcon; }
        // The pictures of the temperature bar's cells by icon, from scorching to freezing.
        static constexpr const char* TemperatureIconNames[7] = {
            "Textures/Gui/Temperature0", "Textures/Gui/Temperature1", "Textures/Gui/Temperature2",
            "Textures/Gui/Temperature3", "Textures/Gui/Temperature4", "Textures/Gui/Temperature5",
            "Textures/Gui/Temperature6"};

        // Eats the item: false when it is no food, the player is sick and it might make them sicker,
        // or the player is full. Otherwise the food fills, may make the player sick, and counts.
        bool Eat(int value);
        void LimitSleep(float value);
        // Adds the change of the share to the body's density.
        void SetBodyDensityShare(float value);

        // Finds the world, the clock, the audio, the thermometers, the weather and the player (all
        // required); reads the five statistics and the satiation of each food.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;
        void OnEntityRemoved() override;
        void Dispose() override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // Whether hardships apply: not the creative mode, and the world's hardships on.
        bool AreHardshipsOn() const;
        // The text that cold messages name as the least covered part of the body.
        static const char* LeastInsulatedSlotText(int slot);

    private:
        void UpdateFood(float dt);
        void UpdateStamina(float dt);
        void UpdateSleep(float dt);
        void UpdateTemperature(float dt);
        void UpdateWetness(float dt);
        bool IsSwimming() const;
        bool IsHeadUnder() const;
        void Message(const std::string& text, bool blinking, bool sound);
        void Strain();
        void FlashBar(int which, int count);
        void Injure(float amount, const std::string& cause);
        void StopBreathing();

        WorldInfoSubsystem* worldInfo = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        AudioSubsystem* audio = nullptr;
        ThermometerBehaviourSubsystem* thermometer = nullptr;
        WeatherSubsystem* weather = nullptr;
        PlayerComponent* player = nullptr;
        Engine::RandomGenerator random;
        std::shared_ptr<Engine::Sound> breathingSound;
        std::map<int, float> satiation;
        float food = 1.0f;
        float stamina = 1.0f;
        float sleep = 1.0f;
        float temperature = 12.0f;
        float wetness = 0.0f;
        float previousFood = 1.0f;
        float previousStamina = 1.0f;
        float previousSleep = 1.0f;
        float previousTemperature = 12.0f;
        float previousWetness = 0.0f;
        float bodyDensityShare = 0.0f;
        std::optional<double> lastAttackedTime;
        float sleepBlackoutFactor = 0.0f;
        float sleepBlackoutTimer = 0.0f;
        float surroundingsTemperature = 8.0f;
        float environmentTemperature = 12.0f;
        float temperatureChangeRate = 0.0f;
        float heatBlackoutFactor = 0.0f;
        float heatBlackoutTimer = 0.0f;
        bool breathing = false;
        // Cleared on destruction, so that a delayed check finds the component gone.
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
        HealthComponent* attackedHealth = nullptr;
        std::uint64_t attackedToken = 0;
        int temperatureIcon = 3;
    };
} // namespace Game
