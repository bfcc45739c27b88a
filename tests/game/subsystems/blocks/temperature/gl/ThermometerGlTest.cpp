// The temperature a point feels: the open sky by day, by night and in rain, the walls of a closed
// room (water colder) and what an open door or a raised flag lets in, heat in sight, nothing at all
// without terrain; and a thermometer's reading,
// which the column gauge is meshed with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/MountedTwoStateBlock.h"
#include "game/blocks/circuits/WallGaugeBlocks.h"
#include "game/blocks/models/HingedDoorBlockBase.h"
#include "game/subsystems/blocks/temperature/ThermometerBehaviourSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/terrain/CellLevels.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/SingleSubsetGeometry.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/support/WorldGlTest.h"

namespace ThermometerGlTests
{
    using namespace Game;

    namespace
    {
        constexpr int Bedrock = 1;
        constexpr int Water = 18;
        constexpr int Magma = 92;

        class ThermometerGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/Thermometer");
                terrainSubsystem = world->FindSubsystem<TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                thermometer = world->FindSubsystem<ThermometerBehaviourSubsystem>(true);
                sky = world->FindSubsystem<SkySubsystem>(true);
                weather = world->FindSubsystem<WeatherSubsystem>(true);
            }

            // Chunks around the origin with a bedrock floor up to y 63, the column temperature t.
            void Floor(int t)
            {
                GameTests::FillFloor(*terrain, 1, 64, CellValue::Make(Bedrock, 0, 0));
                for (int x = -16; x < 32; ++x)
                    for (int z = -16; z < 32; ++z)
                    {
                        terrain->SetTopHeight(x, z, 63);
                        terrain->SetTemperature(x, z, t);
                        terrain->SetHumidity(x, z, 12);
                    }
            }

            // A closed box of the value around the cells from (x0, y0, z0) to (x1, y1, z1), roofed so
            // that its inside is below its columns' tops.
            void Room(int x0, int y0, int z0, int x1, int y1, int z1, int value)
            {
                for (int x = x0 - 1; x <= x1 + 1; ++x)
                    for (int y = y0 - 1; y <= y1 + 1; ++y)
                        for (int z = z0 - 1; z <= z1 + 1; ++z)
                        {
                            bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1 && z >= z0 && z <= z1;
                            terrain->WriteCellUnchecked(x, y, z, inside ? 0 : CellValue::Make(value, 0, 0));
                            terrain->SetTopHeight(x, z, y1 + 1);
                        }
            }

