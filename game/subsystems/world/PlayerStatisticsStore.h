#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"

namespace Game
{
    // One death of a player: when (the day count), where and why.
    struct DeathRecord
    {
        double Time = 0.0;
        Engine::Vector3 Location;
        std::string Cause;
    };

    // The counters, distances and extremes of one player, raised by gameplay code as things happen,
    // and the player's deaths. The record knows nothing of who changes it.
    class PlayerStatistics
    {
    public:
        const std::vector<DeathRecord>& DeathRecords() const { return deathRecords; }
        void AddDeathRecord(const DeathRecord& record) { deathRecords.push_back(record); }

        double DistanceTravelled = 0.0;
        // Walked, in the air, climbed.
        double DistanceMovedA = 0.0;
        double DistanceMovedB = 0.0;
        double DistanceMovedC = 0.0;
        // Flown, swum.
        double DistanceMovedE = 0.0;
        double DistanceMovedD = 0.0;
        double DistanceRidden = 0.0;
        double LowestAltitude = std::numeric_limits<double>::infinity();
        double HighestAltitude = -std::numeric_limits<double>::infinity();
        double PeakBodyLevel = 0.0;
        // Jumps.
        int64_t MovementEventCount = 0;
        int64_t BlocksDug = 0;
        int64_t BlocksPlaced = 0;
        int64_t BlocksInteracted = 0;
        int64_t PlayersKilled = 0;
        int64_t CreaturesKilledClassA = 0;
        int64_t CreaturesKilledClassB = 0;
        int64_t CreaturesKilledOther = 0;
        int64_t HitsAttempted = 0;
        int64_t HitsLanded = 0;
        int64_t ItemsThrown = 0;
        int64_t ProjectileHits = 0;
        int64_t TimesAttacked = 0;
        int64_t LightningStrikes = 0;
        double HealthLost = 0.0;
        int64_t FlusCaught = 0;
        int64_t Sicknesses = 0;
        int64_t Vomitings = 0;
        int64_t FoodEaten = 0;
        int64_t Sleeps = 0;
        // Game time spent asleep.
        double TimeSlept = 0.0;
        int64_t ItemsCrafted = 0;
        // Design items given by capturing structures into designs.
        int64_t DesignItemsMade = 0;
        int64_t BlockCount = 0;
        int32_t LowestGameMode = std::numeric_limits<int32_t>::max();
        float HighestLevel = 0.0f;

    private:
        std::vector<DeathRecord> deathRecords;
    };

    // The world's statistics of its players, one record per player index, made on first request and
    // kept as long as the world. For now the records live only while the world is open: saving them
    // with the world comes with the world's objects.
    class PlayerStatisticsStore : public Entities::Subsystem
    {
    public:
        // The record of that player, made on first request; the same record on every later call.
        PlayerStatistics& GetPlayerStatistics(int playerIndex);

    private:
        std::map<int, std::unique_ptr<PlayerStatistics>> records;
    };
} // namespace Game
