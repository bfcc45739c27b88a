/*
 * Moves a world's settings between the record and a value tree, and registers their enumerations
 * so that a file can hold them by name. Load replaces every field, using a load default for each
 * missing optional key and bringing several of the numbers into a usable range. Save writes over
 * what the tree already holds, with or without the creation fields. Both go through the same Keys,
 * so a setting added to one needs its counterpart in the other. ResetOptions works on the record
 * alone and reaches a file only through a later Save.
 */
#include "game/worlds/WorldSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "engine/serialization/TypeRegistration.h"
#include "entity/ValueTree.h"

// The enumerations of the settings are stored under their own type names, so that a world file
// shows the member names.
#include "game/worlds/ContentNumbering.h"
#include "game/worlds/WorldLimits.h"
// The type and member strings are file format, while the C++ identifiers beside them are not:
// renaming a string cuts the link to worlds already stored with it. A member added to one of these
// enumerations needs its own entry here to have a name.
CW_REGISTER_TYPE(Engine::TypeRegistration<Game::GameMode>("Game::GameMode")
                     .Alias("GameMode")
                     .Members({{"Creative", Game::GameMode::Creative},
                               {"Gentle", Game::GameMode::Gentle},
                               {"Normal", Game::GameMode::Normal},
                               {"Hard", Game::GameMode::Hard},
                               {"Harsh", Game::GameMode::Harsh},
                               {"Checkpoint", Game::GameMode::Checkpoint}}))
CW_REGISTER_TYPE(Engine::TypeRegistration<Game::EnvironmentBehaviour>("Game::EnvironmentBehaviour")
                     .Alias("EnvironmentBehaviour")
                     .Members({{"Living", Game::EnvironmentBehaviour::Living},
                               {"Static", Game::EnvironmentBehaviour::Static}}))
CW_REGISTER_TYPE(Engine::TypeRegistration<Game::TimeOfDayMode>("Game::TimeOfDayMode")
                     .Alias("TimeOfDayMode")
                     .Members({{"Cycle", Game::TimeOfDayMode::Cycle},
                               {"Day", Game::TimeOfDayMode::Day},
                               {"Night", Game::TimeOfDayMode::Night},
                               {"Sunrise", Game::TimeOfDayMode::Sunrise},
                               {"Sunset", Game::TimeOfDayMode::Sunset}}))
CW_REGISTER_TYPE(Engine::TypeRegistration<Game::StartingConditions>("Game::StartingConditions")
                     .Alias("StartingConditions")
                     .Members({{"Easy", Game::StartingConditions::Easy},
                               {"Normal", Game::StartingConditions::Normal},
                               {"Hard", Game::StartingConditions::Hard}}))
CW_REGISTER_TYPE(Engine::TypeRegistration<Game::TerrainGenerationMode>("Game::TerrainGenerationMode")
                     .Alias("TerrainGenerationMode")
                     .Members({{"Continent", Game::TerrainGenerationMode::Continent},
                               {"Island", Game::TerrainGenerationMode::Island},
                               {"FlatContinent", Game::TerrainGenerationMode::FlatContinent},
                               {"FlatIsland", Game::TerrainGenerationMode::FlatIsland}}))

namespace Game
{
    namespace
    {
        // The default covers only a missing key; a value of an unsuitable type throws. The number
        // is not compared with the members, so a stored 7 comes back as an E holding 7. The cast
        // is well defined because these enumerations have int32_t as their underlying type, but
        // code that switches on the result must cope with unnamed values.
        template <typename E> E ReadEnumeration(const Entities::ValueTree& tree, const char* key, E defaultValue)
        {
            if (!tree.ContainsKey(key))
                return defaultValue;
            return static_cast<E>(WorldSettings::ReadEnumerationValue(tree, key));
        }

        // The flat generator turns the shape factor into shore noise octaves, an integer: a factor
        // that is not a number or infinite has no such count. The world screens offer 0 to 1; a
        // stored factor outside that range is clamped into it, and one that is not a finite number
        // becomes 0, the factor of a world file without one (straight shores).
        float SaneShapeFactor(float factor)
        {
            // This test has to come before the clamp: comparisons with a NaN are false, so
            // std::clamp would return it unchanged, and positive infinity would become 1 instead
            // of 0. Finite factors go on to the clamp, where 1.7 becomes 1 and -0.2 becomes 0.
            if (!std::isfinite(factor))
            {
                Engine::Log::Warning("The world's flat shape factor is not a finite number; 0 is used instead.");
                return 0.0f;
            }
            return std::clamp(factor, 0.0f, 1.0f);
        }
    } // namespace

