// Plants growing in a whole game session of the shipped templates, with the game sped up: a field
// of dry, fertilised farmland beside a water channel is moistened by the water, and rye sown on it
// ripens, and a sapling planted on the grass of a creative world grows into a tree.

#include <gtest/gtest.h>

#include <string>

#include "engine/media/data/Image.h"
#include "game/blocks/cubes/LowTopCubeBlock.h"
#include "game/generation/PlantGenerationData.h"
#include "game/subsystems/blocks/plants/PlantsBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/SaplingBehaviourSubsystem.h"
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

            // A frame of a game sped up to the given game seconds a frame.
            std::shared_ptr<Engine::Image> FastFrame(Camera& camera, float seconds)
            {
                auto* clock = GameSession::Container()->FindSubsystem<GameClockSubsystem>(true);
                clock->FixedTimeStep(1.0f / 60.0f);
                clock->TimeSpeed(seconds * 60.0f);
                KeepClockRunning = false;
                auto image = Frame(camera);
                KeepClockRunning = true;
                return image;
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

            bool Ripe()
            {
                for (int x = FieldX0; x <= FieldX1; ++x)
                    for (int z = FieldZ0; z <= FieldZ1; ++z)
                        if (CellValue::Data(Cells().ReadCell(x, ground + 1, z)) != 7)
                            return false;
                return true;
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
        // The sped-up hours would bring the night: the day stays.
        GameSession::Container()->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings->TimeOfDayMode =
            TimeOfDayMode::Day;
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

        // Ten game seconds a frame: a poll pass takes a few frames.
        frames = 0;
        for (; frames < 3000 && !Ripe(); ++frames)
            FastFrame(camera, 10.0f);
        ASSERT_TRUE(Ripe()) << "after " << frames << " frames";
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
