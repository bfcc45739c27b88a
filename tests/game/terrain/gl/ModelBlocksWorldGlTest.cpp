// Half blocks, stairs and the plain model blocks standing in a generated world: what the mesher
// makes of them next to real neighbours, and a small scene of them drawn through the terrain
// renderer (saved as model_blocks_scene.png and model_blocks_scene_above.png in the working folder);
// fences and walls that join their neighbours as they are built, with the facing cubes, wall models
// and leaf canopies beside them (fences_and_walls_scene.png and fences_and_walls_scene_above.png).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/cubes/FacingCubeBlocks.h"
#include "game/blocks/models/ConnectingPostBlocks.h"
#include "game/blocks/models/HalfBlockBase.h"
#include "game/blocks/models/PlainModelBlocks.h"
#include "game/blocks/models/RaisedTintedLayerBlock.h"
#include "game/blocks/models/StairBlockBase.h"
#include "game/blocks/models/WallMountedModelBlock.h"
#include "game/generation/ContentGenerator.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/terrain/gl/BlockWorldGlTest.h"

namespace ModelBlocksWorldGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Granite = 3;
        constexpr int Planks = 5;
        const int Half = HalfBlock24Slot3Content::Index;
        const int Stair = StairBlock24Slot::Index;
        const int BrickStair = StairBlock23Slot::Index;
        const int MarbleHalf = HalfBlock51Slot68Content::Index;

        class ModelBlocksWorldGlTest : public GameTests::BlockWorldGlTest
        {
        };
    } // namespace

    TEST_F(ModelBlocksWorldGlTest, ModelBlocksAreMeshedAgainstTheirNeighboursAndDrawn)
    {
        // A plank floor in the air above the highest ground, the blocks on it.
        const Engine::Point3 origin = SceneOrigin();
        const int x0 = origin.X, z0 = origin.Z, y0 = origin.Y;
        GameTests::TestCamera camera(0, Vector3(x0 + 3.5f, y0 + 3.5f, z0 - 3.5f),
                                     Vector3(x0 + 3.5f, y0 + 0.5f, z0 + 2.5f), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / Height);
        FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 8, z0 + 6);
        Floor(x0 - 1, z0 - 1, x0 + 8, z0 + 6, y0, CellValue::Make(Planks, 0, 0));
        const int y = y0 + 1;

        // A straight stair: its bottom lies on the floor and its back faces -Z.
        Set(x0, y, z0 + 2, CellValue::Make(Stair, 0, 0));
        int open = Opaque(x0, y, z0 + 2);
        // The 8 quarter faces of its bottom are hidden by the floor; the rest is drawn.
        auto& stairs = dynamic_cast<StairBlockBase&>(*BlockRegistry::GetBlocks()[static_cast<std::size_t>(Stair)]);
        EXPECT_EQ(open, stairs.StairMeshes[0].Indices.Count() / 3 - 8);
        // A wall behind it hides its whole back (four quarter faces), a block in front the low half of
        // its front (two).
        Set(x0, y, z0 + 1, CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(Opaque(x0, y, z0 + 2), open - 8);
        Set(x0, y, z0 + 3, CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(Opaque(x0, y, z0 + 2), open - 12);
        // The cube in front shows its face towards the stair's open front, the wall behind hides its own.
        std::vector<int> front = Emitted(x0, y, z0 + 3);
        std::vector<int> wall = Emitted(x0, y, z0 + 1);
        EXPECT_GT(front[2], 0) << "the -Z face of the cube in front of the step";
        EXPECT_EQ(wall[0], 0) << "the +Z face of the cube behind the raised back";
        Set(x0, y, z0 + 1, 0);
        Set(x0, y, z0 + 3, 0);

        // A lower half on the floor: the floor hides its bottom, a cube beside it the half of that side
        // it covers, while the cube keeps its own face towards the half.
        auto& halves = dynamic_cast<HalfBlockBase&>(*BlockRegistry::GetBlocks()[static_cast<std::size_t>(Half)]);
        Set(x0 + 2, y, z0 + 2, CellValue::Make(Half, 0, 0));
        int lowerHalf = Opaque(x0 + 2, y, z0 + 2);
        EXPECT_EQ(lowerHalf, halves.HalfMeshes[0].Indices.Count() / 3 - 8);
        Set(x0 + 3, y, z0 + 2, CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(Opaque(x0 + 2, y, z0 + 2), lowerHalf - 4);
        EXPECT_GT(Emitted(x0 + 3, y, z0 + 2)[3], 0) << "the cube's -X face next to the half shows";
        Set(x0 + 3, y, z0 + 2, 0);
        // An upper half under a cube: the cube hides the half's top and the half the cube's bottom;
        // the lower half below leaves the upper half's bottom drawn.
        Set(x0 + 2, y + 2, z0 + 2, CellValue::Make(Granite, 0, 0));
        int cubeOverAir = Opaque(x0 + 2, y + 2, z0 + 2);
        Set(x0 + 2, y + 1, z0 + 2, CellValue::Make(Half, 0, 1));
        EXPECT_EQ(Opaque(x0 + 2, y + 1, z0 + 2), halves.HalfMeshes[1].Indices.Count() / 3 - 8);
        EXPECT_EQ(Opaque(x0 + 2, y + 2, z0 + 2), cubeOverAir - 2);

        // The cabinet draws whole into the cut-out subset, and a value outside its facings draws nothing.
        Set(x0 + 7, y, z0 + 4, CellValue::Make(CabinetBlock::Index, 0, 2));
        std::vector<int> cabinet = Emitted(x0 + 7, y, z0 + 4);
        EXPECT_EQ(cabinet[5], 12);
        EXPECT_EQ(cabinet[4], 0);
        Set(x0 + 7, y, z0 + 4, CellValue::Make(CabinetBlock::Index, 0, 5));
        EXPECT_EQ(Emitted(x0 + 7, y, z0 + 4)[5], 0);
        Set(x0 + 7, y, z0 + 4, CellValue::Make(CabinetBlock::Index, 0, 2));
        // An item-only block adds nothing.
        Set(x0 + 7, y, z0 + 2, CellValue::Make(SingleMeshItemABlock::Index, 0, 0));
        std::vector<int> item = Emitted(x0 + 7, y, z0 + 2);
        EXPECT_EQ(std::count(item.begin(), item.end(), 0), static_cast<long>(item.size()));
        Set(x0 + 7, y, z0 + 2, CellValue::Make(CentredModelBlock::Index, 0, 0));

        // The rest of the scene: stairs in each turn along the front, painted ones, a corner pair, an
        // upside-down stair under a beam and a painted upper half.
        for (int r = 0; r < 4; ++r)
            Set(x0 + 1 + r, y, z0, CellValue::Make(Stair, 0, r));
        Set(x0 + 5, y, z0, CellValue::Make(BrickStair, 0, StairBlockBase::SetColour(0, 3)));
        Set(x0 + 6, y, z0, CellValue::Make(BrickStair, 0, 0));
        Set(x0 + 4, y, z0 + 2, CellValue::Make(Stair, 0, StairBlockBase::SetShape(0, 1)));
        Set(x0 + 5, y, z0 + 2, CellValue::Make(Stair, 0, StairBlockBase::SetShape(0, 2)));
        for (int x = x0 + 4; x <= x0 + 6; ++x)
            Set(x, y + 2, z0 + 4, CellValue::Make(Granite, 0, 0));
        Set(x0 + 5, y + 1, z0 + 4, CellValue::Make(Stair, 0, 4 | 2));
        Set(x0 + 1, y, z0 + 4, CellValue::Make(MarbleHalf, 0, HalfBlockBase::SetColour(1, 6)));
        Set(x0, y, z0 + 4, CellValue::Make(MarbleHalf, 0, 0));

        auto image = FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 8, z0 + 6);
        {
            std::ofstream out("model_blocks_scene.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        // The same scene from above the far corner, where the stairs' steps and corners show.
        {
            GameTests::TestCamera above(0, Vector3(x0 - 1.5f, y0 + 6.0f, z0 + 8.0f),
                                        Vector3(x0 + 3.0f, y0 + 0.5f, z0 + 1.5f), Vector3(0, 1, 0), 1.0f,
                                        static_cast<float>(Width) / Height);
            auto view = Frame(above);
            std::ofstream out("model_blocks_scene_above.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*view, out, Engine::ImageFileFormat::Png, false);
        }
        // The blocks are drawn where they stand: the middle of the straight stairs' fronts is no sky.
        for (int r = 0; r < 4; ++r)
        {
            Engine::Vector2 p =
                camera.ToPixel(Vector3(x0 + 1.5f + r, y + 0.25f, static_cast<float>(z0)), Width, Height);
            Color c = image->GetPixel(static_cast<int>(p.X), static_cast<int>(p.Y));
            EXPECT_NE(c, SkyColor) << r;
        }
        // The painted brick stair is tinted by its palette colour: it differs from its unpainted twin.
        Engine::Vector2 painted = camera.ToPixel(Vector3(x0 + 5.5f, y + 0.25f, static_cast<float>(z0)), Width, Height);
        Engine::Vector2 plain = camera.ToPixel(Vector3(x0 + 6.5f, y + 0.25f, static_cast<float>(z0)), Width, Height);
        EXPECT_NE(image->GetPixel(static_cast<int>(painted.X), static_cast<int>(painted.Y)),
                  image->GetPixel(static_cast<int>(plain.X), static_cast<int>(plain.Y)));
    }

    TEST_F(ModelBlocksWorldGlTest, FencesAndWallsJoinTheirNeighboursAsTheyAreBuilt)
    {
        const Engine::Point3 origin = SceneOrigin();
        const int x0 = origin.X, z0 = origin.Z, y0 = origin.Y;
        GameTests::TestCamera camera(0, Vector3(x0 + 3.5f, y0 + 3.8f, z0 - 3.0f),
                                     Vector3(x0 + 3.5f, y0 + 0.8f, z0 + 2.5f), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / Height);
        FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 8, z0 + 6);
        // Clear the air between the camera and the scene of the crowns of nearby trees.
        for (int clear = y0 + 1; clear <= y0 + 8; ++clear)
            Floor(x0 - 3, z0 - 6, x0 + 10, z0 + 7, clear, 0);
        Floor(x0 - 1, z0 - 1, x0 + 8, z0 + 6, y0, CellValue::Make(Planks, 0, 0));
        const int y = y0 + 1;
        const int fence = ConnectingPostABlock::Index, railing = ConnectingPostBBlock::Index;
        const int wall = ConnectingPostCBlock::Index, brickWall = ConnectingPostDBlock::Index;
        // The connections of a post once the terrain has told the neighbours of the changed cells (as
        // its update does each frame; a post changed by that is a changed cell in turn).
        auto connections = [&](int x, int z)
        {
            terrainSubsystem->ProcessModifiedCells();
            terrainSubsystem->ProcessModifiedCells();
            return ConnectingPostBlockBase::GetConnections(CellValue::Data(terrain->ReadCell(x, y, z)));
        };

        // A run of fence along +X: each post joins the ones beside it, the ends only inwards.
        for (int x = x0; x <= x0 + 3; ++x)
            Set(x, y, z0 + 1, CellValue::Make(fence, 0, 0));
        EXPECT_EQ(connections(x0, z0 + 1), 0b0001);
        EXPECT_EQ(connections(x0 + 1, z0 + 1), 0b0011);
        EXPECT_EQ(connections(x0 + 3, z0 + 1), 0b0010);
        // A granite block beside the fence's end is not joined; a wall beside it joins both.
        Set(x0 + 4, y, z0 + 1, CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(connections(x0 + 3, z0 + 1), 0b0010);
        Set(x0 + 4, y, z0 + 2, CellValue::Make(wall, 0, 0));
        EXPECT_EQ(connections(x0 + 4, z0 + 2), 0b1000) << "the granite block on -Z";
        Set(x0 + 3, y, z0 + 2, CellValue::Make(railing, 0, 0));
        EXPECT_EQ(connections(x0 + 3, z0 + 2), 0b1001) << "the wall on +X and the fence on -Z";
        EXPECT_EQ(connections(x0 + 4, z0 + 2), 0b1010);
        EXPECT_EQ(connections(x0 + 3, z0 + 1), 0b0110);
        // Taking the railing away again unjoins its neighbours; painting a post keeps its joins.
        Set(x0 + 3, y, z0 + 2, 0);
        EXPECT_EQ(connections(x0 + 3, z0 + 1), 0b0010);
        EXPECT_EQ(connections(x0 + 4, z0 + 2), 0b1000);
        auto& fenceBlock = dynamic_cast<ConnectingPostBlockBase&>(*BlockRegistry::Block(fence));
        Set(x0 + 1, y, z0 + 1, fenceBlock.Paint(terrainSubsystem, terrain->ReadCell(x0 + 1, y, z0 + 1), 4));
        EXPECT_EQ(connections(x0 + 1, z0 + 1), 0b0011);
        EXPECT_EQ(fenceBlock.GetPaintColor(terrain->ReadCell(x0 + 1, y, z0 + 1)), 4);
        // A joined post emits its rails: more than the post alone.
        EXPECT_GT(Opaque(x0 + 1, y, z0 + 1), Opaque(x0, y, z0 + 1));

        // A stone brick wall around a corner, a painted railing, the facing cubes, a painting and a
        // shield on the granite block's sides, and leaf canopies over the back.
        for (int z = z0 + 3; z <= z0 + 5; ++z)
            Set(x0 + 6, y, z, CellValue::Make(brickWall, 0, 0));
        Set(x0 + 7, y, z0 + 3, CellValue::Make(brickWall, 0, 0));
        EXPECT_EQ(connections(x0 + 6, z0 + 3), 0b0101);
        Set(x0 + 1, y, z0 + 3, CellValue::Make(railing, 0, ConnectingPostBlockBase::SetColour(0, 9)));
        Set(x0 + 2, y, z0 + 3, CellValue::Make(railing, 0, 0));
        Set(x0, y, z0 + 3, CellValue::Make(ConnectingPostEBlock::Index, 0, 0));
        EXPECT_EQ(connections(x0 + 1, z0 + 3), 0b0011);
        Set(x0, y, z0 + 5, CellValue::Make(CarvedJadeBlock::Index, 0, 2));
        Set(x0 + 1, y, z0 + 5, CellValue::Make(SixFacingCubeBlock::Index, 0, 2));
        Set(x0 + 4, y, z0, CellValue::Make(WallMountedModelABlock::Index, 0, 2));
        Set(x0 + 5, y, z0 + 1, CellValue::Make(WallMountedModelBBlock::Index, 0, 1));
        for (int x = x0 + 2; x <= x0 + 4; ++x)
            Set(x, y + 1, z0 + 5, CellValue::Make(RaisedTintedLayerBlock::Index, 0, 0));

        auto image = FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 8, z0 + 6);
        {
            std::ofstream out("fences_and_walls_scene.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        // The same from above the far side, where the walls' corner and the canopies show.
        {
            GameTests::TestCamera above(0, Vector3(x0 + 3.5f, y0 + 5.0f, z0 + 8.5f),
                                        Vector3(x0 + 3.5f, y0 + 0.5f, z0 + 2.0f), Vector3(0, 1, 0), 1.0f,
                                        static_cast<float>(Width) / Height);
            auto view = Frame(above);
            std::ofstream out("fences_and_walls_scene_above.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*view, out, Engine::ImageFileFormat::Png, false);
        }
        // The blocks show where they stand: the fence's rail between its posts, the painting and the
        // carved stone's front are drawn over the sky and floor.
        auto pixel = [&](const Vector3& p)
        {
            Engine::Vector2 at = camera.ToPixel(p, Width, Height);
            return image->GetPixel(static_cast<int>(at.X), static_cast<int>(at.Y));
        };
        EXPECT_NE(pixel(Vector3(x0 + 2.8f, y + 0.85f, z0 + 1.5f)), pixel(Vector3(x0 + 2.8f, y + 0.3f, z0 + 1.5f)))
            << "the upper rail against the gap below it";
        EXPECT_NE(pixel(Vector3(x0 + 4.5f, y + 0.5f, static_cast<float>(z0) + 0.95f)), SkyColor);
    }

    // The blocks of contents that had only roles, standing in the world: felt in its palette colours, an
    // iron cage on its plank floor, brushwood, a fire bowl and a rope ladder on a wall (saved as
    // role_blocks_scene.png in the working folder).
    TEST_F(ModelBlocksWorldGlTest, FeltCagesBrushwoodFireBowlsAndRopeLaddersStandInTheWorld)
    {
        const Engine::Point3 origin = SceneOrigin();
        const int x0 = origin.X, z0 = origin.Z, y0 = origin.Y;
        GameTests::TestCamera camera(0, Vector3(x0 + 3.5f, y0 + 3.0f, z0 - 3.0f),
                                     Vector3(x0 + 3.5f, y0 + 0.8f, z0 + 2.0f), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / Height);
        FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 8, z0 + 6);
        for (int clear = y0 + 1; clear <= y0 + 8; ++clear)
            Floor(x0 - 3, z0 - 6, x0 + 10, z0 + 7, clear, 0);
        Floor(x0 - 1, z0 - 1, x0 + 8, z0 + 6, y0, CellValue::Make(Planks, 0, 0));
        const int y = y0 + 1;
        Set(x0, y, z0 + 1, CellValue::Make(Contents::Felt, 0, 0));
        Set(x0 + 1, y, z0 + 1, CellValue::Make(Contents::Felt, 0, 5));
        Set(x0 + 2, y, z0 + 1, CellValue::Make(Contents::IronCage, 0, 0));
        Set(x0 + 3, y, z0 + 1, CellValue::Make(Contents::Brushwood, 0, 0));
        Set(x0 + 4, y, z0 + 1, CellValue::Make(Contents::FireBowl, 0, 0));
        Set(x0 + 6, y, z0 + 2, CellValue::Make(Granite, 0, 0));
        Set(x0 + 6, y, z0 + 1, CellValue::Make(Contents::RopeLadder, 0, 0));

        // Felt is an opaque cube; the cage and the brushwood are cut out, the cage with its plank floor
        // as its bottom; the bowl is a small model.
        std::vector<int> felt = Emitted(x0, y, z0 + 1);
        EXPECT_EQ(felt[5], 0);
        EXPECT_GT(std::accumulate(felt.begin(), felt.end(), 0), 0);
        std::vector<int> cage = Emitted(x0 + 2, y, z0 + 1);
        EXPECT_GT(cage[5], 0);
        EXPECT_EQ(BlockRegistry::Block(Contents::IronCage)->GetAtlasSlotOfFace(5, Contents::IronCage), 4);
        EXPECT_GT(Emitted(x0 + 3, y, z0 + 1)[5], 0);
        EXPECT_GT(Opaque(x0 + 4, y, z0 + 1), 0);

        auto image = FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 8, z0 + 6);
        {
            std::ofstream out("role_blocks_scene.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        auto pixel = [&](const Vector3& p)
        {
            Engine::Vector2 at = camera.ToPixel(p, Width, Height);
            return image->GetPixel(static_cast<int>(at.X), static_cast<int>(at.Y));
        };
        // The two felts' fronts differ by their colour; the bowl stands on the floor.
        EXPECT_NE(pixel(Vector3(x0 + 0.5f, y + 0.5f, z0 + 1.0f)), pixel(Vector3(x0 + 1.5f, y + 0.5f, z0 + 1.0f)));
        EXPECT_NE(pixel(Vector3(x0 + 4.5f, y + 0.1f, z0 + 1.3f)), SkyColor);
    }
} // namespace ModelBlocksWorldGlTests
