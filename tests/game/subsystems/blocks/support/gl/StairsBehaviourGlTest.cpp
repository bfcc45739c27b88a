// Stairs meeting at right angles in a whole world (the terrain subsystem needs a GL context): the
// stairs handler turns straight stairs into corners through the terrain's own events. A small scene
// of corners is saved as stair_corners.png in the working folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/StairBlockBase.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/support/StairsBehaviourSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace StairsBehaviourGlTests
{
    using Game::CellValue;
    using Game::StairBlockBase;
    using Game::StairsBehaviourSubsystem;

    namespace
    {
        constexpr int Y = 20;
        const int Stair = Game::StairBlock24Slot::Index;
        const int OtherStair = Game::StairBlock69Slot::Index;

        int StairValue(int rotation, bool upsideDown = false, int shape = 0, int content = Stair)
        {
            return CellValue::Make(
                content, 0, StairBlockBase::SetShape(StairBlockBase::SetIsUpsideDown(rotation, upsideDown), shape));
        }

        class StairsBehaviourGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                names.push_back("StairsBehaviourSubsystem");
                world = GameTests::BuildWorld(names, "data:Worlds/Stairs");
                terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                stairs = world->FindSubsystem<StairsBehaviourSubsystem>(true);
                granite = Game::BlockRegistry::FindByName("GraniteBlock", true)->BlockIndex;
                GameTests::FillFloor(*terrain, 1, Y, CellValue::Make(granite, 0, 0));
                for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
            }

            // A change through the terrain, with its neighbours told.
            void Change(int x, int y, int z, int value)
            {
                terrainSubsystem->ChangeCell(x, y, z, value);
                terrainSubsystem->ProcessModifiedCells();
            }

            StairsBehaviourSubsystem* stairs = nullptr;
            int granite = 0;
        };

        std::string Describe(int value)
        {
            const int data = CellValue::Data(value);
            return "content " + std::to_string(CellValue::Content(value)) + " rotation " +
                   std::to_string(StairBlockBase::GetRotation(data)) + " shape " +
                   std::to_string(StairBlockBase::GetShape(data)) +
                   (StairBlockBase::GetIsUpsideDown(data) ? " hanging" : "");
        }
    } // namespace

    TEST_F(StairsBehaviourGlTest, TheHandlerServesEveryStairContentAndNothingElse)
    {
        std::span<const int> handled = stairs->HandledBlocks();
        std::vector<int> expected;
        for (Game::BlockType* block : Game::BlockRegistry::GetBlocks())
            if (dynamic_cast<StairBlockBase*>(block) && (expected.empty() || expected.back() != block->BlockIndex))
                expected.push_back(block->BlockIndex);
        EXPECT_EQ(std::vector<int>(handled.begin(), handled.end()), expected);
        EXPECT_EQ(expected.size(), 9u);
        // The world's handler registry hands stair cells to it.
        const auto& handlers = terrainSubsystem->BlockBehaviours()->HandlersOf(Stair);
        EXPECT_NE(std::find(handlers.begin(), handlers.end(), stairs), handlers.end());
    }

    TEST_F(StairsBehaviourGlTest, AStraightStairTakesTheCornerItsNeighboursMake)
    {
        // The neighbour is placed first, then the stair at the middle; the front neighbour lies on the
        // stair's raised side (cell face (rotation + 2) mod 4), the back one on its low side.
        enum Where
        {
            Front,
            Back,
        };
        const struct
        {
            int rotation;
            Where where;
            int neighbour;
            int shape;  // the stair's shape afterwards
            int turned; // its rotation afterwards
        } cases[] = {
            // Outer corners made by the stair in front.
            {0, Front, StairValue(1), 1, 1},
            {0, Front, StairValue(3), 1, 0},
            {1, Front, StairValue(0), 1, 1},
            {1, Front, StairValue(2), 1, 2},
            {2, Front, StairValue(1), 1, 2},
            {2, Front, StairValue(3), 1, 3},
            {3, Front, StairValue(0), 1, 0},
            {3, Front, StairValue(2), 1, 3},
            // ... also when that stair is an outer corner itself, or another material.
            {0, Front, StairValue(1, false, 1), 1, 1},
            {2, Front, StairValue(3, false, 0, OtherStair), 1, 3},
            // Inner corners made by the stair behind, straight or itself an inner corner.
            {0, Back, StairValue(1), 2, 1},
            {0, Back, StairValue(3), 2, 0},
            {0, Back, StairValue(2, false, 2), 2, 1},
            {0, Back, StairValue(3, false, 2), 2, 0},
            {1, Back, StairValue(0), 2, 1},
            {1, Back, StairValue(2), 2, 2},
            {1, Back, StairValue(3, false, 2), 2, 2},
            {1, Back, StairValue(0, false, 2), 2, 1},
            {2, Back, StairValue(1), 2, 2},
            {2, Back, StairValue(3), 2, 3},
            {2, Back, StairValue(0, false, 2), 2, 3},
            {2, Back, StairValue(1, false, 2), 2, 2},
            {3, Back, StairValue(0), 2, 0},
            {3, Back, StairValue(2), 2, 3},
            {3, Back, StairValue(2, false, 2), 2, 3},
            {3, Back, StairValue(1, false, 2), 2, 0},
            {1, Back, StairValue(2, false, 0, OtherStair), 2, 2},
            // No corner: parallel or opposite stairs, an inner corner in front, an outer corner behind,
            // a stair hanging the other way up, and no stair at all.
            {0, Front, StairValue(0), 0, 0},
            {0, Front, StairValue(2), 0, 0},
            {0, Front, StairValue(1, false, 2), 0, 0},
            {0, Back, StairValue(0), 0, 0},
            {0, Back, StairValue(2), 0, 0},
            {0, Back, StairValue(1, false, 1), 0, 0},
            {1, Back, StairValue(3, false, 0), 0, 1},
            {0, Front, StairValue(1, true), 0, 0},
            {0, Back, StairValue(1, true), 0, 0},
            {3, Front, CellValue::Make(3, 0, 0), 0, 3},
        };
        for (std::size_t i = 0; i < std::size(cases); ++i)
        {
            const auto& c = cases[i];
            // Each case in a place of its own, four cells apart.
            const int x = -12 + 4 * static_cast<int>(i % 10), z = -12 + 4 * static_cast<int>(i / 10);
            // A hanging pair shapes like an upright one.
            const bool hanging = i % 5 == 4 && CellValue::Content(c.neighbour) != 3;
            const int neighbour =
                hanging ? CellValue::WithData(c.neighbour, CellValue::Data(c.neighbour) ^ 4) : c.neighbour;
            const Engine::Point3 d = StairBlockBase::GetBackDirection(c.rotation);
            const int sign = c.where == Front ? 1 : -1;
            Change(x + sign * d.X, Y, z + sign * d.Z, neighbour);
            const int before = terrain->ChunkAtCell(x, z)->ModificationCounter;
            Change(x, Y, z,
                   CellValue::Make(Stair, 0, StairBlockBase::SetColour(StairValue(c.rotation, hanging) >> 14, 5)));
            const int value = terrain->ReadCell(x, Y, z);
            const std::string what = "stair " + std::to_string(c.rotation) + (hanging ? " hanging" : "") +
                                     (c.where == Front ? ", front " : ", back ") + Describe(neighbour);
            const int data = CellValue::Data(value);
            EXPECT_EQ(CellValue::Content(value), Stair) << what;
            EXPECT_EQ(StairBlockBase::GetShape(data), c.shape) << what;
            EXPECT_EQ(StairBlockBase::GetRotation(data), c.turned) << what;
            // Placing counts one change and reshaping one more; paint and the hanging bit stay.
            EXPECT_EQ(terrain->ChunkAtCell(x, z)->ModificationCounter - before, c.shape == 0 ? 1 : 2) << what;
            EXPECT_EQ(StairBlockBase::GetColour(data), 5) << what;
            EXPECT_EQ(StairBlockBase::GetIsUpsideDown(data), hanging) << what;
        }
    }

    TEST_F(StairsBehaviourGlTest, OnlyTheFrontDecidesWhenItIsAStairAndCornersNeverChangeAgain)
    {
        // The stair in front hangs the other way up: no corner, though the one behind would make one.
        Change(4, Y, 3, StairValue(1, true));
        Change(4, Y, 5, StairValue(1));
        Change(4, Y, 4, StairValue(0));
        EXPECT_EQ(terrain->ReadCell(4, Y, 4), StairValue(0));
        // Without the stair in front, the one behind makes its inner corner as soon as the front changes.
        Change(4, Y, 3, 0);
        EXPECT_EQ(terrain->ReadCell(4, Y, 4), StairValue(1, false, 2));
        // A corner keeps its shape whatever its neighbours become.
        Change(4, Y, 3, StairValue(3));
        Change(4, Y, 5, StairValue(2));
        EXPECT_EQ(terrain->ReadCell(4, Y, 4), StairValue(1, false, 2));
        // A cell that is no stair is never touched, even with stairs around it.
        Change(8, Y, 4, CellValue::Make(granite, 0, 1));
        Change(8, Y, 3, StairValue(1));
        stairs->UpdateShape(terrain->ReadCell(8, Y, 4), 8, Y, 4, true);
        EXPECT_EQ(terrain->ReadCell(8, Y, 4), CellValue::Make(granite, 0, 1));
    }

    TEST_F(StairsBehaviourGlTest, GeneratedStairsAreShapedWithoutCountingAModification)
    {
        // As a chunk's generation leaves them, written without events.
        terrain->WriteCellUnchecked(10, Y, 11, StairValue(3));
        terrain->WriteCellUnchecked(10, Y, 10, StairValue(2));
        Game::TerrainChunk& chunk = *terrain->ChunkAtCell(10, 10);
        const int before = chunk.ModificationCounter;
        stairs->OnBlockGenerated(StairValue(2), 10, Y, 10, false);
        EXPECT_EQ(terrain->ReadCell(10, Y, 10), StairValue(3, false, 1));
        EXPECT_EQ(chunk.ModificationCounter, before);
    }

    TEST_F(StairsBehaviourGlTest, CornersJoinTheRaisedHalvesOfTheirNeighbours)
    {
        // A square ring of plank stairs climbing inwards on the granite floor, with outer corners at its
        // four corners, and beside it a pair that makes an inner corner; drawn.
        const int x0 = 4, z0 = 12;
        // The sides of the ring (rotation: the low side faces outwards).
        for (int i = 1; i <= 2; ++i)
        {
            Change(x0 + i, Y, z0, StairValue(2, false, 0, OtherStair));     // low side -Z
            Change(x0 + i, Y, z0 + 3, StairValue(0, false, 0, OtherStair)); // low side +Z
            Change(x0, Y, z0 + i, StairValue(3, false, 0, OtherStair));     // low side -X
            Change(x0 + 3, Y, z0 + i, StairValue(1, false, 0, OtherStair)); // low side +X
        }
        // The four corners, placed last, each meet two sides.
        const int corners[4][3] = {{x0, z0, 2}, {x0 + 3, z0, 2}, {x0, z0 + 3, 0}, {x0 + 3, z0 + 3, 0}};
        for (const auto& c : corners)
            Change(c[0], Y, c[1], StairValue(c[2], false, 0, OtherStair));
        for (const auto& c : corners)
            EXPECT_EQ(StairBlockBase::GetShape(CellValue::Data(terrain->ReadCell(c[0], Y, c[1]))), 1)
                << c[0] << ", " << c[1];
        // Two stairs climbing the same way, the second turned against the first's low side: an inner corner.
        Change(x0 + 6, Y, z0 + 1, StairValue(0, false, 0, OtherStair));
        Change(x0 + 6, Y, z0 + 2, StairValue(1, false, 0, OtherStair));
        EXPECT_EQ(StairBlockBase::GetShape(CellValue::Data(terrain->ReadCell(x0 + 6, Y, z0 + 1))), 2);

        const Engine::Color sky(120, 160, 220, 255);
        GameTests::PlainSky(*world->FindSubsystem<Game::SkySubsystem>(true), sky);
        constexpr int Size = 256;
        auto target = std::make_shared<Engine::RenderTarget>(Size, Size, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        GameTests::TestCamera camera(0, Engine::Vector3(x0 + 3.5f, Y + 3.0f, z0 - 1.5f),
                                     Engine::Vector3(x0 + 3.5f, Y, z0 + 2.0f), Engine::Vector3(0, 1, 0));
        std::shared_ptr<Engine::Image> image;
        for (int frame = 0; frame < 600 && terrain->ChunkAtCell(x0, z0)->State < 9; ++frame)
            image = TerrainFrame(camera, target, sky);
        for (int frame = 0; frame < 30; ++frame)
            image = TerrainFrame(camera, target, sky);
        target->Dispose();
        ASSERT_EQ(terrain->ChunkAtCell(x0, z0)->State, 9);
        {
            std::ofstream out("stair_corners.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        // The raised quarter of the near corner is drawn.
        const Engine::Vector2 top = camera.ToPixel(Engine::Vector3(x0 + 0.75f, Y + 1.0f, z0 + 0.75f), Size, Size);
        EXPECT_NE(image->GetPixel(static_cast<int>(top.X), static_cast<int>(top.Y)), sky);
    }
} // namespace StairsBehaviourGlTests
