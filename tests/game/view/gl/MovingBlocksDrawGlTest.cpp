// The drawing of moving block sets, on terrain written cell by cell over a granite floor up to y 4:
// a falling column is drawn between the cells it falls through (saved as falling_column.png in the
// working folder), a set beside a wall is shaded by it as its blocks would be in place (saved as
// set_beside_wall.png) while the placeholders that carry the wall's shade never reach the world, its
// mesh is built again only when it enters another cell, a removed set is drawn for four more frames,
// a frame stops taking sets after 20000 vertices, and a set out of sight is neither meshed nor copied.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/ShadowPlaceholderBlock.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/subsystems/blocks/support/FallingBlockBehaviourSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/SingleSubsetGeometry.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/view/MovingBlocksSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/TestCamera.h"

namespace MovingBlocksDrawGlTests
{
    using Engine::Point3;
    using Engine::Vector3;
    using Game::CellValue;
    using Game::MovingBlock;
    using Game::MovingBlockSet;

    namespace
    {
        constexpr int Sand = 7;
        constexpr int Gravel = 6;
        constexpr int Floor = 4;
        constexpr int Width = 160;
        constexpr int Height = 240;

        class MovingBlocksDrawGlTest : public GameTests::BodyWorldTest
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
                for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                // Daylight in the air above the floor.
                Fill(-32, Floor + 1, -32, 31, 40, 31, CellValue::Make(0, 15, 0));
                falling = world->FindSubsystem<Game::FallingBlockBehaviourSubsystem>(true);
                moving = world->FindSubsystem<Game::MovingBlocksSubsystem>(true);
                auto* sky = world->FindSubsystem<Game::SkySubsystem>(true);
                sky->ViewFogColor(clear);
                sky->FogYMultiplier(1.0f);
                sky->ViewHazeStart(1000.0f);
                sky->ViewHazeDensity(0.001f);
                sky->ViewFogDensity(0.0f);
            }

            void Frame()
            {
                Step();
                moving->Update(1.0f / 60.0f);
                terrainSubsystem->ProcessModifiedCells();
            }

