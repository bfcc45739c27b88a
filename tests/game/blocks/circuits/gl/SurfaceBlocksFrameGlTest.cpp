// The surface boards as a player sees them close up in a flat world: a signpost turned towards the
// camera, a notice board hanging under a ledge, and a painted wall sign on a post, drawn through
// the terrain renderer. The frame is saved as surface_boards.png in the working folder.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/SurfaceBlocks.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/blocks/circuits/CircuitBlockTestSupport.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace SurfaceBlocksFrameGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Size = 256;
        const Color SkyColor(120, 170, 230, 255);
        constexpr int Granite = 3;
        constexpr float Pi = 3.14159265f;

        class SurfaceBlocksFrameGlTest : public GameTests::WorldGlTest
        {
        };
    } // namespace

    TEST_F(SurfaceBlocksFrameGlTest, BoardsFaceTheirPlacerStandingHangingAndOnWalls)
    {
        auto target = std::make_shared<Engine::RenderTarget>(Size, Size, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        OpenFlatWorld("data:Worlds/SurfaceBoards", SkyColor);
        constexpr int y = 120, z = 8;
        GameTests::TestCamera camera(0, Vector3(5.5f, y + 2.5f, z - 6.5f), Vector3(5.5f, y + 1.0f, z + 0.5f),
                                     Vector3(0, 1, 0), 1.0f, 1.0f);
        FramesUntilMeshed(camera, 2, z - 1, 9, z + 1, 30);
        // Placed as a player standing where the camera is, looking along +Z, places them.
        CircuitBlockTests::Placer placer(Pi);
        auto place = [&](int item, int x, int cy, int cz, int face)
        {
            TerrainRaycastHit hit;
            hit.CellFace = CellFace{x, cy, cz, face};
            BlockPlacement placement =
                BlockRegistry::Block(item)->GetPlacement(terrainSubsystem, &placer.miner, item, hit);
            ASSERT_NE(placement.Value, 0);
            const Engine::Point3 d = CellFace::FaceToPoint3(face);
            terrainSubsystem->ChangeCell(x + d.X, cy + d.Y, cz + d.Z, placement.Value);
        };
        // A signpost on a block.
        terrainSubsystem->ChangeCell(8, y, z, CellValue::Make(Granite, 0, 0));
        place(CellValue::Make(StandingSurfaceABlock::Index, 0, 0), 8, y, z, 4);
        // A notice board hanging under a ledge.
        terrainSubsystem->ChangeCell(5, y + 2, z, CellValue::Make(Granite, 0, 0));
        place(CellValue::Make(StandingSurfaceBBlock::Index, 0, 0), 5, y + 2, z, 5);
        // A painted signpost against the side of a post: a wall sign.
        terrainSubsystem->ChangeCell(2, y, z + 1, CellValue::Make(Granite, 0, 0));
        terrainSubsystem->ChangeCell(2, y + 1, z + 1, CellValue::Make(Granite, 0, 0));
        place(CellValue::Make(StandingSurfaceABlock::Index, 0, StandingSurfaceBlockBase::SetColour(0, 12)), 2, y + 1,
              z + 1, 2);
        EXPECT_EQ(CellValue::Content(terrain->ReadCell(2, y + 1, z)), WallSurfaceABlock::Index);
        EXPECT_EQ(StandingSurfaceBlockBase::GetRotation(CellValue::Data(terrain->ReadCell(8, y + 1, z))), 4);
        EXPECT_TRUE(StandingSurfaceBlockBase::GetIsUpsideDown(CellValue::Data(terrain->ReadCell(5, y + 1, z))));
        FramesUntilMeshed(camera, 2, z - 1, 9, z + 1, 4);
        auto image = TerrainFrame(camera, target, SkyColor);
        target->Dispose();
        {
            std::ofstream out("surface_boards.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        // Each board's front is drawn where it faces the camera: no sky at the middle of its surface.
        auto at = [&](const Vector3& p)
        {
            const Engine::Vector2 pixel = camera.ToPixel(p, Size, Size);
            return image->GetPixel(static_cast<int>(pixel.X), static_cast<int>(pixel.Y));
        };
        auto& signpost =
            dynamic_cast<StandingSurfaceBlockBase&>(*BlockRegistry::GetBlocks()[StandingSurfaceABlock::Index]);
        auto& notice =
            dynamic_cast<StandingSurfaceBlockBase&>(*BlockRegistry::GetBlocks()[StandingSurfaceBBlock::Index]);
        auto& wallSign = dynamic_cast<WallSurfaceBlockBase&>(*BlockRegistry::GetBlocks()[WallSurfaceABlock::Index]);
        const Engine::BoundingBox boards[] = {signpost.VariantCollisionBoxes[4][0], notice.VariantCollisionBoxes[12][0],
                                              wallSign.VariantCollisionBoxes[2][0]};
        const Vector3 cells[] = {Vector3(8, y + 1, z), Vector3(5, y + 1, z), Vector3(2, y + 1, z)};
        for (int i = 0; i < 3; ++i)
        {
            const Vector3 middle = cells[i] + (boards[i].Min + boards[i].Max) * 0.5f;
            const Color c = at(Vector3(middle.X, middle.Y, cells[i].Z + boards[i].Min.Z));
            EXPECT_NE(c, SkyColor) << "board " << i;
        }
        // The signpost's wood is warm, the notice board's slate cool and dark.
        const Vector3 woodMiddle = cells[0] + (boards[0].Min + boards[0].Max) * 0.5f;
        const Color wood = at(Vector3(woodMiddle.X, woodMiddle.Y, cells[0].Z + boards[0].Min.Z));
        const Vector3 slateMiddle = cells[1] + (boards[1].Min + boards[1].Max) * 0.5f;
        const Color slate = at(Vector3(slateMiddle.X, slateMiddle.Y, cells[1].Z + boards[1].Min.Z));
        EXPECT_GT(wood.R(), wood.B() + 30) << wood.ToString();
        EXPECT_LT(slate.R() + slate.G() + slate.B(), wood.R() + wood.G() + wood.B()) << slate.ToString();
    }
} // namespace SurfaceBlocksFrameGlTests
