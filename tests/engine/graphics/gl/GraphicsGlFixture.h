/*
 * Prepares a GL context and a device in a known state for the graphics tests, and supplies a small
 * textured vertex type with its matching layout. A derived fixture with its own render target must
 * bind it after this set-up and dispose it after this tear-down, since both select the screen.
 */
#pragma once

#include "engine/graphics/GLStateCache.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/math/Color.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace GraphicsTests
{
    // A vertex with a position and a texture coordinate.
    struct PositionTexture
    {
        // The field order must match the declaration below: three floats at offset 0 and two at
        // 12, 20 bytes in all.
        float X, Y, Z;
        float U, V;
    };

    inline const Engine::VertexDeclaration& PositionTextureDeclaration()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid.
        static const Engine::VertexDeclaration declaration({
            Engine::VertexElement(Engine::VertexElementFormat::Float3, Engine::VertexElementSemantic::Position),
            Engine::VertexElement(Engine::VertexElementFormat::Float2, Engine::VertexElementSemantic::TextureCoordinate),
        });
        return declaration;
    }

    // The GL context, a state cache that knows nothing, and a device drawing to the screen with its
    // starting states.
    class GraphicsGlTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Shared by all tests, so the cache is initialized once per run, when a context
            // already exists.
            static bool initialized = false;
            if (!initialized)
            {
                Engine::GLStateCache::Initialize();
                initialized = true;
            }
            Engine::GLStateCache::Reset();
            Engine::GraphicsDevice::BackbufferSize(Engine::Point2(context.Width(), context.Height()));
            Engine::GraphicsDevice::RenderTarget(nullptr);
            Engine::GraphicsDevice::RasterizerState(Engine::RasterizerState::CullCounterClockwise());
            Engine::GraphicsDevice::DepthStencilState(Engine::DepthStencilState::Default());
            Engine::GraphicsDevice::BlendState(Engine::BlendState::Opaque());
        }

        void TearDown() override { Engine::GraphicsDevice::RenderTarget(nullptr); }

        // Channels are compared separately and the limit is inclusive.
        static bool Near(Engine::Color actual, Engine::Color expected, int tolerance)
        {
            return std::abs(actual.R() - expected.R()) <= tolerance && std::abs(actual.G() - expected.G()) <= tolerance &&
                std::abs(actual.B() - expected.B()) <= tolerance && std::abs(actual.A() - expected.A()) <= tolerance;
        }

        // Created before SetUp and destroyed after the members of derived fixtures.
        Tests::GlTestContext context;
    };
}
