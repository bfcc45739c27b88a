/*
 * Checks three rules that need no world: which generator the world settings select, how the format
 * texts are ordered, and how the weather treats height and ice. Select turns a mode and a version
 * text into settings and asks for the kind, so the two selection tests are plain tables. The
 * weather tests work the expected results out apart from the game's code, one from a table of
 * heights and one by repeating the hash.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/generation/ContentGenerator.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/worlds/WorldFormatVersions.h"
#include "game/worlds/WorldSettings.h"

namespace ContentGeneratorTests
{
    using Game::ContentGenerator;
    using Game::ContentGeneratorKind;
    using Game::TerrainGenerationMode;
    using Game::WorldFormatVersions;

    namespace
    {
        ContentGeneratorKind Select(TerrainGenerationMode mode, std::string version)
        {
            Game::WorldSettings settings;
            settings.TerrainGenerationMode = mode;
            settings.CreationFormatVersion = std::move(version);
            return ContentGenerator::SelectKind(settings);
        }
    } // namespace

    TEST(ContentGenerator, FlatModesAlwaysGetTheFlatGenerator)
    {
        // The version has no say here, not even an empty or an unknown one.
        for (auto mode : {TerrainGenerationMode::FlatContinent, TerrainGenerationMode::FlatIsland})
            for (std::string version : {"", "1.00", "1.29", "1.30", "1.31", "1.32", "9.99"})
                EXPECT_EQ(Select(mode, version), ContentGeneratorKind::Flat) << version;
    }

    TEST(ContentGenerator, TheCreationFormatChoosesTheNoiseTerrain)
    {
        struct Case
        {
            std::string Version;
            ContentGeneratorKind Kind;
        };
        // Versions are matched as texts, not as numbers: "1.3" is not the text of format 30 and so
        // does not get B. An empty version counts as the oldest.
        const Case cases[] = {
            {"", ContentGeneratorKind::A},
            {std::string(WorldFormatVersions::Text(0)), ContentGeneratorKind::A},
            {"1.15", ContentGeneratorKind::A},
            {std::string(WorldFormatVersions::Text(29)), ContentGeneratorKind::A},
            {std::string(WorldFormatVersions::Text(30)), ContentGeneratorKind::B},
            {std::string(WorldFormatVersions::Text(31)), ContentGeneratorKind::C},
            {std::string(WorldFormatVersions::Text(WorldFormatVersions::Current)), ContentGeneratorKind::D},
            // After format 29 but neither 30 nor 31: the newest terrain.
            {"1.295", ContentGeneratorKind::D},
            {"1.3", ContentGeneratorKind::D},
            {"2.00", ContentGeneratorKind::D},
        };
        // The cast values 7 and -1 must go by the version too, just as Continent does.
        for (auto mode : {TerrainGenerationMode::Continent, TerrainGenerationMode::Island,
                          static_cast<TerrainGenerationMode>(7), static_cast<TerrainGenerationMode>(-1)})
            for (const Case& c : cases)
                EXPECT_EQ(Select(mode, c.Version), c.Kind)
                    << "'" << c.Version << "' in mode " << static_cast<int>(mode);
    }

    TEST(WorldFormatVersions, TextOrderIsChainOrder)
    {
        // Neighbours in strict order put the whole chain in order. A text "1.100" after "1.99"
        // would break it, since '1' sorts before '9'.
        for (int format = 1; format <= WorldFormatVersions::Current; ++format)
            EXPECT_LT(WorldFormatVersions::Text(format - 1), WorldFormatVersions::Text(format)) << format;
    }

    TEST(WeatherSubsystem, HeightChangesTheTemperatureAndSetsFreezing)
    {
        struct Case
        {
            int Y, Offset;
        };
        // 0.1 (64 - y) up to y 64 and -0.0008 (y - 64)^2 above, rounded to the nearest, halves to even.
        const Case cases[] = {{0, 6},  {29, 4},   {39, 2},   {49, 2},   {54, 1},    {59, 0},   {64, 0},
                              {65, 0}, {100, -1}, {120, -3}, {130, -3}, {200, -15}, {255, -29}};
        // Heights 59, 49, 39 and 29 give 0.5, 1.5, 2.5 and 3.5, which pin the rounding to 0, 2, 2
        // and 4.
        for (const Case& c : cases)
            EXPECT_EQ(Game::WeatherSubsystem::HeightTemperatureOffset(c.Y), c.Offset) << c.Y;

        // Frozen means temperature plus offset is at most 0: at y 130 the offset is -3, so 3
        // freezes and 4 does not.
        EXPECT_TRUE(Game::WeatherSubsystem::IsPlaceFrozen(3, 130));
        EXPECT_FALSE(Game::WeatherSubsystem::IsPlaceFrozen(4, 130));
        EXPECT_TRUE(Game::WeatherSubsystem::IsPlaceFrozen(0, 64));
        EXPECT_FALSE(Game::WeatherSubsystem::IsPlaceFrozen(1, 64));
        EXPECT_FALSE(Game::WeatherSubsystem::IsPlaceFrozen(0, 0));
        EXPECT_TRUE(Game::WeatherSubsystem::IsPlaceFrozen(15, 255));
    }

    TEST(WeatherSubsystem, AboutNineColumnsInTenLetSnowLieOnIce)
    {
        int snowy = 0;
        for (int x = -50; x < 50; ++x)
            for (int z = -50; z < 50; ++z)
            {
                uint32_t h = (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(z) << 16);
                h ^= h >> 16;
                h *= 0x7FEB352Du;
                h ^= h >> 15;
                h *= 0x846CA68Bu;
                h ^= h >> 16;
                // The limit is a tenth of the 32-bit range, so about nine hashes in ten lie above
                // it: near 9000 of these 10000 columns.
                bool expected = h > 429496729u;
                ASSERT_EQ(Game::WeatherSubsystem::ShouldCoverIceWithSnow(x, z), expected) << x << ", " << z;
                snowy += expected ? 1 : 0;
            }
        EXPECT_GT(snowy, 8700);
        EXPECT_LT(snowy, 9300);
    }
} // namespace ContentGeneratorTests
