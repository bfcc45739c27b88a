/*
 * Turns the statistics of players into saved values and back, with one table of member pointers
 * driving both directions. The store maps a player number to a record and gives each record its
 * own group of values; the record writes its fields from the table and packs its deaths into one
 * text field. Saving rebuilds that text from the list before the table is walked, and loading
 * walks the table before unpacking the text, so the list is the working form and the text its
 * saved form. Malformed numbers and keys raise errors instead of being skipped.
 */
#include "game/subsystems/world/PlayerStatisticsStore.h"

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"

#include <array>
#include <charconv>
#include <memory>
#include <string_view>
#include <system_error>

namespace Game
{
    namespace
    {
        // Shortest text that reads back to the same number, whatever the locale.
        template <typename F> std::string NumberText(F value)
        {
            // The shortest form of a double takes at most 24 characters, so 64 are enough for the
            // float and double values written here and the error code needs no check. The decimal
            // sign is a point in any locale, so it cannot be mistaken for the comma between the
            // parts.
            std::array<char, 64> buffer{};
            auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
            return std::string(buffer.data(), end);
        }

        template <typename T> T ParseNumber(std::string_view text)
        {
            T value{};
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Both tests are needed: from_chars stops quietly at the first character it cannot
            // use, so "12x" would otherwise pass as 12. A leading space or plus sign is refused
            // too.
            if (error != std::errc() || end != text.data() + text.size())
                throw Engine::InvalidOperationException("A saved death record holds a bad number.");
            return value;
        }

        // The non-empty pieces between the separators.
        std::vector<std::string_view> Split(std::string_view text, char separator)
        {
            // The pieces are views into the caller's text, which must outlive them.
            std::vector<std::string_view> parts;
            std::size_t start = 0;
            while (start <= text.size())
            {
                std::size_t next = text.find(separator, start);
                if (next == std::string_view::npos)
                    next = text.size();
                if (next > start)
                    parts.push_back(text.substr(start, next - start));
                // Steps past the separator. In "a;b;" the pieces start at 0, 2 and 4; the last is
                // empty and dropped, and start then becomes 5, beyond the size of 4, which ends
                // the loop. Empty text yields no pieces.
                start = next + 1;
            }
            return parts;
        }

        constexpr const char* UnknownCause = "Unknown";

        using S = PlayerStatistics;
        // Save and Load both walk this table, so a new field needs just one entry here to be kept.
        // The name is the key in saved worlds: after a rename, Load no longer finds the old value
        // and the field keeps its initial one.
        const PlayerStatisticsField Fields[] = {
            {"DeathRecordsText", &S::DeathRecordsText},
            {"DistanceTravelled", &S::DistanceTravelled},
            {"DistanceMovedA", &S::DistanceMovedA},
            {"DistanceMovedB", &S::DistanceMovedB},
            {"DistanceMovedC", &S::DistanceMovedC},
            {"DistanceMovedE", &S::DistanceMovedE},
            {"DistanceMovedD", &S::DistanceMovedD},
            {"DistanceRidden", &S::DistanceRidden},
            {"LowestAltitude", &S::LowestAltitude},
            {"HighestAltitude", &S::HighestAltitude},
            {"PeakBodyLevel", &S::PeakBodyLevel},
            {"MovementEventCount", &S::MovementEventCount},
            {"BlocksDug", &S::BlocksDug},
            {"BlocksPlaced", &S::BlocksPlaced},
            {"BlocksInteracted", &S::BlocksInteracted},
            {"PlayersKilled", &S::PlayersKilled},
            {"CreaturesKilledClassA", &S::CreaturesKilledClassA},
            {"CreaturesKilledClassB", &S::CreaturesKilledClassB},
            {"CreaturesKilledOther", &S::CreaturesKilledOther},
            {"HitsAttempted", &S::HitsAttempted},
            {"HitsLanded", &S::HitsLanded},
            {"ItemsThrown", &S::ItemsThrown},
            {"ProjectileHits", &S::ProjectileHits},
            {"TimesAttacked", &S::TimesAttacked},
            {"LightningStrikes", &S::LightningStrikes},
            {"HealthLost", &S::HealthLost},
            {"FlusCaught", &S::FlusCaught},
            {"Sicknesses", &S::Sicknesses},
            {"Vomitings", &S::Vomitings},
            {"FoodEaten", &S::FoodEaten},
            {"Sleeps", &S::Sleeps},
            {"TimeSlept", &S::TimeSlept},
            {"ItemsCrafted", &S::ItemsCrafted},
            {"DesignItemsMade", &S::DesignItemsMade},
            {"BlockCount", &S::BlockCount},
            {"PlayerTimeTotal", &S::PlayerTimeTotal},
            {"LowestGameMode", &S::LowestGameMode},
            {"HighestLevel", &S::HighestLevel},
        };
    } // namespace

