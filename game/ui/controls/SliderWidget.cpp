/*
 * Keeps a number within a range and on its steps, and ties it to the place of a thumb on a track.
 * Every change of the number goes through the Value setter, whether it comes from a caller, a
 * range change or a drag. ArrangeOverride turns the value into a thumb position and Update turns
 * the pointer back into a value, so the two formulas must stay inverse to each other. Text, font
 * and colour are held by the label alone.
 */
#include "game/ui/controls/SliderWidget.h"

#include "engine/media/ContentCache.h"
#include "game/shell/SoundHelper.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/LabelWidget.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace Game
{
    using Engine::Vector2;

    SliderWidget::SliderWidget()
    {
        pugi::xml_node layout = Engine::ContentCache::GetXml(LayoutName);
        // The children must exist before they are looked up, and the properties come last because
        // setters such as Text and LabelWidth work through the pointers found here.
        LoadChildren(*this, this, layout);
        track = FindChild<CanvasWidget>(Children(), "Slider.Track");
        labelCanvas = FindChild<CanvasWidget>(Children(), "Slider.LabelCanvas");
        thumb = FindChild<WidgetBase>(Children(), "Slider.Thumb");
        label = FindChild<LabelWidget>(Children(), "Slider.Label");
        LoadProperties(*this, this, layout);
    }

    void SliderWidget::MinValue(float v)
    {
        if (v == minValue)
            return;
        // Stored before MaxValue is called, as the two setters call each other and stop only at an
        // unchanged value. From 0..1, MinValue(5) raises the maximum to 5, whose call back to
        // MinValue(5) returns at once. By the clamp below, the range is in order again, as
        // std::clamp requires.
        minValue = v;
        MaxValue(std::max(v, maxValue));
        Value(std::clamp(value, minValue, maxValue));
    }

    void SliderWidget::MaxValue(float v)
    {
        if (v == maxValue)
            return;
        maxValue = v;
        MinValue(std::min(minValue, v));
        Value(std::clamp(value, minValue, maxValue));
    }

    void SliderWidget::Granularity(float v)
    {
        // The stored value is not rounded to the new step until Value is next set.
        granularity = v > 0.0f ? v : 0.0f;
    }

    void SliderWidget::Value(float v)
    {
        // NaN takes the low end.
        float c = v > minValue ? std::min(v, maxValue) : minValue;
        if (granularity > 0.0f)
        {
            // Steps count from zero, not from the minimum: a range of 1..10 with step 4 offers 4
            // and 8. There 10 rounds to 12 and goes back to 8, while 1 rounds to 0 and goes up to
            // 4.
            c = std::round(c / granularity) * granularity;
            // A step past an end of the range (a range that is no whole number of steps) is not a
            // value the slider offers.
            if (c > maxValue)
                c -= granularity;
            if (c < minValue)
                c += granularity;
            // Needed when no step lies in the range: with 1..2 and step 5, 1.5 rounds to 0, moves
            // up to 5 and ends at 2.
            c = std::clamp(c, minValue, maxValue);
        }
        value = c;
    }

    std::string SliderWidget::Text() const
    {
        return label->Text();
    }
    void SliderWidget::Text(const std::string& v)
    {
        label->Text(v);
    }
    std::shared_ptr<Engine::GlyphFont> SliderWidget::Font() const
    {
        return label->Font();
    }
    void SliderWidget::Font(std::shared_ptr<Engine::GlyphFont> v)
    {
        label->Font(std::move(v));
    }
    Engine::Color SliderWidget::TextColor() const
    {
        return label->Color();
    }
    void SliderWidget::TextColor(Engine::Color v)
    {
        label->Color(v);
    }
    bool SliderWidget::IsLabelVisible() const
    {
        return labelCanvas->IsVisible();
    }
    void SliderWidget::IsLabelVisible(bool v)
    {
        labelCanvas->IsVisible(v);
    }
    float SliderWidget::LabelWidth() const
    {
        return labelCanvas->Size().X;
    }
    void SliderWidget::LabelWidth(float v)
    {
        labelCanvas->Size(Vector2(v, labelCanvas->Size().Y));
    }

    void SliderWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        // The track takes what the label leaves of a sized slider.
        Vector2 size = Size();
        // Other sliders keep the track size and label position they already have. At width 300
        // with a label of 100, the track gets 200 and the label starts at 200; a hidden label
        // leaves the track all 300.
        if (layoutDirection == 0 && size.X >= 0.0f && std::isfinite(size.X))
        {
            float labelWidth = labelCanvas->IsVisible() ? std::max(labelCanvas->Size().X, 0.0f) : 0.0f;
            track->Size(Vector2(std::max(size.X - labelWidth, 0.0f), track->Size().Y));
            SetWidgetPosition(*labelCanvas, Vector2(size.X - labelWidth, 0.0f));
        }
        CanvasWidget::MeasureOverride(parentAvailableSize);
        IsDrawRequired(true);
    }

    void SliderWidget::ArrangeOverride()
    {
        // The first pass settles the actual sizes that the thumb's position depends on; the second
        // applies that position.
        CanvasWidget::ArrangeOverride();
        float trackLength = MainAxis(track->ActualSize());
        float thumbLength = MainAxis(thumb->ActualSize());
        // An empty range puts the thumb at the start instead of dividing by zero.
        float f = maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
        Vector2 position = layoutDirection == 0
                               ? Vector2(f * (trackLength - thumbLength),
                                         std::max((ActualSize().Y - thumb->ActualSize().Y) / 2.0f, 0.0f))
                               : Vector2(std::max(ActualSize().X - thumb->ActualSize().X, 0.0f) / 2.0f,
                                         f * (trackLength - thumbLength));
        track->SetWidgetPosition(*thumb, position);
        CanvasWidget::ArrangeOverride();
    }

    void SliderWidget::Update()
    {
        WidgetInputState& input = Input();
        float trackLength = MainAxis(track->ActualSize());
        float thumbLength = MainAxis(thumb->ActualSize());
        if (input.Tap())
        {
            WidgetBase* hit = HitTestGlobal(this, nullptr, *input.Tap());
            // Update only asks whether dragStart is set, so the thumb centres on the pointer
            // wherever it was gripped.
            if (hit != nullptr && (hit == thumb || hit->IsChildOf(thumb)))
                dragStart = ScreenToWidget(*input.Tap());
        }
        if (input.Press())
        {
            if (dragStart)
            {
                Vector2 p = ScreenToWidget(*input.Press());
                float old = value;
                float room = trackLength - thumbLength;
                // A track no longer than the thumb has nowhere to slide to.
                if (room > 0.0f)
                    Value(minValue + (maxValue - minValue) * ((MainAxis(p) - thumbLength / 2.0f) / room));
                // Compared after rounding, so moving within one step stays silent.
                if (value != old && granularity > 0.0f && !soundName.empty())
                    SoundHelper::PlaySound(soundName, 1.0f, 0.0f, 0.0f);
            }
        }
        else
            dragStart.reset();
        bool sliding = dragStart.has_value() && IsEnabledGlobal() && IsVisibleGlobal();
        // Must come before isSliding is overwritten, since it compares the last update with this
        // one.
        slidingCompleted = isSliding && !sliding;
        isSliding = sliding;
        if (dragStart)
            input.Clear();
    }
} // namespace Game
