#pragma once

// What the tests of drawn models share: a clear sky to draw them under, a frame of the models drawn
// into a picture, two matrices compared element by element, and the mean colour of a patch of a
// read-back picture.

#include <memory>

#include <gtest/gtest.h>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/data/Image.h"
#include "engine/platform/Time.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/view/ModelDrawSubsystem.h"

namespace GameTests
{
    // One frame of every model the drawing holds, seen through the camera over the background.
    inline std::shared_ptr<Engine::Image> DrawModels(Game::ModelDrawSubsystem& models, Game::Camera& camera, int width,
                                                     int height, Engine::Color background)
    {
        auto target = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        ++Engine::Time::FrameIndex;
        Engine::GraphicsDevice::RenderTarget(target);
        Engine::GraphicsDevice::Clear(background, 1.0f);
        for (int order : models.DrawOrders())
            models.Draw(camera, order);
        auto image = target->GetImage();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        target->Dispose();
        return image;
    }

    // A view range of 64 and no haze or fog: the models show their own colours over the background.
    inline void ClearSkyForModels(Game::SkySubsystem& sky, Engine::Color background)
    {
        sky.VisibilityRange(64.0f);
        sky.FogYMultiplier(1.0f);
        sky.ViewFogColor(background);
        sky.ViewHazeStart(1000.0f);
        sky.ViewHazeDensity(0.0f);
        sky.ViewFogDensity(0.0f);
    }

    inline void ExpectNearMatrix(const Engine::Matrix& a, const Engine::Matrix& b, float tolerance = 1e-4f)
    {
        const float* x = &a.M11;
        const float* y = &b.M11;
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(x[i], y[i], tolerance) << "element " << i;
    }

    // The mean colour (R, G, B) of the square of pixels within the radius of a point.
    inline Engine::Vector3 MeanColor(const Engine::Image& image, Engine::Vector2 centre, int radius)
    {
        Engine::Vector3 sum;
        int n = 0;
        for (int y = static_cast<int>(centre.Y) - radius; y <= static_cast<int>(centre.Y) + radius; ++y)
            for (int x = static_cast<int>(centre.X) - radius; x <= static_cast<int>(centre.X) + radius; ++x)
            {
                Engine::Color c = image.GetPixel(x, y);
                sum = sum + Engine::Vector3(c.R(), c.G(), c.B());
                ++n;
            }
        return sum * (1.0f / static_cast<float>(n));
    }
} // namespace GameTests
