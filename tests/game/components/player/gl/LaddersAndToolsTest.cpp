// The shipped player in a whole world with the shipped block table: a pick digs stone faster than
// the bare hand and is the only one of the two to bring the stone out, wearing as it digs; in the
// checkpoint mode only a tool digs at all; a ladder set against a wall is climbed, sounds of its
// rungs, and comes down with its wall.

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Ray3.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/WallLadderBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/components/player/gl/SurvivalWorld.h"

namespace LaddersAndToolsTests
{
    using Engine::Ray3;
    using Engine::Vector2;
    using Engine::Vector3;
    using Game::CellValue;
    namespace Contents = Game::Contents;

    namespace
    {
        class LaddersAndToolsTest : public GameTests::SurvivalWorldTest
        {
        protected:
            // The handler that takes a ladder down with its wall, besides the whole world's.
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = SurvivalWorldTest::Subsystems();
                names.push_back("WallSupportBehaviourSubsystem");
                return names;
            }

            void SetUp() override
            {
                SurvivalWorldTest::SetUp();
                miner = player->Miner();
                motion = player->BodyMotion();
                backpack = player->Entity()->FindComponent<Game::PlayerInventory>(true);
                dropped = world->FindSubsystem<Game::DroppedItemSubsystem>(true);
                granite = Game::BlockRegistry::FindByName("GraniteBlock", true)->BlockIndex;
            }

            int Cell(int x, int y, int z) const { return terrainSubsystem->Terrain()->ReadCell(x, y, z); }

            // A wall of granite two cells ahead of the player, four high, and where the eyes meet its near
            // face at the height of the feet, where a ladder is set.
            std::optional<Game::TerrainRaycastHit> LadderWall()
            {
                Fill(-1, 5, 2, 1, 8, 2, CellValue::Make(granite, 0, 0));
                const Vector3 eye(0.5f, 6.6f, 0.5f);
                return miner->RaycastTerrain(Ray3(eye, Vector3::Normalize(Vector3(0.0f, -1.1f, 1.5f))), 1);
            }

            // The player comes into the ladder's cell off the ground (as a jump brings it there) and
            // takes hold.
            void TakeHold()
            {
                player->Body()->Position(Vector3(0.5f, 5.05f, 1.5f));
                for (int i = 0; i < 30; ++i)
                    Frame(1.0f / 60.0f, motion, player->Body());
            }

            // Frames of digging the hit's cell until it gives way (at most 20 s).
            int DigFrames(const Game::TerrainRaycastHit& hit)
            {
                for (int frame = 1; frame <= 1200; ++frame)
                {
                    Frame(1.0f / 60.0f, miner);
                    if (miner->Dig(hit))
                        return frame;
                }
                return std::numeric_limits<int>::max();
            }

            // How many dropped items of the content lie in the world.
            int DroppedOf(int content) const
            {
                int n = 0;
                for (const auto& item : dropped->DroppedItems())
                    n += CellValue::Content(item->Value) == content ? item->Count : 0;
                return n;
            }

