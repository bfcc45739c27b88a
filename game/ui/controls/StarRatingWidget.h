#pragma once

#include "engine/math/Color.h"
#include "game/ui/WidgetBase.h"

#include <memory>

namespace Engine
{
    class Texture;
}

namespace Game
{
    // A rating shown as a row of five stars: the stars up to the rating in the active colour, the
    // rest in the inactive one, so an average such as 3.4 shows where the colour changes. Touching a
    // star sets a whole-star rating of 1 to 5, and dragging along the row follows the pointer; a
    // rating of 0 (nothing chosen) is set only by code.
    class StarRatingWidget : public WidgetBase
    {
    public:
        static constexpr const char* TextureName = "Textures/Gui/Star";
        static constexpr int StarCount = 5;

        StarRatingWidget();

        float Rating() const { return rating; }
        // Kept within 0..5 (NaN gives 0).
        void Rating(float value);
        // The height of the row and the width of one star when measured.
        float StarSize() const { return starSize; }
        void StarSize(float value) { starSize = value; }
        Engine::Color ActiveColor() const { return activeColor; }
        void ActiveColor(Engine::Color value) { activeColor = value; }
        Engine::Color InactiveColor() const { return inactiveColor; }
        void InactiveColor(Engine::Color value) { inactiveColor = value; }

        void Update() override;
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

    private:
        std::shared_ptr<Engine::Texture> texture;
        float rating = 0.0f;
        float starSize = 64.0f;
        Engine::Color activeColor = Engine::Color(255, 192, 0, 255);
        Engine::Color inactiveColor = Engine::Color(96, 96, 96, 255);
    };
} // namespace Game
