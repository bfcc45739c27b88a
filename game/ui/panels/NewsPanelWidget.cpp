/*
 * Turns the current online document into a list of entries and plays them in a loop, one widget at
 * a time inside a child canvas that slides across the panel. A document change rebuilds the whole
 * list and rewinds it; the swap on screen waits for the next update. That update runs in a fixed
 * order: taps, page keys, the empty case, the timed advance, then the canvas position, which is
 * worked out from the clock alone.
 */
#include "game/ui/panels/NewsPanelWidget.h"

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/platform/Key.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "game/online/OnlineDocumentService.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/SoundHelper.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ReversibleStackPanelWidget.h"

#include <cmath>
#include <numbers>

namespace Game
{
    NewsPanelWidget::NewsPanelWidget() : contentCanvas(std::make_shared<CanvasWidget>())
    {
        Children().Add(contentCanvas);
        // The callback holds a bare pointer to this panel, so the token is kept for the destructor
        // to remove it. The direct call below takes in a document that is already there.
        subscription = OnlineDocumentService::DocumentChanged.Add([this] { Rebuild(); });
        Rebuild();
    }

    // A panel that is gone must not hear of new documents any more.
    NewsPanelWidget::~NewsPanelWidget() { OnlineDocumentService::DocumentChanged.Remove(subscription); }

    double NewsPanelWidget::Now() const { return Clock ? Clock() : Engine::Time::RealTime(); }

    // A start time of zero means "not started": Update answers it by showing entry 0 and stamping
    // the real time. Until then the old widget stays in the canvas.
    void NewsPanelWidget::Refresh()
    {
        currentIndex = 0;
        startTime = 0.0;
    }

    // A downloaded document is outside data: an item that cannot be shown is logged and left out,
    // and the others are still shown.
    void NewsPanelWidget::Rebuild()
    {
        entries.clear();
        if (const auto& document = OnlineDocumentService::Document())
        {
            int position = 0;
            for (const OnlineDocumentItem& item : document->Items)
            {
                // Counted before the attempt, so the number in the log is the item's place in the
                // document, counting from 1, even after earlier items failed.
                ++position;
                try
                {
                    entries.push_back(CreateEntry(item));
                }
                catch (const std::exception& error)
                {
                    Engine::Log::Warning("News item " + std::to_string(position) + " cannot be shown: " + error.what());
                }
            }
        }
        Refresh();
    }

    NewsPanelWidget::Entry NewsPanelWidget::CreateEntry(const OnlineDocumentItem& item)
    {
        Entry entry;
        entry.Duration = item.Value;
        // A layout wins over a text when an item has both. An item with neither throws, which
        // Rebuild turns into a log line.
        if (item.Layout)
        {
            entry.Widget = WidgetBase::LoadWidget(nullptr, item.Layout, nullptr);
            return entry;
        }
        if (item.Text.empty())
            throw Engine::InvalidOperationException("A news item has neither a layout nor a text");
        auto stack = std::make_shared<ReversibleStackPanelWidget>();
        stack->Direction(1);
        stack->HorizontalAlignment(WidgetAlignment::Center);
        stack->VerticalAlignment(WidgetAlignment::Center);
        std::string text = item.Text;
        // The marker is two characters, a backslash and an n, and shrinks to one newline; the
        // search resumes right after it.
        for (std::size_t at = text.find(LineBreakMarker); at != std::string::npos; at = text.find(LineBreakMarker, at + 1))
            text.replace(at, LineBreakMarker.size(), "\n");
        std::size_t start = 0;
        while (start <= text.size())
        {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string_view line(text.data() + start, end - start);
            auto first = line.find_first_not_of(" \t\r\f\v");
            // Lines are trimmed and blank ones get no label: "A\n\n B " gives the two labels "A"
            // and "B".
            if (first != std::string_view::npos)
            {
                line = line.substr(first, line.find_last_not_of(" \t\r\f\v") - first + 1);
                auto label = std::make_shared<LabelWidget>();
                label->Text(std::string(line));
                label->HorizontalAlignment(WidgetAlignment::Center);
                label->VerticalAlignment(WidgetAlignment::Center);
                label->DropShadow(true);
                stack->Children().Add(label);
            }
            start = end + 1;
        }
        entry.Widget = stack;
        return entry;
    }

    // An index past the end wraps to the first entry and a negative one stops at it: with three
    // entries, 3 and -1 both give 0. Showing an entry restarts its time and drops the taps counted
    // so far.
    void NewsPanelWidget::SetCurrentIndex(int index)
    {
        if (entries.empty())
            return;
        currentIndex = std::max(index, 0) % static_cast<int>(entries.size());
        contentCanvas->Children().Clear();
        contentCanvas->Children().Add(entries[static_cast<std::size_t>(currentIndex)].Widget);
        startTime = Now();
        tapCount = 0;
    }

    void NewsPanelWidget::Update()
    {
        WidgetInputState& input = Input();
        if (const auto& tap = input.Tap())
        {
            WidgetBase* hit = WidgetBase::HitTestGlobal(&RootWidget(), nullptr, *tap);
            if (hit && (hit == this || hit->IsChildOf(this)))
                ++tapCount;
        }
        // Handled before the empty check, so five taps also force a check while there is nothing
        // to show.
        if (tapCount >= 5)
        {
            tapCount = 0;
            OnlineDocumentService::ForceCheck();
            SoundHelper::PlaySound(SoundHelper::ClickSound, 1.0f, 0.0f, 0.0f);
        }
        if (input.IsKeyDownOnce(Engine::Key::PageUp))
            SetCurrentIndex(currentIndex - 1);
        if (input.IsKeyDownOnce(Engine::Key::PageDown))
            SetCurrentIndex(currentIndex + 1);
        if (entries.empty())
        {
            contentCanvas->Children().Clear();
            return;
        }
        currentIndex %= static_cast<int>(entries.size());
        double now = Now();
        if (startTime == 0.0)
            SetCurrentIndex(0);
        else if (now - startTime >= entries[static_cast<std::size_t>(currentIndex)].Duration)
            SetCurrentIndex(currentIndex + 1);
        // Read again because the calls above may have moved to another entry.
        double duration = entries[static_cast<std::size_t>(currentIndex)].Duration;
        auto t1 = static_cast<float>(now - startTime);
        // The time left until the entry must be out of sight, which is LeaveTime before its end.
        // With a duration of 5 the slide out begins at about 4.0 seconds and is complete at 4.67;
        // the panel then stays empty until the next entry.
        auto t2 = static_cast<float>(startTime + duration - static_cast<double>(LeaveTime) - now);
        auto ease = [](float t)
        { return std::pow(Engine::MathHelpers::Sin(Engine::MathHelpers::Saturate(1.5f * t) * std::numbers::pi_v<float> / 2.0f), 0.33f); };
        float width = ActualSize().X;
        // The nearer end decides the slide: x runs from -width to 0 on entry and from 0 to width
        // on leaving. Saturate holds x at the outer edge once t2 is negative.
        float x = t1 < t2 ? width * (ease(t1) - 1.0f) : width * (1.0f - ease(t2));
        SetWidgetPosition(*contentCanvas, Engine::Vector2(x, 0.0f));
        contentCanvas->Size(ActualSize());
    }
} // namespace Game
