// The players' statistics saved with the world and read back: the extremes of a new record, the
// deaths as text, fields missing from an older save, and bad saved records.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"

namespace PlayerStatisticsTests
{
    using Game::DeathRecord;
    using Game::PlayerStatistics;
    using Game::PlayerStatisticsStore;

    // Two records, one untouched and one filled in, go through Save and into a second store, so
    // the values checked at the end can only have come from the tree.
    TEST(PlayerStatisticsTest, RecordsRoundTripWithTheirExtremesCountersAndDeathsInOrder)
    {
        PlayerStatisticsStore store;
        // Asking for a player the store does not hold yet makes the record. It then counts as one
        // of the store's records and is saved even if nothing in it is changed.
        PlayerStatistics& fresh = store.GetPlayerStatistics(3);
        EXPECT_EQ(&store.GetPlayerStatistics(3), &fresh) << "the same record twice";
        PlayerStatistics& busy = store.GetPlayerStatistics(12);
        // Five billion does not fit in 32 bits, so a counter narrowed anywhere between Save and
        // Load would come back different.
        busy.BlocksDug = 5'000'000'000LL;
        busy.DistanceTravelled = 1234.5;
        busy.HighestLevel = 3.5f;
        busy.LowestGameMode = 1;
        busy.AddDeathRecord(DeathRecord{2.25, Engine::Vector3(10.5f, 64.0f, -3.125f), "Drowned"});
        // 0.1f and 1e-3f have no exact binary form, so the text must carry enough digits to give
        // back the same floats. The spaces in the cause must survive too.
        busy.AddDeathRecord(DeathRecord{7.0, Engine::Vector3(0.1f, 1e-3f, 5e6f), "Bitten by a prowler"});

        Entities::ValueTree saved;
        store.Save(saved);
        const Entities::ValueTree& records = saved.GetTree(PlayerStatisticsStore::RecordsKey);
        // Sorted as text, "12" would come before "3"; the records are expected with player 3
        // first.
        EXPECT_EQ(records.Keys(), (std::vector<std::string>{"3", "12"}));
        const std::string& text = records.GetTree("12").GetValue<std::string>("DeathRecordsText");
        // Each death ends with its own semicolon, the last one included, so two deaths give two
        // semicolons and no deaths give an empty text.
        EXPECT_EQ(text.back(), ';');
        EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 2);
        EXPECT_EQ(records.GetTree("3").GetValue<std::string>("DeathRecordsText"), "");

        PlayerStatisticsStore loaded;
        loaded.Load(saved);
        PlayerStatistics& a = loaded.GetPlayerStatistics(3);
        // The extremes start at the far end, where any real altitude beats them, and these
        // infinities have to survive the save as well.
        EXPECT_EQ(a.LowestAltitude, std::numeric_limits<double>::infinity());
        EXPECT_EQ(a.HighestAltitude, -std::numeric_limits<double>::infinity());
        EXPECT_EQ(a.LowestGameMode, std::numeric_limits<int32_t>::max());
        EXPECT_TRUE(a.DeathRecords().empty());
        PlayerStatistics& b = loaded.GetPlayerStatistics(12);
        EXPECT_EQ(b.BlocksDug, 5'000'000'000LL);
        EXPECT_EQ(b.DistanceTravelled, 1234.5);
        EXPECT_EQ(b.HighestLevel, 3.5f);
        EXPECT_EQ(b.LowestGameMode, 1);
        // Stops the test here on a wrong count, since the lines below index both deaths.
        ASSERT_EQ(b.DeathRecords().size(), 2u);
        EXPECT_EQ(b.DeathRecords()[0].Time, 2.25);
        EXPECT_EQ(b.DeathRecords()[0].Location, Engine::Vector3(10.5f, 64.0f, -3.125f));
        EXPECT_EQ(b.DeathRecords()[0].Cause, "Drowned");
        EXPECT_EQ(b.DeathRecords()[1].Location, Engine::Vector3(0.1f, 1e-3f, 5e6f)) << "floats read back exactly";
        EXPECT_EQ(b.DeathRecords()[1].Cause, "Bitten by a prowler");
    }

