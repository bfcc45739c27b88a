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

    // A title over a scrolling list of items, in one opaque box: the player picks one. A pick closes
    // the dialog 0.05 s later (so that the selection shows) and hands the item to the completion; a
    // tap beside the list, the back or the cancel input closes it at once, and the completion then
    // runs only when an item happens to be selected. The list's frame fits the items, or shows a half
    // item at the bottom when they do not all fit, within its largest size and within the screen;
    // the box stays below the screens' top bar.
    class ListSelectionDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/ListSelectionDialog";
        static constexpr double PickDelay = 0.05;
        // The box's room around the frame, and the band of the title above it.
        static constexpr float BoxPadding = 16.0f;
        static constexpr float TitleBand = 56.0f;
        // What the box keeps clear of: the top bar of a menu screen (a player's view in the game has
        // none) and a strip along the bottom edge.
        static constexpr float TopBarHeight = 56.0f;
        static constexpr float BottomMargin = 8.0f;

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

        // The size of the frame that holds the list; the setter gives its largest size, which the
        // frame then fits.
        Engine::Vector2 ContentSize() const;
        void ContentSize(Engine::Vector2 value);
        // The opaque box around the title and the list.
        CanvasWidget& Box() const { return *box; }
        LabelWidget& TitleLabel() const { return *titleLabel; }
        ListPanelWidget& List() const { return *list; }

        void Update() override;
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        // A player's view measures its dialogs without a limit: the box is placed again in the room
        // the dialog was given, and the next measure keeps to that room.
        void ArrangeOverride() override;

    private:
        void Dismiss(const ListItem& item);
        float FrameTop() const;
        // The band along the top that the box keeps clear of where it is shown now.
        float TopBarRoom() const;
        void FitFrame(float largestHeight);
        // Sizes the box around the frame and places it in a space of that size (infinite: unknown).
        void PlaceBox(Engine::Vector2 space);

        Completion completion;
        LabelWidget* titleLabel;
        ListPanelWidget* list;
        CanvasWidget* listFrame;
        CanvasWidget* box;
        Engine::Vector2 requestedSize;
        // The size of the last arrange, the room the dialog had; none before the first.
        std::optional<Engine::Vector2> arrangedSize;
        std::optional<double> dismissTime;
        bool dismissed = false;
    };
} // namespace Game