            // The set's frame alone, on the clear colour.
            std::shared_ptr<Engine::Image> DrawSets(GameTests::TestCamera& camera, int width = Width,
                                                    int height = Height)
            {
                auto target = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                                     Engine::DepthFormat::Depth16);
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(clear, 1.0f);
                moving->Draw(camera, 10);
                auto image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                return image;
            }

            // Rows of the picture holding anything but the clear colour: first and last.
            std::pair<int, int> DrawnRows(const Engine::Image& image) const
            {
                int first = -1, last = -1;
                for (int y = 0; y < Height; ++y)
                    for (int x = 0; x < Width; ++x)
                        if (image.GetPixel(x, y) != clear)
                        {
                            if (first < 0)
                                first = y;
                            last = y;
                            break;
                        }
                return {first, last};
            }

            // A set of single blocks two cells apart on a 15 x 15 grid: every block shows its six faces.
            static std::vector<MovingBlock> Grid(int value)
            {
                std::vector<MovingBlock> blocks;
                for (int x = 0; x < 15; ++x)
                    for (int z = 0; z < 15; ++z)
                        blocks.push_back(MovingBlock{Point3(2 * x, 0, 2 * z), value});
                return blocks;
            }

            void SavePicture(const Engine::Image& image, const std::string& name) const
            {
                std::ofstream out(name, std::ios::binary | std::ios::trunc);
                Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
            }

            // A wall of the value in the plane x = 1, from the floor up to y 9 and from z -3 to 3.
            void BuildWall(int value) { Fill(1, Floor + 1, -3, 1, 9, 3, value); }

            // A column of gravel under sand.
            static std::vector<MovingBlock> Column()
            {
                return {MovingBlock{Point3(0, 0, 0), CellValue::Make(Gravel, 0, 0)},
                        MovingBlock{Point3(0, 1, 0), CellValue::Make(Sand, 0, 0)}};
            }

            // The faces of a mesh, each a quad of four vertices: its corners (position moved by the
            // offset, and texture) in the order emitted, and their colours.
            using Corner = std::tuple<float, float, float, int, int>;
            using Quad = std::array<Corner, 4>;
            static std::map<Quad, std::array<std::uint32_t, 4>> Quads(const Game::TerrainGeometrySubset& subset,
                                                                      const Vector3& offset)
            {
                std::map<Quad, std::array<std::uint32_t, 4>> result;
                for (int i = 0; i + 3 < subset.Vertices->Count(); i += 4)
                {
                    Quad quad;
                    std::array<std::uint32_t, 4> colours;
                    for (int k = 0; k < 4; ++k)
                    {
                        const Game::TerrainVertex& v = (*subset.Vertices)[i + k];
                        quad[static_cast<std::size_t>(k)] =
                            Corner(v.X + offset.X, v.Y + offset.Y, v.Z + offset.Z, v.Tx, v.Ty);
                        colours[static_cast<std::size_t>(k)] = v.Color;
                    }
                    result.emplace(quad, colours);
                }
                return result;
            }

            // The mean brightness (R + G + B) of the pixels within three of the pixel where the point lands.
            static float Brightness(const Engine::Image& image, const GameTests::TestCamera& camera, const Vector3& p)
            {
                Engine::Vector2 centre = camera.ToPixel(p, image.Width, image.Height);
                float sum = 0.0f;
                int n = 0;
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx)
                    {
                        Engine::Color c =
                            image.GetPixel(static_cast<int>(centre.X) + dx, static_cast<int>(centre.Y) + dy);
                        sum += static_cast<float>(c.R() + c.G() + c.B());
                        ++n;
                    }
                return sum / static_cast<float>(n);
            }

            const Engine::Color clear{40, 60, 90, 255};
            Game::FallingBlockBehaviourSubsystem* falling = nullptr;
            Game::MovingBlocksSubsystem* moving = nullptr;
        };
    } // namespace

    TEST_F(MovingBlocksDrawGlTest, AFallingColumnIsDrawnBetweenTheCellsItFallsThrough)
    {
        terrain->WriteCellUnchecked(0, 20, 0, CellValue::Make(Gravel, 15, 0));
        terrain->WriteCellUnchecked(0, 21, 0, CellValue::Make(Sand, 15, 0));
        ASSERT_TRUE(falling->TryToFall(Point3(0, 20, 0)));
        ASSERT_EQ(moving->MovingBlockSets().size(), 1u);
        MovingBlockSet& set = *moving->MovingBlockSets()[0];
        // Falling until the column's foot is half way through a cell.
        for (int i = 0; i < 300 && !(set.Position.Y < 14.0f && set.Position.Y - std::floor(set.Position.Y) > 0.3f &&
                                     set.Position.Y - std::floor(set.Position.Y) < 0.7f);
             ++i)
            Frame();
        const float foot = set.Position.Y;
        ASSERT_LT(foot, 14.0f);
        ASSERT_GT(foot, Floor + 2.0f);
        // Seen from the side, level with the column's middle: the column spans the rows of [foot, foot + 2].
        GameTests::TestCamera camera(0, Vector3(0.5f, foot + 1.0f, 6.0f), Vector3(0.5f, foot + 1.0f, 0.5f),
                                     Vector3(0, 1, 0), 1.0f, static_cast<float>(Width) / Height);
        auto image = DrawSets(camera);
        SavePicture(*image, "falling_column.png");
        auto [first, last] = DrawnRows(*image);
        ASSERT_GE(first, 0) << "the falling column is drawn";
        // The column (2 cells tall, its front 5 cells away) fills about 2 / (2 * 5 * tan(0.5)) of the
        // height, centred.
        float expected = 2.0f / (2.0f * 5.0f * std::tan(0.5f)) * Height;
        EXPECT_NEAR(static_cast<float>(last - first + 1), expected, 0.1f * expected);
        EXPECT_NEAR(0.5f * static_cast<float>(first + last), 0.5f * Height, 3.0f);
        // Lit by the daylight around it: the sand and gravel are bright, not black.
        Engine::Color middle = image->GetPixel(Width / 2, (first + last) / 2);
        EXPECT_GT(middle.R() + middle.G() + middle.B(), 200);
        // After landing the blocks are terrain again and the removed set fades out of the frames.
        for (int i = 0; i < 600 && !moving->MovingBlockSets().empty(); ++i)
            Frame();
        EXPECT_EQ(terrain->ReadCellContent(0, Floor + 1, 0), Gravel);
        for (int i = 0; i < 5; ++i)
            DrawSets(camera);
        EXPECT_TRUE(moving->RemovedSets().empty());
    }

    TEST_F(MovingBlocksDrawGlTest, ASetBesideAWallIsDarkerOnThatSideThanOneInTheOpen)
    {
        BuildWall(CellValue::Make(GameTests::Granite, 0, 0));
        MovingBlockSet* beside =
            moving->AddMovingBlockSet(Vector3(0, 6, 0), Vector3(0, 6, 0), Column(), "wall", std::any());
        MovingBlockSet* open =
            moving->AddMovingBlockSet(Vector3(-4, 6, 0), Vector3(-4, 6, 0), Column(), "open", std::any());
        // From above the open side, looking at the tops and the fronts of both columns.
        GameTests::TestCamera camera(0, Vector3(-1.5f, 11.0f, 5.5f), Vector3(-1.5f, 7.0f, 0.5f), Vector3(0, 1, 0), 1.0f,
                                     480.0f / 320.0f);
        auto image = DrawSets(camera, 480, 320);
        SavePicture(*image, "set_beside_wall.png");
        // Against the same spots of the open column's top: darker by the wall, much less so on the far side.
        auto ratio = [&](const Vector3& spot) {
            return Brightness(*image, camera, beside->Position + spot) /
                   Brightness(*image, camera, open->Position + spot);
        };
        const float nearWall = ratio(Vector3(0.8f, 2.0f, 0.5f));
        EXPECT_LT(nearWall, 0.95f);
        EXPECT_GT(ratio(Vector3(0.2f, 2.0f, 0.5f)), nearWall + 0.03f);
    }

    TEST_F(MovingBlocksDrawGlTest, ASetIsShadedByTheCellsBesideItAsItsBlocksWouldBeInPlace)
    {
        // The wall's cells: dark granite, which hides the column's faces towards it in place, and oak
        // leaves that let light through, in leaf (full shade) and bare (a third of it, too little to
        // darken anything).
        constexpr int Oak = 12;
        const struct
        {
            const char* Name;
            int Wall;
            std::size_t HiddenFaces;
            bool Darkens;
        } cases[]{
            {"granite", CellValue::Make(GameTests::Granite, 0, 0), 2, true},
            {"leaves", CellValue::Make(Oak, 15, Game::SeasonalTintedCubeBlock::SetState(0, 0)), 0, true},
            {"bare twigs", CellValue::Make(Oak, 15, Game::SeasonalTintedCubeBlock::SetState(0, 2)), 0, false},
        };
        GameTests::TestCamera camera(0, Vector3(-1.5f, 11.0f, 5.5f), Vector3(-1.5f, 7.0f, 0.5f), Vector3(0, 1, 0));
        Game::TerrainMesher mesher(terrain, terrainSubsystem, nullptr, nullptr, nullptr, nullptr);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.Name);
            while (!moving->MovingBlockSets().empty())
                moving->RemoveMovingBlockSet(moving->MovingBlockSets().front().get());
            BuildWall(c.Wall);
            MovingBlockSet* beside =
                moving->AddMovingBlockSet(Vector3(0, 6, 0), Vector3(0, 6, 0), Column(), "wall", std::any());
            MovingBlockSet* open =
                moving->AddMovingBlockSet(Vector3(-4, 6, 0), Vector3(-4, 6, 0), Column(), "open", std::any());
            DrawSets(camera);

            // The same blocks meshed in the terrain beside the wall: every face of that mesh is in the
            // set's, lit alike; the set's also has the faces that the wall hides in place.
            for (const MovingBlock& block : Column())
                terrain->WriteCellUnchecked(block.Offset.X, 6 + block.Offset.Y, block.Offset.Z, block.Value);
            mesher.ResetCornerLightCache();
            auto inPlace = Game::SingleSubsetGeometry();
            for (const MovingBlock& block : Column())
                Game::BlockRegistry::Block(block.Value)
                    ->EmitTerrainGeometry(mesher, *inPlace, block.Value, block.Offset.X, 6 + block.Offset.Y,
                                          block.Offset.Z);
            Fill(0, 6, 0, 0, 7, 0, CellValue::Make(0, 15, 0));
            auto expected = Quads(*inPlace->Subsets[4], Vector3(0, 0, 0));
            inPlace->Dispose();
            auto drawn = Quads(*beside->Geometry().Subsets[4], beside->Position + beside->GeometryOffset());
            // The open column's mesh moved onto the other's place.
            auto inTheOpen = Quads(*open->Geometry().Subsets[4], beside->Position + open->GeometryOffset());
            ASSERT_EQ(drawn.size(), 10u) << "two cubes with the face between them hidden";
            EXPECT_EQ(expected.size(), drawn.size() - c.HiddenFaces);
            ASSERT_EQ(inTheOpen.size(), drawn.size());
            int darkened = 0;
            for (const auto& [quad, colours] : expected)
            {
                auto face = drawn.find(quad);
                ASSERT_NE(face, drawn.end()) << "every face of the column in place is in the set's mesh";
                EXPECT_EQ(face->second, colours) << "lit as in place";
                // Against the open column: darker only at the corners by the wall.
                auto other = inTheOpen.find(quad);
                ASSERT_NE(other, inTheOpen.end());
                for (std::size_t k = 0; k < 4; ++k)
                {
                    const float x = std::get<0>(quad[k]);
                    if (x == 1.0f && (colours[k] & 0xFF) < (other->second[k] & 0xFF))
                        ++darkened;
                    else
                        EXPECT_EQ(colours[k], other->second[k])
                            << x << ", " << std::get<1>(quad[k]) << ", " << std::get<2>(quad[k]);
                }
            }
            EXPECT_EQ(darkened > 0, c.Darkens);
        }
    }

    TEST_F(MovingBlocksDrawGlTest, TheWallsShadeNeverReachesTheWorld)
    {
        BuildWall(CellValue::Make(GameTests::Granite, 0, 0));
        // A column passing along the wall, drawn every frame, and a crate dropped right beside it.
        const std::vector<MovingBlock> column = Column();
        MovingBlockSet* set = moving->AddMovingBlockSet(Vector3(0, 6, -6), Vector3(0, 6, 6), 2.0f, 0.0f, 0.0f,
                                                        Engine::Vector2(0, 0), column, "passing", std::any(), false);
        ASSERT_NE(set, nullptr);
        Game::BodyComponent& crate = AddBody("Crate", Vector3(-0.7f, 9.0f, -4.5f));
        GameTests::TestCamera camera(0, Vector3(-14.0f, 9.0f, 0.5f), Vector3(0.5f, 7.0f, 0.5f), Vector3(0, 1, 0), 1.4f,
                                     static_cast<float>(Width) / Height);
        for (int i = 0; i < 600 && set->Position.Z < 6.0f; ++i)
        {
            Frame();
            DrawSets(camera);
        }
        EXPECT_EQ(set->Position, Vector3(0, 6, 6));
        EXPECT_GT(moving->GeometryBuildCount(), 10) << "meshed again cell by cell along the wall";
        for (int x = -32; x <= 31; ++x)
            for (int z = -32; z <= 31; ++z)
                for (int y = 0; y < 256; ++y)
                    ASSERT_NE(terrain->ReadCellContent(x, y, z), Game::ShadowPlaceholderBlock::Index)
                        << x << ", " << y << ", " << z;
        // The crate fell past the column's side onto the floor: nothing around the set holds it up.
        EXPECT_NEAR(crate.Position().Y, Floor + 1.0f, 0.01f);
        // What the world saves of the set is its own two blocks.
        Entities::ValueTree saved;
        moving->Save(saved);
        std::string text = saved.FindTree("Sets")->FindTree("0")->GetValue<std::string>("Blocks");
        std::istringstream blocks(text);
        std::string block;
        int count = 0;
        while (std::getline(blocks, block, ';'))
        {
            int value = std::stoi(block.substr(0, block.find(',')));
            EXPECT_TRUE(value == column[0].Value || value == column[1].Value) << text;
            ++count;
        }
        EXPECT_EQ(count, 2) << text;
    }

    TEST_F(MovingBlocksDrawGlTest, ASetIsMeshedAgainOnlyWhenItEntersAnotherCell)
    {
        MovingBlockSet* set =
            moving->AddMovingBlockSet(Vector3(0, 20, 0), Vector3(0, 20, 0),
                                      {MovingBlock{Point3(0, 0, 0), CellValue::Make(Sand, 0, 0)}}, "a", std::any());
        GameTests::TestCamera camera(0, Vector3(0.5f, 20.5f, 6.0f), Vector3(0.5f, 20.5f, 0.5f), Vector3(0, 1, 0));
        DrawSets(camera);
        int built = moving->GeometryBuildCount();
        EXPECT_EQ(built, 1);
        EXPECT_EQ(set->GeometryCell(), Point3(0, 20, 0));
        EXPECT_EQ(moving->FrameVertices().Count(), 24) << "a lone cube shows six faces";
        // Moving down inside the cell (rounded up against the motion, the cell stays 20).
        set->CurrentVelocity = Vector3(0, -1, 0);
        set->Position = Vector3(0, 19.6f, 0);
        DrawSets(camera);
        set->Position = Vector3(0, 19.2f, 0);
        DrawSets(camera);
        EXPECT_EQ(moving->GeometryBuildCount(), built);
        // The vertices follow the set's position without a new mesh.
        float lowest = 1000.0f;
        for (int i = 0; i < moving->FrameVertices().Count(); ++i)
            lowest = std::min(lowest, moving->FrameVertices()[i].Y);
        EXPECT_NEAR(lowest, 19.2f, 1e-4f);
        // Across the boundary: built once more, and not again within the new cell.
        set->Position = Vector3(0, 18.9f, 0);
        DrawSets(camera);
        EXPECT_EQ(moving->GeometryBuildCount(), built + 1);
        EXPECT_EQ(set->GeometryCell(), Point3(0, 19, 0));
        set->Position = Vector3(0, 18.5f, 0);
        DrawSets(camera);
        EXPECT_EQ(moving->GeometryBuildCount(), built + 1);
        // A changed block forces a new mesh.
        set->SetBlock(Point3(0, 1, 0), CellValue::Make(Gravel, 0, 0));
        DrawSets(camera);
        EXPECT_EQ(moving->GeometryBuildCount(), built + 2);
        EXPECT_EQ(moving->FrameVertices().Count(), 40) << "two stacked cubes: ten faces";
    }

    TEST_F(MovingBlocksDrawGlTest, ARemovedSetIsDrawnInTheNextFourFramesAndReleasedInTheFifth)
    {
        MovingBlockSet* set =
            moving->AddMovingBlockSet(Vector3(0, 20, 0), Vector3(0, 20, 0),
                                      {MovingBlock{Point3(0, 0, 0), CellValue::Make(Sand, 0, 0)}}, "a", std::any());
        GameTests::TestCamera camera(0, Vector3(0.5f, 20.5f, 6.0f), Vector3(0.5f, 20.5f, 0.5f), Vector3(0, 1, 0));
        moving->RemoveMovingBlockSet(set);
        ASSERT_EQ(moving->RemovedSets().size(), 1u);
        for (int frame = 1; frame <= 4; ++frame)
        {
            auto image = DrawSets(camera);
            EXPECT_EQ(moving->FrameVertices().Count(), 24) << frame;
            EXPECT_GE(DrawnRows(*image).first, 0) << frame;
            EXPECT_EQ(moving->RemovedSets().size(), 1u) << frame;
        }
        auto image = DrawSets(camera);
        EXPECT_TRUE(moving->RemovedSets().empty());
        EXPECT_EQ(moving->FrameVertices().Count(), 0);
        EXPECT_EQ(DrawnRows(*image).first, -1);
    }

    TEST_F(MovingBlocksDrawGlTest, AFrameTakesNoMoreSetsAfterTwentyThousandVertices)
    {
        // Four grids of 225 cubes (5400 vertices each) in sight: the fourth crosses the limit and is
        // still taken whole; a fifth is left out of the frame.
        for (int i = 0; i < 5; ++i)
            moving->AddMovingBlockSet(Vector3(-15.0f, 10.0f + 2.0f * static_cast<float>(i), -15.0f),
                                      Vector3(-15.0f, 10.0f + 2.0f * static_cast<float>(i), -15.0f),
                                      Grid(CellValue::Make(Sand, 0, 0)), std::to_string(i), std::any());
        GameTests::TestCamera camera(0, Vector3(0.0f, 40.0f, 0.1f), Vector3(0.0f, 10.0f, 0.0f), Vector3(0, 1, 0));
        DrawSets(camera);
        EXPECT_EQ(moving->FrameVertices().Count(), 4 * 5400);
        EXPECT_EQ(moving->FrameIndices().Count(), 4 * 225 * 36);
        EXPECT_EQ(moving->GeometryBuildCount(), 4) << "the fifth is not even meshed";
        // The indices of each set point into its own vertices.
        int largest = 0;
        for (int i = 0; i < moving->FrameIndices().Count(); ++i)
            largest = std::max(largest, static_cast<int>(moving->FrameIndices()[i]));
        EXPECT_EQ(largest, 4 * 5400 - 1);
    }

    TEST_F(MovingBlocksDrawGlTest, ASetThatWouldOutgrowTheSixteenBitIndicesWaitsForARoomierFrame)
    {
        // Three grids and a small slab queue 19800 vertices; a set of 2025 lone cubes (48600 vertices)
        // is under the frame's limit when it comes, but would reach past index 65535.
        for (int i = 0; i < 3; ++i)
            moving->AddMovingBlockSet(Vector3(-15.0f, 10.0f + 2.0f * static_cast<float>(i), -15.0f),
                                      Vector3(-15.0f, 10.0f + 2.0f * static_cast<float>(i), -15.0f),
                                      Grid(CellValue::Make(Sand, 0, 0)), std::to_string(i), std::any());
        std::vector<MovingBlock> slab;
        for (int x = 0; x < 15; ++x)
            for (int z = 0; z < 10; ++z)
                slab.push_back(MovingBlock{Point3(2 * x, 0, 2 * z), CellValue::Make(Gravel, 0, 0)});
        moving->AddMovingBlockSet(Vector3(-15, 16, -15), Vector3(-15, 16, -15), slab, "slab", std::any());
        std::vector<MovingBlock> tower;
        for (int y = 0; y < 9; ++y)
            for (const MovingBlock& block : Grid(CellValue::Make(Sand, 0, 0)))
                tower.push_back(MovingBlock{block.Offset + Point3(0, 2 * y, 0), block.Value});
        MovingBlockSet* big =
            moving->AddMovingBlockSet(Vector3(-15, 18, -15), Vector3(-15, 18, -15), tower, "tower", std::any());
        GameTests::TestCamera camera(0, Vector3(0.0f, 60.0f, 0.1f), Vector3(0.0f, 10.0f, 0.0f), Vector3(0, 1, 0));
        DrawSets(camera);
        EXPECT_EQ(moving->FrameVertices().Count(), 3 * 5400 + 3600);
        int largest = 0;
        for (int i = 0; i < moving->FrameIndices().Count(); ++i)
            largest = std::max(largest, static_cast<int>(moving->FrameIndices()[i]));
        EXPECT_EQ(largest, moving->FrameVertices().Count() - 1);
        // Alone in a frame, the tall set is drawn whole.
        for (int i = 0; i < 4; ++i)
            moving->RemoveMovingBlockSet(moving->FindMovingBlockSet(i < 3 ? std::to_string(i) : "slab"));
        for (int i = 0; i < 5; ++i)
            DrawSets(camera);
        EXPECT_EQ(moving->MovingBlockSets().size(), 1u);
        EXPECT_EQ(moving->MovingBlockSets()[0].get(), big);
        EXPECT_EQ(moving->FrameVertices().Count(), 2025 * 24);
    }

    TEST_F(MovingBlocksDrawGlTest, ASetOutOfSightIsNeitherMeshedNorCopied)
    {
        moving->AddMovingBlockSet(Vector3(0, 20, 10), Vector3(0, 20, 10),
                                  {MovingBlock{Point3(0, 0, 0), CellValue::Make(Sand, 0, 0)}}, "behind", std::any());
        GameTests::TestCamera camera(0, Vector3(0.5f, 20.5f, 6.0f), Vector3(0.5f, 20.5f, 0.5f), Vector3(0, 1, 0));
        auto image = DrawSets(camera);
        EXPECT_EQ(moving->GeometryBuildCount(), 0);
        EXPECT_EQ(moving->FrameVertices().Count(), 0);
        EXPECT_EQ(DrawnRows(*image).first, -1);
    }
} // namespace MovingBlocksDrawGlTests
