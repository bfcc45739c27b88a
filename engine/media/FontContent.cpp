#include "engine/media/FontContent.h"

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ImageContent.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/platform/FileStorage.h"
#include "engine/serialization/EngineBinaryReader.h"
#include "engine/serialization/EngineBinaryWriter.h"

#include <mutex>

namespace Engine
{
    // Defined by the generated source of the built-in font (or by the tools that make it).
    namespace BuiltinFontData
    {
        extern const std::uint8_t Bytes[];
        extern const std::size_t Size;
    } // namespace BuiltinFontData

    namespace
    {
        // The smallest stored glyph record: a one-byte code and seven floats.
        constexpr std::uint64_t MinimumGlyphRecord = 1 + 7 * 4;

        std::shared_ptr<GlyphFont> LoadBuiltinFont()
        {
            auto [bytes, size] = FontContent::BuiltinFontBytes();
            if (size == 0)
                return nullptr;
            auto font = std::make_shared<GlyphFont>();
            auto shared = std::make_shared<const std::vector<std::uint8_t>>(bytes, bytes + size);
            MemoryReadStream stream(shared);
            FontContent::ReadFontContent(stream, *font);
            std::weak_ptr<GlyphFont> weak = font;
            GraphicsDevice::DeviceReset.Add(
                [weak, shared]
                {
                    if (std::shared_ptr<GlyphFont> live = weak.lock())
                    {
                        MemoryReadStream again(shared);
                        FontContent::ReadFontContent(again, *live);
                    }
                });
            return font;
        }
    } // namespace

    std::pair<const std::uint8_t*, std::size_t> FontContent::BuiltinFontBytes()
    {
        return {BuiltinFontData::Bytes, BuiltinFontData::Size};
    }

    void FontContent::InstallHooks()
    {
        GlyphFont::DebugFontLoader = &LoadBuiltinFont;
        GlyphFontBuilder::TextureCreator = [](const std::shared_ptr<Image>& image, int levels)
        { return Texture::FromImage(image, levels); };
    }

    namespace
    {
        struct HookInstaller
        {
            HookInstaller() { FontContent::InstallHooks(); }
        } hookInstaller;
    } // namespace

    void FontContent::ReadFontContent(std::istream& stream, GlyphFont& font)
    {
        EngineBinaryReader reader(stream, true);
        std::int32_t count = reader.ReadInt32();
        if (count < 0)
            throw FormatException("Glyph font content has a negative glyph count.");
        reader.CheckAvailable(static_cast<std::uint64_t>(count) * MinimumGlyphRecord);
        std::vector<GlyphFont::GlyphPtr> glyphs;
        glyphs.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
        {
            char16_t code = reader.ReadChar();
            Vector2 texCoord1 = reader.ReadVector2();
            Vector2 texCoord2 = reader.ReadVector2();
            Vector2 offset = reader.ReadVector2();
            float width = reader.ReadFloat();
            glyphs.push_back(std::make_shared<const GlyphFont::Glyph>(code, texCoord1, texCoord2, offset, width));
        }
        float glyphHeight = reader.ReadFloat();
        Vector2 spacing = reader.ReadVector2();
        float scale = reader.ReadFloat();
        char16_t fallback = reader.ReadChar();
        std::int32_t kerningCount = reader.ReadInt32();
        if (kerningCount < 0)
            throw FormatException("Glyph font content has a negative kerning count.");
        reader.CheckAvailable(static_cast<std::uint64_t>(kerningCount) * 3);
        for (std::int32_t i = 0; i < kerningCount; ++i)
        {
            std::int32_t first = reader.Read7BitInt();
            std::int32_t second = reader.Read7BitInt();
            std::int32_t amount = reader.Read7BitInt();
            if (first < 0 || first > 0xFFFF || second < 0 || second > 0xFFFF)
                throw FormatException("Glyph font content has a kerning pair outside the character range.");
            font.SetKerning(static_cast<char16_t>(first), static_cast<char16_t>(second), static_cast<float>(amount));
        }
        std::shared_ptr<Texture> texture = ImageContent::LoadTexture(stream);
        try
        {
            font.Initialize(texture, nullptr, glyphs, fallback, glyphHeight, spacing, scale);
        }
        catch (const ArgumentException&)
        {
            texture->Dispose();
            throw FormatException("Glyph font content has no glyph for its fallback code.");
        }
    }

