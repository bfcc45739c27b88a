/*
 * Checks the tables that turn the 16 light levels into brightness, alone and per cell face, and
 * the smooth light read from a terrain. The tables are static and derive from the brightness
 * setting: Initialize fills them, and a change event of the setting rebuilds them. The smooth
 * light blends the levels of neighbouring cells first and then looks the blend up in the same
 * table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/shell/LightingTables.h"
#include "game/shell/SettingsManager.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/Terrain.h"

namespace LightingTablesTests
{
    using namespace Game;

    namespace
    {
        // Settings and tables outlive a test, so both are put back on each side. The reset comes
        // first, as the tables are computed from the setting.
        class LightingTablesTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                SettingsManager::ResetToDefaults();
                LightingTables::Initialize();
            }
            void TearDown() override
            {
                SettingsManager::ResetToDefaults();
                LightingTables::Initialize();
            }
        };
    } // namespace

    TEST_F(LightingTablesTest, LevelsFollowTheBrightnessSetting)
    {
        SettingsManager::Brightness(0.0f);
        EXPECT_EQ(LightingTables::LightIntensity(0), 0.0f);
        EXPECT_EQ(LightingTables::LightIntensity(15), 1.0f);
        SettingsManager::Brightness(1.0f);
        // The darkest level is a tenth of the brightness setting, while level 15 stays at 1
        // whatever the setting.
        EXPECT_FLOAT_EQ(LightingTables::LightIntensity(0), 0.1f);
        EXPECT_EQ(LightingTables::LightIntensity(15), 1.0f);

        SettingsManager::Brightness(0.5f);
        // A tenth of the brightness 0.5. The curve runs from this floor to 1: level 0 gives m, and
        // level 15 gives m + (1 - m) = 1.
        float m = 0.05f;
        for (int i = 0; i < 16; ++i)
        {
            float expected = m + (1.0f - m) * std::pow(static_cast<float>(i) / 15.0f, 1.25f);
            EXPECT_FLOAT_EQ(LightingTables::LightIntensity(i), expected) << i;
            if (i > 0)
            {
                EXPECT_GT(LightingTables::LightIntensity(i), LightingTables::LightIntensity(i - 1));
            }
        }
    }

    TEST_F(LightingTablesTest, FaceTableIsLevelTimesDirectionalShade)
    {
        // Up, down, the x sides and the z sides.
        const float shades[6] = {0.84f, 0.62f, 0.84f, 0.62f, 1.0f, 0.5f};
        for (int face = 0; face < 6; ++face)
        {
            float k = LightingTables::CalculateLighting(CellFace::FaceToVector3(face));
            EXPECT_NEAR(k, shades[face], 1e-6f) << face;
            // The face table holds 16 levels for each face in turn, so face 4 at level 15 is entry
            // 79.
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(LightingTables::FaceLightBrightness(16 * face + i), LightingTables::LightIntensity(i) * k);
        }
        // A normal between the two light directions gets both terms.
        EXPECT_NEAR(LightingTables::CalculateLighting(Engine::Vector3(0.0f, 1.0f, 0.0f)), 1.0f, 1e-6f);
        // The base of 0.5 gets the x and the z term, 0.96 in all. The normal has a length of about
        // 1.41 and is used as it is.
        EXPECT_NEAR(LightingTables::CalculateLighting(Engine::Vector3(1.0f, 0.0f, 1.0f)), 0.5f + 0.12f + 0.34f, 1e-6f);
    }

    TEST_F(LightingTablesTest, OnlyARealChangeRebuilds)
    {
        SettingsManager::Brightness(0.7f);
        float atPointSeven = LightingTables::LightIntensity(0);
        EXPECT_FLOAT_EQ(atPointSeven, 0.07f);

        // Mark an entry: setting the same brightness raises no change, so the mark stays.
        LightingTables::LightIntensityByLightValue[3].store(-1.0f);
        SettingsManager::Brightness(0.7f);
        EXPECT_EQ(LightingTables::LightIntensity(3), -1.0f);
        // The rebuild overwrites the mark of -1, which shows that a real change refills the
        // entries.
        SettingsManager::Brightness(0.2f);
        EXPECT_GT(LightingTables::LightIntensity(3), 0.0f);
        EXPECT_FLOAT_EQ(LightingTables::LightIntensity(0), 0.02f);

        // A second initialisation does not subscribe twice: one change still rebuilds correctly.
        LightingTables::Initialize();
        SettingsManager::Brightness(0.3f);
        EXPECT_FLOAT_EQ(LightingTables::LightIntensity(0), 0.03f);
    }

    TEST_F(LightingTablesTest, SmoothLightSamplesLitChunksOnly)
    {
        Terrain terrain;
        TerrainChunk* a = terrain.AllocateChunk(0, 0);
        // State 7 is the lowest that the test shows to count as lit; state 6 gives no light
        // further down.
        a->State = 7;
        // The write is unchecked, so the cell must lie in a chunk that has been allocated.
        auto setLight = [&](int x, int y, int z, int light)
        { terrain.WriteCellUnchecked(x, y, z, CellValue::Make(0, light, 0)); };
        setLight(4, 10, 4, 12);
        setLight(5, 10, 4, 6);

        // At a cell centre only that cell counts.
        auto centre = LightingTables::CalculateSmoothLight(terrain, Engine::Vector3(4.5f, 10.5f, 4.5f));
        ASSERT_TRUE(centre.has_value());
        EXPECT_EQ(*centre, LightingTables::LightIntensity(12));

        // Halfway between two cells in x: level 9, exactly a table entry.
        auto between = LightingTables::CalculateSmoothLight(terrain, Engine::Vector3(5.0f, 10.5f, 4.5f));
        ASSERT_TRUE(between.has_value());
        // 0.5 * 12 + 0.5 * 6 = 9.
        EXPECT_FLOAT_EQ(*between, LightingTables::LightIntensity(9));

        // A quarter of the way: level 10.5, between two entries.
        auto quarter = LightingTables::CalculateSmoothLight(terrain, Engine::Vector3(4.75f, 10.5f, 4.5f));
        ASSERT_TRUE(quarter.has_value());
        // 0.75 * 12 + 0.25 * 6 = 10.5. Between two entries the table is interpolated linearly,
        // which gives the mean of entries 10 and 11.
        EXPECT_FLOAT_EQ(*quarter, 0.5f * (LightingTables::LightIntensity(10) + LightingTables::LightIntensity(11)));

        // Across the chunk border to a chunk that is missing, then one that is not lit yet.
        EXPECT_FALSE(LightingTables::CalculateSmoothLight(terrain, Engine::Vector3(16.0f, 10.5f, 4.5f)).has_value());
        TerrainChunk* b = terrain.AllocateChunk(1, 0);
        b->State = 6;
        EXPECT_FALSE(LightingTables::CalculateSmoothLight(terrain, Engine::Vector3(16.0f, 10.5f, 4.5f)).has_value());
        b->State = 7;
        EXPECT_TRUE(LightingTables::CalculateSmoothLight(terrain, Engine::Vector3(16.0f, 10.5f, 4.5f)).has_value());

        // Above and below the world.
        EXPECT_FALSE(LightingTables::CalculateSmoothLight(terrain, Engine::Vector3(4.5f, 0.4f, 4.5f)).has_value());
        // 0.5 is the centre of the lowest cell and needs no cell below it; at 0.4 the blend would
        // reach for y = -1. In the same way 255.5 is the last height that needs nothing above cell
        // 255.
        EXPECT_TRUE(LightingTables::CalculateSmoothLight(terrain, Engine::Vector3(4.5f, 0.5f, 4.5f)).has_value());
        EXPECT_TRUE(LightingTables::CalculateSmoothLight(terrain, Engine::Vector3(4.5f, 255.5f, 4.5f)).has_value());
        EXPECT_FALSE(LightingTables::CalculateSmoothLight(terrain, Engine::Vector3(4.5f, 255.6f, 4.5f)).has_value());
    }
} // namespace LightingTablesTests
