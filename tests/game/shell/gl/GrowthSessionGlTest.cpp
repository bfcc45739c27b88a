// Plants growing in a whole game session of the shipped templates, with the game sped up: a field
// of dry, fertilised farmland beside a water channel is moistened by the water, and rye sown on it
// ripens, and a sapling planted on the grass of a creative world grows into a tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/media/data/Image.h"
#include "game/blocks/cubes/LowTopCubeBlock.h"
#include "game/generation/PlantGenerationData.h"
#include "game/subsystems/blocks/BlockPollSubsystem.h"
#include "game/subsystems/blocks/plants/PlantsBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/SaplingBehaviourSubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/support/GameSessionGlFixture.h"
#include "tests/game/support/TestCamera.h"

namespace GrowthSessionGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        constexpr int Water = 18;
        constexpr int Granite = 3;
        constexpr int Farmland = 168;
        constexpr int Rye = PlantsBehaviourSubsystem::RyeContent;
        constexpr int Sapling = SaplingBehaviourSubsystem::Index;
        // The field: x 3..7, z 6..8, with the water channel along z 5 and the sapling at (11, 9).
        constexpr int FieldX0 = 3, FieldX1 = 7, FieldZ0 = 6, FieldZ1 = 8, ChannelZ = 5;
        constexpr int SaplingX = 11, SaplingZ = 9;
        constexpr int OakKind = 0;

        class GrowthSessionGlTest : public GameTests::GameSessionGlFixture
        {
        protected:
            GrowthSessionGlTest() : GameSessionGlFixture(256) { KeepClockRunning = true; }

            Game::Terrain& Cells() { return *Terrain().Terrain(); }

            // A frame of a game sped up to the given game seconds a frame (its picture is not read back).
            void FastFrame(Camera& camera, float seconds)
            {
                auto* clock = GameSession::Container()->FindSubsystem<GameClockSubsystem>(true);
                clock->FixedTimeStep(1.0f / 60.0f);
                clock->TimeSpeed(seconds * 60.0f);
                KeepClockRunning = false;
                Step(camera);
                KeepClockRunning = true;
            }

            int Ground()
            {
                int y = 254;
                while (y > 0 && Cells().ReadCellContent(8, y, 8) == 0)
                    --y;
                return y;
            }

            void Till()
            {
                ground = Ground();
                // A granite rim around the channel, so that its water stays still.
                for (int x = FieldX0 - 1; x <= FieldX1 + 1; ++x)
                {
                    Terrain().ChangeCell(x, ground, ChannelZ - 1, CellValue::Make(Granite, 0, 0));
                    Terrain().ChangeCell(x, ground - 1, ChannelZ, CellValue::Make(Granite, 0, 0));
                    bool end = x < FieldX0 || x > FieldX1;
                    Terrain().ChangeCell(x, ground, ChannelZ, CellValue::Make(end ? Granite : Water, 0, 0));
                }
                for (int x = FieldX0; x <= FieldX1; ++x)
                    for (int z = FieldZ0; z <= FieldZ1; ++z)
                        Terrain().ChangeCell(x, ground, z,
                                             CellValue::Make(Farmland, 0, LowTopCubeBlock::SetLevel(0, 3)));
                Terrain().ProcessModifiedCells();
            }

            // The rye goes in once the field is moist: rye that reaches its wilting stage on dry soil
            // wilts by chance, and how soon the water reaches the far rows depends on how many chunks
            // the poll passes visit.
            void Plant()
            {
                // The growth draws (the withering chance, the sapling's delay and tree shape) come
                // from generators seeded from the clock: the same seeds every run.
                GameSession::Container()->FindSubsystem<PlantsBehaviourSubsystem>(true)->Random().Seed(68);
                GameSession::Container()->FindSubsystem<SaplingBehaviourSubsystem>(true)->Random().Seed(68);
                for (int x = FieldX0; x <= FieldX1; ++x)
                    for (int z = FieldZ0; z <= FieldZ1; ++z)
                        Terrain().ChangeCell(x, ground + 1, z, CellValue::Make(Rye, 0, 0));
                Terrain().ChangeCell(SaplingX, ground + 1, SaplingZ, CellValue::Make(Sapling, 0, OakKind));
                Terrain().ProcessModifiedCells();
            }

            bool Moist()
            {
                for (int x = FieldX0; x <= FieldX1; ++x)
                    for (int z = FieldZ0; z <= FieldZ1; ++z)
                        if (!LowTopCubeBlock::IsMoist(CellValue::Data(Cells().ReadCell(x, ground, z))))
                            return false;
                return true;
            }

            // The poll passes the rye of the field takes at most to ripen, by the growth rule: on moist,
            // fertilised farmland a crop moves on by a stage in every pass whose number its period
            // divides (the base period less a step for each of the two advantages, longer in the
            // cold), so the first step comes within a period and the last of the seven a period
            // after the one before; the queued change of a step lands within the pass.
            int RipeningPasses()
            {
                const PlantsBehaviourSubsystem::CropRule& rule = PlantsBehaviourSubsystem::RyeRule;
                int period = 1;
                for (int x = FieldX0; x <= FieldX1; ++x)
                    for (int z = FieldZ0; z <= FieldZ1; ++z)
                    {
                        int temperature =
                            Cells().SeasonalTemperature(x, z) + WeatherSubsystem::HeightTemperatureOffset(ground + 1);
                        int cell = rule.BasePeriod - 2 * rule.PeriodStep;
                        if (temperature <= PlantsBehaviourSubsystem::ColdTemperature)
                            cell += rule.ColdPenalty;
                        period = std::max(period, cell);
                    }
                return period * (rule.LastStage + 1);
            }

            bool Ripe()
            {
                for (int x = FieldX0; x <= FieldX1; ++x)
                    for (int z = FieldZ0; z <= FieldZ1; ++z)
                        if (CellValue::Data(Cells().ReadCell(x, ground + 1, z)) != 7)
                            return false;
                return true;
            }

            // The rye's and the soil's data, row by row: what a field that did not ripen holds.
            std::string FieldData()
            {
                std::string text;
                for (int z = FieldZ0; z <= FieldZ1; ++z)
                {
                    text += "\n";
                    for (int x = FieldX0; x <= FieldX1; ++x)
                        text += " " + std::to_string(Cells().ReadCellContent(x, ground + 1, z)) + ":" +
                                std::to_string(CellValue::Data(Cells().ReadCell(x, ground + 1, z))) + "/" +
                                std::to_string(CellValue::Data(Cells().ReadCell(x, ground, z)));
                }
                return text;
            }

            int CountAround(int content)
            {
                int n = 0;
                for (int x = SaplingX - 6; x <= SaplingX + 6; ++x)
                    for (int z = SaplingZ - 6; z <= SaplingZ + 6; ++z)
                        for (int y = ground + 1; y <= ground + 20; ++y)
                            n += Cells().ReadCellContent(x, y, z) == content ? 1 : 0;
                return n;
            }

            int ground = 0;
        };
    } // namespace

    TEST_F(GrowthSessionGlTest, AFieldOfRyeBesideWaterRipensAndASaplingGrowsIntoATree)
    {
        std::string directory = NewFlatWorld("Field", "field", GameMode::Creative);
        Open(directory);
        // The sped-up hours would bring the night: the day stays. They would bring storms too, whose
        // lightning strikes the highest column of a stretch of the world at random: in a flat world
        // that is the rye, a cell above the ground, which the strike blows apart. The weather stays off.
        WorldSettings& settings = *GameSession::Container()->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings;
        settings.TimeOfDayMode = TimeOfDayMode::Day;
        settings.AdjustableFlags[0] = false;
        ASSERT_FALSE(settings.WeatherEnabled());
        GameTests::TestCamera camera(0, Vector3(8, 200, 8), Vector3(8, 0, 9), Vector3(0, 1, 0));
        Frames(camera);
        Till();
        float g = static_cast<float>(ground);
        // From in front of the channel, looking over the field at the sapling behind it.
        camera.Look(Vector3(6.0f, g + 6.0f, 0.5f), Vector3(8.0f, g + 1.5f, 8.5f), Vector3(0, 1, 0));
        // The channel's water moistens the tilled field row by row.
        int frames = 0;
        for (; frames < 3000 && !Moist(); ++frames)
            FastFrame(camera, 10.0f);
        ASSERT_TRUE(Moist()) << "after " << frames << " frames";
        Plant();
        auto young = FramesUntilMeshed(camera);
        SavePng(young, "growth_field_sown.png");
        EXPECT_EQ(Cells().ReadCellContent(SaplingX, ground + 1, SaplingZ), Sapling);

        // Ten game seconds a frame. How many frames a poll pass takes follows from how many chunks
        // are loaded around the camera: the rye is held to the passes of the rule, and the frames
        // are bounded only so that a stalled walk ends the test.
        auto* poll = GameSession::Container()->FindSubsystem<BlockPollSubsystem>(true);
        const int passes = RipeningPasses();
        const int firstPass = poll->PollPass();
        const int framesPerPass = Cells().ChunkCount() * 256 / static_cast<int>(BlockPollSubsystem::MaxBudget) + 2;
        frames = 0;
        for (; frames < 4 * (passes + 1) * framesPerPass && poll->PollPass() - firstPass <= passes && !Ripe(); ++frames)
            FastFrame(camera, 10.0f);
        ASSERT_TRUE(Ripe()) << "after " << poll->PollPass() - firstPass << " poll passes of at most " << passes << " ("
                            << frames << " frames); rye:data/soil:" << FieldData();
        auto ripe = FramesUntilMeshed(camera);
        SavePng(ripe, "growth_field_ripe.png");

        for (int x = FieldX0; x <= FieldX1; ++x)
            for (int z = FieldZ0; z <= FieldZ1; ++z)
            {
                int soil = CellValue::Data(Cells().ReadCell(x, ground, z));
                EXPECT_TRUE(LowTopCubeBlock::IsMoist(soil)) << x << ", " << z;
                EXPECT_EQ(LowTopCubeBlock::GetLevel(soil), 2) << x << ", " << z;
            }
        // The sapling became an oak.
        EXPECT_EQ(Cells().ReadCellContent(SaplingX, ground + 1, SaplingZ),
                  CellValue::Content(PlantGenerationData::TrunkValue(OakKind)));
        EXPECT_GT(CountAround(CellValue::Content(PlantGenerationData::LeafValue(OakKind))), 10);
        EXPECT_GT(ChangedPixels(*ripe, *young), Size * Size / 50);
    }
} // namespace GrowthSessionGlTests