    void FontContent::WriteFont(std::ostream& stream, const GlyphFont& font, int levels, ImageFileFormat format)
    {
        if (!font.GetImage())
            throw InvalidOperationException("Only a font that keeps its picture can be written.");
        EngineBinaryWriter writer(stream, true);
        int slots = static_cast<int>(font.MaxGlyphCode) + 1;
        writer.Write(static_cast<std::int32_t>(slots));
        for (int c = 0; c < slots; ++c)
        {
            const GlyphFont::Glyph& glyph = font.GetGlyph(static_cast<char16_t>(c));
            writer.Write(glyph.Code);
            writer.WriteVector2(glyph.TexCoord1);
            writer.WriteVector2(glyph.TexCoord2);
            writer.WriteVector2(glyph.Offset);
            writer.Write(glyph.Width);
        }
        writer.Write(font.GlyphHeight);
        writer.WriteVector2(font.Spacing);
        writer.Write(font.Scale);
        writer.Write(font.FallbackGlyph->Code);
        std::vector<std::int32_t> pairs;
        if (font.KerningCount() > 0)
            for (int first = 0; first < slots; ++first)
                for (int second = 0; second < slots; ++second)
                {
                    float amount = font.GetKerning(static_cast<char16_t>(first), static_cast<char16_t>(second));
                    if (amount != 0.0f)
                    {
                        pairs.push_back(first);
                        pairs.push_back(second);
                        pairs.push_back(static_cast<std::int32_t>(amount));
                    }
                }
        writer.Write(static_cast<std::int32_t>(pairs.size() / 3));
        for (std::int32_t value : pairs)
            writer.Write7BitInt(value);
        ImageContent::WriteTextureContent(stream, font.GetImage(), levels, false, false, format);
    }

    void FontContent::WriteFontContent(std::ostream& stream, const std::shared_ptr<Image>& sheet,
                                       const GlyphFontBuilder::Parameters& parameters, int levels,
                                       ImageFileFormat format)
    {
        GlyphFontBuilder::Parameters build = parameters;
        build.MipLevels = 1;
        std::shared_ptr<GlyphFont> font = GlyphFontBuilder::Build(sheet, build, false);
        WriteFont(stream, *font, levels, format);
    }

    ContentObject GlyphFontContentReader::Read(ContentStream& stream, const ContentObject* existing,
                                               const std::string& name)
    {
        if (existing)
        {
            const auto* font = existing->As<std::shared_ptr<GlyphFont>>();
            if (!font || !*font)
                throw InvalidCastException("Content \"" + name +
                                           "\" is not a glyph font and cannot be reloaded as one.");
            FontContent::ReadFontContent(stream, **font);
            return *existing;
        }
        auto font = std::make_shared<GlyphFont>();
        FontContent::ReadFontContent(stream, *font);
        return ContentObject::From(font);
    }

    void GlyphFontDescription::Write(const std::string& folder, std::ostream& stream) const
    {
        std::unique_ptr<std::fstream> file = FileStorage::OpenFile(FileStorage::CombinePaths(folder, SourceFile), 0);
        std::shared_ptr<Image> sheet =
            ImageFile::Load(*file, ImageFile::FormatFromExtension(FileStorage::GetExtension(SourceFile)));
        GlyphFontBuilder::Parameters parameters;
        parameters.FirstCode = static_cast<char16_t>(FirstCode);
        parameters.FallbackCode = static_cast<char16_t>(FallbackCode);
        parameters.Spacing = Spacing;
        parameters.Scale = Scale;
        parameters.Offset = Offset;
        parameters.MinimumWidth = MinimumWidth;
        if (KerningLimit >= 0)
        {
            GlyphFontKerningSettings kerning;
            kerning.Limit = KerningLimit;
            kerning.Tolerance = KerningTolerance;
            kerning.Radius = KerningRadius;
            kerning.Slope = KerningSlope;
            parameters.Kerning = kerning;
        }
        parameters.Premultiply = Premultiply;
        FontContent::WriteFontContent(stream, sheet, parameters, GenerateMipmaps ? MaximumLevels : 1, Format);
    }
} // namespace Engine
