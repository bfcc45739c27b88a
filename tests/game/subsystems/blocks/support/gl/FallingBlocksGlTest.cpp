// Loose blocks that lose their support fall as moving sets and land, on terrain written cell by cell
// over a granite floor up to y 4 (the terrain needs a GL context): a column falls as one and stops
// at the first cell that holds it, passes through water, crushes a flower with its drops, rests on a
// closed upside-down hatch, and the moving sets keep their motion and blocks through a save.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "entity/ValueTree.h"
#include "game/blocks/circuits/HingedHatchBlocks.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/subsystems/blocks/support/FallingBlockBehaviourSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "game/view/MovingBlocksSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"

namespace FallingBlocksGlTests
{
    using Game::CellValue;
    using Game::FallingBlockBehaviourSubsystem;

    namespace
    {
        constexpr int Sand = 7;
        constexpr int Gravel = 6;
        constexpr int Water = 18;
        constexpr int RedFlower = 20;
        constexpr int Granite = 3;
        // The y of the topmost granite layer, so a block that falls all the way comes to rest at
        // Floor + 1 = 5, and the rest of its column at 6, 7 and so on.
        constexpr int Floor = 4;

        // Tests start a fall either directly with TryToFall or through the terrain's change
        // notifications, run FallFrames until the moving sets have landed, and then read the cells
        // back.
        class FallingBlocksGlTest : public GameTests::BodyWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                auto names = GameTests::AllWorldSubsystems();
                names.push_back("FallingBlockBehaviourSubsystem");
                return names;
            }

            void SetUp() override
            {
                BodyWorldTest::SetUp();
                // Has to follow the base SetUp, which provides the terrain whose chunks are marked
                // here as already notified.
                for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                falling = world->FindSubsystem<FallingBlockBehaviourSubsystem>(true);
                moving = world->FindSubsystem<Game::MovingBlocksSubsystem>(true);
            }

            // Frames of the clock, the moving sets and the terrain's notifications until no set moves.
            int FallFrames(int limit = 600)
            {
                // The result is the number of frames run before the list was found empty: 0 when
                // nothing was moving, and limit when the loop ran out. The default 600 frames of
                // 1/60 s give a set ten seconds to land.
                for (int frame = 0; frame < limit; ++frame)
                {
                    if (moving->MovingBlockSets().empty())
                        return frame;
                    // The notifications come last, so cells written by a landing are passed on
                    // within the same frame. A further fall they start is then seen by the next
                    // check for moving sets and keeps the loop going.
                    Step();
                    moving->Update(1.0f / 60.0f);
                    terrainSubsystem->ProcessModifiedCells();
                }
                return limit;
            }

            int Content(int x, int y, int z) const { return terrain->ReadCellContent(x, y, z); }
            void Put(int x, int y, int z, int content, int data = 0)
            {
                // Written straight to the terrain, not through terrainSubsystem, so a loose block
                // put over air stays there until the test calls TryToFall or changes a cell beside
                // it.
                terrain->WriteCellUnchecked(x, y, z, CellValue::Make(content, 0, data));
            }

