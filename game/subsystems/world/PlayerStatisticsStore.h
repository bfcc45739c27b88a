#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"

namespace Entities
{
    class ValueTree;
}

namespace Game
{
    // One death of a player: when (the day count), where and why.
    struct DeathRecord
    {
        double Time = 0.0;
        Engine::Vector3 Location;
        std::string Cause;

        // "time,x,y,z,cause"; commas and semicolons in the cause become spaces and an empty cause a
        // word of its own, so that the saved list always reads back.
        std::string ToText() const;
        // Anything but five non-empty parts is an invalid-operation error.
        static DeathRecord Parse(std::string_view text);
    };

    class PlayerStatistics;

    // One saved field of a player's record: its name and where it lives.
    struct PlayerStatisticsField
    {
        const char* Name;
        std::variant<double PlayerStatistics::*, std::int64_t PlayerStatistics::*, std::int32_t PlayerStatistics::*,
                     float PlayerStatistics::*, std::string PlayerStatistics::*>
            Member;
    };

    // The counters, distances and extremes of one player, raised by gameplay code as things happen,
    // and the player's deaths. The record knows nothing of who changes it.
    class PlayerStatistics
    {
    public:
        const std::vector<DeathRecord>& DeathRecords() const { return deathRecords; }
        void AddDeathRecord(const DeathRecord& record) { deathRecords.push_back(record); }

        // The fields saved with the world, in the order the record declares them.
        static std::span<const PlayerStatisticsField> SavedFields();
        // Every saved field under its own name, the deaths as one text.
        void Save(Entities::ValueTree& values);
        // The fields found (a missing one keeps its first value), then the deaths from their text.
        void Load(const Entities::ValueTree& values);

        // The deaths as saved: each record's text followed by ';'.
        std::string DeathRecordsText;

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
        // Game time the player's interface has been up.
        double PlayerTimeTotal = 0.0;
        int32_t LowestGameMode = std::numeric_limits<int32_t>::max();
        float HighestLevel = 0.0f;

    private:
        std::vector<DeathRecord> deathRecords;
    };

    // The world's statistics of its players, one record per player index, made on first request and
    // saved with the world (a removed player's record stays under its index).
    class PlayerStatisticsStore : public Entities::Subsystem
    {
    public:
        static constexpr const char* RecordsKey = "Stats";

        // The record of that player, made on first request; the same record on every later call.
        PlayerStatistics& GetPlayerStatistics(int playerIndex);

        // The records, each under the decimal text of its index; none where the world saved none.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

    private:
        std::map<int, std::unique_ptr<PlayerStatistics>> records;
    };
} // namespace Game
