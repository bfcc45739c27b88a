/*
 * Creates, fills, exchanges and releases 2-D GL textures and turns decoded images into them.
 * Construction checks the arguments, maps the format to a GL format and type, then allocates
 * storage for the levels. The checked upload paths end in Upload, which binds the texture and
 * specifies one whole level again. The loading functions decode to an Image first, then pass it
 * through FromImage. The size, format and level fields outlive the GL object, so a device reset
 * can rebuild the storage from them.
 */
#include "engine/graphics/Texture.h"

#include "engine/graphics/GL.h"
#include "engine/graphics/GLStateCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/FileStorage.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace Engine
{
    namespace TextureFormats
    {
        int Size(TextureFormat format)
        {
            switch (format)
            {
            case TextureFormat::Rgba8888: return 4;
            case TextureFormat::Rgb565: return 2;
            case TextureFormat::Rgba5551: return 2;
            case TextureFormat::Luminance8: return 1;
            case TextureFormat::Reserved32: return 4;
            case TextureFormat::Reserved64: return 8;
            case TextureFormat::Reserved128: return 16;
            }
            // Reached only by a value that is none of the named enumerators, such as an integer
            // cast to the enum.
            throw InvalidOperationException("Unsupported texture format.");
        }
    }

    Texture::Texture(int width, int height, int mipLevelsCount, TextureFormat format)
    {
        if (width < 1)
            throw ArgumentOutOfRangeException("width: the texture width must be at least 1.");
        if (height < 1)
            throw ArgumentOutOfRangeException("height: the texture height must be at least 1.");
        if (mipLevelsCount < 1)
            throw ArgumentOutOfRangeException("mipLevelsCount: a texture needs at least one level.");
        this->width = width;
        this->height = height;
        this->format = format;
        // The stored count can be smaller than the requested one, and later level checks use the
        // stored count.
        this->mipLevelsCount = CountMipLevels(width, height, mipLevelsCount);
        // The reserved formats have a byte size but no GL mapping, so they end in the default
        // branch before any GL object exists.
        switch (format)
        {
        case TextureFormat::Rgba8888: glFormat = GL_RGBA, glType = GL_UNSIGNED_BYTE; break;
        case TextureFormat::Rgb565: glFormat = GL_RGB, glType = GL_UNSIGNED_SHORT_5_6_5; break;
        case TextureFormat::Rgba5551: glFormat = GL_RGBA, glType = GL_UNSIGNED_SHORT_5_5_5_1; break;
        case TextureFormat::Luminance8: glFormat = GL_LUMINANCE, glType = GL_UNSIGNED_BYTE; break;
        default: throw InvalidOperationException("Unsupported texture format.");
        }
        // When a constructor throws, the destructor of the same class does not run, so a GL name
        // generated before the failure has to be deleted here.
        try
        {
            CreateGLTexture();
        }
        catch (...)
        {
            DeleteGLTexture();
            throw;
        }
    }

    Texture::~Texture()
    {
        // The callback captures the name by value and not this, so it does not depend on the
        // members of an object that is being destroyed. After Dispose the name is 0 and nothing is
        // queued.
        int name = glTexture;
        glTexture = 0;
        if (name != 0)
            ReleaseAtEndOfLife([name] { GLStateCache::DeleteTexture(name); });
    }

    // The shift halves the size per level and the maximum keeps it from reaching 0. A 10 x 4
    // texture has a level 2 of 2 x 1 and a level 3 of 1 x 1, although 4 >> 3 is 0.
    int Texture::LevelWidth(int level) const { return std::max(width >> level, 1); }
    int Texture::LevelHeight(int level) const { return std::max(height >> level, 1); }

    void Texture::CreateGLTexture()
    {
        BeginCreation("a texture");
        int name = 0;
        GL::GenTextures(1, &name);
        // Stored before the remaining GL calls, so that DeleteGLTexture can find the name if one
        // of them fails.
        glTexture = name;
        GLStateCache::BindTexture(GL_TEXTURE_2D, glTexture, false);
        // A null data pointer allocates the level without filling it; its pixels are undefined
        // until an upload. OpenGL ES 2 requires the internal format to equal the pixel format,
        // hence glFormat twice.
        for (int i = 0; i < mipLevelsCount; i++)
            GL::TexImage2D(GL_TEXTURE_2D, i, glFormat, LevelWidth(i), LevelHeight(i), 0, glFormat, glType, nullptr);
        CheckCreationErrors("a texture");
    }

    // Zeroing the name makes repeated calls harmless: Dispose, a lost device and a failed
    // constructor can all come here.
    void Texture::DeleteGLTexture()
    {
        if (glTexture != 0)
        {
            GLStateCache::DeleteTexture(glTexture);
            glTexture = 0;
        }
    }

    // Checks nothing itself; callers must have validated the level and the amount of data, because
    // GL reads a whole level from the pointer.
    void Texture::Upload(int level, const void* data)
    {
        GLStateCache::BindTexture(GL_TEXTURE_2D, glTexture, false);
        GL::TexImage2D(GL_TEXTURE_2D, level, glFormat, LevelWidth(level), LevelHeight(level), 0, glFormat, glType, data);
    }

    // A bare pointer carries no length, so the caller must guarantee that a complete level is
    // readable behind it.
    void Texture::SetData(int level, const void* data)
    {
        ThrowIfDisposed();
        if (!data)
            throw ArgumentNullException("data: the pixel data must not be null.");
        if (level < 0 || level >= mipLevelsCount)
            throw ArgumentOutOfRangeException("level: the level does not exist in the texture.");
        Upload(level, data);
    }

    void Texture::SetDataChecked(int level, const void* data, int64_t length, int elementSize, int startIndex)
    {
        ThrowIfDisposed();
        if (!data)
            throw ArgumentNullException("data: the pixel data must not be null.");
        if (level < 0 || level >= mipLevelsCount)
            throw ArgumentOutOfRangeException("level: the level does not exist in the texture.");
        int bytesPerPixel = TextureFormats::Size(format);
        // An element may be a whole pixel or an even fraction of one: for Rgba8888, sizes 1, 2 and
        // 4 pass, while 3 and 8 are refused.
        if (elementSize > bytesPerPixel)
            throw ArgumentException("The element type is too large for the texture format.");
        if (bytesPerPixel % elementSize != 0)
            throw ArgumentException("The element size does not divide the pixel size of the texture format.");
        // The product is formed in 64 bits. A 4 x 4 Rgba8888 level needs 64 bytes; with 2-byte
        // elements and startIndex 2, length must be at least 34, since (34 - 2) * 2 = 64.
        int64_t needed = static_cast<int64_t>(bytesPerPixel) * LevelWidth(level) * LevelHeight(level);
        if (startIndex < 0 || (length - startIndex) * elementSize < needed)
            throw InvalidOperationException("Not enough data for the texture level.");
        Upload(level, static_cast<const uint8_t*>(data) + static_cast<int64_t>(startIndex) * elementSize);
    }

    int Texture::CountMipLevels(int width, int height, int requested)
    {
        if (requested <= 1)
            return 1;
        int n = 0;
        // Counts the halvings of the longer side down to 1. For 256 x 64 that gives 9 levels (256,
        // 128, ... 1), so a request for 20 returns 9 and a request for 4 returns 4.
        for (int v = std::max(width, height); v > 0; v /= 2)
            n++;
        return std::min(n, requested);
    }

    int Texture::ComputeMemoryUsage(int width, int height, int mipLevelsCount, TextureFormat format)
    {
        int bytesPerPixel = TextureFormats::Size(format);
        uint32_t sum = 0;
        // A 4 x 4 Rgba8888 texture with 3 levels gives 64 + 16 + 4 = 84 bytes.
        for (int i = 0; i < mipLevelsCount; i++)
            sum += static_cast<uint32_t>(std::max(width >> i, 1)) * static_cast<uint32_t>(bytesPerPixel) *
                static_cast<uint32_t>(std::max(height >> i, 1));
        return static_cast<int>(sum);
    }

    int Texture::GetGpuMemoryUsage() const { return ComputeMemoryUsage(width, height, mipLevelsCount, format); }

    void Texture::Dispose()
    {
        GraphicsResource::Dispose();
        DeleteGLTexture();
    }

    void Texture::HandleDeviceLost() { DeleteGLTexture(); }

    void Texture::HandleDeviceReset() { CreateGLTexture(); }

    std::shared_ptr<Texture> Texture::FromColor(Color color, int width, int height)
    {
        // Constructed before the pixel vector, so its range checks reject a width or height below
        // 1 before the casts to size_t.
        auto texture = std::make_shared<Texture>(width, height, 1, TextureFormat::Rgba8888);
        std::vector<Color> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), color);
        texture->SetData(0, pixels, 0);
        return texture;
    }

    void Texture::UploadImage(Texture& texture, const std::shared_ptr<Image>& image, int mipLevelsCount)
    {
        if (mipLevelsCount < 2)
        {
            texture.SetData(0, image->Pixels, 0);
            return;
        }
        // Element i of the chain goes to level i. SetData throws if the chain has more images than
        // the texture has levels or if an image has too few pixels for its level.
        auto chain = Image::GenerateMipmaps(image, mipLevelsCount).ToVector();
        for (size_t i = 0; i < chain.size(); i++)
            texture.SetData(static_cast<int>(i), chain[i]->Pixels, 0);
    }

    std::shared_ptr<Texture> Texture::FromImage(const std::shared_ptr<Image>& image, int mipLevelsCount)
    {
        if (!image)
            throw ArgumentNullException("image: the image must not be null.");
        auto texture = std::make_shared<Texture>(image->Width, image->Height, mipLevelsCount, TextureFormat::Rgba8888);
        UploadImage(*texture, image, mipLevelsCount);
        return texture;
    }

    std::shared_ptr<Image> Texture::DecodeImage(std::istream& stream, bool premultiplyAlpha)
    {
        auto image = ImageFile::Load(stream);
        if (premultiplyAlpha)
            image->PremultiplyAlpha();
        return image;
    }

    std::shared_ptr<Image> Texture::DecodeImage(const std::string& path, bool premultiplyAlpha)
    {
        // The stream closes when it goes out of scope, whether or not decoding succeeded.
        std::unique_ptr<std::fstream> stream = FileStorage::OpenFile(path, 0);
        return DecodeImage(*stream, premultiplyAlpha);
    }

    std::shared_ptr<Texture> Texture::Load(std::istream& stream, bool premultiplyAlpha, int mipLevelsCount)
    {
        return FromImage(DecodeImage(stream, premultiplyAlpha), mipLevelsCount);
    }

    std::shared_ptr<Texture> Texture::Load(const std::string& path, bool premultiplyAlpha, int mipLevelsCount)
    {
        return FromImage(DecodeImage(path, premultiplyAlpha), mipLevelsCount);
    }

    void Texture::Swap(const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b)
    {
        if (!a)
            throw ArgumentNullException("a: the texture must not be null.");
        if (!b)
            throw ArgumentNullException("b: the texture must not be null.");
        // A subclass may hold state that this exchange does not cover. All checks come before the
        // first swap, so a refused call leaves both textures unchanged.
        if (!a->IsPlainTexture())
            throw ArgumentException("a: only plain textures can be swapped.");
        if (!b->IsPlainTexture())
            throw ArgumentException("b: only plain textures can be swapped.");
        a->ThrowIfDisposed();
        b->ThrowIfDisposed();
        std::swap(a->width, b->width);
        std::swap(a->height, b->height);
        std::swap(a->format, b->format);
        std::swap(a->mipLevelsCount, b->mipLevelsCount);
        std::swap(a->Tag, b->Tag);
        // The GL name must move together with size, format and level count, which describe its
        // storage. No pixels are copied, and holders of either shared pointer see the other
        // contents from now on.
        std::swap(a->glTexture, b->glTexture);
        std::swap(a->glFormat, b->glFormat);
        std::swap(a->glType, b->glType);
        std::swap(a->DeviceTag, b->DeviceTag);
    }
}
