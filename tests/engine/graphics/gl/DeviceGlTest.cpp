/*
 * Clears and draws through the graphics device, then checks both the pixels and the state that GL
 * really received. Screen pixels are read with GL's rows, counted from the bottom, while a render
 * target's image has its first row at the top, so the expected rows differ between the two. The
 * device and the state cache remember what was set, hence a test that calls GL directly to change
 * a binding must reset the cache before the next draw. Statistics and GL call counts are compared
 * as differences from an earlier reading.
 */
#include "GraphicsGlFixture.h"

#include "engine/graphics/BuiltinShader2.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/media/data/Image.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <array>

namespace DeviceGlTests
{
    using namespace Engine;
    using namespace GraphicsTests;

    namespace
    {
        // A quad over the whole target whose texture coordinates run from 0 to `extent` left to right
        // and top to bottom (clip y = +1 is the top of the picture).
        std::array<PositionTexture, 4> Quad(float extent)
        {
            // The order is top left, top right, bottom left, bottom right. It serves both the
            // index list and a four-vertex strip, so reordering the vertices would break the strip
            // draw.
            return {{{-1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
                     {1.0f, 1.0f, 0.0f, extent, 0.0f},
                     {-1.0f, -1.0f, 0.0f, 0.0f, extent},
                     {1.0f, -1.0f, 0.0f, extent, extent}}};
        }

        // Two triangles, 0-1-2 and 2-1-3, sharing the diagonal from top right to bottom left.
        const std::array<uint16_t, 6> QuadIndices{0, 1, 2, 2, 1, 3};

        const Color Red(255, 0, 0, 255);
        const Color Green(0, 255, 0, 255);
        const Color Blue(0, 0, 255, 255);
        const Color White(255, 255, 255, 255);

        // A 2 x 2 texture: red, green on the first row; blue, white on the second.
        std::shared_ptr<Texture> Checker()
        {
            auto image = std::make_shared<Image>(2, 2);
            // Pixels are stored row by row from the top, so the third entry is (0, 1).
            image->Pixels = {Red, Green, Blue, White};
            return Texture::FromImage(image, 1);
        }

        class DeviceGlTest : public GraphicsGlTest
        {
        protected:
            // Draws from arrays in memory, without buffers, onto the current target. The shader
            // must have its texture and sampler set beforehand. Culling is switched off so the
            // winding of the quad does not matter, and it stays off on the device afterwards.
            void DrawQuad(BuiltinShader2& shader, float extent)
            {
                auto quad = Quad(extent);
                GraphicsDevice::RasterizerState(RasterizerState::CullNone());
                GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader,
                                                          PositionTextureDeclaration(), quad.data(), 4, 0, 4,
                                                          QuadIndices.data(), 6, 0, 6);
            }
        };
    } // namespace

