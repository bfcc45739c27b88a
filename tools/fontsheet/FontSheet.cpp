// Renders a glyph sheet for the engine's built-in font: one cell per character code from 32 to 255
// in reading order, cells separated by opaque magenta, glyphs drawn in white with their coverage as
// alpha. Usage: cw_fontsheet <font file> <pixel size> <output .png>
#include "engine/math/Color.h"
#include "engine/media/data/Image.h"
#include "tools/GeneratedImage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    constexpr int FirstCode = 32;
    constexpr int LastCode = 255;
    constexpr int CellsPerRow = 16;

    struct GlyphBitmap
    {
        int left = 0; // from the pen to the first column
        int top = 0;  // from the baseline up to the first row
        int width = 0;
        int rows = 0;
        int advance = 0; // whole pixels
        std::vector<unsigned char> coverage;
    };

    bool Drawn(int code)
    {
        // Control characters get blank cells; every printable ASCII and Latin-1 character is drawn.
        return (code >= 32 && code <= 126) || (code >= 160 && code <= 255);
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: cw_fontsheet <font file> <pixel size> <output .png>\n");
        return 2;
    }
    int pixelSize = std::atoi(argv[2]);
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    {
        std::fprintf(stderr, "cw_fontsheet: cannot load %s\n", argv[1]);
        return 1;
    }

    std::vector<GlyphBitmap> glyphs;
    int maxAbove = 0, maxBelow = 0, minLeft = 0;
    for (int code = FirstCode; code <= LastCode; ++code)
    {
        GlyphBitmap g;
        FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        if (Drawn(code) && FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0)
        {
            FT_GlyphSlot slot = face->glyph;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(slot->bitmap.width);
            g.rows = static_cast<int>(slot->bitmap.rows);
            g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            g.coverage.resize(static_cast<std::size_t>(g.width * g.rows));
            for (int y = 0; y < g.rows; ++y)
                for (int x = 0; x < g.width; ++x)
                    g.coverage[static_cast<std::size_t>(y * g.width + x)] =
                        slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        }
        else if (Drawn(code))
        {
            std::fprintf(stderr, "cw_fontsheet: no glyph for code %d\n", code);
            return 1;
        }
        if (g.width > 0)
        {
            maxAbove = std::max(maxAbove, g.top);
            maxBelow = std::max(maxBelow, g.rows - g.top);
            minLeft = std::min(minLeft, g.left);
        }
        glyphs.push_back(std::move(g));
    }

    // Each cell: a pad column, the pen origin after -minLeft columns, the advance, and room for ink
    // that reaches past the advance.
    int originX = 1 - minLeft;
    int cellHeight = 1 + maxAbove + maxBelow + 1;
    std::vector<int> cellWidths;
    for (const GlyphBitmap& g : glyphs)
        cellWidths.push_back(originX + std::max(g.advance, g.left + g.width) + 1);
    int rows = (static_cast<int>(glyphs.size()) + CellsPerRow - 1) / CellsPerRow;
    int sheetWidth = 1;
    for (int row = 0; row < rows; ++row)
    {
        int w = 1;
        for (int i = row * CellsPerRow; i < std::min<int>((row + 1) * CellsPerRow, static_cast<int>(glyphs.size()));
             ++i)
            w += cellWidths[static_cast<std::size_t>(i)] + 1;
        sheetWidth = std::max(sheetWidth, w);
    }
    int sheetHeight = 1 + rows * (cellHeight + 1);

    Engine::Image sheet(sheetWidth, sheetHeight, Engine::Color::Magenta);
    int y0 = 1;
    for (int row = 0; row < rows; ++row, y0 += cellHeight + 1)
    {
        int x0 = 1;
        for (int i = row * CellsPerRow; i < std::min<int>((row + 1) * CellsPerRow, static_cast<int>(glyphs.size()));
             ++i)
        {
            const GlyphBitmap& g = glyphs[static_cast<std::size_t>(i)];
            int cw = cellWidths[static_cast<std::size_t>(i)];
            for (int y = 0; y < cellHeight; ++y)
                for (int x = 0; x < cw; ++x)
                    sheet.SetPixel(x0 + x, y0 + y, Engine::Color::Transparent);
            int baseline = y0 + 1 + maxAbove;
            for (int y = 0; y < g.rows; ++y)
                for (int x = 0; x < g.width; ++x)
                {
                    unsigned char a = g.coverage[static_cast<std::size_t>(y * g.width + x)];
                    if (a != 0)
                        sheet.SetPixel(x0 + originX + g.left + x, baseline - g.top + y,
                                       Engine::Color(255, 255, 255, static_cast<int>(a)));
                }
            x0 += cw + 1;
        }
    }

    bool saved = Tools::SavePng(sheet, argv[3], "cw_fontsheet");
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return saved ? 0 : 1;
}