    // Load accepts what is absent and refuses what is present but malformed.
    TEST(PlayerStatisticsTest, MissingFieldsKeepTheirFirstValuesAndBadRecordsFailTheLoad)
    {
        // An older save: a record with one counter only, and a world with no statistics at all.
        Entities::ValueTree old;
        auto records = std::make_shared<Entities::ValueTree>();
        auto record = std::make_shared<Entities::ValueTree>();
        // Values keep their type in the tree, and a bare 9 would be stored as an int.
        record->SetValue("BlocksPlaced", static_cast<int64_t>(9));
        records->SetValue("1", record);
        old.SetValue(PlayerStatisticsStore::RecordsKey, records);
        PlayerStatisticsStore store;
        store.Load(old);
        EXPECT_EQ(store.GetPlayerStatistics(1).BlocksPlaced, 9);
        EXPECT_EQ(store.GetPlayerStatistics(1).LowestAltitude, std::numeric_limits<double>::infinity());
        Entities::ValueTree none;
        EXPECT_NO_THROW(PlayerStatisticsStore().Load(none));

        // A cause with the separators in it is saved so that it still reads back.
        DeathRecord odd{1.0, Engine::Vector3(1.0f, 2.0f, 3.0f), "Hit, then burnt; alas"};
        DeathRecord back = DeathRecord::Parse(odd.ToText());
        // Each separator becomes one space and is not restored: ", " turns into two spaces, and so
        // does "; ".
        EXPECT_EQ(back.Cause, "Hit  then burnt  alas");
        EXPECT_EQ(DeathRecord::Parse(DeathRecord{1.0, {}, ""}.ToText()).Cause, "Unknown");

        // Cast picks the exception expected: true for a value of the wrong type, false for death
        // text that cannot be parsed.
        struct Bad
        {
            const char* Name;
            std::function<void(Entities::ValueTree&)> Make;
            bool Cast;
        };
        // A death has five parts: time, three coordinates and cause. "1,2,3,Fell" is one short,
        // while "x,2,3,4,Fell" has all five but no number for the time.
        const Bad cases[] = {
            {"four parts", [](Entities::ValueTree& r) { r.SetValue("DeathRecordsText", std::string("1,2,3,Fell;")); },
             false},
            {"a word for a number",
             [](Entities::ValueTree& r) { r.SetValue("DeathRecordsText", std::string("x,2,3,4,Fell;")); }, false},
            {"a field of the wrong type", [](Entities::ValueTree& r) { r.SetValue("BlocksDug", 1.5); }, true},
        };
        for (const Bad& c : cases)
        {
            // Fresh trees and a fresh store for each case keep one failed load from affecting the
            // next.
            Entities::ValueTree values;
            auto tree = std::make_shared<Entities::ValueTree>();
            auto bad = std::make_shared<Entities::ValueTree>();
            c.Make(*bad);
            tree->SetValue("0", bad);
            values.SetValue(PlayerStatisticsStore::RecordsKey, tree);
            if (c.Cast)
                EXPECT_THROW(PlayerStatisticsStore().Load(values), Engine::InvalidCastException) << c.Name;
            else
                EXPECT_THROW(PlayerStatisticsStore().Load(values), Engine::InvalidOperationException) << c.Name;
        }
        Entities::ValueTree plain;
        auto tree = std::make_shared<Entities::ValueTree>();
        // The key is a valid player index, but it holds an int where a tree of fields belongs. The
        // table above cannot express this, as its cases only fill in a record's fields.
        tree->SetValue("0", 5);
        plain.SetValue(PlayerStatisticsStore::RecordsKey, tree);
        EXPECT_THROW(PlayerStatisticsStore().Load(plain), Engine::InvalidCastException) << "a record that is no group";
    }
} // namespace PlayerStatisticsTests