            ThermometerBehaviourSubsystem* thermometer = nullptr;
            SkySubsystem* sky = nullptr;
            WeatherSubsystem* weather = nullptr;
        };
    } // namespace

    TEST_F(ThermometerGlTest, NothingAroundGivesTheOwnTemperature)
    {
        auto r = thermometer->CalculateTemperature(500, 64, 500, 12.5f, 2.0f);
        EXPECT_EQ(r.Temperature, 12.5f);
        EXPECT_EQ(r.EnvironmentTemperature, 12.5f);
        EXPECT_FLOAT_EQ(r.Flux, 0.01f);
    }

    TEST_F(ThermometerGlTest, UnderTheOpenSkyNightAndRainAreColder)
    {
        Floor(10);
        weather->PrecipitationIntensity(0.0f);
        sky->SkyLightIntensity(1.0f);
        EXPECT_NEAR(thermometer->CalculateTemperature(4, 64, 4, 0, 0).EnvironmentTemperature, 10.0f, 1e-4f);
        sky->SkyLightIntensity(0.0f);
        EXPECT_NEAR(thermometer->CalculateTemperature(4, 64, 4, 0, 0).EnvironmentTemperature, 4.0f, 1e-4f);
        sky->SkyLightIntensity(1.0f);
        weather->PrecipitationIntensity(0.75f);
        EXPECT_NEAR(thermometer->CalculateTemperature(4, 64, 4, 0, 0).EnvironmentTemperature, 8.5f, 1e-4f);
        // The point's own temperature of a weight mixes in; the flux grows with what surrounds it.
        weather->PrecipitationIntensity(0.0f);
        auto mixed = thermometer->CalculateTemperature(4, 64, 4, 30.0f, 4.0f);
        EXPECT_NEAR(mixed.Temperature, (10.0f * 4.0f + 30.0f * 4.0f) / 8.0f, 1e-4f);
        EXPECT_NEAR(mixed.Flux, 4.0f * 0.004f + 0.01f, 1e-5f);
    }

    TEST_F(ThermometerGlTest, AClosedRoomFeelsItsWallsAndHeatInSight)
    {
        Floor(6);
        Room(2, 70, 2, 4, 72, 4, Bedrock);
        EXPECT_NEAR(thermometer->CalculateTemperature(3, 71, 3, 0, 0).EnvironmentTemperature,
                    6.0f + WeatherSubsystem::HeightTemperatureOffset(71), 0.3f);
        // Walls of water are 4 colder.
        Room(8, 70, 8, 10, 72, 10, Water);
        float wet = thermometer->CalculateTemperature(9, 71, 9, 0, 0).EnvironmentTemperature;
        EXPECT_NEAR(wet, 6.0f + WeatherSubsystem::HeightTemperatureOffset(71) - 4.0f, 0.3f);

        // Magma two cells away behind a wall of the room: felt through the wall only where it is seen.
        float room = thermometer->CalculateTemperature(3, 71, 3, 0, 0).EnvironmentTemperature;
        terrain->WriteCellUnchecked(3, 71, 7, CellValue::Make(Magma, 0, 0));
        EXPECT_NEAR(thermometer->CalculateTemperature(3, 71, 3, 0, 0).EnvironmentTemperature, room, 1e-4f)
            << "behind bedrock";
        terrain->WriteCellUnchecked(3, 71, 5, 0);
        terrain->WriteCellUnchecked(3, 71, 6, 0);
        EXPECT_GT(thermometer->CalculateTemperature(3, 71, 3, 0, 0).EnvironmentTemperature, room + 5.0f);

        // A thermometer keeps the rounded reading of its cell.
        float now = thermometer->CalculateTemperature(9, 71, 9, 0, 0).EnvironmentTemperature;
        thermometer->OnBlockAdded(CellValue::Make(ThermometerBehaviourSubsystem::ThermometerContent, 0, 0), 0, 9, 71,
                                  9);
        EXPECT_EQ(thermometer->GetReading(9, 71, 9), static_cast<int>(std::lround(now)));
        EXPECT_NE(thermometer->GetReading(9, 71, 9), 0);
        thermometer->OnBlockRemoved(CellValue::Make(ThermometerBehaviourSubsystem::ThermometerContent, 0, 0), 0, 9, 71,
                                    9);
        EXPECT_EQ(thermometer->GetReading(9, 71, 9), 0);
    }

    // A closed door or a lowered flag in a wall keeps the night sky out of a room; opened or raised,
    // it lets the cold in.
    TEST_F(ThermometerGlTest, AnOpenDoorOrARaisedFlagLetsTheOutsideIn)
    {
        Floor(6);
        Room(2, 70, 2, 4, 72, 4, Bedrock);
        sky->SkyLightIntensity(0.0f);
        weather->PrecipitationIntensity(0.0f);
        float walls = 6.0f + static_cast<float>(WeatherSubsystem::HeightTemperatureOffset(71));
        struct Case
        {
            const char* What;
            int Value;
            bool Open;
        };
        const Case cases[] = {
            {"a closed door", CellValue::Make(HingedDoorABlock::Index, 0, 0), false},
            {"an open door", CellValue::Make(HingedDoorABlock::Index, 0, 4), true},
            {"a lowered flag", CellValue::Make(MountedTwoStateBlock::Index, 0, 0), false},
            {"a raised flag", CellValue::Make(MountedTwoStateBlock::Index, 0, 1), true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.What);
            ASSERT_EQ(BlockRegistry::Block(c.Value)->BlockIndex, CellValue::Content(c.Value));
            terrain->WriteCellUnchecked(5, 71, 3, c.Value);
            float t = thermometer->CalculateTemperature(3, 71, 3, 0, 0).EnvironmentTemperature;
            if (c.Open)
                EXPECT_LT(t, walls - 1.0f);
            else
                EXPECT_NEAR(t, walls, 0.3f);
        }
    }

    TEST_F(ThermometerGlTest, TheColumnGaugeIsMeshedWithItsThermometersReading)
    {
        Floor(6);
        Room(2, 70, 2, 4, 72, 4, Bedrock);
        const Engine::Point3 cell(3, 71, 3);
        const int gauge = CellValue::Make(ThermometerBehaviourSubsystem::ThermometerContent, 0, 0);
        terrain->WriteCellUnchecked(cell.X, cell.Y, cell.Z, gauge);
        thermometer->OnBlockAdded(gauge, 0, cell.X, cell.Y, cell.Z);
        const int reading = thermometer->GetReading(cell.X, cell.Y, cell.Z);
        ASSERT_NE(reading, 0);
        // The mesher, which runs on the updater's thread, finds the reading in its cell levels.
        CellLevels& levels = terrainSubsystem->Mesher()->Levels();
        EXPECT_EQ(levels.Get(cell), reading);

        // The height of the column the mesher emits, from its foot, over its stretch for a level.
        const auto& block = static_cast<const ColumnGaugeBlock&>(*BlockRegistry::Block(gauge));
        auto columnHeight = [&](TerrainMesher& mesher)
        {
            auto geometry = SingleSubsetGeometry();
            mesher.ResetCornerLightCache();
            block.EmitTerrainGeometry(mesher, *geometry, gauge, cell.X, cell.Y, cell.Z);
            const auto& vertices = *geometry->Subsets[4]->Vertices;
            const int first = block.BaseMesh.Vertices.Count();
            float low = 1e9f, high = -1e9f;
            for (int i = first; i < first + block.MovingMesh.Vertices.Count(); ++i)
                low = std::min(low, vertices[i].Y), high = std::max(high, vertices[i].Y);
            geometry->Dispose();
            return std::pair{low, high - low};
        };
        const auto [foot, shown] = columnHeight(*terrainSubsystem->Mesher());
        const float perStretch = shown / ColumnGaugeBlock::Stretch(static_cast<float>(reading));
        struct Case
        {
            int Level;
        };
        for (const Case& c : {Case{0}, Case{10}, Case{20}, Case{35}})
        {
            levels.Set(cell, c.Level);
            const auto [cFoot, height] = columnHeight(*terrainSubsystem->Mesher());
            EXPECT_NEAR(cFoot, foot, 1e-4f) << c.Level;
            EXPECT_NEAR(height, perStretch * ColumnGaugeBlock::Stretch(static_cast<float>(c.Level)), 1e-3f) << c.Level;
        }
        // A mesher whose levels have no keeper shows the middle level.
        TerrainMesher bare(terrain, terrainSubsystem, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NEAR(columnHeight(bare).second, perStretch * ColumnGaugeBlock::Stretch(8.0f), 1e-3f);

        // A removed thermometer leaves no level behind; the world's end takes the keeper away.
        thermometer->OnBlockRemoved(gauge, 0, cell.X, cell.Y, cell.Z);
        EXPECT_EQ(levels.Get(cell), 0);
        EXPECT_TRUE(levels.IsAttached());
        thermometer->Dispose();
        EXPECT_FALSE(levels.Get(cell).has_value());
    }
} // namespace ThermometerGlTests
