#pragma once

#include "game/ui/DragHostWidget.h"
#include "game/ui/panels/CanvasWidget.h"

namespace Game
{
    class DesignSet;
    class DesignSetsPanelWidget;
    class LabelWidget;

    // One entry of the design sets list: the set's name (or the entry of designs in no set) and how
    // many design items it holds. A design item dragged over it highlights it while it stays there;
    // dropped on it, the item's design moves into the set.
    class DesignSetItemWidget : public CanvasWidget, public DragTargetWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/DesignSetItem";

        // A null set is the entry of the designs in no set.
        DesignSetItemWidget(DesignSetsPanelWidget& panel, DesignSet* set);

        DesignSetsPanelWidget& Panel() const { return *panel; }
        DesignSet* Set() const { return set; }
        bool IsDragHighlighted() const { return isDragHighlighted; }
        LabelWidget& NameLabel() const { return *nameLabel; }
        LabelWidget& CountLabel() const { return *countLabel; }

        void DragOver(WidgetBase* dragWidget, const std::any& dragData) override;
        void DragDrop(WidgetBase* dragWidget, const std::any& dragData) override;
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

    private:
        // The design items that the drag carries; false for anything else.
        bool CarriesDesign(const std::any& dragData, int& value) const;

        DesignSetsPanelWidget* panel;
        DesignSet* set;
        LabelWidget* nameLabel;
        LabelWidget* countLabel;
        bool isDragHighlighted = false;
    };
} // namespace Game