            Game::MinerComponent* miner = nullptr;
            Game::BodyMotionComponent* motion = nullptr;
            Game::PlayerInventory* backpack = nullptr;
            Game::DroppedItemSubsystem* dropped = nullptr;
            int granite = 0;
        };
    } // namespace

    TEST_F(LaddersAndToolsTest, APickDigsStoneFasterThanTheHandAndAloneBringsItOut)
    {
        settings->GameMode = Game::GameMode::Normal;
        const Vector3 eye(0.5f, 6.6f, 0.5f);
        auto hit = miner->RaycastTerrain(Ray3(eye, Vector3::Normalize(Vector3(0.0f, -1.6f, 2.0f))), 0);
        ASSERT_TRUE(hit);
        const Engine::Point3 cell = hit->CellFace.Point();
        ASSERT_EQ(CellValue::Content(Cell(cell.X, cell.Y, cell.Z)), granite);

        // By hand: the stone gives way after its time, and yields nothing.
        ASSERT_EQ(miner->ActiveBlockValue(), 0);
        const int byHand = DigFrames(*hit);
        ASSERT_LT(byHand, 1200);
        EXPECT_EQ(CellValue::Content(Cell(cell.X, cell.Y, cell.Z)), 0);
        EXPECT_EQ(DroppedOf(granite), 0);

        // The same stone again, with a stone pick in the hand: three times as fast, and the stone drops.
        terrainSubsystem->ChangeCell(cell.X, cell.Y, cell.Z, CellValue::Make(granite, 0, 0));
        const int pick = CellValue::Make(Contents::StonePick, 0, 0);
        backpack->AddSlotItems(backpack->ActiveSlotIndex(), pick, 1);
        ASSERT_EQ(miner->ActiveBlockValue(), pick);
        EXPECT_EQ(miner->BestToolForDigging(CellValue::Make(granite, 0, 0)), pick);
        const int withPick = DigFrames(*hit);
        ASSERT_LT(withPick, 1200);
        EXPECT_LT(withPick * 2, byHand) << withPick << " frames with the pick, " << byHand << " by hand";
        EXPECT_EQ(DroppedOf(granite), 1);
        // The pick wore a little.
        const int worn = backpack->GetSlotValue(backpack->ActiveSlotIndex());
        EXPECT_EQ(CellValue::Content(worn), Contents::StonePick);
        EXPECT_GT(Game::BlockRegistry::Block(worn)->GetDataCounter(worn), 0);

        // Each tool is best at its own kind of block and no better than the hand at the others.
        const int dirt = CellValue::Make(Contents::Dirt, 0, 0);
        const int wood = CellValue::Make(Contents::OakWood, 0, 0);
        struct Case
        {
            int Tool;
            int Block;
            bool Faster;
        } cases[] = {
            {Contents::StonePick, granite, true}, {Contents::IronPick, granite, true},
            {Contents::StoneShovel, dirt, true},  {Contents::IronShovel, dirt, true},
            {Contents::StoneAxe, wood, true},     {Contents::IronAxe, wood, true},
            {Contents::StonePick, dirt, false},   {Contents::StoneShovel, wood, false},
            {Contents::StoneAxe, granite, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.Tool) + " on " + std::to_string(CellValue::Content(c.Block)));
            const float hand = miner->DigDuration(c.Block, 0), tool = miner->DigDuration(c.Block, c.Tool);
            ASSERT_TRUE(std::isfinite(hand));
            if (c.Faster)
                EXPECT_LT(tool * 2.0f, hand);
            else
                EXPECT_EQ(tool, hand);
        }
        // Iron is faster than stone.
        EXPECT_LT(miner->DigDuration(CellValue::Make(granite, 0, 0), Contents::IronPick),
                  miner->DigDuration(CellValue::Make(granite, 0, 0), Contents::StonePick));
    }

    TEST_F(LaddersAndToolsTest, InTheCheckpointModeOnlyAToolDigs)
    {
        const int stone = CellValue::Make(granite, 0, 0);
        const int pot = CellValue::Make(Game::BlockRegistry::FindByName("CentredModelBlock", true)->BlockIndex, 0, 0);
        const int design = CellValue::Make(Game::BlockRegistry::FindByName("DesignBlock", true)->BlockIndex, 0, 0);
        // Outside the creative mode the flower pot and the design are dug like any other block.
        settings->GameMode = Game::GameMode::Normal;
        EXPECT_TRUE(std::isfinite(miner->DigDuration(pot, 0)));
        EXPECT_TRUE(std::isfinite(miner->DigDuration(design, 0)));
        settings->GameMode = Game::GameMode::Checkpoint;
        EXPECT_FALSE(std::isfinite(miner->DigDuration(stone, 0)));
        EXPECT_TRUE(std::isfinite(miner->DigDuration(stone, Contents::StonePick)));
        EXPECT_TRUE(std::isfinite(miner->DigDuration(pot, Contents::StonePick)));
    }

    TEST_F(LaddersAndToolsTest, ARopeLadderIsClimbedAndItsStepsSoundAsClimbing)
    {
        settings->GameMode = Game::GameMode::Normal;
        backpack->AddSlotItems(backpack->ActiveSlotIndex(), CellValue::Make(Contents::RopeLadder, 0, 0), 1);
        auto wall = LadderWall();
        ASSERT_TRUE(wall);
        ASSERT_TRUE(miner->Place(*wall));
        ASSERT_EQ(CellValue::Content(Cell(0, 5, 1)), Contents::RopeLadder);
        TakeHold();
        ASSERT_TRUE(motion->LadderValue());
        EXPECT_EQ(CellValue::Content(*motion->LadderValue()), Contents::RopeLadder);
        // Only the wooden ladder's rungs have a sound of their own; on any other the steps are climbing.
        EXPECT_EQ(world->FindSubsystem<Game::BlockSoundSubsystem>(true)->GetFootstepSoundMaterial(*player),
                  Game::BlockSoundSubsystem::ClimbingMaterial);
        // It too comes down with its wall.
        terrainSubsystem->ChangeCell(0, 5, 2, 0);
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(CellValue::Content(Cell(0, 5, 1)), 0);
    }

    TEST_F(LaddersAndToolsTest, ALadderSetAgainstAWallIsClimbedAndComesDownWithItsWall)
    {
        settings->GameMode = Game::GameMode::Normal;
        const int ladder = CellValue::Make(Contents::WoodenLadder, 0, 0);
        backpack->AddSlotItems(backpack->ActiveSlotIndex(), ladder, 4);
        // Set against the wall's near face at the height of the feet: the ladder stands in front of it,
        // turned to it. Against a top face it cannot stand.
        auto wall = LadderWall();
        ASSERT_TRUE(wall);
        ASSERT_EQ(wall->CellFace.Point(), Engine::Point3(0, 5, 2));
        ASSERT_EQ(wall->CellFace.Face, 2);
        ASSERT_TRUE(miner->Place(*wall));
        const int placed = Cell(0, 5, 1);
        ASSERT_EQ(CellValue::Content(placed), Contents::WoodenLadder);
        EXPECT_EQ(Game::WallLadderBlock::GetFacing(CellValue::Data(placed)), 0);
        Game::TerrainRaycastHit top = *wall;
        top.CellFace.Face = 4;
        EXPECT_EQ(Game::BlockRegistry::Block(ladder)->GetPlacement(terrainSubsystem, miner, ladder, top).Value, 0);
        // Three more rungs above it, as the player would set them.
        for (int y = 6; y <= 8; ++y)
            terrainSubsystem->ChangeCell(0, y, 1, placed);

        // The player takes hold: it hangs on the rungs without falling, and climbs with the walk forward.
        TakeHold();
        ASSERT_TRUE(motion->LadderValue());
        EXPECT_EQ(CellValue::Content(*motion->LadderValue()), Contents::WoodenLadder);
        EXPECT_NEAR(player->Body()->Position().Y, 5.05f, 0.01f);
        bool held = true;
        for (int i = 0; i < 240 && player->Body()->Position().Y < 8.0f; ++i)
        {
            motion->WalkOrder(Vector2(0.0f, 1.0f));
            Frame(1.0f / 60.0f, motion, player->Body());
            held = held && motion->LadderValue().has_value();
        }
        // Its steps are on the rungs.
        EXPECT_EQ(world->FindSubsystem<Game::BlockSoundSubsystem>(true)->GetFootstepSoundMaterial(*player),
                  Game::BlockSoundSubsystem::LadderMaterial);
        EXPECT_TRUE(held);
        EXPECT_GE(player->Body()->Position().Y, 8.0f);

        // Without its wall the lowest ladder has nothing to hold it.
        terrainSubsystem->ChangeCell(0, 5, 2, 0);
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(CellValue::Content(Cell(0, 5, 1)), 0);
        EXPECT_EQ(CellValue::Content(Cell(0, 6, 1)), Contents::WoodenLadder);
    }
} // namespace LaddersAndToolsTests
