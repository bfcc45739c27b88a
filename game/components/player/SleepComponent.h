#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class GameClockSubsystem;
    class HealthComponent;
    class PlayerComponent;
    class PlayerRegistrySubsystem;
    class TerrainSubsystem;
    class TimeOfDaySubsystem;
    class WorldInfoSubsystem;

    // A player's sleep: whether the player may lie down where they stand (on dry solid ground that
    // suits sleeping, under a roof, tired and not soaked), falling asleep (the view darkens, and the
    // game clock runs fast once every player sleeps), waking at daylight after enough rest, when
    // hurt, when getting wet or at a tap, and the place slept in becoming the player's spawn point.
    class SleepComponent : public Entities::Component, public Updatable
    {
    public:
        static constexpr const char* GroundReason = "You need dry solid ground to sleep on";
        static constexpr const char* UnsuitableReason = "You cannot sleep on this";
        static constexpr const char* NotTiredReason = "You are not tired";
        static constexpr const char* WetReason = "You are too wet to sleep";
        static constexpr const char* RoofReason = "You need a roof over your head to sleep";
        static constexpr const char* SleepingText = "Zzz...";
        static constexpr const char* TapToWakeText = "Tap to wake up";
        static constexpr const char* CannotWakeText = "You are too exhausted to wake up";
        static constexpr const char* WokeWetText = "You woke up wet";
        static constexpr const char* WokeText = "You woke up";

        SleepComponent();
        ~SleepComponent() override;

        float SleepFactor() const { return sleepFactor; }
        void SleepFactor(float value) { sleepFactor = value; }
        std::optional<double> SleepStartTime() const { return sleepStartTime; }
        bool IsSleeping() const { return sleepStartTime.has_value(); }
        bool AllowManualWakeUp() const { return allowManualWakeUp; }
        float WakeHintFactor() const { return wakeHintFactor; }

        // Whether the player may lie down now; otherwise the reason.
        bool CanSleep(std::string& reason) const;
        void StartSleep(bool allowManualWakeUp);
        void WakeUp();

        // Finds the player registry, the clock, the world, the time of day, the terrain (all
        // required) and the player; reads whether the player sleeps (a start time of 0 is awake).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;
        void Dispose() override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // Whether the time of day t lies in the interval from a to b, going forward past midnight.
        static bool IsInCyclicInterval(float t, float a, float b);

    private:
        void Message(const char* text, bool sound, double delay);

        PlayerRegistrySubsystem* playerRegistry = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        TimeOfDaySubsystem* timeOfDay = nullptr;
        TerrainSubsystem* terrain = nullptr;
        PlayerComponent* player = nullptr;
        std::optional<double> sleepStartTime;
        float sleepFactor = 0.0f;
        bool allowManualWakeUp = false;
        float minWetness = 0.0f;
        float wakeHintFactor = 0.0f;
        HealthComponent* attackedHealth = nullptr;
        std::uint64_t attackedToken = 0;
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    };
} // namespace Game
