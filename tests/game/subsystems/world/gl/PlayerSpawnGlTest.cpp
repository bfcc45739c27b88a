// Where players spawn, in a world with real terrain: the cell search near a point, the column search
// of a new world, the open-water test that gives a player a boat to get into, and the clothes a new
// player starts in.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/BoatComponent.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/player/PlayerComponent.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/terrain/CellValue.h"
#include "game/blocks/cubes/PaintableCubeBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/view/GameViewsSubsystem.h"
#include "tests/game/support/PlayerInterface.h"
#include "tests/game/support/ShippedTemplates.h"
#include "tests/game/support/WorldGlTest.h"

namespace PlayerSpawnGlTests
{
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
                // The shipped player and boat, which the spawn makes through the template database.
                OpenWorld("data:Worlds/Spawn", nullptr, GameTests::ShippedEntityTemplates({"Player", "Boat"}));
                Game::ContentTableManager::Reset();
                Game::ContentTableManager::Initialize(world->TypeSet().Database());
                // The player's interface reads its layout and texts.
                GameTests::EnsureInterfaceTexts();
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
                Game::ContentTableManager::Reset();
                players.clear();
                WorldGlTest::TearDown();
            }

            std::shared_ptr<PlayerData> AddPlayer(bool ofTheWorld = false)
            {
                auto record = ofTheWorld ? std::make_shared<PlayerData>(*world) : std::make_shared<PlayerData>();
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

    TEST_F(PlayerSpawnGlTest, ColumnSearchChoosesTheColumnThatScoringEveryColumnChooses)
    {
        // The search traces the views of only the columns that can still win; scoring all 31 x 31
        // columns in turn and keeping the first of the best scores chooses the same one. The worlds:
        // - the flat one, with a block above the centre's column, which leaves the four columns two
        //   cells from it at one distance: the first of them is chosen;
        // - a rough one of tops from 58 to 89 (some too low or too high), cold and mild columns, water
        //   on top, blocks above the ground and pillars across the views;
        // - shallow lakes, where the views down end on water, with cold shores, blocks above the water
        //   and pillars here and there across the views: blocked views cost more than the ground, and
        //   the column chosen is two worse on the ground than the best ground.
        auto exhaustive = [&](Vector2 centre)
        {
            int x0 = static_cast<int>(std::floor(centre.X)), z0 = static_cast<int>(std::floor(centre.Y));
            int bestX = 0, bestZ = 0;
            float best = -INFINITY;
            for (int dx = -30; dx <= 30; dx += 2)
                for (int dz = -30; dz <= 30; dz += 2)
                {
                    float score = player->ScoreColumn(x0 + dx, z0 + dz, centre);
                    if (score > best)
                    {
                        best = score;
                        bestX = x0 + dx;
                        bestZ = z0 + dz;
                    }
                }
            return Vector3(static_cast<float>(bestX) + 0.5f,
                           static_cast<float>(terrain->TopHeight(bestX, bestZ)) + 1.01f,
                           static_cast<float>(bestZ) + 0.5f);
        };
        enum class Kind
        {
            Flat,
            Rough,
            Lakes
        };
        struct Case
        {
            Kind World;
            unsigned Seed;
            Vector2 Centre;
        };
        for (const Case& c : {Case{Kind::Flat, 0, Vector2(8.0f, 8.0f)}, Case{Kind::Rough, 1, Vector2(8.4f, 8.6f)},
                              Case{Kind::Lakes, 3, Vector2(15.7f, 2.2f)}})
        {
            std::mt19937 random(c.Seed);
            for (int x = -32; x < 48; ++x)
                for (int z = -32; z < 48; ++z)
                {
                    unsigned roll = random() % 64;
                    if (c.World == Kind::Flat)
                        continue;
                    if (c.World == Kind::Rough)
                    {
                        int top = 58 + static_cast<int>(random() % 32);
                        SetColumn(x, z, top, roll < 16 ? 5 : 10);
                        if (roll % 16 == 0)
                            terrain->WriteCellUnchecked(x, top, z, Water);
                        else if (roll % 16 <= 2)
                            terrain->WriteCellUnchecked(x, top + 2, z, Granite);
                        else if (roll % 16 == 3)
                            for (int y = top + 1; y <= top + 6; ++y)
                                terrain->WriteCellUnchecked(x, y, z, Granite);
                        continue;
                    }
                    SetColumn(x, z, 64, roll < 8 ? 5 : 10);
                    terrain->WriteCellUnchecked(x, 64, z, Water);
                    if (roll >= 52)
                        for (int y = 65; y <= 72; ++y)
                            terrain->WriteCellUnchecked(x, y, z, Granite);
                    else if (roll >= 36)
                        terrain->WriteCellUnchecked(x, 66, z, Granite);
                }
            if (c.World == Kind::Flat)
                terrain->WriteCellUnchecked(8, 66, 8, Granite);
            EXPECT_EQ(player->FindSpawnColumn(c.Centre), exhaustive(c.Centre)) << "seed " << c.Seed;
        }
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

    TEST_F(PlayerSpawnGlTest, ANewPlayerOverOpenWaterGetsIntoTheBoatThatIsPlacedFirst)
    {
        for (int x = 0; x < 6; ++x)
            for (int z = 0; z < 6; ++z)
                for (int y = 0; y < 100; ++y)
                    terrain->WriteCellUnchecked(x, y, z, y >= 60 && y <= 64 ? Water : 0);
        auto newPlayer = AddPlayer(true);
        newPlayer->SpawnPlayer(1, Vector3(3.0f, 65.01f, 3.0f));
        Entities::Entity* boat = nullptr;
        Entities::Entity* newcomer = nullptr;
        for (const auto& entity : world->Entities())
        {
            if (entity->FindComponent<BoatComponent>())
                boat = entity.get();
            if (entity->FindComponent<PlayerComponent>())
                newcomer = entity.get();
        }
        ASSERT_NE(boat, nullptr);
        ASSERT_NE(newcomer, nullptr);
        // The player stands on top of the boat and is getting in.
        BodyComponent* boatBody = boat->FindComponent<BodyComponent>(true);
        EXPECT_NEAR(newcomer->FindComponent<BodyComponent>(true)->Position().Y, 65.01f + boatBody->BoxSize().Y, 1e-4f);
        RiderComponent* rider = newcomer->FindComponent<RiderComponent>(true);
        EXPECT_TRUE(rider->InTransition());
        EXPECT_FALSE(rider->IsDismounting());
        for (int i = 0; i < 60 && rider->Mount() == nullptr; ++i)
            rider->Update(1.0f / 60.0f);
        EXPECT_EQ(rider->Mount(), boat->FindComponent<MountComponent>(true));

        // On rock nobody gets a boat.
        auto second = AddPlayer(true);
        second->SpawnPlayer(1, Vector3(20.5f, 65.01f, 20.5f));
        int boats = 0;
        for (const auto& entity : world->Entities())
            boats += entity->FindComponent<BoatComponent>() != nullptr ? 1 : 0;
        EXPECT_EQ(boats, 1);
    }

    TEST_F(PlayerSpawnGlTest, ANewPlayerIsDressedByClassAndLookInThePiecesTheClothingTableHolds)
    {
        // A clothing table of 38 pieces in which each piece covers the part of the body where the
        // starting clothes put it: 0, 8, 26 and 29 the head ... 30 to 32 the feet.
        // The shipped table comes back however the test ends.
        struct Restore
        {
            std::vector<BodyTextureRecord> Shipped = BodyTextureItemBlock::Records();
            ~Restore() { BodyTextureItemBlock::SetRecords(Shipped); }
        } restore;
        std::vector<BodyTextureRecord> table(38);
        for (int i = 0; i < 38; ++i)
        {
            table[static_cast<std::size_t>(i)].Index = i;
            table[static_cast<std::size_t>(i)].DisplayOrder = i;
            bool head = i == 8 || i == 26 || i == 27 || i == 29;
            bool torso = i == 0 || i == 16 || i == 17 || i == 25;
            bool feet = i >= 30 && i <= 32;
            table[static_cast<std::size_t>(i)].Slot = head ? 0 : torso ? 1 : feet ? 3 : 2;
        }
        BodyTextureItemBlock::SetRecords(table);
        auto text = [](std::initializer_list<std::pair<int, int>> pieces)
        {
            std::string result;
            for (auto [index, colour] : pieces)
                result += (result.empty() ? "" : PlayerData::ClothingSeparator) +
                          PlayerData::ClothingValueText(index, colour);
            return result;
        };
        using Texts = std::array<std::string, 4>;
        EXPECT_EQ(PlayerData::StartingClothing(0, 0, "$WalkerMoss"),
                  (Texts{text({{26, 6}, {29, 0}}), text({{0, 12}}), text({{37, 0}, {1, 9}}), text({{32, 0}})}));
        EXPECT_EQ(PlayerData::StartingClothing(1, 1, "$ClimberRowan"),
                  (Texts{text({{26, 6}, {29, 0}}), text({{0, 12}}), text({{37, 3}, {1, 3}}), text({{30, 12}})}));
        EXPECT_EQ(PlayerData::StartingClothing(0, 0, "$WalkerAmber"),
                  (Texts{text({{26, 6}, {29, 0}}), text({{25, 8}}), text({{13, 0}, {5, 0}}), ""}));
        EXPECT_EQ(PlayerData::StartingClothing(0, 0, "$WalkerFern"),
                  (Texts{text({{26, 6}, {8, 0}}), text({{0, 0}}), text({{15, 14}}), text({{31, 0}})}));
        // A look of the player's own takes the last row whatever its name; a respawn wears nothing new.
        EXPECT_EQ(PlayerData::StartingClothing(0, 0, "MySlate.cwskin"),
                  PlayerData::StartingClothing(0, 0, "$WalkerMoss"));
        EXPECT_EQ(PlayerData::StartingClothing(2, 0, "$WalkerMoss"), Texts{});
        // The value of a piece: content 203, dye in bits 12-15, the index below.
        EXPECT_EQ(PlayerData::ClothingValueText(26, 6), std::to_string(CellValue::Make(203, 0, (6 << 12) | 26)));

        // A piece the table lacks, or one for another part of the body, is left out.
        table.resize(30);
        table[0].Slot = 0;
        BodyTextureItemBlock::SetRecords(table);
        EXPECT_EQ(PlayerData::StartingClothing(0, 0, "$WalkerMoss"),
                  (Texts{text({{26, 6}, {29, 0}}), "", text({{1, 9}}), ""}));

        // The spawned player wears them.
        table.resize(38);
        for (int i = 30; i < 38; ++i)
        {
            table[static_cast<std::size_t>(i)].Index = i;
            table[static_cast<std::size_t>(i)].DisplayOrder = i;
            table[static_cast<std::size_t>(i)].Slot = i <= 32 ? 3 : 2;
        }
        table[0].Slot = 1;
        BodyTextureItemBlock::SetRecords(table);
        auto dressed = AddPlayer(true);
        dressed->AppearanceName("$WalkerMoss");
        dressed->SpawnPlayer(1, Vector3(20.5f, 65.01f, 20.5f));
        LayeredSlotsInventory* clothing = nullptr;
        for (const auto& entity : world->Entities())
            if (entity->FindComponent<PlayerComponent>())
                clothing = entity->FindComponent<LayeredSlotsInventory>(true);
        ASSERT_NE(clothing, nullptr);
        EXPECT_EQ(clothing->GetWornItems(2),
                  (std::vector<int>{CellValue::Make(203, 0, 37), CellValue::Make(203, 0, (9 << 12) | 1)}));
        EXPECT_EQ(clothing->GetWornItems(3), std::vector<int>{CellValue::Make(203, 0, 32)});
    }
} // namespace PlayerSpawnGlTests
