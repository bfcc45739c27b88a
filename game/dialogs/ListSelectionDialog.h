#pragma once

#include "game/dialogs/Dialog.h"
#include "game/ui/panels/ListItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Game
{
    class LabelWidget;
    class ListPanelWidget;

    // A title over a scrolling list of items: the player picks one. A pick closes the dialog 0.05 s
    // later (so that the selection shows) and hands the item to the completion; a tap beside the
    // list, the back or the cancel input closes it at once, and the completion then runs only when
    // an item happens to be selected. The list's frame fits the items, or shows a half item at the
    // bottom when they do not all fit.
    class ListSelectionDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/ListSelectionDialog";
        static constexpr double PickDelay = 0.05;

        using ItemWidgetFactory = std::function<std::shared_ptr<WidgetBase>(const ListItem& item)>;
        using ItemToText = std::function<std::string(const ListItem& item)>;
        using Completion = std::function<void(const ListItem& item)>;

        // A null factory keeps the list's default label.
        ListSelectionDialog(const std::string& title, const std::vector<ListItem>& items, float itemSize,
                            ItemWidgetFactory itemWidgetFactory, Completion completion);
        // Each item shows as a centred label with its text.
        static std::shared_ptr<ListSelectionDialog> WithText(const std::string& title,
                                                             const std::vector<ListItem>& items, float itemSize,
                                                             ItemToText itemToText, Completion completion);

        // The size of the frame that holds the list.
        Engine::Vector2 ContentSize() const;
        void ContentSize(Engine::Vector2 value);
        ListPanelWidget& List() const { return *list; }

        void Update() override;

    private:
        void Dismiss(const ListItem& item);

        Completion completion;
        LabelWidget* titleLabel;
        ListPanelWidget* list;
        CanvasWidget* listFrame;
        std::optional<double> dismissTime;
        bool dismissed = false;
    };
} // namespace Game
