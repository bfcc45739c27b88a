#pragma once

#include "engine/math/Vector2.h"
#include "engine/media/ContentCache.h"
#include "engine/media/ContentStream.h"
#include "engine/media/data/GlyphFontBuilder.h"
#include "engine/media/data/ImageFileFormat.h"

#include <limits>
#include <optional>

namespace Engine
{
    class GlyphFont;
    class Image;

    // Glyph font content: the glyph records, metrics, kerning pairs and the font texture as texture
    // content; refills an existing font in place.
    class GlyphFontContentReader : public IContentReader
    {
    public:
        ContentObject Read(ContentStream& stream, const ContentObject* existing, const std::string& name) override;
        bool NeedsMainThread() const override { return true; }
    };

    namespace FontContent
    {
        void ReadFontContent(std::istream& stream, GlyphFont& font);
        // Builds the font from the sheet (keeping its picture) and writes it.
        void WriteFontContent(std::ostream& stream, const std::shared_ptr<Image>& sheet,
                              const GlyphFontBuilder::Parameters& parameters, int levels, ImageFileFormat format);
        // Writes a built font that keeps its picture (GlyphFont::GetImage).
        void WriteFont(std::ostream& stream, const GlyphFont& font, int levels, ImageFileFormat format);

        // The font content compiled into the engine (empty in the tools that make it).
        std::pair<const std::uint8_t*, std::size_t> BuiltinFontBytes();
        // Makes GlyphFont::DebugFont read the built-in font and glyph font builds make textures.
        void InstallHooks();
    } // namespace FontContent

    class GlyphFontDescription : public IContentDescription
    {
    public:
        explicit GlyphFontDescription(std::string sourceFile) : SourceFile(std::move(sourceFile)) {}
        std::vector<std::string> GetDependencies() const override { return {SourceFile}; }
        void Write(const std::string& folder, std::ostream& stream) const override;

        std::string SourceFile;
        std::int32_t FirstCode = 32;
        std::int32_t FallbackCode = 95;
        Vector2 Spacing{};
        float Scale = 1.0f;
        Vector2 Offset{};
        float MinimumWidth = 0.0f;
        std::int32_t KerningLimit = -1;
        std::int32_t KerningRadius = 1;
        float KerningSlope = 1.0f;
        std::int32_t KerningTolerance = 1;
        bool GenerateMipmaps = false;
        std::int32_t MaximumLevels = std::numeric_limits<std::int32_t>::max();
        bool Premultiply = true;
        ImageFileFormat Format = ImageFileFormat::Bmp;
    };
} // namespace Engine
