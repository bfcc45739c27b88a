#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "game/blocks/BlockTintMap.h"
#include "game/blocks/BlockType.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"

namespace BlockTintMapTests
{
    namespace
    {
        using Engine::Color;
        using Game::BlockTintMap;

        struct Corners
        {
            const BlockTintMap* Map;
            Color C1, C2, C3, C4;
        };

        const Corners AllMaps[] = {
            {&BlockTintMap::FluidTintMap, Color(0, 0, 120), Color(0, 80, 100), Color(0, 40, 85), Color(0, 113, 97)},
            {&BlockTintMap::TintMap1, Color(151, 184, 195), Color(210, 201, 93), Color(151, 184, 195),
             Color(79, 225, 56)},
            {&BlockTintMap::TintMap2, Color(96, 161, 123), Color(174, 164, 42), Color(96, 161, 123), Color(30, 191, 1)},
            {&BlockTintMap::TintMap3, Color(76, 181, 96), Color(174, 109, 42), Color(66, 215, 116), Color(77, 235, 96)},
            {&BlockTintMap::TintMap4, Color(146, 191, 176), Color(160, 191, 176), Color(146, 191, 166),
             Color(150, 201, 141)},
            {&BlockTintMap::TintMap5, Color(76, 181, 96), Color(174, 109, 42), Color(56, 205, 106), Color(67, 215, 86)},
            {&BlockTintMap::TintMap6, Color(96, 161, 155), Color(129, 174, 42), Color(96, 161, 155), Color(1, 191, 53)},
            {&BlockTintMap::TintMap7, Color(90, 141, 165), Color(119, 152, 51), Color(86, 141, 165), Color(1, 158, 65)},
            {&BlockTintMap::TintMap8, Color(106, 161, 143), Color(174, 164, 42), Color(106, 161, 143),
             Color(30, 191, 1)},
            {&BlockTintMap::TintMap9, Color(80, 110, 90), Color(110, 110, 50), Color(80, 110, 90), Color(110, 110, 50)},
            {&BlockTintMap::TintMap10, Color(50, 120, 110), Color(80, 120, 70), Color(50, 120, 110),
             Color(80, 120, 70)},
        };
    } // namespace

    // The corners of every map come back unchanged where the blend weights are 0 or 1: warmth is
    // complete from temperature 8, humidity counts from 4 and is complete at 14.
    TEST(BlockTintMapTest, EveryMapKeepsItsCornerColours)
    {
        for (const Corners& c : AllMaps)
        {
            EXPECT_EQ(c.Map->Lookup(0, 0), c.C1);
            EXPECT_EQ(c.Map->Lookup(8, 4), c.C2);
            EXPECT_EQ(c.Map->Lookup(15, 0), c.C2);
            EXPECT_EQ(c.Map->Lookup(0, 14), c.C3);
            EXPECT_EQ(c.Map->Lookup(15, 15), c.C4);
            EXPECT_EQ(c.Map->Lookup(0, 0).A(), 255);
        }
    }

    // Both blends truncate, and the second blends the truncated results of the first: at t 4, h 9 the
    // first map gives a = (180, 192, 144), b = (115, 204, 125) and then (147, 198, 134), where rounding
    // at either stage would give other channels.
    TEST(BlockTintMapTest, BlendsTruncateInBothStages)
    {
        EXPECT_EQ(BlockTintMap::TintMap1.Lookup(4, 9), Color(147, 198, 134, 255));
        // The fluid map at the climate the design faces use (t 12 is fully warm, h 12 is 0.8 humid):
        // green 80 + 33 * 0.8 = 106.4 -> 106, blue 100 - 3 * 0.8 = 97.6 -> 97.
        EXPECT_EQ(BlockTintMap::FluidTintMap.Lookup(12, 12), Color(0, 106, 97, 255));
    }

    TEST(BlockTintMapTest, IndexesAreClampedAndTheTableIsTemperatureFastest)
    {
        const BlockTintMap& map = BlockTintMap::TintMap3;
        EXPECT_EQ(map.Lookup(-5, 20), map.Colors[0 + 16 * 15]);
        EXPECT_EQ(map.Lookup(99, -3), map.Colors[15]);
        EXPECT_EQ(map.Lookup(2, 7), map.Colors[2 + 16 * 7]);
        EXPECT_NE(map.Colors[2 + 16 * 7], map.Colors[7 + 16 * 2]);
        // Maps whose dry and humid corners agree do not depend on humidity.
        for (int t = 0; t < 16; ++t)
            for (int h = 0; h < 16; ++h)
            {
                EXPECT_EQ(BlockTintMap::TintMap9.Lookup(t, h), BlockTintMap::TintMap9.Lookup(t, 0));
                EXPECT_EQ(BlockTintMap::TintMap10.Lookup(t, h), BlockTintMap::TintMap10.Lookup(t, 0));
            }
    }

