/*
 * Drives the static GL state cache and the graphics device on a real GL context and compares the
 * outcome with what was asked for. State tests apply a state object and then query the driver
 * itself, so a cache that wrongly believes a value is already set shows up as a stale reading.
 * Draw tests go through the device and look at pixels, exceptions or statistics. Cache and device
 * state is static, so the order of calls inside a test matters: each step starts from what the
 * previous one left behind, and some values are applied twice on purpose.
 */
#include "GraphicsGlFixture.h"

#include "engine/graphics/BuiltinShader2.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/media/data/Image.h"
#include "engine/platform/GraphicsHooks.h"

#include <GLES2/gl2.h>

namespace StateCacheGlTests
{
    using namespace Engine;
    using namespace GraphicsTests;

    namespace
    {
        using StateCacheGlTest = GraphicsGlTest;

        // Both destination factors are the same, so the two arguments alone decide whether colour
        // and alpha need different factors. Equal arguments give a state that one factor pair can
        // describe; different arguments force separate pairs.
        std::shared_ptr<BlendState> MakeBlend(Engine::Blend colorSource, Engine::Blend alphaSource)
        {
            auto state = std::make_shared<BlendState>();
            state->ColorSourceBlend(colorSource);
            state->AlphaSourceBlend(alphaSource);
            state->ColorDestinationBlend(Engine::Blend::InverseSourceAlpha);
            state->AlphaDestinationBlend(Engine::Blend::InverseSourceAlpha);
            return state;
        }

        // Asks the driver and not the cache, which is what makes a skipped GL call visible. GL
        // converts booleans to 0 or 1 in this query, so GL_DEPTH_WRITEMASK can be compared with
        // GL_TRUE and GL_FALSE.
        int Integer(int name)
        {
            int value = 0;
            glGetIntegerv(static_cast<GLenum>(name), &value);
            return value;
        }
    } // namespace

    TEST_F(StateCacheGlTest, StartsWithTheDriverDescription)
    {
        EXPECT_FALSE(GraphicsDevice::DeviceDescription().empty());
        // The framebuffer text has to mention its depth part; find returns npos when the word does
        // not occur.
        EXPECT_NE(GLStateCache::GetFramebufferInfo().find("depth"), std::string::npos);
    }

