/*
 * Shows a titled list in a box and reports the picked item once. The constructor loads the layout
 * and fills the list; on each layout pass FitFrame then chooses the height of the list's frame and
 * PlaceBox sizes and positions the box around it. Both work from the requested size, which stays
 * as it was set, so a frame that had to shrink can grow again. Update turns input into a time of
 * dismissal, and Dismiss hides the dialog and calls the completion.
 */
#include "game/dialogs/ListSelectionDialog.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/GameScreen.h"
#include "game/screens/Screen.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/WidgetInputState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <pugixml.hpp>

namespace Game
{
    ListSelectionDialog::ListSelectionDialog(const std::string& title, const std::vector<ListItem>& items,
                                             float itemSize, ItemWidgetFactory itemWidgetFactory,
                                             Completion completion)
        : completion(std::move(completion))
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        box = FindChild<CanvasWidget>(Children(), "Box");
        titleLabel = FindChild<LabelWidget>(Children(), "Title");
        list = FindChild<ListPanelWidget>(Children(), "List");
        listFrame = FindChild<CanvasWidget>(Children(), "ListFrame");
        titleLabel->Text(title);
        titleLabel->IsVisible(!title.empty());
        list->ItemSize(itemSize);
        // Without a factory the list keeps the one it already has.
        if (itemWidgetFactory)
            list->ItemWidgetFactory(std::move(itemWidgetFactory));
        for (const ListItem& item : items)
            list->AddItem(item);
        // Read before FitFrame, which overwrites the frame's size with the fitted height. The
        // infinite space below means that the parent's size is not known yet, so the box starts at
        // the top left.
        requestedSize = listFrame->Size();
        FitFrame(requestedSize.Y);
        PlaceBox(Engine::Vector2(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()));
    }

    float ListSelectionDialog::FrameTop() const
    {
        // A hidden title takes no band; the list then starts right below the box's padding.
        return titleLabel->IsVisible() ? TitleBand : BoxPadding;
    }

    float ListSelectionDialog::TopBarRoom() const
    {
        // Over a menu screen; not over the game screen nor over a player's view inside it.
        const auto* screen = dynamic_cast<const Screen*>(ParentWidget());
        // A game screen is itself a Screen, hence the second cast. Before the dialog has a parent
        // both the pointer and the result are zero.
        return screen != nullptr && dynamic_cast<const GameScreen*>(screen) == nullptr ? TopBarHeight : 0.0f;
    }

    void ListSelectionDialog::FitFrame(float largestHeight)
    {
        // All items when they fit; else as many whole items as fit and half of the next, which shows
        // that the list scrolls. Half an item is the least the frame shows.
        // The list's margin inside the frame comes on top, so that items that fit need no scrolling.
        float itemSize = list->ItemSize();
        float margins = 2.0f * list->Margin().Y;
        auto n = static_cast<float>(list->Items().Count());
        // The fallback when not even half an item fits: the frame then exceeds the limit. An empty
        // list gets height 0.
        float height = n > 0.0f ? 0.5f * itemSize + margins : 0.0f;
        for (int k = list->Items().Count(); k >= 0 && n > 0.0f; --k)
        {
            // With 5 items of 100, no margins and a limit of 320, the heights tried are 500, 450,
            // 350 and 250, and 250 is taken. The minimum with n drops the extra half when all
            // items are shown, so a limit of 500 gives exactly 500.
            float h = std::min(static_cast<float>(k) + 0.5f, n) * itemSize + margins;
            if (h <= largestHeight)
            {
                height = h;
                break;
            }
        }
        listFrame->Size(Engine::Vector2(requestedSize.X, height));
    }

    void ListSelectionDialog::PlaceBox(Engine::Vector2 space)
    {
        Engine::Vector2 frame = listFrame->Size();
        titleLabel->Size(Engine::Vector2(frame.X, -1.0f));
        box->SetWidgetPosition(*listFrame, Engine::Vector2(BoxPadding, FrameTop()));
        Engine::Vector2 size(frame.X + 2.0f * BoxPadding, FrameTop() + frame.Y + BoxPadding);
        box->Size(size);
        // Centred; but never over a menu screen's top bar, nor past the bottom edge.
        float x = std::isfinite(space.X) ? std::max((space.X - size.X) / 2.0f, 0.0f) : 0.0f;
        float y = 0.0f;
        if (std::isfinite(space.Y))
        {
            // The later limits win: the box moves up into the top bar's room before it passes the
            // bottom margin, and it never starts above the top edge.
            y = std::max((space.Y - size.Y) / 2.0f, TopBarRoom());
            y = std::max(std::min(y, space.Y - BottomMargin - size.Y), 0.0f);
        }
        SetWidgetPosition(*box, Engine::Vector2(x, y));
    }

    void ListSelectionDialog::MeasureOverride(Engine::Vector2 parentAvailableSize)
    {
        // The frame keeps to the screen: what does not fit scrolls. Where the parent sets no limit (a
        // player's view), the room of the last arrange is the screen.
        Engine::Vector2 space = parentAvailableSize;
        if (arrangedSize && !std::isfinite(space.X))
            space.X = arrangedSize->X;
        if (arrangedSize && !std::isfinite(space.Y))
            space.Y = arrangedSize->Y;
        float largest = requestedSize.Y;
        if (std::isfinite(space.Y))
            largest = std::min(largest, space.Y - TopBarRoom() - BottomMargin - FrameTop() - BoxPadding);
        // The frame and box must have their new sizes before the base measures the children.
        // Before the first arrange an unlimited height leaves only the requested one as the limit.
        FitFrame(largest);
        PlaceBox(space);
        Dialog::MeasureOverride(parentAvailableSize);
    }

    void ListSelectionDialog::ArrangeOverride()
    {
        Engine::Vector2 size = ActualSize();
        if (std::isfinite(size.X) && std::isfinite(size.Y))
        {
            // Kept for the next measure, which may get no limit from the parent. Placing the box
            // again centres it in the room really given.
            arrangedSize = size;
            PlaceBox(size);
        }
        Dialog::ArrangeOverride();
    }

    std::shared_ptr<ListSelectionDialog> ListSelectionDialog::WithText(const std::string& title,
                                                                       const std::vector<ListItem>& items,
                                                                       float itemSize, ItemToText itemToText,
                                                                       Completion completion)
    {
        // Takes over the text function, because the factory outlives this call inside the list.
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
        // The fitted size, which can be lower than the height last set.
        return listFrame->Size();
    }

    void ListSelectionDialog::ContentSize(Engine::Vector2 value)
    {
        requestedSize = value;
        FitFrame(value.Y);
        PlaceBox(Engine::Vector2(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()));
    }

    void ListSelectionDialog::Update()
    {
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel())
            dismissTime = 0.0;
        else if (!input.Tap() || list->HitTest(*input.Tap()))
        {
            // Set only once, so that later frames do not push the moment back. The delay keeps the
            // dialog open briefly after a pick.
            if (!dismissTime && !list->SelectedItem().IsNull())
                dismissTime = Engine::Time::RealTime() + PickDelay;
        }
        else
            dismissTime = 0.0;
        // The item reported is the one selected when the time is up, so a change of selection
        // during the delay still counts.
        if (dismissTime && *dismissTime <= Engine::Time::RealTime())
            Dismiss(list->SelectedItem());
    }

    void ListSelectionDialog::Dismiss(const ListItem& item)
    {
        if (dismissed)
            return;
        // Set before hiding and calling back, so that a dismissal from inside either does nothing.
        // The flag is not reset, so a dialog object serves for one choice.
        dismissed = true;
        DialogManager::HideDialog(this);
        // Still valid after the hide of a shown dialog, which its fading record keeps alive. With
        // nothing selected the dialog closes without a call.
        if (completion && !item.IsNull())
            completion(item);
    }
} // namespace Game
