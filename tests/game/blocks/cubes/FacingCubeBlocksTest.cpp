// The two facing cubes: the tile of each face for each facing, and the facing chosen from where the
// placer looks.

#include <gtest/gtest.h>

#include <array>

#include "engine/math/Quaternion.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/cubes/FacingCubeBlocks.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace FacingCubeBlocksTests
{
    namespace
    {
        using Engine::Vector3;
        using Game::CellValue;
        using Game::FourFacingCubeBlock;
        using Game::SixFacingCubeBlock;

        // A placing creature looking with the yaw (0 looks along -Z) and pitch (positive looks up).
        struct Placer
        {
            // Yaw pi/2 looks along -X and a negative pitch looks down; roll stays 0. The members
            // are tied together by address, model to hub to miner, so the Placer has to stay in
            // place while its miner is in use.
            Placer(float yaw, float pitch)
            {
                model.EyeRotation(Engine::Quaternion::CreateFromYawPitchRoll(yaw, pitch, 0.0f));
                hub.CreatureModel(&model);
                miner.Creature(&hub);
            }
            Game::CreatureModelComponent model;
            Game::CreatureHub hub;
            Game::MinerComponent miner;
        };

        Game::TerrainRaycastHit Hit(int face)
        {
            Game::TerrainRaycastHit hit;
            // The height 70 and the face are checked again in the placements, to show that a cube
            // is placed in the very cell face that was hit.
            hit.CellFace = Game::CellFace{2, 70, -4, face};
            return hit;
        }

        constexpr float Pi = 3.14159265f;

        class FacingCubeBlocksTest : public ::testing::Test
        {
        protected:
            // Runs once before the first test of the suite, since Block() looks its cubes up in
            // the registry. The tests share those instances and so must not change them.
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }

            template <typename T> static T& Block()
            {
                // A cast to a reference throws when the registry holds another type at the index,
                // so a wrong registration fails the test at once.
                return dynamic_cast<T&>(*Game::BlockRegistry::GetBlocks()[T::Index]);
            }
        };
    } // namespace

    TEST_F(FacingCubeBlocksTest, FourFacingCubeShowsItsFrontToTheFacingAndItsBackOpposite)
    {
        // The chest and the carved jade, each with its own tiles; each places its own content.
        auto& chest = Block<FourFacingCubeBlock>();
        EXPECT_EQ(chest.BlockIndex, Game::Contents::Chest);
        EXPECT_TRUE(chest.IsInteractive(nullptr, chest.BlockIndex));
        auto& jade = Block<Game::CarvedJadeBlock>();
        EXPECT_FALSE(jade.IsInteractive(nullptr, jade.BlockIndex));
        EXPECT_EQ(jade.FrontSlot, 27);
        EXPECT_EQ(jade.BackSlot, 26);
        // The two blocks have different types, so both are cast to their common base to share one
        // list and one table of cases.
        for (const Game::FourFacingCubeBlockBase* cube :
             {static_cast<Game::FourFacingCubeBlockBase*>(&chest), static_cast<Game::FourFacingCubeBlockBase*>(&jade)})
        {
            const int F = cube->FrontSlot, B = cube->BackSlot, S = cube->SideSlot, T = cube->TopSlot;
            struct Case
            {
                int Data;
                // Indexed by face: +Z, +X, -Z, -X, top, bottom. The front lies on the face
                // numbered as the facing and the back on (facing + 2) % 4, so facing 3 has its
                // back on face 1.
                std::array<int, 6> Slots;
            };
            // Only the low two bits of the data choose the facing: 7 and 0x3FFFF both leave 3 and
            // look like the row of data 3.
            for (const Case& c :
                 {Case{0, {F, S, B, S, T, T}}, Case{1, {S, F, S, B, T, T}}, Case{2, {B, S, F, S, T, T}},
                  Case{3, {S, B, S, F, T, T}}, Case{7, {S, B, S, F, T, T}}, Case{0x3FFFF, {S, B, S, F, T, T}}})
                for (int face = 0; face < 6; ++face)
                    EXPECT_EQ(cube->GetAtlasSlotOfFace(face, CellValue::Make(cube->BlockIndex, 0, c.Data)),
                              c.Slots[static_cast<std::size_t>(face)])
                        << cube->BlockIndex << " data " << c.Data << " face " << face;

            // The front faces the placer: looking along -Z the front is face 0 (+Z), and so on; ties go
            // to the nearest side.
            struct Look
            {
                float Yaw;
                int Facing;
            };
            // The sides change over at 45 and 135 degrees; the last three looks lie 0.1 radians
            // off such a border.
            for (const Look& l :
                 {Look{0.0f, 0}, Look{Pi / 2.0f, 1}, Look{Pi, 2}, Look{-Pi / 2.0f, 3}, Look{Pi / 4.0f - 0.1f, 0},
                  Look{Pi / 4.0f + 0.1f, 1}, Look{3.0f * Pi / 4.0f + 0.1f, 2}})
            {
                // The pitch looks down in every case, and the facing still follows from the yaw
                // alone.
                Placer placer(l.Yaw, -0.5f);
                Game::BlockPlacement placed = cube->GetPlacement(nullptr, &placer.miner, 0, Hit(4));
                // The data starts at bit 14, so facing 2 adds 2 << 14 = 32768. The value passed in
                // is 0: the content comes from the cube itself, and light and the other data bits
                // stay clear.
                EXPECT_EQ(placed.Value, cube->BlockIndex + (l.Facing << 14)) << l.Yaw;
                EXPECT_EQ(placed.CellFace.Face, 4);
                EXPECT_EQ(placed.CellFace.Y, 70);
            }
        }
    }

    TEST_F(FacingCubeBlocksTest, SixFacingCubeFacesBackAtThePlacerInAnyDirection)
    {
        // The facing is the low three bits: 0x3FFFD ends in binary 101, which is 5.
        EXPECT_EQ(SixFacingCubeBlock::GetFacing(0x3FFFD), 5);
        EXPECT_EQ(SixFacingCubeBlock::SetFacing(0x18, 3), 0x1B);
        // A facing too large is cut to three bits, 12 & 7 = 4, and cannot spill into the flags
        // 0x18 above it.
        EXPECT_EQ(SixFacingCubeBlock::SetFacing(0x1F, 12), 0x1C);
        EXPECT_TRUE(SixFacingCubeBlock::GetFirstFlag(8));
        // The first flag is bit 3, the only one of the low five bits that is clear in 0x17; the
        // second flag is bit 4.
        EXPECT_FALSE(SixFacingCubeBlock::GetFirstFlag(0x17));
        EXPECT_EQ(SixFacingCubeBlock::SetFirstFlag(3, true), 11);
        EXPECT_EQ(SixFacingCubeBlock::SetFirstFlag(0x1F, false), 0x17);
        EXPECT_TRUE(SixFacingCubeBlock::GetSecondFlag(16));
        EXPECT_EQ(SixFacingCubeBlock::SetSecondFlag(0x0F, true), 0x1F);
        EXPECT_EQ(SixFacingCubeBlock::SetSecondFlag(0x1F, false), 0x0F);

        auto& cube = Block<SixFacingCubeBlock>();
        EXPECT_EQ(cube.BlockIndex, 216);
        // Runs past the six faces to all eight values the three bits can hold; for 6 and 7 each
        // face is expected to show OtherSlot.
        for (int facing = 0; facing < 8; ++facing)
            for (int face = 0; face < 6; ++face)
            {
                // The flags change nothing of the look; facings 6 and 7 name no face.
                const int data =
                    SixFacingCubeBlock::SetSecondFlag(SixFacingCubeBlock::SetFirstFlag(facing, true), true);
                EXPECT_EQ(cube.GetAtlasSlotOfFace(face, CellValue::Make(216, 0, data)),
                          face == facing ? SixFacingCubeBlock::FrontSlot : SixFacingCubeBlock::OtherSlot);
            }

        struct Look
        {
            Vector3 Direction;
            int Facing;
        };
        // The axis with the largest part wins and the front looks back along it: (0.6, -0.8, 0) is
        // mostly down, so the top, 4. X and Z equal at 0.7 go to Z, and a zero direction gives 0.
        for (const Look& l : {Look{Vector3(0, -1, 0), 4}, Look{Vector3(0, 1, 0), 5}, Look{Vector3(1, 0, 0), 3},
                              Look{Vector3(-1, 0, 0), 1}, Look{Vector3(0, 0, 1), 2}, Look{Vector3(0, 0, -1), 0},
                              Look{Vector3(0.6f, -0.8f, 0.0f), 4}, Look{Vector3(0.7f, 0.0f, -0.7f), 0},
                              Look{Vector3(0.0f, 0.0f, 0.0f), 0}})
            EXPECT_EQ(SixFacingCubeBlock::FacingTowardsViewer(l.Direction), l.Facing)
                << l.Direction.X << " " << l.Direction.Y << " " << l.Direction.Z;

        // Looking steeply down places the front on top, with the flags clear.
        Placer down(0.3f, -1.4f);
        // The value passed in carries both flags (0x18), yet the placed data is 4 alone, so
        // nothing of the old data is taken over.
        Game::BlockPlacement placed = cube.GetPlacement(nullptr, &down.miner, CellValue::Make(216, 0, 0x18), Hit(4));
        EXPECT_EQ(placed.Value, CellValue::Make(216, 0, 4));
        Placer level(Pi / 2.0f, 0.0f);
        // The hit face is 2 but the facing comes out as 1: the look along -X decides, not the face
        // that was hit.
        EXPECT_EQ(cube.GetPlacement(nullptr, &level.miner, 0, Hit(2)).Value, CellValue::Make(216, 0, 1));
    }
} // namespace FacingCubeBlocksTests
