#pragma once

#include "engine/math/Color.h"
#include "game/ui/WidgetBase.h"

#include <memory>

namespace Game
{
    class Subtexture;

    // A row of cells that shows a value of 0..1, such as health: the value fills the cells from the
    // first, the last one partly. Each cell is a plain rectangle or, with an icon, the icon tinted.
    // Flashing makes the filled cells blink white a given number of times, to show a sudden loss.
    class ValueBarWidget : public WidgetBase
    {
    public:
        // Seconds that a flash is lit, and as long between flashes.
        static constexpr double FlashHalfPeriod = 0.1;

        ValueBarWidget();

        float Value() const { return value; }
        // Kept within 0..1.
        void Value(float newValue);
        int BarsCount() const { return barsCount; }
        // At least 1.
        void BarsCount(int count);
        Engine::Vector2 BarSize() const { return barSize; }
        void BarSize(Engine::Vector2 size) { barSize = size; }
        float Spacing() const { return spacing; }
        void Spacing(float newSpacing) { spacing = newSpacing; }
        Engine::Color BarColor() const { return barColor; }
        void BarColor(Engine::Color color) { barColor = color; }
        Engine::Color EmptyColor() const { return emptyColor; }
        void EmptyColor(Engine::Color color) { emptyColor = color; }
        const std::shared_ptr<Game::Subtexture>& BarSubtexture() const { return barSubtexture; }
        void BarSubtexture(std::shared_ptr<Game::Subtexture> texture) { barSubtexture = std::move(texture); }

        // Starts count flashes (none for 0 or less); a flash under way starts over.
        void Flash(int count);
        // Whether the filled cells are lit white now.
        bool IsFlashLit() const;

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

    private:
        float value = 0.0f;
        int barsCount = 10;
        Engine::Vector2 barSize = Engine::Vector2(16.0f, 16.0f);
        float spacing = 2.0f;
        Engine::Color barColor = Engine::Color(224, 24, 0);
        Engine::Color emptyColor = Engine::Color(0, 0, 0, 96);
        std::shared_ptr<Game::Subtexture> barSubtexture;
        double flashStart = 0.0;
        int flashCount = 0;
    };
} // namespace Game
