// Every block that puts geometry into the terrain, placed in a row high over a flat world and drawn
// through the terrain renderer one at a time: each must show against the empty sky and look unlike
// the block before it. The blocks come from the block table (every placeable content that emits
// geometry), so new block classes join the row by themselves. The frames are saved side by side as
// block_row.png in the working folder. The sea life living in water is placed into a real world's
// water here too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/InFluidBlock.h"
#include "game/generation/FlatTerrainGenerator.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace BlockRowWorldGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Size = 96;
        const Color SkyColor(120, 170, 230, 255);
        // The row: blocks two cells apart along +x, high above the flat land, drawn in batches that
        // reuse the same cells.
        constexpr int RowY = 120;
        constexpr int RowZ = 8;
        constexpr int RowX = 2;
        constexpr int Batch = 12;

        int Distance(Color a, Color b)
        {
            return std::abs(a.R() - b.R()) + std::abs(a.G() - b.G()) + std::abs(a.B() - b.B());
        }

        // The middle of a frame, where the block drawn in front of the camera lies.
        struct Crop
        {
            static constexpr int X0 = Size * 3 / 10, X1 = Size * 7 / 10, Y0 = Size / 5, Y1 = Size * 17 / 20;
            static constexpr int Area = (X1 - X0) * (Y1 - Y0);
        };
        // A block shows when this share of the middle differs clearly from the sky (or from the block
        // before it).
        constexpr int Differs = 30;
        constexpr int MinShare = Crop::Area * 3 / 200;

        class BlockRowWorldGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                target = std::make_shared<Engine::RenderTarget>(Size, Size, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth16);
                OpenFlatWorld("data:Worlds/BlockRow", SkyColor);
            }

            void TearDown() override
            {
                CloseWorld();
                target->Dispose();
                WorldGlTest::TearDown();
            }

            std::shared_ptr<Engine::Image> Frame(Camera& camera) { return TerrainFrame(camera, target, SkyColor); }

            void FramesUntilMeshed(Camera& camera, int x0, int z0, int x1, int z1, int more)
            {
                WorldGlTest::FramesUntilMeshed(camera, x0, z0, x1, z1, more);
            }

            // The camera in front of the cell (on its -Z side), a little above it, looking at its middle.
            static void LookAt(GameTests::TestCamera& camera, int x)
            {
                const float cx = static_cast<float>(x) + 0.5f;
                camera.Look(Vector3(cx, RowY + 1.25f, RowZ - 1.1f), Vector3(cx, RowY + 0.4f, RowZ + 0.5f),
                            Vector3(0, 1, 0));
            }

            std::shared_ptr<Engine::RenderTarget> target;
        };

        struct Shot
        {
            int Value;
            std::shared_ptr<Engine::Image> Image;
        };

        // Frames laid out in rows of 12 with a grey line between them.
        void SaveMosaic(const std::vector<Shot>& shots, const char* path)
        {
            const int columns = 12, cell = Size + 2;
            const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
            Engine::Image mosaic(columns * cell, std::max(1, rows) * cell);
            std::fill(mosaic.Pixels.begin(), mosaic.Pixels.end(), Color(60, 60, 60));
            for (std::size_t i = 0; i < shots.size(); ++i)
            {
                const int ox = static_cast<int>(i) % columns * cell, oy = static_cast<int>(i) / columns * cell;
                for (int y = 0; y < Size; ++y)
                    for (int x = 0; x < Size; ++x)
                        mosaic.Pixels[static_cast<std::size_t>((oy + y) * mosaic.Width + ox + x)] =
                            shots[i].Image->GetPixel(x, y);
            }
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(mosaic, out, Engine::ImageFileFormat::Png, false);
        }
    } // namespace

    TEST_F(BlockRowWorldGlTest, EveryBlockOfTheTableShowsAgainstTheSkyAndUnlikeItsNeighbour)
    {
        ASSERT_NE(dynamic_cast<FlatTerrainGenerator*>(terrainSubsystem->ContentGenerator()), nullptr);
        GameTests::TestCamera camera(0, Vector3(0), Vector3(0, 0, 1), Vector3(0, 1, 0), 1.0f, 1.0f);
        const int rowEnd = RowX + 2 * (Batch - 1);
        LookAt(camera, RowX + Batch);
        FramesUntilMeshed(camera, RowX, RowZ, rowEnd, RowZ, 120);

        // One value of every placeable content that puts geometry into the terrain: the first of its
        // catalogue.
        std::vector<int> values;
        std::span<BlockType* const> blocks = BlockRegistry::GetBlocks();
        for (std::size_t content = 1; content < blocks.size(); ++content)
        {
            BlockType& block = *blocks[content];
            if (block.BlockIndex != static_cast<int>(content) || !block.IsPlaceable)
                continue;
            std::vector<int> catalogue = block.EnumerateCatalogValues();
            const int value = catalogue.empty() ? CellValue::Make(block.BlockIndex, 0, 0) : catalogue[0];
            TerrainGeometry probe;
            block.EmitTerrainGeometry(*terrainSubsystem->Mesher(), probe, value, RowX, RowY, RowZ);
            int vertices = 0;
            for (const auto& subset : probe.Subsets)
                vertices += subset->Vertices->Count();
            if (vertices > 0)
                values.push_back(value);
        }
        ASSERT_GT(values.size(), 60u);

        std::vector<Shot> shots;
        for (std::size_t first = 0; first < values.size(); first += Batch)
        {
            const std::size_t count = std::min<std::size_t>(Batch, values.size() - first);
            for (int i = 0; i < Batch; ++i)
                terrainSubsystem->ChangeCell(RowX + 2 * i, RowY, RowZ,
                                             i < static_cast<int>(count) ? values[first + static_cast<std::size_t>(i)]
                                                                         : 0);
            FramesUntilMeshed(camera, RowX, RowZ, rowEnd, RowZ, 4);
            for (std::size_t i = 0; i < count; ++i)
            {
                // A block that cannot stand alone in the air (a growth without the block it hangs from)
                // is taken away by its handler: there is nothing of it to show.
                if (CellValue::Content(terrainSubsystem->Terrain()->ReadCell(
                        RowX + 2 * static_cast<int>(i), RowY, RowZ)) != CellValue::Content(values[first + i]))
                    continue;
                // A frame that is not drawn for the terrain to take the camera's new place, then the one
                // read back.
                LookAt(camera, RowX + 2 * static_cast<int>(i));
                TerrainStep(camera);
                shots.push_back({values[first + i], Frame(camera)});
            }
        }
        SaveMosaic(shots, "block_row.png");
        EXPECT_GE(shots.size() + 4, values.size()) << "only a few growths are taken away";

        for (std::size_t i = 0; i < shots.size(); ++i)
        {
            const Shot& shot = shots[i];
            const std::string name = std::to_string(CellValue::Content(shot.Value)) + " " +
                                     BlockRegistry::Block(shot.Value)->GetDisplayName(nullptr, shot.Value);
            int fromSky = 0, fromNeighbour = 0;
            for (int y = Crop::Y0; y < Crop::Y1; ++y)
                for (int x = Crop::X0; x < Crop::X1; ++x)
                {
                    const Color c = shot.Image->GetPixel(x, y);
                    fromSky += Distance(c, SkyColor) > Differs;
                    if (i > 0)
                        fromNeighbour += Distance(c, shots[i - 1].Image->GetPixel(x, y)) > Differs;
                }
            EXPECT_GT(fromSky, MinShare) << name << " does not show against the sky";
            if (i > 0)
            {
                EXPECT_GT(fromNeighbour, MinShare) << name << " looks like the block before it";
            }
        }
    }

    TEST_F(BlockRowWorldGlTest, SeaLifeGoesOnlyIntoWaterAndKeepsTheWatersData)
    {
        GameTests::TestCamera camera(0, Vector3(0), Vector3(0, 0, 1), Vector3(0, 1, 0), 1.0f, 1.0f);
        LookAt(camera, RowX);
        FramesUntilMeshed(camera, RowX, RowZ, RowX + 4, RowZ, 0);
        const int water = CellValue::Make(18, 0, 0x35);
        const int x = RowX, y = RowY, z = RowZ;
        terrainSubsystem->ChangeCell(x, y, z + 1, water);
        terrainSubsystem->ChangeCell(x + 1, y, z, CellValue::Make(92, 0, 0));
        auto hit = [=](int face)
        {
            TerrainRaycastHit h;
            h.CellFace = CellFace(x - CellFace::FaceToPoint3(face).X, y - CellFace::FaceToPoint3(face).Y,
                                  z + 1 - CellFace::FaceToPoint3(face).Z, face);
            return h;
        };
        auto& kelp = *BlockRegistry::GetBlocks()[FluidPlantBlockA::Index];
        auto& urchin = *BlockRegistry::GetBlocks()[FluidDecorationBlockA::Index];

        // Into the water: the plant keeps its whole data, the urchin all but the face and the variant.
        for (int face = 0; face < 6; ++face)
        {
            Engine::Time::FrameIndex = 40 + face;
            BlockPlacement plant = kelp.GetPlacement(terrainSubsystem, nullptr, 0, hit(face));
            EXPECT_EQ(plant.Value, CellValue::Make(FluidPlantBlockA::Index, 0, 0x35)) << face;
            EXPECT_EQ(plant.CellFace, hit(face).CellFace);
            BlockPlacement decoration = urchin.GetPlacement(terrainSubsystem, nullptr, 0, hit(face));
            const int data = CellValue::Data(decoration.Value);
            EXPECT_EQ(CellValue::Content(decoration.Value), FluidDecorationBlockA::Index);
            EXPECT_EQ(data & 0xFF, 0x35);
            EXPECT_EQ(MountedInFluidBlock::GetFace(data), face);
            EXPECT_EQ(MountedInFluidBlock::GetVariant(data), (40 + face) % 4);
        }
        // A cell holding sea life takes other sea life; air, stone and magma take none.
        terrainSubsystem->ChangeCell(x, y, z + 1, CellValue::Make(FluidDecorationBlockA::Index, 0, 0x1513));
        EXPECT_EQ(kelp.GetPlacement(terrainSubsystem, nullptr, 0, hit(0)).Value,
                  CellValue::Make(FluidPlantBlockA::Index, 0, 0x1513));
        for (int other : {0, CellValue::Make(3, 0, 0), CellValue::Make(92, 0, 0)})
        {
            terrainSubsystem->ChangeCell(x, y, z + 1, other);
            for (BlockType* block : {&kelp, &urchin})
            {
                BlockPlacement none = block->GetPlacement(terrainSubsystem, nullptr, 0, hit(0));
                EXPECT_EQ(none.Value, 0) << other;
                EXPECT_EQ(none.CellFace, CellFace()) << other;
            }
        }
    }
} // namespace BlockRowWorldGlTests
