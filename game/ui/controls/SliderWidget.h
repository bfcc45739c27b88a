#pragma once

#include "engine/math/Color.h"
#include "game/ui/panels/CanvasWidget.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Engine
{
    class GlyphFont;
}

namespace Game
{
    class LabelWidget;

    // Picks a number in a range by dragging a thumb along a track, with a text beside the track. Its
    // children come from its own layout: the track (which places the thumb), the thumb, and the label
    // area with its label. Owners read Value and IsSliding in their update, and write Value and Text
    // when the slider is not being dragged. A drag starts on the thumb and lasts while the pointer is
    // held, wherever it moves; while it lasts, no other widget sees the pointer.
    class SliderWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/Slider";

        SliderWidget();

        float MinValue() const { return minValue; }
        // Raises MaxValue to it when needed and keeps Value in the range.
        void MinValue(float value);
        float MaxValue() const { return maxValue; }
        // Lowers MinValue to it when needed and keeps Value in the range.
        void MaxValue(float value);
        // The step of the value; 0 is continuous. Negative stores 0.
        float Granularity() const { return granularity; }
        void Granularity(float value);
        float Value() const { return value; }
        // Clamped to the range and rounded to the nearest step; a step rounded past either end of the
        // range is brought back into it.
        void Value(float newValue);
        // True while the thumb is dragged (and the slider is enabled and visible).
        bool IsSliding() const { return isSliding; }
        void IsSliding(bool v) { isSliding = v; }
        // True only on the update in which a drag ended.
        bool SlidingCompleted() const { return slidingCompleted; }
        void SlidingCompleted(bool v) { slidingCompleted = v; }
        // 0 horizontal, any other value vertical.
        std::int32_t LayoutDirection() const { return layoutDirection; }
        void LayoutDirection(std::int32_t v) { layoutDirection = v; }
        // Played on each step a drag reaches; empty: silent.
        const std::string& SoundName() const { return soundName; }
        void SoundName(const std::string& v) { soundName = v; }

        std::string Text() const;
        void Text(const std::string& v);
        std::shared_ptr<Engine::GlyphFont> Font() const;
        void Font(std::shared_ptr<Engine::GlyphFont> v);
        Engine::Color TextColor() const;
        void TextColor(Engine::Color v);
        bool IsLabelVisible() const;
        void IsLabelVisible(bool v);
        float LabelWidth() const;
        void LabelWidth(float v);

        CanvasWidget& Track() const { return *track; }
        WidgetBase& Thumb() const { return *thumb; }
        LabelWidget& Label() const { return *label; }

        void Update() override;
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void ArrangeOverride() override;

    private:
        float MainAxis(Engine::Vector2 v) const { return layoutDirection == 0 ? v.X : v.Y; }

        CanvasWidget* track = nullptr;
        CanvasWidget* labelCanvas = nullptr;
        WidgetBase* thumb = nullptr;
        LabelWidget* label = nullptr;
        std::string soundName;
        float minValue = 0.0f;
        float maxValue = 1.0f;
        float granularity = 0.1f;
        float value = 0.0f;
        std::optional<Engine::Vector2> dragStart;
        bool isSliding = false;
        bool slidingCompleted = false;
        std::int32_t layoutDirection = 0;
    };
} // namespace Game