    // Tries the plain integer first, then each enumeration type a setting can have, and returns
    // the underlying number. The type found is not matched against the key; the caller's cast
    // decides what the number means. A setting with a new enumeration type needs a branch here as
    // well as its registration, or its stored values end in the exception below.
    int32_t WorldSettings::ReadEnumerationValue(const Entities::ValueTree& tree, const char* key)
    {
        const Entities::AnyValue& value = tree.GetValue(key);
        if (const int32_t* number = value.TryGet<int32_t>())
            return *number;
        if (const auto* v = value.TryGet<Game::GameMode>())
            return static_cast<int32_t>(*v);
        if (const auto* v = value.TryGet<EnvironmentBehaviour>())
            return static_cast<int32_t>(*v);
        if (const auto* v = value.TryGet<Game::TimeOfDayMode>())
            return static_cast<int32_t>(*v);
        if (const auto* v = value.TryGet<StartingConditions>())
            return static_cast<int32_t>(*v);
        if (const auto* v = value.TryGet<Game::TerrainGenerationMode>())
            return static_cast<int32_t>(*v);
        throw Engine::InvalidCastException("World setting \"" + std::string(key) + "\" is not an enumeration value.");
    }

    // Fields are assigned one after another, so when a missing name, a bad palette or an
    // unsuitable value throws, the record is left with a mix of loaded and earlier values and
    // should be discarded.
    void WorldSettings::Load(const Entities::ValueTree& tree)
    {
        Name = tree.GetValue<std::string>(Keys::Name);
        CreationFormatVersion = tree.GetValue<std::string>(Keys::CreationFormatVersion, "");
        Seed = tree.GetValue<std::string>(Keys::Seed, "");
        BlocksTextureName = tree.GetValue<std::string>(Keys::BlocksTextureName, "");
        // Without a stored palette, one built from an empty tree is assigned, so a record that is
        // loaded a second time does not keep the colours of the world before.
        if (Entities::ValueTree* palette = tree.FindTree(Keys::Palette))
            Palette = WorldPalette(*palette);
        else
            Palette = WorldPalette(Entities::ValueTree());
        // The defaults in this method speak for files without the key, not for new worlds.
        // Bringing this one into line with the record's Normal would change the difficulty of
        // stored worlds that lack the key.
        GameMode = ReadEnumeration(tree, Keys::GameMode, Game::GameMode::Hard);
        ModeSetting1 = ReadEnumeration(tree, Keys::ModeSetting1, EnvironmentBehaviour::Living);
        TimeOfDayMode = ReadEnumeration(tree, Keys::TimeOfDayMode, Game::TimeOfDayMode::Cycle);
        AdjustableFlag = tree.GetValue<bool>(Keys::AdjustableFlag, true);
        AdjustableValue = tree.GetBoundedValue(Keys::AdjustableValue, 24.0f, 0.0f, WorldLimits::MaxFactor);
        // Worlds saved before the time of year had its own key keep it under the old one. A value
        // that is not a finite number has no place in the year: it reads as a new world's start.
        if (tree.ContainsKey(Keys::TimeOfYear))
            TimeOfYear = tree.GetValue<float>(Keys::TimeOfYear);
        else
            TimeOfYear = tree.GetValue<float>(Keys::OldTimeOfYear, 0.125f);
        // Placed after the choice of key so that it covers values from both. Finite values are
        // kept as stored, even outside 0..1.
        if (!std::isfinite(TimeOfYear))
        {
            Engine::Log::Warning("The world's time of year is not a finite number; 0.125 is used instead.");
            TimeOfYear = 0.125f;
        }
        CreationModeSetting = ReadEnumeration(tree, Keys::CreationModeSetting, StartingConditions::Easy);
        // The bound is the size of the record's array, while the index also runs over
        // Keys::AdjustableFlags. The two arrays must keep the same length, or the keys would be
        // read past their end.
        for (std::size_t i = 0; i < AdjustableFlags.size(); ++i)
            AdjustableFlags[i] = tree.GetValue<bool>(Keys::AdjustableFlags[i], true);
        TerrainGenerationMode =
            ReadEnumeration(tree, Keys::TerrainGenerationMode, Game::TerrainGenerationMode::Continent);
        // The vector form takes its range first and the default last, unlike the number form used
        // around it. A file without the key gets 200 by 200, whereas a new record starts at 400 by
        // 400.
        IslandSize = tree.GetBoundedValue(Keys::IslandSize, 0.0f, WorldLimits::MaxCoordinate, Engine::Vector2(200.0f, 200.0f));
        CreationValue = tree.GetBoundedValue(Keys::CreationValue, 1.0f, 0.0f, WorldLimits::MaxFactor);
        TerrainLevel = tree.GetBoundedValue(Keys::TerrainLevel, 64, 0, 255);
        FlatShapeFactor = SaneShapeFactor(tree.GetValue<float>(Keys::FlatShapeFactor, 0.0f));
        TerrainBlockIndex = tree.GetValue<int32_t>(Keys::TerrainBlockIndex, 8);
        TerrainOceanBlockIndex = tree.GetValue<int32_t>(Keys::TerrainOceanBlockIndex, 18);
        TemperatureOffset = tree.GetBoundedValue(Keys::TemperatureOffset, 0.0f, -15.0f, 15.0f);
        HumidityOffset = tree.GetBoundedValue(Keys::HumidityOffset, 0.0f, -15.0f, 15.0f);
        SeaLevelOffset = tree.GetBoundedValue(Keys::SeaLevelOffset, 0, -255, 255);
    }

