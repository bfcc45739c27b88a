#pragma once

#include "engine/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{
    class Image;
    class Texture;

    // A bitmap font: glyph records that locate each character's picture in one texture, a kerning
    // table for character pairs and the metrics text layout needs. Text is UTF-16 code units.
    class GlyphFont
    {
    public:
        // The picture and advance of one character. Never changed after construction.
        class Glyph
        {
        public:
            Glyph(char16_t code, Vector2 texCoord1, Vector2 texCoord2, Vector2 offset, float width);

            const char16_t Code;
            // True when the picture has no area (both texture coordinates equal).
            const bool IsBlank;
            const Vector2 TexCoord1;
            const Vector2 TexCoord2;
            // From the pen position to the picture's top-left corner, in font pixels.
            const Vector2 Offset;
            // How far the pen moves after the glyph, in font pixels.
            const float Width;
        };

        using GlyphPtr = std::shared_ptr<const Glyph>;

        GlyphFont();
        GlyphFont(std::shared_ptr<Engine::Texture> texture, const std::vector<GlyphPtr>& glyphs, char16_t fallbackCode,
                  float glyphHeight, Vector2 spacing, float scale);
        ~GlyphFont();
        GlyphFont(const GlyphFont&) = delete;
        GlyphFont& operator=(const GlyphFont&) = delete;

        // Fills the font (again): releases the texture it holds, stores the new one and rebuilds the
        // glyph table. The kerning table is kept. A fallback code that no glyph has is an argument error.
        void Initialize(std::shared_ptr<Engine::Texture> texture, std::shared_ptr<Engine::Image> image,
                        const std::vector<GlyphPtr>& glyphs, char16_t fallbackCode, float glyphHeight, Vector2 spacing,
                        float scale);

        // The glyph of a character; characters the font lacks give the fallback glyph.
        const Glyph& GetGlyph(char16_t c) const
        {
            if (!glyphs)
                ThrowEmpty();
            return c > MaxGlyphCode ? *FallbackGlyph : *(*glyphs)[c];
        }
        float GetKerning(char16_t first, char16_t second) const;
        // True when the unit at index i is the second half of a surrogate pair begun inside
        // [start, i): the pair is one character (outside the font's table, so one fallback glyph),
        // and its second half takes no room of its own.
        static bool IsPairTail(std::u16string_view text, int start, int i)
        {
            return i > start && text[i] >= 0xDC00 && text[i] <= 0xDFFF && text[i - 1] >= 0xD800 &&
                   text[i - 1] <= 0xDBFF;
        }
        // Stores the amount truncated toward zero and saturated to the signed 16-bit range.
        void SetKerning(char16_t first, char16_t second, float amount);

        // Size of a block of text: the widest line (with the spacing after its last glyph) by the
        // number of lines times the line step, both multiplied by scale and the font's Scale.
        Vector2 MeasureText(std::u16string_view text, int start, int count, Vector2 scale, Vector2 spacing) const;
        Vector2 MeasureText(std::u16string_view text, Vector2 scale, Vector2 spacing) const;
        float MeasureTextWidth(std::u16string_view text, int count, Vector2 scale, Vector2 spacing) const;
        // How many characters from start fit on one line of maxWidth.
        int FitText(std::u16string_view text, int start, int count, float maxWidth, float scale, float spacing) const;
        int FitText(std::u16string_view text, float maxWidth, float scale, float spacing) const;

        // A font sharing this one's glyphs, kerning, image and texture with another scale and spacing.
        std::shared_ptr<GlyphFont> Clone(float scale, Vector2 spacing) const;

        // Releases the texture (through TextureDisposer); the image and tables stay.
        void Dispose();

        // The engine's built-in font, obtained once through DebugFontLoader; null while no loader is
        // installed or the loader gives none.
        static std::shared_ptr<GlyphFont> DebugFont();
        // Installed by the font content code: makes the built-in font.
        static inline std::shared_ptr<GlyphFont> (*DebugFontLoader)() = nullptr;
        // Installed by the graphics module: releases a texture's GPU objects.
        static inline void (*TextureDisposer)(Engine::Texture&) = nullptr;

        const std::shared_ptr<Engine::Image>& GetImage() const { return image; }
        int KerningCount() const { return kerning ? static_cast<int>(kerning->size()) : 0; }

        std::shared_ptr<Engine::Texture> Texture;
        GlyphPtr FallbackGlyph;
        float GlyphHeight = 0.0f;
        float LineHeight = 0.0f;
        Vector2 Spacing;
        float Scale = 0.0f;
        char16_t MaxGlyphCode = 0;

    private:
        [[noreturn]] static void ThrowEmpty();

        std::shared_ptr<std::vector<GlyphPtr>> glyphs;
        std::shared_ptr<std::unordered_map<uint32_t, int16_t>> kerning;
        std::shared_ptr<Engine::Image> image;
    };
}
