#pragma once

#include "engine/math/Color.h"
#include "game/ui/WidgetBase.h"

#include <cstdint>
#include <memory>

namespace Game
{
    class Subtexture;

    // A value of 0..1 shown as a row or column of cells, such as health: each cell an icon or, without
    // one, a plain outlined rectangle, coloured from the empty colour to the filled one by how much of
    // the value falls into it. The filled colour may run as a gradient along the bar, cells may fill
    // by halves or from the far end, and the bar blinks a number of times to draw the eye to a change.
    class ValueBarWidget : public WidgetBase
    {
    public:
        ValueBarWidget();

        float Value() const { return value; }
        // Kept within 0..1 (NaN shows as empty).
        void Value(float newValue);
        std::int32_t CellCount() const { return cellCount; }
        // Kept within 1..1000.
        void CellCount(std::int32_t count);
        Engine::Vector2 CellSize() const { return cellSize; }
        void CellSize(Engine::Vector2 size) { cellSize = size; }
        float Spacing() const { return spacing; }
        void Spacing(float newSpacing) { spacing = newSpacing; }
        Engine::Color FilledColor() const { return filledColor; }
        void FilledColor(Engine::Color color) { filledColor = color; }
        // Transparent: one filled colour; otherwise the filled colour of the last cell.
        Engine::Color FilledColorEnd() const { return filledColorEnd; }
        void FilledColorEnd(Engine::Color color) { filledColorEnd = color; }
        Engine::Color EmptyColor() const { return emptyColor; }
        void EmptyColor(Engine::Color color) { emptyColor = color; }
        // 0: cells left to right; anything else: top to bottom.
        std::int32_t LayoutDirection() const { return layoutDirection; }
        void LayoutDirection(std::int32_t value) { layoutDirection = value; }
        bool FlipDirection() const { return flipDirection; }
        void FlipDirection(bool value) { flipDirection = value; }
        // A partly filled cell blends between the two colours; off, any fill shows whole.
        bool SmoothFill() const { return smoothFill; }
        void SmoothFill(bool value) { smoothFill = value; }
        bool HalfCells() const { return halfCells; }
        void HalfCells(bool value) { halfCells = value; }
        const std::shared_ptr<Game::Subtexture>& Subtexture() const { return subtexture; }
        void Subtexture(std::shared_ptr<Game::Subtexture> texture);
        bool TextureLinearFilter() const { return textureLinearFilter; }
        void TextureLinearFilter(bool value);

        // Blinks still to come; counts down by four a second while the bar is drawn.
        float FlashCount() const { return flashCount; }
        // At least count blinks from now: fewer than are pending change nothing.
        void Flash(std::int32_t count);

        // The colour of the cell (or half cell) at half-step i (0 .. 2 x CellCount - 1) as it is drawn
        // now, before the widget's colour transform.
        Engine::Color CellColor(std::int32_t halfStep) const;

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

    private:
        bool IsHorizontal() const { return layoutDirection == 0; }

        std::shared_ptr<Game::Subtexture> subtexture;
        float value = 0.0f;
        std::int32_t cellCount = 8;
        Engine::Color filledColor = Engine::Color(16, 140, 0, 255);
        Engine::Color filledColorEnd = Engine::Color(0, 0, 0, 0);
        Engine::Color emptyColor = Engine::Color(48, 48, 48, 255);
        std::int32_t layoutDirection = 0;
        float flashCount = 0.0f;
        bool textureLinearFilter = true;
        bool flipDirection = false;
        Engine::Vector2 cellSize = Engine::Vector2(24.0f, 24.0f);
        float spacing = 0.0f;
        bool smoothFill = true;
        bool halfCells = false;
    };
} // namespace Game
