/*
 * Moves a highlighted focus among a screen's buttons and sliders and turns key presses into clicks
 * and slider steps. Each frame, Update gathers the widgets afresh, drops a focus that is gone or
 * unusable, then either moves the focus or hands the keys to the focused widget, not both. The
 * focus pointer and the saved colour belong together: the colour is the one the focused widget had
 * before its tint. ScrollIntoView uses none of this state.
 */
#include "game/screens/KeyboardFocus.h"

#include "engine/platform/Key.h"
#include "game/shell/SoundHelper.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/BevelledButtonWidget.h"
#include "game/ui/controls/SliderWidget.h"
#include "game/ui/panels/ScrollPanelWidget.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace Game
{
    namespace
    {
        // Walks depth first, so the order of the children becomes the order of the focus. A button
        // or slider is taken whole: its own children are not searched.
        void Collect(ContainerWidget& container, std::vector<WidgetBase*>& found)
        {
            for (const auto& child : container.Children())
            {
                if (dynamic_cast<ButtonWidget*>(child) || dynamic_cast<SliderWidget*>(child))
                    found.push_back(child);
                else if (ContainerWidget* inner = child->AsContainer())
                    Collect(*inner, found);
            }
        }

        bool IsUsable(const WidgetBase& widget)
        {
            return widget.IsVisibleGlobal() && widget.IsEnabledGlobal();
        }

        // One keyboard step of a slider: its granularity, or a twentieth of a continuous range.
        void Step(SliderWidget& slider, float direction)
        {
            float step =
                slider.Granularity() > 0.0f ? slider.Granularity() : (slider.MaxValue() - slider.MinValue()) / 20.0f;
            float old = slider.Value();
            slider.Value(old + direction * step);
            slider.IsSliding(true);
            // Read back after the set, so a step that leaves the value as it was, such as one at
            // the end of the range, stays silent.
            if (slider.Value() != old && !slider.SoundName().empty())
                SoundHelper::PlaySound(slider.SoundName(), 1.0f, 0.0f, 0.0f);
        }
    } // namespace

    std::vector<WidgetBase*> KeyboardFocus::Candidates(ContainerWidget& container)
    {
        std::vector<WidgetBase*> found;
        Collect(container, found);
        return found;
    }

    void KeyboardFocus::Focus(WidgetBase* widget)
    {
        // The old colour goes back before the new one is saved. With one usable widget a move
        // focuses it again, and the other order would save the highlight as its own colour.
        if (focused)
            focused->ColorTransform(savedColor);
        focused = widget;
        if (focused)
        {
            savedColor = focused->ColorTransform();
            focused->ColorTransform(HighlightColor);
        }
    }

    // Writes to the focused widget, so that widget must still exist.
    void KeyboardFocus::Reset()
    {
        Focus(nullptr);
    }

    void KeyboardFocus::Update(ContainerWidget& screen, WidgetInputState& input)
    {
        std::vector<WidgetBase*> all = Candidates(screen);
        // A widget that left the screen is forgotten (its colour went with it); one that was hidden
        // or disabled gets its colour back.
        if (focused && std::find(all.begin(), all.end(), focused) == all.end())
            focused = nullptr;
        // Reads the widget, so it must follow the search above, which compares pointers only. Both
        // come before the cleared-input return, so a stale highlight goes even in such a frame.
        if (focused && !IsUsable(*focused))
            Focus(nullptr);
        if (input.IsCleared())
            return;

        std::vector<WidgetBase*> usable;
        std::copy_if(all.begin(), all.end(), std::back_inserter(usable), [](WidgetBase* w) { return IsUsable(*w); });
        bool tab = input.IsKeyDownOnce(Engine::Key::Tab);
        bool shift = input.IsKeyDown(Engine::Key::Shift);
        int move = (tab && !shift) || input.Down() ? 1 : ((tab && shift) || input.Up() ? -1 : 0);
        if (move != 0 && !usable.empty())
        {
            auto it = std::find(usable.begin(), usable.end(), focused);
            auto count = static_cast<std::ptrdiff_t>(usable.size());
            std::ptrdiff_t index;
            // With no focus yet, a forward move starts at the first widget and a backward one at
            // the last. Otherwise count is added before the remainder, which C++ would leave
            // negative: from 0 of 3 backwards, (0 - 1 + 3) % 3 = 2.
            if (it == usable.end())
                index = move > 0 ? 0 : count - 1;
            else
                index = ((it - usable.begin()) + move + count) % count;
            Focus(usable[static_cast<std::size_t>(index)]);
            return;
        }
        if (!focused)
            return;
        if (auto* button = dynamic_cast<BevelledButtonWidget*>(focused))
        {
            if (input.IsKeyDownOnce(Engine::Key::Enter) || input.IsKeyDownOnce(Engine::Key::Space))
                button->Click();
        }
        else if (auto* slider = dynamic_cast<SliderWidget*>(focused))
        {
            if (input.Left())
                Step(*slider, -1.0f);
            else if (input.Right())
                Step(*slider, 1.0f);
        }
    }

    void KeyboardFocus::ScrollIntoView(ScrollPanelWidget& panel, WidgetBase& widget)
    {
        if (!widget.IsChildOf(&panel))
            return;
        float top = panel.ScreenToWidget(widget.WidgetToScreen(Engine::Vector2(0.0f, 0.0f))).Y;
        float bottom = panel.ScreenToWidget(widget.WidgetToScreen(widget.ActualSize())).Y;
        float height = panel.ActualSize().Y;
        // Both edges are measured from the panel's top. In a panel 100 high, a widget from 80 to
        // 130 scrolls by min(30, 80) = 30; a taller one from 20 to 170 scrolls by min(70, 20) =
        // 20, which stops with its top at the panel's edge.
        if (top < 0.0f)
            panel.ScrollPosition(panel.ScrollPosition() + top);
        else if (bottom > height)
            panel.ScrollPosition(panel.ScrollPosition() + std::min(bottom - height, top));
    }
} // namespace Game
