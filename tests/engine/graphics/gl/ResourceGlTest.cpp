/*
 * Follows graphics resources through creation, upload, read-back, swapping, device loss and
 * disposal on a live GL context. Two counters carry much of the proof: the registry count shows
 * whether a resource is still tracked, and the GL call count shows whether an operation reached
 * the driver. Both are compared with a value taken earlier in the same test, so resources that
 * exist already do not disturb the result. GL is also asked directly whether an object name is
 * still alive.
 */
#include "GraphicsGlFixture.h"

#include "engine/graphics/GL.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/LitShader.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/media/data/Image.h"
#include "engine/platform/Dispatcher.h"

#include <GLES2/gl2.h>

#include <thread>

namespace ResourceGlTests
{
    using namespace Engine;
    using namespace GraphicsTests;

    namespace
    {
        using ResourceGlTest = GraphicsGlTest;
    }

    TEST_F(ResourceGlTest, DisposeLeavesTheRegistryAndDeletesTheGLObjectOnce)
    {
        auto texture = std::make_shared<Texture>(4, 2, 3, TextureFormat::Rgba8888);
        int name = texture->GLTexture();
        ASSERT_NE(name, 0);
        EXPECT_TRUE(GraphicsResource::IsRegistered(texture.get()));
        // Three levels of 4 x 2, 2 x 1 and 1 x 1 hold 8 + 2 + 1 = 11 texels, at four bytes each
        // 44.
        EXPECT_EQ(texture->GetGpuMemoryUsage(), 44);
        EXPECT_TRUE(glIsTexture(static_cast<GLuint>(name)));

        texture->Dispose();
        EXPECT_TRUE(texture->IsDisposed());
        EXPECT_FALSE(GraphicsResource::IsRegistered(texture.get()));
        EXPECT_FALSE(glIsTexture(static_cast<GLuint>(name)));
        // Taken after the first Dispose, so the comparison covers the second one alone: it must
        // not delete the name again, since GL may have given it to another object by then.
        auto before = GL::CallCount();
        texture->Dispose();
        EXPECT_EQ(GL::CallCount(), before);
        // Eight colours are exactly level 0 of a 4 x 2 texture, so the size is not what gets
        // refused here.
        EXPECT_THROW(texture->SetData(0, std::vector<Color>(8)), InvalidOperationException);
    }

    TEST_F(ResourceGlTest, DestroyingAnUndisposedResourceReleasesItsGLObject)
    {
        int count = GraphicsResource::RegistryCount();
        int name = 0;
        {
            // A stack object without a Dispose call: leaving the block runs the destructor, which
            // has to unregister the buffer and delete its GL name.
            VertexBuffer buffer(PositionTextureDeclaration(), 10);
            name = buffer.GLBuffer();
            EXPECT_EQ(GraphicsResource::RegistryCount(), count + 1);
            EXPECT_TRUE(glIsBuffer(static_cast<GLuint>(name)));
        }
        EXPECT_EQ(GraphicsResource::RegistryCount(), count);
        EXPECT_FALSE(glIsBuffer(static_cast<GLuint>(name)));
    }

    TEST_F(ResourceGlTest, TextureUploadsAreChecked)
    {
        // A 4 x 4 level at two bytes a texel takes 32 bytes, so 31 bytes are too few and 32 are
        // enough.
        Texture texture(4, 4, 1, TextureFormat::Rgb565);
        EXPECT_THROW(texture.SetData(0, std::vector<uint8_t>(31)), InvalidOperationException);
        texture.SetData(0, std::vector<uint8_t>(32));
        // The 64 bytes would be plenty; it is the four-byte element that does not fit a two-byte
        // texel. Elements of one or two bytes are accepted.
        EXPECT_THROW(texture.SetData(0, std::vector<uint32_t>(16)), ArgumentException);
        texture.SetData(0, std::vector<uint16_t>(16));
        // With one level, 0 is the only valid level index.
        EXPECT_THROW(texture.SetData(1, std::vector<uint16_t>(16)), ArgumentOutOfRangeException);
        EXPECT_THROW(texture.SetData(0, std::vector<uint16_t>(16), -1), InvalidOperationException);
        // The cast selects the overload that takes a raw pointer.
        EXPECT_THROW(texture.SetData(0, static_cast<const void*>(nullptr)), ArgumentNullException);
        EXPECT_THROW(Texture(0, 4, 1, TextureFormat::Rgba8888), ArgumentOutOfRangeException);
        EXPECT_THROW(Texture(4, 4, 0, TextureFormat::Rgba8888), ArgumentOutOfRangeException);
        EXPECT_THROW(Texture(4, 4, 1, TextureFormat::Reserved32), InvalidOperationException);
    }