    TEST_F(DeviceGlTest, ClearColoursReadBackFromTheScreenAndARenderTarget)
    {
        GraphicsDevice::Clear(Color(255, 0, 0, 255));
        EXPECT_EQ(Tests::GlTestContext::ReadPixel(3, 3), Color(255, 0, 0, 255).PackedValue);
        GraphicsDevice::Clear(Vector4(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
        // The opposite corner from the first read, so a clear that covered only part of the screen
        // would show.
        EXPECT_EQ(Tests::GlTestContext::ReadPixel(context.Width() - 1, context.Height() - 1), Blue.PackedValue);

        auto target = std::make_shared<RenderTarget>(8, 4, 1, TextureFormat::Rgba8888, DepthFormat::Depth16);
        GraphicsDevice::RenderTarget(target);
        // Four different channel values would reveal swapped channels or an alpha that was
        // dropped.
        GraphicsDevice::Clear(Color(10, 20, 30, 40), 1.0f);
        auto image = target->GetImage();
        ASSERT_EQ(image->Width, 8);
        ASSERT_EQ(image->Height, 4);
        for (const Color& pixel : image->Pixels)
            EXPECT_EQ(pixel, Color(10, 20, 30, 40));

        // The screen kept its colour.
        GraphicsDevice::RenderTarget(nullptr);
        // Nothing is drawn or cleared after the switch back to the screen, so the framebuffer has
        // to be bound explicitly before the direct read.
        GLStateCache::ApplyRenderTarget(nullptr);
        EXPECT_EQ(Tests::GlTestContext::ReadPixel(0, 0), Blue.PackedValue);
    }

    TEST_F(DeviceGlTest, AnAreaClearTouchesItsRectangleAloneOnARenderTargetAndTheScreen)
    {
        auto target = std::make_shared<RenderTarget>(8, 4, 1, TextureFormat::Rgba8888, DepthFormat::Depth16);
        GraphicsDevice::RenderTarget(target);
        GraphicsDevice::Clear(Color(255, 0, 0, 255), 1.0f);
        GraphicsDevice::ClearArea(Rectangle(2, 1, 3, 2), Color(0, 0, 255, 255), 0.5f);
        auto image = target->GetImage();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
            {
                // The rectangle is x, y, width, height with the far edges left out: columns 2 .. 4
                // and rows 1 .. 2, six pixels of 32.
                bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
                EXPECT_EQ(image->GetPixel(x, y), inside ? Blue : Red) << x << ", " << y;
            }
        // An empty area clears nothing; a whole clear afterwards is whole again (no scissor is left on).
        GraphicsDevice::ClearArea(Rectangle(2, 1, 0, 2), Color(0, 255, 0, 255), 1.0f);
        // Pixel (3, 1) lies in the earlier blue area, at the columns an area of zero width might
        // have touched; it must not turn green.
        EXPECT_EQ(target->GetImage()->GetPixel(3, 1), Blue);
        GraphicsDevice::Clear(Color(0, 255, 0, 255));
        auto whole = target->GetImage();
        for (const Color& pixel : whole->Pixels)
            EXPECT_EQ(pixel, Green);

        // On the screen the rectangle is counted from the top, as everywhere in the engine.
        GraphicsDevice::RenderTarget(nullptr);
        GraphicsDevice::BackbufferSize(Point2(context.Width(), context.Height()));
        GraphicsDevice::Clear(Color(255, 0, 0, 255));
        // No depth is given, so the colour alone is cleared.
        GraphicsDevice::ClearArea(Rectangle(0, 0, 4, 4), Color(0, 0, 255, 255), std::nullopt);
        GLStateCache::ApplyRenderTarget(nullptr);
        // GL row height - 2 is the second row from the top, inside the four cleared rows. Row 1 is
        // near the bottom and must keep its red.
        EXPECT_EQ(Tests::GlTestContext::ReadPixel(1, context.Height() - 2), Blue.PackedValue);
        EXPECT_EQ(Tests::GlTestContext::ReadPixel(1, 1), Red.PackedValue);
    }

    TEST_F(DeviceGlTest, ClearWithNothingToClearCallsNoGL)
    {
        auto before = GL::CallCount();
        // The colour is passed as a typed empty optional because a clear also accepts a Vector4; a
        // bare nullopt would not say which is meant.
        GraphicsDevice::Clear(std::optional<Color>(), std::nullopt, std::nullopt);
        EXPECT_EQ(GL::CallCount(), before);
    }

    TEST_F(DeviceGlTest, TexturedQuadSamplesTheRightTexelsWithEverySamplerPreset)
    {
        // Texture coordinates run from 0 to 2 over the 32 x 32 target, so columns 8, 40 and 56 sample
        // u = 0.27, 1.27 and 1.77; column 15 lies just left of the seam between the two texels.
        struct Case
        {
            const char* name;
            std::shared_ptr<SamplerState> sampler;
            // Expected colour at row 8, column 40, where u is about 1.27. Clamping stays on the
            // last texel, green; wrapping gives 0.27, red; mirroring gives 2 - 1.27 = 0.73, green.
            Color at40;
            // At column 56, u is about 1.77: clamping gives green, wrapping 0.77 is green and
            // mirroring 0.23 is red. The pair of columns thus tells the three wrap modes apart.
            Color at56;
            bool linear;
            int wrap;
            // Allowed difference per channel. Linear filtering at (8, 8) takes about 3% from the
            // neighbour in each direction, which lowers red from 255 to about 240, so an exact
            // comparison would fail.
            int tolerance = 24;
        };
        const Case cases[] = {
            {"PointClamp", SamplerState::PointClamp(), Green, Green, false, GL_CLAMP_TO_EDGE},
            {"PointWrap", SamplerState::PointWrap(), Red, Green, false, GL_REPEAT},
            {"PointMirror", SamplerState::PointMirror(), Green, Red, false, GL_MIRRORED_REPEAT},
            {"LinearClamp", SamplerState::LinearClamp(), Green, Green, true, GL_CLAMP_TO_EDGE},
            {"LinearWrap", SamplerState::LinearWrap(), Red, Green, true, GL_REPEAT},
            {"LinearMirror", SamplerState::LinearMirror(), Green, Red, true, GL_MIRRORED_REPEAT},
            {"AnisotropicClamp", SamplerState::AnisotropicClamp(), Green, Green, true, GL_CLAMP_TO_EDGE, 80},
            {"AnisotropicWrap", SamplerState::AnisotropicWrap(), Red, Green, true, GL_REPEAT, 80},
            {"AnisotropicMirror", SamplerState::AnisotropicMirror(), Green, Red, true, GL_MIRRORED_REPEAT, 80},
        };
        auto texture = Checker();
        BuiltinShader2 shader(false, true, false, false);
        shader.Texture(texture);
        // Over 64 pixels the coordinates run to 2, so the centre of column x samples u = (x + 0.5)
        // / 32.
        auto target = std::make_shared<RenderTarget>(64, 64, 1, TextureFormat::Rgba8888, DepthFormat::None);
        GraphicsDevice::RenderTarget(target);
        GraphicsDevice::DepthStencilState(DepthStencilState::None());
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            GraphicsDevice::Clear(Color(0, 0, 0, 255));
            // In OpenGL ES 2 wrap and filter modes belong to the texture object. All cases use the
            // same texture, so changing the sampler must resend its parameters or the previous
            // case's modes would remain.
            shader.SamplerState(c.sampler);
            DrawQuad(shader, 2.0f);
            auto image = target->GetImage();
            const int tolerance = c.tolerance;
            EXPECT_TRUE(Near(image->GetPixel(8, 8), Red, tolerance));
            // The first row of the picture holds the texture's first row: blue is below red.
            EXPECT_TRUE(Near(image->GetPixel(8, 24), Blue, tolerance));

            // What the texture received.
            int wrapS = 0, wrapT = 0, minFilter = 0, magFilter = 0;
            // Binds behind the state cache's back, in order to query the parameters of this very
            // texture.
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture->GLTexture()));
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
            // The cache's record of the bound texture is out of date after the direct bind.
            // Without the reset, the next case could skip a bind it needs.
            GLStateCache::Reset();
            EXPECT_EQ(wrapS, c.wrap);
            EXPECT_EQ(wrapT, c.wrap);
            // The texture has a single level, so the minifying filter is one of the two plain
            // modes without mipmaps.
            EXPECT_EQ(minFilter, c.linear ? GL_LINEAR : GL_NEAREST);
            EXPECT_EQ(magFilter, c.linear ? GL_LINEAR : GL_NEAREST);
            if (c.sampler->Filter() == TextureFilter::Anisotropic)
            {
                // Mesa's software anisotropic filter averages over a wider footprint even when
                // magnifying; its pixels are checked only roughly above.
                if (GLStateCache::AnisotropicFilteringSupported())
                {
                    float anisotropy = 0.0f;
                    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
                    EXPECT_EQ(anisotropy, 16.0f);
                }
                // Skips the column and seam checks, which are too strict for this filter. The wrap
                // and filter parameters have been checked by now.
                continue;
            }
            EXPECT_TRUE(Near(image->GetPixel(40, 8), c.at40, tolerance));
            EXPECT_TRUE(Near(image->GetPixel(56, 8), c.at56, tolerance));
            // The centre of column 15 is at u = 0.484, or 0.97 texels. Linear filtering mixes
            // about 53% red with 47% green, so both channels are well above 80; point sampling
            // still picks the first texel, pure red.
            Color seam = image->GetPixel(15, 8);
            if (c.linear)
            {
                EXPECT_GT(seam.R(), 80);
                EXPECT_GT(seam.G(), 80);
            }
            else
                EXPECT_EQ(seam, Red);
        }
        target->Dispose();
        texture->Dispose();
    }

    TEST_F(DeviceGlTest, BufferDrawsFillTheScreenTheRightWayUp)
    {
        BuiltinShader2 shader(false, true, false, false);
        auto texture = Checker();
        shader.Texture(texture);
        shader.SamplerState(SamplerState::PointClamp());
        auto quad = Quad(1.0f);
        VertexBuffer vertices(PositionTextureDeclaration(), 4);
        // The vertices and indices are copied in at offset 0 and fill both buffers exactly, which
        // makes the range checks further down easy to follow: any start above 0 with a full count
        // runs past the end.
        vertices.SetData(quad.data(), 4, 0, 4, 0);
        IndexBuffer indices(IndexFormat::SixteenBits, 6);
        indices.SetData(QuadIndices.data(), 6, 0, 6, 0);

        GraphicsDevice::RasterizerState(RasterizerState::CullNone());
        GraphicsDevice::Clear(Color(0, 0, 0, 255), 1.0f);
        GraphicsDevice::DrawIndexedPrimitives(PrimitiveType::TriangleList, &shader, &vertices, &indices, 0, 6);
        // On the screen GL's origin is the bottom left: the picture's top-left texel (red) is at the top.
        int w = context.Width();
        int h = context.Height();
        EXPECT_EQ(Tests::GlTestContext::ReadPixel(2, h - 3), Red.PackedValue);
        EXPECT_EQ(Tests::GlTestContext::ReadPixel(w - 3, h - 3), Green.PackedValue);
        EXPECT_EQ(Tests::GlTestContext::ReadPixel(2, 2), Blue.PackedValue);

        // The same quad as a strip straight from the vertex buffer.
        auto before = GraphicsDevice::Statistics();
        // Clearing first makes sure the white corner comes from the strip and not from the indexed
        // draw before it.
        GraphicsDevice::Clear(Color(0, 0, 0, 255));
        GraphicsDevice::DrawPrimitives(PrimitiveType::TriangleStrip, &shader, &vertices, 0, 4);
        EXPECT_EQ(Tests::GlTestContext::ReadPixel(w - 3, 2), White.PackedValue);
        // Starting at the very end with a count of 0 is within range, as 4 + 0 does not exceed 4,
        // so it must not throw.
        GraphicsDevice::DrawPrimitives(PrimitiveType::TriangleStrip, &shader, &vertices, 4, 0);
        // 1 + 4 = 5 vertices from a buffer of 4 are refused, as are 1 + 6 = 7 indices from a
        // buffer of 6 below.
        EXPECT_THROW(GraphicsDevice::DrawPrimitives(PrimitiveType::TriangleStrip, &shader, &vertices, 1, 4),
                     ArgumentException);
        EXPECT_THROW(
            GraphicsDevice::DrawIndexedPrimitives(PrimitiveType::TriangleList, &shader, &vertices, &indices, 1, 6),
            ArgumentException);
        EXPECT_EQ(GraphicsDevice::Statistics().DrawCalls, before.DrawCalls + 2);
        // The four-vertex strip gives 4 - 2 = 2 triangles, so the empty draw and the two refused
        // ones add no primitives.
        EXPECT_EQ(GraphicsDevice::Statistics().PrimitivesCount, before.PrimitivesCount + 2);

        IndexBuffer wide(IndexFormat::ThirtyTwoBits, 6);
        const std::array<uint32_t, 6> wideIndices{0, 1, 2, 2, 1, 3};
        wide.SetData(wideIndices.data(), 6, 0, 6, 0);
        auto drawCalls = GraphicsDevice::Statistics().DrawCalls;
        // The buffer accepts 32-bit indices when it is filled; the refusal comes at the draw, even
        // though these values would fit in 16 bits.
        EXPECT_THROW(
            GraphicsDevice::DrawIndexedPrimitives(PrimitiveType::TriangleList, &shader, &vertices, &wide, 0, 6),
            InvalidOperationException);
        // The refused draw is still counted as a draw call, unlike its effect on the screen, so
        // the statistics move before the exception is thrown.
        EXPECT_EQ(GraphicsDevice::Statistics().DrawCalls, drawCalls + 1);

        // The index buffer and shader are still usable, which leaves the disposed vertex buffer as
        // the reason for the exception.
        vertices.Dispose();
        EXPECT_THROW(
            GraphicsDevice::DrawIndexedPrimitives(PrimitiveType::TriangleList, &shader, &vertices, &indices, 0, 6),
            InvalidOperationException);
        texture->Dispose();
    }

    TEST_F(DeviceGlTest, ViewportAndScissorAreFlippedOnTheScreenOnly)
    {
        // A fixed height of 480 makes the flipped values independent of the context's real size.
        GraphicsDevice::BackbufferSize(Point2(context.Width(), 480));
        const Viewport viewport(0, 10, 100, 50, 0.0f, 1.0f);
        const Rectangle scissor(0, 10, 100, 50);
        GLStateCache::ApplyViewportScissor(viewport, scissor, true);
        int glViewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, glViewport);
        // GL counts from the bottom edge: 480 - 10 - 50 = 420. The scissor is flipped in the same
        // way.
        EXPECT_EQ(glViewport[1], 420);
        int glScissor[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, glScissor);
        EXPECT_EQ(glScissor[1], 420);
        auto before = GL::CallCount();
        GLStateCache::ApplyViewportScissor(viewport, scissor, true);
        // Applying identical values again must be answered from the cache, without any GL call.
        EXPECT_EQ(GL::CallCount(), before);
        GLStateCache::ApplyViewportScissor(Viewport(0, 10, 100, 50, 0.5f, 1.0f), scissor, true);
        // Only the near end of the depth range differs, so that is the one thing sent; viewport
        // and scissor are not repeated.
        EXPECT_EQ(GL::CallCount(), before + 1);

        // The same engine areas on a render target are not flipped, and reach GL although the
        // engine values did not change.
        auto target = std::make_shared<RenderTarget>(16, 16, 1, TextureFormat::Rgba8888, DepthFormat::None);
        GraphicsDevice::RenderTarget(target);
        // The flip follows the device's current target. A cache that compared engine values alone
        // would see no change here and leave the flipped 420 in GL.
        GLStateCache::ApplyViewportScissor(Viewport(0, 10, 100, 50, 0.5f, 1.0f), scissor, true);
        glGetIntegerv(GL_VIEWPORT, glViewport);
        EXPECT_EQ(glViewport[1], 10);
        glGetIntegerv(GL_SCISSOR_BOX, glScissor);
        EXPECT_EQ(glScissor[1], 10);
    }
} // namespace DeviceGlTests
