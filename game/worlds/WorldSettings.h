#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "game/blocks/Contents.h"
#include "game/worlds/WorldPalette.h"

namespace Entities
{
    class ValueTree;
}

namespace Game
{
    // How hard the world is. Creative lets the player build freely; Checkpoint keeps a backup of the
    // world that a lost life goes back to.
    enum class GameMode : int32_t
    {
        Creative = 0,
        Gentle = 1,
        Normal = 2,
        Hard = 3,
        Harsh = 4,
        Checkpoint = 5,
    };

    // Whether the world's environment acts on its own: plants grow, leaves decay, weather changes
    // cells.
    enum class EnvironmentBehaviour : int32_t
    {
        Living = 0,
        Static = 1,
    };

    // Whether the time of day follows the game time or stays at one point of the day.
    enum class TimeOfDayMode : int32_t
    {
        Cycle = 0,
        Day = 1,
        Night = 2,
        Sunrise = 3,
        Sunset = 4,
    };

    // How a new world starts for its first player.
    enum class StartingConditions : int32_t
    {
        Easy = 0,
        Normal = 1,
        Hard = 2,
    };

    // How the terrain of a world is made: the noise terrain as an open continent or as an island, or
    // their flat twins. Stored worlds may hold other values; the generators treat those as Continent.
    enum class TerrainGenerationMode : int32_t
    {
        Continent = 0,
        Island = 1,
        FlatContinent = 2,
        FlatIsland = 3,
    };

    // What the user chose when creating a world and may later adjust. A new record holds the
    // defaults of a new world. The adjustable fields can change while a world exists; the creation
    // fields (seed, terrain mode, island size and the other terrain options) are fixed when the world
    // is created, and the terrain generators read them once.
    class WorldSettings
    {
    public:
        // The keys of the settings in a world's game information.
        struct Keys
        {
            static constexpr const char* Name = "Name";
            static constexpr const char* CreationFormatVersion = "CreationFormatVersion";
            static constexpr const char* Seed = "Seed";
            static constexpr const char* BlocksTextureName = "BlocksTextureName";
            static constexpr const char* Palette = "Palette";
            static constexpr const char* GameMode = "GameMode";
            static constexpr const char* ModeSetting1 = "ModeSetting1";
            static constexpr const char* TimeOfDayMode = "TimeOfDayMode";
            static constexpr const char* AdjustableFlag = "AdjustableFlag";
            static constexpr const char* AdjustableValue = "AdjustableValue";
            static constexpr const char* TimeOfYear = "TimeOfYear";
            // The name the time of year was stored under before it had its own; still read.
            static constexpr const char* OldTimeOfYear = "TimeOfDayOffset";
            static constexpr const char* CreationModeSetting = "CreationModeSetting";
            static constexpr std::array<const char*, 5> AdjustableFlags = {
                "AdjustableFlag1", "AdjustableFlag2", "AdjustableFlag3", "AdjustableFlag4", "AdjustableFlag5"};
            static constexpr const char* TerrainGenerationMode = "TerrainGenerationMode";
            static constexpr const char* IslandSize = "IslandSize";
            static constexpr const char* CreationValue = "CreationValue";
            static constexpr const char* TerrainLevel = "TerrainLevel";
            static constexpr const char* FlatShapeFactor = "FlatShapeFactor";
            static constexpr const char* TerrainBlockIndex = "TerrainBlockIndex";
            static constexpr const char* TerrainOceanBlockIndex = "TerrainOceanBlockIndex";
            static constexpr const char* TemperatureOffset = "TemperatureOffset";
            static constexpr const char* HumidityOffset = "HumidityOffset";
            static constexpr const char* SeaLevelOffset = "SeaLevelOffset";
        };

        std::string Name;
        // The world-format version text current when the world was created (empty for the oldest
        // worlds); it selects the terrain generator that extends the world.
        std::string CreationFormatVersion;
        // The seed text the user typed; the world keeps the number made from it separately.
        std::string Seed;
        // Empty: the built-in block texture.
        std::string BlocksTextureName;
        WorldPalette Palette;
        Game::GameMode GameMode = Game::GameMode::Normal;
        EnvironmentBehaviour ModeSetting1 = EnvironmentBehaviour::Living;
        Game::TimeOfDayMode TimeOfDayMode = Game::TimeOfDayMode::Cycle;
        bool AdjustableFlag = true;
        float AdjustableValue = 24.0f;
        // The season, 0..1 over a year: the terrain shifts column climates by it, and the sky, the
        // time of day and the seasons follow it. A new world starts halfway into the first season.
        float TimeOfYear = 0.125f;
        StartingConditions CreationModeSetting = StartingConditions::Easy;
        // The first one lets the weather bring precipitation; the second is asked when a player dies
        // in checkpoint mode.
        std::array<bool, 5> AdjustableFlags{true, true, true, true, true};
        // The first flag is the world's hardships switch: it lets the weather bring precipitation and
        // turns the vital statistics and their rules on (outside the creative mode).
        bool WeatherEnabled() const { return AdjustableFlags[0]; }
        bool VitalStatsEnabled() const { return AdjustableFlags[0]; }
        // The third flag lets creatures of two forms take their night form on dark nights.
        bool ShapeShiftEnabled() const { return AdjustableFlags[2]; }
        // The fourth lets players strike each other. (AdjustableFlag is the seasons' switch.)
        bool PlayerVersusPlayer() const { return AdjustableFlags[3]; }
        // The player's hardships (hunger, cold, tiredness, sickness, worn clothes) apply: outside the
        // creative mode, with the hardships switch on.
        bool AreHardshipsOn() const { return GameMode != Game::GameMode::Creative && VitalStatsEnabled(); }
        Game::TerrainGenerationMode TerrainGenerationMode = Game::TerrainGenerationMode::Continent;
        // The island's size in x and z (island modes only).
        Engine::Vector2 IslandSize = Engine::Vector2(400.0f, 400.0f);
        // Multiplies the horizontal scale of the noise terrain.
        float CreationValue = 1.0f;
        // The flat terrain's ground level, shape factor, ground block and water block.
        int32_t TerrainLevel = 64;
        float FlatShapeFactor = 0.5f;
        int32_t TerrainBlockIndex = Contents::Grass;
        int32_t TerrainOceanBlockIndex = Contents::Water;
        // Shifts of the climate, in climate levels (0..15), and of the sea level, in cells.
        float TemperatureOffset = 0.0f;
        float HumidityOffset = 0.0f;
        int32_t SeaLevelOffset = 0;

        // Fills every field from the tree; a missing key gets its load default (which differs from a
        // new record's for GameMode, IslandSize and FlatShapeFactor), except Name, which is required.
        // A flat shape factor outside 0..1 is clamped into it, one that is not a finite number read
        // as 0. The time of year comes from its own key, else from the key older files kept it under.
        void Load(const Entities::ValueTree& tree);
        // Writes the adjustable fields, and the creation fields too unless adjustableOnly is set; the
        // block texture and the palette come last in both forms. Existing keys are replaced.
        void Save(Entities::ValueTree& tree, bool adjustableOnly) const;
        // Back to the options a new world of the same terrain would start with: flat modes become
        // their noise twins, the environment, time of day, first three flags and flat terrain options
        // are reset; with another record, its adjustable flag and value and its time of year are taken
        // over.
        void ResetOptions(const WorldSettings* other);

        // An enumeration value stored under the key, as its enumeration type or (in files written
        // before the key had one) as an integer; a missing key is an invalid-operation error.
        static int32_t ReadEnumerationValue(const Entities::ValueTree& tree, const char* key);
    };
} // namespace Game
