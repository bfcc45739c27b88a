/*
 * Shows a value from 0 to 1 as a row or column of cells, drawn with a texture or as solid quads.
 * Draw walks the bar in half-cell steps, takes each step's colour from CellColor and places the
 * quads at a pen that moves on after each whole cell. MeasureOverride must use the same cell size
 * and spacing as that walk. Draw also runs down the count set by Flash, so a blink advances only
 * while the bar is being drawn.
 */
#include "game/ui/controls/ValueBarWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/platform/Time.h"
#include "game/shell/Subtexture.h"
#include "game/ui/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Game
{
    using Engine::Color;
    using Engine::MathHelpers;
    using Engine::Vector2;

    ValueBarWidget::ValueBarWidget()
    {
        // Hit tests pass over the bar, so it does not take input from what lies beneath it.
        IsHitTestVisible(false);
    }

    void ValueBarWidget::Value(float newValue)
    {
        // Written as a comparison with 0 so that NaN, for which it is false, becomes 0 as negative
        // values do.
        value = newValue > 0.0f ? std::min(newValue, 1.0f) : 0.0f;
    }

    void ValueBarWidget::CellCount(std::int32_t count)
    {
        // At least one cell, because CellColor divides by the count.
        cellCount = std::clamp(count, 1, 1000);
    }

    void ValueBarWidget::Subtexture(std::shared_ptr<Game::Subtexture> texture)
    {
        if (texture != subtexture)
            subtexture = std::move(texture);
    }

    void ValueBarWidget::TextureLinearFilter(bool value)
    {
        if (value != textureLinearFilter)
            textureLinearFilter = value;
    }

    void ValueBarWidget::Flash(std::int32_t count)
    {
        // A shorter flash does not cut a longer one that is running, and a count of 0 or less has
        // no effect.
        flashCount = std::max(flashCount, static_cast<float>(count));
    }

    Color ValueBarWidget::CellColor(std::int32_t halfStep) const
    {
        float n = static_cast<float>(cellCount);
        float h = static_cast<float>(halfStep) / 2.0f;
        // The part of the value at which this step begins to fill. With 10 cells and value 0.25,
        // step 4 is cell 2: it starts at 0.2, so f is 0.5. Flipped, it starts at 0.7 and stays
        // empty.
        float start = flipDirection ? (n - h - 1.0f) / n : h / n;
        float f = std::clamp((value - start) * n, 0.0f, 1.0f);
        // Without smooth filling a step that is filled at all shows as full: 0.5 becomes 1.
        if (!smoothFill)
            f = MathHelpers::Ceiling(f);
        Color filled = filledColor;
        // A transparent end colour means no gradient. A single cell is excluded because n - 1
        // would be 0.
        if (filledColorEnd != Color::Transparent && cellCount > 1)
            filled = Color::Lerp(filledColor, filledColorEnd, h / (n - 1.0f));
        // The sine is 0 at whole counts and 1 in size halfway between, so each unit of flashCount
        // is one dip to black, and the blink ends at full brightness.
        float blink =
            flashCount > 0.0f ? 1.0f - std::fabs(MathHelpers::Sin(flashCount * std::numbers::pi_v<float>)) : 1.0f;
        // The blink darkens and the outline is a darker shade; neither changes the alpha.
        return Color::MultiplyRgb(Color::Lerp(emptyColor, filled, f), blink);
    }

    void ValueBarWidget::MeasureOverride(Vector2)
    {
        IsDrawRequired(true);
        float n = static_cast<float>(cellCount);
        // Each cell carries one spacing, half of it before and half after: 3 cells of 10 with
        // spacing 2 measure 36 and start at 1, 13 and 25.
        if (IsHorizontal())
            DesiredSize(Vector2((cellSize.X + spacing) * n, cellSize.Y));
        else
            DesiredSize(Vector2(cellSize.X, (cellSize.Y + spacing) * n));
    }

    void ValueBarWidget::Draw(DrawContext& dc)
    {
        bool textured = subtexture && subtexture->Texture;
        Engine::TexturedBatch2D* texturedBatch =
            textured ? dc.Renderer2D().GetTexturedBatch(subtexture->Texture, false, 0, nullptr, nullptr, nullptr,
                                                        textureLinearFilter ? Engine::SamplerState::LinearClamp()
                                                                            : Engine::SamplerState::PointClamp())
                     : nullptr;
        // Exactly one of the two batches is set, and the rest of the method chooses between them
        // by textured.
        Engine::SolidBatch2D* solidBatch = textured ? nullptr : dc.Renderer2D().GetSolidBatch(0);
        int triangleStart = textured ? texturedBatch->TriangleVertices.Count() : solidBatch->TriangleVertices.Count();
        int lineStart = textured ? 0 : solidBatch->LineVertices.Count();

        bool horizontal = IsHorizontal();
        Vector2 pen = horizontal ? Vector2(spacing / 2.0f, 0.0f) : Vector2(0.0f, spacing / 2.0f);
        Vector2 tl = textured ? subtexture->TopLeft : Vector2::Zero;
        Vector2 br = textured ? subtexture->BottomRight : Vector2::Zero;
        Vector2 half = horizontal ? Vector2(0.5f, 1.0f) : Vector2(1.0f, 0.5f);
        Vector2 offset = horizontal ? Vector2(0.5f, 0.0f) : Vector2(0.0f, 0.5f);
        Color transform = GlobalColorTransform();
        // Whole cells visit only the even steps, so CellColor is given the same step numbers in
        // both modes.
        for (std::int32_t i = 0; i < 2 * cellCount; i += halfCells ? 1 : 2)
        {
            Color color = CellColor(i) * transform;
            Vector2 p0 = pen, p1 = pen + cellSize, t0 = tl, t1 = br;
            if (halfCells && i % 2 == 0)
            {
                // A horizontal cell of 10 by 4 is split into 0 to 5 and 5 to 10 at full height.
                // The texture coordinates are cut in the same proportion, so the two halves join
                // into one picture.
                p1 = pen + half * cellSize;
                t1 = tl + (br - tl) * half;
            }
            else if (halfCells)
            {
                p0 = pen + offset * cellSize;
                t0 = tl + (br - tl) * offset;
            }
            if (textured)
                texturedBatch->QueueQuad(p0, p1, 0.0f, t0, t1, color);
            else
            {
                solidBatch->QueueQuad(p0, p1, 0.0f, color);
                // Outlining each half would draw a line through the middle of the cell.
                if (!halfCells)
                    solidBatch->QueueRectangle(p0, p1, 0.0f, Color::MultiplyRgb(color, 0.75f));
            }
            // With half cells the pen waits for the second half, as both are placed from the same
            // corner.
            if (!halfCells || i % 2 == 1)
            {
                if (horizontal)
                    pen.X += cellSize.X + spacing;
                else
                    pen.Y += cellSize.Y + spacing;
            }
        }
        if (textured)
            texturedBatch->TransformTriangles(GlobalTransform(), triangleStart);
        else
        {
            solidBatch->TransformLines(GlobalTransform(), lineStart);
            solidBatch->TransformTriangles(GlobalTransform(), triangleStart);
        }
        // Four dips per second: Flash(2) is over after half a second.
        flashCount = std::max(flashCount - 4.0f * Engine::Time::FrameDuration, 0.0f);
    }
} // namespace Game
