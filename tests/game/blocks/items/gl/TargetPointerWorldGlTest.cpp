// The banner compass drawn with a world behind it: its needle turns from the viewer's forward
// direction towards the nearest camp banner, seen from above, whatever the height between them. A
// compass seen from above, its needle turned to a banner on the viewer's right, is saved as
// compass_needle.png in the working folder.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/TargetPointerItemBlock.h"
#include "game/subsystems/blocks/support/SpawnPointBehaviourSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/support/WorldGlTest.h"

namespace TargetPointerWorldGlTests
{
    using Engine::Matrix;
    using Engine::Vector3;
    using Game::CellValue;
    using Game::TargetPointerItemBlock;

    namespace
    {
        constexpr int Y = 20;
        constexpr float Pi = 3.14159265f;
        const int Banner = CellValue::Make(167, 0, 0);

        class TargetPointerWorldGlTest : public GameTests::WorldGlTest
        {
        protected:
            void OpenWorldWithBanners(bool withHandler)
            {
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                if (withHandler)
                    names.push_back("SpawnPointBehaviourSubsystem");
                world = GameTests::BuildWorld(names, "data:Worlds/Compass");
                terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                GameTests::FillFloor(*terrain, 2, Y, CellValue::Make(3, 0, 0));
                context.Owner = terrainSubsystem;
                context.Mode = 2;
            }

            // The one banner of the world at the cell, the earlier one taken down.
            void MoveBanner(int x, int y, int z)
            {
                if (banner)
                    terrainSubsystem->ChangeCell(banner->X, banner->Y, banner->Z, 0);
                terrainSubsystem->ChangeCell(x, y, z, Banner);
                banner = Engine::Point3(x, y, z);
            }

            // A viewer at the eye looking along the direction, as the view's camera gives it.
            void Look(const Vector3& eye, const Vector3& direction)
            {
                context.ViewMatrix = Matrix::CreateLookAt(eye, eye + direction, Vector3(0.0f, 1.0f, 0.0f));
            }

            Game::BlockDrawContext context;
            std::optional<Engine::Point3> banner;
        };
    } // namespace

    TEST_F(TargetPointerWorldGlTest, TheNeedleTurnsFromTheViewersForwardDirectionToTheNearestBanner)
    {
        OpenWorldWithBanners(true);
        const Vector3 eye(0.5f, Y + 1.6f, 0.5f);
        struct Case
        {
            const char* What;
            Vector3 Direction;
            Engine::Point3 Banner;
            float Angle;
        };
        // A positive turn takes the needle's rest along -Z (the viewer's forward) towards +X.
        const Case cases[] = {
            {"straight ahead", Vector3(0, 0, -1), {0, Y, -12}, 0.0f},
            {"ahead and far above", Vector3(0, 0, -1), {0, 200, -12}, 0.0f},
            {"ahead, looking down at the ground", Vector3(0, -3, -1), {0, Y, -12}, 0.0f},
            {"on the right", Vector3(0, 0, -1), {14, Y, 0}, -Pi / 2.0f},
            {"on the left", Vector3(0, 0, -1), {-14, Y, 0}, Pi / 2.0f},
            {"ahead on the right", Vector3(0, 0, -1), {10, Y, -10}, -Pi / 4.0f},
            {"straight ahead, looking along +X", Vector3(1, 0, 0), {14, Y, 0}, 0.0f},
            {"on the right, looking along +X", Vector3(1, 0, 0), {0, Y, 14}, -Pi / 2.0f},
        };
        for (const Case& c : cases)
        {
            MoveBanner(c.Banner.X, c.Banner.Y, c.Banner.Z);
            Look(eye, c.Direction);
            EXPECT_NEAR(TargetPointerItemBlock::PointerAngle(&context), c.Angle, 1e-4f) << c.What;
        }
        // Behind: half a turn, one way or the other.
        MoveBanner(0, Y, 14);
        Look(eye, Vector3(0, 0, -1));
        EXPECT_NEAR(std::fabs(TargetPointerItemBlock::PointerAngle(&context)), Pi, 1e-4f);
    }

    TEST_F(TargetPointerWorldGlTest, AWorldWithoutBannersTurnsTheNeedleTowardsTheOrigin)
    {
        OpenWorldWithBanners(true);
        // No banner and no player: the centre of the cell at the origin, here on the viewer's left.
        Look(Vector3(20.5f, Y + 1.6f, 0.5f), Vector3(0, 0, -1));
        EXPECT_NEAR(TargetPointerItemBlock::PointerAngle(&context), Pi / 2.0f, 1e-3f);
    }

