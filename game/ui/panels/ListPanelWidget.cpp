/*
 * Scrolls through a list of equally sized items while holding widgets only for those it has shown.
 * Changes to the items, item size, scroll position or direction set widgetsDirty, and the next
 * measure rebuilds the children for the visible range; ArrangeOverride does so itself when the
 * panel's size has changed. Widgets are cached by item index, so whatever shifts the indices must
 * empty the cache. Update turns clicks into ItemClicked and a selection, which Draw marks with a
 * coloured quad.
 */
#include "game/ui/panels/ListPanelWidget.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer2D.h"
#include "game/shell/SoundHelper.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/DrawContext.h"
#include "game/ui/WidgetInputState.h"

#include <algorithm>
#include <cmath>

namespace Game
{
    using Engine::Vector2;

    std::shared_ptr<WidgetBase> ListPanelWidget::DefaultItemWidgetFactory(const ListItem& item)
    {
        auto label = std::make_shared<LabelWidget>();
        label->Text(item.ToString());
        label->HorizontalAlignment(WidgetAlignment::Center);
        label->VerticalAlignment(WidgetAlignment::Center);
        return label;
    }

    ListPanelWidget::ListPanelWidget()
    {
        selectionColor = Engine::Color::Gray;
        itemWidgetFactory.push_back(&DefaultItemWidgetFactory);
        ItemSize(48.0f);
    }

    // Replaces all factories, the default among them. An empty function leaves none, and
    // CreateItemWidget then throws as soon as an item has to be shown.
    void ListPanelWidget::ItemWidgetFactory(ItemWidgetFactoryFunction factory)
    {
        itemWidgetFactory.clear();
        if (factory)
            itemWidgetFactory.push_back(std::move(factory));
    }

    void ListPanelWidget::AppendItemWidgetFactory(ItemWidgetFactoryFunction factory)
    {
        if (factory)
            itemWidgetFactory.push_back(std::move(factory));
    }

    std::shared_ptr<WidgetBase> ListPanelWidget::CreateItemWidget(const ListItem& item) const
    {
        if (itemWidgetFactory.empty())
            throw Engine::InvalidOperationException("The list has no item widget factory.");
        std::shared_ptr<WidgetBase> widget;
        // Every factory is called in order, but only the last one's widget is used; a null from
        // the last is an error even if an earlier one made a widget.
        for (const auto& factory : itemWidgetFactory)
            widget = factory(item);
        if (!widget)
            throw Engine::InvalidOperationException("The item widget factory made no widget.");
        return widget;
    }

    void ListPanelWidget::ItemSize(float value)
    {
        // Every index is found by dividing by the size: a layout's size of 0, below 0 or not a
        // number takes one pixel, and a size beyond any screen is cut to one.
        if (!(value >= MinItemSize))
            value = MinItemSize;
        value = std::min(value, MaxItemSize);
        if (value != itemSize)
        {
            itemSize = value;
            widgetsDirty = true;
        }
    }

    // An index outside the list means no selection. The event is raised only on a real change,
    // after the new value is stored, so handlers read the new selection.
    void ListPanelWidget::SelectedIndex(std::optional<std::int32_t> value)
    {
        if (value && (*value < 0 || *value >= static_cast<std::int32_t>(items.size())))
            value.reset();
        if (value == selectedIndex)
            return;
        selectedIndex = value;
        SelectionChanged.Raise();
    }

    ListItem ListPanelWidget::SelectedItem() const
    {
        // Removing items before the selection does not move it, so it may point past the end.
        if (!selectedIndex || *selectedIndex >= static_cast<std::int32_t>(items.size()))
            return ListItem();
        return items[static_cast<size_t>(*selectedIndex)];
    }

    // Selects the first of several equal items; an item not in the list clears the selection.
    void ListPanelWidget::SelectedItem(const ListItem& item)
    {
        std::int32_t index = IndexOf(item);
        SelectedIndex(index >= 0 ? std::optional<std::int32_t>(index) : std::nullopt);
    }

    std::int32_t ListPanelWidget::IndexOf(const ListItem& item) const
    {
        auto it = std::find(items.begin(), items.end(), item);
        return it == items.end() ? -1 : static_cast<std::int32_t>(it - items.begin());
    }

