#pragma once

#include "game/ui/panels/CanvasWidget.h"

#include <any>
#include <string>

namespace Game
{
    class ClickableWidget;
    class LabelWidget;
    class WidgetBase;

    // A box with a text beside it that every click on either ticks or clears. The tag carries what
    // the box stands for, for its owner.
    class CheckBoxWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/CheckBox";

        CheckBoxWidget();

        std::string Text() const;
        void Text(const std::string& value);
        bool IsChecked() const { return isChecked; }
        void IsChecked(bool value);
        const std::any& Tag() const { return tag; }
        void Tag(std::any value) { tag = std::move(value); }
        // Clicked in this frame.
        bool IsClicked() const;

        void Update() override;

    private:
        LabelWidget* label;
        WidgetBase* tick;
        ClickableWidget* clickable;
        bool isChecked = false;
        std::any tag;
    };
} // namespace Game
