/*
 * Checks the arithmetic and value rules behind the graphics device: texture sizes, viewport
 * projection, render state locking, GL enum conversion, primitive counts and shader matrices. Most
 * of the expected numbers can be worked out by hand from the arguments. The device, the presets
 * and the frame counter are static, so tests that depend on the back buffer size set it themselves
 * before reading anything derived from it. A setting that arrives with a wrong value is expected
 * to throw and leave the earlier value in place.
 */
#include "engine/core/Exceptions.h"
#include "engine/graphics/GLStateCache.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/ShaderTransforms.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Viewport.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Time.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>

namespace GraphicsValuesTests
{
    using namespace Engine;

    TEST(TextureMathTest, LevelCountsAndMemorySizes)
    {
        EXPECT_EQ(Texture::CountMipLevels(1, 1, 5), 1);
        // The larger side sets the full chain: 256, 128, 64, 32, 16, 8, 4, 2, 1 is 9 levels. The
        // third argument is only a cap, so 100 changes nothing while 3 cuts the chain short.
        EXPECT_EQ(Texture::CountMipLevels(256, 64, 100), 9);
        EXPECT_EQ(Texture::CountMipLevels(256, 64, 3), 3);
        EXPECT_EQ(Texture::CountMipLevels(16, 16, 6), 5);
        // Each side halves per level but stops at 1, so the levels are 4 x 2, 2 x 1 and 1 x 1, or
        // 32 + 8 + 4 = 44 bytes.
        EXPECT_EQ(Texture::ComputeMemoryUsage(4, 2, 3, TextureFormat::Rgba8888), 4 * 2 * 4 + 2 * 1 * 4 + 1 * 1 * 4);
        EXPECT_EQ(Texture::ComputeMemoryUsage(4, 4, 1, TextureFormat::Rgb565), 32);
        // A 128 x 1024 target with a packed depth-stencil buffer.
        EXPECT_EQ(Texture::ComputeMemoryUsage(128, 1024, 1, TextureFormat::Rgba8888) +
                      DepthFormats::Size(DepthFormat::Depth24Stencil8) * 128 * 1024,
                  1048576);
        // Indexed by the numeric value of the format, so reordering the enumerators would break
        // this table; 7 lies just past its end and must be refused.
        const int sizes[] = {4, 2, 2, 1, 4, 8, 16};
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(TextureFormats::Size(static_cast<TextureFormat>(i)), sizes[i]);
        EXPECT_THROW(TextureFormats::Size(static_cast<TextureFormat>(7)), InvalidOperationException);
        EXPECT_THROW(DepthFormats::Size(static_cast<DepthFormat>(3)), InvalidOperationException);
        EXPECT_EQ(IndexFormats::Size(IndexFormat::ThirtyTwoBits), 4);
        // A 32-bit index has a known size but no GL type in this conversion; core OpenGL ES 2.0
        // draws with 8-bit and 16-bit indices only.
        EXPECT_THROW(IndexFormats::GLType(IndexFormat::ThirtyTwoBits), InvalidOperationException);
    }

