/*
 * Lays out UTF-16 text as textured quads, one for each glyph that is not blank. QueueText turns
 * position, anchor, scale and direction into an origin and two unit vectors, splits the text at
 * line feeds and gives each line to QueueGlyphRun, which moves a pen along it and fills the batch.
 * A font must be set, with a texture or an image to supply the sheet size. The 2D batch aligns
 * each line by its own width, whereas the 3D batch shifts the block as a whole.
 */
#include "engine/graphics/TextBatch2D.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/media/data/Image.h"

#include <cmath>

namespace Engine
{
    namespace
    {
        constexpr char16_t LineFeed = 10;
        constexpr char16_t CarriageReturn = 13;
        constexpr char16_t ZeroWidthSpace = 0x200B;
        constexpr char16_t NoBreakSpace = 160;

        Vector3 Scaled(const Vector3& v, float s)
        {
            return Vector3(v.X * s, v.Y * s, v.Z * s);
        }

        // GlyphFont sits below the GPU code and releases its texture through this hook.
        struct TextureDisposerInstaller
        {
            // Runs when the static object below is initialised, so the hook is installed without
            // an explicit call.
            TextureDisposerInstaller()
            {
                GlyphFont::TextureDisposer = [](Texture& texture) { texture.Dispose(); };
            }
        } textureDisposerInstaller;
    }

    // ---- TextBatch layout ----

    const GlyphFont& TextBatch::RequireFont() const
    {
        if (!Font)
            throw InvalidOperationException("The text batch has no font.");
        return *Font;
    }

    // Gives the glyph sheet's size in pixels, needed to turn texture coordinates back into glyph
    // sizes. The texture takes precedence; the image lets a font without one be laid out too.
    Vector2 TextBatch::SheetSize() const
    {
        const GlyphFont& font = RequireFont();
        if (font.Texture)
            return Vector2(static_cast<float>(font.Texture->Width()), static_cast<float>(font.Texture->Height()));
        if (font.GetImage())
            return Vector2(static_cast<float>(font.GetImage()->Width), static_cast<float>(font.GetImage()->Height));
        throw InvalidOperationException("The font has neither a texture nor an image.");
    }

    // Returns the shift from the anchor point to the top left of the measured text. Left and top
    // need no branch, as they keep 0. A size of (120, 20) with HorizontalCenter and Bottom gives
    // (-60, -20).
    Vector2 TextBatch::CalculateTextOffset(std::u16string_view text, int start, int count, TextAnchor anchor,
                                           Vector2 scale, Vector2 spacing) const
    {
        Vector2 offset = Vector2::Zero;
        if (anchor == TextAnchor::Default)
            return offset;
        Vector2 size = RequireFont().MeasureText(text, start, count, scale, spacing);
        if (HasFlag(anchor, TextAnchor::HorizontalCenter))
            offset.X = -size.X / 2.0f;
        else if (HasFlag(anchor, TextAnchor::Right))
            offset.X = -size.X;
        if (HasFlag(anchor, TextAnchor::VerticalCenter))
            offset.Y = -size.Y / 2.0f;
        else if (HasFlag(anchor, TextAnchor::Bottom))
            offset.Y = -size.Y;
        return offset;
    }

