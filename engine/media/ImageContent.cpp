/*
 * Converts images and textures to and from a stream form in which a format byte precedes each
 * picture. The descriptions load a source file and pass it to the write functions, while the
 * content readers call the matching read functions, so both sides must change together. A texture
 * is a two-byte header followed by one image record per level, which is why the texture functions
 * are built on the image ones. The position in the stream is the only link between the steps, so
 * fields are read in exactly the order they were written.
 */
#include "engine/media/ImageContent.h"

#include "engine/graphics/Texture.h"
#include "engine/media/TextContent.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/platform/FileStorage.h"
#include "engine/serialization/EngineBinaryReader.h"
#include "engine/serialization/EngineBinaryWriter.h"

#include <sstream>

namespace Engine
{
    std::shared_ptr<Image> ImageContent::ReadImageContent(std::istream& stream)
    {
        // Kept as an int so that end of stream stays distinct from a stored byte of 255.
        int format = stream.get();
        if (format == std::char_traits<char>::eof())
            throw EndOfStreamException("Image content ends before its format.");
        // Other formats are decoded straight from the shared stream, so the next mip level is
        // found only if the loader stops right at the end of its picture.
        if (format != static_cast<int>(ImageFileFormat::Jpg))
            return ImageFile::Load(stream, static_cast<ImageFileFormat>(format));
        EngineBinaryReader reader(stream, true);
        std::int32_t length = reader.ReadInt32();
        if (length < 0)
            throw FormatException("Image content has a negative length.");
        // The length comes from the stream, so it is compared with what is left before it sizes
        // the vector.
        reader.CheckAvailable(static_cast<std::uint64_t>(length));
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        if (length > 0)
            reader.ReadExact(bytes.data(), bytes.size());
        // Decoding from a private copy keeps the JPEG decoder from consuming bytes of the next
        // level; the outer stream already stands just past this picture.
        MemoryReadStream file(std::move(bytes));
        return ImageFile::Load(file, ImageFileFormat::Jpg);
    }

    void ImageContent::WriteImageContent(std::ostream& stream, const Image& image, ImageFileFormat format)
    {
        EngineBinaryWriter writer(stream, true);
        writer.Write(static_cast<std::uint8_t>(format));
        if (format != ImageFileFormat::Jpg)
        {
            ImageFile::Save(image, stream, format, true);
            return;
        }
        // The size has to precede the picture, so the JPEG is encoded in memory first. A 5000-byte
        // file becomes 1 + 4 + 5000 = 5005 bytes of content.
        std::ostringstream file;
        ImageFile::Save(image, file, format, true);
        std::string bytes = std::move(file).str();
        writer.Write(static_cast<std::int32_t>(bytes.size()));
        writer.WriteRaw(bytes.data(), bytes.size());
    }

    std::shared_ptr<Texture> ImageContent::LoadTexture(std::istream& stream)
    {
        return LoadTexture(stream, nullptr);
    }

    std::shared_ptr<Texture> ImageContent::LoadTexture(std::istream& stream, const std::shared_ptr<Texture>& existing)
    {
        EngineBinaryReader reader(stream, true);
        bool keepImage = reader.ReadBool();
        int levels = reader.ReadUInt8();
        if (levels < 1)
            throw FormatException("Texture content stores no level.");
        std::shared_ptr<Image> image = ReadImageContent(stream);
        std::shared_ptr<Texture> texture = existing;
        if (!texture)
        {
            // A 4x4 image has at most three levels (4, 2, 1), so a stored count of 5 is refused
            // before a texture is created.
            if (Texture::CountMipLevels(image->Width, image->Height, levels) != levels)
                throw FormatException("Texture content stores more levels than its size allows.");
            texture = std::make_shared<Texture>(image->Width, image->Height, levels, TextureFormat::Rgba8888);
        }
        else if (texture->Width() != image->Width || texture->Height() != image->Height ||
                 texture->MipLevelsCount() != levels)
            throw FormatException("Texture content does not match the size or levels of the texture it reloads.");
        // The first upload comes after the size and level checks, so a mismatch throws while an
        // existing texture is still untouched.
        texture->SetData(0, image->Pixels);
        // The tag shares ownership of the level 0 picture; without the flag, a reload also drops a
        // picture kept earlier.
        texture->Tag = keepImage ? std::static_pointer_cast<void>(image) : nullptr;
        for (int level = 1; level < levels; ++level)
        {
            std::shared_ptr<Image> levelImage = ReadImageContent(stream);
            texture->SetData(level, levelImage->Pixels);
        }
        return texture;
    }

