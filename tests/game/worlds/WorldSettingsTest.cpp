/*
 * Checks that a world's palette and settings survive being saved and loaded, and what loading does
 * with absent, old or bad values. Palette tests work on a value tree directly, where colours and
 * names are each one semicolon-separated string. Most settings tests save into a tree, send it
 * through XML text and load it into another settings object, so that the comparison covers the
 * typed text form as well as the fields. Two kinds of save matter throughout: a full one, and one
 * limited to the adjustable keys, which is made over a tree that already holds the rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"
#include "game/shell/GameTypes.h"
#include "game/worlds/WorldPalette.h"
#include "game/worlds/WorldSettings.h"

namespace WorldSettingsTests
{
    using Engine::Color;
    using Game::WorldPalette;
    using Game::WorldSettings;

    namespace
    {
        // Fifteen separators enclose sixteen empty entries, one for each palette slot, and an
        // empty entry stands for that slot's default. As a prefix or suffix it also lets a case
        // fill one end slot while the count stays right.
        const std::string fifteen(15, ';');

        // Builds the smallest tree a palette can be read from with both lists present. The strings
        // go in unchecked, so malformed lists reach the palette's constructor as they are.
        std::shared_ptr<Entities::ValueTree> PaletteTree(const std::string& colors, const std::string& names)
        {
            auto tree = std::make_shared<Entities::ValueTree>();
            tree->SetValue(WorldPalette::ColorsKey, colors);
            tree->SetValue(WorldPalette::NamesKey, names);
            return tree;
        }

        // The settings as the world file holds them: saved into XML and read back.
        std::shared_ptr<Entities::ValueTree> ThroughXml(const Entities::ValueTree& tree)
        {
            // The types are registered on each call, so a test works when run alone or in any
            // order. Enumeration values carry their type name through the XML and need it to be
            // known.
            Game::RegisterGameTypes();
            pugi::xml_document document;
            pugi::xml_node root = document.append_child("Values");
            // The tree is written to text and parsed again rather than loaded from the same nodes,
            // so whatever the text form cannot carry is lost here and shows up in the caller's
            // comparison.
            tree.Save(root);
            std::string text = Entities::XmlHelpers::SaveXmlToString(root, false);
            auto loaded = Entities::XmlHelpers::LoadXmlFromString(text, false);
            auto result = std::make_shared<Entities::ValueTree>();
            result->Load(loaded.Root());
            return result;
        }
    } // namespace

    TEST(WorldPaletteTest, ADefaultPaletteIsStoredAsEmptyEntriesAndReadsBack)
    {
        // A palette built without a tree holds the defaults, so both saved strings consist of
        // separators alone.
        WorldPalette palette;
        auto saved = palette.Save();
        EXPECT_EQ(saved->GetValue<std::string>(WorldPalette::ColorsKey), fifteen);
        EXPECT_EQ(saved->GetValue<std::string>(WorldPalette::NamesKey), fifteen);
        WorldPalette read(*saved);
        EXPECT_EQ(read.Colors, WorldPalette::DefaultColors);
        EXPECT_EQ(read.Names, WorldPalette::DefaultNames);
        // A tree without the keys reads as the defaults too.
        WorldPalette empty{Entities::ValueTree()};
        EXPECT_EQ(empty.Colors, WorldPalette::DefaultColors);
        // Pins one default to literal numbers. The comparisons above only set the defaults against
        // themselves and would not notice an edited table.
        EXPECT_EQ(WorldPalette::DefaultColors[11], Color(26, 52, 128, 255));
    }

    TEST(WorldPaletteTest, OnlyTheEntriesThatAreSetChange)
    {
        // Position in the list selects the slot. Three separators put the colour in slot 3, and 3
        // + 12 = 15 separators make sixteen entries; five put the name in slot 5, with 5 + 10 =
        // 15.
        WorldPalette palette(
            *PaletteTree(";;;10,20,30" + std::string(12, ';'), ";;;;;Mint Green" + std::string(10, ';')));
        for (int i = 0; i < 16; ++i)
        {
            // The text gives three components, so alpha is filled in as 255.
            EXPECT_EQ(palette.Colors[i], i == 3 ? Color(10, 20, 30, 255) : WorldPalette::DefaultColors[i]) << i;
            EXPECT_EQ(palette.Names[i], i == 5 ? "Mint Green" : WorldPalette::DefaultNames[i]) << i;
        }
        // Saving writes just the changed entries, and the text round-trips.
        auto saved = palette.Save();
        // The opaque colour is written back without its alpha, which makes the saved text
        // identical to the text that was read.
        EXPECT_EQ(saved->GetValue<std::string>(WorldPalette::ColorsKey), ";;;10,20,30" + std::string(12, ';'));
        WorldPalette again(*saved);
        EXPECT_EQ(again.Colors, palette.Colors);
        EXPECT_EQ(again.Names, palette.Names);
        // A colour set back to its default is stored as an empty entry again.
        again.Colors[3] = WorldPalette::DefaultColors[3];
        // Whether an entry is written depends on comparing its value with the default, not on
        // whether it was ever assigned.
        EXPECT_EQ(again.Save()->GetValue<std::string>(WorldPalette::ColorsKey), fifteen);
    }

    TEST(WorldPaletteTest, WrongEntryCountsAndBadNamesAreRefused)
    {
        struct Case
        {
            std::string colors, names;
        };
        // The first four cases miss the sixteen entries by one each way: 14 separators give 15
        // entries and 16 give 17. The last three have the right count, with the bad name in slot
        // 0, so only the name rule can refuse them.
        const Case cases[] = {
            {std::string(14, ';'), fifteen},
            {std::string(16, ';'), fifteen},
            {fifteen, std::string(14, ';')},
            {fifteen, std::string(16, ';')},
            {fifteen, "Seventeen letters" + fifteen},
            {fifteen, "Under_score" + fifteen},
            {fifteen, "Dot." + fifteen},
        };
        for (const Case& c : cases)
            EXPECT_THROW(WorldPalette(*PaletteTree(c.colors, c.names)), Engine::InvalidOperationException)
                << c.colors << " / " << c.names;
        // A colour that is not made of numbers must throw, but the exception's type is left open,
        // unlike in the cases above.
        EXPECT_ANY_THROW(WorldPalette(*PaletteTree("red" + fifteen, fifteen)));
    }

    TEST(WorldPaletteTest, NameRule)
    {
        // Sixteen characters is the longest name accepted. Letters are not limited to ASCII, and
        // digits, spaces and hyphens are allowed.
        for (const char* good : {"A", "Sixteen letters1", "Sky-Blue 2", "Grün", "Зелёный", "緑"})
            EXPECT_TRUE(WorldPalette::IsNameValid(good)) << good;
        // The empty string is no valid name, although an empty entry in the stored list is fine
        // because it means the default. Seventeen characters is one too many, and the last case is
        // not valid UTF-8.
        for (const char* bad : {"", "Seventeen letters", "Sky_Blue", "Red!", "Tab\tname", "\xff\xfe"})
            EXPECT_FALSE(WorldPalette::IsNameValid(bad)) << bad;
        // The built-in names must obey the same rule, so a new default that breaks it fails here.
        for (const std::string& name : WorldPalette::DefaultNames)
            EXPECT_TRUE(WorldPalette::IsNameValid(name)) << name;
    }

    TEST(WorldSettingsTest, AFullSaveReadsBackThroughTheWorldFilesXml)
    {
        WorldSettings settings;
        settings.Name = "Hills 2";
        settings.CreationFormatVersion = "1.32";
        settings.Seed = "ab";
        settings.BlocksTextureName = "Pack.png";
        settings.Palette.Names[0] = "Snow";
        settings.GameMode = Game::GameMode::Checkpoint;
        settings.ModeSetting1 = Game::EnvironmentBehaviour::Static;
        settings.TimeOfDayMode = Game::TimeOfDayMode::Sunset;
        settings.AdjustableFlag = false;
        // The fractions used in this test are exact in binary, so the values read back can be
        // compared with plain equality.
        settings.AdjustableValue = 12.5f;
        settings.TimeOfYear = 0.375f;
        settings.CreationModeSetting = Game::StartingConditions::Hard;
        // Neighbouring flags differ, so flags stored or read one position off would not compare
        // equal.
        settings.AdjustableFlags = {false, true, false, true, false};
        settings.TerrainGenerationMode = Game::TerrainGenerationMode::FlatIsland;
        // The two sides differ so that swapped components show.
        settings.IslandSize = Engine::Vector2(123.0f, 456.0f);
        settings.CreationValue = 2.0f;
        settings.TerrainLevel = 70;
        settings.FlatShapeFactor = 0.25f;
        settings.TerrainBlockIndex = 3;
        settings.TerrainOceanBlockIndex = 92;
        settings.TemperatureOffset = -2.0f;
        settings.HumidityOffset = 3.0f;
        settings.SeaLevelOffset = -4;
        Entities::ValueTree tree;
        // False asks for the full save, which includes the keys fixed at a world's creation.
        settings.Save(tree, false);
        auto storedTree = ThroughXml(tree);
        Entities::ValueTree& stored = *storedTree;
        // Enumerations keep their own type, so the file shows member names.
        EXPECT_EQ(stored.GetValue(WorldSettings::Keys::GameMode).ToText(), "Checkpoint");
        // The type name is checked after the trip through XML, so it has to be in the text itself
        // and not just in the tree in memory.
        EXPECT_EQ(stored.GetValue(WorldSettings::Keys::TimeOfDayMode).TypeName(), "TimeOfDayMode");

        // Loading goes into a separate object, so the values assigned above can reach it only
        // through the stored tree.
        WorldSettings read;
        read.Load(stored);
        EXPECT_EQ(read.Name, "Hills 2");
        EXPECT_EQ(read.Seed, "ab");
        EXPECT_EQ(read.BlocksTextureName, "Pack.png");
        EXPECT_EQ(read.Palette.Names[0], "Snow");
        EXPECT_EQ(read.GameMode, Game::GameMode::Checkpoint);
        EXPECT_EQ(read.ModeSetting1, Game::EnvironmentBehaviour::Static);
        EXPECT_EQ(read.TimeOfDayMode, Game::TimeOfDayMode::Sunset);
        EXPECT_FALSE(read.AdjustableFlag);
        EXPECT_EQ(read.AdjustableValue, 12.5f);
        EXPECT_EQ(read.TimeOfYear, 0.375f);
        EXPECT_EQ(read.CreationModeSetting, Game::StartingConditions::Hard);
        EXPECT_EQ(read.AdjustableFlags, settings.AdjustableFlags);
        EXPECT_EQ(read.TerrainGenerationMode, Game::TerrainGenerationMode::FlatIsland);
        EXPECT_EQ(read.IslandSize, Engine::Vector2(123.0f, 456.0f));
        EXPECT_EQ(read.CreationValue, 2.0f);
        EXPECT_EQ(read.TerrainLevel, 70);
        EXPECT_EQ(read.FlatShapeFactor, 0.25f);
        EXPECT_EQ(read.TerrainBlockIndex, 3);
        EXPECT_EQ(read.TerrainOceanBlockIndex, 92);
        EXPECT_EQ(read.TemperatureOffset, -2.0f);
        EXPECT_EQ(read.HumidityOffset, 3.0f);
        EXPECT_EQ(read.SeaLevelOffset, -4);
    }

    TEST(WorldSettingsTest, AnAdjustableSaveKeepsTheCreationKeys)
    {
        WorldSettings created;
        created.Name = "First";
        created.Seed = "seed";
        created.TerrainGenerationMode = Game::TerrainGenerationMode::Island;
        created.IslandSize = Engine::Vector2(300.0f, 300.0f);
        Entities::ValueTree tree;
        // The full save puts the creation keys into the tree. The adjustable save below goes into
        // this same tree and has to leave them alone.
        created.Save(tree, false);

        // The copy changes keys of both kinds. Name, texture and palette are expected to follow
        // it, while seed, generation mode and island size must stay as first written.
        WorldSettings changed = created;
        changed.Name = "Renamed";
        changed.Seed = "other";
        changed.TerrainGenerationMode = Game::TerrainGenerationMode::Continent;
        changed.IslandSize = Engine::Vector2(1.0f, 1.0f);
        changed.BlocksTextureName = "New.png";
        changed.Palette.Colors[0] = Color(1, 2, 3, 255);
        changed.Save(tree, true);

        WorldSettings read;
        read.Load(*ThroughXml(tree));
        EXPECT_EQ(read.Name, "Renamed");
        EXPECT_EQ(read.Seed, "seed");
        EXPECT_EQ(read.TerrainGenerationMode, Game::TerrainGenerationMode::Island);
        EXPECT_EQ(read.IslandSize, Engine::Vector2(300.0f, 300.0f));
        EXPECT_EQ(read.BlocksTextureName, "New.png");
        EXPECT_EQ(read.Palette.Colors[0], Color(1, 2, 3, 255));
    }

    TEST(WorldSettingsTest, MissingKeysGetTheLoadDefaultsAndTheNameIsRequired)
    {
        // A newly constructed object and a file with missing keys have different defaults: game
        // mode Normal against Hard, island size 400 against 200, flat shape factor 0.5 against 0.
        // Merging the two sets would change how worlds with missing keys load.
        WorldSettings fresh;
        EXPECT_EQ(fresh.GameMode, Game::GameMode::Normal);
        EXPECT_EQ(fresh.IslandSize, Engine::Vector2(400.0f, 400.0f));
        EXPECT_EQ(fresh.FlatShapeFactor, 0.5f);

        Entities::ValueTree tree;
        tree.SetValue(WorldSettings::Keys::Name, std::string("Old"));
        WorldSettings read;
        read.Load(tree);
        EXPECT_EQ(read.GameMode, Game::GameMode::Hard);
        EXPECT_EQ(read.IslandSize, Engine::Vector2(200.0f, 200.0f));
        EXPECT_EQ(read.FlatShapeFactor, 0.0f);
        EXPECT_EQ(read.TimeOfYear, 0.125f);
        EXPECT_EQ(read.Palette.Colors, WorldPalette::DefaultColors);

        // Older files store enumerations as plain integers.
        tree.SetValue(WorldSettings::Keys::GameMode, int32_t{0});
        // Loading again into the same object replaces the Hard from the first load: the plain
        // integer 0 is taken as Creative.
        read.Load(tree);
        EXPECT_EQ(read.GameMode, Game::GameMode::Creative);

        // The name has no load default, so an empty tree is refused.
        EXPECT_THROW(read.Load(Entities::ValueTree()), Engine::InvalidOperationException);
    }

    TEST(WorldSettingsTest, ResetOptions)
    {
        WorldSettings settings;
        settings.TerrainGenerationMode = Game::TerrainGenerationMode::FlatIsland;
        settings.ModeSetting1 = Game::EnvironmentBehaviour::Static;
        settings.TimeOfDayMode = Game::TimeOfDayMode::Night;
        settings.AdjustableFlags = {false, false, false, false, false};
        settings.AdjustableValue = 7.0f;
        settings.TerrainLevel = 10;
        settings.FlatShapeFactor = 0.0f;
        settings.TerrainBlockIndex = 2;
        // With no settings to take values from, options return to fixed defaults. A flat
        // generation mode becomes its non-flat counterpart, here FlatIsland to Island, rather than
        // one common mode.
        settings.ResetOptions(nullptr);
        EXPECT_EQ(settings.TerrainGenerationMode, Game::TerrainGenerationMode::Island);
        EXPECT_EQ(settings.ModeSetting1, Game::EnvironmentBehaviour::Living);
        EXPECT_EQ(settings.TimeOfDayMode, Game::TimeOfDayMode::Cycle);
        EXPECT_EQ(settings.AdjustableFlags, (std::array<bool, 5>{true, true, true, false, false}));
        // The adjustable value is no part of the fixed defaults: it keeps its 7 here, and changes
        // only below, where other settings are passed in.
        EXPECT_EQ(settings.AdjustableValue, 7.0f);
        EXPECT_EQ(settings.TerrainLevel, 64);
        EXPECT_EQ(settings.FlatShapeFactor, 0.5f);
        EXPECT_EQ(settings.TerrainBlockIndex, 8);

        WorldSettings other;
        other.AdjustableFlag = false;
        other.AdjustableValue = 3.0f;
        other.TimeOfYear = 0.5f;
        settings.TerrainGenerationMode = Game::TerrainGenerationMode::FlatContinent;
        // Given other settings, the reset also takes over their adjustable flag, adjustable value
        // and time of year. FlatContinent turns into Continent, even though the other object's
        // mode was never set.
        settings.ResetOptions(&other);
        EXPECT_EQ(settings.TerrainGenerationMode, Game::TerrainGenerationMode::Continent);
        EXPECT_FALSE(settings.AdjustableFlag);
        EXPECT_EQ(settings.AdjustableValue, 3.0f);
        EXPECT_EQ(settings.TimeOfYear, 0.5f);
    }

    TEST(WorldSettingsTest, TheTimeOfYearIsStoredAndReadBack)
    {
        // A new world starts halfway into the first season, where the format step puts older worlds.
        WorldSettings fresh;
        EXPECT_EQ(fresh.TimeOfYear, 0.125f);

        WorldSettings settings;
        settings.Name = "Seasons";
        settings.TimeOfYear = 0.625f;
        // Both kinds of save must write the time of year. Each pass starts with an empty tree, so
        // the adjustable save cannot lean on a key left by the full one. It must write the name
        // too, since loading throws without it.
        for (bool adjustableOnly : {false, true})
        {
            Entities::ValueTree tree;
            settings.Save(tree, adjustableOnly);
            auto stored = ThroughXml(tree);
            EXPECT_EQ(stored->GetValue<float>(WorldSettings::Keys::TimeOfYear), 0.625f);
            WorldSettings read;
            read.Load(*stored);
            EXPECT_EQ(read.TimeOfYear, 0.625f) << adjustableOnly;
        }
    }

    TEST(WorldSettingsTest, AFileWithTheOldTimeOfYearKeyStillLoadsItsValue)
    {
        // Files of the current format written before the time of year had its own key.
        Entities::ValueTree old;
        old.SetValue(WorldSettings::Keys::Name, std::string("Old"));
        // Only the old key is set, so the 0.375 expected below can come from nowhere else.
        old.SetValue(WorldSettings::Keys::OldTimeOfYear, 0.375f);
        WorldSettings read;
        read.Load(*ThroughXml(old));
        EXPECT_EQ(read.TimeOfYear, 0.375f);

        // Saved into the same tree (as a settings change does), both keys hold the new value, and the
        // new key is the one read.
        read.TimeOfYear = 0.875f;
        // The adjustable save updates the old key along with the new one, so the fallback never
        // holds a stale value. The loop below relies on the 0.875 this leaves under the old key.
        read.Save(old, true);
        EXPECT_EQ(old.GetValue<float>(WorldSettings::Keys::OldTimeOfYear), 0.875f);
        EXPECT_EQ(old.GetValue<float>(WorldSettings::Keys::TimeOfYear), 0.875f);
        WorldSettings again;
        again.Load(*ThroughXml(old));
        EXPECT_EQ(again.TimeOfYear, 0.875f);

        // A stored value that is not a finite number is refused as the file is read: the old key's
        // value stands, and without one the time of year reads as a new world's.
        for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        {
            // Only the new key is spoiled; the old one still holds 0.875 and is the value expected
            // after loading.
            old.SetValue(WorldSettings::Keys::TimeOfYear, bad);
            again.Load(*ThroughXml(old));
            EXPECT_EQ(again.TimeOfYear, 0.875f) << bad;
            // This tree has no old key to fall back on, so the bad value gives way to 0.125. A NaN
            // that slipped through would fail the comparison, because NaN equals nothing.
            Entities::ValueTree alone;
            alone.SetValue(WorldSettings::Keys::Name, std::string("Alone"));
            alone.SetValue(WorldSettings::Keys::TimeOfYear, bad);
            WorldSettings fresh;
            fresh.Load(*ThroughXml(alone));
            EXPECT_EQ(fresh.TimeOfYear, 0.125f) << bad;
        }
    }

    TEST(WorldSettingsTest, AFlatShapeFactorOutsideZeroToOneIsClampedWhenLoaded)
    {
        constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
        constexpr float Infinity = std::numeric_limits<float>::infinity();
        struct Case
        {
            float Stored;
            float Loaded;
        };
        // Not finite: 0, as for a file without the key; finite: clamped to the screens' 0..1.
        const Case cases[] = {{0.25f, 0.25f},    {0.0f, 0.0f}, {1.0f, 1.0f},     {Nan, 0.0f},    {Infinity, 0.0f},
                              {-Infinity, 0.0f}, {2.5f, 1.0f}, {-1.0e20f, 0.0f}, {3.0e38f, 1.0f}};
        // Finiteness has to be decided before clamping. The huge but finite 3.0e38 becomes 1,
        // while positive infinity becomes 0, where a clamp alone would give 1.
        for (const Case& c : cases)
        {
            WorldSettings settings;
            settings.Name = "Flat";
            settings.TerrainGenerationMode = Game::TerrainGenerationMode::FlatIsland;
            settings.FlatShapeFactor = c.Stored;
            Entities::ValueTree tree;
            settings.Save(tree, false);
            WorldSettings read;
            read.Load(*ThroughXml(tree));
            EXPECT_EQ(read.FlatShapeFactor, c.Loaded) << c.Stored;
            EXPECT_TRUE(std::isfinite(read.FlatShapeFactor)) << c.Stored;
        }
    }
} // namespace WorldSettingsTests