            FallingBlockBehaviourSubsystem* falling = nullptr;
            Game::MovingBlocksSubsystem* moving = nullptr;
        };
    } // namespace

    TEST_F(FallingBlocksGlTest, AColumnOfLooseBlocksFallsAsOneAndLandsOnTheFloorWithASound)
    {
        auto* audio = world->FindSubsystem<Game::AudioSubsystem>(true);
        // The blow sound of gravel (the first block of the column below), as the shipped templates give it.
        Entities::ValueTree soundValues;
        auto impacts = std::make_shared<Entities::ValueTree>();
        impacts->SetValue("Gravel", std::string("Audio/Impacts/Gravel"));
        soundValues.SetValue("ImpactSounds", impacts);
        // The sound names must be loaded before the column lands, because the queued sound is
        // compared with the path given above.
        world->FindSubsystem<Game::BlockSoundSubsystem>(true)->Load(soundValues);
        Put(0, 10, 0, Gravel);
        Put(0, 11, 0, Sand);
        Put(0, 12, 0, Gravel);
        Put(0, 13, 0, Granite); // not loose: stays where it is
        // The call names the lowest loose cell and the column is gathered upwards from it: y 10,
        // 11 and 12 join, and the granite at 13 ends it, which makes one set of three blocks.
        ASSERT_TRUE(falling->TryToFall(Engine::Point3(0, 10, 0)));
        // The cells are emptied as soon as the fall starts; until the landing the blocks exist
        // only in the moving set.
        EXPECT_EQ(Content(0, 10, 0), 0);
        EXPECT_EQ(Content(0, 12, 0), 0);
        ASSERT_EQ(moving->MovingBlockSets().size(), 1u);
        EXPECT_EQ(moving->MovingBlockSets()[0]->Blocks().size(), 3u);

        // A result of 600 would mean that the set was still moving at the limit, hence the strict
        // comparison.
        EXPECT_LT(FallFrames(), 600);
        EXPECT_EQ(Content(0, Floor + 1, 0), Gravel);
        EXPECT_EQ(Content(0, Floor + 2, 0), Sand);
        EXPECT_EQ(Content(0, Floor + 3, 0), Gravel);
        EXPECT_EQ(Content(0, Floor + 4, 0), 0);
        EXPECT_EQ(Content(0, 13, 0), Granite);
        // Three blocks land but one sound is queued, since the sound belongs to the set and not to
        // each block.
        ASSERT_EQ(audio->QueuedSounds().size(), 1u);
        EXPECT_EQ(audio->QueuedSounds()[0].Name, "Audio/Impacts/Gravel");
    }

    TEST_F(FallingBlocksGlTest, DiggingAwayTheSupportMakesTheBlockAboveFall)
    {
        Put(0, Floor + 1, 0, Granite);
        Put(0, Floor + 2, 0, Sand);
        // ChangeCell goes through the subsystem, unlike Put, so ProcessModifiedCells can tell the
        // sand above that its support is gone. The fall starts without a call to TryToFall.
        terrainSubsystem->ChangeCell(0, Floor + 1, 0, 0);
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(moving->MovingBlockSets().size(), 1u);
        FallFrames();
        EXPECT_EQ(Content(0, Floor + 1, 0), Sand);
        EXPECT_EQ(Content(0, Floor + 2, 0), 0);
    }

    TEST_F(FallingBlocksGlTest, ABlockOnTheWorldsFloorOrOnSupportDoesNotFall)
    {
        // At y 0 there is no cell below to fall into, so the fall is refused.
        Put(3, 0, 3, Sand);
        EXPECT_FALSE(falling->TryToFall(Engine::Point3(3, 0, 3)));
        Put(3, Floor + 1, 3, Sand);
        EXPECT_FALSE(falling->TryToFall(Engine::Point3(3, Floor + 1, 3)));
        // A refused fall must not leave a set behind either.
        EXPECT_TRUE(moving->MovingBlockSets().empty());
    }

    TEST_F(FallingBlocksGlTest, AFallingBlockPassesThroughWaterAndCrushesAFlowerWithItsDrops)
    {
        auto* drops = world->FindSubsystem<Game::DroppedItemSubsystem>(true);
        Put(0, Floor + 1, 0, Water);
        Put(0, Floor + 2, 0, Water);
        Put(0, 9, 0, Sand);
        ASSERT_TRUE(falling->TryToFall(Engine::Point3(0, 9, 0)));
        FallFrames();
        EXPECT_EQ(Content(0, Floor + 1, 0), Sand);
        // The sand ends in the lower water cell and replaces it, while the upper one at y 6 keeps
        // its water although the sand went through it.
        EXPECT_EQ(Content(0, Floor + 2, 0), Water);

        // Counted afresh here, so that only drops from the flower's column can raise the number.
        std::size_t before = drops->DroppedItems().size();
        Put(2, Floor + 1, 0, RedFlower);
        Put(2, 9, 0, Sand);
        ASSERT_TRUE(falling->TryToFall(Engine::Point3(2, 9, 0)));
        FallFrames();
        EXPECT_EQ(Content(2, Floor + 1, 0), Sand);
        EXPECT_GT(drops->DroppedItems().size(), before);
    }

    TEST_F(FallingBlocksGlTest, AClosedUpsideDownHatchHoldsTheBlocksAndAnOpenOneLetsThemThrough)
    {
        const int hatch = Game::HingedHatchBBlock::Index;
        // Bits of the hatch's data: 8 | 4 = 12 is an open upside-down hatch, and 0 is a closed one
        // the right way up.
        const int upsideDown = 8, open = 4;
        EXPECT_TRUE(falling->IsSupport(CellValue::Make(hatch, 0, upsideDown)));
        EXPECT_FALSE(falling->IsSupport(CellValue::Make(hatch, 0, upsideDown | open)));
        // A cell that is neither support nor crushable, like this hatch or water, is passed
        // through and left as it was.
        EXPECT_FALSE(FallingBlockBehaviourSubsystem::IsCrushable(CellValue::Make(hatch, 0, upsideDown | open)));
        EXPECT_TRUE(FallingBlockBehaviourSubsystem::IsCrushable(CellValue::Make(hatch, 0, 0)));
        EXPECT_FALSE(FallingBlockBehaviourSubsystem::IsCrushable(CellValue::Make(Water, 0, 0)));

        Put(0, 8, 0, hatch, upsideDown);
        Put(0, 12, 0, Sand);
        ASSERT_TRUE(falling->TryToFall(Engine::Point3(0, 12, 0)));
        FallFrames();
        // The sand stops at y 9, directly on the closed hatch at y 8.
        EXPECT_EQ(Content(0, 9, 0), Sand);
        EXPECT_EQ(Content(0, 8, 0), hatch);

        Put(4, 8, 0, hatch, upsideDown | open);
        Put(4, 12, 0, Sand);
        ASSERT_TRUE(falling->TryToFall(Engine::Point3(4, 12, 0)));
        FallFrames();
        // It passed the open hatch and landed in the hatch's cell's column on the floor.
        EXPECT_EQ(Content(4, Floor + 1, 0), Sand);
        EXPECT_EQ(Content(4, 8, 0), hatch);
    }

    TEST_F(FallingBlocksGlTest, MovingSetsAreSavedWithTheirMotionAndTakenBack)
    {
        Put(0, 30, 0, Sand);
        Put(0, 31, 0, Gravel);
        ASSERT_TRUE(falling->TryToFall(Engine::Point3(0, 30, 0)));
        // A sixth of a second of motion gives the set a height and speed that differ from its
        // starting values, so a load that merely restarted the fall would be noticed.
        for (int i = 0; i < 10; ++i)
        {
            Step();
            moving->Update(1.0f / 60.0f);
        }
        const Game::MovingBlockSet& set = *moving->MovingBlockSets()[0];
        float y = set.Position.Y;
        EXPECT_LT(y, 30.0f);
        Entities::ValueTree saved;
        moving->Save(saved);
        // With the original set gone, the one found after Load can only come from the saved
        // values.
        moving->RemoveMovingBlockSet(moving->MovingBlockSets()[0].get());
        ASSERT_TRUE(moving->MovingBlockSets().empty());

        moving->Load(saved);
        ASSERT_EQ(moving->MovingBlockSets().size(), 1u);
        const Game::MovingBlockSet& back = *moving->MovingBlockSets()[0];
        EXPECT_EQ(back.Id, FallingBlockBehaviourSubsystem::SetName);
        EXPECT_FLOAT_EQ(back.Position.Y, y);
        EXPECT_FLOAT_EQ(back.Speed, set.Speed);
        EXPECT_FLOAT_EQ(back.Acceleration, 10.0f);
        EXPECT_FLOAT_EQ(back.Drag, 0.7f);
        ASSERT_EQ(back.Blocks().size(), 2u);
        // Offsets are relative to the set's own position: the gravel began at y 31 over the sand
        // at y 30, which gives (0, 1, 0).
        EXPECT_EQ(back.Blocks()[1].Offset, Engine::Point3(0, 1, 0));
        EXPECT_EQ(CellValue::Content(back.Blocks()[1].Value), Gravel);
        // The restored set must also finish its fall and write both blocks in their old order.
        FallFrames();
        EXPECT_EQ(Content(0, Floor + 1, 0), Sand);
        EXPECT_EQ(Content(0, Floor + 2, 0), Gravel);

        // A saved block with too few fields is a clear error.
        auto broken = std::make_shared<Entities::ValueTree>();
        auto one = std::make_shared<Entities::ValueTree>();
        one->SetValue("Position", Engine::Vector3(0, 20, 0));
        one->SetValue("TargetPosition", Engine::Vector3(0, -3, 0));
        one->SetValue("Speed", 0.0f);
        one->SetValue("Acceleration", 10.0f);
        one->SetValue("Drag", 0.7f);
        // The other fields of this set are filled in, so the block entry with just three fields is
        // what Load has to reject.
        one->SetValue("Blocks", std::string("6,0,0;"));
        broken->SetValue("0", one);
        Entities::ValueTree values;
        values.SetValue("Sets", broken);
        EXPECT_THROW(moving->Load(values), std::exception);
    }
} // namespace FallingBlocksGlTests