    void ListPanelWidget::AddItem(const ListItem& item)
    {
        // Appending moves no existing index, so the cached widgets stay valid and only the visible
        // range is rebuilt.
        items.push_back(item);
        widgetsDirty = true;
    }

    void ListPanelWidget::AddItems(const std::vector<ListItem>& newItems)
    {
        items.insert(items.end(), newItems.begin(), newItems.end());
        widgetsDirty = true;
    }

    void ListPanelWidget::RemoveItem(const ListItem& item)
    {
        std::int32_t index = IndexOf(item);
        if (index >= 0)
            RemoveItemAt(index);
    }

    void ListPanelWidget::RemoveItemAt(std::int32_t index)
    {
        if (index < 0 || index >= static_cast<std::int32_t>(items.size()))
            throw Engine::IndexOutOfRangeException("The list has no item at that index.");
        items.erase(items.begin() + index);
        // The items after the removed one have moved down by one, so widgets cached under their
        // old indices would show the wrong items.
        widgetCache.clear();
        widgetsDirty = true;
        // A selection after the removed item keeps its number and so moves on to the next item.
        if (selectedIndex && *selectedIndex == index)
            SelectedIndex(std::nullopt);
    }

    void ListPanelWidget::ClearItems()
    {
        items.clear();
        widgetCache.clear();
        widgetsDirty = true;
        // This comes last because it may raise SelectionChanged, whose handlers then find the list
        // already empty.
        SelectedIndex(std::nullopt);
    }

    // Scrolls by the least that brings the item fully into view, and not at all if it is there
    // already. With items of 48 and a view of 200, item 10 starts at 480; from scroll 0 the list
    // moves to 480 - 200 + 48 = 328, where the item ends exactly at the view's end.
    void ListPanelWidget::ScrollToItem(const ListItem& item)
    {
        std::int32_t index = IndexOf(item);
        if (index < 0)
            return;
        float p = static_cast<float>(index) * itemSize;
        float v = Along(ActualSize());
        if (p < ScrollPosition())
            ScrollPosition(p);
        else if (p > ScrollPosition() + v - itemSize)
            ScrollPosition(p - v + itemSize);
    }

    // The result is not limited to the list, so callers must check it: a point below the last item
    // gives an index past the end. With items of 48 and a scroll of 60, a point at 100 gives 160 /
    // 48, so item 3.
    std::int32_t ListPanelWidget::HitTestItemIndex(Vector2 screenPoint) const
    {
        Vector2 p = ScreenToWidget(screenPoint);
        return static_cast<std::int32_t>((Along(p) + ScrollPosition()) / itemSize);
    }

    float ListPanelWidget::CalculateScrollAreaLength()
    {
        return static_cast<float>(items.size()) * itemSize;
    }

    void ListPanelWidget::ScrollPosition(float value)
    {
        // The value is compared first so that setting the same position does not rebuild the
        // widgets.
        if (value != ScrollPanelWidget::ScrollPosition())
        {
            ScrollPanelWidget::ScrollPosition(value);
            widgetsDirty = true;
        }
    }

    void ListPanelWidget::Direction(LayoutDirection value)
    {
        if (value != ScrollPanelWidget::Direction())
        {
            ScrollPanelWidget::Direction(value);
            widgetsDirty = true;
        }
    }

