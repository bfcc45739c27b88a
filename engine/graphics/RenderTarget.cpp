/*
 * Gives a texture a framebuffer so that it can be drawn into, and reads the result back to memory,
 * images or files. The constructor and a device reset both go through CreateFramebuffer, and
 * DeleteFramebuffer undoes it; a GL name of 0 marks an object that does not exist. Read-back runs
 * through checks of disposal, format, rectangle and buffer before ReadPixels, which does none of
 * its own. The static factories create a target without a depth buffer and upload the pixels to
 * it.
 */
#include "engine/graphics/RenderTarget.h"

#include "engine/graphics/GL.h"
#include "engine/graphics/GLStateCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/FileStorage.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace Engine
{
    namespace DepthFormats
    {
        int Size(DepthFormat format)
        {
            switch (format)
            {
            case DepthFormat::None: return 0;
            case DepthFormat::Depth16: return 2;
            // 24 depth bits and 8 stencil bits packed into 32, hence 4 bytes.
            case DepthFormat::Depth24Stencil8: return 4;
            }
            throw InvalidOperationException("Unsupported depth format.");
        }

        int GLFormat(DepthFormat format)
        {
            switch (format)
            {
            case DepthFormat::None: return 0;
            case DepthFormat::Depth16: return GL_DEPTH_COMPONENT16;
            // Not in core GL ES 2.0: the constant comes from the packed depth-stencil extension,
            // so a device without it cannot allocate this storage.
            case DepthFormat::Depth24Stencil8: return GL_DEPTH24_STENCIL8_OES;
            }
            throw InvalidOperationException("Unsupported depth format.");
        }
    }

    RenderTarget::RenderTarget(int width, int height, int mipLevelsCount, TextureFormat format, Engine::DepthFormat depthFormat)
        : Texture(width, height, mipLevelsCount, format), depthFormat(depthFormat)
    {
        try
        {
            // Called only for its exception: an invalid depth format is refused before any
            // framebuffer object is generated.
            DepthFormats::Size(depthFormat);
            CreateFramebuffer();
        }
        catch (...)
        {
            // When a constructor throws, its own class's destructor does not run, so GL objects
            // made so far must be released here. The call reaches RenderTarget::Dispose, as the
            // object under construction already has this type.
            Dispose();
            throw;
        }
    }

    RenderTarget::~RenderTarget()
    {
        int framebuffer = glFramebuffer;
        int renderbuffer = glRenderbuffer;
        glFramebuffer = glRenderbuffer = 0;
        if (framebuffer != 0 || renderbuffer != 0)
        {
            // The lambda captures the two names by value and not the object, so it does not depend
            // on members of a target being destroyed. After Dispose both names are 0 and nothing
            // is handed over.
            ReleaseAtEndOfLife([framebuffer, renderbuffer] {
                if (renderbuffer != 0)
                    GL::DeleteRenderbuffers(1, &renderbuffer);
                if (framebuffer != 0)
                    GLStateCache::DeleteFramebuffer(framebuffer);
            });
        }
    }

    // Needs an existing GL texture, and reads the current depthFormat, which may have changed
    // since the last creation. The new framebuffer is still bound on return.
    void RenderTarget::CreateFramebuffer()
    {
        BeginCreation("a render target");
        int name = 0;
        GL::GenFramebuffers(1, &name);
        // Stored at once, so that if a later step throws, Dispose can find the name and delete it.
        // The renderbuffer name below is treated the same way.
        glFramebuffer = name;
        // Bound through the cache so that its record of the current framebuffer stays true; a
        // direct GL bind would leave it out of date.
        GLStateCache::BindFramebuffer(glFramebuffer);
        GL::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLTexture(), 0);
        if (depthFormat != Engine::DepthFormat::None)
        {
            int renderbuffer = 0;
            GL::GenRenderbuffers(1, &renderbuffer);
            glRenderbuffer = renderbuffer;
            GL::BindRenderbuffer(GL_RENDERBUFFER, glRenderbuffer);
            // The depth storage must have the size of level 0: GL ES 2.0 reports a framebuffer
            // with attachments of different sizes as incomplete.
            GL::RenderbufferStorage(GL_RENDERBUFFER, DepthFormats::GLFormat(depthFormat), Width(), Height());
            GL::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, glRenderbuffer);
            GL::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        else
        {
            GL::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            GL::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        // GL raises no error for an unsupported combination of attachments; it shows only in this
        // status.
        int status = GL::CheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            throw InvalidOperationException("The render target's framebuffer is incomplete (status " + std::to_string(status) + ").");
        CheckCreationErrors("a render target");
    }

    // Skips names that are 0 and clears those it deletes, so a repeated call does nothing.
    void RenderTarget::DeleteFramebuffer()
    {
        if (glRenderbuffer != 0)
        {
            GL::DeleteRenderbuffers(1, &glRenderbuffer);
            glRenderbuffer = 0;
        }
        if (glFramebuffer != 0)
        {
            GLStateCache::DeleteFramebuffer(glFramebuffer);
            glFramebuffer = 0;
        }
    }

    void RenderTarget::ThrowIfNotReadable() const
    {
        if (Format() != TextureFormat::Rgba8888)
            throw InvalidOperationException("Only Rgba8888 render targets can be read back.");
    }

    void RenderTarget::ReadPixels(void* data, const Rectangle& rect)
    {
        // Reading takes place from the bound framebuffer, and this binding remains afterwards.
        // Callers test for disposal first: the name is then 0, which GL takes as the default
        // framebuffer. Rows of 4-byte pixels need no padding under GL's default pack alignment of
        // 4.
        GLStateCache::BindFramebuffer(glFramebuffer);
        GL::ReadPixels(rect.Left, rect.Top, rect.Width, rect.Height, GL_RGBA, GL_UNSIGNED_BYTE, data);
    }

    namespace
    {
        // Accepts a rectangle that touches the far edge and refuses an empty one: in a target 256
        // wide, Left 200 with Width 56 ends at 256 and passes, while Width 57 fails. The sums use
        // 64 bits because Left + Width can exceed the int range.
        void CheckRectangle(const Rectangle& r, int width, int height)
        {
            if (r.Left < 0 || r.Width <= 0 || r.Top < 0 || r.Height <= 0 || static_cast<int64_t>(r.Left) + r.Width > width ||
                static_cast<int64_t>(r.Top) + r.Height > height)
                throw ArgumentOutOfRangeException("rect: the rectangle lies outside the render target.");
        }
    }

    void RenderTarget::GetData(void* data, const Rectangle& rect)
    {
        ThrowIfDisposed();
        if (!data)
            throw ArgumentNullException("data: the pixel data must not be null.");
        // GL delivers 4 bytes a pixel whatever the format: the caller's buffer is sized for that only
        // when the target is Rgba8888.
        ThrowIfNotReadable();
        CheckRectangle(rect, Width(), Height());
        ReadPixels(data, rect);
    }

    // length and startIndex count elements, not bytes. With 4-byte pixels, element sizes 1, 2 and
    // 4 pass, 3 fails the division test and 8 is too large.
    void RenderTarget::GetDataChecked(void* data, int64_t length, int elementSize, int startIndex, const Rectangle& rect)
    {
        ThrowIfDisposed();
        // An empty vector may hand over a null pointer; it gets past this test and is refused by
        // the start index check, since no index is below a length of 0.
        if (!data && length > 0)
            throw ArgumentNullException("data: the pixel data must not be null.");
        ThrowIfNotReadable();
        int bytesPerPixel = TextureFormats::Size(Format());
        if (elementSize > bytesPerPixel)
            throw ArgumentException("The element type is too large for the render target's format.");
        if (bytesPerPixel % elementSize != 0)
            throw ArgumentException("The element size does not divide the pixel size of the render target's format.");
        CheckRectangle(rect, Width(), Height());
        if (startIndex < 0 || startIndex >= length)
            throw ArgumentOutOfRangeException("startIndex: the start index lies outside the data.");
        // A 16 x 16 rectangle needs 1024 bytes. With single-byte elements and startIndex 100, the
        // array needs 1124 elements: (1124 - 100) x 1 = 1024.
        if ((length - startIndex) * elementSize < static_cast<int64_t>(rect.Width) * rect.Height * bytesPerPixel)
            throw InvalidOperationException("The data array is too small for the rectangle.");
        ReadPixels(static_cast<uint8_t*>(data) + static_cast<int64_t>(startIndex) * elementSize, rect);
    }

    std::shared_ptr<Image> RenderTarget::GetImage()
    {
        ThrowIfDisposed();
        ThrowIfNotReadable();
        auto image = std::make_shared<Image>(Width(), Height());
        GetData(image->Pixels, 0, Rectangle(0, 0, Width(), Height()));
        return image;
    }

    void RenderTarget::Save(std::ostream& stream, ImageFileFormat format, bool saveAlpha)
    {
        // The temporary image lives until the end of this statement, so it outlasts the write.
        ImageFile::Save(*GetImage(), stream, format, saveAlpha);
    }

    void RenderTarget::Save(const std::string& path, ImageFileFormat format, bool saveAlpha)
    {
        // Read back before the file is opened: a disposed or unreadable target then throws while
        // an existing file at the path is still untouched.
        auto image = GetImage();
        // The stream closes when it goes out of scope, whether or not saving succeeded.
        std::unique_ptr<std::fstream> stream = FileStorage::OpenFile(path, 2);
        ImageFile::Save(*image, *stream, format, saveAlpha);
    }

    // Call it again after drawing, which changes level 0 only. GL ES 2.0 requires power-of-two
    // sizes for this unless an extension lifts the limit.
    void RenderTarget::GenerateMipmaps()
    {
        ThrowIfDisposed();
        GLStateCache::BindTexture(GL_TEXTURE_2D, GLTexture(), false);
        GL::GenerateMipmap(GL_TEXTURE_2D);
    }

    int RenderTarget::GetGpuMemoryUsage() const
    {
        // The depth buffer counts once, at the size of level 0: 256 x 128 with Depth24Stencil8
        // adds 4 x 32768 = 131072 bytes. The depthFormat setter does not validate, so an invalid
        // value throws here.
        return Texture::GetGpuMemoryUsage() + DepthFormats::Size(depthFormat) * Width() * Height();
    }

    void RenderTarget::Dispose()
    {
        Texture::Dispose();
        DeleteFramebuffer();
    }

    void RenderTarget::HandleDeviceLost() { DeleteFramebuffer(); }

    void RenderTarget::HandleDeviceReset() { CreateFramebuffer(); }

    std::shared_ptr<RenderTarget> RenderTarget::FromColor(Color color, int width, int height)
    {
        auto target = std::make_shared<RenderTarget>(width, height, 1, TextureFormat::Rgba8888, Engine::DepthFormat::None);
        // The fill is an upload, not a GL clear: a 256 x 256 target builds a temporary array of
        // 65536 colours.
        std::vector<Color> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), color);
        target->SetData(0, pixels, 0);
        return target;
    }

    std::shared_ptr<RenderTarget> RenderTarget::FromImage(const std::shared_ptr<Image>& image, int mipLevelsCount)
    {
        if (!image)
            throw ArgumentNullException("image: the image must not be null.");
        auto target = std::make_shared<RenderTarget>(image->Width, image->Height, mipLevelsCount, TextureFormat::Rgba8888,
            Engine::DepthFormat::None);
        // Receives the same level count as the constructor, so the levels uploaded match those
        // allocated.
        UploadImage(*target, image, mipLevelsCount);
        return target;
    }

    std::shared_ptr<RenderTarget> RenderTarget::Load(std::istream& stream, bool premultiplyAlpha, int mipLevelsCount)
    {
        return FromImage(DecodeImage(stream, premultiplyAlpha), mipLevelsCount);
    }

    std::shared_ptr<RenderTarget> RenderTarget::Load(const std::string& path, bool premultiplyAlpha, int mipLevelsCount)
    {
        return FromImage(DecodeImage(path, premultiplyAlpha), mipLevelsCount);
    }

    // Tests both pointers before using either, so a null b is reported even when a is disposed.
    void RenderTarget::Check(const RenderTarget* a, const RenderTarget* b)
    {
        if (!a)
            throw ArgumentNullException("a: the render target must not be null.");
        if (!b)
            throw ArgumentNullException("b: the render target must not be null.");
        a->ThrowIfDisposed();
        b->ThrowIfDisposed();
    }
}
