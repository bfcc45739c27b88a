#include "game/dialogs/ListSelectionDialog.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "game/dialogs/DialogManager.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/WidgetInputState.h"

#include <algorithm>
#include <pugixml.hpp>

namespace Game
{
    ListSelectionDialog::ListSelectionDialog(const std::string& title, const std::vector<ListItem>& items,
                                             float itemSize, ItemWidgetFactory itemWidgetFactory,
                                             Completion completion)
        : completion(std::move(completion))
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        titleLabel = FindChild<LabelWidget>(Children(), "Title");
        list = FindChild<ListPanelWidget>(Children(), "List");
        listFrame = FindChild<CanvasWidget>(Children(), "ListFrame");
        titleLabel->Text(title);
        titleLabel->IsVisible(!title.empty());
        list->ItemSize(itemSize);
        if (itemWidgetFactory)
            list->ItemWidgetFactory(std::move(itemWidgetFactory));
        for (const ListItem& item : items)
            list->AddItem(item);
        // All items when they fit; else as many whole items as fit and half of the next, which shows
        // that the list scrolls.
        auto n = static_cast<float>(list->Items().Count());
        float frameHeight = listFrame->Size().Y;
        for (int k = list->Items().Count(); k >= 0; --k)
        {
            float h = std::min(static_cast<float>(k) + 0.5f, n) * itemSize;
            if (h <= frameHeight)
            {
                listFrame->Size(Engine::Vector2(listFrame->Size().X, h));
                break;
            }
        }
    }

    std::shared_ptr<ListSelectionDialog> ListSelectionDialog::WithText(const std::string& title,
                                                                       const std::vector<ListItem>& items,
                                                                       float itemSize, ItemToText itemToText,
                                                                       Completion completion)
    {
        ItemWidgetFactory factory = [itemToText = std::move(itemToText)](const ListItem& item)
        {
            auto label = std::make_shared<LabelWidget>();
            label->Text(itemToText(item));
            label->HorizontalAlignment(WidgetAlignment::Center);
            label->VerticalAlignment(WidgetAlignment::Center);
            return std::shared_ptr<WidgetBase>(std::move(label));
        };
        return std::make_shared<ListSelectionDialog>(title, items, itemSize, std::move(factory), std::move(completion));
    }

    Engine::Vector2 ListSelectionDialog::ContentSize() const
    {
        return listFrame->Size();
    }

    void ListSelectionDialog::ContentSize(Engine::Vector2 value)
    {
        listFrame->Size(value);
    }

    void ListSelectionDialog::Update()
    {
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel())
            dismissTime = 0.0;
        else if (!input.Tap() || list->HitTest(*input.Tap()))
        {
            if (!dismissTime && !list->SelectedItem().IsNull())
                dismissTime = Engine::Time::RealTime() + PickDelay;
        }
        else
            dismissTime = 0.0;
        if (dismissTime && *dismissTime <= Engine::Time::RealTime())
            Dismiss(list->SelectedItem());
    }

    void ListSelectionDialog::Dismiss(const ListItem& item)
    {
        if (dismissed)
            return;
        dismissed = true;
        DialogManager::HideDialog(this);
        if (completion && !item.IsNull())
            completion(item);
    }
} // namespace Game
