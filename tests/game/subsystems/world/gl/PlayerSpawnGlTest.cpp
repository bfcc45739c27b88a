// Where players spawn, in a world with real terrain: the cell search near a point, the column search
// of a new world, and the open-water test that gives a player a vehicle.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/cubes/PaintableCubeBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/view/GameViewsSubsystem.h"
#include "tests/game/support/WorldGlTest.h"

using namespace Game;
using Engine::Point3;
using Engine::Vector2;
using Engine::Vector3;

namespace
{
    constexpr int Granite = GraniteBlock::Index;
    constexpr int Water = Fluid18Block::Index;

    // Granite up to y = 64 in the chunks -2..2 around the origin, mild climate, and one player record
    // of the world.
    class PlayerSpawnGlTest : public GameTests::WorldGlTest
    {
    protected:
        void SetUp() override
        {
            WorldGlTest::SetUp();
            OpenWorld("data:Worlds/Spawn");
            for (int cx = -2; cx <= 2; ++cx)
                for (int cz = -2; cz <= 2; ++cz)
                    terrain->AllocateChunk(cx, cz);
            for (int x = -32; x < 48; ++x)
                for (int z = -32; z < 48; ++z)
                    SetColumn(x, z, 64, 10);
            player = AddPlayer();
        }

        void TearDown() override
        {
            players.clear();
            WorldGlTest::TearDown();
        }

        std::shared_ptr<PlayerData> AddPlayer()
        {
            auto record = std::make_shared<PlayerData>();
            record->Views(world->FindSubsystem<GameViewsSubsystem>(true));
            record->Registry(world->FindSubsystem<PlayerRegistrySubsystem>(true));
            world->FindSubsystem<PlayerRegistrySubsystem>(true)->AddPlayer(record);
            players.push_back(record);
            return record;
        }

        // Granite from 56 up to the top (air above), with the column's top and temperature.
        void SetColumn(int x, int z, int top, int temperature)
        {
            for (int y = 56; y < 100; ++y)
                terrain->WriteCellUnchecked(x, y, z, y <= top ? Granite : 0);
            terrain->SetTopHeight(x, z, top);
            terrain->SetTemperature(x, z, temperature);
        }

        std::vector<std::shared_ptr<PlayerData>> players;
        std::shared_ptr<PlayerData> player;
    };
} // namespace

TEST_F(PlayerSpawnGlTest, CellSearchFindsTheNearestFloorAndSpreadsPlayersOut)
{
    // From a point in the air the nearest cell with granite below and room above wins: (8, 65, 9).
    Vector3 near(8.3f, 70.2f, 8.7f);
    EXPECT_EQ(player->FindSpawnCell(near), Vector3(8.5f, 65.01f, 9.5f));

    // The scores: only the distance on the floor; a cell inside the rock, or one with nothing below,
    // loses 10 for each rule it breaks; the top and bottom rows lose 100 more.
    float d = Vector3::Distance(Vector3(8, 65, 9), near);
    EXPECT_FLOAT_EQ(player->ScoreCell(8, 65, 9, near), -0.01f * d);
    EXPECT_FLOAT_EQ(player->ScoreCell(8, 64, 9, near), -0.01f * Vector3::Distance(Vector3(8, 64, 9), near) - 10.0f);
    float air = player->ScoreCell(8, 70, 9, near);
    EXPECT_LE(air, -10.0f) << "nothing to stand on";
    EXPECT_LT(player->ScoreCell(8, 255, 9, near), air - 100.0f);

    // A second player near the first one's spawn point stays at least two cells away from it; the
    // record's own spawn point does not push it.
    player->SpawnPosition(Vector3(8, 65, 9));
    EXPECT_EQ(player->FindSpawnCell(near), Vector3(8.5f, 65.01f, 9.5f));
    auto second = AddPlayer();
    Vector3 found = second->FindSpawnCell(near);
    EXPECT_FLOAT_EQ(found.Y, 65.01f);
    Vector3 cell(std::floor(found.X), 65.0f, std::floor(found.Z));
    EXPECT_GE(Vector3::DistanceSquared(cell, Vector3(8, 65, 9)), 4.0f);
}

TEST_F(PlayerSpawnGlTest, ColumnSearchAvoidsColdAndLowLandAndLandsOnACellCentre)
{
    // Columns west of x = 12 are cold, columns from z = 20 on are too low: the best column is the
    // nearest one to the centre that is neither, two cells apart from the centre's column.
    for (int x = -32; x < 48; ++x)
        for (int z = -32; z < 48; ++z)
            SetColumn(x, z, z >= 20 ? 60 : 64, x < 12 ? 4 : 10);
    Vector2 centre(8.4f, 8.6f);
    Vector3 p = player->FindSpawnColumn(centre);
    EXPECT_EQ(p, Vector3(12.5f, 65.01f, 8.5f));
    EXPECT_LT(player->ScoreColumn(10, 8, centre), player->ScoreColumn(12, 8, centre) - 4.0f) << "cold";
    EXPECT_LT(player->ScoreColumn(12, 20, centre), player->ScoreColumn(12, 18, centre) - 4.0f) << "low";

    // A block two above the top in the neighbourhood costs one for each such column.
    float open = player->ScoreColumn(12, 8, centre);
    terrain->WriteCellUnchecked(13, 66, 9, Granite);
    terrain->WriteCellUnchecked(11, 66, 7, Granite);
    EXPECT_FLOAT_EQ(player->ScoreColumn(12, 8, centre), open - 2.0f);
}

TEST_F(PlayerSpawnGlTest, OpenWaterIsFoundOnlyWithoutGroundUnderAnyOfTheFourColumns)
{
    // Clear a 6 x 6 hole down to the bottom and fill its top with water.
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 6; ++z)
            for (int y = 0; y < 100; ++y)
                terrain->WriteCellUnchecked(x, y, z, y >= 60 && y <= 64 ? Water : 0);
    EXPECT_TRUE(player->HasNoGroundBelow(Point3(3, 65, 3)));
    // A rock in one of the four columns above the water is met before the water: ground.
    terrain->WriteCellUnchecked(2, 65, 3, Granite);
    EXPECT_FALSE(player->HasNoGroundBelow(Point3(3, 65, 3)));
    terrain->WriteCellUnchecked(2, 65, 3, 0);
    // Without water, a scan runs to the bottom: rock at y = 1 under one column is ground.
    for (int y = 60; y <= 64; ++y)
        terrain->WriteCellUnchecked(2, y, 2, 0);
    terrain->WriteCellUnchecked(2, 1, 2, Granite);
    EXPECT_FALSE(player->HasNoGroundBelow(Point3(3, 65, 3)));
    // Beside the hole the rock is right below.
    EXPECT_FALSE(player->HasNoGroundBelow(Point3(8, 65, 8)));
}
