#pragma once

#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsResource.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine
{
    class Image;

    // Pixel formats. A texture accepts the first four; the other three only have a size.
    enum class TextureFormat : int
    {
        Rgba8888 = 0,
        Rgb565 = 1,
        Rgba5551 = 2,
        Luminance8 = 3,
        Reserved32 = 4,
        Reserved64 = 5,
        Reserved128 = 6,
    };

    namespace TextureFormats
    {
        // Bytes per pixel; an invalid-operation error for a value outside 0..6.
        int Size(TextureFormat format);
    }

    // One 2-D GL texture with its description (size, format, mipmap levels). Level i measures
    // max(Width >> i, 1) x max(Height >> i, 1). The texture keeps no CPU copy of its pixels: after a
    // device reset the owner uploads them again.
    class Texture : public GraphicsResource
    {
    public:
        // width, height and mipLevelsCount at least 1; the level count is cut to what the size allows.
        Texture(int width, int height, int mipLevelsCount, TextureFormat format);
        ~Texture() override;

        // The name it was loaded under from the content cache; empty for textures made by code.
        std::string Name;
        // Free slot for the owner; follows the logical contents on Swap.
        std::shared_ptr<void> Tag;
        // Second free slot; follows the GL texture object on Swap.
        std::shared_ptr<void> DeviceTag;

        int Width() const { return width; }
        int Height() const { return height; }
        TextureFormat Format() const { return format; }
        int MipLevelsCount() const { return mipLevelsCount; }
        // The GL texture name; 0 when no GL object exists.
        int GLTexture() const { return glTexture; }

        // Uploads a whole level from memory in the texture's format, row after row; the first row
        // lands at texture coordinate t = 0. Rows follow GL's default 4-byte alignment.
        void SetData(int level, const void* data);
        // Uploads a whole level from data[startIndex...]; T is any plain value type whose size divides
        // the pixel size.
        template <typename T>
        void SetData(int level, const std::vector<T>& data, int startIndex = 0)
        {
            static_assert(std::is_trivially_copyable_v<T>, "texture data must be a plain value type");
            SetDataChecked(level, data.data(), static_cast<int64_t>(data.size()), static_cast<int>(sizeof(T)), startIndex);
        }
        template <typename T>
        void SetData(int level, const T* data, int64_t length, int startIndex = 0)
        {
            static_assert(std::is_trivially_copyable_v<T>, "texture data must be a plain value type");
            SetDataChecked(level, data, data ? length : 0, static_cast<int>(sizeof(T)), startIndex);
        }

        int GetGpuMemoryUsage() const override;
        void Dispose() override;
        void HandleDeviceLost() override;
        void HandleDeviceReset() override;

        // One level, Rgba8888, every pixel the colour.
        static std::shared_ptr<Texture> FromColor(Color color, int width, int height);
        // Rgba8888 from the image; with two or more levels the image's mipmap chain fills the levels.
        static std::shared_ptr<Texture> FromImage(const std::shared_ptr<Image>& image, int mipLevelsCount);

        // The level count a texture of that size gets when asked for `requested` levels (at least 1).
        static int CountMipLevels(int width, int height, int requested);
        // The estimate of GetGpuMemoryUsage: the sum over the levels of their pixel bytes.
        static int ComputeMemoryUsage(int width, int height, int mipLevelsCount, TextureFormat format);

        // Decodes an image file (format detected from its first bytes), premultiplies it when asked and
        // makes an Rgba8888 texture of it. The path form opens a storage path and always closes it.
        static std::shared_ptr<Texture> Load(std::istream& stream, bool premultiplyAlpha, int mipLevelsCount);
        static std::shared_ptr<Texture> Load(const std::string& path, bool premultiplyAlpha, int mipLevelsCount);

        // Exchanges everything two plain textures hold (render targets are refused).
        static void Swap(const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b);

    protected:
        // Level 0 size and bytes per pixel for the checks of uploads and read-backs.
        int LevelWidth(int level) const;
        int LevelHeight(int level) const;
        void CreateGLTexture();
        void DeleteGLTexture();
        // Whether this object is exactly a Texture (not a subclass).
        virtual bool IsPlainTexture() const { return true; }

        // Decodes an image from the stream (or storage path) and premultiplies it when asked.
        static std::shared_ptr<Image> DecodeImage(std::istream& stream, bool premultiplyAlpha);
        static std::shared_ptr<Image> DecodeImage(const std::string& path, bool premultiplyAlpha);
        // Uploads the image (or, for two or more levels, its mipmap chain) into the texture's levels.
        static void UploadImage(Texture& texture, const std::shared_ptr<Image>& image, int mipLevelsCount);

    private:
        void SetDataChecked(int level, const void* data, int64_t length, int elementSize, int startIndex);
        void Upload(int level, const void* data);

        int width = 0;
        int height = 0;
        TextureFormat format = TextureFormat::Rgba8888;
        int mipLevelsCount = 1;
        int glTexture = 0;
        int glFormat = 0;
        int glType = 0;
    };
}