    TEST(ViewportTest, ProjectsAndUnprojects)
    {
        Viewport viewport(0, 0, 800, 600, 0.0f, 1.0f);
        // With an identity matrix the point is already in clip space: x = (0 + 1) / 2 * 800 = 400
        // and y = (1 - 0) / 2 * 600 = 300. Clip y points up and screen y points down, so (-1, 1)
        // is the top left corner.
        Vector3 centre = viewport.Project(Vector3(0.0f, 0.0f, 0.5f), Matrix::Identity);
        EXPECT_EQ(centre, Vector3(400.0f, 300.0f, 0.5f));
        EXPECT_EQ(viewport.Project(Vector3(-1.0f, 1.0f, 0.0f), Matrix::Identity), Vector3(0.0f, 0.0f, 0.0f));

        // Vectors are rows, so the leftmost matrix applies first: rotate, translate, then project.
        // Moving the point to about z = -4 puts it in front of a camera that looks along negative
        // z.
        Matrix matrix = Matrix::CreateRotationY(0.3f) * Matrix::CreateTranslation(1.0f, 2.0f, -5.0f) *
                        Matrix::CreatePerspectiveFieldOfView(1.0f, 800.0f / 600.0f, 0.1f, 100.0f);
        Vector3 point(0.5f, -0.25f, 0.75f);
        Vector3 projected = viewport.Project(point, matrix);
        Vector3 back = viewport.Unproject(projected, matrix);
        // The round trip goes through a matrix inverse and a divide by w, so it is compared with a
        // tolerance.
        EXPECT_NEAR(back.X, point.X, 1e-3f);
        EXPECT_NEAR(back.Y, point.Y, 1e-3f);
        EXPECT_NEAR(back.Z, point.Z, 1e-3f);
        // This overload takes projection, view and world, the reverse of the order in which they
        // are multiplied.
        EXPECT_EQ(viewport.Project(point, Matrix::CreatePerspectiveFieldOfView(1.0f, 800.0f / 600.0f, 0.1f, 100.0f),
                                   Matrix::CreateTranslation(1.0f, 2.0f, -5.0f), Matrix::CreateRotationY(0.3f)),
                  projected);
    }

    TEST(ViewportTest, ValueRules)
    {
        EXPECT_FLOAT_EQ(Viewport(0, 0, 640, 480, 0.0f, 1.0f).AspectRatio(), 1.3333334f);
        Viewport a(1, 2, 3, 4, 0.0f, 1.0f);
        Viewport b(1, 2, 3, 4, 0.0f, 0.5f);
        EXPECT_NE(a, b);
        EXPECT_NE(a.GetHashCode(), b.GetHashCode());
        // Negative zero equals zero, so both must hash alike too; hashing the raw bits of the
        // float would break that rule.
        EXPECT_EQ(a, Viewport(1, 2, 3, 4, -0.0f, 1.0f));
        EXPECT_EQ(a.GetHashCode(), Viewport(1, 2, 3, 4, -0.0f, 1.0f).GetHashCode());
        // Equality follows float comparison, so a viewport that holds a NaN differs even from
        // itself.
        Viewport nan(0, 0, 1, 1, NAN, 1.0f);
        EXPECT_NE(nan, nan);
        EXPECT_EQ(a.Bounds(), Rectangle(1, 2, 3, 4));
    }

    TEST(ViewportTest, TheScreenIsFlippedToGLsBottomLeftOrigin)
    {
        GraphicsDevice::RenderTarget(nullptr);
        GraphicsDevice::BackbufferSize(Point2(640, 480));
        // GL wants the bottom edge measured from the bottom of the screen: 480 - (10 + 50) = 420.
        // A rectangle as tall as the screen stays at 0.
        EXPECT_EQ(GLStateCache::FlipY(10, 50), 420);
        EXPECT_EQ(GLStateCache::FlipY(0, 480), 0);
    }

    TEST(RenderStateTest, PresetsAreLockedAndRefuseEverySetter)
    {
        EXPECT_TRUE(BlendState::Opaque()->IsLocked());
        EXPECT_THROW(BlendState::Additive()->ColorSourceBlend(Blend::Zero), InvalidOperationException);
        // The refused setter must leave the value as it was, since a preset is one object shared
        // by everyone who asks for it.
        EXPECT_EQ(BlendState::Additive()->ColorSourceBlend(), Blend::SourceAlpha);
        EXPECT_THROW(BlendState::PremultipliedAlpha()->BlendFactor(Vector4(1.0f)), InvalidOperationException);
        EXPECT_THROW(DepthStencilState::ReadOnly()->DepthWriteEnable(true), InvalidOperationException);
        EXPECT_FALSE(DepthStencilState::ReadOnly()->DepthWriteEnable());
        EXPECT_THROW(RasterizerState::CullNoneScissor()->DepthBias(1.0f), InvalidOperationException);
        EXPECT_TRUE(RasterizerState::CullNoneScissor()->ScissorTestEnable());
        EXPECT_THROW(SamplerState::LinearClamp()->Filter(TextureFilter::Point), InvalidOperationException);
        EXPECT_EQ(SamplerState::AnisotropicWrap()->MaxAnisotropy(), 16);
        EXPECT_EQ(SamplerState::AnisotropicWrap()->AddressV(), TextureAddressMode::Wrap);
    }

