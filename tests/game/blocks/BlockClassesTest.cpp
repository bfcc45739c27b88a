/*
 * Checks the block classes as the shipped table sets them up, first across the whole registry and
 * then closely for fluids and cube variants. Each test starts by loading the shipped blocks,
 * because the lookups that follow go through the one global registry, indexed by content. Cell
 * values are packed integers holding a content and its data, built with CellValue::Make or by
 * or-ing the bits directly. Some cube variants are instead constructed on the spot, so their
 * fields can be set without touching the registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Exceptions.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/CornerTintedCubeBlock.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/shapes/EighthLayerBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace BlockClassesTests
{
    namespace
    {
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::FluidLikeBlock;

        int Data(int data)
        {
            // The content bits stay zero, so a caller can or a content in afterwards, as Data(133)
            // | 7 does.
            return CellValue::Make(0, 0, data);
        }
    } // namespace

    TEST(BlockClassesTest, TheShippedTableDescribesEveryBlockClass)
    {
        // The load fails for a class without its row; every block then initialises.
        BlockTests::LoadShippedBlocks();
        auto blocks = BlockRegistry::GetBlocks();
        // Up to the highest content of a class.
        int highest = 0;
        for (const Game::BlockClass& blockClass : Game::BlockClasses::All())
            highest = std::max(highest, blockClass.Index);
        // The size follows the highest index and not the number of classes, since a content is
        // used directly as an index: a highest content of 233 needs 234 entries. It is an ASSERT
        // because the lookups below would run past the end of a shorter list.
        ASSERT_EQ(blocks.size(), static_cast<std::size_t>(highest + 1));
        std::set<std::string> names;
        for (const Game::BlockClass& blockClass : Game::BlockClasses::All())
        {
            Game::BlockType* block = blocks[static_cast<std::size_t>(blockClass.Index)];
            EXPECT_EQ(block->BlockIndex, blockClass.Index);
            EXPECT_FALSE(block->DisplayName.empty()) << blockClass.Index;
            // The insert reports false for a name already in the set, so two blocks sharing a
            // display name fail here.
            EXPECT_TRUE(names.insert(block->DisplayName).second) << block->DisplayName;
        }

        // What the generators rely on: air and water let light through, the ground does not; water and
        // magma are the fluids, and only they and the sea life that lives in the water (of its kind).
        for (int content : {0, 18, 61})
            EXPECT_TRUE(blocks[static_cast<std::size_t>(content)]->IsTransparent) << content;
        for (int content : {1, 2, 3, 4, 6, 7, 8, 16, 39, 41, 62, 66, 67, 72, 100, 101, 112, 148, 150})
        {
            EXPECT_FALSE(blocks[static_cast<std::size_t>(content)]->IsTransparent) << content;
            EXPECT_TRUE(blocks[static_cast<std::size_t>(content)]->IsCollidable) << content;
        }
        // These contents count as water for IsSameFluid, so water draws no faces against them. A
        // new block of this sort must be added here, or the loop below fails on its index.
        const std::set<std::size_t> seaLife{226, 229, 232, 233};
        for (std::size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(BlockRegistry::GetFluidBlocks()[i] != nullptr, i == 18 || i == 92 || seaLife.count(i) > 0) << i;
        for (std::size_t i : seaLife)
        {
            EXPECT_TRUE(dynamic_cast<FluidLikeBlock&>(*blocks[18]).IsSameFluid(static_cast<int>(i))) << i;
            EXPECT_TRUE(blocks[i]->IsTransparent) << i;
            EXPECT_FALSE(blocks[i]->IsCollidable) << i;
        }
        // Both casts are made on the same object, so block 18 has to be of both types at once.
        EXPECT_NE(dynamic_cast<Game::Fluid18Block*>(blocks[18]), nullptr);
        EXPECT_NE(dynamic_cast<Game::TintedFluidBlock*>(blocks[18]), nullptr);
        EXPECT_NE(dynamic_cast<Game::OpaqueFluidBlock*>(blocks[92]), nullptr);
        EXPECT_FALSE(blocks[0]->IsCollidable);
        EXPECT_FALSE(blocks[18]->IsCollidable);
        EXPECT_FALSE(blocks[92]->IsCollidable);
        EXPECT_TRUE(blocks[0]->EnumerateCatalogValues().empty());
        // Contents 2 and 8 both drop 2, so breaking an 8 does not give the 8 back.
        EXPECT_EQ(blocks[2]->DropContent, 2);
        EXPECT_EQ(blocks[8]->DropContent, 2);
        EXPECT_EQ(blocks[92]->EmittedLight, 15);

        BlockRegistry::CollectCategories();
        EXPECT_EQ(BlockRegistry::GetCategories().size(), 14u);
    }

    TEST(BlockClassesTest, FluidLevelsBoxesAndSlots)
    {
        BlockTests::LoadShippedBlocks();
        auto& water = dynamic_cast<FluidLikeBlock&>(*BlockRegistry::Block(18));
        auto& magma = dynamic_cast<FluidLikeBlock&>(*BlockRegistry::Block(92));
        // Both fluids start at 0.875 and fall evenly to zero at their last level. Water has eight
        // levels, so a step is 0.875 / 7 = 0.125; magma has five, so a step is 0.875 / 4 =
        // 0.21875. A level past the last, such as 15, also gives zero.
        const float waterHeights[8] = {0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f, 0.0f};
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(water.GetLevelHeight(i), waterHeights[i], 1e-6f) << i;
        EXPECT_EQ(water.GetLevelHeight(15), 0.0f);
        const float magmaHeights[5] = {0.875f, 0.65625f, 0.4375f, 0.21875f, 0.0f};
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(magma.GetLevelHeight(i), magmaHeights[i], 1e-6f) << i;

        auto boxes = water.GetCollisionBoxes(nullptr, CellValue::Make(18, 0, FluidLikeBlock::SetLevel(16, 2)));
        ASSERT_EQ(boxes.size(), 1u);
        // SetLevel(16, 2) gives 18, the top flag 16 with level 2, so the box ends at
        // waterHeights[2].
        EXPECT_NEAR(boxes[0].Max.Y, 0.625f, 1e-6f);

        // The level fills the low four bits of the data and the top flag is the bit of value 16.
        // Setting one must keep the other bits: 0x35 with level 9 becomes 0x39, and 0x1F without
        // the flag becomes 0x0F.
        EXPECT_EQ(FluidLikeBlock::SetLevel(0x35, 9), 0x39);
        EXPECT_EQ(FluidLikeBlock::GetIsTop(FluidLikeBlock::SetIsTop(0, true)), 1);
        EXPECT_EQ(FluidLikeBlock::SetIsTop(0x1F, false), 0x0F);

        // Faces 0 to 3 are the sides, 4 is the top and 5 the bottom.
        for (int face = 0; face < 4; ++face)
            EXPECT_EQ(water.GetAtlasSlotOfFace(face, 18), water.AtlasSlot + 16);
        EXPECT_EQ(water.GetAtlasSlotOfFace(4, 18), water.AtlasSlot);
        EXPECT_EQ(water.GetAtlasSlotOfFace(5, 18), water.AtlasSlot);

        // A placed fluid is full and covered, whatever the item's value.
        Game::TerrainRaycastHit hit;
        hit.CellFace = Game::CellFace(1, 2, 3, 4);
        Game::BlockPlacement placement = water.GetPlacement(nullptr, nullptr, CellValue::Make(18, 7, 0x15), hit);
        // 0x15 would be level 5 with the top flag set; a bare 18 has level 0 and no flag, and the
        // 7 is gone too.
        EXPECT_EQ(placement.Value, 18);
        EXPECT_EQ(placement.CellFace.Y, 2);

        // Faces between cells of the same fluid never show; against other contents the neighbour decides.
        EXPECT_FALSE(water.FaceShows(nullptr, 0, 18, CellValue::Make(18, 0, 16), 0, 0, 0));
        EXPECT_TRUE(water.FaceShows(nullptr, 0, 18, 0, 0, 0, 0));
        EXPECT_FALSE(water.FaceShows(nullptr, 0, 18, 3, 0, 0, 0));
        // Water's bottom over a magma surface shows; its top under one does not (magma hides its bottom).
        EXPECT_TRUE(water.FaceShows(nullptr, 5, 18, 92 | (16 << 14), 0, 0, 0));
        // The data starts at bit 14, so 16 << 14 sets the top flag and the value is a magma
        // surface cell.
        EXPECT_FALSE(water.FaceShows(nullptr, 4, 18, 92 | (16 << 14), 0, 0, 0));
        EXPECT_TRUE(water.IsSameFluid(18));
        EXPECT_FALSE(water.IsSameFluid(92));
        EXPECT_FALSE(magma.IsSameFluid(18));
        // Without the top flag the neighbour counts as filled to the top of its cell, whatever its
        // level. With the flag its own level decides: 16 | 3 is level 3, which is 0.5. Air gives a
        // small height above zero, and a solid block exactly zero.
        EXPECT_FLOAT_EQ(water.GetNeighbourHeight(CellValue::Make(18, 0, 0)), 1.0f);
        EXPECT_FLOAT_EQ(water.GetNeighbourHeight(CellValue::Make(18, 0, 16 | 3)), 0.5f);
        EXPECT_FLOAT_EQ(water.GetNeighbourHeight(0), 0.01f);
        EXPECT_FLOAT_EQ(water.GetNeighbourHeight(3), 0.0f);

        // Magma lets the faces around its surface cells show, never the one below; creatures avoid it.
        EXPECT_TRUE(magma.SeeThroughFace(nullptr, 4, CellValue::Make(92, 0, 16)));
        EXPECT_FALSE(magma.SeeThroughFace(nullptr, 5, CellValue::Make(92, 0, 16)));
        // A bare 92 has no top flag, so even its upper side hides the neighbour's face.
        EXPECT_FALSE(magma.SeeThroughFace(nullptr, 4, 92));
        EXPECT_TRUE(magma.ShouldAvoid(92));
        EXPECT_FALSE(water.ShouldAvoid(18));

        // A fluid block that belongs to no fluid kind cannot initialise.
        Game::FluidLikeBlock kindless(3);
        EXPECT_THROW(kindless.Initialize(), Engine::InvalidOperationException);
    }

    TEST(BlockClassesTest, CubeVariantsChooseTheirSlotsAndDrops)
    {
        BlockTests::LoadShippedBlocks();
        const Game::BlockType& grass = *BlockRegistry::Block(8);
        EXPECT_EQ(grass.GetAtlasSlotOfFace(4, 8), 0);
        EXPECT_EQ(grass.GetAtlasSlotOfFace(5, 8), 2);
        for (int face = 0; face < 4; ++face)
        {
            EXPECT_EQ(grass.GetAtlasSlotOfFace(face, 8), 3);
            EXPECT_EQ(grass.GetAtlasSlotOfFace(face, CellValue::Make(8, 0, 1)), 68);
        }
        auto debris = grass.CreateDebrisParticles(nullptr, Engine::Vector3(0.0f), CellValue::Make(8, 0, 1), 1.0f);
        // The debris takes slot 2, that of the bottom face, although data 1 changes the sides to
        // slot 68.
        EXPECT_EQ(dynamic_cast<Game::BlockDebrisParticleSystem&>(*debris).AtlasSlot(), 2);

        Game::BottomSlotCutoutCubeBlock shelf;
        shelf.AtlasSlot = 99;
        for (int face = 0; face < 5; ++face)
            EXPECT_EQ(shelf.GetAtlasSlotOfFace(face, 0), 99);
        EXPECT_EQ(shelf.GetAtlasSlotOfFace(5, 0), 4);

        // Snow breaks into one to three snowballs; a too weak tool gets nothing but debris.
        Game::BlockType& snow = *BlockRegistry::Block(61);
        // The number of drops varies between identical calls, so the test collects the counts
        // seen. If the three were equally likely, 200 tries would miss one with a chance of about
        // 3 * (2/3)^200, which is negligible.
        std::set<int> counts;
        for (int i = 0; i < 200; ++i)
        {
            Engine::GrowableList<Game::BlockDropEntry> drops;
            bool debrisShown = false;
            snow.CollectDrops(nullptr, 61, 0, 0, drops, debrisShown);
            EXPECT_TRUE(debrisShown);
            // Each snowball is an entry of its own, so the length of the list is the number of
            // balls.
            for (int k = 0; k < drops.Count(); ++k)
                EXPECT_EQ(drops[k].Value, 85);
            counts.insert(drops.Count());
        }
        EXPECT_EQ(counts, (std::set<int>{1, 2, 3}));
        // This changes the registry's own block, so every later use of content 61 in this test
        // sees it. The tool level 0 passed below is now one too low.
        snow.RequiredToolLevel = 1;
        Engine::GrowableList<Game::BlockDropEntry> none;
        bool debrisShown = false;
        snow.CollectDrops(nullptr, 61, 0, 0, none, debrisShown);
        EXPECT_EQ(none.Count(), 0);
        EXPECT_TRUE(debrisShown);
        EXPECT_NEAR(snow.GetCollisionBoxes(nullptr, 61)[0].Max.Y, 0.125f, 1e-6f);
        EXPECT_TRUE(snow.SeeThroughFace(nullptr, 4, 61));
        EXPECT_FALSE(snow.SeeThroughFace(nullptr, 5, 61));

        Game::AlternateDropCubeBlock rubble;
        rubble.RequiredToolLevel = 2;
        rubble.DebrisSize = 0.0f;
        Engine::GrowableList<Game::BlockDropEntry> drops;
        // Tool level 1 is below the required 2, so nothing drops.
        rubble.CollectDrops(nullptr, 0, 0, 1, drops, debrisShown);
        EXPECT_EQ(drops.Count(), 0);
        EXPECT_TRUE(debrisShown);
        rubble.DropContent = 7;
        std::set<int> values;
        for (int i = 0; i < 100; ++i)
        {
            // The list is reused between turns, and CollectDrops adds to it.
            drops.Clear();
            rubble.CollectDrops(nullptr, 0, 0, 2, drops, debrisShown);
            for (int k = 0; k < drops.Count(); ++k)
                values.insert(drops[k].Value);
        }
        // 7 is the DropContent set above and 79 the alternate drop; both must turn up within the
        // 100 tries.
        EXPECT_EQ(values, (std::set<int>{7, 79}));

        // The data is the offset plus 128, held to 0 to 256. So -200 gives -72 and is raised to 0,
        // 500 gives 628 and is cut to 256, and 5 gives 133. GetOffset takes the 128 off again and
        // ignores the content bits.
        EXPECT_EQ(Game::OffsetMarkerBlock::MakeData(-200), 0);
        EXPECT_EQ(Game::OffsetMarkerBlock::MakeData(500), 256);
        EXPECT_EQ(Game::OffsetMarkerBlock::MakeData(5), 133);
        EXPECT_EQ(Game::OffsetMarkerBlock::GetOffset(Data(133) | 7), 5);
    }
} // namespace BlockClassesTests