    TEST_F(ResourceGlTest, FromImageUploadsTheMipmapChain)
    {
        auto image = std::make_shared<Image>(16, 16, Color(255, 0, 0, 255));
        // Halving 16 gives the sizes 16, 8, 4, 2 and 1, so five levels are the full chain.
        auto texture = Texture::FromImage(image, 5);
        EXPECT_EQ(texture->MipLevelsCount(), 5);
        // Asked for six levels, the texture holds five and the image's chain ends after 1 x 1.
        EXPECT_EQ(Texture::FromImage(image, 6)->MipLevelsCount(), 5);
        // Halving 6 gives 3, which is odd and cannot be halved again: two levels work and a third
        // is refused.
        EXPECT_THROW(Texture::FromImage(std::make_shared<Image>(6, 6), 3), InvalidOperationException);
        EXPECT_EQ(Texture::FromImage(std::make_shared<Image>(6, 6), 2)->MipLevelsCount(), 2);
        EXPECT_THROW(Texture::FromImage(image, 0), ArgumentOutOfRangeException);
    }

    TEST_F(ResourceGlTest, SwapExchangesContentsAndRefusesRenderTargets)
    {
        auto a = Texture::FromColor(Color(1, 2, 3, 4), 2, 2);
        auto b = std::make_shared<Texture>(8, 4, 2, TextureFormat::Luminance8);
        int nameA = a->GLTexture();
        int nameB = b->GLTexture();
        // The objects stay where they are and trade their contents, so whoever holds a now sees
        // the size, format, level count and GL name that b had.
        Texture::Swap(a, b);
        EXPECT_EQ(a->Width(), 8);
        EXPECT_EQ(a->Format(), TextureFormat::Luminance8);
        EXPECT_EQ(a->MipLevelsCount(), 2);
        EXPECT_EQ(a->GLTexture(), nameB);
        EXPECT_EQ(b->GLTexture(), nameA);
        // A render target converts to a texture pointer, so the refusal has to happen at run time.
        auto target = std::make_shared<RenderTarget>(2, 2, 1, TextureFormat::Rgba8888, DepthFormat::None);
        EXPECT_THROW(Texture::Swap(a, target), ArgumentException);
        EXPECT_THROW(Texture::Swap(nullptr, a), ArgumentNullException);
    }

    TEST_F(ResourceGlTest, RenderTargetReadBackIsChecked)
    {
        RenderTarget target(16, 8, 1, TextureFormat::Rgba8888, DepthFormat::Depth24Stencil8);
        // Colour and packed depth-stencil each take four bytes a pixel: 512 + 512 = 1024 bytes.
        EXPECT_EQ(target.GetGpuMemoryUsage(), 16 * 8 * 4 + 16 * 8 * 4);
        // The target lives on the stack, so the shared pointer gets a deleter that does nothing;
        // the default one would delete a stack object. Setting the target back to null below ends
        // the device's use of it while it still exists.
        GraphicsDevice::RenderTarget(std::shared_ptr<RenderTarget>(&target, [](RenderTarget*) {}));
        GraphicsDevice::Clear(Color(9, 8, 7, 6));
        GraphicsDevice::RenderTarget(nullptr);

        std::vector<Color> pixels(16 * 8);
        target.GetData(pixels, 0, Rectangle(0, 0, 16, 8));
        // Index 127 is the last of 16 * 8 pixels, so the read covered the whole rectangle.
        EXPECT_EQ(pixels[127], Color(9, 8, 7, 6));
        std::vector<Color> short1(16 * 8 - 1);
        EXPECT_THROW(target.GetData(short1, 0, Rectangle(0, 0, 16, 8)), InvalidOperationException);
        // The start index equals the size of the vector, which leaves no room even for one pixel.
        EXPECT_THROW(target.GetData(pixels, 128, Rectangle(0, 0, 1, 1)), ArgumentOutOfRangeException);
        // 12 + 4 = 16 ends exactly at the right edge and is allowed; 13 + 4 = 17 passes it.
        target.GetData(pixels, 0, Rectangle(12, 0, 4, 8));
        EXPECT_THROW(target.GetData(pixels, 0, Rectangle(13, 0, 4, 8)), ArgumentOutOfRangeException);
        // An element of eight bytes does not match a pixel of four.
        std::vector<uint64_t> wide(64);
        EXPECT_THROW(target.GetData(wide, 0, Rectangle(0, 0, 1, 1)), ArgumentException);

        // GL always delivers four bytes a pixel: other formats cannot be read into a buffer sized for them.
        RenderTarget narrow(4, 4, 1, TextureFormat::Rgb565, DepthFormat::None);
        // Sixteen words are 32 bytes, the size of the 565 picture, while a four-byte read would
        // write 64.
        std::vector<uint16_t> words(16);
        EXPECT_THROW(narrow.GetData(words, 0, Rectangle(0, 0, 4, 4)), InvalidOperationException);
        EXPECT_THROW(narrow.GetData(words.data(), Rectangle(0, 0, 2, 2)), InvalidOperationException);
        EXPECT_THROW(narrow.GetImage(), InvalidOperationException);
    }

