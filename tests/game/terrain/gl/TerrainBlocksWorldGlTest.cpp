// Cubes, fluids, tinted plants and seasonal leaves standing in a generated world, drawn through the
// terrain renderer (saved as terrain_blocks_scene.png in the working folder); ladders on a wall and
// the saplings (terrain_ladders_scene.png).

#include <gtest/gtest.h>

#include <fstream>

#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/cubes/CornerTintedCubeBlock.h"
#include "game/blocks/cubes/PaintableCubeBlock.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/blocks/shapes/CrossSpriteBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/blocks/shapes/WallLadderBlock.h"
#include "game/terrain/CellValue.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/terrain/gl/BlockWorldGlTest.h"

namespace TerrainBlocksWorldGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Granite = GraniteBlock::Index;
        constexpr int Water = Fluid18Block::Index;

        int Seasonal(int state, int progress)
        {
            return SeasonalTintedCubeBlock::SetState(progress, state);
        }

        class TerrainBlocksWorldGlTest : public GameTests::BlockWorldGlTest
        {
        protected:
            Color At(GameTests::TestCamera& camera, const std::shared_ptr<Engine::Image>& image, Vector3 p)
            {
                Engine::Vector2 pixel = camera.ToPixel(p, Width, Height);
                return image->GetPixel(static_cast<int>(pixel.X), static_cast<int>(pixel.Y));
            }
        };
    } // namespace

    TEST_F(TerrainBlocksWorldGlTest, PaintedCubesFluidsPlantsAndLeavesAreDrawn)
    {
        // A granite floor in the air above the highest ground, the scene on it.
        const Engine::Point3 origin = SceneOrigin();
        const int x0 = origin.X, z0 = origin.Z, y0 = origin.Y;
        GameTests::TestCamera camera(0, Vector3(x0 + 3.5f, y0 + 5.0f, z0 - 4.0f),
                                     Vector3(x0 + 3.5f, y0 + 0.5f, z0 + 3.5f), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / Height);
        FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 8, z0 + 8);
        Floor(x0 - 1, z0 - 1, x0 + 8, z0 + 8, y0, CellValue::Make(Granite, 0, 0));
        const int y = y0 + 1;

        // The front row: granite in six paints and unpainted.
        for (int i = 0; i < 6; ++i)
            Set(x0 + i, y, z0, CellValue::Make(Granite, 0, PaintableCubeBlock::SetPaintColor(0, 2 * i + 1)));
        Set(x0 + 6, y, z0, CellValue::Make(Granite, 0, 0));

        // A pool in a granite rim, its surface falling from west to east.
        Floor(x0 - 1, z0 + 1, x0 + 3, z0 + 5, y, CellValue::Make(Granite, 0, 0));
        for (int x = x0; x <= x0 + 2; ++x)
            for (int z = z0 + 2; z <= z0 + 4; ++z)
                Set(x, y, z,
                    CellValue::Make(Water, 0,
                                    FluidLikeBlock::SetIsTop(FluidLikeBlock::SetLevel(0, 1 + 2 * (x - x0)), true)));

        // Leaves: oak green, turned, bare and budding, then spruce needles.
        for (int s = 0; s < 4; ++s)
            Set(x0 + 4 + (s % 2), y + s / 2, z0 + 2,
                CellValue::Make(OakLeavesBlock::Index, 0, Seasonal(s, s == 1 ? 7 : 2)));
        Set(x0 + 6, y, z0 + 2, CellValue::Make(SpruceLeavesBlock::Index, 0, 0));

        // Plants on grass at the back.
        for (int x = x0; x <= x0 + 6; ++x)
            Set(x, y, z0 + 7, CellValue::Make(CornerTintedCubeBlock::Index, 0, 0));
        const int plants[7]{CellValue::Make(TallGrassBlock::Index, 0, 0),
                            CellValue::Make(WildRyeBlock::Index, 0, CropSpriteBlock::SetStage(0, 7)),
                            CellValue::Make(WildRyeBlock::Index, 0, CropSpriteBlock::SetStage(0, 3)),
                            CellValue::Make(WildRyeBlock::Index, 0, 15),
                            CellValue::Make(RedFlowerBlock::Index, 0, 0),
                            CellValue::Make(RedFlowerBlock::Index, 0, 1),
                            CellValue::Make(VariantSpriteBlock::Index, 0, 1)};
        for (int i = 0; i < 7; ++i)
            Set(x0 + i, y + 1, z0 + 7, plants[i]);

        auto image = FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 8, z0 + 8);
        {
            std::ofstream out("terrain_blocks_scene.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        // Each paint shows: the fronts of the painted cubes differ from each other and from the plain one.
        for (int i = 0; i < 6; ++i)
        {
            Color painted = At(camera, image, Vector3(x0 + i + 0.5f, y + 0.5f, static_cast<float>(z0)));
            Color next = At(camera, image, Vector3(x0 + i + 1.5f, y + 0.5f, static_cast<float>(z0)));
            EXPECT_NE(painted, next) << i;
        }
        // The pool's surface lies below the rim and is drawn over the floor.
        Color pool = At(camera, image, Vector3(x0 + 1.5f, y + 0.5f, z0 + 3.5f));
        EXPECT_NE(pool, SkyColor);
        EXPECT_GT(pool.B(), pool.R());
        // Green and bare leaves look apart.
        Color green = At(camera, image, Vector3(x0 + 4.5f, y + 0.5f, z0 + 2.0f));
        Color bare = At(camera, image, Vector3(x0 + 4.5f, y + 1.5f, z0 + 2.0f));
        EXPECT_NE(green, bare);
    }

    TEST_F(TerrainBlocksWorldGlTest, LaddersStandOffTheirWallAndSaplingsShowTheirTrees)
    {
        const Engine::Point3 origin = SceneOrigin();
        const int x0 = origin.X, z0 = origin.Z, y0 = origin.Y;
        GameTests::TestCamera camera(0, Vector3(x0 + 3.5f, y0 + 3.0f, z0 - 4.0f),
                                     Vector3(x0 + 3.5f, y0 + 2.0f, z0 + 3.0f), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / Height);
        FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 8, z0 + 8);
        Floor(x0 - 1, z0 - 1, x0 + 8, z0 + 8, y0, CellValue::Make(Granite, 0, 0));
        const int y = y0 + 1;
        // A wall at the back, three high, with a wooden ladder and an iron one against its near face
        // (facing 0: the wall lies towards +Z).
        for (int x = x0 - 1; x <= x0 + 8; ++x)
            for (int h = 0; h < 3; ++h)
                Set(x, y + h, z0 + 3, CellValue::Make(Granite, 0, 0));
        for (int h = 0; h < 3; ++h)
        {
            Set(x0 + 1, y + h, z0 + 2, CellValue::Make(WoodenLadderBlock::Index, 0, 0));
            Set(x0 + 5, y + h, z0 + 2, CellValue::Make(IronLadderBlock::Index, 0, 0));
        }
        // The six saplings in a row in front, on grass.
        for (int kind = 0; kind < 6; ++kind)
        {
            Set(x0 + 1 + kind, y0, z0, CellValue::Make(CornerTintedCubeBlock::Index, 0, 0));
            Set(x0 + 1 + kind, y, z0, CellValue::Make(VariantSpriteBlock::Index, 0, kind));
        }
        auto image = FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 8, z0 + 8);
        {
            std::ofstream out("terrain_ladders_scene.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        // A rung stands out from the wall behind it, and the gap between two rungs shows the grey wall
        // (rows 13 and 14 of the tile from its top are a rung, rows 11 and 12 a gap); the two ladders
        // differ in colour.
        const float front = static_cast<float>(z0 + 3) - WallLadderBlock::Standoff;
        Color wall = At(camera, image, Vector3(x0 + 3.5f, y + 1.5f, static_cast<float>(z0 + 3)));
        Color woodRung = At(camera, image, Vector3(x0 + 1.5f, y + 1.0f + 1.5f / 16.0f, front));
        Color ironRung = At(camera, image, Vector3(x0 + 5.5f, y + 1.0f + 1.5f / 16.0f, front));
        Color gap = At(camera, image, Vector3(x0 + 1.5f, y + 1.0f + 3.5f / 16.0f, front));
        EXPECT_NE(woodRung, wall);
        EXPECT_NE(woodRung, ironRung);
        EXPECT_GT(woodRung.R(), woodRung.B() + 30);
        EXPECT_NE(gap, woodRung);
        EXPECT_NEAR(gap.R(), gap.B(), 20);
        // Every sapling is drawn over the wall behind it.
        for (int kind = 0; kind < 6; ++kind)
            EXPECT_NE(At(camera, image, Vector3(x0 + 1.5f + kind, y + 0.4f, z0 + 0.5f)), wall) << kind;
    }
} // namespace TerrainBlocksWorldGlTests