    void ImageContent::WriteTextureContent(std::ostream& stream, const std::shared_ptr<Image>& source, int levels,
                                           bool premultiply, bool keepImage, ImageFileFormat format)
    {
        if (!source)
            throw ArgumentNullException("image");
        std::shared_ptr<Image> image = source;
        // Premultiplying changes pixels in place, so it works on a copy and leaves the caller's
        // image alone. It comes before mipmap generation so that the smaller levels derive from
        // premultiplied colours.
        if (premultiply)
        {
            image = std::make_shared<Image>(*source);
            image->PremultiplyAlpha();
        }
        std::vector<std::shared_ptr<Image>> images;
        if (levels < 2)
            images.push_back(image);
        else
            images = Image::GenerateMipmaps(image, levels).ToVector();
        // The count is stored in one byte, where 256 would wrap to 0 and be rejected on reading.
        // Checking here throws before anything is written.
        if (images.size() > 255)
            throw InvalidOperationException("A texture stores at most 255 levels.");
        EngineBinaryWriter writer(stream, true);
        writer.Write(keepImage);
        writer.Write(static_cast<std::uint8_t>(images.size()));
        for (const std::shared_ptr<Image>& level : images)
            WriteImageContent(stream, *level, format);
    }

    ContentObject ImageContentReader::Read(ContentStream& stream, const ContentObject* existing,
                                           const std::string& name)
    {
        ThrowIfExisting(existing, name);
        return ContentObject::From(ImageContent::ReadImageContent(stream));
    }

    // On reload the same texture object is refilled and the same content object returned, so code
    // already holding the texture sees the new pixels.
    ContentObject TextureContentReader::Read(ContentStream& stream, const ContentObject* existing,
                                             const std::string& name)
    {
        std::shared_ptr<Texture> texture;
        if (existing)
        {
            texture = std::dynamic_pointer_cast<Texture>(existing->Resource());
            if (!texture)
                throw InvalidCastException("Content \"" + name + "\" is not a texture and cannot be reloaded as one.");
            ImageContent::LoadTexture(stream, texture);
            texture->Name = name;
            return *existing;
        }
        texture = ImageContent::LoadTexture(stream);
        texture->Name = name;
        return ContentObject::From(texture);
    }

    void ImageDescription::Write(const std::string& folder, std::ostream& stream) const
    {
        std::shared_ptr<Image> image = ImageFile::Load(FileStorage::CombinePaths(folder, SourceFile));
        ImageContent::WriteImageContent(stream, *image, Format);
    }

    void TextureDescription::Write(const std::string& folder, std::ostream& stream) const
    {
        std::unique_ptr<std::fstream> file = FileStorage::OpenFile(FileStorage::CombinePaths(folder, SourceFile), 0);
        std::shared_ptr<Image> image =
            ImageFile::Load(*file, ImageFile::FormatFromExtension(FileStorage::GetExtension(SourceFile)));
        // A limit of 1 stores the picture alone. Format sets the stored encoding and is
        // independent of the source file's extension, which only selects the decoder.
        ImageContent::WriteTextureContent(stream, image, GenerateMipmaps ? MaximumLevels : 1, PremultiplyAlpha,
                                          KeepImage, Format);
    }
} // namespace Engine
