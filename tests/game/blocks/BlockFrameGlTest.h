// A world test that draws square frames of blocks into its own render target under a plain sky:
// the frame picture tests of blocks derive from it and open their world in their own SetUp.
#pragma once

#include <memory>

#include "engine/graphics/RenderTarget.h"
#include "tests/game/support/WorldGlTest.h"

namespace GameTests
{
    class BlockFrameGlTest : public WorldGlTest
    {
    protected:
        BlockFrameGlTest(int size, Engine::Color skyColor) : frameSize(size), frameSky(skyColor) {}

        void SetUp() override
        {
            WorldGlTest::SetUp();
            target = std::make_shared<Engine::RenderTarget>(frameSize, frameSize, 1, Engine::TextureFormat::Rgba8888,
                                                            Engine::DepthFormat::Depth16);
        }

        void TearDown() override
        {
            CloseWorld();
            target->Dispose();
            WorldGlTest::TearDown();
        }

        std::shared_ptr<Engine::Image> Frame(Game::Camera& camera) { return TerrainFrame(camera, target, frameSky); }

        void FramesUntilMeshed(Game::Camera& camera, int x0, int z0, int x1, int z1, int more)
        {
            WorldGlTest::FramesUntilMeshed(camera, x0, z0, x1, z1, more);
        }

        std::shared_ptr<Engine::RenderTarget> target;

    private:
        int frameSize;
        Engine::Color frameSky;
    };
}