    void ListPanelWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        IsDrawRequired(true);
        MeasureChildren(parentAvailableSize, itemSize);
        // The view length is that of the last arrangement; if the panel then gets another size,
        // ArrangeOverride builds the range again.
        if (widgetsDirty)
        {
            widgetsDirty = false;
            CreateListWidgets(Along(ActualSize()));
        }
    }

    void ListPanelWidget::CreateListWidgets(float viewLength)
    {
        Children().Clear();
        if (items.empty())
            return;
        // Partly visible items count at both ends: with items of 48, a scroll of 100 and a view of
        // 200, the range is items 2 to 6. The limits below keep it inside the list when the scroll
        // runs past either end.
        auto first = static_cast<std::int32_t>(std::floor(ScrollPosition() / itemSize));
        auto last = static_cast<std::int32_t>(std::floor((ScrollPosition() + viewLength) / itemSize));
        firstVisibleIndex = std::max(first, 0);
        lastVisibleIndex = std::min(last, static_cast<std::int32_t>(items.size()) - 1);
        for (std::int32_t i = firstVisibleIndex; i <= lastVisibleIndex; ++i)
        {
            // A widget that scrolls out of view stays in the cache and is used again when its
            // index returns, so the factories run once per index until the cache is emptied.
            auto it = widgetCache.find(i);
            if (it == widgetCache.end())
            {
                std::shared_ptr<WidgetBase> widget = CreateItemWidget(items[static_cast<size_t>(i)]);
                widget->Tag(items[static_cast<size_t>(i)]);
                it = widgetCache.emplace(i, std::move(widget)).first;
            }
            Children().Add(it->second);
        }
    }

    void ListPanelWidget::ArrangeOverride()
    {
        if (ActualSize() != lastActualSize)
        {
            // A new size (a new list's first one among them) shows other items: their widgets are made
            // and measured now, so that the frame draws them instead of what the old size showed.
            widgetsDirty = false;
            CreateListWidgets(Along(ActualSize()));
            MeasureChildren(ActualSize(), itemSize);
        }
        lastActualSize = ActualSize();
        float position = ScrollPosition();
        Vector2 size = ActualSize();
        // The children were added in item order from the first visible one, so counting along with
        // them gives each its index. At scroll 100, item 2 starts at 96 - 100 = -4 and is partly
        // cut off.
        std::int32_t i = firstVisibleIndex;
        for (WidgetBase* child : Children())
        {
            float start = static_cast<float>(i) * itemSize - position;
            if (IsHorizontal())
                ArrangeChildWidgetInCell(Vector2(start, 0.0f), Vector2(start + itemSize, size.Y), *child);
            else
                ArrangeChildWidgetInCell(Vector2(0.0f, start), Vector2(size.X, start + itemSize), *child);
            ++i;
        }
    }

    void ListPanelWidget::Update()
    {
        WidgetInputState& input = Input();
        // The speed is read before the base update, which may change it. A tap on a list that was
        // still coasting disallows the click that follows, so stopping the list does not select an
        // item.
        bool wasCoasting = ScrollSpeed() != 0.0f;
        ScrollPanelWidget::Update();
        if (input.Tap() && HitTestPanel(*input.Tap()))
            clickAllowed = !wasCoasting;
        if (input.Click() && clickAllowed && HitTestPanel(input.Click()->Start) && HitTestPanel(input.Click()->End))
        {
            std::int32_t index = HitTestItemIndex(input.Click()->End);
            if (index >= 0 && index < static_cast<std::int32_t>(items.size()))
            {
                // A copy: a handler may change the items.
                ListItem item = items[static_cast<size_t>(index)];
                ItemClicked.Raise(item);
            }
            // The index is checked again against the items as the handlers left them, and a click
            // on the empty space past the last item clears the selection.
            SelectedIndex(index);
            if (selectedIndex)
                SoundHelper::PlaySound(SoundHelper::ClickSound, 1.0f, 0.0f, 0.0f);
        }
    }

    void ListPanelWidget::Draw(DrawContext& dc)
    {
        if (selectedIndex && *selectedIndex >= firstVisibleIndex && *selectedIndex <= lastVisibleIndex)
        {
            float start = static_cast<float>(*selectedIndex) * itemSize - ScrollPosition();
            Vector2 corner = IsHorizontal() ? Vector2(start, 0.0f) : Vector2(0.0f, start);
            Vector2 size = IsHorizontal() ? Vector2(itemSize, ActualSize().Y) : Vector2(ActualSize().X, itemSize);
            Engine::SolidBatch2D* batch = dc.Renderer2D().GetSolidBatch(0);
            // The batch may already hold triangles from other widgets, so the count is taken
            // before queueing and only the new ones are transformed.
            int count = batch->TriangleVertices.Count();
            batch->QueueQuad(corner, corner + size, 0.0f, selectionColor * GlobalColorTransform());
            batch->TransformTriangles(GlobalTransform(), count);
        }
        ScrollPanelWidget::Draw(dc);
    }
} // namespace Game