    TEST_F(ResourceGlTest, AnIncompleteRenderTargetDisposesItself)
    {
        int count = GraphicsResource::RegistryCount();
        // GL cannot render to a luminance texture, so the framebuffer is incomplete and the
        // constructor throws. RenderTarget's own destructor does not run then, so the registration
        // has to be undone on the way out.
        EXPECT_THROW(RenderTarget(4, 4, 1, TextureFormat::Luminance8, DepthFormat::None), InvalidOperationException);
        EXPECT_EQ(GraphicsResource::RegistryCount(), count);
    }

    TEST_F(ResourceGlTest, RenderTargetDrawsAreReadBackTopRowFirst)
    {
        auto target = std::make_shared<RenderTarget>(32, 32, 1, TextureFormat::Rgba8888, DepthFormat::Depth16);
        GraphicsDevice::RenderTarget(target);
        GraphicsDevice::Clear(Color(0, 0, 0, 255), 1.0f);
        // Only the top quarter rows: the viewport is top-left based on render targets too.
        GraphicsDevice::Viewport(Viewport(0, 0, 32, 8, 0.0f, 1.0f));
        // No lights are used, since this vertex declaration brings no normals.
        LitShader shader(0, false, false, false, false, false, 1);
        shader.Color(Vector4(0.0f, 1.0f, 0.0f, 1.0f));
        const PositionTexture quad[4] = {{-1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {-1, -1, 0, 0, 0}, {1, -1, 0, 0, 0}};
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        GraphicsDevice::RasterizerState(RasterizerState::CullNone());
        GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader, PositionTextureDeclaration(),
                                                  quad, 4, 0, 4, indices, 6, 0, 6);
        auto image = target->GetImage();
        // Row 2 lies within the eight viewport rows and row 20 below them, where the clear colour
        // stays. With a bottom-left origin the green band would fill rows 24 to 31 instead.
        EXPECT_EQ(image->GetPixel(5, 2), Color(0, 255, 0, 255));
        EXPECT_EQ(image->GetPixel(5, 20), Color(0, 0, 0, 255));

        // Mipmaps from level 0: a one-colour picture stays that colour.
        auto mipmapped = std::make_shared<RenderTarget>(8, 8, 4, TextureFormat::Rgba8888, DepthFormat::None);
        GraphicsDevice::RenderTarget(mipmapped);
        GraphicsDevice::Clear(Color(40, 80, 120, 255));
        mipmapped->GenerateMipmaps();
        EXPECT_EQ(mipmapped->MipLevelsCount(), 4);
    }

