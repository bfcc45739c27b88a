#pragma once

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/platform/ReadOnlyListView.h"
#include "game/ui/panels/ListItem.h"
#include "game/ui/panels/ScrollPanelWidget.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Game
{
    // The scrolling list of the interface: a list of items of any type, shown one item widget per
    // item in equal cells along the scrolling axis. Only the items inside the visible range have
    // widgets in the tree; the widgets are built on demand by the item widget factory and kept by
    // item index until items are removed or cleared. A click selects an item and draws a highlight
    // behind it; ItemClicked is raised before the selection changes, so that a handler can tell a
    // first tap (which selects) from a tap on the item already selected (which opens it).
    class ListPanelWidget : public ScrollPanelWidget
    {
    public:
        using ItemWidgetFactoryFunction = std::function<std::shared_ptr<WidgetBase>(const ListItem& item)>;

        // A label with the item's text form, centred; empty for a null item.
        static std::shared_ptr<WidgetBase> DefaultItemWidgetFactory(const ListItem& item);

        ListPanelWidget();

        // Raised on a click on an item, with the item.
        Engine::Event<const ListItem&> ItemClicked;
        // Raised when SelectedIndex changes.
        Engine::Event<> SelectionChanged;

        // The factory is a chain of functions: invoking it calls them all in order and uses the widget
        // of the last one. Setting replaces the chain with one function; Append adds one at the end.
        void ItemWidgetFactory(ItemWidgetFactoryFunction factory);
        void AppendItemWidgetFactory(ItemWidgetFactoryFunction factory);
        // Builds the widget of one item through the whole chain.
        std::shared_ptr<WidgetBase> CreateItemWidget(const ListItem& item) const;

        // The size of an item is kept within these, in widget pixels.
        static constexpr float MinItemSize = 1.0f;
        static constexpr float MaxItemSize = 1.0e6f;

        float ItemSize() const { return itemSize; }
        // A different value rebuilds the visible widgets at the next measure. Values outside
        // MinItemSize..MaxItemSize (and not-a-number) take the nearest limit (the smaller for NaN).
        void ItemSize(float value);
        Engine::Color SelectionColor() const { return selectionColor; }
        void SelectionColor(Engine::Color value) { selectionColor = value; }

        Engine::ReadOnlyListView<ListItem> Items() const { return Engine::ReadOnlyListView<ListItem>(items); }
        std::optional<std::int32_t> SelectedIndex() const { return selectedIndex; }
        // Out of range selects nothing; a change raises SelectionChanged.
        void SelectedIndex(std::optional<std::int32_t> value);
        // Null when nothing is selected.
        ListItem SelectedItem() const;
        // The first equal item, or nothing.
        void SelectedItem(const ListItem& item);
        std::int32_t FirstVisibleIndex() const { return firstVisibleIndex; }
        std::int32_t LastVisibleIndex() const { return lastVisibleIndex; }

        void AddItem(const ListItem& item);
        void AddItems(const std::vector<ListItem>& newItems);
        void RemoveItem(const ListItem& item);
        // IndexOutOfRangeException for an index outside the items.
        void RemoveItemAt(std::int32_t index);
        void ClearItems();
        // Scrolls just enough to show the item's whole cell.
        void ScrollToItem(const ListItem& item);
        // The index of the cell under the point, which may lie outside the items.
        std::int32_t HitTestItemIndex(Engine::Vector2 screenPoint) const;

        float CalculateScrollAreaLength() override;
        void ScrollPosition(float value) override;
        float ScrollPosition() const override { return ScrollPanelWidget::ScrollPosition(); }
        void Direction(LayoutDirection value) override;
        LayoutDirection Direction() const override { return ScrollPanelWidget::Direction(); }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void ArrangeOverride() override;
        void Update() override;
        void Draw(DrawContext& dc) override;

    private:
        std::int32_t IndexOf(const ListItem& item) const;
        void CreateListWidgets(float viewLength);

        std::vector<ListItem> items;
        std::map<std::int32_t, std::shared_ptr<WidgetBase>> widgetCache;
        std::vector<ItemWidgetFactoryFunction> itemWidgetFactory;
        std::optional<std::int32_t> selectedIndex;
        std::int32_t firstVisibleIndex = 0;
        std::int32_t lastVisibleIndex = 0;
        float itemSize = 0.0f;
        bool widgetsDirty = false;
        bool clickAllowed = false;
        Engine::Color selectionColor;
        Engine::Vector2 lastActualSize{-1.0f, -1.0f};
    };
} // namespace Game
