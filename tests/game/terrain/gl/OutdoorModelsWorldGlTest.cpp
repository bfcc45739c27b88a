// The marker stones, offering bowls, camp banners, campfires and a wild hive standing in a generated
// world, drawn through the terrain renderer: a scene saved as outdoor_models_scene.png in the working
// folder (the stones on grass lean, those on granite stand straight), and a close look at the bowls,
// banners and hive as outdoor_models_close.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/models/FourFacingTwoLayerModelBlock.h"
#include "game/blocks/models/RandomTiltModelBlock.h"
#include "game/blocks/models/ScaledVariantModelBlock.h"
#include "game/blocks/models/TiltedTwoPartModelBlock.h"
#include "game/blocks/models/TrackedTwoFacingBlock.h"
#include "game/terrain/CellValue.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/terrain/gl/BlockWorldGlTest.h"

namespace OutdoorModelsWorldGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Grass = 8;
        constexpr int Granite = 3;
        constexpr int OpaqueSubset = 4;
        constexpr int CutoutSubset = 5;

        class OutdoorModelsWorldGlTest : public GameTests::BlockWorldGlTest
        {
        };

        int Differing(const Engine::Image& a, const Engine::Image& b)
        {
            int n = 0;
            for (int y = 0; y < a.Height; ++y)
                for (int x = 0; x < a.Width; ++x)
                {
                    const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
                    n += std::abs(p.R() - q.R()) + std::abs(p.G() - q.G()) + std::abs(p.B() - q.B()) > 30;
                }
            return n;
        }
    } // namespace

    TEST_F(OutdoorModelsWorldGlTest, TheOutdoorModelsStandInTheWorld)
    {
        const Engine::Point3 origin = SceneOrigin();
        const int x0 = origin.X, z0 = origin.Z, y0 = origin.Y;
        GameTests::TestCamera camera(0, Vector3(x0 + 4.0f, y0 + 4.5f, z0 - 3.0f),
                                     Vector3(x0 + 4.0f, y0 + 0.5f, z0 + 4.0f), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / Height);
        FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 9, z0 + 8);
        // Grass in front, a strip of granite behind it, grass again at the back.
        Floor(x0 - 1, z0 - 1, x0 + 9, z0 + 8, y0, CellValue::Make(Grass, 0, 0));
        Floor(x0 - 1, z0 + 2, x0 + 9, z0 + 3, y0, CellValue::Make(Granite, 0, 0));
        auto bare = FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 9, z0 + 8);
        const int y = y0 + 1;

        struct Placed
        {
            int X, Z, Value, Subset;
        };
        std::vector<Placed> scene;
        // The eight kinds of marker stone on grass, turned to the front, then on granite, turned across.
        for (int k = 0; k < 8; ++k)
        {
            scene.push_back({x0 + k, z0, CellValue::Make(RandomTiltModelBlock::Index, 0, k), OpaqueSubset});
            scene.push_back({x0 + k, z0 + 2, CellValue::Make(RandomTiltModelBlock::Index, 0, k | 8), OpaqueSubset});
        }
        // The bowl in its four facings, the banner in both, a hive.
        for (int r = 0; r < 4; ++r)
            scene.push_back({x0 + r, z0 + 4, CellValue::Make(FourFacingTwoLayerModelBlock::Index, 0, r), CutoutSubset});
        scene.push_back({x0 + 5, z0 + 4, CellValue::Make(TrackedTwoFacingBlock::Index, 0, 0), OpaqueSubset});
        scene.push_back({x0 + 6, z0 + 4, CellValue::Make(TrackedTwoFacingBlock::Index, 0, 1), OpaqueSubset});
        scene.push_back({x0 + 7, z0 + 4, CellValue::Make(TiltedTwoPartModelBlock::Index, 0, 0), OpaqueSubset});
        // Campfires cold, set down, half grown and at their largest.
        const int levels[4] = {0, 3, 8, 15};
        for (int i = 0; i < 4; ++i)
            scene.push_back(
                {x0 + 2 * i, z0 + 6, CellValue::Make(ScaledVariantModelBlock::Index, 0, levels[i]), OpaqueSubset});
        for (const Placed& p : scene)
            Set(p.X, y, p.Z, p.Value);

        for (const Placed& p : scene)
        {
            std::vector<int> triangles = Emitted(p.X, y, p.Z);
            EXPECT_GT(triangles[static_cast<std::size_t>(p.Subset)], 0) << CellValue::Content(p.Value) << " at " << p.X;
            int elsewhere = 0;
            for (std::size_t s = 0; s < triangles.size(); ++s)
                if (static_cast<int>(s) != p.Subset)
                    elsewhere += triangles[s];
            EXPECT_EQ(elsewhere, 0) << CellValue::Content(p.Value);
        }
        // A campfire draws more as it grows.
        EXPECT_GT(Emitted(x0 + 2, y, z0 + 6)[OpaqueSubset], Emitted(x0, y, z0 + 6)[OpaqueSubset]);

        auto image = FramesUntilMeshed(camera, x0 - 1, z0 - 1, x0 + 9, z0 + 8);
        {
            std::ofstream out("outdoor_models_scene.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        // Close to the bowls, the banners and the hive, looking down into the bowls.
        {
            GameTests::TestCamera close(0, Vector3(x0 + 4.0f, y0 + 3.2f, z0 + 2.2f),
                                        Vector3(x0 + 4.0f, y0 + 1.0f, z0 + 4.5f), Vector3(0, 1, 0), 1.0f,
                                        static_cast<float>(Width) / Height);
            auto view = Frame(close);
            std::ofstream out("outdoor_models_close.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*view, out, Engine::ImageFileFormat::Png, false);
        }
        // The blocks show over a good part of the picture.
        EXPECT_GT(Differing(*bare, *image), Width * Height / 20);
    }
} // namespace OutdoorModelsWorldGlTests