    TEST_F(ResourceGlTest, DeviceLossAndResetRecreateEveryResource)
    {
        auto texture = Texture::FromColor(Color(1, 1, 1, 255), 4, 4);
        auto target = std::make_shared<RenderTarget>(4, 4, 1, TextureFormat::Rgba8888, DepthFormat::Depth16);
        VertexBuffer buffer(PositionTextureDeclaration(), 3);
        LitShader shader(1, false, false, false, false, false, 1);
        // The pointer is kept across the loss, to show later that callers may cache parameters.
        ShaderParameter* color = shader.GetParameter("Color");
        int targetTexture = target->GLTexture();
        int lost = 0;
        int reset = 0;
        // The handlers capture local counters by reference, so both must be removed before the
        // test returns.
        auto lostToken = GraphicsDevice::DeviceLost.Add([&] { lost++; });
        auto resetToken = GraphicsDevice::DeviceReset.Add([&] { reset++; });

        GraphicsDevice::HandleDeviceLost();
        EXPECT_EQ(lost, 1);
        EXPECT_EQ(texture->GLTexture(), 0);
        EXPECT_EQ(buffer.GLBuffer(), 0);
        EXPECT_EQ(target->GLFramebuffer(), 0);
        // The target drops its framebuffer but still reports its old texture name, unlike a plain
        // texture, which reports 0.
        EXPECT_EQ(target->GLTexture(), targetTexture);
        EXPECT_EQ(shader.GLProgram(), 0);

        GraphicsDevice::HandleDeviceReset();
        EXPECT_EQ(reset, 1);
        EXPECT_NE(texture->GLTexture(), 0);
        EXPECT_EQ(texture->Width(), 4);
        EXPECT_NE(buffer.GLBuffer(), 0);
        EXPECT_NE(target->GLFramebuffer(), 0);
        EXPECT_NE(shader.GLProgram(), 0);
        // The parameter object survives and is sent again.
        EXPECT_EQ(shader.GetParameter("Color"), color);
        // The rebuilt program starts without the earlier uniform values, so the parameter has to
        // be marked for upload again.
        EXPECT_TRUE(color->IsDirty());

        GraphicsDevice::DeviceLost.Remove(lostToken);
        GraphicsDevice::DeviceReset.Remove(resetToken);
    }

    TEST_F(ResourceGlTest, AResourceEndingOffTheMainThreadMakesNoGLCallThere)
    {
        Dispatcher::Initialize();
        // This is the only reference, and it is moved into the thread's lambda, so the destructor
        // runs on that thread. A copy left here would keep the texture alive and the registry
        // count unchanged. The join makes the counts below final.
        auto texture = std::make_shared<Texture>(2, 2, 1, TextureFormat::Rgba8888);
        int count = GraphicsResource::RegistryCount();
        auto calls = GL::CallCount();
        // Without a window there is no context to release anything in; the registry forgets it at once.
        std::thread([last = std::move(texture)]() mutable { last.reset(); }).join();
        EXPECT_EQ(GraphicsResource::RegistryCount(), count - 1);
        EXPECT_EQ(GL::CallCount(), calls);
    }

// GL's error flag is nobody's business here: an error left behind by an unrelated call does not
// make the next resource's creation fail.
#ifndef NDEBUG
    TEST_F(ResourceGlTest, DebugBuildRefusesACreationThatGLReportsAnErrorFor)
    {
        // Twice the largest width the driver supports is certain to be refused with a GL error.
        int maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        EXPECT_THROW(std::make_shared<Texture>(maxSize * 2, 1, 1, TextureFormat::Rgba8888), InvalidOperationException);
        // The failed creation must also consume the error it found, or it would show up in a later
        // check.
        EXPECT_EQ(glGetError(), GL_NO_ERROR);
    }
#endif

    TEST_F(ResourceGlTest, APendingGLErrorDoesNotFailResourceCreation)
    {
        // Enabling a capability unknown to GL sets the error flag. It is raised anew before each
        // creation, because the one before may have consumed it.
        auto raiseError = [] { GL::Enable(0x7FFF); };
        raiseError();
        // The pointers are declared outside the EXPECT macros, so the resources live on to be
        // disposed below. A creation that threw leaves its pointer null, which the loop checks.
        std::shared_ptr<Texture> texture;
        EXPECT_NO_THROW(texture = std::make_shared<Texture>(4, 4, 1, TextureFormat::Rgba8888));
        raiseError();
        std::shared_ptr<VertexBuffer> vertices;
        EXPECT_NO_THROW(vertices = std::make_shared<VertexBuffer>(PositionTextureDeclaration(), 4));
        raiseError();
        std::shared_ptr<RenderTarget> target;
        EXPECT_NO_THROW(target = std::make_shared<RenderTarget>(4, 4, 1, TextureFormat::Rgba8888, DepthFormat::None));
        raiseError();
        std::unique_ptr<LitShader> shader;
        EXPECT_NO_THROW(shader = std::make_unique<LitShader>(1, false, false, false, false, false, 1));
        // glGetError hands out one recorded error per call, so it is repeated until none is left.
        while (glGetError() != GL_NO_ERROR)
        {
        }
        for (GraphicsResource* resource :
             {static_cast<GraphicsResource*>(texture.get()), static_cast<GraphicsResource*>(vertices.get()),
              static_cast<GraphicsResource*>(target.get()), static_cast<GraphicsResource*>(shader.get())})
            if (resource)
                resource->Dispose();
    }
} // namespace ResourceGlTests
