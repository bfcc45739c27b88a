// The hatches placed the way a player places them, on the tops and the sides of stone posts in a
// flat world, closed and open, drawn through the terrain renderer: each shows, the wooden and the
// iron hatch look unlike each other, and open differs from closed. The frame is saved as
// hatches.png in the working folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/HingedHatchBlocks.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/blocks/BlockFrameGlTest.h"
#include "tests/game/blocks/FrameMosaic.h"
#include "tests/game/blocks/circuits/CircuitBlockTestSupport.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace HatchFrameGlTests
{
    using namespace Game;
    using namespace GameTests;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Size = 112;
        const Color SkyColor(120, 170, 230, 255);
        constexpr int PostY = 120;
        constexpr int Granite = 3;
        constexpr float Pi = 3.14159265f;

        // One shot: which hatch, placed on which face of the post and where on it, and opened or not.
        struct Piece
        {
            int Content;
            int Face;
            float PointY;
            bool Open;
        };

        class HatchFrameGlTest : public GameTests::BlockFrameGlTest
        {
        protected:
            HatchFrameGlTest() : BlockFrameGlTest(Size, SkyColor) {}

            void SetUp() override
            {
                BlockFrameGlTest::SetUp();
                OpenFlatWorld("data:Worlds/Hatches", SkyColor);
            }

            // Places the hatch as a player looking along +Z at that face of the post cell does.
            void PlaceOn(int x, int y, int z, const Piece& piece)
            {
                const BlockType& block = *BlockRegistry::Block(piece.Content);
                TerrainRaycastHit hit;
                hit.CellFace = CellFace{x, y, z, piece.Face};
                hit.Ray = Engine::Ray3(Vector3(x + 0.5f, y + piece.PointY, z - 1.0f), Vector3(0, 0, 1));
                hit.Distance = 1.0f;
                CircuitBlockTests::Placer placer(Pi);
                const BlockPlacement placement =
                    block.GetPlacement(terrainSubsystem, &placer.miner, piece.Content, hit);
                const Engine::Point3 d = CellFace::FaceToPoint3(piece.Face);
                const int data = HingedHatchBlockBase::SetOpen(CellValue::Data(placement.Value), piece.Open);
                terrainSubsystem->ChangeCell(x + d.X, y + d.Y, z + d.Z, CellValue::WithData(placement.Value, data));
            }
        };
    } // namespace

    TEST_F(HatchFrameGlTest, EachHatchShowsOnItsPostAndTheTwoKindsAndTheirStatesLookDifferent)
    {
        const int wood = HingedHatchABlock::Index, iron = HingedHatchBBlock::Index;
        // On the top of the post, and on its -Z side low (on the floor of the cell in front) and high
        // (under its ceiling), each closed and open.
        const std::vector<Piece> pieces{
            {wood, 4, 1.0f, false}, {iron, 4, 1.0f, false}, {wood, 4, 1.0f, true}, {iron, 4, 1.0f, true},
            {wood, 2, 0.3f, false}, {iron, 2, 0.3f, false}, {wood, 2, 0.3f, true}, {iron, 2, 0.3f, true},
            {wood, 2, 0.8f, false}, {iron, 2, 0.8f, false}, {wood, 2, 0.8f, true}, {iron, 2, 0.8f, true},
        };
        const int z = 8, x0 = 2;
        const int count = static_cast<int>(pieces.size());
        const int x1 = x0 + 2 * count;
        GameTests::TestCamera camera(0, Vector3(0), Vector3(0, 0, 1), Vector3(0, 1, 0), 1.0f, 1.0f);
        auto lookAt = [&](int x)
        {
            camera.Look(Vector3(x + 1.6f, PostY + 1.9f, z - 1.9f), Vector3(x + 0.5f, PostY + 0.5f, z + 0.2f),
                        Vector3(0, 1, 0));
        };
        lookAt(x0);
        FramesUntilMeshed(camera, x0, z - 1, x1 + 2, z, 60);
        // A post alone, for the difference each hatch makes.
        terrainSubsystem->ChangeCell(x1 + 2, PostY, z, Granite);
        for (int i = 0; i < count; ++i)
        {
            const int x = x0 + 2 * i;
            terrainSubsystem->ChangeCell(x, PostY, z, Granite);
            PlaceOn(x, PostY, z, pieces[static_cast<std::size_t>(i)]);
        }
        FramesUntilMeshed(camera, x0, z - 1, x1 + 2, z, 4);
        lookAt(x1 + 2);
        Frame(camera);
        const auto bare = Frame(camera);
        std::vector<std::shared_ptr<Engine::Image>> shots;
        for (int i = 0; i < count; ++i)
        {
            lookAt(x0 + 2 * i);
            Frame(camera);
            shots.push_back(Frame(camera));
        }

        // Mosaic of the shots, four to a row: the wooden and the iron hatch side by side.
        SaveMosaic(shots, Size, 4, "hatches.png");

        auto differing = [](const Engine::Image& a, const Engine::Image& b) { return DifferingPixels(a, b, Size); };
        for (int i = 0; i < count; ++i)
        {
            EXPECT_GT(differing(*shots[static_cast<std::size_t>(i)], *bare), Size * Size / 100) << "piece " << i;
            // Wooden against iron in the same pose, and closed against open of the same hatch.
            if (i % 2 == 1)
            {
                EXPECT_GT(differing(*shots[static_cast<std::size_t>(i)], *shots[static_cast<std::size_t>(i - 1)]),
                          Size * Size / 100)
                    << "pieces " << i - 1 << " and " << i;
            }
            if (i % 4 >= 2)
            {
                EXPECT_GT(differing(*shots[static_cast<std::size_t>(i)], *shots[static_cast<std::size_t>(i - 2)]),
                          Size * Size / 100)
                    << "pieces " << i - 2 << " and " << i;
            }
        }
        // The placed cells hold the hatch the player meant: on top, low and high on the side.
        auto unlit = [&](int x, int y, int cz) { return CellValue::WithLight(terrain->ReadCell(x, y, cz), 0); };
        EXPECT_EQ(unlit(x0, PostY + 1, z), CellValue::Make(wood, 0, 2));
        EXPECT_EQ(unlit(x0 + 8, PostY, z - 1), CellValue::Make(wood, 0, 2));
        EXPECT_EQ(unlit(x0 + 16, PostY, z - 1), CellValue::Make(wood, 0, 8 | 2));
    }
} // namespace HatchFrameGlTests
