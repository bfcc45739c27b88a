/*
 * Holds the glyphs of a bitmap font and measures text with them. Initialize builds a table indexed
 * by character code, and kerning is kept apart in a map keyed by character pairs. MeasureText and
 * FitText walk the text through the same Advance helper, so they agree on which characters take
 * room and how wide they are. Clones share the glyph table, kerning map, image and texture, and
 * differ in scale and spacing.
 */
#include "engine/media/data/GlyphFont.h"

#include "engine/core/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
    namespace
    {
        constexpr char16_t LineFeed = 10;
        constexpr char16_t CarriageReturn = 13;
        constexpr char16_t ZeroWidthSpace = 0x200B;
        constexpr char16_t NoBreakSpace = 160;

        // Packs an ordered pair into one number, the first character in the high half: 0x0041 and
        // 0x0056 give 0x00410056, while the swapped pair gives 0x00560041.
        uint32_t KerningKey(char16_t first, char16_t second)
        {
            return (static_cast<uint32_t>(first) << 16) | second;
        }

        void CheckRange(std::u16string_view text, int start, int count)
        {
            // Added in 64 bits, so a large start plus a large count cannot wrap around and pass.
            // An empty range at the very end of the text is allowed.
            if (start < 0 || count < 0 || static_cast<int64_t>(start) + count > static_cast<int64_t>(text.size()))
                throw IndexOutOfRangeException("The text range lies outside the text.");
        }

        // How far the character at index i (not a line feed) of a run that begins at start moves the
        // pen before spacing and scaling, kerned with the next character; false for characters that
        // take no room.
        bool Advance(const GlyphFont& font, std::u16string_view text, int start, int i, float& advance)
        {
            char16_t c = text[i];
            // The advance stays unset when false is returned, so callers must skip the character
            // without using it.
            if (c == CarriageReturn || c == ZeroWidthSpace || GlyphFont::IsPairTail(text, start, i))
                return false;
            // Replaced before both lookups below, so a no-break space takes the width and the
            // kerning of a plain space.
            if (c == NoBreakSpace)
                c = u' ';
            // The next character is looked up in the whole text, not just in the measured range:
            // measuring only the first character of "AV" still applies the kerning of that pair.
            // The last character of the text has no kerning.
            float k = i < static_cast<int>(text.size()) - 1 ? font.GetKerning(c, text[i + 1]) : 0.0f;
            // Kerning is subtracted, so a positive amount pulls the next character closer: width
            // 10 with kerning 2 advances by 8.
            advance = font.GetGlyph(c).Width - k;
            return true;
        }
    }

    // A glyph counts as blank when its two texture corners coincide exactly, since it then covers
    // no area of the texture.
    GlyphFont::Glyph::Glyph(char16_t code, Vector2 texCoord1, Vector2 texCoord2, Vector2 offset, float width)
        : Code(code),
          IsBlank(texCoord1.X == texCoord2.X && texCoord1.Y == texCoord2.Y),
          TexCoord1(texCoord1),
          TexCoord2(texCoord2),
          Offset(offset),
          Width(width)
    {
    }

    // The kerning map exists from here on, so GetKerning and SetKerning can dereference it without
    // a null check.
    GlyphFont::GlyphFont() : kerning(std::make_shared<std::unordered_map<uint32_t, int16_t>>()) {}

    GlyphFont::GlyphFont(std::shared_ptr<Engine::Texture> texture, const std::vector<GlyphPtr>& glyphs,
                         char16_t fallbackCode, float glyphHeight, Vector2 spacing, float scale)
        : GlyphFont()
    {
        Initialize(std::move(texture), nullptr, glyphs, fallbackCode, glyphHeight, spacing, scale);
    }

    GlyphFont::~GlyphFont() = default;

    void GlyphFont::ThrowEmpty()
    {
        throw InvalidOperationException("The font has no glyphs.");
    }

    // Checks all glyphs before changing anything, so an exception leaves the font as it was. Only
    // then is the old texture released and the new state stored. Kerning is not touched.
    void GlyphFont::Initialize(std::shared_ptr<Engine::Texture> texture, std::shared_ptr<Engine::Image> image,
                               const std::vector<GlyphPtr>& glyphs, char16_t fallbackCode, float glyphHeight,
                               Vector2 spacing, float scale)
    {
        GlyphPtr fallback;
        char16_t maxCode = 0;
        for (const GlyphPtr& glyph : glyphs)
        {
            if (!glyph)
                throw ArgumentNullException("glyphs");
            // With duplicate codes the first match becomes the fallback, whereas in the table
            // below the last glyph of a code wins.
            if (!fallback && glyph->Code == fallbackCode)
                fallback = glyph;
            maxCode = std::max(maxCode, glyph->Code);
        }
        if (!fallback)
            throw ArgumentException("No glyph of the font has the fallback code.");

        Dispose();
        Texture = std::move(texture);
        this->image = std::move(image);
        GlyphHeight = glyphHeight;
        LineHeight = glyphHeight + spacing.Y;
        Spacing = spacing;
        Scale = scale;
        FallbackGlyph = fallback;
        MaxGlyphCode = maxCode;
        // One slot for each code from 0 to the highest, filled with the fallback so that gaps need
        // no special case: codes 32 and 65 give 66 slots, 64 of them fallback. A fresh table is
        // built instead of changing the old one, which clones may still use.
        auto table = std::make_shared<std::vector<GlyphPtr>>(static_cast<size_t>(maxCode) + 1, fallback);
        for (const GlyphPtr& glyph : glyphs)
            (*table)[glyph->Code] = glyph;
        this->glyphs = std::move(table);
    }

    float GlyphFont::GetKerning(char16_t first, char16_t second) const
    {
        // Spares fonts without kerning a hash lookup for each measured character.
        if (kerning->empty())
            return 0.0f;
        auto it = kerning->find(KerningKey(first, second));
        return it == kerning->end() ? 0.0f : static_cast<float>(it->second);
    }

    // Stores whole units, dropping the fraction towards zero: 2.7 becomes 2 and -2.7 becomes -2. A
    // pair that is already present is overwritten, and since the map is shared, clones see the
    // change too.
    void GlyphFont::SetKerning(char16_t first, char16_t second, float amount)
    {
        // Out-of-range amounts saturate; not-a-number stores 0.
        float truncated = std::trunc(amount);
        // Remains zero for not-a-number, which fails every comparison below, even the one with
        // itself.
        int16_t stored = 0;
        if (truncated >= 32767.0f)
            stored = 32767;
        else if (truncated <= -32768.0f)
            stored = -32768;
        else if (truncated == truncated)
            stored = static_cast<int16_t>(truncated);
        (*kerning)[KerningKey(first, second)] = stored;
    }

    // Adds up unscaled sizes and applies the scale once at the end. The result is the widest line
    // by the height of all lines. Spacing is added after every character, the last included: two
    // advances of 6 with spacing 1 give 14.
    Vector2 GlyphFont::MeasureText(std::u16string_view text, int start, int count, Vector2 scale, Vector2 spacing) const
    {
        CheckRange(text, start, count);
        float sx = scale.X * Scale;
        float sy = scale.Y * Scale;
        float px = spacing.X + Spacing.X;
        float lineStep = GlyphHeight + (spacing.Y + Spacing.Y);
        float x = 0.0f;
        // Starts at one line, so empty text has width 0 but the height of a line, and a line feed
        // at the end adds another line.
        float y = lineStep;
        float w = 0.0f;
        float h = lineStep;
        for (int i = start; i < start + count; ++i)
        {
            if (text[i] == LineFeed)
            {
                x = 0.0f;
                y += lineStep;
                // The maximum keeps the height from shrinking when negative spacing makes the line
                // step negative.
                h = std::max(h, y);
                continue;
            }
            float advance;
            if (!Advance(*this, text, start, i, advance))
                continue;
            x += advance + px;
            w = std::max(w, x);
        }
        return Vector2(w * sx, h * sy);
    }

    Vector2 GlyphFont::MeasureText(std::u16string_view text, Vector2 scale, Vector2 spacing) const
    {
        return MeasureText(text, 0, static_cast<int>(text.size()), scale, spacing);
    }

    float GlyphFont::MeasureTextWidth(std::u16string_view text, int count, Vector2 scale, Vector2 spacing) const
    {
        // Out-of-range counts are clamped here instead of reaching the check in MeasureText, which
        // would throw.
        count = std::clamp(count, 0, static_cast<int>(text.size()));
        return MeasureText(text, 0, count, scale, spacing).X;
    }

    // Returns how many characters from start fit before a line grows wider than maxWidth. With
    // scaled advances of 10 and a limit of 25, the third character brings x to 30 and the result
    // is 2. A line that is exactly as wide as the limit still fits.
    int GlyphFont::FitText(std::u16string_view text, int start, int count, float maxWidth, float scale,
                           float spacing) const
    {
        CheckRange(text, start, count);
        float s = scale * Scale;
        float p = spacing + Spacing.X;
        float x = 0.0f;
        for (int i = start; i < start + count; ++i)
        {
            if (text[i] == LineFeed)
            {
                // The limit applies to each line separately, while the returned count runs on
                // across line feeds.
                x = 0.0f;
                continue;
            }
            float advance;
            if (!Advance(*this, text, start, i, advance))
                continue;
            x += (advance + p) * s;
            if (x > maxWidth)
                return i - start;
        }
        return count;
    }

    int GlyphFont::FitText(std::u16string_view text, float maxWidth, float scale, float spacing) const
    {
        return FitText(text, 0, static_cast<int>(text.size()), maxWidth, scale, spacing);
    }

    // The given scale and spacing replace those of this font and are not combined with them. The
    // shared parts are not copied, so a clone costs little.
    std::shared_ptr<GlyphFont> GlyphFont::Clone(float scale, Vector2 spacing) const
    {
        auto clone = std::make_shared<GlyphFont>();
        clone->glyphs = glyphs;
        clone->kerning = kerning;
        clone->image = image;
        clone->Texture = Texture;
        clone->GlyphHeight = GlyphHeight;
        clone->LineHeight = LineHeight;
        clone->FallbackGlyph = FallbackGlyph;
        clone->MaxGlyphCode = MaxGlyphCode;
        clone->Scale = scale;
        clone->Spacing = spacing;
        return clone;
    }

    void GlyphFont::Dispose()
    {
        // Makes repeated calls harmless and lets Initialize call this on a font that has no
        // texture yet. Glyphs, metrics and kerning remain.
        if (!Texture)
            return;
        // The disposer is optional and needs the live texture, so it runs before the reference is
        // dropped.
        if (TextureDisposer)
            TextureDisposer(*Texture);
        Texture.reset();
    }

    std::shared_ptr<GlyphFont> GlyphFont::DebugFont()
    {
        static std::shared_ptr<GlyphFont> font;
        // Loaded on first use and then kept in the static. While no loader is set, or the loader
        // returns null, the result is null and the next call tries again.
        if (!font && DebugFontLoader)
            font = DebugFontLoader();
        return font;
    }
}
