#pragma once

#include "engine/core/Event.h"
#include "game/ui/panels/CanvasWidget.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Game
{
    struct OnlineDocumentItem;

    // Shows the items of the online document one after another: each stays for its own duration,
    // sliding in from the left edge and out over the right edge. An item is a widget built from the
    // layout that came with it, or a centred column of its text lines. The page keys step through
    // the items. Five taps within one item's showing make the next online check run at once.
    class NewsPanelWidget : public CanvasWidget
    {
    public:
        struct Entry
        {
            std::shared_ptr<WidgetBase> Widget;
            float Duration = 0.0f;
        };

        // In an item's text, this stands for a line break.
        static constexpr std::string_view LineBreakMarker = "\\n";
        static constexpr float LeaveTime = 0.33f;

        NewsPanelWidget();
        ~NewsPanelWidget() override;

        // Starts the cycle again at the first entry (at the next update).
        void Refresh();
        void Update() override;

        const std::vector<Entry>& Entries() const { return entries; }
        int CurrentIndex() const { return currentIndex; }
        double StartTime() const { return startTime; }
        int TapCount() const { return tapCount; }
        CanvasWidget& ContentCanvas() const { return *contentCanvas; }

        // The seconds of real time that the panel runs on (tests fix it); Engine::Time::RealTime
        // when empty.
        static inline std::function<double()> Clock;

    private:
        void Rebuild();
        void SetCurrentIndex(int index);
        Entry CreateEntry(const OnlineDocumentItem& item);
        double Now() const;

        std::shared_ptr<CanvasWidget> contentCanvas;
        std::vector<Entry> entries;
        int currentIndex = 0;
        double startTime = 0.0;
        int tapCount = 0;
        Engine::Event<>::Token subscription{};
    };
} // namespace Game