    // Walks single, separate, single, so that each form has to overwrite what the other one left
    // in the same GL registers.
    TEST_F(StateCacheGlTest, BlendFormsInvalidateEachOther)
    {
        // One for colour and alpha alike, against One for colour and SourceAlpha for alpha: the
        // two states differ in the alpha source factor alone, so that is the value to watch below.
        auto same = MakeBlend(Engine::Blend::One, Engine::Blend::One);
        auto separate = MakeBlend(Engine::Blend::One, Engine::Blend::SourceAlpha);
        GLStateCache::ApplyBlendState(same);
        EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), GL_ONE);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        GLStateCache::ApplyBlendState(separate);
        EXPECT_EQ(Integer(GL_BLEND_SRC_ALPHA), GL_SRC_ALPHA);
        // Back to the single form: it reaches GL although its own cache held these values before.
        GLStateCache::ApplyBlendState(same);
        // The separate form left GL_SRC_ALPHA here. If applying it had not invalidated the
        // remembered single form, this call would be skipped and the old factor would still be
        // read.
        EXPECT_EQ(Integer(GL_BLEND_SRC_ALPHA), GL_ONE);
        // Opaque needs no blending at all, so the blend switch itself must go off, whatever
        // factors remain set.
        GLStateCache::ApplyBlendState(BlendState::Opaque());
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }

    TEST_F(StateCacheGlTest, DepthAndRasterizerStatesReachGL)
    {
        // GL writes depth only while the depth test is enabled. Writing without testing therefore
        // means test on, function GL_ALWAYS and mask on, not a disabled test.
        GLStateCache::ApplyDepthStencilState(DepthStencilState::WriteOnly());
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_ALWAYS);
        EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_TRUE);
        GLStateCache::ApplyDepthStencilState(DepthStencilState::None());
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

        auto biased = std::make_shared<RasterizerState>();
        // Sets the slope bias alone; the constant bias keeps its default, which has to arrive as 0
        // units.
        biased->SlopeScaleDepthBias(1.0f);
        GLStateCache::ApplyRasterizerState(biased);
        EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
        // Both start values differ from the expected 1 and 0, so a query that wrote nothing could
        // not pass.
        float factor = 0.0f, units = -1.0f;
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
        EXPECT_EQ(factor, 1.0f);
        EXPECT_EQ(units, 0.0f);
        GLStateCache::ApplyRasterizerState(RasterizerState::CullCounterClockwise());
        // Counter-clockwise culling on the screen: GL's front faces are the clockwise ones.
        EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CW);
        // Render targets are drawn upside down, so the winding swaps, also for the same state object.
        auto target = std::make_shared<RenderTarget>(4, 4, 1, TextureFormat::Rgba8888, DepthFormat::None);
        // Changes the winding without touching the rasterizer state. The next apply gets the state
        // it got before, so a cache that compares the state alone would leave GL_CW in place.
        GraphicsDevice::RenderTarget(target);
        GLStateCache::ApplyRasterizerState(RasterizerState::CullCounterClockwise());
        EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CCW);
        // Back to the screen, where the winding has to return as well; this also keeps the target
        // from staying bound after the test.
        GraphicsDevice::RenderTarget(nullptr);
        GLStateCache::ApplyRasterizerState(RasterizerState::CullCounterClockwise());
        EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CW);
    }

    // glClear obeys the scissor rectangle and the depth write mask, so a full clear has to change
    // both. The cache must then not go on believing that the earlier states are in force.
    TEST_F(StateCacheGlTest, ClearsForgetTheStatesTheyChange)
    {
        // Picks the two states that would hinder a clear: scissoring limits its area, and a
        // read-only depth state blocks the depth write.
        GLStateCache::ApplyRasterizerState(RasterizerState::CullNoneScissor());
        GLStateCache::ApplyDepthStencilState(DepthStencilState::ReadOnly());
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_FALSE);

        // Clears colour and depth together. Passing a depth is what requires the write mask to be
        // on.
        GraphicsDevice::Clear(Color(0, 0, 0, 255), 1.0f);
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_TRUE);

        // The same objects are applied again in full.
        GLStateCache::ApplyRasterizerState(RasterizerState::CullNoneScissor());
        // Without the forgetting, this would look like a repeat of the state applied before the
        // clear and be skipped, leaving depth writes on.
        GLStateCache::ApplyDepthStencilState(DepthStencilState::ReadOnly());
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_FALSE);
    }

    // GL may hand out the name of a deleted texture again, while wrap and filter settings belong
    // to the texture object and start from defaults. Sampler settings remembered under the old
    // name must not be taken as valid for the new texture.
    TEST_F(StateCacheGlTest, ANewTextureWithADeletedTexturesNameGetsItsSamplerSettings)
    {
        BuiltinShader2 shader(false, true, false, false);
        shader.SamplerState(SamplerState::LinearWrap());
        // Two triangles, 0-1-2 and 2-1-3, cover clip space from -1 to 1 in both directions, so
        // whichever pixel is read later lies inside the quad.
        const PositionTexture quad[4] = {{-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}};
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        auto draw = [&]
        {
            GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader,
                                                      PositionTextureDeclaration(), quad, 4, 0, 4, indices, 6, 0, 6);
        };
        // Sides of 2 are powers of two, which OpenGL ES 2.0 requires for a repeating texture; with
        // other sizes it would sample as black.
        auto first = Texture::FromColor(Color(255, 0, 0, 255), 2, 2);
        shader.Texture(first);
        draw();
        // Kept for the failure message, since the name cannot be relied on after Dispose. The test
        // does not require the driver to reuse it.
        int name = first->GLTexture();
        // Has to happen before the second texture is created, otherwise the name is still taken
        // and cannot come back.
        first->Dispose();
        auto second = Texture::FromColor(Color(0, 255, 0, 255), 2, 2);
        shader.Texture(second);
        draw();
        // Binds directly through GL, behind the cache's back, because glGetTexParameteriv reports
        // on the bound texture.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(second->GLTexture()));
        int wrap = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        // The direct bind made the remembered binding unreliable, so the cache is emptied before
        // anything else uses it. This comes ahead of the checks, so it happens whether or not they
        // pass.
        GLStateCache::Reset();
        EXPECT_EQ(wrap, GL_REPEAT) << "names " << name << " and " << second->GLTexture();
        // Green proves that the second draw sampled the second texture; red would mean that the
        // first picture was still there.
        EXPECT_EQ(Tests::GlTestContext::ReadPixel(1, 1), Color(0, 255, 0, 255).PackedValue);
    }

    TEST_F(StateCacheGlTest, TooManyTexturesOrAMissingSamplerAreRefused)
    {
        BuiltinShader2 shader(false, true, false, false);
        shader.Texture(Texture::FromColor(Color(255, 0, 0, 255), 1, 1));
        const PositionTexture quad[3] = {{-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {-1, -1, 0, 0, 1}};
        const uint16_t indices[3] = {0, 1, 2};
        // The shader has a texture but has not been given a sampler state, and the draw is refused
        // with an exception instead of sampling with whatever settings happen to be active.
        EXPECT_THROW(GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader,
                                                               PositionTextureDeclaration(), quad, 3, 0, 3, indices, 3,
                                                               0, 3),
                     InvalidOperationException);
        // A declaration without the texture coordinate the shader reads.
        shader.SamplerState(SamplerState::PointClamp());
        // With the sampler now set, the declaration is what remains to fail. Float3 plus Float2
        // takes 12 + 8 = 20 bytes, just like the real vertex, so the stride fits and the name of
        // the second element is the difference.
        VertexDeclaration positions({VertexElement(VertexElementFormat::Float3, VertexElementSemantic::Position),
                                     VertexElement(VertexElementFormat::Float2, "OTHER")});
        EXPECT_THROW(GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader, positions, quad, 3,
                                                               0, 3, indices, 3, 0, 3),
                     InvalidOperationException);
    }

    // Pairs draws that just fit with draws that are one step too long, then uses the statistics to
    // show that rejected draws leave no trace in the counters.
    TEST_F(StateCacheGlTest, UserDrawsValidateTheirRanges)
    {
        BuiltinShader2 shader(false, false, false, false);
        // Zeroed vertices make triangles without area. Nothing becomes visible, but the draws are
        // valid and are counted.
        const PositionTexture vertices[10] = {};
        const uint16_t indices[6] = {0, 1, 2, 0, 1, 2};
        // A copy taken before the first draw; the checks further down use differences, so draws
        // made earlier do not matter.
        auto stats = GraphicsDevice::Statistics();
        // Start 4 plus 6 vertices ends exactly at 10 and is accepted. The next call starts at 5
        // and would need 11.
        GraphicsDevice::DrawUserPrimitives(PrimitiveType::TriangleList, &shader, PositionTextureDeclaration(), vertices,
                                           10, 4, 6);
        EXPECT_THROW(GraphicsDevice::DrawUserPrimitives(PrimitiveType::TriangleList, &shader,
                                                        PositionTextureDeclaration(), vertices, 10, 5, 6),
                     ArgumentException);
        // The same limit for indices: start 3 plus 3 ends at 6, while start 4 below would need 7.
        GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader, PositionTextureDeclaration(),
                                                  vertices, 10, 0, 10, indices, 6, 3, 3);
        EXPECT_THROW(GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader,
                                                               PositionTextureDeclaration(), vertices, 10, 0, 10,
                                                               indices, 6, 4, 3),
                     ArgumentException);
        // A 20-byte vertex cannot be read as 16-byte elements; 4-byte ones are fine.
        struct Sixteen
        {
            float a, b, c, d;
        };
        // Four of these are 64 bytes, enough for three 20-byte vertices, so the refusal comes from
        // the element size and not from a short buffer.
        const Sixteen wrong[4] = {};
        EXPECT_THROW(GraphicsDevice::DrawUserPrimitives(PrimitiveType::TriangleList, &shader,
                                                        PositionTextureDeclaration(), wrong, 4, 0, 3),
                     InvalidOperationException);
        // Here the length counts floats while the draw counts vertices: 3 vertices of 20 bytes are
        // 60 bytes, or 15 floats. With 14 floats there are 56 bytes, and the draw is refused.
        const float floats[15] = {};
        GraphicsDevice::DrawUserPrimitives(PrimitiveType::TriangleList, &shader, PositionTextureDeclaration(), floats,
                                           15, 0, 3);
        EXPECT_THROW(GraphicsDevice::DrawUserPrimitives(PrimitiveType::TriangleList, &shader,
                                                        PositionTextureDeclaration(), floats, 14, 0, 3),
                     ArgumentException);
        EXPECT_THROW(GraphicsDevice::DrawUserPrimitives(PrimitiveType::TriangleList, nullptr,
                                                        PositionTextureDeclaration(), vertices, 10, 0, 3),
                     ArgumentNullException);
        // A default-constructed declaration is reported like a null argument, not as a mismatch
        // with the shader.
        EXPECT_THROW(GraphicsDevice::DrawUserPrimitives(PrimitiveType::TriangleList, &shader, VertexDeclaration(),
                                                        vertices, 10, 0, 3),
                     ArgumentNullException);
        auto after = GraphicsDevice::Statistics();
        // Three draws were accepted: six vertices make 2 triangles, three indices make 1 and three
        // float-based vertices make 1. The refused calls in between add nothing.
        EXPECT_EQ(after.DrawCalls - stats.DrawCalls, 3);
        EXPECT_EQ(after.PrimitivesCount - stats.PrimitivesCount, 2 + 1 + 1);

        // An unknown primitive type counts the call, then fails before drawing.
        EXPECT_THROW(GraphicsDevice::DrawUserPrimitives(static_cast<PrimitiveType>(4), &shader,
                                                        PositionTextureDeclaration(), vertices, 10, 0, 3),
                     InvalidOperationException);
        EXPECT_EQ(GraphicsDevice::Statistics().DrawCalls, after.DrawCalls + 1);
        EXPECT_EQ(GraphicsDevice::Statistics().PrimitivesCount, after.PrimitivesCount);
    }

    // Uses the number of GL calls as the probe: enabling something the cache believes enabled
    // costs no call, and after a reset it costs exactly one.
    TEST_F(StateCacheGlTest, ThePlatformsHooksResetTheCache)
    {
        // The hooks are function pointers that the platform layer calls, so they have to be
        // installed before the Call functions below can reach the device.
        GraphicsDevice::InstallHooks();
        ASSERT_EQ(GraphicsHooks::ResetState, &GraphicsDevice::ResetState);
        ASSERT_EQ(GraphicsHooks::FramebufferReady, &GraphicsDevice::FramebufferReady);
        // Brings the cache into a known state; whether this first call reaches GL is left open.
        GLStateCache::Enable(GL_CULL_FACE);
        auto before = GL::CallCount();
        GLStateCache::Enable(GL_CULL_FACE);
        EXPECT_EQ(GL::CallCount(), before);
        // A rebuilt framebuffer: whatever the cache knew may be stale.
        GraphicsHooks::CallResetState();
        GLStateCache::Enable(GL_CULL_FACE);
        // The count is still compared with the value taken before the hook, so the reset itself
        // must not issue a counted call.
        EXPECT_EQ(GL::CallCount(), before + 1);
        GLStateCache::Enable(GL_CULL_FACE);
        GraphicsHooks::CallFramebufferReady();
        // Taken again after the hook, so calls made by the hook itself do not enter the
        // comparison.
        before = GL::CallCount();
        GLStateCache::Enable(GL_CULL_FACE);
        EXPECT_EQ(GL::CallCount(), before + 1);
        // Nothing is checked afterwards; running this hook just has to return normally.
        GraphicsHooks::CallBeforePresent();
    }

    // Checks real pixels where the earlier test reads the GL registers. A flipped image reverses
    // the apparent winding, so a missing swap of the front face would cull the wrong triangles on
    // one of the two surfaces.
    TEST_F(StateCacheGlTest, CullingFollowsTheWindingAsSeenOnScreenAndOnTargets)
    {
        BuiltinShader2 shader(false, false, false, false);
        // Counter-clockwise as seen: bottom left, bottom right, top.
        const PositionTexture triangle[3] = {{-1, -1, 0, 0, 0}, {1, -1, 0, 0, 0}, {0, 1, 0, 0, 0}};
        const uint16_t indices[3] = {0, 1, 2};
        auto target = std::make_shared<RenderTarget>(8, 8, 1, TextureFormat::Rgba8888, DepthFormat::None);
        // Takes depth out of the picture, so that culling alone decides whether the triangle
        // appears.
        GraphicsDevice::DepthStencilState(DepthStencilState::None());
        auto drawnOnScreen = [&](const std::shared_ptr<RasterizerState>& state)
        {
            // The target lambda leaves its target bound, so the screen has to be selected again at
            // the start.
            GraphicsDevice::RenderTarget(nullptr);
            GraphicsDevice::RasterizerState(state);
            // Wipes what an earlier call drew; otherwise a culled triangle could seem to be
            // visible.
            GraphicsDevice::Clear(Color(0, 0, 0, 255));
            GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader,
                                                      PositionTextureDeclaration(), triangle, 3, 0, 3, indices, 3, 0,
                                                      3);
            // The triangle covers the centre column over its whole height, and a quarter of the
            // way from either edge it is wide enough to include this pixel. The check therefore
            // holds with rows counted from the top or from the bottom.
            return Tests::GlTestContext::ReadPixel(context.Width() / 2, context.Height() / 4) !=
                   Color(0, 0, 0, 255).PackedValue;
        };
        auto drawnOnTarget = [&](const std::shared_ptr<RasterizerState>& state)
        {
            GraphicsDevice::RenderTarget(target);
            GraphicsDevice::RasterizerState(state);
            GraphicsDevice::Clear(Color(0, 0, 0, 255));
            GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader,
                                                      PositionTextureDeclaration(), triangle, 3, 0, 3, indices, 3, 0,
                                                      3);
            // Column 4 of 8 has its centre at x = 0.125 in clip space. In row 6 the triangle
            // reaches at least 0.1875 to each side, even if the picture were upside down, so a
            // miss means culling.
            return target->GetImage()->GetPixel(4, 6) != Color(0, 0, 0, 255);
        };
        // The triangle is counter-clockwise as seen, so this state must remove it on both surfaces
        // and the opposite state must keep it on both. Asking for both outcomes rules out a draw
        // that never shows anything.
        EXPECT_FALSE(drawnOnScreen(RasterizerState::CullCounterClockwise()));
        EXPECT_FALSE(drawnOnTarget(RasterizerState::CullCounterClockwise()));
        EXPECT_TRUE(drawnOnScreen(RasterizerState::CullClockwise()));
        EXPECT_TRUE(drawnOnTarget(RasterizerState::CullClockwise()));
        EXPECT_TRUE(drawnOnTarget(RasterizerState::CullNone()));
    }
} // namespace StateCacheGlTests