    // A cell's climate is its column's seasonal climate with the temperature shifted by height: warmer
    // below y 64 (0.1 a cell), colder above. Unloaded columns read as climate 0.
    TEST(BlockTintMapTest, TerrainLookupUsesSeasonalClimateAndHeight)
    {
        Game::Terrain terrain;
        terrain.AllocateChunk(0, 0);
        terrain.SetTemperature(3, 5, 2);
        terrain.SetHumidity(3, 5, 9);
        terrain.TemperatureOffset = 1;
        terrain.HumidityOffset = -2;
        const BlockTintMap& map = BlockTintMap::TintMap1;
        // y 64: no height shift -> t 3, h 7.
        EXPECT_EQ(map.Lookup(terrain, 3, 64, 5), map.Lookup(3, 7));
        // y 34: 3 warmer.
        EXPECT_EQ(map.Lookup(terrain, 3, 34, 5), map.Lookup(6, 7));
        // y 164: 0.0008 * 100^2 = 8 colder, clamped at 0.
        EXPECT_EQ(map.Lookup(terrain, 3, 164, 5), map.Lookup(0, 7));
        // A column outside the loaded chunk: temperature 0 + 1 + height, humidity max(0, -2) = 0.
        EXPECT_EQ(map.Lookup(terrain, 100, 54, 100), map.Lookup(2, 0));
    }

    // The four corners of a top are the climates of the cells (x, z), (x + 1, z), (x + 1, z + 1) and
    // (x, z + 1), inside a chunk, along its +x and +z edges, at its corner towards three others and
    // next to a chunk that is not loaded.
    TEST(BlockTintMapTest, CornerLookupGivesTheFourCellsClimatesAcrossChunkEdges)
    {
        Game::Terrain terrain;
        for (int cx = 0; cx < 2; ++cx)
            terrain.AllocateChunk(cx, 0);
        terrain.AllocateChunk(0, 1);
        for (int x = 0; x < 32; ++x)
            for (int z = 0; z < 32; ++z)
            {
                terrain.SetTemperature(x, z, (x * 3 + z) % 6);
                terrain.SetHumidity(x, z, (x + 5 * z) % 16);
            }
        terrain.TemperatureOffset = 1;
        terrain.HumidityOffset = -1;
        const BlockTintMap& map = BlockTintMap::TintMap3;
        for (const auto& [x, z] : {std::pair{4, 9}, {15, 3}, {7, 15}, {15, 15}, {31, 15}, {20, 15}, {-1, 4}})
        {
            SCOPED_TRACE(::testing::Message() << x << ", " << z);
            const std::array<Color, 4> corners = map.LookupCorners(terrain, x, 64, z);
            EXPECT_EQ(corners[0], map.Lookup(terrain, x, 64, z));
            EXPECT_EQ(corners[1], map.Lookup(terrain, x + 1, 64, z));
            EXPECT_EQ(corners[2], map.Lookup(terrain, x + 1, 64, z + 1));
            EXPECT_EQ(corners[3], map.Lookup(terrain, x, 64, z + 1));
        }
        // The cells differ, so that a corner read from the wrong column shows.
        EXPECT_NE(map.Lookup(terrain, 4, 64, 9), map.Lookup(terrain, 5, 64, 9));
        EXPECT_NE(map.Lookup(terrain, 4, 64, 9), map.Lookup(terrain, 4, 64, 10));
    }

    TEST(BlockTintMapTest, DrawContextLookupUsesItsClimate)
    {
        Game::BlockDrawContext context;
        EXPECT_EQ(BlockTintMap::TintMap6.Lookup(context), BlockTintMap::TintMap6.Lookup(8, 15));
        context.Temperature = 4;
        context.Humidity = 15;
        EXPECT_EQ(BlockTintMap::TintMap6.Lookup(context), BlockTintMap::TintMap6.Colors[4 + 16 * 15]);
    }
} // namespace BlockTintMapTests
