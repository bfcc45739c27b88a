#pragma once

#include "engine/graphics/Texture.h"
#include "engine/math/Rectangle.h"

#include <ostream>


namespace Engine
{
    enum class ImageFileFormat : std::int32_t;

    enum class DepthFormat : int
    {
        None = 0,
        Depth16 = 1,
        Depth24Stencil8 = 2,
    };

    namespace DepthFormats
    {
        // Bytes per pixel (0, 2, 4); an invalid-operation error outside the enumeration.
        int Size(DepthFormat format);
        // The GL renderbuffer format; an invalid-operation error outside the enumeration.
        int GLFormat(DepthFormat format);
    }

    // A texture that can be drawn into: a framebuffer whose colour attachment is level 0, with an
    // optional depth renderbuffer. Drawing into it is flipped vertically, so its first row in memory
    // is the top of the picture, as in images loaded from files.
    class RenderTarget : public Texture
    {
    public:
        // An incomplete framebuffer (for example Luminance8, which GL ES 2.0 cannot render into) fails
        // with an invalid-operation error after the render target disposed itself.
        RenderTarget(int width, int height, int mipLevelsCount, TextureFormat format, Engine::DepthFormat depthFormat);
        ~RenderTarget() override;

        // Takes effect at the next framebuffer creation and in the memory estimate.
        Engine::DepthFormat DepthFormat() const { return depthFormat; }
        void DepthFormat(Engine::DepthFormat value) { depthFormat = value; }
        int GLFramebuffer() const { return glFramebuffer; }
        int GLRenderbuffer() const { return glRenderbuffer; }

        // Reads the pixels of the rectangle (GL framebuffer rows, no flipping) as 4 bytes R, G, B, A
        // each. Only Rgba8888 targets can be read: GL always delivers 4 bytes a pixel.
        template <typename T>
        void GetData(std::vector<T>& data, int startIndex, const Rectangle& rect)
        {
            static_assert(std::is_trivially_copyable_v<T>, "read-back data must be a plain value type");
            GetDataChecked(data.data(), static_cast<int64_t>(data.size()), static_cast<int>(sizeof(T)), startIndex, rect);
        }
        // The caller provides rect.Width x rect.Height x 4 bytes.
        void GetData(void* data, const Rectangle& rect);
        // The whole target as an image (Rgba8888 only).
        std::shared_ptr<Image> GetImage();
        // Writes GetImage's result as an image file; saveAlpha is the image writer's own option. The
        // path form creates (or replaces) a storage file and always closes it.
        void Save(std::ostream& stream, ImageFileFormat format, bool saveAlpha);
        void Save(const std::string& path, ImageFileFormat format, bool saveAlpha);
        // Fills levels 1... from level 0 on the GPU.
        void GenerateMipmaps();

        int GetGpuMemoryUsage() const override;
        void Dispose() override;
        void HandleDeviceLost() override;
        void HandleDeviceReset() override;

        static std::shared_ptr<RenderTarget> FromColor(Color color, int width, int height);
        static std::shared_ptr<RenderTarget> FromImage(const std::shared_ptr<Image>& image, int mipLevelsCount);
        static std::shared_ptr<RenderTarget> Load(std::istream& stream, bool premultiplyAlpha, int mipLevelsCount);
        static std::shared_ptr<RenderTarget> Load(const std::string& path, bool premultiplyAlpha, int mipLevelsCount);

        // Both present and undisposed, else the argument-null or disposed error.
        static void Check(const RenderTarget* a, const RenderTarget* b);

    protected:
        bool IsPlainTexture() const override { return false; }

    private:
        void CreateFramebuffer();
        void DeleteFramebuffer();
        void ThrowIfNotReadable() const;
        void GetDataChecked(void* data, int64_t length, int elementSize, int startIndex, const Rectangle& rect);
        void ReadPixels(void* data, const Rectangle& rect);

        Engine::DepthFormat depthFormat = Engine::DepthFormat::None;
        int glFramebuffer = 0;
        int glRenderbuffer = 0;
    };
}