    TEST_F(TargetPointerWorldGlTest, AWorldWithoutTheBannerHandlerIsAnError)
    {
        OpenWorldWithBanners(false);
        Look(Vector3(0.5f, Y + 1.6f, 0.5f), Vector3(0, 0, -1));
        EXPECT_THROW(TargetPointerItemBlock::PointerAngle(&context), Engine::Exception);
    }

    TEST_F(TargetPointerWorldGlTest, TheDrawnNeedlePointsAtTheBanner)
    {
        OpenWorldWithBanners(true);
        const Vector3 eye(0.5f, Y + 1.6f, 0.5f);
        Look(eye, Vector3(0, 0, -1));
        constexpr int size = 200;
        auto target = std::make_shared<Engine::RenderTarget>(size, size, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        const Engine::Color background(40, 40, 48, 255);
        auto& compass = dynamic_cast<TargetPointerItemBlock&>(*Game::BlockRegistry::Block(456));
        // The compass held flat in front of the viewer and seen from above, its -Z side up in the
        // picture; the needle is what differs from the case drawn alone, and its red point's middle is
        // told against the middle of the picture.
        const float itemSize = 150.0f;
        const Matrix placement =
            Matrix::CreateRotationX(Pi / 2.0f) * Matrix::CreateTranslation(size / 2.0f, size / 2.0f, 0.0f);
        auto picture = [&](const std::function<void(Engine::BatchRenderer3D&)>& draw, const char* file)
        {
            Engine::GraphicsDevice::RenderTarget(target);
            Engine::GraphicsDevice::Clear(background, 1.0f);
            Engine::BatchRenderer3D renderer;
            draw(renderer);
            renderer.Flush(Matrix::CreateOrthographicOffCenter(0.0f, size, 0.0f, size, -300.0f, 300.0f), true);
            std::vector<Engine::Color> pixels(static_cast<std::size_t>(size * size));
            target->GetData(pixels, 0, Engine::Rectangle(0, 0, size, size));
            if (file)
            {
                std::ofstream out(file, std::ios::binary);
                target->Save(out, Engine::ImageFileFormat::Png, false);
            }
            Engine::GraphicsDevice::RenderTarget(nullptr);
            return pixels;
        };
        const std::vector<Engine::Color> caseAlone = picture(
            [&](Engine::BatchRenderer3D& renderer)
            {
                Game::BlockRegistry::DrawMeshAsItem(renderer, compass.ItemMesh, Engine::Color::White,
                                                    TargetPointerItemBlock::ItemScale * itemSize, placement, &context);
            },
            nullptr);
        auto redPoint = [&](const char* file)
        {
            const std::vector<Engine::Color> pixels = picture(
                [&](Engine::BatchRenderer3D& renderer) {
                    compass.DrawAsItem(renderer, CellValue::Make(456, 0, 0), Engine::Color::White, itemSize, placement,
                                       &context);
                },
                file);
            double sumX = 0.0, sumY = 0.0;
            int count = 0;
            for (int row = 0; row < size; ++row)
                for (int x = 0; x < size; ++x)
                {
                    const std::size_t i = static_cast<std::size_t>(row * size + x);
                    Engine::Color c = pixels[i];
                    if (c != caseAlone[i] && c.R() > 120 && c.G() < 90 && c.B() < 90)
                    {
                        sumX += x - size / 2.0;
                        sumY += (size - 1 - row) - size / 2.0;
                        ++count;
                    }
                }
            EXPECT_GT(count, 50);
            return Engine::Vector2(static_cast<float>(sumX / count), static_cast<float>(sumY / count));
        };
        MoveBanner(0, Y, -12);
        Engine::Vector2 ahead = redPoint(nullptr);
        EXPECT_GT(ahead.Y, 10.0f);
        EXPECT_NEAR(ahead.X, 0.0f, 3.0f);
        MoveBanner(14, Y, 0);
        Engine::Vector2 right = redPoint("compass_needle.png");
        EXPECT_GT(right.X, 10.0f);
        EXPECT_NEAR(right.Y, 0.0f, 3.0f);
        MoveBanner(-14, Y, 0);
        Engine::Vector2 left = redPoint(nullptr);
        EXPECT_LT(left.X, -10.0f);
        target->Dispose();
    }
} // namespace TargetPointerWorldGlTests