    // Queues the characters from start up to but excluding end and returns the pen after the last
    // advance. unitX and unitY are the steps for one font unit along and across the line, so scale
    // and rotation are already contained in them.
    Vector3 TextBatch::QueueGlyphRun(std::u16string_view text, int start, int end, Vector3 pen, const Vector3& unitX,
                                     const Vector3& unitY, float extraAdvance, Color color, Vector2 sheetSize)
    {
        const GlyphFont& font = RequireFont();
        // This is the last index of the whole text, not of the run, and guards the read of text[i
        // + 1] below.
        int last = static_cast<int>(text.size()) - 1;
        for (int i = start; i < end; ++i)
        {
            char16_t c = text[i];
            // A surrogate pair is one character: its first half gives the glyph.
            if (c == CarriageReturn || c == ZeroWidthSpace || GlyphFont::IsPairTail(text, start, i))
                continue;
            if (c == NoBreakSpace)
                c = u' ';
            const GlyphFont::Glyph& glyph = font.GetGlyph(c);
            // A blank glyph gets no quad but still advances the pen.
            if (!glyph.IsBlank)
            {
                // Texture coordinates are fractions of the sheet: a span from 0.25 to 0.3125 on a
                // sheet 256 pixels wide is a glyph 16 units wide.
                Vector3 w = Scaled(unitX, (glyph.TexCoord2.X - glyph.TexCoord1.X) * sheetSize.X);
                Vector3 h = Scaled(unitY, (glyph.TexCoord2.Y - glyph.TexCoord1.Y) * sheetSize.Y);
                Vector3 p0 = pen + Scaled(unitX, glyph.Offset.X) + Scaled(unitY, glyph.Offset.Y);
                uint16_t* indices;
                ColorTextureVertex* v = AddQuad(indices);
                // The corners go around from top left to top right, bottom right and bottom left,
                // each paired with its matching texture coordinate.
                v[0] = ColorTextureVertex(p0, color, glyph.TexCoord1);
                v[1] = ColorTextureVertex(p0 + w, color, Vector2(glyph.TexCoord2.X, glyph.TexCoord1.Y));
                v[2] = ColorTextureVertex(p0 + w + h, color, glyph.TexCoord2);
                v[3] = ColorTextureVertex(p0 + h, color, Vector2(glyph.TexCoord1.X, glyph.TexCoord2.Y));
            }
            float k = i < last ? font.GetKerning(c, text[i + 1]) : 0.0f;
            // Kerning is subtracted, so a positive value pulls the next glyph closer: width 10,
            // kerning 1 and extra advance 2 move the pen by 11 units.
            pen = pen + Scaled(unitX, glyph.Width - k + extraAdvance);
        }
        return pen;
    }

    // ---- TextBatch2D ----

    TextBatch2D::TextBatch2D()
    {
        // Text can be queued right away; a caller that wants another font replaces this one first.
        Font = GlyphFont::DebugFont();
        DepthStencilState = DepthStencilState::None();
        RasterizerState = RasterizerState::CullNoneScissor();
        BlendState = BlendState::PremultipliedAlpha();
        SamplerState = SamplerState::LinearClamp();
    }

    void TextBatch2D::QueueText(std::u16string_view text, Vector2 position, float depth, Color color,
                                TextAnchor anchor)
    {
        QueueText(text, position, depth, color, anchor, Vector2::One, Vector2::Zero, 0.0f);
    }

    void TextBatch2D::QueueText(std::u16string_view text, Vector2 position, float depth, Color color,
                                TextAnchor anchor, Vector2 scale, Vector2 spacing, float angle)
    {
        const GlyphFont& font = RequireFont();
        Vector2 sheet = SheetSize();
        Vector2 right(1.0f, 0.0f);
        Vector2 down(0.0f, 1.0f);
        // Both axes turn together and stay perpendicular. As y points down, a positive angle turns
        // clockwise: a quarter turn makes right (0, 1), and the text runs down the screen.
        if (angle != 0.0f)
        {
            right = Vector2(std::cos(angle), std::sin(angle));
            down = Vector2(-std::sin(angle), std::cos(angle));
        }
        int length = static_cast<int>(text.size());
        // Only the Y of the block's offset is used, to place all the lines vertically; X is worked
        // out for each line in the loop.
        Vector2 blockOffset = CalculateTextOffset(text, 0, length, anchor, scale, spacing);
        Vector2 origin = position + down * blockOffset.Y;
        Vector2 unitX = right * (scale.X * font.Scale);
        Vector2 unitY = down * (scale.Y * font.Scale);
        Vector2 sp = spacing + font.Spacing;
        // Half of the spacing goes before the first glyph and line. With sp.X = 4 the text starts
        // 2 units in.
        origin = origin + (unitX * sp.X + unitY * sp.Y) * 0.5f;
        Vector3 unitX3(unitX.X, unitX.Y, 0.0f);
        Vector3 unitY3(unitY.X, unitY.Y, 0.0f);
        bool snap = !HasFlag(anchor, TextAnchor::NoPixelSnap);

        int lineStart = 0;
        // The bound is inclusive so that the line after the last line feed is visited. Empty lines
        // queue nothing yet still raise j: in "ab", two line feeds and "c", the "c" lands on row
        // 2, counted from 0.
        for (int j = 0; lineStart <= length; ++j)
        {
            int lineEnd = lineStart;
            while (lineEnd < length && text[lineEnd] != LineFeed)
                ++lineEnd;
            if (lineEnd > lineStart)
            {
                Vector2 lineOrigin = origin + unitY * (static_cast<float>(j) * (font.GlyphHeight + sp.Y));
                // Measured per line, so centred lines of widths 100 and 60 start 50 and 30 to the
                // left of the anchor.
                Vector2 lineOffset = CalculateTextOffset(text, lineStart, lineEnd - lineStart, anchor, scale, spacing);
                lineOrigin = lineOrigin + right * lineOffset.X;
                // Rounding comes after alignment and rotation and moves the line as a unit,
                // leaving the distances between its glyphs unchanged.
                if (snap)
                    lineOrigin = Vector2::Round(lineOrigin);
                QueueGlyphRun(text, lineStart, lineEnd, Vector3(lineOrigin.X, lineOrigin.Y, depth), unitX3, unitY3,
                              sp.X, color, sheet);
            }
            lineStart = lineEnd + 1;
        }
    }

