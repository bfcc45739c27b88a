#pragma once

#include "engine/media/ContentCache.h"
#include "engine/media/ContentStream.h"
#include "engine/media/data/ImageFileFormat.h"

#include <limits>
#include <memory>

namespace Engine
{
    class Image;
    class Texture;

    // Image content: a format byte, then the image file (JPEG files are preceded by their length).
    class ImageContentReader : public IContentReader
    {
    public:
        ContentObject Read(ContentStream& stream, const ContentObject* existing, const std::string& name) override;
    };

    // Texture content: keep-image flag, level count, then each level as image content; refills an
    // existing texture of the same size and level count in place.
    class TextureContentReader : public IContentReader
    {
    public:
        ContentObject Read(ContentStream& stream, const ContentObject* existing, const std::string& name) override;
        bool NeedsMainThread() const override { return true; }
    };

    namespace ImageContent
    {
        std::shared_ptr<Image> ReadImageContent(std::istream& stream);
        void WriteImageContent(std::ostream& stream, const Image& image, ImageFileFormat format);
        std::shared_ptr<Texture> LoadTexture(std::istream& stream);
        // A texture of another size or level count is a format error and keeps its contents.
        std::shared_ptr<Texture> LoadTexture(std::istream& stream, const std::shared_ptr<Texture>& existing);
        // levels < 2 stores the image alone, otherwise its mipmap chain up to that many levels.
        void WriteTextureContent(std::ostream& stream, const std::shared_ptr<Image>& image, int levels,
                                 bool premultiply, bool keepImage, ImageFileFormat format);
    } // namespace ImageContent

    class ImageDescription : public IContentDescription
    {
    public:
        explicit ImageDescription(std::string sourceFile, ImageFileFormat format = ImageFileFormat::Bmp)
            : SourceFile(std::move(sourceFile)), Format(format)
        {
        }
        std::vector<std::string> GetDependencies() const override { return {SourceFile}; }
        void Write(const std::string& folder, std::ostream& stream) const override;

        std::string SourceFile;
        ImageFileFormat Format;
    };

    class TextureDescription : public IContentDescription
    {
    public:
        explicit TextureDescription(std::string sourceFile) : SourceFile(std::move(sourceFile)) {}
        std::vector<std::string> GetDependencies() const override { return {SourceFile}; }
        void Write(const std::string& folder, std::ostream& stream) const override;

        std::string SourceFile;
        bool KeepImage = false;
        bool GenerateMipmaps = true;
        int MaximumLevels = std::numeric_limits<int>::max();
        bool PremultiplyAlpha = false;
        ImageFileFormat Format = ImageFileFormat::Bmp;
    };
} // namespace Engine