    std::string DeathRecord::ToText() const
    {
        std::string cause = Cause.empty() ? std::string(UnknownCause) : Cause;
        // A comma in the cause would add a sixth part to the record and a semicolon would cut the
        // record in two when the list is split.
        for (char& c : cause)
            if (c == ',' || c == ';')
                c = ' ';
        // A cause made up of nothing but separators is blank by now, and it gets the same word as
        // an empty one.
        if (cause.find_first_not_of(' ') == std::string::npos)
            cause = UnknownCause;
        // A death at time 1.5 and position (1, 2, 3) with the cause "fell, hard" becomes
        // "1.5,1,2,3,fell  hard", with two spaces where the comma and space were.
        return NumberText(Time) + ',' + NumberText(Location.X) + ',' + NumberText(Location.Y) + ',' +
               NumberText(Location.Z) + ',' + cause;
    }

    DeathRecord DeathRecord::Parse(std::string_view text)
    {
        std::vector<std::string_view> parts = Split(text, ',');
        if (parts.size() != 5)
            throw Engine::InvalidOperationException("A saved death record does not have five parts.");
        DeathRecord record;
        record.Time = ParseNumber<double>(parts[0]);
        record.Location =
            Engine::Vector3(ParseNumber<float>(parts[1]), ParseNumber<float>(parts[2]), ParseNumber<float>(parts[3]));
        record.Cause = std::string(parts[4]);
        return record;
    }

    std::span<const PlayerStatisticsField> PlayerStatistics::SavedFields()
    {
        return Fields;
    }

    void PlayerStatistics::Save(Entities::ValueTree& values)
    {
        // The text is itself one of the table's fields, so it has to be rebuilt before the loop
        // below writes it. Clearing it first keeps a second save from doubling the deaths.
        DeathRecordsText.clear();
        for (const DeathRecord& record : deathRecords)
            DeathRecordsText += record.ToText() + ';';
        // The variant carries the member's type, so the visitor is compiled once per type and each
        // value is stored as what it is, without conversion.
        for (const PlayerStatisticsField& field : SavedFields())
            std::visit([&](auto member) { values.SetValue(field.Name, this->*member); }, field.Member);
    }

    void PlayerStatistics::Load(const Entities::ValueTree& values)
    {
        for (const PlayerStatisticsField& field : SavedFields())
            std::visit(
                [&](auto member)
                {
                    using T = std::remove_reference_t<decltype(this->*member)>;
                    // Testing for the key first leaves the initial value in place, which matters
                    // for the extremes: they start at infinities or the largest integer, not at
                    // zero.
                    if (values.ContainsKey(field.Name))
                        this->*member = values.GetValue<T>(field.Name);
                },
                field.Member);
        // Runs after the fields, since the text was only just read. The deaths are appended to the
        // list, so Load expects a newly made record, as the store gives it.
        for (std::string_view part : Split(DeathRecordsText, ';'))
            deathRecords.push_back(DeathRecord::Parse(part));
    }

    PlayerStatistics& PlayerStatisticsStore::GetPlayerStatistics(int playerIndex)
    {
        // Indexing the map creates an empty slot for a new number, which is filled at once. The
        // record lives on the heap, so the reference returned stays good while other players are
        // added, until Load puts another record under the same number.
        std::unique_ptr<PlayerStatistics>& record = records[playerIndex];
        if (!record)
            record = std::make_unique<PlayerStatistics>();
        return *record;
    }

    void PlayerStatisticsStore::Load(Entities::ValueTree& values)
    {
        // A world made or saved before its players had statistics has none yet.
        const Entities::ValueTree* tree = values.FindTree(RecordsKey);
        if (!tree)
            return;
        for (const Entities::ValueTree::Entry& entry : *tree)
        {
            const Entities::ValueTree* recordValues = entry.Value.Tree();
            if (!recordValues)
                throw Engine::InvalidCastException("A player's saved statistics are not a group of values.");
            auto record = std::make_unique<PlayerStatistics>();
            record->Load(*recordValues);
            int index = 0;
            auto [end, error] = std::from_chars(entry.Key.data(), entry.Key.data() + entry.Key.size(), index);
            // The whole key must be a number; "3x" is refused instead of being read as 3.
            if (error != std::errc() || end != entry.Key.data() + entry.Key.size())
                throw Engine::FormatException("A player's saved statistics are not under a player number.");
            // The record is stored only after its values and its key have both been read, so an
            // error in either adds nothing under that number.
            records[index] = std::move(record);
        }
    }

    void PlayerStatisticsStore::Save(Entities::ValueTree& values)
    {
        auto tree = std::make_shared<Entities::ValueTree>();
        values.SetValue(RecordsKey, tree);
        // The map is ordered by player number, and both places that fill it store a made record,
        // so none is null here.
        for (const auto& [index, record] : records)
        {
            auto recordValues = std::make_shared<Entities::ValueTree>();
            tree->SetValue(std::to_string(index), recordValues);
            record->Save(*recordValues);
        }
    }
} // namespace Game
