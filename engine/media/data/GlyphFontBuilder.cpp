/*
 * Cuts a glyph sheet into a font, with Build as the one pipeline behind the Create overloads. It
 * finds the cells, shrinks each to its ink, takes off the margins that the inked cells share and
 * turns the rest into texture corners, offsets and advances. The lists of cells, ink rectangles
 * and glyphs run in parallel, so one index means the same glyph in them and also gives its code.
 * Kerning comes last and measures the untouched sheet, not the font's picture, because that
 * picture has lost its separators and may already have been given up for a texture.
 */
#include "engine/media/data/GlyphFontBuilder.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/FileStorage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>

namespace Engine
{
    namespace
    {
        constexpr std::uint32_t Separator = Color::Magenta.PackedValue;

        bool IsSeparator(const Image& image, int x, int y)
        {
            return image.Pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * image.Width].PackedValue ==
                   Separator;
        }

        // Alpha is the top byte of the packed value, so anything above 0x00FFFFFF has an alpha of
        // at least 1. Colour plays no part: a black pixel with alpha 1 is ink, and so is a
        // separator pixel if the rectangle being scanned contains one.
        bool IsInk(const Image& image, int x, int y)
        {
            return image.Pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * image.Width].PackedValue >
                   0x00FFFFFFu;
        }
    } // namespace

    void GapHistogram::Add(std::int32_t gap)
    {
        // The cast to size_t below would turn a negative gap into a huge index, so it has to be
        // refused first.
        if (gap < 0)
            throw ArgumentOutOfRangeException("gap");
        // Doubles until the gap has a slot: with 32 slots, a gap of 70 grows the table to 64 and
        // then 128. Copying up to MaxGap is enough, since the counts above it are zero.
        while (static_cast<std::size_t>(gap) >= Counts.size())
        {
            std::vector<std::int16_t> grown(Counts.size() * 2);
            std::copy(Counts.begin(), Counts.begin() + (MaxGap + 1), grown.begin());
            Counts = std::move(grown);
        }
        Counts[static_cast<std::size_t>(gap)] += 1;
        MaxGap = std::max(MaxGap, gap);
    }

    // Resets only the slots up to MaxGap, which is cheap between pairs but relies on no count
    // lying above MaxGap. On an empty histogram MaxGap is -1 and the range is empty. The grown
    // table is kept for the next pair.
    void GapHistogram::Clear()
    {
        std::fill(Counts.begin(), Counts.begin() + (MaxGap + 1), std::int16_t{0});
        MaxGap = -1;
    }

    // Recognises a cell by its top-left corner: a non-separator pixel with separators directly to
    // its left and above. The scan starts at 1 because both neighbours must exist, so a cell
    // touching column 0 or row 0 is not found and the sheet needs a magenta border there.
    std::vector<Rectangle> GlyphFontBuilder::FindGlyphCells(const Image& sheet)
    {
        std::vector<Rectangle> cells;
        for (int y = 1; y < sheet.Height; ++y)
            for (int x = 1; x < sheet.Width; ++x)
            {
                if (IsSeparator(sheet, x, y) || !IsSeparator(sheet, x - 1, y) || !IsSeparator(sheet, x, y - 1))
                    continue;
                // The size is measured along the cell's top row and left column only, so cells are
                // expected to be full rectangles. The right and bottom sheet edges also end a
                // cell.
                int width = 0;
                while (x + width < sheet.Width && !IsSeparator(sheet, x + width, y))
                    ++width;
                int height = 0;
                while (y + height < sheet.Height && !IsSeparator(sheet, x, y + height))
                    ++height;
                cells.emplace_back(x, y, width, height);
            }
        return cells;
    }

    Rectangle GlyphFontBuilder::FindInkBounds(const Image& image, const Rectangle& cell)
    {
        int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
        for (int y = cell.Top; y < cell.Top + cell.Height; ++y)
            for (int x = cell.Left; x < cell.Left + cell.Width; ++x)
                if (IsInk(image, x, y))
                {
                    minX = std::min(minX, x);
                    minY = std::min(minY, y);
                    maxX = std::max(maxX, x);
                    maxY = std::max(maxY, y);
                }
        // minX still at its start value means that no ink was met. The empty rectangle stays at
        // the cell's corner, so its offset inside the cell is 0 for the kerning step.
        if (minX == INT_MAX)
            return Rectangle(cell.Left, cell.Top, 0, 0);
        return Rectangle(minX, minY, maxX - minX + 1, maxY - minY + 1);
    }

    std::pair<std::vector<int>, std::vector<int>> GlyphFontBuilder::ComputeProfiles(const Image& image,
                                                                                    const Rectangle& r)
    {
        // Rows start at the full width, which is what remains when the scans below meet no ink. In
        // a 6 pixel wide rectangle with ink in columns 2 and 3, left is 2 and right is 6 - 3 - 1 =
        // 2.
        std::vector<int> left(static_cast<std::size_t>(std::max(r.Height, 0)), r.Width);
        std::vector<int> right(left.size(), r.Width);
        for (int row = 0; row < r.Height; ++row)
        {
            int y = r.Top + row;
            for (int x = r.Left; x < r.Left + r.Width; ++x)
                if (IsInk(image, x, y))
                {
                    left[static_cast<std::size_t>(row)] = x - r.Left;
                    break;
                }
            for (int x = r.Left + r.Width - 1; x >= r.Left; --x)
                if (IsInk(image, x, y))
                {
                    right[static_cast<std::size_t>(row)] = r.Left + r.Width - x - 1;
                    break;
                }
        }
        return {std::move(left), std::move(right)};
    }

    // Lets each row take over a nearer outline from its neighbours, so that kerning also keeps
    // some distance diagonally. With radius 1 and slope 1, {5, 0, 5} becomes {1, 0, 1}: the outer
    // rows take 0 + 1 from the middle one.
    std::vector<int> GlyphFontBuilder::DilateProfile(const std::vector<int>& profile, int radius, float slope)
    {
        // The self-comparison is false only for NaN, which the first test would let through.
        if (slope < 0.0f || !(slope == slope))
            throw ArgumentOutOfRangeException("slope");
        int n = static_cast<int>(profile.size());
        std::vector<int> result(profile.size());
        for (int i = 0; i < n; ++i)
        {
            int best = INT_MAX;
            for (int j = std::max(i - radius, 0); j <= std::min(i + radius, n - 1); ++j)
            {
                float margin = std::nearbyint(slope * static_cast<float>(std::abs(i - j)));
                best = std::min(best, profile[static_cast<std::size_t>(j)] + static_cast<int>(margin));
            }
            result[static_cast<std::size_t>(i)] = best;
        }
        return result;
    }

    std::shared_ptr<GlyphFont> GlyphFontBuilder::Build(const std::shared_ptr<Image>& sheetPointer,
                                                       const Parameters& parameters, bool createTexture)
    {
        if (!sheetPointer)
            throw ArgumentNullException("sheet");
        const Image& sheet = *sheetPointer;
        std::vector<Rectangle> cells = FindGlyphCells(sheet);
        if (cells.empty())
            throw InvalidOperationException("The glyph sheet has no glyph cells.");
        std::vector<Rectangle> ink;
        ink.reserve(cells.size());
        for (const Rectangle& cell : cells)
            ink.push_back(FindInkBounds(sheet, cell));

        // Finds the empty margin common to the inked cells on each side. Blank cells are left out,
        // as they have no ink to measure from. If two glyphs start 2 and 3 pixels into their
        // cells, minLeft is 2 and they keep 0 and 1 pixels of their own.
        int minLeft = INT_MAX, minTop = INT_MAX, minRight = INT_MAX, minBottom = INT_MAX;
        for (std::size_t i = 0; i < cells.size(); ++i)
        {
            const Rectangle& c = cells[i];
            const Rectangle& k = ink[i];
            if (k.Width <= 0 || k.Height <= 0)
                continue;
            minLeft = std::min(minLeft, k.Left - c.Left);
            minTop = std::min(minTop, k.Top - c.Top);
            minRight = std::min(minRight, c.Left + c.Width - k.Left - k.Width);
            minBottom = std::min(minBottom, c.Top + c.Height - k.Top - k.Height);
        }
        if (minLeft == INT_MAX)
            minLeft = minTop = minRight = minBottom = 0; // a sheet of blank cells only
        // Blank cells do count here, so a tall empty cell can set the height of the font.
        int glyphHeight = 0;
        for (const Rectangle& c : cells)
            glyphHeight = std::max(glyphHeight, c.Height - minTop - minBottom);

        float w = static_cast<float>(sheet.Width);
        float h = static_cast<float>(sheet.Height);
        std::vector<GlyphFont::GlyphPtr> glyphs;
        glyphs.reserve(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
        {
            const Rectangle& c = cells[i];
            const Rectangle& k = ink[i];
            Vector2 corner1, corner2, offset;
            if (k.Width > 0 && k.Height > 0)
            {
                // The picture reaches half a pixel beyond the ink on each side: ink at 5 with
                // width 3 on a 64 pixel sheet spans 4.5/64 to 8.5/64. The offset below moves back
                // by the same half pixel, so the ink itself stays in place. Without ink the two
                // corners stay equal, which marks the glyph as blank.
                corner1 = Vector2((static_cast<float>(k.Left) - 0.5f) / w, (static_cast<float>(k.Top) - 0.5f) / h);
                corner2 = Vector2((static_cast<float>(k.Left + k.Width) + 0.5f) / w,
                                  (static_cast<float>(k.Top + k.Height) + 0.5f) / h);
                offset = Vector2(static_cast<float>(k.Left - c.Left - minLeft) - 0.5f,
                                 static_cast<float>(k.Top - c.Top - minTop) - 0.5f);
            }
            offset = offset + parameters.Offset;
            float advance = static_cast<float>(c.Width - minLeft - minRight);
            // A narrow glyph is centred in the minimum width: an advance of 4 with a minimum of 7
            // moves the picture right by 1.5 and advances by 7.
            if (advance < parameters.MinimumWidth)
            {
                offset.X += (parameters.MinimumWidth - advance) / 2.0f;
                advance = parameters.MinimumWidth;
            }
            auto code = static_cast<char16_t>(static_cast<std::uint16_t>(parameters.FirstCode + i));
            glyphs.push_back(std::make_shared<const GlyphFont::Glyph>(code, corner1, corner2, offset, advance));
        }

        // Works on a copy, because the caller owns the sheet and the kerning step still reads it.
        // Separators are made transparent so that the half-pixel border around a glyph does not
        // pick up magenta.
        auto picture = std::make_shared<Image>(sheet);
        for (Color& pixel : picture->Pixels)
            if (pixel.PackedValue == Separator)
                pixel = Color::Transparent;
        if (parameters.Premultiply)
            picture->PremultiplyAlpha();

        std::shared_ptr<Texture> texture;
        if (createTexture)
        {
            // The creator is needed only on this path; with createTexture false a font can be
            // built without the graphics module.
            if (!TextureCreator)
                throw InvalidOperationException("Glyph font textures need the graphics module.");
            texture = TextureCreator(picture, parameters.MipLevels);
            // The font then receives a null image and holds only the texture.
            picture = nullptr;
        }
        auto font = std::make_shared<GlyphFont>();
        // The fallback code must belong to one of the glyphs, or this fails. With the default
        // codes 32 and 95 the sheet therefore needs at least 95 - 32 + 1 = 64 cells.
        font->Initialize(texture, picture, glyphs, parameters.FallbackCode, static_cast<float>(glyphHeight),
                         parameters.Spacing, parameters.Scale);

        if (parameters.Kerning)
        {
            const GlyphFontKerningSettings& settings = *parameters.Kerning;
            std::vector<std::vector<int>> lefts, rights;
            for (const Rectangle& k : ink)
            {
                auto [left, right] = ComputeProfiles(sheet, k);
                lefts.push_back(DilateProfile(left, settings.Radius, settings.Slope));
                rights.push_back(DilateProfile(right, settings.Radius, settings.Slope));
            }
            GapHistogram histogram;
            for (std::size_t i = 0; i < cells.size(); ++i)
                for (std::size_t j = 0; j < cells.size(); ++j)
                {
                    // Rows are compared by their distance from the top of the cell, so a and b
                    // place both ink rectangles on one scale. Blank glyphs have height 0, which
                    // makes last smaller than first and skips the pair.
                    int a = ink[i].Top - cells[i].Top;
                    int b = ink[j].Top - cells[j].Top;
                    int first = std::max(a, b);
                    int last = std::min(a + ink[i].Height, b + ink[j].Height) - 1;
                    if (first > last)
                        continue;
                    histogram.Clear();
                    for (int r = first; r <= last; ++r)
                        histogram.Add(rights[i][static_cast<std::size_t>(r - a)] +
                                      lefts[j][static_cast<std::size_t>(r - b)]);
                    // Raises k while at most Tolerance rows have a gap of k or less. With gaps 1,
                    // 3 and 3, Tolerance 1 and Limit 5, the running sums for 0 to 3 are 0, 1, 1
                    // and 3, so k stops at 3. The loop bound keeps k within Limit and keeps Read
                    // inside the table.
                    int k = 0, sum = 0;
                    while (k <= std::min(settings.Limit - 1, histogram.MaxGap))
                    {
                        sum += histogram.Read(k);
                        if (sum > settings.Tolerance)
                            break;
                        ++k;
                    }
                    if (k > 0)
                        font->SetKerning(static_cast<char16_t>(parameters.FirstCode + i),
                                         static_cast<char16_t>(parameters.FirstCode + j), static_cast<float>(k));
                }
        }
        return font;
    }

    std::shared_ptr<GlyphFont> GlyphFontBuilder::Create(const std::shared_ptr<Image>& sheet,
                                                        const Parameters& parameters)
    {
        return Build(sheet, parameters, true);
    }

    std::shared_ptr<GlyphFont> GlyphFontBuilder::Create(std::istream& stream, const Parameters& parameters)
    {
        return Build(ImageFile::Load(stream), parameters, true);
    }

    std::shared_ptr<GlyphFont> GlyphFontBuilder::Create(const std::string& path, const Parameters& parameters)
    {
        // The file stays open while the sheet is decoded and closes when this pointer goes out of
        // scope, also when loading throws.
        std::unique_ptr<std::fstream> file = FileStorage::OpenFile(path, 0);
        return Create(*file, parameters);
    }
} // namespace Engine