    void TextBatch2D::QueueBatch(const TextBatch2D& other, std::optional<Matrix> matrix, std::optional<Color> color)
    {
        // Glyphs are queued as quads only, so there are no lines to append.
        AppendTriangles(other, matrix ? &*matrix : nullptr, color ? &*color : nullptr);
    }

    void TextBatch2D::Flush(bool clearAfterFlush)
    {
        Flush(clearAfterFlush, Vector4::One);
    }

    void TextBatch2D::Flush(bool clearAfterFlush, const Vector4& color)
    {
        TextBatch::Flush(BatchRenderer2D::ViewportMatrix(), color, clearAfterFlush);
    }

    // ---- TextBatch3D ----

    TextBatch3D::TextBatch3D()
    {
        Font = GlyphFont::DebugFont();
        DepthStencilState = DepthStencilState::Default();
        RasterizerState = RasterizerState::CullNoneScissor();
        BlendState = BlendState::PremultipliedAlpha();
        SamplerState = SamplerState::LinearClamp();
    }

    // right and down set both direction and size: their lengths act as the text scale, so they
    // need not be unit vectors.
    void TextBatch3D::QueueText(std::u16string_view text, const Vector3& position, const Vector3& right,
                                const Vector3& down, Color color, TextAnchor anchor, Vector2 spacing)
    {
        const GlyphFont& font = RequireFont();
        Vector2 sheet = SheetSize();
        int length = static_cast<int>(text.size());
        Vector2 scale(right.Length(), down.Length());
        Vector2 offset = CalculateTextOffset(text, 0, length, anchor, scale, spacing);
        Vector3 origin = position;
        // A zero offset adds nothing, also for a zero-length direction (whose normal is undefined).
        if (offset.X != 0.0f)
            origin = origin + Scaled(Vector3::Normalize(right), offset.X);
        if (offset.Y != 0.0f)
            origin = origin + Scaled(Vector3::Normalize(down), offset.Y);
        Vector3 unitX = Scaled(right, font.Scale);
        Vector3 unitY = Scaled(down, font.Scale);
        float extraAdvance = font.Spacing.X + spacing.X;
        float lineStep = font.GlyphHeight + font.Spacing.Y + spacing.Y;

        Vector3 pen = origin;
        int j = 0;
        int runStart = 0;
        // Going one past the last character makes the end of the text close the final line just as
        // a line feed would.
        for (int i = 0; i <= length; ++i)
        {
            if (i < length && text[i] != LineFeed)
                continue;
            pen = QueueGlyphRun(text, runStart, i, pen, unitX, unitY, extraAdvance, color, sheet);
            ++j;
            // Each line starts again from origin, not from where the previous one ended, so all
            // lines share the same starting edge whatever their width.
            pen = origin + Scaled(unitY, static_cast<float>(j) * lineStep);
            runStart = i + 1;
        }
    }
}