    // Only the keys written here change; anything else in the tree stays, so a tree that was read
    // from a file can be updated in place.
    void WorldSettings::Save(Entities::ValueTree& tree, bool adjustableOnly) const
    {
        tree.SetValue(Keys::Name, Name);
        // Written in both forms, although it is set when the world is created. A record saved over
        // an existing world must therefore carry the loaded text: an empty one would replace it
        // and could select a different terrain generator.
        tree.SetValue(Keys::CreationFormatVersion, CreationFormatVersion);
        tree.SetValue(Keys::GameMode, GameMode);
        tree.SetValue(Keys::ModeSetting1, ModeSetting1);
        tree.SetValue(Keys::TimeOfDayMode, TimeOfDayMode);
        tree.SetValue(Keys::AdjustableFlag, AdjustableFlag);
        tree.SetValue(Keys::AdjustableValue, AdjustableValue);
        tree.SetValue(Keys::TimeOfYear, TimeOfYear);
        // A tree read from an older file may still hold the old key: it keeps the same value, so
        // that no reader sees a stale one.
        if (tree.ContainsKey(Keys::OldTimeOfYear))
            tree.SetValue(Keys::OldTimeOfYear, TimeOfYear);
        for (std::size_t i = 0; i < AdjustableFlags.size(); ++i)
            tree.SetValue(Keys::AdjustableFlags[i], AdjustableFlags[i]);
        // With adjustableOnly set, these keys keep what the tree held, so editing the settings of
        // a world leaves its seed and terrain options alone. The content numbering belongs in this
        // block for the same reason: an adjustable-only save does not renumber any cells, so it
        // must not mark the world as holding the current numbering.
        if (!adjustableOnly)
        {
            tree.SetValue(Keys::Seed, Seed);
            tree.SetValue(Keys::TerrainGenerationMode, TerrainGenerationMode);
            tree.SetValue(Keys::IslandSize, IslandSize);
            tree.SetValue(Keys::TerrainLevel, TerrainLevel);
            tree.SetValue(Keys::FlatShapeFactor, FlatShapeFactor);
            tree.SetValue(Keys::TerrainBlockIndex, TerrainBlockIndex);
            tree.SetValue(Keys::TerrainOceanBlockIndex, TerrainOceanBlockIndex);
            tree.SetValue(Keys::TemperatureOffset, TemperatureOffset);
            tree.SetValue(Keys::HumidityOffset, HumidityOffset);
            tree.SetValue(Keys::SeaLevelOffset, SeaLevelOffset);
            tree.SetValue(Keys::CreationValue, CreationValue);
            tree.SetValue(Keys::CreationModeSetting, CreationModeSetting);
            // The world holds the contents of this build's numbering.
            tree.SetValue(ContentNumbering::Key, ContentNumbering::Current);
        }
        tree.SetValue(Keys::BlocksTextureName, BlocksTextureName);
        // Save builds a fresh tree on each call, so later changes to the record's palette do not
        // reach this tree until the settings are saved again.
        tree.SetValue(Keys::Palette, Palette.Save());
    }

    // Name, seed, game mode, island size, climate and sea level offsets, palette and the other
    // fields not assigned here keep their values.
    void WorldSettings::ResetOptions(const WorldSettings* other)
    {
        // An island stays an island, so its size still applies. Modes other than the two flat
        // ones, including stored values without a name, are left as they are.
        if (TerrainGenerationMode == Game::TerrainGenerationMode::FlatContinent)
            TerrainGenerationMode = Game::TerrainGenerationMode::Continent;
        else if (TerrainGenerationMode == Game::TerrainGenerationMode::FlatIsland)
            TerrainGenerationMode = Game::TerrainGenerationMode::Island;
        ModeSetting1 = EnvironmentBehaviour::Living;
        TimeOfDayMode = Game::TimeOfDayMode::Cycle;
        // Stops at three on purpose of the rule, not of the array: the fourth flag, which lets
        // players strike each other, and the fifth keep the user's choice.
        for (std::size_t i = 0; i < 3; ++i)
            AdjustableFlags[i] = true;
        TerrainLevel = 64;
        // This is a new record's factor, not the 0 that Load gives a file without one. The ground
        // level above and the block below also repeat the initialisers in the class, so a change
        // to those has to be made here too.
        FlatShapeFactor = 0.5f;
        TerrainBlockIndex = Contents::Grass;
        // With a null pointer the seasons' switch, the adjustable value and the time of year
        // simply stay as they are.
        if (other)
        {
            AdjustableFlag = other->AdjustableFlag;
            AdjustableValue = other->AdjustableValue;
            TimeOfYear = other->TimeOfYear;
        }
    }
} // namespace Game