    TEST(RenderStateTest, TheDeviceLocksWhatItStoresAndRefusesNull)
    {
        auto blend = std::make_shared<BlendState>();
        blend->ColorDestinationBlend(Blend::One);
        // Kept so that the shared device gets its former state back at the end of the checks on
        // blend.
        auto previous = GraphicsDevice::BlendState();
        GraphicsDevice::BlendState(blend);
        EXPECT_THROW(blend->ColorDestinationBlend(Blend::Zero), InvalidOperationException);
        EXPECT_THROW(GraphicsDevice::BlendState(nullptr), ArgumentNullException);
        // The refused null has not displaced the stored state.
        EXPECT_EQ(GraphicsDevice::BlendState(), blend);
        GraphicsDevice::BlendState(previous);
        // Locking is permanent: replacing the state on the device does not make it editable again.
        EXPECT_THROW(blend->ColorDestinationBlend(Blend::Zero), InvalidOperationException);
        EXPECT_THROW(GraphicsDevice::RasterizerState(nullptr), ArgumentNullException);
        EXPECT_THROW(GraphicsDevice::DepthStencilState(nullptr), ArgumentNullException);
    }

    TEST(RenderStateTest, FilterAndAddressTables)
    {
        EXPECT_EQ(RenderStateGL::MinFilter(TextureFilter::LinearMipPoint, false),
                  RenderStateGL::MinFilter(TextureFilter::MinLinearMagPointMipPoint, false));
        EXPECT_EQ(RenderStateGL::MinFilter(TextureFilter::LinearMipPoint, true),
                  RenderStateGL::MinFilter(TextureFilter::MinLinearMagPointMipPoint, true));
        EXPECT_EQ(RenderStateGL::MagFilter(TextureFilter::LinearMipPoint),
                  RenderStateGL::MagFilter(TextureFilter::MinLinearMagPointMipPoint));
        // The flag tells whether the texture has mip levels. GL treats a texture without a full
        // chain as incomplete under a mipmap filter, so the plain filter is needed then.
        EXPECT_EQ(RenderStateGL::MinFilter(TextureFilter::Linear, false), GL_LINEAR);
        EXPECT_EQ(RenderStateGL::MinFilter(TextureFilter::Linear, true), GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(RenderStateGL::TextureAddressMode(TextureAddressMode::Mirror), GL_MIRRORED_REPEAT);
        EXPECT_THROW(RenderStateGL::MinFilter(static_cast<TextureFilter>(9), false), InvalidOperationException);
        EXPECT_THROW(RenderStateGL::Blend(static_cast<Blend>(13)), InvalidOperationException);

        SamplerState sampler;
        // Anisotropy is raised to at least 1, but this setter applies no upper limit to 64.
        sampler.MaxAnisotropy(0);
        EXPECT_EQ(sampler.MaxAnisotropy(), 1);
        sampler.MaxAnisotropy(-5);
        EXPECT_EQ(sampler.MaxAnisotropy(), 1);
        sampler.MaxAnisotropy(64);
        EXPECT_EQ(sampler.MaxAnisotropy(), 64);
        EXPECT_EQ(sampler.MinLod(), -1000.0f);
    }

    TEST(GraphicsDeviceTest, PrimitiveCountsAndStatistics)
    {
        // Lists round down, so leftover vertices draw nothing: 7 / 3 gives 2 triangles and 5 / 2
        // gives 2 lines. Strips subtract 2 or 1 vertices and stop at 0, so too few vertices never
        // yield a negative count.
        EXPECT_EQ(GraphicsDevice::GetPrimitivesCount(PrimitiveType::TriangleList, 4), 1);
        EXPECT_EQ(GraphicsDevice::GetPrimitivesCount(PrimitiveType::TriangleList, 7), 2);
        EXPECT_EQ(GraphicsDevice::GetPrimitivesCount(PrimitiveType::TriangleStrip, 1), 0);
        EXPECT_EQ(GraphicsDevice::GetPrimitivesCount(PrimitiveType::LineStrip, 0), 0);
        EXPECT_EQ(GraphicsDevice::GetPrimitivesCount(PrimitiveType::LineList, 5), 2);
        EXPECT_THROW(GraphicsDevice::GetPrimitivesCount(static_cast<PrimitiveType>(4), 3), InvalidOperationException);

        GraphicsDevice::BackbufferSize(Point2(640, 960));
        // The expected figure is 640 x 960 = 614400 pixels at 8 bytes each.
        EXPECT_EQ(GraphicsDevice::Statistics().GpuMemoryUsage(), 4915200);
        Time::FrameIndex = 1234;
        EXPECT_EQ(GraphicsDevice::Statistics().FrameIndex, 1234);
    }

    TEST(GraphicsDeviceTest, SettingTheRenderTargetResetsViewportAndScissor)
    {
        GraphicsDevice::BackbufferSize(Point2(320, 200));
        // Odd values go in first so that the reset to the full back buffer can be seen. A caller
        // who wants its own viewport or scissor must therefore set it after the render target.
        GraphicsDevice::Viewport(Viewport(5, 5, 10, 10, 0.2f, 0.8f));
        GraphicsDevice::ScissorRectangle(Rectangle(1, 1, 2, 2));
        GraphicsDevice::RenderTarget(nullptr);
        EXPECT_EQ(GraphicsDevice::Viewport(), Viewport(0, 0, 320, 200, 0.0f, 1.0f));
        EXPECT_EQ(GraphicsDevice::ScissorRectangle(), Rectangle(0, 0, 320, 200));
    }

    TEST(ShaderTransformsTest, CombinesTheMatricesInRowVectorOrder)
    {
        ShaderTransforms transforms(2);
        EXPECT_EQ(transforms.MaxInstancesCount(), 2);
        transforms.World[0] = Matrix::CreateTranslation(1.0f, 0.0f, 0.0f);
        transforms.World[1] = Matrix::CreateScale(2.0f);
        transforms.View = Matrix::CreateRotationZ(0.5f);
        transforms.Projection = Matrix::CreateScale(3.0f);
        // The flags choose which products are computed, in the order WorldView, ViewProjection,
        // WorldViewProjection; the count says how many World entries take part.
        transforms.Update(2, true, false, true);
        EXPECT_EQ(transforms.WorldView[1], transforms.World[1] * transforms.View);
        EXPECT_EQ(transforms.WorldViewProjection[0], transforms.World[0] * transforms.View * transforms.Projection);
        transforms.Update(1, false, true, false);
        EXPECT_EQ(transforms.ViewProjection(), transforms.View * transforms.Projection);
        // The count must lie between 1 and the capacity given to the constructor, so an object
        // built for 0 instances refuses every count.
        EXPECT_THROW(transforms.Update(0, false, false, true), ArgumentOutOfRangeException);
        EXPECT_THROW(transforms.Update(3, false, false, true), ArgumentOutOfRangeException);
        EXPECT_THROW(ShaderTransforms(0).Update(1, false, false, true), ArgumentOutOfRangeException);
    }
} // namespace GraphicsValuesTests
